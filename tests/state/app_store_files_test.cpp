/*
 * Runs the store against real files in a temporary folder, to check that changes outlive a restart
 * and that a snapshot it cannot read is preserved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/file_preferences_store.h"
#include "state/app_store.h"
#include "state/doubles/fake_sync_service.h"
#include "state/doubles/manual_timers.h"

namespace {
// Preferences and database share the folder, so a second store built on it sees what the first one
// left. Sync and timers stay test doubles.
std::unique_ptr<AppStore> storeIn(const QString& folder) {
    AppStoreServices services;
    services.preferences = std::make_unique<FilePreferencesStore>(folder);
    services.books = std::make_unique<BooksDatabase>(QDir(folder).filePath(BooksDatabase::fileName));
    services.sync = std::make_unique<FakeSyncService>();
    services.timers = std::make_unique<ManualTimerFactory>();
    return std::make_unique<AppStore>(std::move(services));
}
}  // namespace

TEST(StoreOnDisk, ChangeSurvivesARestart) {
    QTemporaryDir dir;
    {
        // The inner scope destroys this store before the next one opens the same folder.
        auto store = storeIn(dir.path());
        store->init();
        OnboardingDetails d;
        d.businessName = "Blue Books";
        store->completeOnboarding(d);
        EXPECT_FALSE(store->saveError());
    }
    auto restarted = storeIn(dir.path());
    restarted->init();
    EXPECT_FALSE(restarted->needsOnboarding());
    EXPECT_EQ(restarted->activeFirm()->name, "Blue Books");
}

TEST(StoreOnDisk, UnreadableFileIsKeptAsideBesideTheNewOne) {
    QTemporaryDir dir;
    const QByteArray original = R"({"firms":[{"id":"firm_1","name":"Mine","stateCode":27}]})";
    {
        // The scope closes the file, flushing its bytes before the store reads them.
        QFile f(dir.filePath(AppStore::snapshotKey));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    auto store = storeIn(dir.path());
    store->init();
    ASSERT_TRUE(store->keptAsideKey());
    QFile aside(dir.filePath(*store->keptAsideKey()));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The kept copy must match byte for byte, while the store itself starts over with onboarding.
    EXPECT_EQ(aside.readAll(), original);
    EXPECT_TRUE(store->needsOnboarding());
}
