/*
 * Checks what a store reports about opening its books: whether the file can be written, and how
 * much was moved in from a snapshot. A test makes its own temporary folder, puts something in it
 * through saveSome() or by writing a snapshot into the preferences, and then builds a store over
 * that folder. What was prepared reaches that store only through the files there. The reports are
 * read after init(), except the Starting stage, which is checked before it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "platform/file_preferences_store.h"
#include "platform/memory_preferences_store.h"
#include "state/app_store.h"
#include "state/doubles/fake_sync_service.h"
#include "state/doubles/manual_timers.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {

// The temporary directory is removed together with this object, so a test declares the folder
// before its stores: they are then destroyed first.
struct BooksFolder {
    QTemporaryDir dir;
    QString books() const { return dir.filePath(BooksDatabase::fileName); }
    // The returned store has not been initialised; the caller runs init(). Passing a database lets
    // a test prepare its connection first, and ownership of it moves into the store.
    std::unique_ptr<AppStore> store(std::unique_ptr<BooksDatabase> books = nullptr) const {
        AppStoreServices services;
        services.preferences = std::make_unique<FilePreferencesStore>(dir.path());
        // The parameter hides the method of the same name, so the path has to be asked for through
        // this->.
        services.books = books ? std::move(books) : std::make_unique<BooksDatabase>(this->books());
        services.sync = std::make_unique<FakeSyncService>();
        services.timers = std::make_unique<ManualTimerFactory>();
        return std::make_unique<AppStore>(std::move(services));
    }
    // Books holding one onboarded firm with one party.
    void saveSome() const {
        // This store is destroyed when the method returns, so a test that opens the folder
        // afterwards works from what was saved, not from a store still in memory.
        auto first = store();
        first->init();
        first->skipOnboarding();
        Party p;
        p.id = QStringLiteral("p_kept");
        // The firm id is read after onboarding is skipped, since the party has to belong to the
        // firm that step leaves active.
        p.firmId = first->firmId();
        p.name = QStringLiteral("Kept Customer");
        first->saveParty(p);
        ASSERT_FALSE(first->saveError());
    }
    QByteArray bytes() const {
        QFile f(books());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// ---------------------------------------------------------------- books that cannot be written

TEST(ReadOnlyBooks, AreReadAndSaidToBeUnsaveableAtTheStart) {
    BooksFolder folder;
    folder.saveSome();
    const QByteArray before = folder.bytes();
    // What SQLite gives a user who may not write the file: a connection for reading only.
    auto books = std::make_unique<BooksDatabase>(folder.books());
    // Forces the read-only case without touching file permissions, so the test also works when run
    // as root. It has to come before the database is moved into the store.
    books->openForReadingOnly();
    auto store = folder.store(std::move(books));
    store->init();
    ASSERT_TRUE(store->isLoaded());
    ASSERT_EQ(store->parties().size(), 1u);
    EXPECT_EQ(store->parties()[0]->name, QStringLiteral("Kept Customer"));
    ASSERT_TRUE(store->booksReadOnly());
    EXPECT_EQ(*store->booksReadOnly(), QDir::toNativeSeparators(folder.books()));

    // The first change says why it is not kept, not what SQLite says.
    Party p = *store->parties()[0];
    p.name = QStringLiteral("Changed");
    store->saveParty(p);
    ASSERT_TRUE(store->saveError());
    EXPECT_TRUE(store->saveError()->contains(QStringLiteral("can be read but not saved"))) << store->saveError()->toStdString();
    EXPECT_TRUE(store->saveError()->contains(QDir::toNativeSeparators(folder.books())));
    EXPECT_FALSE(store->saveError()->contains(QStringLiteral("readonly database")));
    // Comparing the whole file shows that neither loading nor the refused save changed a byte.
    EXPECT_EQ(folder.bytes(), before);
}

TEST(ReadOnlyBooks, WritableBooksAreNotReportedAsReadOnly) {
    BooksFolder folder;
    folder.saveSome();
    auto store = folder.store();
    store->init();
    ASSERT_TRUE(store->isLoaded());
    EXPECT_FALSE(store->booksReadOnly());
    EXPECT_FALSE(store->saveError());
}

TEST(ReadOnlyBooks, FileWithoutWritePermissionIsFoundReadOnly) {
    if (::geteuid() == 0) GTEST_SKIP() << "runs as root, who can write any file";
    BooksFolder folder;
    folder.saveSome();
    // Permissions are taken away only after saveSome(), which needs to write. Only the file is
    // restricted; the folder keeps its own permissions.
    QFile::setPermissions(folder.books(), QFileDevice::ReadOwner);
    auto store = folder.store();
    store->init();
    ASSERT_TRUE(store->isLoaded());
    EXPECT_TRUE(store->booksReadOnly());
}

// ---------------------------------------------------------------- how far the opening has gone

TEST(OpeningProgress, MovingASnapshotInCountsTheRecordsReadAndWritten) {
    BooksFolder folder;
    DataSet old;
    old.settings = AppSettings();
    old.firms.append(std::make_shared<const FirmProfile>(FirmProfile{}));
    for (int i = 0; i < 250; ++i) {
        Party p;
        p.id = QStringLiteral("p_%1").arg(i);
        p.firmId = QStringLiteral("firm_1");
        p.name = QStringLiteral("Party %1").arg(i);
        old.parties.append(std::make_shared<const Party>(p));
    }
    {
        // The inner scope ends this preferences store before another is built on the same folder.
        // A false result from write() means there was no error.
        FilePreferencesStore preferences(folder.dir.path());
        ASSERT_FALSE(preferences.write(AppStore::snapshotKey, Snapshot::writeText(old, AppClock::now().toLocal())));
    }
    auto store = folder.store();
    EXPECT_EQ(store->openingProgress().stage, OpeningProgress::Stage::Starting);
    store->init();
    ASSERT_TRUE(store->isLoaded());
    ASSERT_TRUE(store->movedInKey() || store->parties().size() == 250u);
    const auto seen = store->openingProgress();
    // 250 parties, the firm, and the built-in staff member and godown that loading adds.
    EXPECT_EQ(seen.recordsRead, 251);
    EXPECT_EQ(seen.rowsToWrite, 253);
    EXPECT_EQ(seen.rowsWritten, seen.rowsToWrite);
    EXPECT_GT(seen.steps, 0);
}

// With books already saved there is nothing to move in, so both counters stay at 0 even though the
// books hold a party: recordsRead does not count records loaded from the books themselves.
TEST(OpeningProgress, OpeningSavedBooksGoesStraightToReading) {
    BooksFolder folder;
    folder.saveSome();
    auto store = folder.store();
    store->init();
    const auto seen = store->openingProgress();
    EXPECT_EQ(seen.rowsToWrite, 0);
    EXPECT_EQ(seen.recordsRead, 0);
    EXPECT_EQ(seen.stage, OpeningProgress::Stage::Reading);
}

}  // namespace
