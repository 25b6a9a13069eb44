/*
 * Starts a store's load against a cloud client double and a clock moved by hand, so that each test
 * decides whether the client's start or the five-second limit comes first. Whichever comes first
 * loads the books, and the notification count of 1 shows that the other one does not load them
 * again.
 */
#include <gtest/gtest.h>

#include "state/doubles/store_rig.h"

TEST(StoreBootstrap, LoadsAsSoonAsTheCloudClientStarted) {
    StoreRig rig;
    bool done = false;
    rig->bootstrapWithCloud([&] { done = true; });
    EXPECT_TRUE(rig.waitLoaded());
    EXPECT_TRUE(done);
    EXPECT_EQ(rig.cloud->calls, QStringList{"ensureInitialized"});
    rig.advance(10'000);
    EXPECT_EQ(rig.notifications, 1);  // the start limit does not load a second time
}

TEST(StoreBootstrap, ClientThatHangsDelaysTheLoadByAtMostFiveSeconds) {
    StoreRig rig;
    rig.cloud->initCompletesAtOnce = false;
    rig->bootstrapWithCloud();
    // 4'999 here and 1 more below make exactly 5'000 ms, so the limit is held from both sides.
    rig.advance(4'999);
    rig.settle();
    EXPECT_FALSE(rig->isLoaded());
    rig.advance(1);
    EXPECT_TRUE(rig.waitLoaded());
    EXPECT_EQ(rig.notifications, 1);

    // The start may still finish later; it does not load again.
    FakeSyncService::finishInit(rig.cloud);
    EXPECT_TRUE(rig->syncService().isInitialized());
    EXPECT_EQ(rig.notifications, 1);
}

TEST(StoreBootstrap, ClientThatStartsLateButInTimeLoadsThen) {
    StoreRig rig;
    rig.cloud->initCompletesAtOnce = false;
    rig->bootstrapWithCloud();
    rig.advance(1'200);
    rig.settle();
    EXPECT_FALSE(rig->isLoaded());
    FakeSyncService::finishInit(rig.cloud);
    EXPECT_TRUE(rig.waitLoaded());
    rig.advance(10'000);
    EXPECT_EQ(rig.notifications, 1);
}
