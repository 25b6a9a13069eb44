/*
 * Pins how FirmProfile moves between stored JSON and memory, and how it builds the next document
 * number from a prefix and a counter per series. The first tables feed shared suites through
 * readWrite, covering a full form, an empty map, wrong value kinds and converted values. The later
 * tests cover constructor defaults, nextDocNumber, copyWith and non-finite counters. Two sets of
 * defaults must stay apart: an empty map yields no series, while a constructed firm starts with
 * thirteen.
 */
#include <gtest/gtest.h>

#include <limits>

#include "models/doc_type.h"
#include "models/firm_profile.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

namespace {
// What reading an empty map is expected to produce. It differs from a constructed firm: tagline,
// description and terms are blank, the minimum order is 0.0 rather than 500, and both series maps
// are empty.
constexpr const char* emptyFirm = R"({"id": "firm_1", "name": "My Business", "tagline": "", "gstin": "",
    "pan": "", "phone": "", "email": "", "website": "", "address": "", "state": "Maharashtra", "stateCode": "27",
    "pincode": "", "businessType": "Wholesale & Retail", "industry": "General Trading", "gstRegType": "Regular",
    "upiId": "", "upiPayeeName": "", "bankName": "", "bankAccountNo": "", "bankIfsc": "", "bankBranch": "",
    "signatureText": "Authorized Signatory", "termsAndConditions": "", "defaultInvoiceTheme": "tamberlo_signature",
    "invoiceAccentHex": 4279080072, "thermalSizeMm": 80, "enableBatchExpiry": true, "enableSerialImei": true,
    "enableGodowns": true, "enableSecondaryUnit": true, "enableWholesalePricing": true, "enableCreditLimit": true,
    "enableLoyaltyPoints": true, "enableTcsTds": true, "enableEWayBill": true, "enableEInvoice": true,
    "enableOnlineStore": true, "enableRoundOff": true, "onlineStoreSlug": "tamberlo-store",
    "onlineStoreDescription": "", "onlineStoreMinOrder": 0.0, "onlineStoreDeliveryCharge": 0.0, "prefixes": {},
    "nextNumbers": {}})";

// Values differ from the defaults wherever that helps, so a field that is dropped or read under
// the wrong key shows up. Neighbouring switches mostly alternate for the same reason. The account
// number's leading zeros survive only as text, 4294967295 does not fit a signed 32-bit integer,
// and the counter 9000000000 needs 64 bits.
constexpr const char* fullFirm = R"({"id": "firm_1766000000000", "name": "Saraswati Book Depot",
    "tagline": "Books since 1952", "gstin": "29ABCDE1234F1Z5", "pan": "ABCDE1234F", "phone": "98200 22222",
    "email": "books@saraswati.example", "website": "saraswati.example", "address": "12 MG Road\nBengaluru",
    "state": "Karnataka", "stateCode": "29", "pincode": "560001", "businessType": "Retail",
    "industry": "Publishing", "gstRegType": "Unregistered", "upiId": "saraswati@upi", "upiPayeeName": "Saraswati",
    "bankName": "State Bank", "bankAccountNo": "000123456789", "bankIfsc": "SBIN0000813", "bankBranch": "MG Road",
    "signatureText": "Proprietor", "termsAndConditions": "No returns.", "defaultInvoiceTheme": "classic_ledger",
    "invoiceAccentHex": 4294967295, "thermalSizeMm": 58, "enableBatchExpiry": false, "enableSerialImei": true,
    "enableGodowns": false, "enableSecondaryUnit": true, "enableWholesalePricing": false, "enableCreditLimit": true,
    "enableLoyaltyPoints": false, "enableTcsTds": true, "enableEWayBill": false, "enableEInvoice": true,
    "enableOnlineStore": false, "enableRoundOff": false, "onlineStoreSlug": "", "onlineStoreDescription": "Order!",
    "onlineStoreMinOrder": 250.5, "onlineStoreDeliveryCharge": 40.0,
    "prefixes": {"posBill": "", "saleInvoice": "SBD/26/", "legacy": "OLD-"},
    "nextNumbers": {"payment_out": 9000000000, "saleInvoice": 10250, "legacy": -3}})";
}  // namespace

// The one form serves as both input and expected output. Its posBill prefix is empty rather than
// absent, and its "legacy" series matches no document kind; both have to be kept.
INSTANTIATE_TEST_SUITE_P(Firm, StoredFormRoundTrip, ::testing::Values(
    FormCase{"branch with series out of order, an unknown series and a 64-bit counter",
             readWrite<FirmProfile>(), fullFirm}),
    RecordTest::caseName<FormCase>);

// This guards the reading defaults only; the constructor's own defaults are checked separately in
// FirmForm.
INSTANTIATE_TEST_SUITE_P(Firm, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"firm_1 My Business with every switch on and no series", readWrite<FirmProfile>(), emptyFirm}),
    RecordTest::caseName<DefaultsCase>);

// The last column is the key the failure must name. For a bad value inside a map that is the outer
// key: a numeric saleInvoice prefix is reported as "prefixes". Whole-number fields are strict, so
// 80.0 is refused for thermalSizeMm even though it equals 80, whereas counters accept reals.
INSTANTIATE_TEST_SUITE_P(Firm, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"numeric pincode", readWrite<FirmProfile>(), R"({"pincode": 560001})", "pincode"},
    WrongKindCase{"switch in text", readWrite<FirmProfile>(), R"({"enableRoundOff": "true"})", "enableRoundOff"},
    WrongKindCase{"switch as a number", readWrite<FirmProfile>(), R"({"enableGodowns": 1})", "enableGodowns"},
    WrongKindCase{"real accent colour", readWrite<FirmProfile>(), R"({"invoiceAccentHex": 4279080072.0})",
                  "invoiceAccentHex"},
    WrongKindCase{"accent colour in text", readWrite<FirmProfile>(), R"({"invoiceAccentHex": "0xFF0D9488"})",
                  "invoiceAccentHex"},
    WrongKindCase{"real roll width", readWrite<FirmProfile>(), R"({"thermalSizeMm": 80.0})", "thermalSizeMm"},
    WrongKindCase{"roll width in text", readWrite<FirmProfile>(), R"({"thermalSizeMm": "80"})", "thermalSizeMm"},
    WrongKindCase{"minimum order in text", readWrite<FirmProfile>(), R"({"onlineStoreMinOrder": "500"})",
                  "onlineStoreMinOrder"},
    WrongKindCase{"delivery charge as a flag", readWrite<FirmProfile>(), R"({"onlineStoreDeliveryCharge": true})",
                  "onlineStoreDeliveryCharge"},
    WrongKindCase{"prefix as a number", readWrite<FirmProfile>(), R"({"prefixes": {"saleInvoice": 5}})", "prefixes"},
    WrongKindCase{"prefixes as a list", readWrite<FirmProfile>(), R"({"prefixes": ["INV-"]})", "prefixes"},
    WrongKindCase{"counter in text", readWrite<FirmProfile>(), R"({"nextNumbers": {"saleInvoice": "101"}})",
                  "nextNumbers"},
    WrongKindCase{"counter as a flag", readWrite<FirmProfile>(), R"({"nextNumbers": {"saleInvoice": true}})",
                  "nextNumbers"},
    WrongKindCase{"counters as a list", readWrite<FirmProfile>(), R"({"nextNumbers": [101]})", "nextNumbers"},
    WrongKindCase{"counters as a number", readWrite<FirmProfile>(), R"({"nextNumbers": 101})", "nextNumbers"}),
    RecordTest::caseName<WrongKindCase>);

// The last column is the text of the value after reading and writing. Real counters lose their
// fraction toward zero, so 101.9 gives 101 and -2.5 gives -2. Values outside the 64-bit range stop
// at its ends, because converting such a double to an integer is undefined in C++.
// 9223372036854775808.0 is the edge case, exactly one above the maximum. The unsigned
// 18446744073709551615 would turn into -1 under a plain cast. The two-series row also shows that
// stored order is kept, as saleInvoice stays ahead of posBill.
INSTANTIATE_TEST_SUITE_P(Firm, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"whole real counter", readWrite<FirmProfile>(), R"({"nextNumbers": {"saleInvoice": 101.0}})",
                "nextNumbers", R"({"saleInvoice":101})"},
    ReadsAsCase{"fractional counter is truncated", readWrite<FirmProfile>(),
                R"({"nextNumbers": {"saleInvoice": 101.9, "posBill": 101.7}})", "nextNumbers",
                R"({"saleInvoice":101,"posBill":101})"},
    ReadsAsCase{"negative fractional counter truncates toward zero", readWrite<FirmProfile>(),
                R"({"nextNumbers": {"expense": -2.5}})", "nextNumbers", R"({"expense":-2})"},
    ReadsAsCase{"huge real counter is clamped", readWrite<FirmProfile>(), R"({"nextNumbers": {"expense": 1e300}})",
                "nextNumbers", R"({"expense":9223372036854775807})"},
    ReadsAsCase{"two to the 63 is clamped", readWrite<FirmProfile>(),
                R"({"nextNumbers": {"expense": 9223372036854775808.0}})", "nextNumbers",
                R"({"expense":9223372036854775807})"},
    ReadsAsCase{"huge negative real counter is clamped", readWrite<FirmProfile>(),
                R"({"nextNumbers": {"expense": -1e300}})", "nextNumbers", R"({"expense":-9223372036854775808})"},
    ReadsAsCase{"unsigned counter beyond 64 bits is clamped", readWrite<FirmProfile>(),
                R"({"nextNumbers": {"expense": 18446744073709551615}})", "nextNumbers",
                R"({"expense":9223372036854775807})"},
    ReadsAsCase{"integer minimum order is a real", readWrite<FirmProfile>(), R"({"onlineStoreMinOrder": 500})",
                "onlineStoreMinOrder", "500.0"},
    ReadsAsCase{"accent colour beyond 32 bits", readWrite<FirmProfile>(), R"({"invoiceAccentHex": 4279080072})",
                "invoiceAccentHex", "4279080072"},
    ReadsAsCase{"null counters are empty", readWrite<FirmProfile>(), R"({"nextNumbers": null})", "nextNumbers",
                "{}"}),
    RecordTest::caseName<ReadsAsCase>);

// Starts from a constructed firm rather than a stored form, setting only id and name, so
// everything else written comes from the constructor.
TEST(FirmForm, ConstructorDefaultsWriteTheDefaultSeries) {
    FirmProfile f;
    f.id = QStringLiteral("firm_2");
    f.name = QStringLiteral("Branch");
    const Json j = f.toJson();
    // Counts every top-level key, so a field added to the written form must be reflected here and
    // in emptyFirm.
    EXPECT_EQ(j.size(), 44u);
    // Read as 64-bit because 4279080072 is above the signed 32-bit maximum of 2147483647.
    EXPECT_EQ(j["invoiceAccentHex"].get<std::int64_t>(), 4279080072);
    EXPECT_EQ(j["tagline"], "GST Billing & Accounting Excellence");
    EXPECT_EQ(j["onlineStoreMinOrder"].get<double>(), 500);
    EXPECT_EQ(j["onlineStoreDescription"], "Order directly from our live GST inventory catalog.");
    EXPECT_EQ(j["termsAndConditions"],
              "1. Goods once sold will not be taken back.\n"
              "2. Interest @18% p.a. will be charged if payment is not made within due date.\n"
              "3. Subject to local jurisdiction only.");
    // Comparing dumped text pins the order of the series as well as their values. After the eleven
    // document kinds come payment_in and payment_out, which are series without a DocType.
    EXPECT_EQ(dump(j["prefixes"]), R"({"saleInvoice":"INV-","posBill":"POS-","estimate":"EST-","proforma":"PI-",)"
                                   R"("saleOrder":"SO-","deliveryChallan":"DC-","creditNote":"CN-",)"
                                   R"("purchaseBill":"PUR-","purchaseOrder":"PO-","debitNote":"DN-",)"
                                   R"("expense":"EXP-","payment_in":"REC-","payment_out":"PAY-"})");
    // These are the next numbers to hand out, not the last ones used: saleInvoice at 101 formats
    // as INV-0101.
    EXPECT_EQ(dump(j["nextNumbers"]), R"({"saleInvoice":101,"posBill":1001,"estimate":21,"proforma":11,)"
                                      R"("saleOrder":31,"deliveryChallan":15,"creditNote":5,"purchaseBill":51,)"
                                      R"("purchaseOrder":18,"debitNote":4,"expense":40,"payment_in":201,)"
                                      R"("payment_out":121})");
    // Every kind has a series under its own name.
    for (const DocType type : allDocTypes) EXPECT_TRUE(f.prefixes.contains(docTypeName(type))) << type;
    // Written defaults must survive a read. If a key were left out on writing, the differing
    // empty-map default would replace it, for instance a minimum order of 0.0 in place of 500.
    EXPECT_EQ(dump(FirmProfile::fromJson(j).toJson()), dump(j));
}

// The expected number is the complete text, prefix included.
struct SeriesCase {
    const char* name;
    const char* stored;  // a firm's stored form; null: a firm built with the constructor defaults
    const char* series;
    const char* number;
};
std::ostream& operator<<(std::ostream& os, const SeriesCase& c) { return os << c.name; }
class FirmSeries : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(FirmSeries, FormatsTheNextNumber) {
    const auto& c = GetParam();
    // A null pointer and "{}" are different cases: the first gives the constructor's series and
    // INV-0101, the second gives empty maps and DOC-0001.
    const FirmProfile firm = c.stored ? FirmProfile::fromJson(RecordTest::form(c.stored)) : FirmProfile{};
    EXPECT_EQ(firm.nextDocNumber(QString::fromUtf8(c.series)), c.number);
    // Asking again must give the same text, since nextDocNumber only reads the counter; advancing
    // it is left to the caller, as the copyWith test does.
    EXPECT_EQ(firm.nextDocNumber(QString::fromUtf8(c.series)), c.number) << "a preview advanced the series";
}

// Prefix and counter fall back separately: an absent prefix becomes "DOC-" and an absent counter
// becomes 1. An empty prefix counts as present, so counter 7 gives "0007", while with no prefix at
// all it gives "DOC-0007". Four digits is a minimum width, not a limit: 10250 is printed whole.
// Lookup is case-sensitive, so a "SaleInvoice" prefix does not serve "saleInvoice".
INSTANTIATE_TEST_SUITE_P(Firm, FirmSeries, ::testing::Values(
    SeriesCase{"default firm sale invoice", nullptr, "saleInvoice", "INV-0101"},
    SeriesCase{"default firm POS bill", nullptr, "posBill", "POS-1001"},
    SeriesCase{"default firm receipt", nullptr, "payment_in", "REC-0201"},
    SeriesCase{"default firm payment out", nullptr, "payment_out", "PAY-0121"},
    SeriesCase{"default firm debit note", nullptr, "debitNote", "DN-0004"},
    SeriesCase{"default firm unknown series", nullptr, "journal", "DOC-0001"},
    SeriesCase{"firm read from nothing sale invoice", "{}", "saleInvoice", "DOC-0001"},
    SeriesCase{"firm read from nothing receipt", "{}", "payment_in", "DOC-0001"},
    SeriesCase{"prefix without counter", R"({"prefixes": {"expense": "EXP-"}})", "expense", "EXP-0001"},
    SeriesCase{"counter with empty prefix", R"({"prefixes": {"expense": ""}, "nextNumbers": {"expense": 7}})",
               "expense", "0007"},
    SeriesCase{"counter without prefix", R"({"nextNumbers": {"expense": 7}})", "expense", "DOC-0007"},
    SeriesCase{"long counter is not cut", R"({"prefixes": {"saleInvoice": "INV-"},
        "nextNumbers": {"saleInvoice": 10250}})", "saleInvoice", "INV-10250"},
    SeriesCase{"clamped counter prints whole", R"({"nextNumbers": {"saleInvoice": 1e300}})", "saleInvoice",
               "DOC-9223372036854775807"},
    SeriesCase{"series keys are exact", R"({"prefixes": {"SaleInvoice": "X-"}})", "saleInvoice", "DOC-0001"}),
    RecordTest::caseName<SeriesCase>);

// Builds the expected result by patching the JSON of the original, so a field that copyWith alters
// by accident shows up without being listed here.
TEST(FirmCopyWith, ReplacesNamedFieldsAndKeepsTheRest) {
    const FirmProfile before = FirmProfile::fromJson(RecordTest::form(fullFirm));
    Json expected = before.toJson();
    // With no fields named, the copy must write exactly what the source writes.
    EXPECT_EQ(dump(before.copyWith({}).toJson()), dump(expected));

    // Counters are passed as a whole map, so the change starts from a full copy and raises one
    // entry from 10250 to 10251. The payment_out and legacy counters travel along unchanged.
    OrderedMap<QString, qint64> advanced = before.nextNumbers;
    advanced[QStringLiteral("saleInvoice")] += 1;
    // Designated initialisers must follow the declaration order of the members, so a new field has
    // to be inserted at its matching place. Setting enableEInvoice to false checks that an
    // explicit false is told apart from a field left out.
    const FirmProfile after = before.copyWith({.name = QStringLiteral("Renamed"),
                                               .invoiceAccentHex = 0xFF047857,
                                               .enableEInvoice = false,
                                               .onlineStoreSlug = QStringLiteral("saraswati"),
                                               .nextNumbers = advanced});
    // Assigning to existing keys leaves them in place, which matters because the comparison below
    // is on dumped text. 4278483031 is 0xFF047857 in decimal.
    expected["name"] = "Renamed";
    expected["invoiceAccentHex"] = 4278483031;
    expected["enableEInvoice"] = false;
    expected["onlineStoreSlug"] = "saraswati";
    expected["nextNumbers"]["saleInvoice"] = 10251;
    EXPECT_EQ(dump(after.toJson()), dump(expected));
    // The pair shows that the copy owns its counters: it moves on to 10251 while the source still
    // previews 10250.
    EXPECT_EQ(after.nextDocNumber(QStringLiteral("saleInvoice")), "SBD/26/10251");
    EXPECT_EQ(before.nextDocNumber(QStringLiteral("saleInvoice")), "SBD/26/10250");
}

// Stored text cannot carry them, but a form built in code (a cloud row, a migration) can.
TEST(FirmForm, NonFiniteCountersAreClampedNotCast) {
    // Builds the form directly as JSON values, bypassing the parser; indexing the absent
    // "nextNumbers" key creates the inner map.
    Json stored = Json::object();
    stored["nextNumbers"]["saleInvoice"] = std::numeric_limits<double>::infinity();
    stored["nextNumbers"]["posBill"] = -std::numeric_limits<double>::infinity();
    // NaN compares false with both bounds, so a range check alone would let it through to the
    // integer conversion.
    stored["nextNumbers"]["expense"] = std::numeric_limits<double>::quiet_NaN();
    const FirmProfile firm = FirmProfile::fromJson(stored);
    // Infinities end at the matching limit of qint64, just as 1e300 and -1e300 do in the
    // stored-value table.
    EXPECT_EQ(firm.nextNumbers.value(QStringLiteral("saleInvoice")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(firm.nextNumbers.value(QStringLiteral("posBill")), std::numeric_limits<qint64>::min());
    // NaN has no nearest limit; the series prints 0001, the same number as one with no counter,
    // and "DOC-" appears because the form holds no prefixes.
    EXPECT_EQ(firm.nextDocNumber(QStringLiteral("expense")), "DOC-0001");
}
