/*
 * Checks that a discount on the whole bill is spread over its lines without losing or gaining a
 * paisa. The cases come with figures worked out by hand; each is built into a document, then the
 * line shares and the GSTR-1 HSN rows are summed and compared with those figures.
 */
#include <gtest/gtest.h>

#include "gst/hsn_documents.h"

using namespace hsn_documents;

class HsnAddsUpToTheDocument : public ::testing::TestWithParam<DocCase> {};

TEST_P(HsnAddsUpToTheDocument, LineSharesSumToTheTotalsToThePaisa) {
    const auto& c = GetParam();
    const BusinessDocument doc = document(c);
    // The document itself has to match the hand-worked figures first; otherwise the shares could
    // add up to a wrong total and still pass.
    ASSERT_DOUBLE_EQ(doc.totalTaxable, c.taxable);
    ASSERT_DOUBLE_EQ(taxOf(doc), c.tax);

    const auto shares = GstCalculator::lineShares(doc);
    // The loop uses one index for both lists, so unequal lengths must stop the test here.
    ASSERT_EQ(shares.size(), doc.items.size());
    double taxable = 0, cgst = 0, sgst = 0, igst = 0, cess = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const auto& s = shares[i];
        // Whole paise, never more than the line had, never below nothing.
        EXPECT_DOUBLE_EQ(s.taxable, Money::roundPaise(s.taxable));
        // Matters when the discount is larger than the lines: 80 off a line of 50 must leave 0,
        // not -30.
        EXPECT_GE(s.taxable, 0);
        EXPECT_LE(s.taxable, doc.items[i].taxableAmount);
        EXPECT_LE(s.cgst + s.sgst + s.igst, doc.items[i].cgst + doc.items[i].sgst + doc.items[i].igst + 1e-9);
        // Rounding after each addition keeps binary error from building up.
        taxable = Money::roundPaise(taxable + s.taxable);
        cgst = Money::roundPaise(cgst + s.cgst);
        sgst = Money::roundPaise(sgst + s.sgst);
        igst = Money::roundPaise(igst + s.igst);
        cess = Money::roundPaise(cess + s.cess);
    }
    EXPECT_DOUBLE_EQ(taxable, doc.totalTaxable);
    EXPECT_DOUBLE_EQ(cgst, doc.totalCgst);
    EXPECT_DOUBLE_EQ(sgst, doc.totalSgst);
    EXPECT_DOUBLE_EQ(igst, doc.totalIgst);
    EXPECT_DOUBLE_EQ(cess, doc.totalCess);
}

TEST_P(HsnAddsUpToTheDocument, Gstr1HsnSectionMatchesItsInvoiceEntry) {
    const auto& c = GetParam();
    const BusinessDocument doc = document(c);
    const Json gstr1 = GstCalculator::buildGstr1Json(firm(), std::vector<BusinessDocument>{doc});
    const Json& rows = gstr1.at("hsn").at("data");
    // Rows are counted by code, not by line: two lines under 6302 at different rates make one row.
    ASSERT_EQ(rows.size(), c.hsnRows);
    double txval = 0, tax = 0;
    for (const Json& row : rows) {
        txval = Money::roundPaise(txval + row.at("txval").get<double>());
        tax = Money::roundPaise(tax + row.at("iamt").get<double>() + row.at("camt").get<double>() +
                                row.at("samt").get<double>() + row.at("csamt").get<double>());
    }
    EXPECT_DOUBLE_EQ(txval, c.taxable);
    EXPECT_DOUBLE_EQ(tax, c.tax);
    // These buyers have no GSTIN and the totals are far below the large-invoice limit, so the
    // entry is in b2cs even for the inter-state case. at() throws if it is missing.
    const Json& invoice = gstr1.at("b2cs").at(0);
    EXPECT_DOUBLE_EQ(invoice.at("txval").get<double>(), txval);
}

INSTANTIATE_TEST_SUITE_P(Documents, HsnAddsUpToTheDocument, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineShares, TheLastPaisaGoesToTheLargestLine) {
    // Three lines of 1.00, 1.00 and 2.00, 1.00 off: 0.25, 0.25 and 0.50 of it; then 0.01 off
    // three equal lines of 1.00: each share rounds to nothing, so the largest (the first found)
    // gives the paisa.
    DocCase c{"", false, false, {{"1", 1, 1, 0}, {"2", 1, 1, 0}, {"3", 1, 2, 0}}, 1, 3, 0, 3};
    // document() reads only the flags, lines and discount, so the figures that end each DocCase
    // here have no effect.
    auto shares = GstCalculator::lineShares(document(c));
    EXPECT_DOUBLE_EQ(shares[0].taxable, 0.75);
    EXPECT_DOUBLE_EQ(shares[1].taxable, 0.75);
    EXPECT_DOUBLE_EQ(shares[2].taxable, 1.50);
    c = {"", false, false, {{"1", 1, 1, 0}, {"2", 1, 1, 0}, {"3", 1, 1, 0}}, 0.01, 2.99, 0, 3};
    shares = GstCalculator::lineShares(document(c));
    EXPECT_DOUBLE_EQ(shares[0].taxable, 0.99);
    EXPECT_DOUBLE_EQ(shares[1].taxable, 1.00);
    EXPECT_DOUBLE_EQ(shares[2].taxable, 1.00);
}
