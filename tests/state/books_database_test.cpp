/*
 * Runs the store against a real SQLite file and checks that the books survive moving in, damage,
 * failed transactions and a killed process. Folder stands for one installation: preferences and
 * books share a temporary directory, and each new store made from it acts as a restart of the
 * program. The first store is destroyed, by ending its block, before a test damages the file or
 * starts again. Data sets are compared as text through canonical(), which writes them with one
 * fixed stamp. The tests of imports and of single writes use StoreRig and BookRig instead, as they
 * need to inject failures and read the write log.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <csignal>
#include <ostream>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_preferences_store.h"
#include "state/app_store.h"
#include "state/doubles/book_rig.h"
#include "state/doubles/fake_sync_service.h"
#include "state/doubles/manual_timers.h"
#include "state/snapshot.h"

namespace {
// Used wherever data is turned into text for comparison, so exportedAt can't make equal data look
// different.
const DateTime kStamp = DateTime::utc(2026, 1, 1);

// The directory is deleted along with this object, so a store made from it has to be destroyed
// first. Declaring the Folder before its stores takes care of that.
struct Folder {
    QTemporaryDir dir;
    QString books() const { return dir.filePath(BooksDatabase::fileName); }
    QString file(const QString& name) const { return dir.filePath(name); }
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    // Returns a store that has not been started: the caller runs init(), which is where moving in
    // and damage are dealt with.
    std::unique_ptr<AppStore> store() const {
        AppStoreServices services;
        services.preferences = std::make_unique<FilePreferencesStore>(dir.path());
        services.books = std::make_unique<BooksDatabase>(books());
        services.sync = std::make_unique<FakeSyncService>();
        services.timers = std::make_unique<ManualTimerFactory>();
        return std::make_unique<AppStore>(std::move(services));
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(file(name));
        // A failed ASSERT leaves this function but not the test that called it, and GoogleTest
        // allows it here because the function returns void.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile f(file(name));
        // A missing file reads as empty, so comparing with text that isn't empty also proves the
        // file exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One record in every list, settings and the onboarding flag: what a user's snapshot holds.
const char* kFullSnapshot = R"({"version":2,"needsOnboarding":false,"exportedAt":"2026-03-01T10:00:00.000",
  "settings":{"themeMode":"dark","activeFirmId":"firm_a","financialYear":"FY 2025-26"},
  "firms":[{"id":"firm_a","name":"Asha Traders"},{"id":"firm_b","name":"Bala Stores"}],
  "staff":[{"id":"staff_owner","name":"Asha"}],
  "godowns":[{"id":"gd_a","firmId":"firm_a","name":"Back Room"}],
  "parties":[{"id":"p_1","firmId":"firm_a","name":"Ravi","type":"customer"},{"id":"p_2","firmId":"firm_b","name":"Sita"}],
  "items":[{"id":"it_1","firmId":"firm_a","name":"Rice","currentStock":12.5}],
  "stockAdjustments":[{"id":"sa_1","firmId":"firm_a","itemId":"it_1","type":"add","qty":2,"date":"2026-02-01T09:00:00.000"}],
  "documents":[{"id":"doc_1","firmId":"firm_a","docType":"saleInvoice","partyId":"p_1","docNumber":"INV-0001",
                "date":"2026-02-02T10:30:00.000","grandTotal":590.0,
                "items":[{"id":"l1","itemId":"it_1","name":"Rice","qty":1,"rate":500,"gstRate":18}]}],
  "payments":[{"id":"pay_1","firmId":"firm_a","type":"payment_in","partyId":"p_1","amount":100.0,"date":"2026-02-03T11:00:00.000Z"}],
  "bankAccounts":[{"id":"ba_1","firmId":"firm_a","bankName":"SBI"}],
  "cheques":[{"id":"chq_1","firmId":"firm_a","direction":"received","partyId":"p_1","chequeNo":"000123"}],
  "loans":[{"id":"ln_1","firmId":"firm_a","lenderName":"Co-op Bank"}],
  "cashAdjustments":[{"id":"ca_1","firmId":"firm_a","type":"add","amount":50.0}],
  "bankTransfers":[{"id":"bt_1","firmId":"firm_a","fromAccountId":"ba_1","toAccountId":"cash","amount":10.0}],
  "onlineOrders":[{"id":"oo_1","firmId":"firm_a","customerName":"Meena"}]})";

std::string canonical(const DataSet& d) { return Snapshot::writeText(d, kStamp); }

// Missing dates read as the current time: pinned, so two reads of one snapshot agree.
struct PinnedClock {
    PinnedClock() { AppClock::setForTesting([] { return DateTime::local(2026, 4, 10, 11, 30); }); }
    // Resetting in the destructor also covers a test that leaves early through a failed ASSERT.
    ~PinnedClock() { AppClock::setForTesting({}); }
};
}  // namespace

// ---------------------------------------------------------------- moving in

TEST(BooksMoveIn, TheStoredSnapshotMovesInOnceAndIsKeptRenamed) {
    PinnedClock clock;
    Folder folder;
    folder.write(AppStore::snapshotKey, kFullSnapshot);
    // Read straight from the text, without the store, as the yardstick for both the first start
    // and the restart.
    const std::string expected = canonical(Snapshot::readDataSet(std::string_view(kFullSnapshot)));
    {
        auto store = folder.store();
        store->init();
        ASSERT_TRUE(store->isLoaded());
        EXPECT_FALSE(store->saveError());
        EXPECT_FALSE(store->needsOnboarding());
        EXPECT_EQ(store->settings().themeMode, "dark");
        EXPECT_EQ(store->settings().financialYear, "FY 2025-26");
        EXPECT_EQ(canonical(store->data()), expected);
        // Guards the comparison above: two data sets that had both lost a list would still be
        // equal, so each list must have a record.
        for (const char* list : BooksDatabase::listNames())
            EXPECT_FALSE(Json::parse(canonical(store->data()))[list].empty()) << list;
        ASSERT_TRUE(store->movedInKey());
        // Renamed beside the books, word for word; the old name is free.
        EXPECT_EQ(folder.read(*store->movedInKey()), QByteArray(kFullSnapshot));
        EXPECT_FALSE(QFile::exists(folder.file(AppStore::snapshotKey)));
    }
    // The books hold it all: a second start reads them and moves nothing in again.
    BooksDatabase books(folder.books());
    // Goes to the file without a store in between. The block above has ended, so what is seen here
    // was really written and not just held in memory.
    EXPECT_EQ(canonical(books.readAll()), expected);
    auto restarted = folder.store();
    restarted->init();
    EXPECT_FALSE(restarted->movedInKey());
    EXPECT_EQ(canonical(restarted->data()), expected);
    EXPECT_EQ(restarted->settings().themeMode, "dark");
}

// The rename comes after the transaction, so a crash between them leaves full books and a snapshot
// still under its old name. The next start must finish the rename without adding the records
// twice.
TEST(BooksMoveIn, AMoveInCutShortBeforeTheRenameFinishesItNextTime) {
    Folder folder;
    folder.write(AppStore::snapshotKey, kFullSnapshot);
    {
        auto store = folder.store();
        store->init();
        ASSERT_TRUE(store->movedInKey());
        // As if the process died between the transaction and the rename.
        ASSERT_TRUE(QFile::rename(folder.file(*store->movedInKey()), folder.file(AppStore::snapshotKey)));
    }
    auto again = folder.store();
    again->init();
    ASSERT_TRUE(again->movedInKey());
    EXPECT_EQ(folder.read(*again->movedInKey()), QByteArray(kFullSnapshot));
    EXPECT_FALSE(QFile::exists(folder.file(AppStore::snapshotKey)));
    // The full snapshot has two parties, but one belongs to firm_b. The active firm_a shows one,
    // and a second would mean a repeated move-in.
    EXPECT_EQ(again->parties().size(), 1u);
}

// ---------------------------------------------------------------- damaged books

struct DamageCase {
    const char* name;
    // Gets the path of the books once the store that filled them is gone, and changes the file in
    // place.
    std::function<void(const QString& path)> damage;
};
std::ostream& operator<<(std::ostream& os, const DamageCase& c) { return os << c.name; }
class BooksDamaged : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BooksDamaged, AreKeptAsideUnchangedAndNeverOverwritten) {
    Folder folder;
    folder.write(AppStore::snapshotKey, kFullSnapshot);
    {
        auto store = folder.store();
        store->init();
        ASSERT_TRUE(store->isLoaded());
    }
    GetParam().damage(folder.books());
    // Taken right after the damage, as the bytes the kept file must still have at each later step.
    const QByteArray damaged = fileBytes(folder.books());

    auto store = folder.store();
    store->init();
    // The store must stop and report instead of quietly going on with empty books, which to a user
    // would look like lost data.
    EXPECT_FALSE(store->isLoaded());
    ASSERT_TRUE(store->openError());
    ASSERT_TRUE(store->booksKeptAside());
    EXPECT_TRUE(QFileInfo(*store->booksKeptAside()).fileName().startsWith(BooksDatabase::fileName + ".damaged-"));
    EXPECT_EQ(fileBytes(*store->booksKeptAside()), damaged);
    // Saving is refused while nothing is open; the kept file stays as it was.
    store->skipOnboarding();
    EXPECT_EQ(fileBytes(*store->booksKeptAside()), damaged);

    // Starting again opens new books beside the kept file.
    const QString kept = *store->booksKeptAside();
    // Calling init() again on the same store is how the user carries on. The new books are clean:
    // the snapshot that moved in earlier has been renamed and isn't picked up again.
    store->init();
    EXPECT_TRUE(store->isLoaded());
    EXPECT_TRUE(store->needsOnboarding());
    EXPECT_EQ(fileBytes(kept), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    Books, BooksDamaged,
    ::testing::Values(
        DamageCase{"not_a_database",
                   [](const QString& path) {
                       // SQLite may keep recent changes in a "-wal" file beside the database. It
                       // goes too, so the junk written below is all there is to open.
                       QFile::remove(path + "-wal");
                       QFile f(path);
                       ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                       f.write(QByteArray(20000, 'x'));
                   }},
        DamageCase{"page_overwritten",
                   [](const QString& path) {
                       // Fold the log into the file first, then scribble over the parties' page.
                       sqlite3* db = nullptr;
                       ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
                       // While a write-ahead log exists, SQLite may read a page from there and not
                       // from the main file, which would hide the damage. The checkpoint empties
                       // the log into the file, and leaving WAL mode removes it.
                       sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
                       sqlite3_stmt* s = nullptr;
                       // rootpage is the page where the table's tree starts, so wrecking it
                       // damages the parties table while the file header stays good and the file
                       // still looks like a database.
                       sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'parties'", -1, &s, nullptr);
                       ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
                       const qint64 page = sqlite3_column_int64(s, 0);
                       sqlite3_finalize(s);
                       sqlite3_close(db);
                       QFile f(path);
                       ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                       // SQLite counts pages from 1, so page 3 starts at 2 * 8192 = 16384. The sum
                       // holds only while the books use pages of 8192 bytes.
                       f.seek((page - 1) * 8192);
                       f.write(QByteArray(8192, '\x5a'));
                   }},
        DamageCase{"record_not_json",
                   [](const QString& path) {
                       sqlite3* db = nullptr;
                       ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
                       // The database itself stays sound and one record's JSON is cut short, so
                       // this is found by reading the records and not by SQLite's own checks.
                       ASSERT_EQ(sqlite3_exec(db, "UPDATE parties SET body = '{\"id\":' WHERE id = 'p_1'", nullptr, nullptr, nullptr),
                                 SQLITE_OK);
                       sqlite3_close(db);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BooksDamaged, BooksThatCannotBeReadAtAllAreLeftAlone) {
    if (::geteuid() == 0) GTEST_SKIP() << "runs as root, who can read any file";
    Folder folder;
    {
        auto store = folder.store();
        store->init();
    }
    // Leaves the owner write access without read access. The file's content is fine but can't be
    // looked at.
    QFile::setPermissions(folder.books(), QFileDevice::WriteOwner);
    auto store = folder.store();
    store->init();
    EXPECT_FALSE(store->isLoaded());
    EXPECT_TRUE(store->openError());
    // Being unable to read the file says nothing about damage, so it must be neither renamed nor
    // replaced; once the permissions are put right the books can open again.
    EXPECT_FALSE(store->booksKeptAside());
    EXPECT_TRUE(QFile::exists(folder.books()));
}

// ---------------------------------------------------------------- failed transactions

TEST(BooksImport, AnImportThatFailsLeavesTheBooksUnchanged) {
    // Several firms and parties in the full snapshot carry no dates, and a moving clock could give
    // them different times from one read to the next.
    PinnedClock clock;
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    const std::string before = rig.saved();
    const int transactions = rig.transactions();

    // Unreadable text: nothing is written at all.
    EXPECT_FALSE(rig->importBackupJson(R"({"firms":[{"id":"a"}],"parties":[{"id":7}]})"));
    EXPECT_EQ(rig.transactions(), transactions);

    // A transaction that fails part-way: rolled back, reported as a failed import, and the data
    // set stays as the books hold it.
    rig.books->failWritesWith("disk full");
    EXPECT_FALSE(rig->importBackupJson(QString::fromUtf8(kFullSnapshot)));
    ASSERT_TRUE(rig->saveError());
    EXPECT_TRUE(rig->saveError()->contains("disk full"));
    EXPECT_EQ(rig.saved(), before);
    EXPECT_EQ(rig->activeFirm()->name, "My Business");

    // The next save that succeeds writes the books as they were, without the refused import;
    // the import tried again then goes in whole.
    rig.books->failWritesWith({});
    // Changing the navigation index saves nothing, so the theme toggle is the save that must clear
    // the error.
    rig->setNavIndex(1);
    rig->toggleThemeMode();
    EXPECT_FALSE(rig->saveError());
    // The rig's text and canonical() match only because StoreRig::savedStamp writes the same time
    // as kStamp.
    EXPECT_EQ(rig.saved(), canonical(rig->data()));
    EXPECT_EQ(Json::parse(rig.saved())["documents"].size(), 0u);
    // The same text that failed before now goes in, so the earlier refusal left nothing behind to
    // block it.
    EXPECT_TRUE(rig->importBackupJson(QString::fromUtf8(kFullSnapshot)));
    EXPECT_EQ(rig->activeFirm()->name, "Asha Traders");
    EXPECT_EQ(Json::parse(rig.saved())["documents"].size(), 1u);
}

// ---------------------------------------------------------------- one transaction per operation

struct WriteCase {
    const char* name;
    std::function<void(BookRig&)> run;
    // Rows are written as "list:id". Plain "books" is the row expected when a setting changes,
    // such as the theme or the active firm.
    std::set<QString> written;
    std::set<QString> removed;
};
std::ostream& operator<<(std::ostream& os, const WriteCase& c) { return os << c.name; }
class StoreWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(StoreWrites, OneTransactionWithExactlyTheRecordsThatChanged) {
    BookRig book;
    book.item("it_1", 10);
    book.item("it_2", 5);
    book.party("p_1");
    book.party("p_2");
    // The earlier sale uses it_2 and no party, so deleting it should touch that item alone, and
    // the cases working on it_1 stay separate from it.
    book->saveDocument(BookRig::document("doc_old", DocType::saleInvoice, {BookRig::line("it_2", 1)}));
    // Counted after the setup, whose own saves must not be mixed with the one under test.
    const int before = book.saves();
    GetParam().run(book);
    EXPECT_EQ(book.saves(), before + 1);
    const auto& log = book.rig.books->writeLog();
    // "list:*" stands for the one record of a list whose id the store made up.
    const auto named = [](const std::vector<QString>& rows, const std::set<QString>& expected) {
        std::set<QString> out;
        for (const QString& row : rows) {
            const QString list = row.section(':', 0, 0);
            out.insert(expected.count(list + ":*") ? list + ":*" : row);
        }
        // A set drops repeats, so a smaller size means one record was written twice, or two new
        // records of a list fell together under the same "*".
        EXPECT_EQ(out.size(), rows.size()) << "a record written twice";
        return out;
    };
    EXPECT_EQ(named(log.lastWritten, GetParam().written), GetParam().written);
    EXPECT_EQ(named(log.lastRemoved, GetParam().removed), GetParam().removed);
    // The row checks show what was written and this shows the outcome: a changed record the store
    // forgot to write would leave the two texts different.
    EXPECT_FALSE(book->saveError());
    // What the books hold is the store's data set, whatever was written.
    EXPECT_EQ(book.rig.saved(), canonical(book->data()));
}

// The expected sets are exact, so writing too much fails as well as writing too little. Deleting
// an unknown item expects no rows, yet still has to count as one save.
INSTANTIATE_TEST_SUITE_P(
    Books, StoreWrites,
    ::testing::Values(
        WriteCase{"new_party", [](BookRig& b) { b.party("p_new"); }, {"parties:p_new"}, {}},
        WriteCase{"edited_party",
                  [](BookRig& b) {
                      Party p = *b->partyById("p_2");
                      p.name = "Renamed";
                      b->saveParty(p);
                  },
                  {"parties:p_2"},
                  {}},
        WriteCase{"new_sale_with_stock_and_points",
                  [](BookRig& b) {
                      // One sale reaches three lists: the document, the stock of the item sold and
                      // the party it was sold to. All must go in one transaction, or a crash could
                      // leave a bill whose stock was never taken.
                      auto doc = BookRig::document("doc_new", DocType::saleInvoice, {BookRig::line("it_1", 2)});
                      doc.partyId = "p_1";
                      b->saveDocument(doc);
                  },
                  {"documents:doc_new", "items:it_1", "parties:p_1"},
                  {}},
        WriteCase{"deleted_sale_gives_back_stock", [](BookRig& b) { b->deleteDocument("doc_old"); }, {"items:it_2"},
                  {"documents:doc_old"}},
        WriteCase{"deleted_item", [](BookRig& b) { b->deleteItem("it_1"); }, {}, {"items:it_1"}},
        WriteCase{"unknown_item_deleted", [](BookRig& b) { b->deleteItem("it_none"); }, {}, {}},
        WriteCase{"theme_toggled", [](BookRig& b) { b->toggleThemeMode(); }, {"books"}, {}},
        WriteCase{"cash_payment_numbers_its_series",
                  [](BookRig& b) {
                      // The firm is written because it holds the counters for document numbers,
                      // and the payment uses one up.
                      b->recordPayment({.type = "payment_in", .partyId = "p_1", .amount = 10, .paymentMode = "Cash"});
                  },
                  {"payments:*", "firms:firm_1"},
                  {}},
        WriteCase{"stock_adjusted",
                  [](BookRig& b) {
                      b->adjustStock({.itemId = "it_1", .godownId = "gd_1", .type = "add", .qty = 3, .reason = "count"});
                  },
                  {"items:it_1", "stockAdjustments:*"},
                  {}},
        WriteCase{"new_firm_gets_a_godown_and_becomes_active",
                  [](BookRig& b) {
                      // A copy with a new id makes a second firm. It gets its own godown, and
                      // "books" is written because the active firm is kept in the settings.
                      FirmProfile firm = *b->activeFirm();
                      firm.id = "firm_2";
                      b->saveFirm(firm);
                  },
                  {"firms:firm_2", "godowns:*", "books"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- crash safety

namespace {
// Generation g: g parties, each named after g, and the settings' financial year naming it too.
DataSet generation(int g) {
    DataSet d;
    d.settings.financialYear = QStringLiteral("gen %1").arg(g);
    // The count is g % 40 + 1: generation 39 has 40 parties and generation 40 has 1 again. The
    // step between them deletes rows, so removals get interrupted as well as additions.
    for (int i = 0; i < g % 40 + 1; ++i) {
        Party p;
        p.id = QStringLiteral("p_%1").arg(i);
        p.name = QStringLiteral("gen %1").arg(g);
        // The long text makes each transaction bigger, giving the kill more time to land inside
        // one.
        p.billingAddress = QString(300, QChar('a' + g % 26));
        p.createdAt = kStamp;
        d.parties.append(std::make_shared<const Party>(p));
    }
    return d;
}

// Runs in the forked child until it is killed. SavedBooks remembers what the file holds,
// changeTo() works out the difference to the next generation, and accept() records it as the new
// base.
[[noreturn]] void writeGenerationsForever(const QString& path) {
    BooksDatabase books(path);
    auto opened = books.open();
    // The last argument says whether the file already held books, as it does in rounds after one
    // has been written.
    SavedBooks saved(opened.data, opened.positions, opened.status == BooksDatabase::Opened::Status::Ready);
    for (int g = 1;; ++g) {
        const DataSet next = generation(g);
        BooksDatabase::Positions positions;
        // write() returns an error when it fails. _exit() ends the child at once, without running
        // the exit handlers and destructors inherited from the test process.
        if (books.write(saved.changeTo(next, positions))) _exit(3);
        // Must come after a successful write; accepting earlier would base the next difference on
        // rows the file doesn't have.
        saved.accept(next, std::move(positions));
    }
}
}  // namespace

TEST(BooksCrash, AKilledWriterLeavesTheOldOrTheNewBooks) {
    Folder folder;
    // The fixed seed repeats the same delays on each run, though where a kill lands still depends
    // on how the system schedules the child.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> delayMicros(1'000, 40'000);
    int sawBooks = 0;
    for (int round = 0; round < 40; ++round) {
        // The parent has no database open at this point, as the one below is closed at the end of
        // each round. SQLite connections must not be carried across a fork.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeGenerationsForever(folder.books());
        ::usleep(useconds_t(delayMicros(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Tells a killed child from one that left by itself, for example with code 3 after a
        // failed write. waitpid() has returned, so the child is gone and holds no locks on the
        // file.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own in round " << round;

        BooksDatabase books(folder.books());
        const auto opened = books.open();
        ASSERT_NE(opened.status, BooksDatabase::Opened::Status::Failed) << opened.error.toStdString() << " round " << round;
        // Killed before its first transaction was complete, so there are no books to check yet.
        if (opened.status == BooksDatabase::Opened::Status::Fresh) continue;
        ++sawBooks;
        // Whole generations only: every party and the settings name the same one.
        const QString year = opened.data.settings.financialYear;
        ASSERT_TRUE(year.startsWith("gen ")) << year.toStdString();
        // "gen 57" gives 57, and so 57 % 40 + 1 = 18 parties. A half-applied transaction would
        // show as a wrong count or as a name from another generation.
        const int g = year.mid(4).toInt();
        ASSERT_EQ(opened.data.parties.size(), std::size_t(g % 40 + 1)) << "round " << round;
        for (const auto& p : opened.data.parties) ASSERT_EQ(p->name, year) << "round " << round;
        // generation() fills in just the parties and the financial year, so settings, firms, staff
        // and godowns are taken from what was read. That leaves the parties in full to compare,
        // and the remaining lists, which must be empty.
        EXPECT_EQ(canonical(opened.data), canonical([&] {
                      DataSet d = generation(g);
                      d.settings = opened.data.settings;
                      d.firms = opened.data.firms;
                      d.staff = opened.data.staff;
                      d.godowns = opened.data.godowns;
                      return d;
                  }()));
    }
    // If most rounds ended before any books existed, the checks above would hardly have run. More
    // than half of the 40 must have had something to look at.
    EXPECT_GT(sawBooks, 20);
}
