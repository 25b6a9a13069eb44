#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/memory_preferences_store.h"
#include "services/cloud/cloud_test_support.h"
#include "services/cloud/supabase_sync_service.h"
#include "state/app_store.h"
#include "state/doubles/cloud_device.h"
#include "state/doubles/manual_timers.h"

namespace {

using Device = CloudDevice;

// copyWith changes just the fields set in Changes; the id stays, so saving the result edits the
// same firm rather than adding one.
FirmProfile renamed(const FirmProfile& firm, const QString& name) {
    FirmProfile::Changes c;
    c.name = name;
    return firm.copyWith(c);
}

// Stands for the number of pulls, since a pull reads the firms once; the exact path leaves other
// tables out.
int readsOfFirms(const QString& userId) {
    int n = 0;
    for (const Json& e : requestLog(userId))
        if (e["method"] == "GET" && e["path"] == "/rest/v1/firms") ++n;
    return n;
}

}  // namespace

TEST(CloudSession, APendingEditSurvivesARealtimePullOfAnotherDevicesChangeAndThatChangeSurvivesToo) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-merge");
    Device one;
    ASSERT_FALSE(one.signIn(a));  // an empty cloud: this device's data becomes the cloud copy
    Device two;
    ASSERT_FALSE(two.signIn(a));  // loads that copy
    ASSERT_EQ(two->firms().size(), one->firms().size());
    // Both channels must be open before anything is changed, or the push below could go by
    // unheard.
    ASSERT_TRUE(waitUntil([&] { return one.cloud->isRealtimeJoined() && two.cloud->isRealtimeJoined(); }));

    // Device one edits its firm; its push is still 2 seconds away.
    one->saveFirm(renamed(*one->activeFirm(), "Edited On One"));
    // Device two adds a staff member and pushes it.
    StaffMember helper;
    helper.id = "staff_helper";
    helper.name = "Ravi";
    two->saveStaff(helper);
    one.cloud->suppressRealtimeEcho(0);  // its own sign-in push is not what this is about
    ASSERT_TRUE(two.pushNow());

    // One timer is for the push of its own edit, the other for the pull that the event has
    // started.
    ASSERT_TRUE(waitUntil([&] { return ManualTimerFactory::activeCount(one.time) >= 2; })) << "the change is heard";
    const int readsBefore = readsOfFirms(a.id);
    // 699 and then 1 reach the 700 ms exactly and stay under the 2 seconds of the pending push, so
    // the edit is still unpushed when the pull arrives.
    one.advance(699);
    settle(200);
    EXPECT_EQ(readsOfFirms(a.id), readsBefore) << "no pull before 700 ms";
    one.advance(1);
    ASSERT_TRUE(waitUntil([&] { return one->staffMembers().size() == 2; })) << "the other device's change arrives";
    EXPECT_EQ(readsOfFirms(a.id), readsBefore + 1) << "one pull for all the changes of one push";
    EXPECT_EQ(one->activeFirm()->name, "Edited On One") << "the edit not yet pushed is kept over the pulled copy";

    // Device two has just pushed, so without this it could take the coming change for its own echo
    // and not pull.
    two.cloud->suppressRealtimeEcho(0);
    ASSERT_TRUE(one.pushNow());
    ASSERT_TRUE(waitUntil([&] { return ManualTimerFactory::activeCount(two.time) >= 1; }));
    two.advance(700);
    ASSERT_TRUE(waitUntil([&] { return two->activeFirm()->name == "Edited On One"; }));
    EXPECT_EQ(two->staffMembers().size(), 2u) << "and the pushed edit did not undo the other device's change";
}

TEST(CloudSession, SignInKeepsTheLocalDataAsABackupFileBeforeLoadingTheCloudCopy) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-backup");
    {
        // Lives in a block of its own, so it is gone before the other device signs in and cannot
        // push or pull in between.
        Device first;
        first->saveFirm(renamed(*first->activeFirm(), "Cloud Copy"));
        ASSERT_FALSE(first.signIn(a));
    }
    Device other;
    other->saveFirm(renamed(*other->activeFirm(), "Typed Before Sign In"));
    ASSERT_FALSE(other.signIn(a));
    EXPECT_EQ(other->activeFirm()->name, "Cloud Copy");
    ASSERT_TRUE(other->lastSafetyBackup());
    const QString path = *other->lastSafetyBackup();
    // The file name carries the firm's name from before the load, in lower case with hyphens; by
    // now the firm shown is Cloud Copy.
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("Tamberlo-Backup-typed-before-sign-in-")) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Typed Before Sign In"));
}

TEST(CloudSession, AnUnreadableCloudRowIsSkippedAndReportedNotFailingThePull) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-badrow");
    Device one;
    ASSERT_FALSE(one.signIn(a));
    const QString slug = one.cloud->storeSlugFor(*one->activeFirm());
    // Anyone may place an order into a live storefront; this one's record cannot be read.
    Json order = Json{{"owner_id", a.id.toStdString()}, {"id", "ord_bad"}, {"firm_id", one->activeFirm()->id.toStdString()},
                      {"store_slug", slug.toStdString()}, {"status", "pending"}, {"customer_name", "Mallory"},
                      {"data", Json{{"id", "ord_bad"}, {"grandTotal", "a lot"}}}};
    // Sent with no access token, as a shop's visitor would; the total "a lot" makes the record
    // unreadable while the row itself is accepted.
    ASSERT_EQ(rest("POST", "online_orders", {}, Json::array({order})).status, 201);
    StaffMember helper;
    helper.id = "staff_helper";
    helper.name = "Ravi";
    one->saveStaff(helper);
    ASSERT_TRUE(one.pushNow());
    // The order's realtime pull may end first; the restore below is of what the push wrote.
    ASSERT_TRUE(waitUntil([&] { return rest("GET", "staff_members?select=id", a.accessToken).json().size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !one->isSyncing(); }));

    Awaited<SyncResult<bool>> pulled;
    one->pullAllFromSupabase(false, pulled.callback());
    ASSERT_TRUE(pulled.wait() && pulled.wait()->ok());
    EXPECT_TRUE(*pulled.wait()->value);
    EXPECT_EQ(one->staffMembers().size(), 2u);
    EXPECT_TRUE(one->onlineOrders().empty());
    // The pull is ok and syncError is set all the same: the bad order is left out and named, and
    // the good staff row still arrives.
    ASSERT_TRUE(one->syncError());
    EXPECT_TRUE(one->syncError()->contains("ord_bad")) << one->syncError()->toStdString();
}

TEST(CloudSession, SignOutCancelsBothTimersAndLaterSavesScheduleNoPush) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-signout");
    Device one;
    ASSERT_FALSE(one.signIn(a));
    one->saveFirm(renamed(*one->activeFirm(), "Pending"));
    ASSERT_GE(ManualTimerFactory::activeCount(one.time), 1);
    AwaitedDone out;
    one->signOutSupabase(out.callback());
    ASSERT_TRUE(out.wait());
    // Two layers: wait() tells whether the callback ran, and the value inside is the error, empty
    // on success.
    EXPECT_FALSE(*out.wait());
    EXPECT_EQ(ManualTimerFactory::activeCount(one.time), 0);
    one->saveFirm(renamed(*one->activeFirm(), "After"));
    EXPECT_EQ(ManualTimerFactory::activeCount(one.time), 0);
    EXPECT_EQ(one->activeFirm()->name, "After") << "local data stays";
}

TEST(CloudSession, AReportingPushWhileSignedOutFails) {
    REQUIRE_CLOUD_DEV();
    Device one;
    AwaitedDone push;
    one->pushAllToSupabase(false, push.callback());
    ASSERT_TRUE(push.wait() && *push.wait());
    EXPECT_EQ((*push.wait())->printed().toStdString(), "Bad state: Please sign in to your Supabase account.");
}

TEST(CloudSession, ANewOnlineOrderGivesTheNoticeAndAPull) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-notice");
    Device one;
    ASSERT_FALSE(one.signIn(a));
    ASSERT_TRUE(waitUntil([&] { return one.cloud->isRealtimeJoined(); }));
    QStringList notices;
    one->setOnNotice([&](const QString& text) { notices << text; });
    const QString slug = one.cloud->storeSlugFor(*one->activeFirm());
    OnlineOrder order;
    order.id = "ord_meera";
    order.orderNumber = "WEB-1";
    order.customerName = "Meera";
    order.grandTotal = 1180.5;
    Awaited<SyncResult<std::optional<PublicStorefront>>> front;
    one.cloud->fetchPublicStorefront(slug, front.callback());
    // Three layers: the reply came, it was no error, and it holds a storefront, since a successful
    // reply can also hold an empty optional.
    ASSERT_TRUE(front.wait() && front.wait()->ok() && front.wait()->value->has_value()) << "the firm's shop is live";
    AwaitedDone placed;
    one.cloud->submitPublicOnlineOrder(order, **front.wait()->value, placed.callback());
    ASSERT_TRUE(placed.wait() && !*placed.wait());
    ASSERT_TRUE(waitUntil([&] { return !notices.isEmpty(); }));
    EXPECT_EQ(notices[0], QStringLiteral("New Online Order from Meera (₹1180.5)!"));
    // The notice came without the clock moving; the order itself is awaited from the pull at 700
    // ms.
    one.advance(700);
    ASSERT_TRUE(waitUntil([&] { return one->onlineOrders().size() == 1; }));
}

TEST(CloudSession, SyncThenRestoreFromTheCloudKeepsAPrivateCopyOfWhatWasReplaced) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-restore");
    Device one;
    one->saveFirm(renamed(*one->activeFirm(), "Synced Name"));
    ASSERT_FALSE(one.signIn(a));
    AwaitedDone synced;
    one->syncSupabaseNow(synced.callback());
    const auto pushed = synced.wait(20000);
    ASSERT_TRUE(pushed);
    ASSERT_FALSE(*pushed);
    Party p;
    p.id = "p_local";
    p.name = "Typed After Sync";
    one->saveParty(p);
    one->saveFirm(renamed(*one->activeFirm(), "Local Only Name"));

    Awaited<SyncResult<bool>> pulled;
    one->pullAllFromSupabase(false, pulled.callback());
    const auto result = pulled.wait(20000);
    ASSERT_TRUE(result && result->ok());
    ASSERT_TRUE(result->value && *result->value);
    ASSERT_TRUE(one->lastSafetyBackup());
    QFile kept(*one->lastSafetyBackup());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("Typed After Sync"));
    // The copy holds names and amounts from the books, so neither the group nor others may read
    // it; the mask is zero when both bits are off.
    EXPECT_FALSE(QFile::permissions(kept.fileName()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}
