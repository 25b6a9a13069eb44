/*
 * Turns print, share and link requests into messages for the host's plug-ins and their replies
 * into text for the user, where an empty text means no problem. Each call packs its arguments
 * under the keys the plug-in reads, sends them through HostBridge and waits for the reply.
 * replyProblem does the shared translation of the reply.
 */
#include "app/bridge_host_services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>

#include "app/host_bridge.h"

namespace {

// These must equal the names the plug-ins register under; a message on a channel nobody listens to
// comes back as not implemented.
const QString printingChannel = QStringLiteral("tamberlo/printing");
const QString sharingChannel = QStringLiteral("tamberlo/sharing");
const QString urlLauncherChannel = QStringLiteral("tamberlo/url_launcher");

// The reply's value is not looked at, so a cancelled print or save, which arrives as Ok, gives an
// empty text too.
QString replyProblem(const PlatformReply& reply, const QString& what) {
    switch (reply.status) {
    case PlatformReply::Status::Ok: return {};
    case PlatformReply::Status::NotImplemented: return what + QStringLiteral(" is not available on this computer");
    case PlatformReply::Status::Error: return reply.error;
    }
    return {};
}

}  // namespace

QString BridgeHostServices::printPdf(const QByteArray& pdf, const QString& jobName) {
    const QVariantMap args{{QStringLiteral("bytes"), pdf}, {QStringLiteral("jobName"), jobName}};
    return replyProblem(HostBridge::send(printingChannel, QStringLiteral("printPdf"), args), QStringLiteral("Printing"));
}

QString BridgeHostServices::shareFile(const QByteArray& bytes, const QString& fileName, const QString& text) {
    // The share layer copies the file before it answers, so a folder that goes away afterwards is enough.
    // Shared files may hold PINs and bank details: a fresh folder of the user's alone, a file made
    // there anew.
    QTemporaryDir dir;
    // The folder and its content are removed when `dir` leaves scope, on the error paths as well.
    if (!dir.isValid()) return QStringLiteral("Could not make a folder for the file");
    QFile file(QDir(dir.path()).filePath(HostServices::diskFileName(fileName)));
    // The flush pushes buffered bytes out now, so a write that fails is reported here and the
    // plug-in does not copy an incomplete file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(bytes) != bytes.size() || !file.flush())
        return QStringLiteral("Could not write the file: ") + file.errorString();
    file.close();
    const QVariantMap args{{QStringLiteral("path"), file.fileName()},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("subject"), fileName}};
    return replyProblem(HostBridge::send(sharingChannel, QStringLiteral("shareFile"), args), QStringLiteral("Sharing"));
}

QString BridgeHostServices::openUrl(const QUrl& url) {
    const QVariantMap args{{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}};
    const PlatformReply reply = HostBridge::send(urlLauncherChannel, QStringLiteral("launch"), args);
    // "launch" answers Ok with false when the link was refused or did not open; replyProblem alone
    // would take that for success.
    if (reply.status == PlatformReply::Status::Ok && !reply.value.toBool())
        return QStringLiteral("Could not open ") + url.toDisplayString();
    return replyProblem(reply, QStringLiteral("Opening links"));
}
