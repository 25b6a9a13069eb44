/*
 * Pins the invoice arithmetic to the paisa with two tables of cases, one for single lines and one
 * for whole documents. A line is built by lineOf() and priced by calculateLine(); documents are
 * built from such lines by small helpers that wrap one another, and recalculateDocument() then
 * adds up the lines, applies extra discount, charges, TCS, TDS and round-off, and sets the status.
 * Lines must be priced before they enter a document, because the document step sums the amounts it
 * finds.
 */
#include <gtest/gtest.h>

#include <functional>

#include "gst/gst_calculator.h"

namespace {

// ---- calculateLine ----

struct LineCase {
    const char* name;
    // Rows in the table are matched to these fields by position, so a new field in the middle
    // shifts each value after it.
    double qty, rate, discountPercent, discountAmount, gstRate, cessRate;
    bool interState, inclusive;
    double discount, taxable, cgst, sgst, igst, cess, total;
};
std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.name; }

// Sets the inputs and leaves the taxable amount, taxes and total at their defaults. The GST rate
// comes before the discounts here, but after them in LineCase.
DocLineItem lineOf(double qty, double rate, double gstRate, double discountPercent = 0, double discountAmount = 0,
                   double cessRate = 0) {
    DocLineItem line;
    line.id = QStringLiteral("line_1");
    line.name = QStringLiteral("Paperback");
    line.qty = qty;
    line.rate = rate;
    line.gstRate = gstRate;
    line.discountPercent = discountPercent;
    line.discountAmount = discountAmount;
    line.cessRate = cessRate;
    return line;
}

class CalculateLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CalculateLine, MatchesPaise) {
    const auto& c = GetParam();
    const DocLineItem in = lineOf(c.qty, c.rate, c.gstRate, c.discountPercent, c.discountAmount, c.cessRate);
    // An inclusive price holds GST and cess together: 1400 at 28% and 12% is divided by 1.40 to
    // give 1000. An exclusive 2 x 590 stays 1180.
    const DocLineItem out = GstCalculator::calculateLine(in, c.interState, c.inclusive);
    // A percentage wins over a stored amount, so 10% of 1000 gives 100 although 500 is stored. A
    // stored amount is held between 0 and the gross: 1500 on 1000 becomes 1000, and -50 becomes 0.
    EXPECT_DOUBLE_EQ(out.discountAmount, c.discount);
    // The discount comes off after tax is taken out: 1180 inclusive at 18% is 1000, less 10% is
    // 900. A negative gross, such as -2 x 100, gives 0 here and in the other amounts.
    EXPECT_DOUBLE_EQ(out.taxableAmount, c.taxable);
    // Each half is rounded by itself: 5% of 0.20 is 0.01, its halves are 0.005, and both go up to
    // 0.01.
    EXPECT_DOUBLE_EQ(out.cgst, c.cgst);
    EXPECT_DOUBLE_EQ(out.sgst, c.sgst);
    // Between states the tax is one amount, rounded once: 5% of 999.99 is 49.9995, which becomes
    // 50.
    EXPECT_DOUBLE_EQ(out.igst, c.igst);
    EXPECT_DOUBLE_EQ(out.cess, c.cess);
    // Rounded from the unrounded parts: 0.50 at 18% is 0.59, while adding the rounded halves of
    // 0.05 would give 0.60.
    EXPECT_DOUBLE_EQ(out.lineTotal, c.total);
    // What the calculator reads is handed back as it was.
    EXPECT_EQ(out.qty, in.qty);
    EXPECT_EQ(out.rate, in.rate);
    EXPECT_EQ(out.discountPercent, in.discountPercent);
    EXPECT_EQ(out.gstRate, in.gstRate);
    EXPECT_EQ(out.cessRate, in.cessRate);
    EXPECT_EQ(out.name, in.name);
}

INSTANTIATE_TEST_SUITE_P(Gst, CalculateLine, ::testing::Values(
    //        name                                   qty  rate   d%   d₹    gst  cess  inter  incl   disc   taxable  cgst  sgst  igst  cess   total
    LineCase{"inclusive_price_backed_out",            2, 590,    0,   0,    18,  0,   false, true,  0,     1000,    90,   90,   0,    0,     1180},
    LineCase{"inter_state_rounds_igst_once",          3, 333.33, 0,   0,    5,   0,   true,  false, 0,     999.99,  0,    0,    50,   0,     1049.99},
    LineCase{"percentage_beats_stored_amount",        1, 1000,   10,  500,  0,   0,   false, false, 100,   900,     0,    0,    0,    0,     900},
    LineCase{"stored_discount_above_gross_is_capped", 1, 1000,   0,   1500, 18,  0,   false, false, 1000,  0,       0,    0,    0,    0,     0},
    LineCase{"negative_stored_discount_is_ignored",   1, 1000,   0,   -50,  18,  0,   false, false, 0,     1000,    90,   90,   0,    0,     1180},
    LineCase{"cess_only_inclusive_still_backed_out",  1, 112,    0,   0,    0,   12,  false, true,  0,     100,     0,    0,    0,    12,    112},
    LineCase{"cess_backed_out_with_gst",              1, 1400,   0,   0,    28,  12,  false, true,  0,     1000,    140,  140,  0,    120,   1400},
    LineCase{"cess_inter_state",                      1, 1000,   0,   0,    28,  12,  true,  false, 0,     1000,    0,    0,    280,  120,   1400},
    LineCase{"paise_halves_round_away_from_zero",     1, 0.20,   0,   0,    5,   0,   false, false, 0,     0.2,     0.01, 0.01, 0,    0,     0.21},
    LineCase{"line_total_rounded_once_not_summed",    1, 0.50,   0,   0,    18,  0,   false, false, 0,     0.5,     0.05, 0.05, 0,    0,     0.59},
    LineCase{"percent_discount_on_backed_out_gross",  1, 1180,   10,  0,    18,  0,   false, true,  100,   900,     81,   81,   0,    0,     1062},
    LineCase{"exclusive_price_ignores_inclusive_math",2, 590,    0,   0,    18,  0,   false, false, 0,     1180,    106.2,106.2,0,    0,     1392.4},
    LineCase{"zero_rate_gst_charges_nothing",         3, 10,     0,   0,    0,   0,   true,  false, 0,     30,      0,    0,    0,    0,     30},
    LineCase{"negative_gross_gives_a_zero_line",     -2, 100,    0,   50,   18,  0,   false, false, 0,     0,       0,    0,    0,    0,     0},
    LineCase{"negative_rate_gives_a_zero_line",       1, -500,   10,  0,    18,  12,  true,  true,  0,     0,       0,    0,    0,    0,     0}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(CalculateLine, NegativeGrossNeverThrows) {
    EXPECT_NO_THROW(GstCalculator::calculateLine(lineOf(-1, 1e9, 18), false, false));
    EXPECT_NO_THROW(GstCalculator::calculateLine(lineOf(std::nan(""), 10, 18), true, true));
}

// ---- recalculateDocument ----

FirmProfile firmOf(const QString& regType = QStringLiteral("Regular"), bool roundOff = false) {
    FirmProfile firm;
    firm.id = QStringLiteral("firm_1");
    firm.name = QStringLiteral("Tamberlo Books");
    // The registration type decides whether charges carry GST: a charge of 100 at 18% adds 18 for
    // Regular and nothing for Unregistered.
    firm.gstRegType = regType;
    firm.enableRoundOff = roundOff;
    return firm;
}

// A line already priced for the document's supply, as the editor leaves it.
DocLineItem pricedLine(double taxable, double gstRate, bool interState, double cessRate = 0) {
    // Quantity 1, no discount and an exclusive price make the taxable amount equal the figure
    // passed in. interState has to match the document's flag, since the line's split is not worked
    // out again later.
    return GstCalculator::calculateLine(lineOf(1, taxable, gstRate, 0, 0, cessRate), interState, false);
}

BusinessDocument docOf(DocType kind, std::vector<DocLineItem> lines, bool interState = false) {
    BusinessDocument doc;
    doc.id = QStringLiteral("doc_1");
    doc.docNumber = QStringLiteral("INV-0101");
    doc.docType = kind;
    doc.isInterState = interState;
    doc.items = std::move(lines);
    return doc;
}

AdditionalCharge chargeOf(double amount, double gstRate) {
    AdditionalCharge charge;
    charge.label = QStringLiteral("Packaging / Courier");
    charge.amount = amount;
    charge.gstRate = gstRate;
    return charge;
}

// A case holds a function that builds its document, so calculator calls are made when the test
// runs, not when the table is registered.
struct DocCase {
    const char* name;
    std::function<BusinessDocument()> make;
    const char* regType;
    bool roundOff;
    double subtotal, totalDiscount, totalTaxable, cgst, sgst, igst, cess, tcs, tds, roundOffAmount, grandTotal;
    const char* status;
};
std::ostream& operator<<(std::ostream& os, const DocCase& c) { return os << c.name; }

class RecalculateDocument : public ::testing::TestWithParam<DocCase> {};

TEST_P(RecalculateDocument, DerivesTotalsAndStatus) {
    const auto& c = GetParam();
    const BusinessDocument in = c.make();
    const BusinessDocument out = GstCalculator::recalculateDocument(in, firmOf(c.regType, c.roundOff));
    EXPECT_DOUBLE_EQ(out.subtotal, c.subtotal);
    // Line and extra discounts together: 10% off 2 x 500 is 100, plus 50 is 150, while the
    // subtotal stays at 1000 before either.
    EXPECT_DOUBLE_EQ(out.totalDiscount, c.totalDiscount);
    // Charges are added and the extra discount taken off, with a floor of 0: 1000 + 200 - 1500
    // gives 0, not -300.
    EXPECT_DOUBLE_EQ(out.totalTaxable, c.totalTaxable);
    // The extra discount shrinks line taxes in proportion: 100 off 1000 turns 90 into 81. GST on
    // charges is not shrunk: with the lines wiped out, a charge of 200 at 18% still brings 18 to
    // each half.
    EXPECT_DOUBLE_EQ(out.totalCgst, c.cgst);
    EXPECT_DOUBLE_EQ(out.totalSgst, c.sgst);
    // Line IGST of 180 plus 18 from a charge of 100 is 198; a delivery challan takes no GST on the
    // charge and stays at 180.
    EXPECT_DOUBLE_EQ(out.totalIgst, c.igst);
    EXPECT_DOUBLE_EQ(out.totalCess, c.cess);
    // TCS is taken on the value with tax, 1% of 1180 = 11.80, but TDS on the taxable amount, 2% of
    // 1000 = 20.
    EXPECT_DOUBLE_EQ(out.tcsAmount, c.tcs);
    EXPECT_DOUBLE_EQ(out.tdsAmount, c.tds);
    // The signed step to the whole rupee: 1171.50 becomes 1172 with 0.50, and 1171.49 becomes 1171
    // with -0.49.
    EXPECT_DOUBLE_EQ(out.roundOff, c.roundOffAmount);
    // TCS is added and TDS taken off: 1180 + 11.80 - 20 = 1171.80.
    EXPECT_DOUBLE_EQ(out.grandTotal, c.grandTotal);
    // A paisa of tolerance applies at both ends: of 500, 499.995 is paid, 0.01 is unpaid and 0.02
    // is partial. Nothing paid on a zero total is unpaid. A sale order is open even when paid in
    // full, and cancelled or converted is kept.
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.paidAmount, in.paidAmount);
    EXPECT_EQ(out.extraDiscount, in.extraDiscount);
}

BusinessDocument withExtras(BusinessDocument doc, double extraDiscount, std::vector<AdditionalCharge> charges = {},
                            double tcs = 0, double tds = 0) {
    doc.extraDiscount = extraDiscount;
    doc.additionalCharges = std::move(charges);
    doc.tcsPercent = tcs;
    doc.tdsPercent = tds;
    return doc;
}

// The status given is the one before recalculation, which matters for cancelled and converted
// documents.
BusinessDocument paid(BusinessDocument doc, double amount, const char* status = "unpaid") {
    doc.paidAmount = amount;
    doc.status = QString::fromUtf8(status);
    return doc;
}

const DocType kSale = DocType::saleInvoice;

INSTANTIATE_TEST_SUITE_P(Gst, RecalculateDocument, ::testing::Values(
    //      name, document, firm registration, round-off,
    //      subtotal, discount, taxable, cgst, sgst, igst, cess, tcs, tds, roundOff, grand, status
    DocCase{"no_lines_no_charges_all_zero", [] { return docOf(kSale, {}); }, "Regular", true,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "unpaid"},
    DocCase{"extra_discount_scales_line_taxes",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 18, false)}), 100); }, "Regular", false,
            1000, 100, 900, 81, 81, 0, 0, 0, 0, 0, 1062, "unpaid"},
    DocCase{"extra_discount_scales_cess",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 0, false, 12)}), 500); }, "Regular", false,
            1000, 500, 500, 0, 0, 0, 60, 0, 0, 0, 560, "unpaid"},
    DocCase{"extra_discount_above_lines_keeps_charge_gst",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 18, false)}), 1500, {chargeOf(200, 18)}); },
            "Regular", false, 1000, 1500, 0, 18, 18, 0, 0, 0, 0, 0, 36, "unpaid"},
    DocCase{"charge_gst_inter_state_regular_firm",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 18, true)}, true), 0, {chargeOf(100, 18)}); },
            "Regular", false, 1000, 0, 1100, 0, 0, 198, 0, 0, 0, 0, 1298, "unpaid"},
    DocCase{"charge_gst_intra_state_split_in_halves",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 18, false)}), 0, {chargeOf(100, 18), chargeOf(50, 0)}); },
            "Regular", false, 1000, 0, 1150, 99, 99, 0, 0, 0, 0, 0, 1348, "unpaid"},
    DocCase{"no_charge_gst_for_unregistered_firm",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 18, true)}, true), 0, {chargeOf(100, 18)}); },
            "Unregistered", false, 1000, 0, 1100, 0, 0, 180, 0, 0, 0, 0, 1280, "unpaid"},
    DocCase{"no_charge_gst_on_delivery_challan",
            [] { return withExtras(docOf(DocType::deliveryChallan, {pricedLine(1000, 18, true)}, true), 0,
                                   {chargeOf(100, 18)}); },
            "Regular", false, 1000, 0, 1100, 0, 0, 180, 0, 0, 0, 0, 1280, "open"},
    DocCase{"tcs_on_invoice_value_tds_on_taxable",
            [] { return withExtras(docOf(kSale, {pricedLine(1000, 18, false)}), 0, {}, 1, 2); }, "Regular", false,
            1000, 0, 1000, 90, 90, 0, 0, 11.8, 20, 0, 1171.8, "unpaid"},
    DocCase{"round_off_half_rupee_goes_up", [] { return docOf(kSale, {pricedLine(1171.5, 0, false)}); }, "Regular",
            true, 1171.5, 0, 1171.5, 0, 0, 0, 0, 0, 0, 0.5, 1172, "unpaid"},
    DocCase{"round_off_down_is_negative", [] { return docOf(kSale, {pricedLine(1171.49, 0, false)}); }, "Regular",
            true, 1171.49, 0, 1171.49, 0, 0, 0, 0, 0, 0, -0.49, 1171, "unpaid"},
    DocCase{"round_off_off_keeps_paise", [] { return docOf(kSale, {pricedLine(1171.49, 0, false)}); }, "Regular",
            false, 1171.49, 0, 1171.49, 0, 0, 0, 0, 0, 0, 0, 1171.49, "unpaid"},
    DocCase{"line_discounts_count_in_subtotal_and_discount",
            [] { return withExtras(docOf(kSale, {GstCalculator::calculateLine(lineOf(2, 500, 18, 10), false, false)}), 50); },
            "Regular", false, 1000, 150, 850, 76.5, 76.5, 0, 0, 0, 0, 0, 1003, "unpaid"},
    DocCase{"status_zero_total_nothing_paid_unpaid", [] { return paid(docOf(kSale, {}), 0); }, "Regular", false,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "unpaid"},
    DocCase{"status_paid_within_a_paisa", [] { return paid(docOf(kSale, {pricedLine(500, 0, false)}), 499.995); },
            "Regular", false, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "paid"},
    DocCase{"status_one_paisa_paid_is_unpaid", [] { return paid(docOf(kSale, {pricedLine(500, 0, false)}), 0.01); },
            "Regular", false, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "unpaid"},
    DocCase{"status_two_paise_paid_is_partial", [] { return paid(docOf(kSale, {pricedLine(500, 0, false)}), 0.02); },
            "Regular", false, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "partial"},
    DocCase{"status_expense_paid_in_full", [] { return paid(docOf(DocType::expense, {pricedLine(500, 0, false)}), 500); },
            "Regular", false, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "paid"},
    DocCase{"status_sale_order_open_whatever_paid",
            [] { return paid(docOf(DocType::saleOrder, {pricedLine(500, 0, false)}), 500, "paid"); }, "Regular", false,
            500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "open"},
    DocCase{"status_cancelled_invoice_stays_cancelled",
            [] { return paid(docOf(kSale, {pricedLine(500, 0, false)}), 500, "cancelled"); }, "Regular", false,
            500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "cancelled"},
    DocCase{"status_converted_estimate_stays_converted",
            [] { return paid(docOf(DocType::estimate, {pricedLine(500, 0, false)}), 0, "converted"); }, "Regular",
            false, 500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "converted"},
    DocCase{"status_debit_note_overpaid_is_paid",
            [] { return paid(docOf(DocType::debitNote, {pricedLine(500, 0, false)}), 900); }, "Regular", false,
            500, 0, 500, 0, 0, 0, 0, 0, 0, 0, 500, "paid"}),
    [](const ::testing::TestParamInfo<DocCase>& info) { return std::string(info.param.name); });

TEST(RecalculateDocument, TakesLinesAsTheyStandWithoutRepricingThem) {
    DocLineItem stale = lineOf(10, 100, 18);  // never priced: taxable and taxes still 0
    stale.taxableAmount = 250;
    stale.cgst = 5;
    stale.sgst = 5;
    const BusinessDocument out = GstCalculator::recalculateDocument(docOf(kSale, {stale}), firmOf());
    // Pricing the line again would give 1000 taxable and a total of 1180; the stored 250 + 5 + 5
    // gives 260.
    EXPECT_DOUBLE_EQ(out.totalTaxable, 250);
    EXPECT_DOUBLE_EQ(out.totalCgst, 5);
    EXPECT_DOUBLE_EQ(out.grandTotal, 260);
    ASSERT_EQ(out.items.size(), 1u);
    EXPECT_DOUBLE_EQ(out.items[0].taxableAmount, 250);
}

}  // namespace
