/*
 * Checks which actions a staff member may take. The permission table lists the actions behind each
 * key, mayTake answers for a given member or for the store's active one, and actions that no key
 * guards are open to everybody. The first test checks the table itself, the parameterized cases
 * try single members, and the last one switches users in a real store.
 */
#include <gtest/gtest.h>

#include <set>

#include "models/staff_member.h"
#include "state/access_rules.h"
#include "state/doubles/store_rig.h"

namespace {

using A = GuardedAction;

// The id is the one the store test later passes to switchStaff, so the two have to match.
StaffMember memberWith(QStringList permissions, const QString& role = QStringLiteral("POS Biller")) {
    StaffMember m;
    m.id = QStringLiteral("staff_2");
    m.name = QStringLiteral("Ravi");
    m.role = role;
    m.pin = StaffMember::defaultPin();
    m.isActive = true;
    m.permissions = std::move(permissions);
    return m;
}

// The biller the settings create by default.
const QStringList billerKeys{QStringLiteral("create_sales"), QStringLiteral("pos_billing"),
                             QStringLiteral("manage_parties")};

TEST(PermissionTable, EveryKeyGuardsSomethingAndNoActionIsGuardedTwice) {
    // The loop uses one index for both lists, so a difference in length must stop the test before
    // an entry is read past the end.
    ASSERT_EQ(permissionTable().size(), allPermissionKeys.size());
    std::set<int> seen;
    for (std::size_t i = 0; i < permissionTable().size(); ++i) {
        const PermissionRule& rule = permissionTable()[i];
        EXPECT_EQ(rule.key, allPermissionKeys[i]) << "the table follows the keys' order";
        EXPECT_FALSE(rule.actions.empty()) << permissionKeyText(rule.key).data();
        // insert reports false for an action already seen, whether it stands twice under one key
        // or under two different keys.
        for (const A a : rule.actions) EXPECT_TRUE(seen.insert(int(a)).second) << int(a);
    }
}

struct ActionCase {
    const char* name;
    QStringList permissions;
    GuardedAction action;
    bool offered;
};

class ActionGate : public testing::TestWithParam<ActionCase> {};

TEST_P(ActionGate, OffersTheActionOnlyWithItsKey) {
    const ActionCase& c = GetParam();
    EXPECT_EQ(mayTake(memberWith(c.permissions), c.action), c.offered);
}

const QStringList everyKey = StaffMember::allPermissions();
QStringList everyKeyBut(const QString& key) {
    // Works on a copy, so the shared full list keeps all its keys for other cases.
    QStringList keys = everyKey;
    keys.removeAll(key);
    return keys;
}

// The first two cases isolate one key: every other key together does not allow deleting, while
// delete_docs alone does. Members without keys can still open the dashboard and settings and
// switch user. "View_Reports" with capitals opens nothing, as keys are compared exactly.
INSTANTIATE_TEST_SUITE_P(
    Members, ActionGate,
    testing::Values(
        ActionCase{"WithoutDeleteDocsNoDelete", everyKeyBut(QStringLiteral("delete_docs")), A::DeleteDocument, false},
        ActionCase{"WithDeleteDocsDelete", {QStringLiteral("delete_docs")}, A::DeleteDocument, true},
        ActionCase{"BillerNoReports", billerKeys, A::OpenReports, false},
        ActionCase{"BillerNoProfit", billerKeys, A::ViewProfit, false},
        ActionCase{"BillerNoExport", billerKeys, A::ExportData, false},
        ActionCase{"BillerNoClearData", billerKeys, A::ClearData, false},
        ActionCase{"BillerNoRestore", billerKeys, A::RestoreData, false},
        ActionCase{"BillerNoBusinessProfile", billerKeys, A::EditBusinessProfile, false},
        ActionCase{"BillerNoAddStaff", billerKeys, A::AddStaff, false},
        ActionCase{"BillerNoCashBank", billerKeys, A::OpenCashBank, false},
        ActionCase{"BillerNoPurchases", billerKeys, A::NewPurchaseBill, false},
        ActionCase{"BillerNoPriceChanges", billerKeys, A::ChangePrices, false},
        ActionCase{"BillerBillsAtTheCounter", billerKeys, A::OpenPos, true},
        ActionCase{"BillerMakesSaleInvoices", billerKeys, A::NewSaleInvoice, true},
        ActionCase{"BillerKeepsSwitchUser", billerKeys, A::SwitchUser, true},
        ActionCase{"NoKeysStillSwitchUser", {}, A::SwitchUser, true},
        ActionCase{"NoKeysStillDashboard", {}, A::OpenDashboard, true},
        ActionCase{"NoKeysStillSettings", {}, A::OpenSettings, true},
        ActionCase{"NoKeysNoSales", {}, A::OpenSales, false},
        ActionCase{"KeysAreExactText", {QStringLiteral("View_Reports")}, A::OpenReports, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PermissionTable, TheStoreAsksTheActiveMember) {
    StoreRig rig;
    // A new data set must exist before the first check, since the store asks its active member,
    // here the owner.
    rig->init();
    rig->skipOnboarding();
    EXPECT_TRUE(mayTake(*rig, A::ClearData)) << "the owner of a new data set holds every key";
    // The biller is saved first, so that switchStaff can find the id.
    rig->saveStaff(memberWith(billerKeys));
    rig->switchStaff(QStringLiteral("staff_2"));
    EXPECT_FALSE(mayTake(*rig, A::ClearData));
    EXPECT_FALSE(mayTake(*rig, A::OpenReports));
    // Switching user stays open to the biller, otherwise nobody could hand the counter back to the
    // owner.
    EXPECT_TRUE(mayTake(*rig, A::SwitchUser));
}

}  // namespace
