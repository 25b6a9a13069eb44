/*
 * These tests fill a real file system and check that a failed save is reported and leaves the
 * earlier data intact. The fixture mounts a tmpfs over a temporary folder and builds stores whose
 * preferences and books database both live there. One test drives the preferences store directly;
 * the other goes through the whole app store, then opens a second store on the same folder to see
 * what reached the disk. Without the right to mount, the tests skip.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

#include "platform/file_preferences_store.h"
#include "state/app_store.h"
#include "state/doubles/fake_sync_service.h"
#include "state/doubles/manual_timers.h"

namespace {
// A file system of two megabytes of its own, so that a full disk is real and harms nothing else.
class SmallDisk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "a small file system cannot be mounted here (" << std::strerror(errno)
                         << "); the test needs to run as root";
        mounted_ = true;
    }
    void TearDown() override {
        // The lazy detach succeeds even while a file in the mount is still open. It has to come
        // before dir_ is destroyed, which removes the folder itself.
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    QString path() const { return dir_.path(); }

    std::unique_ptr<AppStore> store() const {
        AppStoreServices services;
        services.preferences = std::make_unique<FilePreferencesStore>(path());
        services.books = std::make_unique<BooksDatabase>(QDir(path()).filePath(BooksDatabase::fileName));
        services.sync = std::make_unique<FakeSyncService>();
        services.timers = std::make_unique<ManualTimerFactory>();
        return std::make_unique<AppStore>(std::move(services));
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
}  // namespace

TEST_F(SmallDisk, AFileSaveSaysTheDiskIsFullAndKeepsTheOldValue) {
    FilePreferencesStore prefs(path());
    ASSERT_FALSE(prefs.write("tamberlo_public_db_v2", "the old value"));
    // 3 << 20 is 3,145,728 bytes, more than the 2,097,152 the mount holds, so this write cannot
    // fit.
    const auto error = prefs.write("tamberlo_public_db_v2", std::string(3 << 20, 'x'));
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->contains("the disk is full")) << error->toStdString();
    EXPECT_FALSE(error->contains("Unknown error")) << error->toStdString();
    EXPECT_EQ(prefs.read("tamberlo_public_db_v2").text, "the old value");
    // Nothing of the failed save is left behind.
    EXPECT_EQ(QDir(path()).entryList(QDir::Files), QStringList{"tamberlo_public_db_v2"});
}

TEST_F(SmallDisk, ATransactionOnAFullDiskSaysSoAndLeavesTheBooksAsTheyWere) {
    {
        // The inner block destroys this store before another opens the same database, so the later
        // checks cannot be answered from its memory.
        auto store = this->store();
        store->init();
        ASSERT_TRUE(store->isLoaded());
        store->skipOnboarding();
        // Onboarding must be saved while there is still room, since the restart below relies on
        // it.
        ASSERT_FALSE(store->saveError());

        Party party;
        party.id = "p_big";
        party.name = "Too big";
        party.notes = QString(3 << 20, QChar('n'));
        store->saveParty(party);
        ASSERT_TRUE(store->saveError());
        EXPECT_TRUE(store->saveError()->contains("the disk is full")) << store->saveError()->toStdString();
        EXPECT_TRUE(store->partyById("p_big"));  // kept in memory
    }
    auto restarted = store();
    restarted->init();
    ASSERT_TRUE(restarted->isLoaded()) << restarted->openError().value_or("").toStdString();
    // The earlier small save survived, and the oversized party was rolled back without taking it
    // along.
    EXPECT_FALSE(restarted->needsOnboarding());
    EXPECT_FALSE(restarted->partyById("p_big"));
}
