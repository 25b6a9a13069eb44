/*
 * Turns backup text into a checked Prepared and swaps its data into the store. The prepare
 * functions meet in read(), which turns exceptions into failure text, so callers only test whether
 * contents are present. restore() and paste() give the data to the store and build their message
 * in its callback, while clearAll() returns its result directly.
 */
#include "screens/settings/backup_restore_flow.h"

#include <QDir>

#include "state/app_store.h"

namespace BackupRestoreFlow {
namespace {
QString keptFailed(const BackupWrite& kept) {
    return QStringLiteral("Could not keep a copy of the current data first (") + kept.error +
           QStringLiteral("). Nothing was changed.");
}

// With `withReason` the prefix is followed by the exception's text; without it the prefix is the
// whole message and the reason is dropped.
Prepared read(std::string_view utf8, const QString& failurePrefix, bool withReason) {
    try {
        return {std::make_shared<BackupContents>(BackupFileService::readBackup(utf8)), {}};
    } catch (const std::exception& e) {
        return {nullptr, withReason ? failurePrefix + QString::fromUtf8(e.what()) : failurePrefix};
    }
}
}  // namespace

Prepared prepare(std::string_view utf8) { return read(utf8, QStringLiteral("Restore failed: "), true); }

Prepared prepare(const QString& rawJson) {
    // Kept in a named variable because the view only points into these bytes, which must live
    // until prepare() returns.
    const QByteArray utf8 = rawJson.toUtf8();
    return prepare(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

Prepared prepareFile(const QString& path) {
    QByteArray bytes;
    // Covers only the disk read; prepare() below catches errors in the content and reports them
    // with the same "Restore failed: " start.
    try {
        bytes = BackupFileService::readBackupFile(path);
    } catch (const std::exception& e) {
        return {nullptr, QStringLiteral("Restore failed: ") + QString::fromUtf8(e.what())};
    }
    return prepare(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

Prepared preparePaste(const QString& text) {
    const QByteArray utf8 = text.trimmed().toUtf8();
    return read(std::string_view(utf8.constData(), std::size_t(utf8.size())), QStringLiteral("Invalid JSON backup format."),
                false);
}

QString pastedName() { return QStringLiteral("Pasted JSON"); }

// Starts with a line break so that it can be appended straight to another message.
QString keptNote(const AppStore& store) {
    if (!store.lastSafetyBackup()) return {};
    return QStringLiteral("\nThe previous data was kept as ") + QDir::toNativeSeparators(*store.lastSafetyBackup());
}

// Uses the contents up: the data is moved out, so one Prepared serves one restore. The preview is
// copied for the message, which may be built after `contents` has been released.
void restore(AppStore& store, std::shared_ptr<BackupContents> contents, std::function<void(const QString&)> done) {
    const BackupPreview preview = contents->preview;
    const std::optional<QString> keptBefore = store.lastSafetyBackup();
    AppStore* s = &store;
    store.replaceDataSet(std::move(contents->data), [s, preview, keptBefore, done](std::optional<QString> failure) {
        if (failure) return done(QStringLiteral("Restore failed: ") + *failure);
        const bool signedIn = s->isSupabaseSignedIn();
        if (signedIn) s->pushAllToSupabase(true);
        done(BackupFileService::restoredMessage(preview, signedIn) +
             (s->lastSafetyBackup() != keptBefore ? keptNote(*s) : QString()));
    });
}

void paste(AppStore& store, std::shared_ptr<BackupContents> contents, std::function<void(const QString&)> done) {
    const std::optional<QString> keptBefore = store.lastSafetyBackup();
    AppStore* s = &store;
    store.replaceDataSet(std::move(contents->data), [s, keptBefore, done](std::optional<QString> failure) {
        if (failure) return done(*failure);
        done(QStringLiteral("Backup restored successfully!") +
             (s->lastSafetyBackup() != keptBefore ? keptNote(*s) : QString()));
    });
}

// The copy comes first, and if it cannot be kept the function returns before the books are
// touched.
QString clearAll(AppStore& store) {
    if (const BackupWrite kept = store.keepLocalBackup(); !kept.ok()) return keptFailed(kept);
    store.clearAllToCleanSlate();
    return {};
}

}  // namespace BackupRestoreFlow
