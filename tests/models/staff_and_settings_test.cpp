/*
 * Feeds StaffMember and AppSettings through the four shared record suites, then tests what those
 * tables do not cover: constructor defaults, copyWith, the build's PINs, the text of a read error
 * and the permission set. A table case carries readWrite<T>(), which runs fromJson and then
 * toJson, so reading and writing are checked as a pair. The suite fixtures pin the clock
 * themselves; a plain TEST whose result depends on the present time has to create its own
 * PinnedClock first.
 */
#include <gtest/gtest.h>

#include "models/app_settings.h"
#include "models/staff_member.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

// Text must come back character for character: a PIN keeps its leading zeros (0042), and a sync
// time keeps its six fraction digits (.999123) or its UTC mark (04:00:00.250Z) and is not turned
// into local time.
INSTANTIATE_TEST_SUITE_P(StaffAndSettings, StoredFormRoundTrip, ::testing::Values(
    FormCase{"staff member", readWrite<StaffMember>(), R"({"id": "staff_1766000000000", "name": "Asha",
        "phone": "98200 11111", "role": "POS Biller", "pin": "0042", "isActive": false,
        "permissions": ["pos_billing", "create_sales"]})"},
    FormCase{"settings", readWrite<AppSettings>(), R"({"themeMode": "system", "activeFirmId": "firm_2",
        "activeStaffId": "staff_9", "financialYear": "FY 2025-26", "lockPinEnabled": true, "lockPin": "0007",
        "autoSyncEnabled": false, "lastSyncedAt": "2026-03-31T23:59:59.999123", "defaultCopyLabel": "DUPLICATE",
        "showUpiQrOnInvoice": false, "showBankOnInvoice": false, "showHsnSummaryOnInvoice": false,
        "showSignatureOnInvoice": false, "showTermsOnInvoice": false, "showBatchSerialOnInvoice": false,
        "whatsappReminderTemplate": "Pay {amount}"})"},
    FormCase{"settings synced at a UTC time", readWrite<AppSettings>(), R"({"themeMode": "dark",
        "activeFirmId": "firm_1", "activeStaffId": "staff_owner", "financialYear": "FY 2026-27",
        "lockPinEnabled": false, "lockPin": "@LOCK_PIN@", "autoSyncEnabled": true,
        "lastSyncedAt": "2026-04-01T04:00:00.250Z", "defaultCopyLabel": "ORIGINAL FOR RECIPIENT",
        "showUpiQrOnInvoice": true, "showBankOnInvoice": true, "showHsnSummaryOnInvoice": true,
        "showSignatureOnInvoice": true, "showTermsOnInvoice": true, "showBatchSerialOnInvoice": true,
        "whatsappReminderTemplate": ""})"}),
    RecordTest::caseName<FormCase>);

// An empty map yields a complete record: every key is written, with the PINs taken from the build
// and lastSyncedAt from the pinned clock. A new permission key or setting has to be added to this
// text in its place, as order counts.
INSTANTIATE_TEST_SUITE_P(StaffAndSettings, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"staff member is staff_1 with every permission", readWrite<StaffMember>(),
        R"({"id": "staff_1", "name": "Owner", "phone": "", "role": "Owner", "pin": "@STAFF_PIN@",
        "isActive": true, "permissions": ["create_sales", "create_purchases", "pos_billing", "edit_prices",
        "delete_docs", "view_reports", "view_profit", "manage_parties", "manage_items", "manage_banking",
        "export_data", "manage_settings", "manage_staff"]})"},
    DefaultsCase{"settings synced now", readWrite<AppSettings>(), R"({"themeMode": "light",
        "activeFirmId": "firm_1", "activeStaffId": "staff_owner", "financialYear": "FY 2026-27",
        "lockPinEnabled": false, "lockPin": "@LOCK_PIN@", "autoSyncEnabled": true,
        "lastSyncedAt": "2026-04-01T09:30:00.000", "defaultCopyLabel": "ORIGINAL FOR RECIPIENT",
        "showUpiQrOnInvoice": true, "showBankOnInvoice": true, "showHsnSummaryOnInvoice": true,
        "showSignatureOnInvoice": true, "showTermsOnInvoice": true, "showBatchSerialOnInvoice": true,
        "whatsappReminderTemplate": "Dear {party}, a gentle reminder that {amount} is pending towards {firm}. Pay easily via UPI: {upi}. Thank you!"})"}),
    RecordTest::caseName<DefaultsCase>);

// Values are not converted between kinds: "true" in quotes is no flag, and a number is no PIN,
// since a number cannot keep leading zeros. The kind inside a list counts too, but the key named
// is that of the list.
INSTANTIATE_TEST_SUITE_P(StaffAndSettings, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"numeric pin", readWrite<StaffMember>(), R"({"pin": 5827})", "pin"},
    WrongKindCase{"text flag", readWrite<StaffMember>(), R"({"isActive": "true"})", "isActive"},
    WrongKindCase{"permissions of numbers", readWrite<StaffMember>(), R"({"permissions": [1, 2]})", "permissions"},
    WrongKindCase{"permissions as one text", readWrite<StaffMember>(), R"({"permissions": "create_sales"})",
                  "permissions"},
    WrongKindCase{"numeric lock pin", readWrite<AppSettings>(), R"({"lockPin": 7318})", "lockPin"},
    WrongKindCase{"text invoice switch", readWrite<AppSettings>(), R"({"showBankOnInvoice": "false"})",
                  "showBankOnInvoice"},
    WrongKindCase{"sync time as a number", readWrite<AppSettings>(), R"({"lastSyncedAt": 5})", "lastSyncedAt"},
    WrongKindCase{"theme as a flag", readWrite<AppSettings>(), R"({"themeMode": true})", "themeMode"}),
    RecordTest::caseName<WrongKindCase>);

// These cases mark the line between a wrong kind, which throws, and an odd value of the right
// kind, which reads. An empty list grants nothing, while null acts like an absent key and grants
// all thirteen. A theme name is kept without a check, capital D included.
INSTANTIATE_TEST_SUITE_P(StaffAndSettings, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"empty permission list stays empty", readWrite<StaffMember>(), R"({"permissions": []})",
                "permissions", "[]"},
    ReadsAsCase{"null permissions grant every key", readWrite<StaffMember>(), R"({"permissions": null})",
                "permissions", R"(["create_sales","create_purchases","pos_billing","edit_prices","delete_docs","view_reports","view_profit","manage_parties","manage_items","manage_banking","export_data","manage_settings","manage_staff"])"},
    ReadsAsCase{"sync time that is no date reads as now", readWrite<AppSettings>(),
                R"({"lastSyncedAt": "last tuesday"})", "lastSyncedAt", "\"2026-04-01T09:30:00.000\""},
    ReadsAsCase{"unknown theme is kept as stored", readWrite<AppSettings>(), R"({"themeMode": "Dark"})",
                "themeMode", "\"Dark\""}),
    RecordTest::caseName<ReadsAsCase>);

TEST(AppSettingsDefaults, ConstructorMatchesEmptyMapRead) {
    // lastSyncedAt defaults to the present moment, so without the pin the two objects could be
    // built at different times and differ.
    RecordTest::PinnedClock clock;
    EXPECT_EQ(dump(AppSettings().toJson()), dump(AppSettings::fromJson(Json::object()).toJson()));
}

TEST(AppSettingsCopyWith, ChangesOnlyTheNamedFields) {
    RecordTest::PinnedClock clock;
    AppSettings before = AppSettings::fromJson(RecordTest::form(R"({"financialYear": "FY 2030-31",
        "lockPinEnabled": true, "lockPin": "9999", "whatsappReminderTemplate": "Hi {party}"})"));
    // Seventeen microseconds force the six-digit fraction .000017; with none left over, the
    // written time has three digits, as in 09:30:00.000.
    const DateTime synced = DateTime::local(2026, 5, 2, 10, 0, 0, 0, 17);
    // Fields not named here keep the value of before. The false matters: showSignatureOnInvoice
    // was read as true, so a copy that took false for "not given" would fail.
    const AppSettings after = before.copyWith({.themeMode = QStringLiteral("dark"),
                                               .activeFirmId = QStringLiteral("firm_3"),
                                               .lastSyncedAt = synced,
                                               .showSignatureOnInvoice = false});
    // Starting from the old record's own Json means the unnamed keys are compared as well, and
    // assigning to a key already there keeps its place.
    Json expected = before.toJson();
    expected["themeMode"] = "dark";
    expected["activeFirmId"] = "firm_3";
    expected["lastSyncedAt"] = "2026-05-02T10:00:00.000017";
    expected["showSignatureOnInvoice"] = false;
    EXPECT_EQ(dump(after.toJson()), dump(expected));
    EXPECT_EQ(dump(before.copyWith({}).toJson()), dump(before.toJson()));
}

TEST(StaffMemberDefaults, PinComesFromTheBuildSetting) {
    EXPECT_EQ(StaffMember::defaultPin(), QStringLiteral(TAMBERLO_DEFAULT_STAFF_PIN));
    EXPECT_EQ(AppSettings().lockPin, QStringLiteral(TAMBERLO_DEFAULT_LOCK_PIN));
    EXPECT_EQ(StaffMember::allPermissions().size(), 13);
}

TEST(StaffMemberRead, FailureNeverCarriesThePin) {
    try {
        StaffMember::fromJson(Json::parse(R"({"pin": 4321})"));
        FAIL();
    } catch (const RecordReadError& e) {
        // The number is the PIN itself, so a message that quoted the bad value could carry it into
        // a log.
        EXPECT_EQ(std::string(e.what()).find("4321"), std::string::npos);
    }
}

// A stored list replaces the default grant of every key and is not added to it.
TEST(StaffMemberPermissions, GrantOnlyTheStoredKeys) {
    const auto member = StaffMember::fromJson(Json::parse(R"({"permissions": ["pos_billing", "view_reports"]})"));
    EXPECT_TRUE(member.permissions.contains(PermissionKeys::posBilling));
    EXPECT_TRUE(member.permissions.contains(PermissionKeys::viewReports));
    EXPECT_FALSE(member.permissions.contains(PermissionKeys::deleteDocs));
    EXPECT_FALSE(member.permissions.contains(PermissionKeys::manageStaff));
}
