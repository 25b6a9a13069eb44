/*
 * Runs whole devices, each a store with a cloud client and hand-moved timers, and checks both
 * ends: the store's lists and errors, and the rows and request log on the server. Signing in to an
 * empty cloud pushes the local books, which gives the tests their starting copy. From there a pull
 * with false replaces the local books and reports a failure as an error, while one with true
 * merges and gives false instead. Pushes wait on a timer until the clock is advanced.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "services/cloud/cloud_test_support.h"
#include "state/app_store.h"
#include "state/doubles/cloud_device.h"
#include "state/doubles/manual_timers.h"

// What a pull does with the local books when the cloud's copy is damaged, what "Restore from Cloud"
// does with them, and firms' storefront slugs on the way up; all against the stand-in.
namespace {

using Device = CloudDevice;

// Counts the POSTs to paths that begin with /rest/v1/; rfind with position 0 is a prefix test. The
// log also holds the setup's requests, so callers compare two readings rather than expect a fixed
// number.
int writesOf(const QString& userId) {
    int n = 0;
    for (const Json& e : requestLog(userId))
        if (e["method"] == "POST" && e["path"].get<std::string>().rfind("/rest/v1/", 0) == 0) ++n;
    return n;
}

Party party(const char* id, const char* name) {
    Party p;
    p.id = id;
    p.name = name;
    return p;
}

BusinessDocument invoice(const char* id, double total) {
    BusinessDocument d;
    d.id = id;
    d.docNumber = "INV-0001";
    d.docType = DocType::saleInvoice;
    d.partyName = "Meera";
    d.grandTotal = total;
    d.totalTaxable = total;
    return d;
}

// A firm as the firm switcher makes one: a fresh id, the name and GSTIN typed, every other field
// at its default.
FirmProfile switcherFirm(const QString& id, const QString& name) {
    FirmProfile f;
    f.id = id;
    f.name = name;
    return f;
}

struct DamagedRow {
    const char* name;
    const char* table;      // the cloud table
    const char* id;         // the row's id; "" for the active firm's
    Json data;              // what the row's data becomes
};
std::ostream& operator<<(std::ostream& os, const DamagedRow& c) { return os << c.name; }

class CloudDamagedRow : public ::testing::TestWithParam<DamagedRow> {};

TEST_P(CloudDamagedRow, FailsThePullAndKeepsTheLocalBooks) {
    REQUIRE_CLOUD_DEV();
    const auto& c = GetParam();
    const Account a = signUp("store-damaged");
    Device one;
    FirmProfile::Changes named;
    named.name = QStringLiteral("Sri Balaji Books");
    one->saveFirm(one->activeFirm()->copyWith(named));
    one->saveParty(party("p_1", "Meera"));
    one->saveDocument(invoice("doc_1", 118));
    ASSERT_FALSE(one.signIn(a));  // an empty cloud: these books become the cloud's copy
    ASSERT_EQ(one->documents().size(), 1u);
    const QString firmId = one->activeFirm()->id;
    // The firm's id is known only at run time, so the case table cannot name it and the active
    // firm's is taken here.
    const QString id = *c.id ? QString::fromLatin1(c.id) : firmId;

    // The row goes bad in the cloud (another program, a hand edit).
    Json data = c.data;
    // The firm case gives only a name of 42; with the id filled in, the pull stumbles on the name
    // and not on a missing id.
    if (data.is_object() && !data.contains("id")) data["id"] = id.toStdString();
    Json row{{"owner_id", a.id.toStdString()}, {"id", id.toStdString()}, {"data", data}};
    if (QLatin1String(c.table) != QLatin1String("firms")) row["firm_id"] = firmId.toStdString();
    // Conflicts on owner and id, so this overwrites the good row that sign-in pushed instead of
    // adding a second one.
    ASSERT_EQ(upsert(c.table, "owner_id,id", a.accessToken, Json::array({row})).status, 201);

    const auto numberBefore = one->documents()[0]->docNumber;
    const double totalBefore = one->documents()[0]->grandTotal;
    Awaited<SyncResult<bool>> pulled;
    one->pullAllFromSupabase(false, pulled.callback());
    ASSERT_TRUE(pulled.wait(20000));
    ASSERT_FALSE(pulled.wait()->ok()) << "the pull was taken as good";
    ASSERT_TRUE(one->syncError());
    const std::string shown = one->syncError()->toStdString();
    EXPECT_NE(shown.find(c.table), std::string::npos) << shown;
    EXPECT_NE(shown.find(id.toStdString()), std::string::npos) << shown;
    // The damage sits in one table, yet the firm, document and party are all checked: a pull that
    // applied tables one by one could have replaced some before it failed.
    EXPECT_EQ(one->activeFirm()->name, "Sri Balaji Books");
    ASSERT_EQ(one->documents().size(), 1u);
    EXPECT_EQ(one->documents()[0]->id, "doc_1");
    EXPECT_EQ(one->documents()[0]->grandTotal, totalBefore);
    EXPECT_EQ(one->documents()[0]->docNumber, numberBefore);
    ASSERT_EQ(one->parties().size(), 1u);
    EXPECT_FALSE(one->isSyncing());

    // A background pull (as after a realtime change) fails the same way, quietly.
    Awaited<SyncResult<bool>> quiet;
    // The same damage now gives an ok result that holds false, so a caller must read the value as
    // well as ok().
    one->pullAllFromSupabase(true, quiet.callback());
    ASSERT_TRUE(quiet.wait(20000) && quiet.wait()->ok());
    EXPECT_FALSE(*quiet.wait()->value);
    EXPECT_EQ(one->documents().size(), 1u);
    EXPECT_EQ(one->activeFirm()->name, "Sri Balaji Books");
    EXPECT_TRUE(one->syncError());

    // A second device signing in to this account neither loads the damaged copy nor writes its own
    // books over the cloud's good rows.
    Device two;
    const int writesBefore = writesOf(a.id);
    // signIn itself reports nothing; that the cloud's copy could not be loaded shows in syncError.
    ASSERT_FALSE(two.signIn(a));
    EXPECT_TRUE(two->syncError());
    EXPECT_EQ(writesOf(a.id), writesBefore) << "the new device pushed over the cloud's copy";
}

// In the first case the total is the right amount written as text, so a reader that turned strings
// into numbers would let it through. The names become test names, for which GoogleTest takes
// letters, digits and underscores and which must differ.
INSTANTIATE_TEST_SUITE_P(
    Stand, CloudDamagedRow,
    ::testing::Values(DamagedRow{"document_total_as_text", "documents", "doc_1", Json{{"id", "doc_1"}, {"grandTotal", "118"}}},
                      DamagedRow{"party_name_as_number", "parties", "p_1", Json{{"id", "p_1"}, {"name", 7}}},
                      DamagedRow{"firm_name_as_number", "firms", "", Json{{"name", 42}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CloudRestore, ReplacesTheLocalDataEntirelyAfterKeepingACopyAndCancelsThePendingPush) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-restore-all");
    Device one;
    one->saveParty(party("p_cloud", "Cloud Customer"));
    ASSERT_FALSE(one.signIn(a));
    const QString cloudFirmName = one->activeFirm()->name;

    // Local changes the cloud has not had: a party removed, one added, the firm renamed.
    one->clearAllToCleanSlate();
    one->saveParty(party("p_local", "Typed Here Only"));
    FirmProfile::Changes renamed;
    renamed.name = QStringLiteral("Local Name");
    one->saveFirm(one->activeFirm()->copyWith(renamed));
    // Time stands still until advance is called, so the push for these edits is still waiting when
    // the restore begins.
    ASSERT_GE(ManualTimerFactory::activeCount(one.time), 1) << "a push is pending";

    Awaited<SyncResult<bool>> restored;
    one->pullAllFromSupabase(false, restored.callback());
    ASSERT_TRUE(restored.wait(20000) && restored.wait()->ok());
    EXPECT_TRUE(*restored.wait()->value);
    // A merge would keep p_local beside p_cloud; the set must hold p_cloud alone.
    std::set<QString> ids;
    for (const auto& p : one->parties()) ids.insert(p->id);
    EXPECT_EQ(ids, (std::set<QString>{"p_cloud"})) << "the cloud's copy, and only it";
    EXPECT_EQ(one->activeFirm()->name, cloudFirmName);
    EXPECT_FALSE(one->needsOnboarding());
    EXPECT_FALSE(one->syncError());

    ASSERT_TRUE(one->lastSafetyBackup());
    QFile kept(*one->lastSafetyBackup());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("Typed Here Only")) << "the replaced books were kept";

    // The push that was pending would send the replaced data back: it is gone.
    const int writesBefore = writesOf(a.id);
    // Goes well past the push delay of 2 seconds; the pause then gives a request that was sent
    // after all time to reach the log.
    one.advance(5000);
    settle(300);
    EXPECT_EQ(writesOf(a.id), writesBefore);
    const Json parties = rest("GET", "parties?select=id", a.accessToken).json();
    for (const Json& p : parties) EXPECT_NE(p["id"], "p_local");
}

TEST(CloudRestore, ABackgroundPullStillKeepsEditsNotYetPushed) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-merge-kept");
    Device one;
    // Sign-in comes first, so that the party is newer than what the cloud was given.
    ASSERT_FALSE(one.signIn(a));
    one->saveParty(party("p_pending", "Not Yet Pushed"));
    Awaited<SyncResult<bool>> pulled;
    one->pullAllFromSupabase(true, pulled.callback());
    ASSERT_TRUE(pulled.wait(20000) && pulled.wait()->ok());
    ASSERT_EQ(one->parties().size(), 1u);
    EXPECT_EQ(one->parties()[0]->id, "p_pending");
    EXPECT_GE(ManualTimerFactory::activeCount(one.time), 1) << "and its push still comes";
}

TEST(CloudSlugs, ThreeFirmsAddedFromTheSwitcherEachGetTheirOwnSlugAndEveryTableReachesTheCloud) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-slugs");
    Device one;
    FirmProfile::Changes named;
    named.name = QStringLiteral("Sri Balaji Books");
    one->saveFirm(one->activeFirm()->copyWith(named));
    // Read after the rename and yet not sri-balaji-books, as the four different slugs below prove:
    // a new name leaves an existing firm's slug alone.
    const QString firstSlug = one->activeFirm()->onlineStoreSlug;
    one->saveFirm(switcherFirm("firm_1700000000001", "Second Branch"));
    // The first firm bears this name too but not its slug, so this one gets the plain
    // sri-balaji-books and the next one the suffix -2.
    one->saveFirm(switcherFirm("firm_1700000000002", "Sri Balaji Books"));
    one->saveFirm(switcherFirm("firm_1700000000003", "Sri Balaji Books"));
    ASSERT_EQ(one->firms().size(), 4u);
    std::set<QString> slugs;
    for (const auto& f : one->firms()) slugs.insert(f->onlineStoreSlug);
    EXPECT_EQ(slugs.size(), 4u);
    EXPECT_EQ(slugs, (std::set<QString>{firstSlug, "second-branch", "sri-balaji-books", "sri-balaji-books-2"}))
        << "each from its name, the second of one name apart";
    EXPECT_EQ(one->firms()[0]->onlineStoreSlug, firstSlug) << "the existing firm keeps its slug";
    one->saveParty(party("p_1", "Meera"));
    StaffMember helper;
    helper.id = "staff_helper";
    helper.name = "Ravi";
    one->saveStaff(helper);

    ASSERT_FALSE(one.signIn(a));
    EXPECT_FALSE(one->syncError()) << one->syncError()->toStdString();
    const Json fronts = rest("GET", "storefronts?select=slug&owner_id=eq." + a.id, a.accessToken).json();
    // As a set, two storefronts sharing a slug would count once and give fewer than 4.
    std::set<std::string> pushed;
    for (const Json& f : fronts) pushed.insert(f["slug"].get<std::string>());
    EXPECT_EQ(pushed.size(), 4u) << fronts.dump();
    for (const auto& f : one->firms()) EXPECT_EQ(pushed.count(one.cloud->storeSlugFor(*f).toStdString()), 1u);
    EXPECT_EQ(rest("GET", "firms?select=id", a.accessToken).json().size(), 4u);
    // The helper and one member the books had from the start.
    EXPECT_EQ(rest("GET", "staff_members?select=id", a.accessToken).json().size(), 2u);
    EXPECT_EQ(rest("GET", "parties?select=id", a.accessToken).json().size(), 1u);
    EXPECT_EQ(rest("GET", "godowns?select=id", a.accessToken).json().size(), 4u);
}

TEST(CloudSlugs, FirmsAlreadySharingASlugArePushedWithTheFirstKeepingIt) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-shared");
    Device one;
    one->saveFirm(switcherFirm("firm_1700000000001", "Second Branch"));
    // Books written before firms had slugs of their own: both on the shared default.
    for (std::size_t i = 0; i < one->firms().size(); ++i) {
        // saveFirm changes the list being walked, so each firm is fetched anew by its index.
        FirmProfile::Changes c;
        c.onlineStoreSlug = QStringLiteral("tamberlo-store");
        one->saveFirm(one->firms()[i]->copyWith(c));
    }
    // Saving keeps a slug that is already in use; it is the push that has to tell the two apart.
    ASSERT_EQ(one->firms()[0]->onlineStoreSlug, one->firms()[1]->onlineStoreSlug);
    one->saveParty(party("p_1", "Meera"));

    ASSERT_FALSE(one.signIn(a));
    EXPECT_FALSE(one->syncError()) << one->syncError()->toStdString();
    EXPECT_EQ(one->firms()[0]->onlineStoreSlug, "tamberlo-store") << "the first keeps its slug";
    // The new slug must be in the local firm too, not just in the row sent.
    EXPECT_NE(one->firms()[1]->onlineStoreSlug, "tamberlo-store");
    EXPECT_EQ(rest("GET", "storefronts?select=slug&owner_id=eq." + a.id, a.accessToken).json().size(), 2u);
    EXPECT_EQ(rest("GET", "parties?select=id", a.accessToken).json().size(), 1u) << "the later tables were written";
}

}  // namespace
