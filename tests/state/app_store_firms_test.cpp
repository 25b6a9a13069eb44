/*
 * Checks how the store handles firms, staff, theme and the navigation index. The firm tests switch
 * or save firms and confirm that the getters, the active firm and the online store slugs follow.
 * The remaining tests cover replacing or appending staff, toggling the theme and keeping the
 * navigation index out of saved data. StoreRig supplies the store with its saved JSON, transaction
 * count and notification count, and init() runs before the store is used.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "state/doubles/store_rig.h"

namespace {
// Two firms with one record of every kind each.
std::string twoFirmSnapshot() {
    Json j = Json::object();
    j["needsOnboarding"] = false;
    j["settings"] = Json{{"activeFirmId", "firm_a"}};
    j["firms"] = Json::array({Json{{"id", "firm_a"}, {"name", "A"}}, Json{{"id", "firm_b"}, {"name", "B"}}});
    // Ids are made from list and firm, such as "parties_firm_a", so no two records share one.
    for (const char* list : {"godowns", "parties", "items", "stockAdjustments", "documents", "payments", "bankAccounts",
                             "cheques", "loans", "cashAdjustments", "bankTransfers", "onlineOrders"}) {
        j[list] = Json::array();
        for (const char* firm : {"firm_a", "firm_b"})
            j[list].push_back(Json{{"id", std::string(list) + "_" + firm}, {"firmId", firm}});
    }
    return j.dump();
}

// Keeps one entry per record, so comparing with a one-element vector checks the count and the
// owner together. A leaked record of the other firm or a missing one both fail.
template <class View>
std::vector<QString> firmIdsOf(const View& view) {
    std::vector<QString> out;
    for (const auto& r : view) out.push_back(r->firmId);
    return out;
}

void expectEveryGetterShows(const AppStore& store, const QString& firm) {
    const std::vector<QString> one{firm};
    EXPECT_EQ(store.firmId(), firm);
    EXPECT_EQ(firmIdsOf(store.godowns()), one);
    EXPECT_EQ(firmIdsOf(store.parties()), one);
    EXPECT_EQ(firmIdsOf(store.items()), one);
    EXPECT_EQ(firmIdsOf(store.stockAdjustments()), one);
    EXPECT_EQ(firmIdsOf(store.documents()), one);
    EXPECT_EQ(firmIdsOf(store.payments()), one);
    EXPECT_EQ(firmIdsOf(store.bankAccounts()), one);
    EXPECT_EQ(firmIdsOf(store.cheques()), one);
    EXPECT_EQ(firmIdsOf(store.loans()), one);
    EXPECT_EQ(firmIdsOf(store.cashAdjustments()), one);
    EXPECT_EQ(firmIdsOf(store.bankTransfers()), one);
    EXPECT_EQ(firmIdsOf(store.onlineOrders()), one);
}
}  // namespace

TEST(StoreFirms, SwitchingFirmsChangesWhatEveryGetterReturns) {
    StoreRig rig(twoFirmSnapshot());
    rig->init();
    EXPECT_EQ(rig->activeFirm()->name, "A");
    expectEveryGetterShows(*rig, "firm_a");
    const auto partiesOfA = rig->parties();

    rig->switchFirm("firm_b");
    EXPECT_EQ(rig->activeFirm()->name, "B");
    expectEveryGetterShows(*rig, "firm_b");
    EXPECT_EQ(rig.savedJson()["settings"]["activeFirmId"], "firm_b");
    // A list handed out earlier does not follow the switch.
    EXPECT_EQ(firmIdsOf(partiesOfA), std::vector<QString>{"firm_a"});

    rig->switchFirm("firm_a");
    expectEveryGetterShows(*rig, "firm_a");
}

TEST(StoreFirms, ActiveFirmFallsBackToTheFirstFirm) {
    StoreRig rig(twoFirmSnapshot());
    rig->init();
    // An unknown id is stored unchanged in the settings; only the lookup of the active firm falls
    // back to the first one.
    rig->switchFirm("no_such_firm");
    EXPECT_EQ(rig->activeFirm()->id, "firm_a");
    EXPECT_EQ(rig->firmId(), "firm_a");
    EXPECT_EQ(rig->settings().activeFirmId, "no_such_firm");  // saved as asked
}

TEST(StoreFirms, NewFirmGetsOneGodownAndBecomesActive) {
    StoreRig rig;
    rig->init();
    FirmProfile firm;
    firm.id = "firm_2";
    firm.name = "Branch";
    rig->saveFirm(firm);
    EXPECT_EQ(rig->activeFirm()->id, "firm_2");
    ASSERT_EQ(rig->godowns().size(), 1u);
    EXPECT_EQ(rig->godowns()[0]->name, "Main Godown");
    EXPECT_TRUE(rig->godowns()[0]->isDefault);
    EXPECT_TRUE(rig->godowns()[0]->id.startsWith("gd_"));
    // The new godown needs an id of its own, distinct from the gd_1 id.
    EXPECT_NE(rig->godowns()[0]->id, "gd_1");

    rig->switchFirm("firm_1");
    firm.name = "Branch Renamed";
    // Saving a known id is an edit: it neither switches the active firm nor adds another godown,
    // so the total stays at one per firm.
    rig->saveFirm(firm);
    EXPECT_EQ(rig->activeFirm()->id, "firm_1");
    EXPECT_EQ(rig->data().godowns.size(), 2u);
    EXPECT_EQ(rig->firms()[1]->name, "Branch Renamed");
    EXPECT_EQ(rig->firms().size(), 2u);
}

// One case for the third firm. A null givenSlug leaves the profile's built-in slug in place, which
// stands for no choice made.
struct NewFirmSlug {
    const char* name;
    const char* firmName;
    const char* givenSlug;
    const char* expected;
};
// Lets googletest print the case by name in its messages instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const NewFirmSlug& c) { return os << c.name; }

class StoreNewFirmSlug : public ::testing::TestWithParam<NewFirmSlug> {};

// The books start with "Sri Balaji Books" (slug sri-balaji-books) and "Branch" (the shared default).
TEST_P(StoreNewFirmSlug, IsItsOwnAndLeavesTheOtherFirmsAlone) {
    const auto& c = GetParam();
    StoreRig rig;
    rig->init();
    FirmProfile::Changes first;
    first.name = QStringLiteral("Sri Balaji Books");
    first.onlineStoreSlug = QStringLiteral("sri-balaji-books");
    rig->saveFirm(rig->activeFirm()->copyWith(first));
    FirmProfile branch;
    branch.id = "firm_2";
    branch.name = "Branch";
    rig->saveFirm(branch);
    // A second save is needed to set the shared default: on a new firm it would be replaced by a
    // slug made from the name, while an existing firm keeps what it is saved with.
    FirmProfile::Changes backToDefault;
    backToDefault.onlineStoreSlug = QStringLiteral("tamberlo-store");
    rig->saveFirm(rig->firms()[1]->copyWith(backToDefault));
    ASSERT_EQ(rig->firms()[1]->onlineStoreSlug, "tamberlo-store") << "an existing firm keeps the slug it is saved with";

    FirmProfile firm;
    firm.id = "firm_3";
    firm.name = c.firmName;
    if (c.givenSlug) firm.onlineStoreSlug = c.givenSlug;
    rig->saveFirm(firm);
    ASSERT_EQ(rig->firms().size(), 3u);
    // The new firm is appended, so it sits at index 2. The two checks after it make sure that
    // resolving a clash changes only the newcomer.
    EXPECT_EQ(rig->firms()[2]->onlineStoreSlug.toStdString(), c.expected);
    EXPECT_EQ(rig->firms()[0]->onlineStoreSlug, "sri-balaji-books");
    EXPECT_EQ(rig->firms()[1]->onlineStoreSlug, "tamberlo-store");
}

// Making a slug lowers the case, turns runs of spaces and hyphens into one hyphen and trims the
// ends, so "  SRI balaji -- books " becomes sri-balaji-books; that is taken, hence the -2. Passing
// the shared default explicitly counts as giving none, so "Third" gets third. The case names
// become test names and must be unique, with only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Firms, StoreNewFirmSlug,
    ::testing::Values(NewFirmSlug{"default_slug_takes_the_name", "Second Shop", nullptr, "second-shop"},
                      NewFirmSlug{"a_name_in_use_gets_a_number", "Sri Balaji Books", nullptr, "sri-balaji-books-2"},
                      NewFirmSlug{"the_same_name_written_otherwise", "  SRI balaji -- books ", nullptr, "sri-balaji-books-2"},
                      NewFirmSlug{"a_name_giving_the_default_is_kept_apart", "\xe0\xb0\xb6\xe0\xb1\x8d\xe0\xb0\xb0\xe0\xb1\x80",
                                  nullptr, "tamber-lo-store"},
                      NewFirmSlug{"a_chosen_free_slug_is_kept", "Second Shop", "my-own-shop", "my-own-shop"},
                      NewFirmSlug{"a_chosen_slug_in_use_gets_a_number", "Second Shop", "sri-balaji-books", "sri-balaji-books-2"},
                      NewFirmSlug{"the_shared_default_is_never_kept", "Third", "tamberlo-store", "third"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreStaff, SaveReplacesInPlaceOrAppendsAndSwitchNamesTheActiveMember) {
    StoreRig rig;
    rig->init();
    const auto listBefore = rig->staffMembers();
    // Copying the active member fills the remaining fields; the new id is what makes it a separate
    // record.
    StaffMember member = *rig->activeStaff();
    member.id = "staff_2";
    member.name = "Ravi";
    member.role = "POS Biller";
    rig->saveStaff(member);
    member.name = "Ravi K";
    // The same id now replaces the entry at index 1 instead of appending a third, and the list
    // fetched before both saves still holds one member.
    rig->saveStaff(member);
    ASSERT_EQ(rig->staffMembers().size(), 2u);
    EXPECT_EQ(rig->staffMembers()[1]->name, "Ravi K");
    EXPECT_EQ(listBefore.size(), 1u);

    rig->switchStaff("staff_2");
    EXPECT_EQ(rig->activeStaff()->name, "Ravi K");
    // An unknown id falls back to the owner, not to the member who was active before.
    rig->switchStaff("nobody");
    EXPECT_EQ(rig->activeStaff()->id, "staff_owner");
}

struct ThemeCase {
    const char* from;
    const char* to;
};
std::ostream& operator<<(std::ostream& os, const ThemeCase& c) { return os << c.from << " to " << c.to; }
class ThemeToggle : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeToggle, OnlyLightBecomesDark) {
    StoreRig rig;
    rig->init();
    AppSettings s = rig->settings();
    // Sets the starting mode through a normal settings update, so the toggle is the only step left
    // to explain the result.
    s.themeMode = GetParam().from;
    rig->updateSettings(s);
    rig->toggleThemeMode();
    EXPECT_EQ(rig->settings().themeMode, GetParam().to);
    EXPECT_EQ(rig.savedJson()["settings"]["themeMode"], GetParam().to);
}

// "system" goes to light as well, because only light turns dark. Test names come from the starting
// mode, so two cases cannot share one.
INSTANTIATE_TEST_SUITE_P(Settings, ThemeToggle,
                         ::testing::Values(ThemeCase{"light", "dark"}, ThemeCase{"dark", "light"},
                                           ThemeCase{"system", "light"}),
                         [](const auto& info) { return std::string(info.param.from); });

TEST(StoreNavigation, IndexNotifiesButIsNeverSaved) {
    StoreRig rig;
    rig->init();
    // Both counts are read after init(), so only the index change is measured: one more
    // notification and no further transaction.
    const int writes = rig.transactions();
    const int notes = rig.notifications;
    rig->setNavIndex(5);
    EXPECT_EQ(rig->navIndex(), 5);
    EXPECT_EQ(rig.notifications, notes + 1);
    EXPECT_EQ(rig.transactions(), writes);

    // A second store started from the first one's saved data opens at index 0, showing that the 5
    // was never written.
    StoreRig restarted(rig.saved());
    restarted->init();
    EXPECT_EQ(restarted->navIndex(), 0);
}
