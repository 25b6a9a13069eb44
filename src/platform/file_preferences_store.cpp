#include "platform/file_preferences_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>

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

namespace {
// The reason a write failed. A write that fails only when the buffered data reaches the disk can
// leave Qt without a message ("Unknown error"); the free space then tells a full disk apart.
QString whyNotWritten(const QFileDevice& file, const QString& folder, std::size_t needed, int systemError) {
    const QString said = file.errorString();
    const bool vague = said.isEmpty() || said == QLatin1String("Unknown error");
    if (systemError == ENOSPC || systemError == EDQUOT) return QStringLiteral("the disk is full");
    if (!vague) return said;
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.bytesAvailable() >= 0 && std::size_t(storage.bytesAvailable()) < needed + 4096)
        return QStringLiteral("the disk is full");
    if (systemError != 0) return QString::fromLocal8Bit(std::strerror(systemError));
    return QStringLiteral("the file system refused the write");
}
}  // namespace

PreferencesWriteError FilePreferencesStore::write(const QString& key, std::string_view value) {
    if (!isValidKey(key)) return QStringLiteral("invalid preferences key");
    if (!QDir().mkpath(folder_)) return QStringLiteral("cannot create folder %1").arg(folder_);
    QSaveFile file(pathFor(key));
    // Unbuffered, so that a write the disk cannot take fails here with the system's reason.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return QStringLiteral("cannot write %1: %2").arg(file.fileName(), whyNotWritten(file, folder_, value.size(), errno));
    errno = 0;
    if (file.write(value.data(), qint64(value.size())) != qint64(value.size())) {
        const int err = errno;
        const QString why = whyNotWritten(file, folder_, value.size(), err);
        file.cancelWriting();
        return QStringLiteral("cannot write %1: %2").arg(file.fileName(), why);
    }
    // commit() syncs the temporary file and renames it over the old one.
    errno = 0;
    if (!file.commit()) {
        const int err = errno;
        return QStringLiteral("cannot write %1: %2").arg(file.fileName(), whyNotWritten(file, folder_, value.size(), err));
    }
    const QString folderError = syncFolder(folder_);
    if (!folderError.isEmpty()) return folderError;
    return std::nullopt;
}

PreferencesWriteError FilePreferencesStore::rename(const QString& key, const QString& newKey) {
    if (!isValidKey(key) || !isValidKey(newKey)) return QStringLiteral("invalid preferences key");
    const QString from = pathFor(key), to = pathFor(newKey);
    if (QFileInfo::exists(to)) return QStringLiteral("%1 exists already").arg(to);
    // A hard link, then the old name removed: the value is never without a name, and an
    // existing file is never replaced.
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return QStringLiteral("cannot rename %1: %2").arg(from, QString::fromLocal8Bit(std::strerror(errno)));
    if (::unlink(QFile::encodeName(from).constData()) != 0)
        return QStringLiteral("cannot rename %1: %2").arg(from, QString::fromLocal8Bit(std::strerror(errno)));
    const QString folderError = syncFolder(folder_);
    if (!folderError.isEmpty()) return folderError;
    return std::nullopt;
}

void FilePreferencesStore::removeStaleTemporaryFiles(const QString& key) {
    if (!isValidKey(key)) return;
    const QRegularExpression temporary(QStringLiteral("^") + QRegularExpression::escape(key) +
                                       QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder_);
    const auto names = dir.entryList({key + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names)
        if (temporary.match(name).hasMatch()) QFile::remove(dir.filePath(name));
}
