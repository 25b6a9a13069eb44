/*
 * Answers a share request by letting the user save a copy of the file. The handler checks the
 * source, proposes a folder and name, and passes the chosen destination to saveSharedFile, whose
 * optional text is the reason for a failure and is empty on success. The copy is finished before
 * the reply is returned, so the sender may delete its source afterwards.
 */
#include "plugins/sharing/sharing_plugin.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QVariantMap>
#include <QWidget>

std::optional<QString> saveSharedFile(const QString& source, const QString& destination) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1: %2").arg(destination, out.errorString());
    while (!in.atEnd()) {
        // Copying in pieces of 64 KiB keeps memory use small for large files: 150000 bytes go as
        // 65536, 65536 and 18928.
        const QByteArray chunk = in.read(1 << 16);
        // An empty chunk alone does not tell a failed read from having no data, so the error state
        // decides. Without this check a read error could end in a shortened copy or an endless
        // loop.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return QStringLiteral("cannot read %1: %2").arg(source, in.errorString());
        }
        if (out.write(chunk) != chunk.size()) {
            // Drops the partly written temporary file, so the destination keeps its earlier
            // content.
            out.cancelWriting();
            return QStringLiteral("cannot write %1: %2").arg(destination, out.errorString());
        }
    }
    // Only here does the copy take the destination's name; errors held back until now, such as a
    // full disk, also show up here.
    if (!out.commit()) return QStringLiteral("cannot write %1: %2").arg(destination, out.errorString());
    return std::nullopt;
}

void sharingPluginRegisterWithRegistrar(PluginRegistrar* registrar) {
    registrar->setMessageHandler(QString::fromLatin1(sharingChannel),
                                 [registrar](const QString& method, const QVariant& arguments) {
        if (method != QLatin1String("shareFile")) return PlatformReply::notImplemented();
        const QVariantMap map = arguments.toMap();
        const QString source = map.value(QStringLiteral("path")).toString();
        // A folder or a path that does not exist is refused before any dialog opens.
        if (source.isEmpty() || !QFileInfo(source).isFile())
            return PlatformReply::failure(QStringLiteral("There is no file to share."));
        const QString subject = map.value(QStringLiteral("subject")).toString();
        // Documents when the user has one, else home; never the program's own folder.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
        QWidget* parent = registrar->view() ? registrar->view()->window() : nullptr;
        const QString destination = QFileDialog::getSaveFileName(
            parent, subject.isEmpty() ? QStringLiteral("Save a copy") : subject,
            QDir(folder).filePath(QFileInfo(source).fileName()));
        // An empty name means the user closed the dialog, which is answered as Ok with "saved"
        // false rather than as a failure.
        if (destination.isEmpty()) return PlatformReply::ok(QVariantMap{{QStringLiteral("saved"), false}});
        if (const auto error = saveSharedFile(source, destination))
            return PlatformReply::failure(QStringLiteral("Could not save the file: %1").arg(*error));
        return PlatformReply::ok(QVariantMap{{QStringLiteral("saved"), true}, {QStringLiteral("path"), destination}});
    });
}
