/*
 * These tests pin down how one document is derived from another: conversions, recurring copies,
 * invoices from online orders, and the loyalty balance after a sale. The functions under test take
 * their ids, numbers and time as arguments, so the tests need no store and compare results against
 * one fixed moment. Most document cases start from a single richly filled source, which shows both
 * what is carried over and what is dropped.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "state/document_derivation.h"

namespace {
const DateTime now = DateTime::local(2026, 4, 10, 11, 30);

// Links, stamps, payment, recurrence and points all hold non-default values, so a field wrongly
// copied or wrongly cleared shows up in a check. Each call builds a fresh document that a test may
// change freely.
BusinessDocument stampedSource() {
    BusinessDocument doc;
    doc.id = "doc_src";
    doc.firmId = "firm_1";
    doc.docNumber = "DC-0015";
    doc.docType = DocType::deliveryChallan;
    doc.date = DateTime::local(2026, 3, 1);
    doc.partyId = "p_1";
    doc.partyName = "Ravi Stores";
    doc.status = "open";
    doc.paidAmount = 100;
    doc.convertedFromId = "doc_older";
    doc.convertedToId = "doc_elsewhere";
    doc.vehicleNo = "AP09AB1234";
    doc.transporterName = "Swift Carriers";
    doc.lrNumber = "LR-88";
    doc.eWayBillNo = "351234567890";
    doc.eWayBillDate = DateTime::local(2026, 3, 1, 10);
    doc.irn = QString(64, QLatin1Char('a'));
    doc.ackNo = "112345678901234";
    doc.ackDate = DateTime::local(2026, 3, 1, 10, 5);
    doc.notes = "Handle with care";
    doc.isRecurring = true;
    doc.recurringInterval = "weekly";
    doc.nextRecurringDate = DateTime::local(2026, 4, 9);
    doc.loyaltyPointsEarned = 12;
    doc.loyaltyPointsRedeemed = 5;
    DocLineItem line;
    line.itemId = "it_1";
    line.qty = 3;
    doc.items.push_back(line);
    return doc;
}
}  // namespace

TEST(Conversion, KeepsTheLinkAndTheShipmentButNotTheSourcesIrn) {
    const auto source = stampedSource();
    const auto invoice = DocumentDerivation::conversionOf(source, DocType::saleInvoice, "doc_new", "INV-0101", now);
    EXPECT_EQ(invoice.id, "doc_new");
    EXPECT_EQ(invoice.docNumber, "INV-0101");
    EXPECT_EQ(invoice.docType, DocType::saleInvoice);
    EXPECT_EQ(invoice.date, now);
    // Thirty days from the conversion, 10 May 2026 at 11:30, not from the source's own date of 1
    // March.
    EXPECT_EQ(invoice.dueDate, now.addDays(30));
    EXPECT_EQ(invoice.status, "unpaid");
    EXPECT_DOUBLE_EQ(invoice.paidAmount, 0);
    // The link names the immediate source; the source's own doc_older is not passed along the
    // chain.
    EXPECT_EQ(invoice.convertedFromId, "doc_src");
    // The source's doc_elsewhere must not come along, because wasConverted would then count the
    // new invoice as already converted.
    EXPECT_TRUE(invoice.convertedToId.isEmpty());
    EXPECT_EQ(invoice.vehicleNo, "AP09AB1234");
    EXPECT_EQ(invoice.transporterName, "Swift Carriers");
    EXPECT_EQ(invoice.lrNumber, "LR-88");
    EXPECT_EQ(invoice.eWayBillNo, "351234567890");
    EXPECT_EQ(invoice.eWayBillDate, source.eWayBillDate);
    // The IRN and its acknowledgement are dropped together, while the e-way bill above stays,
    // since the same shipment is being invoiced.
    EXPECT_TRUE(invoice.irn.isEmpty());
    EXPECT_TRUE(invoice.ackNo.isEmpty());
    EXPECT_FALSE(invoice.ackDate.has_value());
    EXPECT_EQ(invoice.partyName, "Ravi Stores");
    EXPECT_EQ(invoice.items.size(), 1u);
    EXPECT_EQ(invoice.notes, "Handle with care");
}

struct TargetCase {
    const char* name;
    DocType target;
    const char* status;
};
// GoogleTest prints the parameter through this operator when a case fails, so the output shows the
// case name instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const TargetCase& c) { return os << c.name; }
class ConversionStatus : public ::testing::TestWithParam<TargetCase> {};

// The source's own status is \"open\", so only the \"unpaid\" cases prove that the status is
// chosen from the target type.
TEST_P(ConversionStatus, OpenUnlessTheTargetPostsToTheLedger) {
    const auto& c = GetParam();
    EXPECT_EQ(DocumentDerivation::conversionOf(stampedSource(), c.target, "d", "n", now).status, c.status);
}

// The last argument turns each case name into part of the test name, so the names must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, ConversionStatus,
                         ::testing::Values(TargetCase{"sale_invoice", DocType::saleInvoice, "unpaid"},
                                           TargetCase{"purchase_bill", DocType::purchaseBill, "unpaid"},
                                           TargetCase{"sale_order", DocType::saleOrder, "open"},
                                           TargetCase{"proforma", DocType::proforma, "open"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, SourceIsMarkedWithTheNewId) {
    // The result is a marked copy: only the status and the forward link are expected to change,
    // and the source keeps its own number.
    const auto marked = DocumentDerivation::markedConverted(stampedSource(), "doc_new");
    EXPECT_EQ(marked.status, "converted");
    EXPECT_EQ(marked.convertedToId, "doc_new");
    EXPECT_EQ(marked.docNumber, "DC-0015");
    EXPECT_TRUE(DocumentDerivation::wasConverted(marked));
}

// Either sign is enough for a document, so a link counts even when the status was never set. For
// an online order the status alone decides here.
TEST(Conversion, ALinkedOrConvertedSourceCountsAsConverted) {
    BusinessDocument doc;
    EXPECT_FALSE(DocumentDerivation::wasConverted(doc));
    doc.convertedToId = "doc_2";
    EXPECT_TRUE(DocumentDerivation::wasConverted(doc));
    OnlineOrder order;
    EXPECT_FALSE(DocumentDerivation::wasConverted(order));
    order.status = "converted";
    EXPECT_TRUE(DocumentDerivation::wasConverted(order));
}

TEST(RecurringCopy, CarriesNothingThatBelongsToTheTemplateAlone) {
    auto templ = stampedSource();
    templ.docType = DocType::saleInvoice;
    // A paid template makes the check meaningful: the copy has to start again as \"unpaid\" with
    // nothing received.
    templ.status = "paid";
    const auto copy = DocumentDerivation::recurringCopyOf(templ, "doc_5_0", "INV-0102", now);
    EXPECT_EQ(copy.id, "doc_5_0");
    EXPECT_EQ(copy.docNumber, "INV-0102");
    EXPECT_EQ(copy.date, now);
    EXPECT_EQ(copy.dueDate, now.addDays(30));
    EXPECT_EQ(copy.status, "unpaid");
    EXPECT_DOUBLE_EQ(copy.paidAmount, 0);
    EXPECT_FALSE(copy.isRecurring);
    // So that the copy moves its own stock and gets its own stamps.
    EXPECT_TRUE(copy.convertedFromId.isEmpty());
    EXPECT_TRUE(copy.convertedToId.isEmpty());
    EXPECT_TRUE(copy.irn.isEmpty());
    EXPECT_TRUE(copy.ackNo.isEmpty());
    EXPECT_FALSE(copy.ackDate.has_value());
    // Unlike a conversion, a copy is a new shipment, so it loses the e-way bill but keeps the
    // vehicle number.
    EXPECT_TRUE(copy.eWayBillNo.isEmpty());
    EXPECT_FALSE(copy.eWayBillDate.has_value());
    // Points redeemed once on the template are not taken again every period.
    EXPECT_EQ(copy.loyaltyPointsRedeemed, 0);
    // The rest is the template's.
    EXPECT_EQ(copy.partyId, "p_1");
    EXPECT_EQ(copy.vehicleNo, "AP09AB1234");
    EXPECT_EQ(copy.recurringInterval, "weekly");
    // The copy keeps the interval and next date, but with isRecurring off it is never due itself.
    EXPECT_EQ(copy.nextRecurringDate, templ.nextRecurringDate);
    EXPECT_EQ(copy.notes, "Handle with care");
    EXPECT_EQ(copy.items.size(), 1u);
}

TEST(RecurringCopy, DueOnlyWhenRecurringWithANextDateNotAfterNow) {
    auto doc = stampedSource();
    // The source's next date is 9 April, one day before the fixed now, so it is overdue.
    EXPECT_TRUE(DocumentDerivation::isDue(doc, now));
    doc.nextRecurringDate = now;
    EXPECT_TRUE(DocumentDerivation::isDue(doc, now));
    // One microsecond past now is enough to be not yet due; the bound itself, tested just above,
    // is included.
    doc.nextRecurringDate = now.addMicros(1);
    EXPECT_FALSE(DocumentDerivation::isDue(doc, now));
    doc.nextRecurringDate.reset();
    EXPECT_FALSE(DocumentDerivation::isDue(doc, now));
    // Years overdue, yet the recurring flag has to be set as well.
    doc.nextRecurringDate = DateTime::local(2020, 1, 1);
    doc.isRecurring = false;
    EXPECT_FALSE(DocumentDerivation::isDue(doc, now));
}

TEST(RecurringCopy, NextDateCountsFromTheRun) {
    // Periods are fixed day counts, not calendar months: from 10 April, weekly gives 17 April,
    // monthly 10 May and quarterly 9 July. An unknown word falls back to 30 days, and the match is
    // case-sensitive, so \"Weekly\" lands there too.
    EXPECT_EQ(DocumentDerivation::nextRecurringDate("weekly", now), now.addDays(7));
    EXPECT_EQ(DocumentDerivation::nextRecurringDate("quarterly", now), now.addDays(90));
    EXPECT_EQ(DocumentDerivation::nextRecurringDate("monthly", now), now.addDays(30));
    EXPECT_EQ(DocumentDerivation::nextRecurringDate("fortnightly", now), now.addDays(30));
    EXPECT_EQ(DocumentDerivation::nextRecurringDate("Weekly", now), now.addDays(30));
}

TEST(OnlineOrderInvoice, IntraStateWithoutPartyAndWithTheDeliveryFeeUntaxed) {
    FirmProfile firm;
    firm.id = "firm_1";
    firm.state = "Andhra Pradesh";
    firm.stateCode = "37";
    OnlineOrder order;
    order.id = "ord_1";
    order.orderNumber = "WEB-1007";
    order.customerName = "Asha";
    order.customerPhone = "9876543210";
    order.customerAddress = "12 MG Road";
    order.deliveryFee = 40;
    DocLineItem line;
    line.itemId = "it_1";
    line.lineTotal = 590;
    order.items.push_back(line);

    const auto invoice = DocumentDerivation::invoiceOf(order, firm, "doc_9", "INV-0101", now);
    EXPECT_EQ(invoice.docType, DocType::saleInvoice);
    EXPECT_EQ(invoice.firmId, "firm_1");
    EXPECT_EQ(invoice.dueDate, now.addDays(7));
    // An online customer has no party record, so the id stays empty and the name, phone and
    // address are copied from the order as text.
    EXPECT_TRUE(invoice.partyId.isEmpty());
    EXPECT_TRUE(invoice.partyGstin.isEmpty());
    EXPECT_EQ(invoice.partyName, "Asha");
    EXPECT_EQ(invoice.partyPhone, "9876543210");
    EXPECT_EQ(invoice.partyAddress, "12 MG Road");
    EXPECT_EQ(invoice.partyState, "Andhra Pradesh");
    // The place of supply is the firm's state code, a dash and its state name. Using the firm's
    // own state is what makes the sale intra-state.
    EXPECT_EQ(invoice.placeOfSupply, "37-Andhra Pradesh");
    EXPECT_FALSE(invoice.isInterState);
    ASSERT_EQ(invoice.items.size(), 1u);
    EXPECT_DOUBLE_EQ(invoice.items[0].lineTotal, 590);
    // The fee becomes a separate charge at a zero rate, leaving the item lines and their totals
    // alone.
    ASSERT_EQ(invoice.additionalCharges.size(), 1u);
    EXPECT_EQ(invoice.additionalCharges[0].label, "Online Delivery Fee");
    EXPECT_DOUBLE_EQ(invoice.additionalCharges[0].amount, 40);
    EXPECT_DOUBLE_EQ(invoice.additionalCharges[0].gstRate, 0);
    EXPECT_EQ(invoice.notes, "Converted from Online Store Order WEB-1007");
    EXPECT_EQ(invoice.status, "unpaid");
    EXPECT_EQ(invoice.paymentMode, "Cash");

    // A zero fee adds no row at all, rather than a charge of 0.
    order.deliveryFee = 0;
    EXPECT_TRUE(DocumentDerivation::invoiceOf(order, firm, "doc_9", "INV-0101", now).additionalCharges.empty());
}

struct PointsCase {
    const char* name;
    qint64 held;
    double grandTotal;
    qint64 redeemed;
    qint64 after;
};
std::ostream& operator<<(std::ostream& os, const PointsCase& c) { return os << c.name; }
class LoyaltyPoints : public ::testing::TestWithParam<PointsCase> {};

// The balance is the points held, plus one per whole hundred of the total, less those redeemed,
// kept between 0 and 999,999.
TEST_P(LoyaltyPoints, WholeHundredsLessRedeemedWithinBounds) {
    const auto& c = GetParam();
    EXPECT_EQ(DocumentDerivation::loyaltyBalanceAfterSale(c.held, c.grandTotal, c.redeemed), c.after);
}

// In the first case 1299 earns 12, so 10 + 12 - 5 = 17. At the top, 999,990 + 50 passes the limit
// and stays at 999,999; at the bottom, 2 + 1 - 50 is negative and becomes 0. The NaN and 1e300
// totals have no qint64 value, so they must be dealt with before any conversion to an integer.
// With the extreme counts, plain qint64 arithmetic would overflow.
INSTANTIATE_TEST_SUITE_P(
    Sales, LoyaltyPoints,
    ::testing::Values(PointsCase{"hundreds_rounded_down", 10, 1299.00, 5, 17},
                      PointsCase{"under_a_hundred_earns_nothing", 10, 99.99, 0, 10},
                      PointsCase{"held_at_the_top", 999'990, 5000, 0, 999'999},
                      PointsCase{"held_at_zero", 2, 100, 50, 0},
                      PointsCase{"not_a_number_total_earns_nothing", 10, std::numeric_limits<double>::quiet_NaN(), 0,
                                 10},
                      PointsCase{"huge_stored_points_do_not_wrap", std::numeric_limits<qint64>::max(), 1e300,
                                 std::numeric_limits<qint64>::min(), 999'999},
                      PointsCase{"huge_redeemed_does_not_wrap", 5, 100, std::numeric_limits<qint64>::max(), 0}),
    [](const auto& info) { return std::string(info.param.name); });
