/*
 * Opens the books at start and replaces their whole content on import, restore or reset. Opening
 * has two halves: openBooks() reads the database, moving an older snapshot from the preferences
 * into it when the database is fresh, and takeOpening() then puts the result into the store. A
 * restore runs its slow part on a second thread and returns to the store's thread to swap the
 * data. Throughout, data_ is what the user sees and saved_ is what the books are known to hold,
 * and the two have to change together.
 */
#include "state/app_store.h"

#include <QDir>
#include <QFileInfo>
#include "state/snapshot.h"
#include "state/snapshot_scanner.h"
#include "utils/clock.h"

#include <QMetaObject>

namespace {
// Fixed-width local parts down to the millisecond, so keys sort by time: 5 March 2024,
// 07:08:09.012 gives "20240305-070809-012".
QString timestampForKey() {
    const DateTime now = AppClock::now();
    return QStringLiteral("%1%2%3-%4%5%6-%7")
        .arg(now.year(), 4, 10, QChar('0'))
        .arg(now.month(), 2, 10, QChar('0'))
        .arg(now.day(), 2, 10, QChar('0'))
        .arg(now.hour(), 2, 10, QChar('0'))
        .arg(now.minute(), 2, 10, QChar('0'))
        .arg(now.second(), 2, 10, QChar('0'))
        .arg(now.millisecond(), 3, 10, QChar('0'));
}

// The theme of a snapshot that cannot be read as a whole, when its settings can: the clean state
// that replaces it keeps the look the user chose.
std::optional<QString> storedThemeMode(std::string_view text) {
    // Looks only for the settings member and parses that part alone. A null one is passed over,
    // and an exception from the scan or the reading counts as no theme.
    try {
        for (const auto& member : SnapshotScanner::members(text)) {
            if (member.key != "settings" || SnapshotScanner::isNull(member.value)) continue;
            const auto parsed = JsonIo::parse(member.value);
            if (!parsed) return std::nullopt;
            return AppSettings::fromJson(*parsed).themeMode;
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

QString unreadableKey() { return AppStore::snapshotKey + QStringLiteral(".unreadable-") + timestampForKey(); }
QString movedInBackupKey() { return AppStore::snapshotKey + QStringLiteral(".moved-in-") + timestampForKey(); }
}  // namespace

// What openBooks() hands to takeOpening(). The results wait here instead of going straight into
// the store's own fields.
struct AppStore::Opening {
    BooksDatabase::Opened books;
    bool clean = false;  // start from the clean state and write it
    // Where the old snapshot now lies after a successful move-in; stays unset when the rename
    // failed.
    std::optional<QString> movedInKey;
    std::optional<QString> keptAsideKey;
    // True while an unreadable snapshot still sits under its normal key because it could not be
    // renamed.
    bool pendingAside = false;
    std::optional<QString> asideError;
    // The reason for not saving, shown to the user; unset when saving is allowed.
    std::optional<QString> saveBlocked;
    std::optional<QString> cleanThemeMode;  // the stored theme, when an abandoned load had read it
};

std::string AppStore::snapshotText() const { return Snapshot::writeText(data_, AppClock::now().toLocal()); }

Json AppStore::toBackupJson() const { return Snapshot::toJson(data_, AppClock::now().toLocal()); }

// Runs on the worker thread: it alone uses the books and the preferences until it returns.
std::shared_ptr<AppStore::Opening> AppStore::openBooks() {
    auto opening = std::make_shared<Opening>();
    progress_.enter(OpeningProgress::Stage::Reading);
    preferences_->removeStaleTemporaryFiles(snapshotKey);
    opening->books = books_->open(&cancelOpening_);
    switch (opening->books.status) {
    case BooksDatabase::Opened::Status::Failed: return opening;
    case BooksDatabase::Opened::Status::Ready:
        // A move-in whose rename was cut short: the snapshot is in the books, so it becomes the backup now.
        if (opening->books.movedIn && preferences_->read(snapshotKey).status == PreferencesRead::Status::Found) {
            const QString key = movedInBackupKey();
            if (!preferences_->rename(snapshotKey, key)) opening->movedInKey = key;
        }
        return opening;
    case BooksDatabase::Opened::Status::Fresh: moveIn(*opening); return opening;
    }
    return opening;
}

void AppStore::moveIn(Opening& opening) {
    progress_.enter(OpeningProgress::Stage::MovingIn);
    const PreferencesRead stored = preferences_->read(snapshotKey);
    if (stored.status == PreferencesRead::Status::Failed) {
        // The data may be intact behind a passing fault: the books stay unstarted, so that the
        // next start moves it in.
        opening.saveBlocked =
            QStringLiteral("Your saved data could not be read (%1). Changes are not being saved.").arg(stored.error);
        opening.clean = true;
        return;
    }
    // No snapshot, or an empty one, means there is nothing to move in.
    if (stored.status != PreferencesRead::Status::Found || stored.text.empty()) {
        opening.clean = true;
        return;
    }
    DataSet moved;
    try {
        // The whole snapshot is read before anything is written, so a broken one leaves the books
        // untouched. It is then renamed rather than deleted, which keeps its content for a later
        // rescue.
        moved = Snapshot::readDataSet(std::string_view(stored.text), progress_.recordsRead());
    } catch (const std::exception&) {
        opening.cleanThemeMode = storedThemeMode(stored.text);
        const QString key = unreadableKey();
        if (const auto error = preferences_->rename(snapshotKey, key)) {
            opening.pendingAside = true;
            opening.asideError = *error;
        } else {
            opening.keptAsideKey = key;
        }
        opening.clean = true;
        return;
    }
    BooksDatabase::Positions positions;
    // Compared with an empty SavedBooks, every record counts as new, so the change carries the
    // full data set. The call also fills in positions, which the store needs later to work out its
    // next saves.
    BooksDatabase::Change change = SavedBooks().changeTo(moved, positions);
    // Written along with the records: if the program stops before the rename below, the next
    // openBooks() sees the flag and finishes it.
    change.movedIn = true;
    progress_.setRowsToWrite(change.rowCount());
    progress_.enter(OpeningProgress::Stage::Writing);
    // On failure the old snapshot has not been renamed yet and stays under its key, and the
    // opening is reported as failed instead of starting clean.
    if (const auto error = books_->write(change, progress_.rowsWritten())) {
        opening.books = BooksDatabase::Opened{};
        opening.books.status = BooksDatabase::Opened::Status::Failed;
        opening.books.error = QStringLiteral("your saved data could not be moved into the books (%1)").arg(*error);
        return;
    }
    // From here the result looks like that of books that were ready at once, so takeOpening()
    // needs no case of its own for a move-in.
    opening.books.status = BooksDatabase::Opened::Status::Ready;
    opening.books.data = std::move(moved);
    opening.books.positions = std::move(positions);
    opening.books.movedIn = true;
    // Kept beside the books, never deleted; a failed rename is finished at the next start.
    const QString key = movedInBackupKey();
    if (!preferences_->rename(snapshotKey, key)) opening.movedInKey = key;
}

// Puts the result of openBooks() into the store. A failed opening sets only the error and the
// place of any books kept aside, then returns before data_ or loaded_ is touched.
void AppStore::takeOpening(Opening& opening) {
    if (opening.books.status == BooksDatabase::Opened::Status::Failed) {
        openError_ = opening.books.error;
        if (!opening.books.keptAside.isEmpty()) booksKeptAside_ = opening.books.keptAside;
        notify();
        return;
    }
    openError_.reset();
    if (opening.movedInKey && !opening.movedInKey->isEmpty()) movedInKey_ = opening.movedInKey;
    if (opening.keptAsideKey) keptAsideKey_ = opening.keptAsideKey;
    pendingAside_ = opening.pendingAside;
    saveBlockedBy_ = opening.saveBlocked;
    booksReadOnly_.reset();
    // Read-only books are still loaded and shown. The message set here replaces any earlier reason
    // for not saving.
    if (opening.books.readOnly) {
        booksReadOnly_ = QDir::toNativeSeparators(QFileInfo(books_->path()).absoluteFilePath());
        saveBlockedBy_ = QStringLiteral("Your books in %1 can be read but not saved: the file cannot be written.")
                             .arg(*booksReadOnly_);
    }
    const bool fromBooks = !opening.clean;
    if (fromBooks) {
        data_ = std::move(opening.books.data);
        // Built from data_ after the move, so the books and the store start out equal and the next
        // save has only later changes to find.
        saved_ = SavedBooks(data_, std::move(opening.books.positions), true);
    } else {
        // An empty SavedBooks makes the save below see the whole clean state as new.
        saved_ = SavedBooks();
        data_ = cleanDataSet();
        if (opening.cleanThemeMode) data_.settings = data_.settings.copyWith({.themeMode = *opening.cleanThemeMode});
        navIndex_ = 0;
        persist(false);
        // Set after persist(), so that this message is the one left standing.
        if (opening.asideError)
            saveError_ = QStringLiteral("Your saved data could not be read and could not be kept aside (%1).")
                             .arg(*opening.asideError);
    }
    loaded_ = true;
    markInSyncWithCloud();
    notify();
    if (sync_->isSignedIn()) activateSupabaseSession(false, {});
}

// Runs both halves of the opening one after the other on the calling thread. Does nothing when the
// store is loaded or an opening is under way.
void AppStore::init() {
    if (loaded_ || opening_) return;
    const auto opening = openBooks();
    takeOpening(*opening);
}

// Tries the rename again under a fresh key. On failure pendingAside_ stays set, so the snapshot
// still counts as not kept aside.
void AppStore::retryKeepingAside() {
    const QString key = unreadableKey();
    if (const auto error = preferences_->rename(snapshotKey, key)) {
        saveError_ = QStringLiteral("Your saved data could not be read and could not be kept aside (%1).").arg(*error);
        return;
    }
    pendingAside_ = false;
    keptAsideKey_ = key;
}

// Returns false, with the data as it was, when the text is no readable backup, a restore is
// running or the books refuse the change.
bool AppStore::importBackupJson(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    DataSet loaded;
    try {
        loaded = BackupFileService::readBackup(std::string_view(utf8.constData(), std::size_t(utf8.size()))).data;
    } catch (const std::exception&) {
        return false;
    }
    if (replacing_) return false;
    // Kept so that the old data can be put back if the save fails.
    DataSet before = data_;
    data_ = std::move(loaded);
    // One transaction replaces the books. When they did not take it, the data set stays as the
    // books hold it and nobody is told of a change that did not happen.
    if (!persist(true)) {
        data_ = std::move(before);
        return false;
    }
    notify();
    return true;
}

// Swaps the whole data set without blocking the caller. When refused, done is called at once with
// the reason; otherwise it is called later on the store's thread, with an error text or with
// nothing on success.
void AppStore::replaceDataSet(DataSet data, std::function<void(std::optional<QString>)> done) {
    if (!done) done = [](std::optional<QString>) {};
    if (replacing_) return done(QStringLiteral("Another restore is still running."));
    if (saveBlockedBy_) return done(*saveBlockedBy_);
    if (opening_ || !books_->isOpen()) return done(QStringLiteral("The books are not open."));
    replacing_ = true;
    // A std::thread that is still joinable must be joined before another is assigned to it, or the
    // program ends.
    if (restorer_.joinable()) restorer_.join();
    // The worker has these to itself; the store's own saves wait until it is done (see persist).
    struct Work {
        DataSet incoming;
        DataSet current;
        bool keepCopy = false;
        QString folder, firmName;
        DateTime now;
        BooksDatabase::Positions positions;
        std::optional<QString> failure;
        std::optional<QString> keptAt;
    };
    auto work = std::make_shared<Work>();
    work->incoming = std::move(data);
    work->current = data_;
    work->keepCopy = !hasNoLocalRecords();
    work->folder = safetyBackupFolder_.isEmpty() ? defaultSafetyBackupFolder() : safetyBackupFolder_;
    work->firmName = activeFirm()->name;
    work->now = AppClock::now();
    restorer_ = std::thread([this, work, done] {
        if (work->keepCopy) {
            const std::string text = Snapshot::writeIndentedText(work->current, work->now.toLocal());
            // fromRawData() does not copy the bytes, so text has to live until this call returns.
            const BackupWrite kept = BackupFileService::keepCopy(
                work->folder, work->firmName, QByteArray::fromRawData(text.data(), qsizetype(text.size())), work->now);
            if (kept.ok()) work->keptAt = kept.path;
            else
                work->failure = QStringLiteral("Could not keep a copy of the current data first (") + kept.error +
                                QStringLiteral("). Nothing was changed.");
        }
        // The copy of the old data has served its purpose; dropping it frees its hold on those
        // records before the change is worked out.
        work->current = DataSet();
        if (!work->failure) {
            // Runs only when no copy was needed or the copy succeeded, so the current books are
            // not overwritten without it.
            const BooksDatabase::Change change = saved_.changeTo(work->incoming, work->positions);
            if (const auto error = books_->write(change))
                work->failure = QStringLiteral("Could not save your data: %1").arg(*error);
        }
        // Queued to the store's thread, because data_, saved_ and the callback belong there. The
        // worker does nothing more after this, so the join inside is short.
        QMetaObject::invokeMethod(
            this,
            [this, work, done] {
                if (restorer_.joinable()) restorer_.join();
                // Cleared before the delayed save below, which persist() would otherwise put off
                // again.
                replacing_ = false;
                if (work->keptAt) lastSafetyBackup_ = work->keptAt;
                if (work->failure) {
                    // What changed meanwhile was kept back for the books; it goes now.
                    if (deferredSave_) persist(*deferredSave_);
                    deferredSave_.reset();
                    return done(work->failure);
                }
                // Whatever changed meanwhile belonged to the books the restore replaced.
                deferredSave_.reset();
                // data_ is set first because accept() records it as the state the books now hold.
                data_ = std::move(work->incoming);
                saved_.accept(data_, std::move(work->positions));
                saveError_.reset();
                if (loaded_ && sync_->isSignedIn()) schedulePush();
                notify();
                done(std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

// Puts the clean state in place of all data and returns to the first page, keeping only the theme
// through cleanDataSet().
void AppStore::clearAllToCleanSlate() {
    data_ = cleanDataSet();
    navIndex_ = 0;
    commit(true);
}
