#include "plugins/deep_links/deep_links_plugin.h"

void deepLinksPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    registrar->setMessageHandler(QString::fromLatin1(deepLinksChannel), [](const QString& method, const QVariant&) {
        // No link reaches a running program on this desktop: a link would start a new
        // process with the link as its argument, and the application reads no arguments.
        if (method == QLatin1String("getInitialLink") || method == QLatin1String("getLatestLink"))
            return PlatformReply::ok(QVariant());
        return PlatformReply::notImplemented();
    });
}
