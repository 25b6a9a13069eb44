#pragma once
#include <QString>
#include <optional>

#include "state/backup_file_service.h"

class AppStore;

// The steps of moving a whole data set in, apart from the dialogs that ask: each gives the text to
// show. Before anything replaces or erases the data set, a copy of it is kept as a backup file.
namespace BackupRestoreFlow {

// A picked file checked and summed up, ready for the confirmation.
struct Prepared {
    std::optional<BackupPreview> preview;  // none: `failure` says why
    QString failure;                       // "Restore failed: " and the reason
};
Prepared prepare(const QString& rawJson);

// Restores a previewed file, then pushes it at once when signed in.
QString restore(AppStore& store, const BackupPreview& preview, const QString& rawJson);
// Loads pasted snapshot text: "Backup restored successfully!" or "Invalid JSON backup format.".
QString paste(AppStore& store, const QString& text);
// Replaces the data set with the clean state; empty on success, else why nothing was cleared.
QString clearAll(AppStore& store);

// Where the replaced data was kept, as a line added to a message; empty when none was kept.
QString keptNote(const AppStore& store);

}  // namespace BackupRestoreFlow
