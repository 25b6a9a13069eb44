/*
 * Builds small lists of bills and items in memory and checks the figures counted from them: sales,
 * purchases, expenses, net profit, overdue bills, low stock and stock value. Each case hands its
 * own list to a BusinessFigures function and compares the result with a figure worked out by hand,
 * so no store is involved. The overdue case also pins AppClock, which the whole test program
 * shares and which has to be given back.
 */
#include <gtest/gtest.h>

#include "money_fixtures.h"
#include "state/business_figures.h"
#include "utils/clock.h"

using namespace money_fixtures;

TEST(BusinessFigures, SalesNetOfReturns) {
    auto cancelled = doc("doc_4", DocType::saleInvoice, 999, 0);
    cancelled.status = "cancelled";
    const BusinessFigures::Documents docs = {
        ptr(doc("doc_1", DocType::saleInvoice, 1180, 0)), ptr(doc("doc_2", DocType::posBill, 590, 590)),
        ptr(doc("doc_3", DocType::creditNote, 118, 0)), ptr(cancelled), ptr(doc("doc_5", DocType::estimate, 50, 0))};
    // 1180 + 590 - 118 = 1652: the credit note is taken off, while the cancelled invoice and the
    // estimate add nothing.
    EXPECT_DOUBLE_EQ(BusinessFigures::totals(docs).sales, 1652);
}

TEST(BusinessFigures, StartDateCountsTheFirstMomentOnly) {
    const auto start = at(10, 0);
    const BusinessFigures::Documents docs = {
        ptr(doc("doc_1", DocType::saleInvoice, 100, 0, "Cash", "p_1", DateTime::local(2026, 4, 9, 23, 59, 59))),
        ptr(doc("doc_2", DocType::saleInvoice, 200, 0, "Cash", "p_1", start))};
    // The start is inclusive: doc_2, dated exactly at it, counts, and doc_1 does not.
    EXPECT_DOUBLE_EQ(BusinessFigures::totals(docs, start).sales, 200);
    EXPECT_DOUBLE_EQ(BusinessFigures::totals(docs).sales, 300);
}

TEST(BusinessFigures, PurchasesAndNetProfit) {
    auto sale = doc("doc_1", DocType::saleInvoice, 1180, 0);
    sale.totalTaxable = 1000;
    sale.items[0].qty = 2;
    sale.items[0].purchaseCostAtSale = 300;
    auto ret = doc("doc_2", DocType::creditNote, 118, 0);
    ret.totalTaxable = 100;
    ret.items[0].purchaseCostAtSale = 60;
    auto expense = doc("doc_3", DocType::expense, 177, 177);
    expense.totalTaxable = 150;
    const BusinessFigures::Documents docs = {ptr(sale), ptr(ret), ptr(expense),
                                             ptr(doc("doc_4", DocType::purchaseBill, 5000, 0)),
                                             ptr(doc("doc_5", DocType::debitNote, 500, 0)),
                                             ptr(doc("doc_6", DocType::purchaseOrder, 800, 0))};
    const auto t = BusinessFigures::totals(docs);
    EXPECT_DOUBLE_EQ(t.purchases, 4500);
    EXPECT_DOUBLE_EQ(t.expenses, 177);
    // Worked from taxable amounts, not totals: 1000 - 100 sold, less a cost of 2 x 300 - 60 = 540,
    // less 150 of expense, gives 210. The purchase bill does not enter, as cost comes from the
    // items sold.
    EXPECT_DOUBLE_EQ(t.netProfit, 210);
}

// A cancelled bill still carries its unpaid balance and due date, and used to be listed as overdue.
TEST(BusinessFigures, OverdueLeavesOutCancelledDocuments) {
    AppClock::setForTesting([] { return DateTime::local(2026, 5, 1); });
    auto due = [](const char* id, double total, double paid) {
        auto d = doc(id, DocType::saleInvoice, total, paid, "Credit");
        d.dueDate = DateTime::local(2026, 4, 30);
        return d;
    };
    auto cancelled = due("doc_3", 1000, 0);
    cancelled.status = "cancelled";
    auto estimate = due("doc_4", 1000, 0);
    estimate.docType = DocType::estimate;
    // A balance of 0.40 is ignored and one of 0.60 is overdue, so the cut-off lies between the
    // two.
    const BusinessFigures::Documents docs = {ptr(due("doc_1", 100, 99.6)), ptr(due("doc_2", 100, 99.4)),
                                             ptr(cancelled), ptr(estimate)};
    const auto overdue = BusinessFigures::overdue(docs);
    // Given back before the assertions, because a failing ASSERT_EQ leaves the test at once and
    // would keep the clock pinned for later cases.
    AppClock::setForTesting({});
    ASSERT_EQ(overdue.size(), 1u);
    EXPECT_EQ(overdue[0]->id, "doc_2");
}

TEST(BusinessFigures, LowStockAndStockValue) {
    auto item = [](const char* id, double stock, bool service = false) {
        InventoryItem i;
        i.id = id;
        i.currentStock = stock;
        i.minStockAlert = 5;
        i.isService = service;
        i.purchasePrice = 118;
        i.purchasePriceIncludesTax = true;
        i.gstRate = 18;
        return std::make_shared<const InventoryItem>(i);
    };
    // Stock equal to the alert level of 5 is already low, 5.01 is not, and a service is left out
    // even at 0.
    const BusinessFigures::Items items = {item("it_1", 5), item("it_2", 5.01), item("it_3", 0, true)};
    const auto low = BusinessFigures::lowStock(items);
    ASSERT_EQ(low.size(), 1u);
    EXPECT_EQ(low[0]->id, "it_1");
    // A price of 118 including 18 % tax is 100 before tax, so ten pieces are worth 1000.
    EXPECT_DOUBLE_EQ(BusinessFigures::stockValue({item("it_4", 10), item("it_3", 0, true)}), 1000);
}
