/*
 * Exercises the sync service that works without a cloud: it stays uninitialised, but the calls
 * made here still run their callbacks. The callbacks write to local variables that are checked
 * right after the call, with no event loop running, so the service has to answer before it
 * returns.
 */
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
    // An error rather than an empty success, so a caller can tell a missing cloud from a cloud
    // without a snapshot.
    sync.pullSnapshot([&](SyncResult<std::optional<Json>> r) {
        pulled = true;
        EXPECT_FALSE(r.ok());
    });
    EXPECT_TRUE(pulled);
}

// The cloud calls the screens make answer with the same not-initialised error, each exactly once.
TEST(OfflineSyncService, ResetStorefrontAndOrderFailAsNotInitialised) {
    OfflineSyncService sync;
    const QString printed = "Bad state: Supabase is not initialized yet. Check your internet connection and restart.";
    std::vector<QString> errors;
    // A missing error is kept as an empty text, so it still counts and then fails the comparison.
    auto keep = [&](std::optional<SyncError> e) { errors.push_back(e ? e->printed() : QString()); };
    sync.sendPasswordReset("a@b.in", keep);
    sync.fetchPublicStorefront("my-shop", [&](SyncResult<std::optional<PublicStorefront>> r) {
        errors.push_back(r.error ? r.error->printed() : QString());
    });
    sync.submitPublicOnlineOrder(OnlineOrder{}, PublicStorefront{}, keep);
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& e : errors) EXPECT_EQ(e, printed);
}

TEST(OfflineSyncService, StorefrontSlugHasNoOwnerSuffixWhileNobodyIsSignedIn) {
    OfflineSyncService sync;
    FirmProfile firm;
    firm.name = QStringLiteral("Meera Stores");
    firm.onlineStoreSlug = QStringLiteral("  --My  Shop!! ");
    // Runs of blanks and punctuation become one hyphen, and none is left at either end.
    EXPECT_EQ(sync.storeSlugFor(firm), "my-shop");
    // The suffix is the first six characters of the id without its hyphens, in lower case:
    // AB12-CD34-EF56 gives ab12cd.
    EXPECT_EQ(sync.storeSlugFor(firm, QStringLiteral("AB12-CD34-EF56")), "my-shop-ab12cd");
    firm.onlineStoreSlug.clear();
    // With no slug set, the firm's name is used.
    EXPECT_EQ(sync.storeSlugFor(firm), "meera-stores");
}
