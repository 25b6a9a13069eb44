/*
 * Decides which links may be opened and hands those to the desktop. Both channel methods go
 * through isLaunchableUrl, so "launch" refuses whatever "canLaunch" refuses.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include <QDesktopServices>
#include <QUrl>
#include <QVariantMap>

bool isLaunchableUrl(const QString& text) {
    // Strict parsing rejects malformed text instead of repairing it into some other address.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel") || scheme == QLatin1String("sms") ||
        scheme == QLatin1String("upi"))
        return !url.path().isEmpty() || url.hasQuery();
    return false;
}

void urlLauncherPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    registrar->setMessageHandler(QString::fromLatin1(urlLauncherChannel), [](const QString& method, const QVariant& arguments) {
        const QString url = arguments.toMap().value(QStringLiteral("url")).toString();
        if (method == QLatin1String("canLaunch")) return PlatformReply::ok(isLaunchableUrl(url));
        // The check comes first, so a refused link never reaches the desktop; the same strict
        // parsing is used for both.
        if (method == QLatin1String("launch"))
            return PlatformReply::ok(isLaunchableUrl(url) && QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode)));
        return PlatformReply::notImplemented();
    });
}
