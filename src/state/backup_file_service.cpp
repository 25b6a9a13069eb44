/*
 * Reads, describes and writes backup files. Reading checks the text, turns it into a data set and
 * counts its records for a preview; failures on the way are reported as BackupFormatError, with a
 * message that can be shown to the user. Writing goes through a temporary file, and keepCopy()
 * adds to that a private folder, a free file name and the removal of old copies. The methods hold
 * no state between calls.
 */
#include "state/backup_file_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

#include "state/snapshot.h"
#include "state/snapshot_scanner.h"
#include "utils/app_formatters.h"
#include "utils/json_io.h"
#include "utils/json_view.h"

namespace {
constexpr auto kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs the execute right, or its owner could not enter it.
constexpr auto kPrivateFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// mkpath() also succeeds for a folder that is already there, so an existing one has its rights
// narrowed too. Failing to set them counts as failure.
bool makePrivateFolder(const QString& folder) {
    if (!QDir().mkpath(folder)) return false;
    return QFile::setPermissions(folder, kPrivateFolder);
}
}  // namespace

// Lower-cases the firm name and turns every run of other characters into one dash: " Blue Hill &
// Co. " becomes "blue-hill-co". A name without Latin letters or digits leaves nothing and is left
// out, so the file name goes straight on to the time, such as "2024-03-05_0708".
QString BackupFileService::buildBackupFileName(const QString& firmName, const DateTime& now) {
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
    QString part = firmName.trimmed().toLower();
    part.replace(separators, QStringLiteral("-"));
    part.remove(edges);
    part = part.left(24);
    const DateTime local = now.toLocal();
    const QString stamp = QStringLiteral("%1-%2-%3_%4%5")
                              .arg(local.year(), 4, 10, QChar('0'))
                              .arg(local.month(), 2, 10, QChar('0'))
                              .arg(local.day(), 2, 10, QChar('0'))
                              .arg(local.hour(), 2, 10, QChar('0'))
                              .arg(local.minute(), 2, 10, QChar('0'));
    return QStringLiteral("Tamberlo-Backup-") + (part.isEmpty() ? QString() : part + QLatin1Char('-')) + stamp +
           QStringLiteral(".json");
}

BackupContents BackupFileService::readBackup(std::string_view utf8) {
    if (!isWellFormedUtf8(utf8)) throw BackupFormatError("The text is not UTF-8.");
    // Skips the four whitespace characters JSON allows, to find out whether the text begins as an
    // object.
    std::size_t start = 0;
    while (start < utf8.size() && (utf8[start] == ' ' || utf8[start] == '\t' || utf8[start] == '\n' || utf8[start] == '\r'))
        ++start;
    if (start == utf8.size() || utf8[start] != '{') {
        // Told apart only to say which: valid JSON of another kind, or no JSON at all.
        JsonViewDocument whole;
        if (whole.parse(utf8)) throw BackupFormatError("Backup file must be a JSON object.");
        throw BackupFormatError("Invalid JSON: the text is not one JSON object.");
    }
    BackupContents out;
    try {
        out.data = Snapshot::readDataSet(utf8, nullptr, &out.preview.exportedAt);
    } catch (const SnapshotScanner::Error& e) {
        // The handlers run from the narrowest type to the widest, as the first match wins. Trouble
        // with the text itself gets the "Invalid JSON" prefix, as does a record error whose key is
        // "snapshot"; other record errors keep their own wording.
        throw BackupFormatError(std::string("Invalid JSON: ") + e.what());
    } catch (const RecordReadError& e) {
        if (e.key() == "snapshot") throw BackupFormatError(std::string("Invalid JSON: ") + e.what());
        throw BackupFormatError(e.what());
    } catch (const std::exception& e) {
        throw BackupFormatError(e.what());
    }
    BackupPreview& p = out.preview;
    p.itemCount = int(out.data.items.size());
    p.partyCount = int(out.data.parties.size());
    p.documentCount = int(out.data.documents.size());
    p.paymentCount = int(out.data.payments.size());
    // An empty firms list reads as the built-in firm, "My Business", as the preview names it.
    p.businessName = out.data.firms[0]->name;
    return out;
}

// Reads the backup in full and throws as readBackup() does, so text that gets a preview has
// already been read as a data set once.
BackupPreview BackupFileService::inspectBackupJson(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return readBackup(std::string_view(utf8.constData(), std::size_t(utf8.size()))).preview;
}

// Returns the file's bytes for readBackup(). A leading encoding mark is cut off, since the check
// for an opening brace there would refuse it.
QByteArray BackupFileService::readBackupFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw BackupFormatError(file.errorString().toStdString());
    // readAll() can return part of the file when reading fails, so the error state is checked
    // afterwards and not the length.
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) throw BackupFormatError(file.errorString().toStdString());
    // A file-encoding mark some editors write, not part of the JSON text.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    return bytes;
}

QString BackupFileService::savedTimeText(const BackupPreview& preview) {
    // A time in UTC is shown in local time, any other as it stands.
    return preview.exportedAt ? AppFormatters::dateTime(preview.exportedAt->isUtc() ? preview.exportedAt->toLocal() : *preview.exportedAt) : QStringLiteral("Unknown date");
}

QString BackupFileService::restoreConfirmationText(const QString& fileName, const BackupPreview& p,
                                                   bool isFreshOnboarding, bool signedIn) {
    QString text = QStringLiteral("File: ") + fileName + QStringLiteral("\nBusiness: ") + p.businessName +
                   QStringLiteral("\nRecords: %1 items • %2 parties • %3 bills • %4 payments\nSaved: ")
                       .arg(p.itemCount)
                       .arg(p.partyCount)
                       .arg(p.documentCount)
                       .arg(p.paymentCount) +
                   savedTimeText(p) + QStringLiteral("\n\n");
    // On a fresh start there is nothing to replace, so the warning is left out, signed in or not.
    if (isFreshOnboarding) return text + QStringLiteral("This will restore all your business data immediately.");
    return text + QStringLiteral("This will replace current local data") +
           (signedIn ? QStringLiteral(" and sync live to all connected devices.") : QStringLiteral("."));
}

QString BackupFileService::restoredMessage(const BackupPreview& p, bool signedIn) {
    return QStringLiteral("Restored %1 (%2 items, %3 bills)").arg(p.businessName).arg(p.itemCount).arg(p.documentCount) +
           (signedIn ? QStringLiteral(" & synced live!") : QStringLiteral("!"));
}

// QSaveFile writes beside the target and renames on commit(), so a failure before that leaves an
// earlier file at path as it was. The result carries an error text, empty on success.
BackupWrite BackupFileService::writeAtomically(const QString& path, const QByteArray& text) {
    QSaveFile file(path);
    // The temporary file is the user's alone from the start; the rename keeps that.
    if (!file.open(QIODevice::WriteOnly)) return {path, file.errorString()};
    file.setPermissions(kPrivateFile);
    // A short write counts as failure; cancelling drops the temporary file.
    if (file.write(text) != text.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {path, why};
    }
    if (!file.commit()) return {path, file.errorString()};
    QFile::setPermissions(path, kPrivateFile);
    return {path, {}};
}

// Stores a dated copy in the folder, then removes older copies beyond the number to keep. Old
// copies are touched only after the new one is written.
BackupWrite BackupFileService::keepCopy(const QString& folder, const QString& firmName, const QByteArray& text,
                                        const DateTime& now) {
    if (!makePrivateFolder(folder)) return {folder, QStringLiteral("The folder %1 could not be made.").arg(folder)};
    const QString name = buildBackupFileName(firmName, now);
    // Cuts off the five characters of ".json", so that a number can go before it: a second copy in
    // the same minute ends in "_0708-2.json".
    const QString stem = name.left(name.size() - 5);
    QString path;
    // Claims a name no other copy has: two copies in one minute both stay.
    for (int n = 1; n < 1000 && path.isEmpty(); ++n) {
        const QString candidate =
            folder + QLatin1Char('/') + (n == 1 ? name : stem + QStringLiteral("-%1.json").arg(n));
        QFile claim(candidate);
        // NewOnly fails when the file exists, so checking and claiming the name are one step. The
        // empty file left here holds the name until the real text replaces it.
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile)) path = candidate;
    }
    if (path.isEmpty()) return {folder, QStringLiteral("No free backup file name in %1.").arg(folder)};
    BackupWrite written = writeAtomically(path, text);
    if (!written.ok()) {
        // Takes away the empty claim, which would otherwise count as a backup.
        QFile::remove(path);
        return written;
    }
    QFileInfoList kept = QDir(folder).entryInfoList({QStringLiteral("Tamberlo-Backup-*.json")}, QDir::Files);
    // Newest first by time of change, with the file name deciding between equal times.
    std::sort(kept.begin(), kept.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.lastModified() != b.lastModified()) return a.lastModified() > b.lastModified();
        return a.fileName() > b.fileName();
    });
    // Skips the newest keptCopies files and removes the rest: with 5 to keep and 7 present, the
    // entries at 5 and 6 go. The copy just written is spared even if it sorts that far back, as it
    // can when other files carry later times.
    for (int i = keptCopies; i < kept.size(); ++i)
        if (kept[i].absoluteFilePath() != QFileInfo(path).absoluteFilePath()) QFile::remove(kept[i].absoluteFilePath());
    return written;
}
