/*
 * Checks how customers and suppliers are read from JSON and written back, how the type text
 * decides their role, and what a copy may change. The shared suites get their cases first: full
 * records, an empty map, values of the wrong kind and values that are read in another form. The
 * role test sets the type on a Party in memory, without JSON. The copy test edits the JSON of the
 * original and expects the copy to dump to the same text.
 */
#include <gtest/gtest.h>

#include "models/party.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

// Custom fields run Zone, Agent, Beat, so sorting them by key would break the match. The opening
// balance may be negative, as -1250.75 shows. The second record stores 9000000000 credit days,
// above the 4294967295 that an unsigned 32-bit integer can hold, so the field has to be 64 bits
// wide from reading to writing.
INSTANTIATE_TEST_SUITE_P(Party, StoredFormRoundTrip, ::testing::Values(
    FormCase{"supplier with custom fields out of alphabetical order", readWrite<Party>(), R"({
        "id": "p_1766000000000", "firmId": "firm_2", "name": "Saraswati Traders", "phone": "98200 22222",
        "email": "accounts@saraswati.example", "gstin": "29ABCDE1234F1Z5", "pan": "ABCDE1234F",
        "billingAddress": "12 MG Road, Bengaluru", "shippingAddress": "Dock 4", "state": "Karnataka",
        "stateCode": "29", "type": "supplier", "group": "Vendor", "openingBalance": -1250.75,
        "creditLimit": 50000.0, "creditDays": 45, "loyaltyPoints": 999999,
        "customFields": {"Zone": "South", "Agent": "Ravi", "Beat": "7"}, "notes": "Pays late",
        "createdAt": "2026-01-15T08:05:09.000321"})"},
    FormCase{"party created at a UTC time with a 64-bit credit term", readWrite<Party>(), R"({
        "id": "p_2", "firmId": "firm_1", "name": "", "phone": "", "email": "", "gstin": "", "pan": "",
        "billingAddress": "", "shippingAddress": "", "state": "Maharashtra", "stateCode": "27", "type": "both",
        "group": "VIP", "openingBalance": 0.0, "creditLimit": 0.0, "creditDays": 9000000000,
        "loyaltyPoints": 0, "customFields": {}, "notes": "", "createdAt": "2026-04-01T04:00:00.250Z"})"}),
    RecordTest::caseName<FormCase>);

// State and stateCode default as a pair, Maharashtra with 27, and credit days default to 30, not
// 0. A change to one half of the pair needs the other changed too.
INSTANTIATE_TEST_SUITE_P(Party, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"retail customer of firm_1 created now", readWrite<Party>(), R"({
        "id": "", "firmId": "firm_1", "name": "", "phone": "", "email": "", "gstin": "", "pan": "",
        "billingAddress": "", "shippingAddress": "", "state": "Maharashtra", "stateCode": "27",
        "type": "customer", "group": "Retail", "openingBalance": 0.0, "creditLimit": 0.0, "creditDays": 30,
        "loyaltyPoints": 0, "customFields": {}, "notes": "", "createdAt": "2026-04-01T09:30:00.000"})"}),
    RecordTest::caseName<DefaultsCase>);

// Whole-number fields refuse reals even when nothing would be lost, so 30.0 credit days fail just
// as 12.5 points do. Custom field values must be text: one number inside the map fails the read,
// reported under customFields and not under the inner key Zone.
INSTANTIATE_TEST_SUITE_P(Party, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"real credit days", readWrite<Party>(), R"({"creditDays": 30.0})", "creditDays"},
    WrongKindCase{"text credit days", readWrite<Party>(), R"({"creditDays": "30"})", "creditDays"},
    WrongKindCase{"real loyalty points", readWrite<Party>(), R"({"loyaltyPoints": 12.5})", "loyaltyPoints"},
    WrongKindCase{"text opening balance", readWrite<Party>(), R"({"openingBalance": "-500"})", "openingBalance"},
    WrongKindCase{"text credit limit", readWrite<Party>(), R"({"creditLimit": "0"})", "creditLimit"},
    WrongKindCase{"numeric phone", readWrite<Party>(), R"({"phone": 9820022222})", "phone"},
    WrongKindCase{"custom field holding a number", readWrite<Party>(), R"({"customFields": {"Zone": 3}})",
                  "customFields"},
    WrongKindCase{"custom fields as a list", readWrite<Party>(), R"({"customFields": ["Zone"]})", "customFields"},
    WrongKindCase{"created at as a number", readWrite<Party>(), R"({"createdAt": 1766000000000})", "createdAt"}),
    RecordTest::caseName<WrongKindCase>);

// An integer is welcome where a real is held, so -500 is written back as -500.0, but credit days
// stay an integer and print as 30. A date without a time becomes midnight of that day, while text
// that is no date becomes the present moment.
INSTANTIATE_TEST_SUITE_P(Party, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"integer opening balance is a real", readWrite<Party>(), R"({"openingBalance": -500})",
                "openingBalance", "-500.0"},
    ReadsAsCase{"integer credit days read", readWrite<Party>(), R"({"creditDays": 30})", "creditDays", "30"},
    ReadsAsCase{"null credit days take the default", readWrite<Party>(), R"({"creditDays": null})", "creditDays",
                "30"},
    ReadsAsCase{"created at that is no date reads as now", readWrite<Party>(), R"({"createdAt": "soon"})",
                "createdAt", "\"2026-04-01T09:30:00.000\""},
    ReadsAsCase{"date-only created at", readWrite<Party>(), R"({"createdAt": "2026-02-03"})", "createdAt",
                "\"2026-02-03T00:00:00.000\""}),
    RecordTest::caseName<ReadsAsCase>);

// Pairs a type text with the two answers it must give; both can be true or both false.
struct RoleCase {
    const char* name;
    const char* type;
    bool customer, supplier;
};
// Lets GoogleTest name the case in its messages instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const RoleCase& c) { return os << c.name; }
class PartyRole : public ::testing::TestWithParam<RoleCase> {};

// Both questions are put to the same Party, so a type that satisfies one but wrongly satisfies the
// other is caught.
TEST_P(PartyRole, FollowsTheExactType) {
    Party p;
    p.type = QString::fromUtf8(GetParam().type);
    EXPECT_EQ(p.isCustomer(), GetParam().customer);
    EXPECT_EQ(p.isSupplier(), GetParam().supplier);
}

// The type is compared as exact text, with no trimming or change of case, so "Customer" and "
// both" match neither role. Only "both" answers yes twice. A type outside the known three gives no
// to each question and no error.
INSTANTIATE_TEST_SUITE_P(Party, PartyRole, ::testing::Values(
    RoleCase{"customer", "customer", true, false},
    RoleCase{"supplier", "supplier", false, true},
    RoleCase{"both", "both", true, true},
    RoleCase{"capitalised customer is neither", "Customer", false, false},
    RoleCase{"padded both is neither", " both", false, false},
    RoleCase{"empty is neither", "", false, false}),
    RecordTest::caseName<RoleCase>);

// The stored creation time lies in 2025, away from the clock's present moment, so a copy that
// stamped itself anew would differ. The custom fields b and a check that their order survives
// copying as well.
TEST(PartyCopyWith, ChangesOnlyFirmAndPoints) {
    RecordTest::PinnedClock clock;
    const Party before = Party::fromJson(RecordTest::form(R"({"id": "p_1", "name": "Meera",
        "customFields": {"b": "2", "a": "1"}, "createdAt": "2025-12-31T23:59:59.000001", "type": "both"})"));
    Json expected = before.toJson();
    // Assigned as an integer because points are written without a decimal point; 120.0 would dump
    // differently.
    expected["loyaltyPoints"] = 120;
    EXPECT_EQ(dump(before.copyWith({.loyaltyPoints = 120}).toJson()), dump(expected));
    expected["firmId"] = "firm_7";
    // Passes the points again because the copy starts from the original party, which still has its
    // old points, while the expected JSON already holds 120.
    EXPECT_EQ(dump(before.copyWith({.firmId = QStringLiteral("firm_7"), .loyaltyPoints = 120}).toJson()),
              dump(expected));
}
