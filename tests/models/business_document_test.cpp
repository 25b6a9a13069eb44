/*
 * Pins down how business documents, their lines and their extra charges are stored as JSON, and
 * how balance, cost and copying work on them. The tables feed shared suites from the test support,
 * where readWrite<T>() lets one table mix record types. The later tests build or read records
 * directly and mostly compare the dumped text of whole forms, so a change in a field the test did
 * not mention shows up too. Where a date can default to the present, a PinnedClock holds now at
 * 2026-04-01 09:30.
 */
#include <gtest/gtest.h>

#include "models/business_document.h"
#include "models/doc_line_item.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

namespace {
// The form of a line read from an empty map. Quantity and conversion default to 1 and not 0, so
// such a line counts as one base unit.
constexpr const char* emptyLine = R"({"id": "", "itemId": "", "name": "", "hsnSac": "", "isService": false,
    "qty": 1.0, "unit": "PCS", "conversionToBase": 1.0, "rate": 0.0, "mrp": 0.0, "discountPercent": 0.0,
    "discountAmount": 0.0, "gstRate": 0.0, "cessRate": 0.0, "taxableAmount": 0.0, "cgst": 0.0, "sgst": 0.0,
    "igst": 0.0, "cess": 0.0, "lineTotal": 0.0, "purchaseCostAtSale": 0.0, "batchNo": "", "expiryDate": null,
    "serialNumbers": [], "godownId": ""})";

constexpr const char* fullLine = R"({"id": "line_1766000000000123", "itemId": "it_4", "name": "Gita Press Ramayan",
    "hsnSac": "4901", "isService": false, "qty": 2.5, "unit": "BOX", "conversionToBase": 12.0, "rate": 450.5,
    "mrp": 499.0, "discountPercent": 10.0, "discountAmount": 112.63, "gstRate": 5.0, "cessRate": 1.5,
    "taxableAmount": 1013.62, "cgst": 25.34, "sgst": 25.34, "igst": 0.0, "cess": 15.2, "lineTotal": 1079.5,
    "purchaseCostAtSale": 25.02, "batchNo": "B-02", "expiryDate": "2027-06-01T00:00:00.000123",
    "serialNumbers": ["SN-9", "SN-1", "IMEI 3569"], "godownId": "gd_9"})";
}  // namespace

// Each form must come back as it was stored. The POS bill would expose recalculation: its first
// line carries cgst and sgst of 25.34 while the document's totals for both are 0, and both must be
// kept. It also puts UPI before Cash, against alphabetical order, mixes local times with UTC times
// ending in Z, and redeems 9000000000 points, more than 32 bits can hold. The case names contain
// spaces, so caseName has to turn them into names GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Documents, StoredFormRoundTrip, ::testing::Values(
    FormCase{"line with batch expiry and serials in stored order", readWrite<DocLineItem>(), fullLine},
    FormCase{"service line held in UTC expiry", readWrite<DocLineItem>(), R"({"id": "line_2", "itemId": "",
        "name": "Binding", "hsnSac": "9988", "isService": true, "qty": 1.0, "unit": "NOS", "conversionToBase": 1.0,
        "rate": 1000.0, "mrp": 0.0, "discountPercent": 0.0, "discountAmount": 50.0, "gstRate": 18.0,
        "cessRate": 0.0, "taxableAmount": 950.0, "cgst": 0.0, "sgst": 0.0, "igst": 171.0, "cess": 0.0,
        "lineTotal": 1121.0, "purchaseCostAtSale": 0.0, "batchNo": "", "expiryDate": "2026-04-01T04:00:00.250Z",
        "serialNumbers": [], "godownId": ""})"},
    FormCase{"packing charge", readWrite<AdditionalCharge>(), R"({"label": "Packaging / Courier", "amount": 50.0,
        "gstRate": 18.0})"},
    FormCase{"split POS bill with lines, charges and every optional date", readWrite<BusinessDocument>(),
        R"({"id": "doc_1766000000000", "firmId": "firm_2", "docNumber": "POS-1001", "docType": "posBill",
        "date": "2026-03-31T23:59:59.999001", "dueDate": "2026-04-15T00:00:00.000", "partyId": "p_7",
        "partyName": "Meera Stores", "partyPhone": "98200 22222", "partyGstin": "29ABCDE1234F1Z5",
        "partyState": "Karnataka", "partyAddress": "12 MG Road\nBengaluru", "placeOfSupply": "29-Karnataka",
        "isInterState": true, "expenseCategory": "", "items": [)" R"(
            {"id": "line_1766000000000123", "itemId": "it_4", "name": "Gita Press Ramayan",
             "hsnSac": "4901", "isService": false, "qty": 2.5, "unit": "BOX", "conversionToBase": 12.0,
             "rate": 450.5, "mrp": 499.0, "discountPercent": 10.0, "discountAmount": 112.63, "gstRate": 5.0,
             "cessRate": 1.5, "taxableAmount": 1013.62, "cgst": 25.34, "sgst": 25.34, "igst": 0.0, "cess": 15.2,
             "lineTotal": 1079.5, "purchaseCostAtSale": 25.02, "batchNo": "B-02",
             "expiryDate": "2027-06-01T00:00:00.000123", "serialNumbers": ["SN-9", "SN-1"], "godownId": "gd_9"},
            {"id": "line_2", "itemId": "", "name": "Free text", "hsnSac": "", "isService": false, "qty": 1.0,
             "unit": "PCS", "conversionToBase": 1.0, "rate": 10.0, "mrp": 0.0, "discountPercent": 0.0,
             "discountAmount": 0.0, "gstRate": 0.0, "cessRate": 0.0, "taxableAmount": 10.0, "cgst": 0.0,
             "sgst": 0.0, "igst": 0.0, "cess": 0.0, "lineTotal": 10.0, "purchaseCostAtSale": 0.0, "batchNo": "",
             "expiryDate": null, "serialNumbers": [], "godownId": ""}],
        "additionalCharges": [{"label": "Packaging / Courier", "amount": 50.0, "gstRate": 0.0},
                              {"label": "Online Delivery Fee", "amount": 40.5, "gstRate": 18.0}],
        "extraDiscount": 23.62, "roundOff": -0.37, "tcsPercent": 0.1, "tcsAmount": 1.12, "tdsPercent": 2.0,
        "tdsAmount": 20.81, "reverseCharge": true, "subtotal": 1136.25, "totalDiscount": 136.25,
        "totalTaxable": 1040.5, "totalCgst": 0.0, "totalSgst": 0.0, "totalIgst": 57.98, "totalCess": 14.85,
        "grandTotal": 1093.0, "paidAmount": 350.5, "paymentMode": "Split", "bankAccountId": "bank_1",
        "splitPayments": {"UPI": 150.5, "Cash": 200.0}, "status": "partial", "convertedFromId": "doc_1",
        "convertedToId": "doc_3", "vehicleNo": "MH12AB1234", "eWayBillNo": "EWB-381001",
        "eWayBillDate": "2026-04-01T04:00:00.250Z", "transporterName": "Blue Dart", "lrNumber": "LR-9",
        "poNumber": "PO/88", "irn": "a1b2c3", "ackNo": "112610000000001", "ackDate": "2026-04-01T10:00:00.000",
        "notes": "Thank you", "terms": "1. No returns.\n2. Pay in 15 days.", "isRecurring": true,
        "recurringInterval": "quarterly", "nextRecurringDate": "2026-07-01T09:30:00.000",
        "loyaltyPointsEarned": 10, "loyaltyPointsRedeemed": 9000000000})"},
    FormCase{"expense without party or optional dates", readWrite<BusinessDocument>(), R"({"id": "doc_9",
        "firmId": "", "docNumber": "EXP-0040", "docType": "expense", "date": "2026-01-15T08:05:09.000",
        "dueDate": null, "partyId": "", "partyName": "", "partyPhone": "", "partyGstin": "", "partyState": "",
        "partyAddress": "", "placeOfSupply": "", "isInterState": false, "expenseCategory": "Rent", "items": [],
        "additionalCharges": [], "extraDiscount": 0.0, "roundOff": 0.0, "tcsPercent": 0.0, "tcsAmount": 0.0,
        "tdsPercent": 0.0, "tdsAmount": 0.0, "reverseCharge": false, "subtotal": 0.0, "totalDiscount": 0.0,
        "totalTaxable": 0.0, "totalCgst": 0.0, "totalSgst": 0.0, "totalIgst": 0.0, "totalCess": 0.0,
        "grandTotal": 0.0, "paidAmount": 0.0, "paymentMode": "Credit", "bankAccountId": "", "splitPayments": {},
        "status": "cancelled", "convertedFromId": "", "convertedToId": "", "vehicleNo": "", "eWayBillNo": "",
        "eWayBillDate": null, "transporterName": "", "lrNumber": "", "poNumber": "", "irn": "", "ackNo": "",
        "ackDate": null, "notes": "", "terms": "", "isRecurring": false, "recurringInterval": "weekly",
        "nextRecurringDate": null, "loyaltyPointsEarned": 0, "loyaltyPointsRedeemed": 0})"}),
    RecordTest::caseName<FormCase>);

// Defaults stand in for missing keys, not for empty text: a document without firmId belongs to
// firm_1, while the expense in the table above keeps its stored "". The document's date is the
// pinned now, and the other dates stay null. Changing a default changes how older records that
// lack the key are read.
INSTANTIATE_TEST_SUITE_P(Documents, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"line is one PCS with no expiry or serials", readWrite<DocLineItem>(), emptyLine},
    DefaultsCase{"charge is empty", readWrite<AdditionalCharge>(), R"({"label": "", "amount": 0.0,
        "gstRate": 0.0})"},
    DefaultsCase{"document is an unpaid walk-in sale invoice of firm_1 dated now", readWrite<BusinessDocument>(),
        R"({"id": "", "firmId": "firm_1", "docNumber": "", "docType": "saleInvoice",
        "date": "2026-04-01T09:30:00.000", "dueDate": null, "partyId": "", "partyName": "Walk-in Customer",
        "partyPhone": "", "partyGstin": "", "partyState": "Maharashtra", "partyAddress": "",
        "placeOfSupply": "27-Maharashtra", "isInterState": false, "expenseCategory": "", "items": [],
        "additionalCharges": [], "extraDiscount": 0.0, "roundOff": 0.0, "tcsPercent": 0.0, "tcsAmount": 0.0,
        "tdsPercent": 0.0, "tdsAmount": 0.0, "reverseCharge": false, "subtotal": 0.0, "totalDiscount": 0.0,
        "totalTaxable": 0.0, "totalCgst": 0.0, "totalSgst": 0.0, "totalIgst": 0.0, "totalCess": 0.0,
        "grandTotal": 0.0, "paidAmount": 0.0, "paymentMode": "Cash", "bankAccountId": "", "splitPayments": {},
        "status": "unpaid", "convertedFromId": "", "convertedToId": "", "vehicleNo": "", "eWayBillNo": "",
        "eWayBillDate": null, "transporterName": "", "lrNumber": "", "poNumber": "", "irn": "", "ackNo": "",
        "ackDate": null, "notes": "", "terms": "", "isRecurring": false, "recurringInterval": "monthly",
        "nextRecurringDate": null, "loyaltyPointsEarned": 0, "loyaltyPointsRedeemed": 0})"}),
    RecordTest::caseName<DefaultsCase>);

// A value of the wrong JSON kind must fail the read instead of being converted or replaced by a
// default. The last column is the key to blame. For nested records that is the innermost one: a
// text rate inside a line blames rate, but a line that is not a map at all blames items. A text
// amount inside splitPayments blames splitPayments, not Cash. Points accept integers only, so even
// 5.0 fails.
INSTANTIATE_TEST_SUITE_P(Documents, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"quantity in text", readWrite<DocLineItem>(), R"({"qty": "2"})", "qty"},
    WrongKindCase{"service flag in text", readWrite<DocLineItem>(), R"({"isService": "false"})", "isService"},
    WrongKindCase{"numeric HSN code", readWrite<DocLineItem>(), R"({"hsnSac": 4901})", "hsnSac"},
    WrongKindCase{"serial number that is a number", readWrite<DocLineItem>(), R"({"serialNumbers": ["SN-1", 7]})",
                  "serialNumbers"},
    WrongKindCase{"serial numbers as text", readWrite<DocLineItem>(), R"({"serialNumbers": "SN-1"})",
                  "serialNumbers"},
    WrongKindCase{"expiry as a number", readWrite<DocLineItem>(), R"({"expiryDate": 20270601})", "expiryDate"},
    WrongKindCase{"charge amount in text", readWrite<AdditionalCharge>(), R"({"amount": "50"})", "amount"},
    WrongKindCase{"charge label as a number", readWrite<AdditionalCharge>(), R"({"label": 5})", "label"},
    WrongKindCase{"grand total in text", readWrite<BusinessDocument>(), R"({"grandTotal": "118"})", "grandTotal"},
    WrongKindCase{"numeric party phone", readWrite<BusinessDocument>(), R"({"partyPhone": 9820022222})",
                  "partyPhone"},
    WrongKindCase{"party name as a list", readWrite<BusinessDocument>(), R"({"partyName": ["Meera"]})",
                  "partyName"},
    WrongKindCase{"inter-state flag in text", readWrite<BusinessDocument>(), R"({"isInterState": "true"})",
                  "isInterState"},
    WrongKindCase{"reverse charge as a number", readWrite<BusinessDocument>(), R"({"reverseCharge": 1})",
                  "reverseCharge"},
    WrongKindCase{"fractional points earned", readWrite<BusinessDocument>(), R"({"loyaltyPointsEarned": 5.5})",
                  "loyaltyPointsEarned"},
    WrongKindCase{"real points redeemed", readWrite<BusinessDocument>(), R"({"loyaltyPointsRedeemed": 5.0})",
                  "loyaltyPointsRedeemed"},
    WrongKindCase{"points earned in text", readWrite<BusinessDocument>(), R"({"loyaltyPointsEarned": "5"})",
                  "loyaltyPointsEarned"},
    WrongKindCase{"split cash share in text", readWrite<BusinessDocument>(),
                  R"({"splitPayments": {"Cash": "200", "UPI": 150.5}})", "splitPayments"},
    WrongKindCase{"split payments as a list", readWrite<BusinessDocument>(), R"({"splitPayments": [200]})",
                  "splitPayments"},
    WrongKindCase{"date as a number", readWrite<BusinessDocument>(), R"({"date": 1766000000000})", "date"},
    WrongKindCase{"due date as a number", readWrite<BusinessDocument>(), R"({"dueDate": 5})", "dueDate"},
    WrongKindCase{"ack date as a map", readWrite<BusinessDocument>(), R"({"ackDate": {}})", "ackDate"},
    WrongKindCase{"items as a map", readWrite<BusinessDocument>(), R"({"items": {"id": "line_1"}})", "items"},
    WrongKindCase{"line that is not a map", readWrite<BusinessDocument>(), R"({"items": ["line_1"]})", "items"},
    WrongKindCase{"bad line inside the document", readWrite<BusinessDocument>(), R"({"items": [{"rate": "450"}]})",
                  "rate"},
    WrongKindCase{"bad charge inside the document", readWrite<BusinessDocument>(),
                  R"({"additionalCharges": [{"gstRate": "18"}]})", "gstRate"},
    WrongKindCase{"charges as text", readWrite<BusinessDocument>(), R"({"additionalCharges": "none"})",
                  "additionalCharges"}),
    RecordTest::caseName<WrongKindCase>);

// These are the lenient readings, in contrast to the failures above. An integer is accepted for a
// real and written back with a decimal, and null reads like a missing key, so a null quantity is
// 1.0. Text that is no date gives now for the document's date but null for an optional one. An
// unknown kind becomes saleInvoice, even when it is a number. The offset case shows the shift to
// UTC: 09:30 at +05:30 is 04:00Z. The last column is compact JSON text, so 2 and 2.0 differ.
INSTANTIATE_TEST_SUITE_P(Documents, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"integer quantity is a real", readWrite<DocLineItem>(), R"({"qty": 2})", "qty", "2.0"},
    ReadsAsCase{"null quantity is one", readWrite<DocLineItem>(), R"({"qty": null})", "qty", "1.0"},
    ReadsAsCase{"null serial numbers are empty", readWrite<DocLineItem>(), R"({"serialNumbers": null})",
                "serialNumbers", "[]"},
    ReadsAsCase{"expiry that is no date is absent", readWrite<DocLineItem>(), R"({"expiryDate": "next year"})",
                "expiryDate", "null"},
    ReadsAsCase{"date-only expiry", readWrite<DocLineItem>(), R"({"expiryDate": "2027-06-01"})", "expiryDate",
                "\"2027-06-01T00:00:00.000\""},
    ReadsAsCase{"integer charge amount is a real", readWrite<AdditionalCharge>(), R"({"amount": 50})", "amount",
                "50.0"},
    ReadsAsCase{"integer grand total is a real", readWrite<BusinessDocument>(), R"({"grandTotal": 500})",
                "grandTotal", "500.0"},
    ReadsAsCase{"integer points read", readWrite<BusinessDocument>(), R"({"loyaltyPointsEarned": 5})",
                "loyaltyPointsEarned", "5"},
    ReadsAsCase{"split shares keep stored order as reals", readWrite<BusinessDocument>(),
                R"({"splitPayments": {"Cash": 200, "UPI": 150.5}})", "splitPayments", R"({"Cash":200.0,"UPI":150.5})"},
    ReadsAsCase{"unknown kind is a sale invoice", readWrite<BusinessDocument>(), R"({"docType": "Estimate"})",
                "docType", "\"saleInvoice\""},
    ReadsAsCase{"numeric kind is a sale invoice", readWrite<BusinessDocument>(), R"({"docType": 3})", "docType",
                "\"saleInvoice\""},
    ReadsAsCase{"kind by name", readWrite<BusinessDocument>(), R"({"docType": "deliveryChallan"})", "docType",
                "\"deliveryChallan\""},
    ReadsAsCase{"date that is no date is now", readWrite<BusinessDocument>(), R"({"date": "yesterday"})", "date",
                "\"2026-04-01T09:30:00.000\""},
    ReadsAsCase{"due date that is no date is absent", readWrite<BusinessDocument>(), R"({"dueDate": "soon"})",
                "dueDate", "null"},
    ReadsAsCase{"offset date is held in UTC", readWrite<BusinessDocument>(),
                R"({"date": "2026-04-01T09:30:00+05:30"})", "date", "\"2026-04-01T04:00:00.000Z\""},
    ReadsAsCase{"null items are empty", readWrite<BusinessDocument>(), R"({"items": null})", "items", "[]"},
    ReadsAsCase{"unknown keys are ignored", readWrite<BusinessDocument>(), R"({"colour": 5, "notes": "n"})",
                "notes", "\"n\""}),
    RecordTest::caseName<ReadsAsCase>);

TEST(DocumentForm, WritesExactlyTheKeysInFieldOrder) {
    RecordTest::PinnedClock clock;
    // Only the keys of this form count; the zeros are fillers. A new, renamed or moved field has
    // to be changed here as well.
    const Json expected = RecordTest::form(R"({"id": 0, "firmId": 0, "docNumber": 0, "docType": 0, "date": 0,
        "dueDate": 0, "partyId": 0, "partyName": 0, "partyPhone": 0, "partyGstin": 0, "partyState": 0,
        "partyAddress": 0, "placeOfSupply": 0, "isInterState": 0, "expenseCategory": 0, "items": 0,
        "additionalCharges": 0, "extraDiscount": 0, "roundOff": 0, "tcsPercent": 0, "tcsAmount": 0, "tdsPercent": 0,
        "tdsAmount": 0, "reverseCharge": 0, "subtotal": 0, "totalDiscount": 0, "totalTaxable": 0, "totalCgst": 0,
        "totalSgst": 0, "totalIgst": 0, "totalCess": 0, "grandTotal": 0, "paidAmount": 0, "paymentMode": 0,
        "bankAccountId": 0, "splitPayments": 0, "status": 0, "convertedFromId": 0, "convertedToId": 0,
        "vehicleNo": 0, "eWayBillNo": 0, "eWayBillDate": 0, "transporterName": 0, "lrNumber": 0, "poNumber": 0,
        "irn": 0, "ackNo": 0, "ackDate": 0, "notes": 0, "terms": 0, "isRecurring": 0, "recurringInterval": 0,
        "nextRecurringDate": 0, "loyaltyPointsEarned": 0, "loyaltyPointsRedeemed": 0})");
    // The keys go into lists because comparing lists also checks their order, which comparing
    // sizes or sets would miss.
    std::vector<std::string> keys, expectedKeys;
    const Json written = BusinessDocument{}.toJson();
    for (const auto& [k, v] : written.items()) keys.push_back(k);
    for (const auto& [k, v] : expected.items()) expectedKeys.push_back(k);
    // Guards the expected list itself against a key lost or doubled while editing.
    EXPECT_EQ(expectedKeys.size(), 55u);
    EXPECT_EQ(keys, expectedKeys);
    // For a line only the number of keys is checked here; their names and values are covered by
    // the tables.
    EXPECT_EQ(DocLineItem{}.toJson().size(), 25u);
}

// A record built in code, not read: what the store holds after an edit must survive a save and a load.
TEST(DocumentForm, BuiltRecordSurvivesWriteAndRead) {
    RecordTest::PinnedClock clock;
    BusinessDocument d;
    d.id = QStringLiteral("doc_1");
    d.docType = DocType::creditNote;
    // The last three arguments are seconds, milliseconds and microseconds, so this time is
    // 18:45:01.002003. Losing the microseconds on the way would fail the sameAs check.
    d.date = DateTime::local(2026, 2, 28, 18, 45, 1, 2, 3);
    // One microsecond past midnight in UTC, so both the smallest step and the UTC mark have to
    // survive next to the local date above.
    d.ackDate = DateTime::utc(2026, 3, 1, 0, 0, 0, 0, 1);
    d.splitPayments = {{QStringLiteral("UPI"), 1}, {QStringLiteral("Cash"), 0.1}};
    DocLineItem line;
    line.serialNumbers = {QStringLiteral("b"), QStringLiteral("a")};
    line.expiryDate = DateTime::local(2027, 1, 1);
    d.items = {line, line};
    // This is 2 to the power 32. Cut to 32 bits it would become 0.
    d.loyaltyPointsRedeemed = 4294967296;
    const BusinessDocument back = BusinessDocument::fromJson(d.toJson());
    // Equal text covers every written field, but a field that toJson left out would be missing
    // from both sides. The typed checks below compare the values themselves.
    EXPECT_EQ(dump(back.toJson()), dump(d.toJson()));
    EXPECT_TRUE(back.date.sameAs(d.date));
    // Must stop the test if the date is absent, because the next line dereferences it.
    ASSERT_TRUE(back.ackDate.has_value());
    EXPECT_TRUE(back.ackDate->sameAs(*d.ackDate));
    // A date that was never set must stay absent and not turn into now.
    EXPECT_FALSE(back.dueDate.has_value());
    EXPECT_EQ(back.splitPayments, d.splitPayments);
    EXPECT_EQ(back.items.at(1).serialNumbers, line.serialNumbers);
}

// One row of the balance table: what is owed, when it was due, and the expected balance and
// verdict.
struct OverdueCase {
    const char* name;
    DocType type;
    double grandTotal, paidAmount;
    // Negative means already past due. Without a value the document gets no due date at all.
    std::optional<qint64> dueInMicros;  // from the pinned now
    double balance;
    bool overdue;
};
std::ostream& operator<<(std::ostream& os, const OverdueCase& c) { return os << c.name; }
// GoogleTest builds a new fixture for each case, so the clock is pinned before the body runs and
// released afterwards. Without it, now would move between setting the due date and asking
// isOverdue, and the case due at this very moment would fail.
class DocumentBalance : public ::testing::TestWithParam<OverdueCase> {
    RecordTest::PinnedClock clock_;
};

TEST_P(DocumentBalance, DueAndOverdue) {
    const auto& c = GetParam();
    BusinessDocument d;
    d.docType = c.type;
    d.grandTotal = c.grandTotal;
    d.paidAmount = c.paidAmount;
    if (c.dueInMicros) d.dueDate = AppClock::now().addMicros(*c.dueInMicros);
    // Compared with a tolerance because amounts such as 100 - 99.6 are not exact in binary. The
    // verdict below allows no such slack.
    EXPECT_NEAR(d.balanceDue(), c.balance, 1e-9);
    EXPECT_EQ(d.isOverdue(), c.overdue);
}

// Microseconds in a day: 86400 seconds times one million.
constexpr qint64 day = 86'400'000'000LL;
// Three conditions make a document overdue: its kind can be owed, its due time lies strictly
// before now, and more than fifty paise remain. In doubles 128.02 - 127.52 comes out slightly
// above 0.5, so a bare comparison with 0.5 would wrongly call it overdue, while 0.51 must still
// count. The midnight case goes back 34200 seconds, which is 9.5 hours from 09:30 to 00:00.
// Overpaying gives a balance of 0, not -20, but a negative payment raises it: 1e12 + 5.
INSTANTIATE_TEST_SUITE_P(Documents, DocumentBalance, ::testing::Values(
    OverdueCase{"overpaid has no balance", DocType::saleInvoice, 100, 120, -day, 0, false},
    OverdueCase{"forty paise left is never overdue", DocType::saleInvoice, 100, 99.6, -day, 0.4, false},
    OverdueCase{"exactly fifty paise left is never overdue", DocType::saleInvoice, 100, 99.5, -day, 0.5, false},
    OverdueCase{"sixty paise left past due is overdue", DocType::saleInvoice, 100, 99.4, -day, 0.6, true},
    OverdueCase{"fifty paise that subtract to a hair more are never overdue", DocType::saleInvoice, 128.02, 127.52,
                -day, 0.5, false},
    OverdueCase{"fifty-one paise left past due is overdue", DocType::saleInvoice, 128.02, 127.51, -day, 0.51, true},
    OverdueCase{"due one microsecond ago is overdue", DocType::purchaseBill, 100, 0, -1, 100, true},
    OverdueCase{"due this very moment is not yet overdue", DocType::saleInvoice, 100, 0, 0, 100, false},
    OverdueCase{"due at midnight today is overdue all day", DocType::saleInvoice, 100, 0, -34'200'000'000LL, 100,
                true},
    OverdueCase{"due tomorrow is not overdue", DocType::saleInvoice, 100, 0, day, 100, false},
    OverdueCase{"no due date is never overdue", DocType::saleInvoice, 100, 0, std::nullopt, 100, false},
    OverdueCase{"POS bill past due", DocType::posBill, 100, 0, -day, 100, true},
    OverdueCase{"credit note past due", DocType::creditNote, 100, 0, -day, 100, true},
    OverdueCase{"debit note past due", DocType::debitNote, 100, 0, -day, 100, true},
    OverdueCase{"quotation is never overdue", DocType::estimate, 100, 0, -day, 100, false},
    OverdueCase{"sale order is never overdue", DocType::saleOrder, 100, 0, -day, 100, false},
    OverdueCase{"challan is never overdue", DocType::deliveryChallan, 100, 0, -day, 100, false},
    OverdueCase{"purchase order is never overdue", DocType::purchaseOrder, 100, 0, -day, 100, false},
    OverdueCase{"expense is never overdue", DocType::expense, 100, 0, -day, 100, false},
    OverdueCase{"balance has no upper bound", DocType::saleInvoice, 1e12, -5, -day, 1e12 + 5, true}),
    RecordTest::caseName<OverdueCase>);

// Cost is the sum of quantity × conversion × purchase cost per base unit. The box line is 2.5 × 12
// = 30 units at 25.02, or 750.6, and the free text line adds 0. Profit is 1040.5 - 750.6 = 289.9,
// taken from the taxable total and not the grand total.
TEST(DocumentCost, CostsLinesInBaseUnitsAndProfitIsOverTaxable) {
    BusinessDocument d;
    // A document without lines costs nothing.
    EXPECT_EQ(d.estimatedCost(), 0);
    DocLineItem box;
    box.qty = 2.5;
    box.conversionToBase = 12;
    box.purchaseCostAtSale = 25.02;
    DocLineItem freeText;  // no recorded cost
    freeText.qty = 3;
    d.items = {box, freeText};
    d.totalTaxable = 1040.5;
    EXPECT_DOUBLE_EQ(d.estimatedCost(), 25.02 * 30);
    EXPECT_DOUBLE_EQ(d.estimatedProfit(), 1040.5 - 25.02 * 30);
    d.docType = DocType::expense;  // computed for any kind; callers choose
    EXPECT_DOUBLE_EQ(d.estimatedCost(), 25.02 * 30);
}

TEST(DocumentCopyWith, NoChangesKeepsEveryField) {
    // The form below has no date, so reading it takes now from the clock; pinning keeps that value
    // fixed.
    RecordTest::PinnedClock clock;
    const BusinessDocument before = BusinessDocument::fromJson(RecordTest::form(R"({"id": "doc_1",
        "docType": "proforma", "dueDate": "2026-05-01", "items": [{"id": "line_1", "serialNumbers": ["S"]}],
        "splitPayments": {"UPI": 1, "Cash": 2}, "notes": "n", "loyaltyPointsEarned": 3})"));
    // An empty set of changes must give back the same record, including nested lines, split
    // payments and the optional date.
    EXPECT_EQ(dump(before.copyWith({}).toJson()), dump(before.toJson()));
}

TEST(DocumentCopyWith, ReplacesOnlyWhatItNamesAndCannotClearDates) {
    RecordTest::PinnedClock clock;
    const BusinessDocument before = BusinessDocument::fromJson(RecordTest::form(R"({"id": "doc_1",
        "partyName": "Meera", "dueDate": "2026-05-01", "ackDate": "2026-04-02", "poNumber": "PO/1",
        "recurringInterval": "weekly", "items": [{"id": "line_1"}]})"));
    // In the change set, an empty optional means "not named". Passing nullopt as dueDate therefore
    // leaves 2026-05-01 in place, and copyWith offers no way to remove a date.
    const BusinessDocument after = before.copyWith({.docNumber = QStringLiteral("INV-0102"),
                                                    .docType = DocType::saleOrder,
                                                    .dueDate = std::nullopt,
                                                    .grandTotal = 118,
                                                    .status = QStringLiteral("converted"),
                                                    .eWayBillDate = DateTime::local(2026, 4, 3),
                                                    .isRecurring = true});
    // The expectation starts from the old record and changes only the named keys, so dueDate,
    // ackDate, poNumber and the rest must come through untouched.
    Json expected = before.toJson();
    expected["docNumber"] = "INV-0102";
    expected["docType"] = "saleOrder";
    // Written as a real on purpose: an integer 118 would dump as "118" and not match "118.0".
    expected["grandTotal"] = 118.0;
    expected["status"] = "converted";
    // A local time is stored without the Z that marks UTC.
    expected["eWayBillDate"] = "2026-04-03T00:00:00.000";
    expected["isRecurring"] = true;
    EXPECT_EQ(dump(after.toJson()), dump(expected));
}

TEST(LineCopyWith, NewQuantityKeepsTheOldComputedAmounts) {
    const DocLineItem before = DocLineItem::fromJson(RecordTest::form(fullLine));
    // Quantity goes from 2.5 to 4, yet taxableAmount stays 1013.62 and lineTotal 1079.5, although
    // 4 × 450.5 is already 1802. copyWith does no arithmetic, so a caller who changes the quantity
    // must pass matching amounts too.
    const DocLineItem after = before.copyWith({.qty = 4});
    Json expected = before.toJson();
    expected["qty"] = 4.0;
    EXPECT_EQ(dump(after.toJson()), dump(expected));
}

TEST(LineCopyWith, ReplacesTheThirteenCalculatorFields) {
    const DocLineItem before = DocLineItem::fromJson(RecordTest::form(fullLine));
    // From the rate on, each number is used once, 2 to 11, so two swapped fields would show.
    // Fields outside the thirteen, such as mrp and cessRate, keep their old values.
    const DocLineItem after = before.copyWith({.qty = 1, .unit = QStringLiteral("PCS"), .conversionToBase = 1,
        .rate = 2, .discountPercent = 3, .discountAmount = 4, .gstRate = 5, .taxableAmount = 6, .cgst = 7,
        .sgst = 8, .igst = 9, .cess = 10, .lineTotal = 11});
    Json expected = before.toJson();
    const Json changed = RecordTest::form(R"({"qty": 1.0, "unit": "PCS", "conversionToBase": 1.0,
            "rate": 2.0, "discountPercent": 3.0, "discountAmount": 4.0, "gstRate": 5.0, "taxableAmount": 6.0,
            "cgst": 7.0, "sgst": 8.0, "igst": 9.0, "cess": 10.0, "lineTotal": 11.0})");
    // These keys already exist, so assigning replaces their values and leaves their places in the
    // form, which the text comparison below depends on.
    for (const auto& [key, value] : changed.items()) expected[key] = value;
    EXPECT_EQ(dump(after.toJson()), dump(expected));
}
