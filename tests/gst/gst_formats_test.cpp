/*
 * Pins the exact output of GstCalculator: e-invoice JSON, the GSTR-1 return, generated IRN,
 * acknowledgement and e-way bill numbers, and UPI payment links. Documents made with line() and
 * document() go through the calculator's own arithmetic first, so the expected texts check those
 * sums as well as the formatting. The fixtures return fresh values on each call, so a test can
 * blank or change a field in its copy without touching another test. Full-text tests fix the whole
 * layout, while the smaller ones vary one input and look at the fields that depend on it.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "utils/clock.h"
#include "gst/gst_calculator.h"

namespace {

// The seller behind the expected texts. The GSTIN starts with the same 27 as the state code, and
// round-off is on, which is why b2bInvoice() totals 1233.0 and not 1233.1. The payee name stays
// empty, so a UPI link uses the firm name unless a test sets a payee.
FirmProfile fixtureFirm() {
    FirmProfile firm;
    firm.id = QStringLiteral("firm_1");
    firm.name = QStringLiteral("Tamberlo Books");
    firm.gstin = QStringLiteral("27AAAPL1234C1Z5");
    firm.address = QStringLiteral("12 MG Road, Pune");
    firm.state = QStringLiteral("Maharashtra");
    firm.stateCode = QStringLiteral("27");
    firm.pincode = QStringLiteral("411001");
    firm.gstRegType = QStringLiteral("Regular");
    firm.enableRoundOff = true;
    firm.upiId = QStringLiteral("tamberlo@okbank");
    firm.upiPayeeName = QString();
    return firm;
}

// Returns the line with its amounts already worked out. interState picks IGST or the CGST and SGST
// pair, and the final false means the rate has no tax in it. For example, 2 at 590 less 10 % is
// 1180 - 118 = 1062 taxable, and 5 % of that is 53.10 of tax. The id is made from the name, so two
// lines with one name share an id.
DocLineItem line(const char* name, const char* hsn, double qty, const char* unit, double rate, double gstRate,
                 bool interState, double discountPercent = 0, bool isService = false) {
    DocLineItem l;
    l.id = QStringLiteral("line_%1").arg(QString::fromUtf8(name));
    l.name = QString::fromUtf8(name);
    l.hsnSac = QString::fromUtf8(hsn);
    l.qty = qty;
    l.unit = QString::fromUtf8(unit);
    l.rate = rate;
    l.gstRate = gstRate;
    l.discountPercent = discountPercent;
    l.isService = isService;
    return GstCalculator::calculateLine(l, interState, false);
}

// Joins finished lines into a document and lets recalculateDocument() fill in the totals. Pass the
// same interState that the lines were made with, because line() has already split their tax.
// Anything a test sets on the result afterwards plays no part in these totals.
BusinessDocument document(DocType kind, const char* number, const DateTime& date, std::vector<DocLineItem> lines,
                          bool interState, const char* partyGstin, const char* partyState) {
    BusinessDocument d;
    d.id = QStringLiteral("doc_%1").arg(QString::fromUtf8(number));
    d.docNumber = QString::fromUtf8(number);
    d.docType = kind;
    d.date = date;
    d.partyName = QStringLiteral("Lakshmi Traders");
    d.partyGstin = QString::fromUtf8(partyGstin);
    d.partyState = QString::fromUtf8(partyState);
    d.partyAddress = QStringLiteral("4 Residency Road, Bengaluru");
    d.isInterState = interState;
    d.items = std::move(lines);
    return GstCalculator::recalculateDocument(d, fixtureFirm());
}

BusinessDocument b2bInvoice() {
    BusinessDocument d = document(DocType::saleInvoice, "INV-0101", DateTime::local(2026, 4, 1, 9, 30),
                                  {line("Paperback Novel", "4901", 2, "PCS", 590, 5, true, 10),
                                   line("Gift Wrap Service", "9985", 1, "NOS", 100, 18, true, 0, true)},
                                  true, "29ABCDE1234F1Z5", "Karnataka");
    // These stamps must reach the JSON as they stand. They differ from what the generators give
    // for this document, so a builder that always generated its own would fail the full-text test.
    d.irn = QStringLiteral("4f1c0e7d2b9a8c6e5d4f3a2b1c0d9e8f7a6b5c4d3e2f1a0b9c8d7e6f5a4b3c2d");
    d.ackNo = QStringLiteral("112610000000001");
    d.ackDate = DateTime::local(2026, 4, 1, 10, 0);
    return d;
}

// The comparison is on text, so key order, the two-space indent and number form matter: amounts
// print with a decimal point, Pin is a bare integer and state codes are strings. Dates are day
// first with a two-digit year. The totals follow from the lines: 1062 + 100 = 1162 taxable and
// 53.10 + 18 = 71.10 IGST make 1233.10, which rounds to 1233 with a round-off of -0.1.
TEST(EInvoiceJson, WritesTheFixtureKeyByKey) {
    const Json j = GstCalculator::buildEInvoiceJson(b2bInvoice(), fixtureFirm());
    EXPECT_EQ(JsonIo::dump(j, 2), R"({
  "Version": "1.1",
  "Irn": "4f1c0e7d2b9a8c6e5d4f3a2b1c0d9e8f7a6b5c4d3e2f1a0b9c8d7e6f5a4b3c2d",
  "AckNo": "112610000000001",
  "AckDt": "2026-04-01T10:00:00.000",
  "TranDtls": {
    "TaxSch": "GST",
    "SupTyp": "B2B",
    "RegRev": "N"
  },
  "DocDtls": {
    "Typ": "INV",
    "No": "INV-0101",
    "Dt": "01/04/26"
  },
  "SellerDtls": {
    "Gstin": "27AAAPL1234C1Z5",
    "LglNm": "Tamberlo Books",
    "Addr1": "12 MG Road, Pune",
    "Loc": "Maharashtra",
    "Pin": 411001,
    "Stcd": "27"
  },
  "BuyerDtls": {
    "Gstin": "29ABCDE1234F1Z5",
    "LglNm": "Lakshmi Traders",
    "Pos": "29",
    "Addr1": "4 Residency Road, Bengaluru",
    "Stcd": "29"
  },
  "ItemList": [
    {
      "SlNo": "1",
      "PrdDesc": "Paperback Novel",
      "IsServc": "N",
      "HsnCd": "4901",
      "Qty": 2.0,
      "Unit": "PCS",
      "UnitPrice": 590.0,
      "TotAmt": 1180.0,
      "Discount": 118.0,
      "AssAmt": 1062.0,
      "GstRt": 5.0,
      "CgstAmt": 0.0,
      "SgstAmt": 0.0,
      "IgstAmt": 53.1,
      "CesAmt": 0.0,
      "TotItemVal": 1115.1
    },
    {
      "SlNo": "2",
      "PrdDesc": "Gift Wrap Service",
      "IsServc": "Y",
      "HsnCd": "9985",
      "Qty": 1.0,
      "Unit": "NOS",
      "UnitPrice": 100.0,
      "TotAmt": 100.0,
      "Discount": 0.0,
      "AssAmt": 100.0,
      "GstRt": 18.0,
      "CgstAmt": 0.0,
      "SgstAmt": 0.0,
      "IgstAmt": 18.0,
      "CesAmt": 0.0,
      "TotItemVal": 118.0
    }
  ],
  "ValDtls": {
    "AssVal": 1162.0,
    "CgstVal": 0.0,
    "SgstVal": 0.0,
    "IgstVal": 71.1,
    "CesVal": 0.0,
    "RndOffAmt": -0.1,
    "TotInvVal": 1233.0
  }
})");
}

TEST(EInvoiceJson, FillsMissingStampsWithoutChangingTheDocument) {
    BusinessDocument d = b2bInvoice();
    d.irn.clear();
    d.ackNo.clear();
    d.ackDate.reset();
    // AckDt falls back to the current time, so the clock has to be fixed to give a known text. The
    // 250 milliseconds show that the fraction is written and not cut to .000.
    AppClock::setForTesting([] { return DateTime::local(2026, 4, 2, 11, 15, 30, 250); });
    const Json j = GstCalculator::buildEInvoiceJson(d, fixtureFirm());
    // The override is cleared straight after the build, before any check, so that the fixed time
    // stays confined to this one call.
    AppClock::setForTesting({});
    // d still has no stamps at this point, so the generators see the same input as the builder did
    // and must agree with it.
    EXPECT_EQ(j["Irn"], GstCalculator::generateIrnHash(d, fixtureFirm()).toStdString());
    EXPECT_EQ(j["AckNo"], GstCalculator::generateAckNumber(d).toStdString());
    EXPECT_EQ(j["AckDt"], "2026-04-02T11:15:30.250");
    // The builder may put generated stamps in its output only; writing them back would make an
    // unsaved number look like part of the document.
    EXPECT_TRUE(d.irn.isEmpty());
    EXPECT_TRUE(d.ackNo.isEmpty());
}

// Covers the branches that b2bInvoice() does not reach. With no GSTIN the buyer is written as URP
// and the supply as B2C, and the place of supply has to come from the state name: Goa gives 30.
TEST(EInvoiceJson, UnregisteredBuyerAndCreditNoteAndReverseCharge) {
    BusinessDocument note = document(DocType::creditNote, "CN-0005", DateTime::local(2026, 4, 3),
                                     {line("Returned Novel", "", 1, "PCS", 50, 5, false)}, false, "", "Goa");
    note.reverseCharge = true;
    const Json j = GstCalculator::buildEInvoiceJson(note, fixtureFirm());
    EXPECT_EQ(j["DocDtls"]["Typ"], "CRN");
    EXPECT_EQ(j["TranDtls"]["SupTyp"], "B2C");
    EXPECT_EQ(j["TranDtls"]["RegRev"], "Y");
    EXPECT_EQ(j["BuyerDtls"]["Gstin"], "URP");
    EXPECT_EQ(j["BuyerDtls"]["Pos"], "30");

    // A bill with no lines, no buyer GSTIN and no state must still build, and a POS bill shares
    // the type code INV with a sale invoice.
    const BusinessDocument pos = document(DocType::posBill, "POS-1001", DateTime::local(2026, 4, 3), {}, false, "", "");
    EXPECT_EQ(GstCalculator::buildEInvoiceJson(pos, fixtureFirm())["DocDtls"]["Typ"], "INV");
}

// One pincode as typed in the firm profile and the number expected in the JSON, where 400001 is
// the fallback.
struct PinCase { const char* name; const char* pincode; qint64 pin; };
// Without this operator GoogleTest would print a failing parameter as raw bytes. The other case
// types in these tests have one for the same reason.
std::ostream& operator<<(std::ostream& os, const PinCase& c) { return os << c.name; }
class SellerPin : public ::testing::TestWithParam<PinCase> {};
TEST_P(SellerPin, ReadsAWholeNumberOrFallsBack) {
    FirmProfile firm = fixtureFirm();
    firm.pincode = QString::fromUtf8(GetParam().pincode);
    const Json j = GstCalculator::buildEInvoiceJson(b2bInvoice(), firm);
    // Checked before reading, since get() would also convert a floating-point number and hide a
    // wrong JSON type.
    ASSERT_TRUE(j["SellerDtls"]["Pin"].is_number_integer());
    EXPECT_EQ(j["SellerDtls"]["Pin"].get<qint64>(), GetParam().pin);
}
// Only text that is a number as a whole is used: the space in "560 001" is not removed, and twenty
// nines do not fit in 64 bits, so both give 400001. The name function must return letters, digits
// and underscores only, as GoogleTest rejects other characters.
INSTANTIATE_TEST_SUITE_P(Gst, SellerPin, ::testing::Values(
    PinCase{"six_digits", "560001", 560001}, PinCase{"space_inside", "560 001", 400001},
    PinCase{"empty", "", 400001}, PinCase{"letters", "PUNE", 400001},
    PinCase{"beyond_64_bits", "99999999999999999999", 400001}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return std::string(info.param.name); });

// ---- GSTR-1 ----

std::vector<BusinessDocument> returnFixture() {
    // Made large on purpose: 100 at 100 is 10000 taxable under code 4901. That row is expected to
    // show 1362, so counting a cancelled document would be plain to see.
    BusinessDocument cancelled = document(DocType::saleInvoice, "INV-0102", DateTime::local(2026, 4, 4),
                                          {line("Paperback Novel", "4901", 100, "PCS", 100, 5, false)}, false, "", "Maharashtra");
    cancelled.status = QStringLiteral("cancelled");
    return {
        b2bInvoice(),
        document(DocType::posBill, "POS-1001", DateTime::local(2026, 4, 2, 18, 45),
                 {line("Paperback Novel", "4901", 3, "BOX", 100, 0, false)}, false, "", "Maharashtra"),
        document(DocType::creditNote, "CN-0005", DateTime::local(2026, 4, 3),
                 {line("Returned Novel", "", 1, "PCS", 50, 5, false)}, false, " 29ABCDE1234F1Z5 ", "Karnataka"),
        cancelled,
        document(DocType::purchaseBill, "PUR-0051", DateTime::local(2026, 4, 5),
                 {line("Ruled Register", "4820", 10, "PCS", 20, 12, false)}, false, "27BBBBB2222B1Z5", "Maharashtra"),
    };
}

// Buyers with a GSTIN go to b2b, the credit note to cdnr and the POS bill to b2cs. HSN rows merge
// lines by code in order of first appearance: 4901 has 2 + 3 = 5 pieces and 1062 + 300 = 1362
// taxable, and a line without a code is listed under N/A. The credit note shows the two levels of
// rounding: its entry has the rounded total 53.0, its HSN row the line total 52.5.
TEST(Gstr1Json, WritesTheFixtureKeyByKey) {
    const Json j = GstCalculator::buildGstr1Json(fixtureFirm(), returnFixture(), DateTime::local(2026, 4, 15));
    EXPECT_EQ(JsonIo::dump(j, 2), R"({
  "gstin": "27AAAPL1234C1Z5",
  "fp": "042026",
  "b2b": [
    {
      "ctin": "29ABCDE1234F1Z5",
      "inum": "INV-0101",
      "idt": "01/04/26",
      "val": 1233.0,
      "pos": "29",
      "txval": 1162.0,
      "camt": 0.0,
      "samt": 0.0,
      "iamt": 71.1
    }
  ],
  "b2cl": [],
  "b2cs": [
    {
      "inum": "POS-1001",
      "idt": "02/04/26",
      "pos": "27",
      "txval": 300.0,
      "camt": 0.0,
      "samt": 0.0,
      "iamt": 0.0,
      "val": 300.0
    }
  ],
  "cdnr": [
    {
      "ctin": " 29ABCDE1234F1Z5 ",
      "nt_num": "CN-0005",
      "nt_dt": "03/04/26",
      "val": 53.0,
      "txval": 50.0,
      "camt": 1.25,
      "samt": 1.25,
      "iamt": 0.0
    }
  ],
  "hsn": {
    "data": [
      {
        "hsn_sc": "4901",
        "desc": "Paperback Novel",
        "uqc": "PCS",
        "qty": 5.0,
        "val": 1415.1,
        "txval": 1362.0,
        "iamt": 53.1,
        "camt": 0.0,
        "samt": 0.0,
        "csamt": 0.0
      },
      {
        "hsn_sc": "9985",
        "desc": "Gift Wrap Service",
        "uqc": "NOS",
        "qty": 1.0,
        "val": 118.0,
        "txval": 100.0,
        "iamt": 18.0,
        "camt": 0.0,
        "samt": 0.0,
        "csamt": 0.0
      },
      {
        "hsn_sc": "N/A",
        "desc": "Returned Novel",
        "uqc": "PCS",
        "qty": 1.0,
        "val": 52.5,
        "txval": 50.0,
        "iamt": 0.0,
        "camt": 1.25,
        "samt": 1.25,
        "csamt": 0.0
      },
      {
        "hsn_sc": "4820",
        "desc": "Ruled Register",
        "uqc": "PCS",
        "qty": 10.0,
        "val": 224.0,
        "txval": 200.0,
        "iamt": 0.0,
        "camt": 12.0,
        "samt": 12.0,
        "csamt": 0.0
      }
    ]
  }
})");
}

// The sections must be present as empty arrays, not left out. No date is passed and no clock is
// set, so the period 032026 comes from the default argument's handling.
TEST(Gstr1Json, EmptyListGivesEmptySectionsAndTheDefaultPeriod) {
    const Json j = GstCalculator::buildGstr1Json(fixtureFirm(), std::vector<BusinessDocument>{});
    EXPECT_EQ(JsonIo::dump(j), R"({"gstin":"27AAAPL1234C1Z5","fp":"032026","b2b":[],"b2cl":[],"b2cs":[],"cdnr":[],"hsn":{"data":[]}})");
}

// Sets the grand total by hand and skips recalculateDocument(), because round-off would turn
// 250000.01 into 250000 and lose the case just above the limit. There are no lines, so only the
// choice of section can be tested with it.
BusinessDocument b2cWithTotal(double grandTotal, bool interState) {
    BusinessDocument d;
    d.docType = DocType::saleInvoice;
    d.docNumber = QStringLiteral("INV-0200");
    d.date = DateTime::local(2026, 3, 10);
    d.partyState = QStringLiteral("Goa");
    d.isInterState = interState;
    d.grandTotal = grandTotal;
    d.partyGstin = QStringLiteral("   ");  // blank counts as no GSTIN
    return d;
}

// A total, the inter-state flag and the one section that should receive the invoice.
struct SectionCase { const char* name; double grandTotal; bool interState; const char* section; };
std::ostream& operator<<(std::ostream& os, const SectionCase& c) { return os << c.name; }
class Gstr1Section : public ::testing::TestWithParam<SectionCase> {};
// Looks at all four sections, so an invoice that lands in the right one but is also repeated in
// another fails.
TEST_P(Gstr1Section, LargeInterStateB2cGoesToB2cl) {
    const auto& c = GetParam();
    const Json j = GstCalculator::buildGstr1Json(fixtureFirm(), std::vector{b2cWithTotal(c.grandTotal, c.interState)});
    for (const char* section : {"b2b", "b2cl", "b2cs", "cdnr"}) {
        EXPECT_EQ(j[section].size(), std::string(section) == c.section ? 1u : 0u) << section;
    }
}
// The limit itself still counts as small: 250000 goes to b2cs and one paisa more to b2cl. The
// amount alone is not enough, as 900000 within the state stays in b2cs.
INSTANTIATE_TEST_SUITE_P(Gst, Gstr1Section, ::testing::Values(
    SectionCase{"inter_state_exactly_250000_is_b2cs", 250000, true, "b2cs"},
    SectionCase{"inter_state_250000_01_is_b2cl", 250000.01, true, "b2cl"},
    SectionCase{"intra_state_900000_is_b2cs", 900000, false, "b2cs"}),
    [](const ::testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

// The builder also takes a list of shared pointers. Both calls leave the date out, so the periods
// match and any difference comes from how the records are read.
TEST(Gstr1Json, StoreListsOfSharedRecordsGiveTheSameReturn) {
    std::vector<std::shared_ptr<const BusinessDocument>> shared;
    for (const auto& d : returnFixture()) shared.push_back(std::make_shared<const BusinessDocument>(d));
    EXPECT_EQ(GstCalculator::buildGstr1Json(fixtureFirm(), shared), GstCalculator::buildGstr1Json(fixtureFirm(), returnFixture()));
}

// ---- generated numbers ----

TEST(GeneratedNumbers, HaveThePortalShapes) {
    // The shapes are 64 lowercase hex digits for the IRN, 15 digits starting with 1 for the
    // acknowledgement and 12 digits starting with 3 for the e-way bill. The anchors make sure
    // nothing comes before or after.
    const QRegularExpression irn(QStringLiteral("^[0-9a-f]{64}$"));
    const QRegularExpression ack(QStringLiteral("^1[0-9]{14}$"));
    const QRegularExpression ewb(QStringLiteral("^3[0-9]{11}$"));
    std::set<QString> irns, acks, ewbs;
    for (int n = 0; n < 200; ++n) {
        BusinessDocument d = b2bInvoice();
        // Id, number and total all move with n, as they would over a run of real invoices: n = 2
        // gives INV-0002 with a total of 1015.
        d.id = QStringLiteral("doc_%1").arg(1766000000000 + n);
        d.docNumber = QStringLiteral("INV-%1").arg(n, 4, 10, QChar(u'0'));
        d.grandTotal = 1000 + n * 7.5;
        irns.insert(GstCalculator::generateIrnHash(d, fixtureFirm()));
        acks.insert(GstCalculator::generateAckNumber(d));
        ewbs.insert(GstCalculator::generateEWayBillNo(d));
        EXPECT_TRUE(irn.match(*irns.rbegin()).hasMatch());
    }
    // A set drops duplicates, so a size below 200 means that two documents were given the same
    // number.
    EXPECT_EQ(irns.size(), 200u);
    EXPECT_EQ(acks.size(), 200u);
    EXPECT_EQ(ewbs.size(), 200u);
    for (const auto& a : acks) EXPECT_TRUE(ack.match(a).hasMatch()) << a.toStdString();
    for (const auto& e : ewbs) EXPECT_TRUE(ewb.match(e).hasMatch()) << e.toStdString();
}

// Fixed arithmetic: these exact texts must come out on every machine and compiler.
TEST(GeneratedNumbers, AreTheSameOnEveryMachine) {
    const BusinessDocument d = b2bInvoice();
    // The fixture already carries an IRN and an acknowledgement number, yet different values are
    // expected here: the generators work from the document and do not hand back the stored stamps.
    // A change to the arithmetic or to a fixture field it uses changes these texts.
    EXPECT_EQ(GstCalculator::generateIrnHash(d, fixtureFirm()).toStdString(), "a0a45ce588702b5d48fbb73a629257d852fc39f297b6aa1b5e220d9792b6a409");
    EXPECT_EQ(GstCalculator::generateAckNumber(d).toStdString(), "173755732014155");
    EXPECT_EQ(GstCalculator::generateEWayBillNo(d).toStdString(), "315375984398");
}

// The same document must give the same hash twice, or the second comparison would prove nothing;
// then a change of 0.50 in the total has to change it.
TEST(GeneratedNumbers, IrnFollowsTheGrandTotal) {
    BusinessDocument d = b2bInvoice();
    const QString first = GstCalculator::generateIrnHash(d, fixtureFirm());
    EXPECT_EQ(GstCalculator::generateIrnHash(d, fixtureFirm()), first);
    d.grandTotal = 1233.5;
    EXPECT_NE(GstCalculator::generateIrnHash(d, fixtureFirm()), first);
}

TEST(GeneratedNumbers, NonFiniteOrHugeTotalsStillGiveNumbers) {
    BusinessDocument d = b2bInvoice();
    // Converting a NaN, an infinity or 1e300 straight to an integer is undefined in C++, so such
    // totals need handling before any such step. The negative total checks that a minus sign does
    // not upset the length.
    for (double total : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -5.75}) {
        d.grandTotal = total;
        EXPECT_EQ(GstCalculator::generateEWayBillNo(d).size(), 12);
        EXPECT_EQ(GstCalculator::generateIrnHash(d, fixtureFirm()).size(), 64);
    }
}

// ---- UPI links ----

struct UpiCase { const char* name; const char* upiId; const char* payee; const char* note; double amount; const char* link; };
std::ostream& operator<<(std::ostream& os, const UpiCase& c) { return os << c.name; }
class UpiLink : public ::testing::TestWithParam<UpiCase> {};
// Compares the whole link, so the order of the parts counts too: payee address, payee name, note,
// amount if there is one, then currency.
TEST_P(UpiLink, EncodesEachPart) {
    const auto& c = GetParam();
    FirmProfile firm = fixtureFirm();
    firm.upiId = QString::fromUtf8(c.upiId);
    firm.upiPayeeName = QString::fromUtf8(c.payee);
    EXPECT_EQ(GstCalculator::buildUpiLink(firm, QString::fromUtf8(c.note), c.amount).toStdString(), c.link);
}
// Blank means blank after trimming, both for the id, which then gives no link, and for the payee.
// The amount is left out when it is zero, negative or infinite. 0.125 is exact in binary, so it is
// a true tie and has to become 0.13. Characters such as ( ) ! * ' stay as they are, though Qt's
// default percent-encoding would escape them; other text is escaped byte by byte as UTF-8, so the
// rupee sign becomes three escapes.
INSTANTIATE_TEST_SUITE_P(Gst, UpiLink, ::testing::Values(
    UpiCase{"blank_payee_uses_firm_name", " tamberlo@okbank ", "  ", "DUE", 2500.5,
            "upi://pay?pa=tamberlo%40okbank&pn=Tamberlo%20Books&tn=Payment%20for%20DUE&am=2500.50&cu=INR"},
    UpiCase{"zero_amount_leaves_am_out", "tamberlo@okbank", "Asha Rao", "LEDGER", 0,
            "upi://pay?pa=tamberlo%40okbank&pn=Asha%20Rao&tn=Payment%20for%20LEDGER&cu=INR"},
    UpiCase{"amount_rounds_half_away", "tamberlo@okbank", "", "POS", 0.125,
            "upi://pay?pa=tamberlo%40okbank&pn=Tamberlo%20Books&tn=Payment%20for%20POS&am=0.13&cu=INR"},
    UpiCase{"reserved_and_unicode_characters", "a.b-c_d@ok", "Rao & Sons (Pune)!", "INV/01?x=1*'~", -5,
            "upi://pay?pa=a.b-c_d%40ok&pn=Rao%20%26%20Sons%20(Pune)!&tn=Payment%20for%20INV%2F01%3Fx%3D1*'~&cu=INR"},
    UpiCase{"non_ascii_is_utf8_percent_encoded", "x@y", "ग्रंथ", "₹", 10,
            "upi://pay?pa=x%40y&pn=%E0%A4%97%E0%A5%8D%E0%A4%B0%E0%A4%82%E0%A4%A5&tn=Payment%20for%20%E2%82%B9&am=10.00&cu=INR"},
    UpiCase{"all_blank_upi_id_gives_no_link", "   ", "Asha", "DUE", 100, ""},
    UpiCase{"infinite_amount_leaves_am_out", "x@y", "P", "DUE", HUGE_VAL,
            "upi://pay?pa=x%40y&pn=P&tn=Payment%20for%20DUE&cu=INR"}),
    [](const ::testing::TestParamInfo<UpiCase>& info) { return std::string(info.param.name); });

}  // namespace
