/*
 * Checks how the party balance report treats bills that name no party: their unpaid amounts share
 * one extra row, and that row is absent when nothing is owed on them.
 */
#include <gtest/gtest.h>

#include "state/money_fixtures.h"
#include "state/reports/party_stock_reports.h"
#include "state/reports/report_books.h"

using namespace money_fixtures;

namespace {
template <class T>
RecordView<T> viewOf(std::vector<RecordPtr<T>> rows) {
    return RecordView<T>(std::make_shared<const std::vector<RecordPtr<T>>>(std::move(rows)));
}
}  // namespace

TEST(AllPartiesBalance, OneRowForCustomersNotOnFile) {
    ReportBooks books;
    FirmProfile firm;
    firm.id = "firm_1";
    books.firm = std::make_shared<const FirmProfile>(firm);
    books.parties = viewOf<Party>({party("p_1")});
    // The empty party id is what puts web_1 and web_2 among the customers not on file; own carries
    // p_1.
    books.documents = viewOf<BusinessDocument>({ptr(doc("web_1", DocType::saleInvoice, 1180, 0, "Credit", "")),
                                                ptr(doc("web_2", DocType::saleInvoice, 1260, 0, "Credit", "")),
                                                ptr(doc("own", DocType::saleInvoice, 500, 100, "Cash", "p_1"))});
    ReportQuery query;
    query.reportName = "All Parties Balance";
    const ReportTable t = PartyReports::balances(books, query);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0][0].text, "p_1");
    EXPECT_EQ(t.rows[1][0].text, "Customers not on file");
    // 1180 + 1260, both wholly unpaid, come together as 2440 in one row.
    EXPECT_DOUBLE_EQ(t.rows[1][4].sortValue.value_or(0), 2440);
    EXPECT_EQ(t.rows[1][5].text, "To Receive");
    ASSERT_EQ(t.summaryCards.size(), 2);
    // The card adds the 400 that p_1 still owes, 500 less the 100 paid, to the 2440.
    EXPECT_EQ(t.summaryCards[0], "To Receive: ₹2,840.00");
}

TEST(AllPartiesBalance, NoRowWhenEveryBillHasItsParty) {
    ReportBooks books;
    books.firm = std::make_shared<const FirmProfile>();
    books.parties = viewOf<Party>({party("p_1")});
    // The POS bill names no party either, but its 80 is fully paid, so the one row expected is
    // p_1's.
    books.documents = viewOf<BusinessDocument>({ptr(doc("own", DocType::saleInvoice, 500, 0, "Credit", "p_1")),
                                                ptr(doc("pos", DocType::posBill, 80, 80, "Cash", ""))});
    ReportQuery query;
    query.reportName = "All Parties Balance";
    EXPECT_EQ(PartyReports::balances(books, query).rows.size(), 1u);
}
