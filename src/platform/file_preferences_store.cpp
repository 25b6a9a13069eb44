#include "platform/file_preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/app_identity.h"

namespace AppIdentity {
void apply() {
    if (QCoreApplication::organizationName().isEmpty()) QCoreApplication::setOrganizationName(organizationName);
    if (QCoreApplication::applicationName().isEmpty() ||
        QCoreApplication::applicationName() == QFileInfo(QCoreApplication::applicationFilePath()).fileName())
        QCoreApplication::setApplicationName(applicationName);
}
}  // namespace AppIdentity

namespace {
// A rename is durable only once the folder that holds the name is on disk too.
QString syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return QStringLiteral("cannot open folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0) return QStringLiteral("cannot sync folder %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(err)));
    return {};
}
}  // namespace

FilePreferencesStore::FilePreferencesStore(QString folder) : folder_(std::move(folder)) {}

QString FilePreferencesStore::defaultFolder() {
    AppIdentity::apply();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool FilePreferencesStore::isValidKey(const QString& key) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,199}$"));
    return plain.match(key).hasMatch() && !key.contains(QStringLiteral(".."));
}

QString FilePreferencesStore::pathFor(const QString& key) const { return QDir(folder_).filePath(key); }

PreferencesRead FilePreferencesStore::read(const QString& key) const {
    if (!isValidKey(key)) return PreferencesRead::failed(QStringLiteral("invalid preferences key"));
    QFile file(pathFor(key));
    if (!file.exists()) return PreferencesRead::missing();
    if (!file.open(QIODevice::ReadOnly))
        return PreferencesRead::failed(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    // Read straight into the result: a large snapshot should not be held twice.
    std::string text(std::size_t(file.size()), '\0');
    const qint64 got = file.read(text.data(), qint64(text.size()));
    if (got < 0 || file.error() != QFileDevice::NoError)
        return PreferencesRead::failed(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    text.resize(std::size_t(got));
    return PreferencesRead::found(std::move(text));
}

PreferencesWriteError FilePreferencesStore::write(const QString& key, std::string_view value) {
    if (!isValidKey(key)) return QStringLiteral("invalid preferences key");
    if (!QDir().mkpath(folder_)) return QStringLiteral("cannot create folder %1").arg(folder_);
    QSaveFile file(pathFor(key));
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
    if (file.write(value.data(), qint64(value.size())) != qint64(value.size())) {
        const QString why = file.errorString();
        file.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(file.fileName(), why);
    }
    // commit() syncs the temporary file and renames it over the old one.
    if (!file.commit()) return QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
    const QString folderError = syncFolder(folder_);
    if (!folderError.isEmpty()) return folderError;
    return std::nullopt;
}
