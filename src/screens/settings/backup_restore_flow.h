#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

#include "state/backup_file_service.h"

class AppStore;

// The steps of moving a whole data set in, apart from the dialogs that ask: each gives the text to
// show. A backup is read and checked as a whole before anything is asked; a copy of the current
// data set is kept as a backup file only once the books are about to be replaced.
namespace BackupRestoreFlow {

// A backup read and checked, ready for the confirmation.
struct Prepared {
    std::shared_ptr<BackupContents> contents;  // none: `failure` says why
    QString failure;
};
// Reading is plain work on the text, safe on any thread.
// A picked file's text: the failure is "Restore failed: " and the reason.
Prepared prepare(std::string_view utf8);
Prepared prepare(const QString& rawJson);
// A picked file read from disk first.
Prepared prepareFile(const QString& path);
// Pasted text, trimmed: the failure is "Invalid JSON backup format.".
Prepared preparePaste(const QString& text);

// The confirmation's "File:" for pasted text.
QString pastedName();

// Replaces the books with a prepared file, then pushes it at once when signed in; `done` gets the
// message to show ("Restored …" or "Restore failed: " and why nothing was replaced).
void restore(AppStore& store, std::shared_ptr<BackupContents> contents, std::function<void(const QString&)> done);
// Replaces the books with prepared pasted text: "Backup restored successfully!" or why not.
void paste(AppStore& store, std::shared_ptr<BackupContents> contents, std::function<void(const QString&)> done);
// Replaces the data set with the clean state; empty on success, else why nothing was cleared.
QString clearAll(AppStore& store);

// Where the replaced data was kept, as a line added to a message; empty when none was kept.
QString keptNote(const AppStore& store);

}  // namespace BackupRestoreFlow
