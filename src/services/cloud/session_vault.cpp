/*
 * Keeps one piece of session text in the system keychain when that answers, and otherwise in a
 * file. Loaded text is handed over later through a callback, while a failed write to the file is
 * only logged. keychainWorks_ ties the calls together: once a keychain read fails or stays silent,
 * or a write fails, it turns false and later saves go straight to the file. A save that reaches
 * the keychain removes the file, so an old copy does not linger.
 */
#include "services/cloud/session_vault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <sys/stat.h>

FileSessionVault::FileSessionVault(QString path) : path_(std::move(path)) {}

void FileSessionVault::load(std::function<void(std::optional<std::string>)> done) {
    std::optional<std::string> text;
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) text = file.readAll().toStdString();
    // Posted instead of called here, so the callback runs after load() has returned, as it does
    // with a keychain.
    QTimer::singleShot(0, [done = std::move(done), text] { done(text); });
}

void FileSessionVault::save(const std::string& text) {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning("Cloud session could not be kept: %s", qPrintable(file.errorString()));
        return;
    }
    // Narrowed before the first byte is written, so the token is never readable by others.
    ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the earlier file in place.
    file.write(text.data(), qint64(text.size()));
    if (!file.commit()) qWarning("Cloud session could not be kept: %s", qPrintable(file.errorString()));
}

void FileSessionVault::clear() { QFile::remove(path_); }

KeychainSessionVault::KeychainSessionVault(QString service, QString key, QString fallbackPath)
    : service_(std::move(service)), key_(std::move(key)), file_(std::move(fallbackPath)) {}

void KeychainSessionVault::load(std::function<void(std::optional<std::string>)> done) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(key_);
    job->setAutoDelete(false);
    auto finished = std::make_shared<bool>(false);
    auto fromFile = [this, done, finished] {
        // The timer and the keychain's answer race; the first one sets the flag, so done runs only
        // once.
        if (std::exchange(*finished, true)) return;
        keychainWorks_ = false;
        file_.load(done);
    };
    // A keychain service that never answers must not hold the start-up.
    QTimer::singleShot(3000, job, fromFile);
    QObject::connect(job, &QKeychain::Job::finished, [this, job, done, finished, fromFile] {
        job->deleteLater();
        if (*finished) return;
        if (job->error() == QKeychain::NoError) {
            *finished = true;
            done(job->binaryData().toStdString());
        } else if (job->error() == QKeychain::EntryNotFound) {
            *finished = true;
            // keychainWorks_ stays true here, so the next save moves the session into the
            // keychain.
            file_.load(done);  // kept there by a run that had no keychain
        } else {
            fromFile();
        }
    });
    job->start();
}

void KeychainSessionVault::save(const std::string& text) {
    if (!keychainWorks_) return file_.save(text);
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(key_);
    job->setAutoDelete(false);
    job->setBinaryData(QByteArray::fromStdString(text));
    QObject::connect(job, &QKeychain::Job::finished, [this, job, text] {
        job->deleteLater();
        if (job->error() == QKeychain::NoError) {
            file_.clear();
        } else {
            keychainWorks_ = false;
            file_.save(text);
        }
    });
    job->start();
}

void KeychainSessionVault::clear() {
    // Removed even while the keychain works, since the file may remain from a run that fell back
    // to it.
    file_.clear();
    if (!keychainWorks_) return;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(key_);
    job->setAutoDelete(false);
    QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
    job->start();
}

std::unique_ptr<SessionVault> makeStandardSessionVault() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_unique<KeychainSessionVault>(QStringLiteral("Tamberlo"), QStringLiteral("cloud-session"),
                                                  folder + QStringLiteral("/cloud-session"));
}
