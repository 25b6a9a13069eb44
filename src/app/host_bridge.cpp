/*
 * Carries messages from the application to the host over the C interface. attach stores the host's
 * table, and send encodes the call, passes it across, collects the reply bytes through a callback
 * and decodes them.
 */
#include "app/host_bridge.h"

namespace {

// Only the pointer is kept, so the host's structure must stay alive for as long as it is attached.
const TamberloHostInterface* currentHost = nullptr;

// Copies the bytes, so the reply stays usable after the host releases its own buffer.
void keepReply(void* context, const char* data, size_t size) {
    *static_cast<QByteArray*>(context) = QByteArray(data, static_cast<qsizetype>(size));
}

}  // namespace

void HostBridge::attach(const TamberloHostInterface* host) { currentHost = host; }

bool HostBridge::attached() { return currentHost != nullptr; }

QString HostBridge::assetsDir() {
    return currentHost && currentHost->assetsDir ? QString::fromUtf8(currentHost->assetsDir) : QString();
}

PlatformReply HostBridge::send(const QString& channel, const QString& method, const QVariant& arguments) {
    if (!currentHost || !currentHost->sendPlatformMessage) return PlatformReply::notImplemented();
    const QByteArray message = platform_message::encode(PlatformMessage{method, arguments});
    const QByteArray channelName = channel.toUtf8();
    QByteArray replyBytes;
    // The host calls back before this returns, which is why a local variable can receive the
    // reply. A result of 0 means no plug-in listens there.
    if (!currentHost->sendPlatformMessage(currentHost->host, channelName.constData(), message.constData(),
                                          static_cast<size_t>(message.size()), keepReply, &replyBytes))
        return PlatformReply::notImplemented();
    const auto reply = platform_message::decodeReply(replyBytes);
    return reply ? *reply : PlatformReply::failure(QStringLiteral("Unreadable reply on %1").arg(channel));
}
