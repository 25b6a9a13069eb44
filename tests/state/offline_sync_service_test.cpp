#include <gtest/gtest.h>

#include "state/offline_sync_service.h"

TEST(OfflineSyncService, StartsNeverAndSaysSoInTheUsersWords) {
    OfflineSyncService sync;
    bool started = false;
    sync.ensureInitialized([&] { started = true; });
    EXPECT_TRUE(started);  // completes, so the start-up does not wait for the limit
    EXPECT_FALSE(sync.isInitialized());
    EXPECT_FALSE(sync.isSignedIn());
    EXPECT_EQ(sync.currentEmail(), "");

    std::optional<SyncError> error;
    sync.signInWithEmail("a@b.in", "secret1", [&](std::optional<SyncError> e) { error = e; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->printed(), "Bad state: Supabase is not initialized yet. Check your internet connection and restart.");

    bool pulled = false;
    sync.pullSnapshot([&](SyncResult<std::optional<Json>> r) {
        pulled = true;
        EXPECT_FALSE(r.ok());
    });
    EXPECT_TRUE(pulled);
}
