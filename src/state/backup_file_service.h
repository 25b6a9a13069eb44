#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "state/data_set.h"
#include "utils/date_time.h"

// What a backup file holds at a glance, shown before it is restored.
struct BackupPreview {
    QString businessName = QStringLiteral("My Business");
    int itemCount = 0;
    int partyCount = 0;
    int documentCount = 0;
    int paymentCount = 0;
    std::optional<DateTime> exportedAt;
};

// A backup file that could not be read as one.
struct BackupFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A backup read and checked as a whole: what the confirmation shows and the data set that
// replaces the books once confirmed, decoded once.
struct BackupContents {
    BackupPreview preview;
    DataSet data;
};

// Where a file was written, or why it could not be.
struct BackupWrite {
    QString path;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The file side of backups: names, previews and writing files that hold the whole data set. Such a
// file holds PINs and bank details, so every file written here is readable by the user alone.
struct BackupFileService {
    // "Tamberlo-Backup-", the firm part and "-" (left out when empty), the local stamp to the
    // minute, ".json".
    static QString buildBackupFileName(const QString& firmName, const DateTime& now);
    // Reads a whole backup text (UTF-8) as the books would hold it: one JSON object, nested no
    // deeper than the reader's limit, with nothing after it but white space, every record
    // readable. Fails with BackupFormatError saying why; nothing is read in part.
    static BackupContents readBackup(std::string_view utf8);
    // The preview of `readBackup`; fails as it does.
    static BackupPreview inspectBackupJson(const QString& text);
    // The bytes of a backup file, a leading byte order mark left out; throws BackupFormatError
    // when the file cannot be read.
    static QByteArray readBackupFile(const QString& path);
    // The preview's saved time as shown, or "Unknown date".
    static QString savedTimeText(const BackupPreview& preview);
    static QString restoreConfirmationText(const QString& fileName, const BackupPreview& preview,
                                           bool isFreshOnboarding, bool signedIn);
    static QString restoredMessage(const BackupPreview& preview, bool signedIn);

    // How many kept copies of the data set a folder holds at most.
    static constexpr int keptCopies = 5;
    // Writes the text as a new file in the folder (made private when new) under the backup name of
    // the moment, "-2", "-3"... added when that name is taken, then removes the oldest kept copies
    // beyond `keptCopies`.
    static BackupWrite keepCopy(const QString& folder, const QString& firmName, const QByteArray& text,
                                const DateTime& now);
    // Writes the whole file in place of any of that name, or nothing.
    static BackupWrite writeAtomically(const QString& path, const QByteArray& text);
};
