#pragma once

#include "app/app_entry.h"
#include "app/platform_message.h"

#include <QString>
#include <QVariant>

// The application's side of the host: where the assets are, and the native plug-ins
// reached by channel name. Outside the host (tests) there is no host and every
// message answers "not implemented".
class HostBridge {
public:
    static void attach(const TamberloHostInterface* host);
    static bool attached();
    static QString assetsDir();
    static PlatformReply send(const QString& channel, const QString& method, const QVariant& arguments = {});
};
