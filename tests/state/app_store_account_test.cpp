#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "state/doubles/store_rig.h"

namespace {
// The firm's email is blank on purpose, so tests can see whether signing in or up fills it.
const char* kBooks = R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores","email":""}],
    "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})";

// A signed-out store with one party, keeping its backups in a folder of its own.
struct AccountRig : StoreRig {
    QTemporaryDir dir;
    explicit AccountRig(std::optional<std::string> books = std::string(kBooks)) : StoreRig(std::move(books)) {
        // The backup folder is set before init, so that copies made at any later point land in the
        // temporary folder.
        store->setSafetyBackupFolder(dir.filePath("backups"));
        store->init();
    }
    void signedIn() {
        cloud->initialized = true;
        cloud->user = CloudUser{"user-1", "ravi@example.in"};
    }
    // Counts the recorded cloud calls that contain "push".
    int pushes() const { return int(cloud->calls.filter("push").size()); }
};

// The cloud's ids differ from the local ones, so the two data sets can be told apart. The name is
// pasted into the JSON unescaped and must not contain quotes or backslashes.
Json cloudWithParty(const QString& name) {
    return Json::parse(R"({"version":2,"needsOnboarding":false,"firms":[{"id":"firm_c","name":"Cloud Co"}],
        "parties":[{"id":"p_c","firmId":"firm_c","name":")" + name.toStdString() + R"("}]})");
}
}  // namespace

TEST(AccountSession, DeletingTheAccountLeavesTheCleanStateWithOnboardingAndAKeptCopy) {
    AccountRig rig;
    rig.signedIn();
    // Starts as an error, because success is reported as an empty value: without this, a callback
    // that never ran would look like success.
    std::optional<SyncError> result = SyncError::backend("not called");
    rig->deleteSupabaseAccount([&](std::optional<SyncError> e) { result = e; });
    EXPECT_FALSE(result);
    EXPECT_TRUE(rig->needsOnboarding());
    EXPECT_TRUE(rig->data().parties.empty());
    EXPECT_FALSE(rig->isSyncing());
    ASSERT_TRUE(rig->lastSafetyBackup());
    // The copy is read from disk after the store was emptied, which proves that it was written
    // before the local data went.
    QFile kept(*rig->lastSafetyBackup());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const Json copy = Json::parse(kept.readAll().toStdString());
    EXPECT_EQ(copy["parties"][0]["name"], "Asha");
}

TEST(AccountSession, AFailedDeletionKeepsTheLocalDataAndClearsBusy) {
    AccountRig rig;
    rig.signedIn();
    rig.cloud->failWith = SyncError::backend("network down");
    // Starts empty here, as an error is expected and only the callback can supply one.
    std::optional<SyncError> result;
    rig->deleteSupabaseAccount([&](std::optional<SyncError> e) { result = e; });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->printed(), "network down");
    EXPECT_EQ(rig->data().parties.size(), 1u);
    EXPECT_FALSE(rig->needsOnboarding());
    EXPECT_FALSE(rig->isSyncing());
    EXPECT_EQ(rig->syncError(), QString("network down"));
}

TEST(AccountSession, SignUpWithASessionPushesAndWithoutOneStaysSignedOut) {
    for (const bool session : {true, false}) {
        AccountRig rig;
        rig.cloud->signUpGivesSession = session;
        std::optional<bool> result;
        rig->signUpSupabase("Ravi Stores", "ravi@example.in", "secret1",
                            [&](SyncResult<bool> r) { result = r.ok() ? r.value : std::nullopt; });
        // Both a failed sign-up and a callback that never ran leave this empty. Signing up without
        // a session is still a success, with the value false.
        ASSERT_TRUE(result) << session;
        EXPECT_EQ(*result, session);
        EXPECT_EQ(rig->isSupabaseSignedIn(), session);
        EXPECT_EQ(rig.pushes(), session ? 1 : 0);
        EXPECT_EQ(rig->activeFirm()->email, session ? "ravi@example.in" : "");
        EXPECT_FALSE(rig->isSyncing());
    }
}

TEST(AccountSession, ManualSyncWithEmptyLocalAndEmptyCloudPushes) {
    // A firm but no parties, and a cloud given no snapshot: the sync pulls first, finds nothing
    // and then pushes.
    AccountRig rig(std::string(R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi"}]})"));
    rig.signedIn();
    std::optional<SyncError> result = SyncError::backend("not called");
    rig->syncSupabaseNow([&](std::optional<SyncError> e) { result = e; });
    EXPECT_FALSE(result);
    EXPECT_EQ(rig.cloud->calls.filter("pull").size(), 1);
    EXPECT_EQ(rig.pushes(), 1);
    EXPECT_TRUE(rig->lastCloudSync());
    EXPECT_FALSE(rig->lastSafetyBackup());  // nothing local to lose
}

TEST(AccountSession, ResumePullsEvenWithLocalDataAndKeepsNoCopy) {
    AccountRig rig;
    rig.signedIn();
    rig.cloud->cloudSnapshot = cloudWithParty("Cloud Asha");
    bool done = false;
    rig->onAppResumed([&] { done = true; });
    EXPECT_TRUE(done);
    // Local data does not stop the pull on resume, and the callback reports done in any case.
    EXPECT_EQ(rig.cloud->calls.filter("pull").size(), 1);
    EXPECT_FALSE(rig->lastSafetyBackup());  // a background pull writes nothing
}

TEST(AccountSession, RestoreFromCloudKeepsACopyOfTheLocalDataFirst) {
    AccountRig rig;
    rig.signedIn();
    rig.cloud->cloudSnapshot = cloudWithParty("Cloud Asha");
    std::optional<bool> loaded;
    rig->pullAllFromSupabase(false, [&](SyncResult<bool> r) { loaded = r.value; });
    // Checks for a value before reading it, as a failed pull may leave none.
    ASSERT_TRUE(loaded && *loaded);
    ASSERT_TRUE(rig->lastSafetyBackup());
    EXPECT_TRUE(QFile::exists(*rig->lastSafetyBackup()));
}

TEST(AccountSession, ThreeSavesASecondApartGiveOnePushTwoSecondsAfterTheLast) {
    AccountRig rig;
    // Saves fall at 0, 1 and 2 seconds and each restarts the wait, so the push is due at 4. The
    // clock stands at 3 seconds after the loop, then at 3.999 with no push, and at 4 with one.
    rig.signedIn();
    for (int i = 0; i < 3; ++i) {
        Party p = *rig->parties()[0];
        p.name = QStringLiteral("Asha %1").arg(i);
        rig->saveParty(p);
        rig.advance(1000);
    }
    EXPECT_EQ(rig.pushes(), 0);
    rig.advance(999);
    EXPECT_EQ(rig.pushes(), 0);
    rig.advance(1);
    EXPECT_EQ(rig.pushes(), 1);
    // Ten more quiet seconds show that the push does not repeat.
    rig.advance(10000);
    EXPECT_EQ(rig.pushes(), 1);
}

TEST(AccountSession, SignInToAnEmptyCloudFillsABlankFirmEmail) {
    AccountRig rig;
    std::optional<SyncError> result = SyncError::backend("not called");
    // The blanks around the address must be gone by the time it is stored as the firm's email.
    rig->signInSupabase(" ravi@example.in ", "secret1", [&](std::optional<SyncError> e) { result = e; });
    EXPECT_FALSE(result);
    EXPECT_EQ(rig->activeFirm()->email, "ravi@example.in");
    EXPECT_EQ(rig.pushes(), 1);
    EXPECT_FALSE(rig->isSyncing());
}

TEST(AccountSession, SignInToACloudWithDataEndsOnboardingAndKeepsTheLocalCopy) {
    // Onboarding is still open here although a party exists, so there is local data that the
    // sign-in could lose.
    AccountRig rig(std::string(R"({"needsOnboarding":true,"firms":[{"id":"firm_1","name":"Ravi"}],
        "parties":[{"id":"p_1","firmId":"firm_1","name":"Asha"}]})"));
    rig.cloud->cloudSnapshot = cloudWithParty("Cloud Asha");
    std::optional<SyncError> result = SyncError::backend("not called");
    rig->signInSupabase("ravi@example.in", "secret1", [&](std::optional<SyncError> e) { result = e; });
    EXPECT_FALSE(result);
    EXPECT_FALSE(rig->needsOnboarding());
    // One party remains, with the cloud's name: the cloud data replaces the local data and is not
    // merged with it, which is why a copy must be kept.
    ASSERT_EQ(rig->data().parties.size(), 1u);
    EXPECT_EQ(rig->data().parties[0]->name, "Cloud Asha");
    EXPECT_TRUE(rig->lastSafetyBackup());
}
