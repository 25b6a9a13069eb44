/*
 * Checks that a permission depends on the active staff member's stored list of key texts. The
 * first test ties the enum values, their texts and the list in StaffMember to one order. The
 * others start a store, save extra members, make one id active and ask hasPermission for each key.
 */
#include <gtest/gtest.h>

#include "models/staff_member.h"
#include "state/doubles/store_rig.h"
#include "state/permissions.h"

namespace {

TEST(PermissionKey, ThirteenKeysInTheSettingsOrderWithTheirStoredTexts) {
    // The position in this list must equal the enum value, so a key put in the middle shifts all
    // that follow. Members hold these texts in their permission lists, so a changed text no longer
    // matches lists saved with the old one.
    const char* texts[] = {"create_sales", "create_purchases", "pos_billing",    "edit_prices",    "delete_docs",
                           "view_reports", "view_profit",      "manage_parties", "manage_items",   "manage_banking",
                           "export_data",  "manage_settings",  "manage_staff"};
    ASSERT_EQ(allPermissionKeys.size(), std::size(texts));
    for (std::size_t i = 0; i < allPermissionKeys.size(); ++i) {
        EXPECT_EQ(int(allPermissionKeys[i]), int(i));
        EXPECT_EQ(permissionKeyText(allPermissionKeys[i]), QLatin1String(texts[i]));
        EXPECT_EQ(StaffMember::allPermissions().at(qsizetype(i)), QString::fromLatin1(texts[i]));
    }
}

StaffMember member(const QString& id, QStringList permissions) {
    StaffMember m;
    m.id = id;
    m.name = id;
    m.role = QStringLiteral("POS Biller");
    m.pin = StaffMember::defaultPin();
    m.isActive = true;
    m.permissions = std::move(permissions);
    return m;
}

struct PermissionCase {
    const char* name;
    QString activeStaffId;                // who the settings name as active
    std::vector<StaffMember> staff;       // members added after the owner
    std::vector<PermissionKey> allowed;   // every other key is refused
};

class PermissionCheck : public testing::TestWithParam<PermissionCase> {};

TEST_P(PermissionCheck, AllowsExactlyTheActiveMembersKeys) {
    const PermissionCase& c = GetParam();
    StoreRig rig;
    rig->init();
    rig->skipOnboarding();
    // Members have to be saved before the switch, which names one of them by id.
    for (const auto& m : c.staff) rig->saveStaff(m);
    rig->switchStaff(c.activeStaffId);
    // Goes through all keys, not just the allowed ones, so a permission granted by mistake fails
    // too.
    for (const PermissionKey key : allPermissionKeys) {
        const bool expected = std::find(c.allowed.begin(), c.allowed.end(), key) != c.allowed.end();
        EXPECT_EQ(hasPermission(*rig, key), expected) << permissionKeyText(key).data();
    }
}

// Taken from the key list itself, so a key added there is expected of the owner without a change
// here.
const std::vector<PermissionKey> everyKey(allPermissionKeys.begin(), allPermissionKeys.end());

// Texts match by exact case: "Manage_Staff" grants nothing, while delete_docs beside it still
// counts. In the fallback case staff_2 holds no keys, so falling back to that member instead of
// the owner would fail.
INSTANTIATE_TEST_SUITE_P(
    Staff, PermissionCheck,
    testing::Values(
        PermissionCase{"TheOwnerOfANewDataSetHoldsEveryKey", QStringLiteral("staff_owner"), {}, everyKey},
        PermissionCase{"ABillerHoldsOnlyTheirKeys",
                       QStringLiteral("staff_2"),
                       {member(QStringLiteral("staff_2"), {QStringLiteral("pos_billing"), QStringLiteral("view_reports")})},
                       {PermissionKey::PosBilling, PermissionKey::ViewReports}},
        PermissionCase{"AnEmptyListAllowsNothing", QStringLiteral("staff_2"), {member(QStringLiteral("staff_2"), {})}, {}},
        PermissionCase{"AnUnknownKeyInTheListGrantsNothingElse",
                       QStringLiteral("staff_2"),
                       {member(QStringLiteral("staff_2"), {QStringLiteral("Manage_Staff"), QStringLiteral("delete_docs")})},
                       {PermissionKey::DeleteDocs}},
        // An active id that names nobody falls back to the store's first member, the owner.
        PermissionCase{"AnUnknownActiveIdFallsBackToTheOwner",
                       QStringLiteral("staff_gone"),
                       {member(QStringLiteral("staff_2"), {})},
                       everyKey}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
