#include "screens/settings/backup_restore_flow.h"

#include <QDir>

#include "state/app_store.h"
#include "utils/json_io.h"

namespace BackupRestoreFlow {
namespace {
QString keptFailed(const BackupWrite& kept) {
    return QStringLiteral("Could not keep a copy of the current data first (") + kept.error +
           QStringLiteral("). Nothing was changed.");
}

bool isJsonObject(const QString& text) {
    try {
        return Json::parse(text.toStdString()).is_object();
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

Prepared prepare(const QString& rawJson) {
    try {
        return {BackupFileService::inspectBackupJson(rawJson), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, QStringLiteral("Restore failed: ") + QString::fromUtf8(e.what())};
    }
}

QString keptNote(const AppStore& store) {
    if (!store.lastSafetyBackup()) return {};
    return QStringLiteral("\nThe previous data was kept as ") + QDir::toNativeSeparators(*store.lastSafetyBackup());
}

QString restore(AppStore& store, const BackupPreview& preview, const QString& rawJson) {
    if (const BackupWrite kept = store.keepLocalBackup(); !kept.ok()) return QStringLiteral("Restore failed: ") + keptFailed(kept);
    if (!store.importBackupJson(rawJson)) return QStringLiteral("Invalid backup file format.");
    const bool signedIn = store.isSupabaseSignedIn();
    if (signedIn) store.pushAllToSupabase(true);
    return BackupFileService::restoredMessage(preview, signedIn) + keptNote(store);
}

QString paste(AppStore& store, const QString& text) {
    const QString trimmed = text.trimmed();
    // Only a text that could replace the data set costs a kept copy.
    if (!isJsonObject(trimmed)) return QStringLiteral("Invalid JSON backup format.");
    if (const BackupWrite kept = store.keepLocalBackup(); !kept.ok()) return keptFailed(kept);
    if (!store.importBackupJson(trimmed)) return QStringLiteral("Invalid JSON backup format.");
    return QStringLiteral("Backup restored successfully!") + keptNote(store);
}

QString clearAll(AppStore& store) {
    if (const BackupWrite kept = store.keepLocalBackup(); !kept.ok()) return keptFailed(kept);
    store.clearAllToCleanSlate();
    return {};
}

}  // namespace BackupRestoreFlow
