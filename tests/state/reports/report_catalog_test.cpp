/*
 * Checks the report catalogue, the period choices, the Sale Report, the Day Book and the CSV text,
 * mostly against one small set of books. The helper run() looks a report up by its id, builds the
 * books and makes the query with the clock at nowAt(). The records sit on the edges of the
 * periods, at midnight, at 23:59 and at the 30-day mark. Changing a date, an amount or nowAt()
 * therefore alters several expected lists and cards together.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "state/reports/report_catalog.h"
#include "state/reports/transaction_reports.h"

namespace {

// Thursday 5 March 2026, 14:00 local. Taken when asked: the zone is set when the tests start,
// after static values are made.
DateTime nowAt() { return DateTime::local(2026, 3, 5, 14, 0); }

template <class T>
RecordView<T> viewOf(std::vector<T> records) {
    // RecordView is built over shared pointers, so each record is moved into a const record of its
    // own; the vector passed in is spent afterwards.
    auto rows = std::make_shared<std::vector<RecordPtr<T>>>();
    for (auto& r : records) rows->push_back(std::make_shared<const T>(std::move(r)));
    return RecordView<T>(std::move(rows));
}

// The grand total is derived from the parts: POS-1 is 200 + 5 + 5 and a cess of 1, which makes
// 211. Paid amount and status are taken as given, so a case must keep the two in agreement itself.
BusinessDocument doc(const char* number, DocType type, DateTime date, double taxable, double cgst, double sgst,
                     double igst, double paid, const char* status, const char* mode = "Cash") {
    BusinessDocument d;
    d.id = QStringLiteral("doc_") + number;
    d.docNumber = number;
    d.docType = type;
    d.date = date;
    d.partyName = QStringLiteral("Ravi, Sons & \"Co\"");
    d.totalTaxable = taxable;
    d.totalCgst = cgst;
    d.totalSgst = sgst;
    d.totalIgst = igst;
    // POS bills alone carry cess, which shows whether a report counts it as tax: the Sale Report
    // gives POS-1 a tax of 11, not 10.
    d.totalCess = type == DocType::posBill ? 1 : 0;
    d.grandTotal = taxable + cgst + sgst + igst + d.totalCess;
    d.paidAmount = paid;
    d.status = status;
    d.paymentMode = mode;
    return d;
}

PaymentRecord payment(const char* number, const char* type, DateTime date, double amount, const char* mode) {
    PaymentRecord p;
    p.id = QStringLiteral("pay_") + number;
    p.recordNumber = number;
    p.type = type;
    p.date = date;
    p.partyName = QStringLiteral("Ravi");
    p.amount = amount;
    p.paymentMode = mode;
    return p;
}

// Newest first, as the store hands documents and payments out.
ReportBooks books() {
    // Seen from 5 March 14:00, the last 30 days open on 3 February at 14:00: INV-A falls exactly
    // on that moment and INV-B one minute before it. INV-1 at midnight is just inside today, CN-1
    // at 23:59 the day before just outside. INV-2 is dated today but cancelled, so nothing except
    // its status can keep it out of a report on today.
    ReportBooks b;
    FirmProfile firm;
    firm.name = QStringLiteral("Lakshmi Traders");
    b.firm = std::make_shared<const FirmProfile>(firm);
    b.documents = viewOf<BusinessDocument>({
        doc("POS-1", DocType::posBill, DateTime::local(2026, 3, 12, 9), 200, 5, 5, 0, 211, "paid"),  // next week
        doc("INV-2", DocType::saleInvoice, DateTime::local(2026, 3, 5, 10), 999, 0, 0, 0, 0, "cancelled"),
        doc("PB-1", DocType::purchaseBill, DateTime::local(2026, 3, 5, 9), 300, 0, 0, 0, 0, "unpaid", "Credit"),
        doc("INV-1", DocType::saleInvoice, DateTime::local(2026, 3, 5), 1000, 90, 90, 0, 1180, "paid", "UPI"),
        doc("CN-1", DocType::creditNote, DateTime::local(2026, 3, 4, 23, 59), 500, 0, 0, 25, 0, "unpaid"),
        doc("EST-1", DocType::estimate, DateTime::local(2026, 3, 1), 50, 0, 0, 0, 0, "open"),
        doc("INV-A", DocType::saleInvoice, DateTime::local(2026, 2, 3, 14), 100, 0, 0, 0, 0, "unpaid"),
        doc("INV-B", DocType::saleInvoice, DateTime::local(2026, 2, 3, 13, 59), 40, 0, 0, 0, 40, "paid"),
    });
    b.payments = viewOf<PaymentRecord>({
        payment("PAY-1", "payment_in", DateTime::local(2026, 3, 5, 11), 1000, "UPI"),
        payment("PAY-2", "payment_out", DateTime::local(2026, 3, 4, 18), 300, "Cash"),
        payment("PAY-3", "Payment_In", DateTime::local(2026, 2, 1), 5, "Cheque"),
    });
    return b;
}

ReportTable run(ReportId id, ReportPeriod period) {
    const auto& report = ReportCatalog::of(id);
    // Books are built anew for each run, so no test sees records that another has touched.
    return ReportCatalog::run(report, books(), ReportQuery::of(report.title, period, nowAt()));
}

// Columns count from zero. Column 1 is Doc No in the Sale Report and Ref No in the Day Book, so
// the same call gives the record numbers in row order for both.
QStringList column(const ReportTable& t, int c) {
    QStringList out;
    for (const auto& row : t.rows) out << row[std::size_t(c)].text;
    return out;
}

// ---- The catalogue

TEST(ReportCatalog, HoldsTheTwentySevenReportsInFiveGroupsInOrder) {
    // The titles are checked in slices, one for each group in the order of groups(): 9, 7, 3, 5
    // and 3 make 27. A report added or moved shifts the ids and slices after it, so the enum, the
    // count and the slices have to change together.
    const auto& all = ReportCatalog::all();
    ASSERT_EQ(all.size(), 27u);
    EXPECT_EQ(ReportCatalog::groups(), (QStringList{"Transactions", "GST & Compliance", "Party Reports",
                                                    "Inventory Stock Reports", "Expense & Banking"}));
    QStringList titles;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(int(all[i].id), int(i)) << "ids follow the catalogue order";
        titles << all[i].title;
    }
    EXPECT_EQ(titles.mid(0, 9), (QStringList{"Sale Report", "Purchase Report", "Day Book", "All Transactions",
                                              "Profit & Loss", "Bill-Wise Profit", "Cash Flow", "Balance Sheet",
                                              "Trial Balance"}));
    EXPECT_EQ(titles.mid(9, 7), (QStringList{"GSTR-1 (Sales)", "GSTR-2 (Purchases / ITC)", "GSTR-3B Summary",
                                              "HSN-Wise Sales", "E-Invoice IRN Register", "E-Way Bill Register",
                                              "TCS / TDS Summary"}));
    EXPECT_EQ(titles.mid(16, 3), (QStringList{"All Parties Balance", "Party-Wise Profit & Loss", "Receivable Ageing"}));
    EXPECT_EQ(titles.mid(19, 5), (QStringList{"Stock Valuation Summary", "Category-Wise Stock Summary",
                                               "Item-Wise Profit & Loss", "Low Stock Summary", "Godown / Rack Stock"}));
    EXPECT_EQ(titles.mid(24, 3), (QStringList{"Expense Report", "Payment Mode Breakdown", "Discount Report"}));
    EXPECT_EQ(ReportCatalog::byTitle("Day Book")->id, ReportId::dayBook);
    // Titles match by exact case, and a title that is not found gives a null pointer, which
    // callers must check.
    EXPECT_EQ(ReportCatalog::byTitle("day book"), nullptr);
}

TEST(ReportCatalog, EveryBuiltReportGivesOneCellPerColumnInEveryPeriod) {
    for (const auto& report : ReportCatalog::all()) {
        // A report without a compute function has no cells to hold against its columns.
        if (report.compute == nullptr) continue;
        for (const ReportPeriod period : allReportPeriods) {
            const auto t = ReportCatalog::run(report, books(), ReportQuery::of(report.title, period, nowAt()));
            EXPECT_EQ(t.columns, report.columns);
            for (const auto& row : t.rows) EXPECT_EQ(row.size(), report.columns.size()) << report.title.toStdString();
        }
    }
}

TEST(ReportCatalog, AReportNotBuiltYetKeepsItsTitleAndHasNoRows) {
    // The books passed in do hold records, so the empty table comes from the report and not from a
    // lack of data.
    const auto t = run(ReportId::discountReport, ReportPeriod::allTime);
    EXPECT_EQ(t.title, QStringLiteral("Discount Report"));
    EXPECT_TRUE(t.rows.empty());
}

// ---- Periods

struct PeriodCase {
    const char* name;
    ReportPeriod period;
    // Kept as a function so that the local date is worked out inside the running test, after the
    // time zone has been set.
    std::function<std::optional<DateTime>()> start;
};
// Lets a failed case print its name in place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const PeriodCase& c) { return os << c.name; }
class PeriodStart : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodStart, StartsWhereThePeriodChoiceSays) {
    const auto& c = GetParam();
    // The 7 and 250 at the end show which periods cut the time of day: today and this month drop
    // them, the last 30 days keep them to the end.
    const DateTime at = DateTime::local(2026, 3, 5, 14, 0, 7, 250);
    EXPECT_EQ(reportPeriodStart(c.period, at), c.start());
    // Going from period to name and back must give the same period, so no two periods can share a
    // name.
    EXPECT_EQ(reportPeriodFromName(reportPeriodName(c.period)), c.period);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PeriodStart,
    ::testing::Values(PeriodCase{"TodayAtLocalMidnight", ReportPeriod::today,
                                 [] { return std::optional(DateTime::local(2026, 3, 5)); }},
                      PeriodCase{"ThisMonthAtTheFirst", ReportPeriod::thisMonth,
                                 [] { return std::optional(DateTime::local(2026, 3, 1)); }},
                      PeriodCase{"Last30DaysKeepsTheTimeOfDay", ReportPeriod::last30Days,
                                 [] { return std::optional(DateTime::local(2026, 2, 3, 14, 0, 7, 250)); }},
                      PeriodCase{"AllTimeHasNoStart", ReportPeriod::allTime,
                                 [] { return std::optional<DateTime>(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportPeriods, AreOfferedInOrderUnderTheirNames) {
    QStringList names;
    for (const ReportPeriod p : allReportPeriods) names << reportPeriodName(p);
    EXPECT_EQ(names, (QStringList{"Today", "This Month", "Last 30 Days", "All Time"}));
    // A name that differs only in case gives nullopt, so a caller has to test the result before
    // using it.
    EXPECT_EQ(reportPeriodFromName("today"), std::nullopt);
}

// ---- Sale Report

struct SaleCase {
    const char* name;
    ReportPeriod period;
    // Numbers in the order of the books, which the report keeps.
    QStringList numbers;
    const char* subtitle;
    QStringList cards;
};
std::ostream& operator<<(std::ostream& os, const SaleCase& c) { return os << c.name; }
class SaleReport : public ::testing::TestWithParam<SaleCase> {};

TEST_P(SaleReport, ListsThePeriodsSalesAndReturnsWithTheirTotals) {
    const auto& c = GetParam();
    const auto t = run(ReportId::saleReport, c.period);
    EXPECT_EQ(t.title, QStringLiteral("Sale Report"));
    EXPECT_EQ(column(t, 1), c.numbers);
    EXPECT_EQ(t.subtitle, QString::fromUtf8(c.subtitle));
    EXPECT_EQ(t.summaryCards, c.cards);
}

// Net sales for today are 211 + 1180 = 1391. This month the credit note takes off its 525, leaving
// 866; the last 30 days add INV-A's 100 for 966, and all time adds INV-B's 40 for 1006. Received
// sums the paid amounts of the documents, so it stays at 1391 until INV-B brings 40 more; the
// separate payment records do not enter it. The cancelled INV-2 and the purchase PB-1 appear in no
// case.
INSTANTIATE_TEST_SUITE_P(
    Periods, SaleReport,
    ::testing::Values(
        // A sale at midnight and one dated next week count; the return of 23:59 yesterday does not.
        SaleCase{"TodayFromMidnightOn", ReportPeriod::today, {"POS-1", "INV-1"}, "2 invoices • Today",
                 {"Net Sales: ₹1,391.00", "Total GST: ₹191.00", "Received: ₹1,391.00"}},
        SaleCase{"ThisMonthTakesTheReturnAgainstNetSales", ReportPeriod::thisMonth, {"POS-1", "INV-1", "CN-1"},
                 "3 invoices • This Month", {"Net Sales: ₹866.00", "Total GST: ₹216.00", "Received: ₹1,391.00"}},
        SaleCase{"Last30DaysStartsAtThisTimeOfDay", ReportPeriod::last30Days, {"POS-1", "INV-1", "CN-1", "INV-A"},
                 "4 invoices • Last 30 Days", {"Net Sales: ₹966.00", "Total GST: ₹216.00", "Received: ₹1,391.00"}},
        SaleCase{"AllTime", ReportPeriod::allTime, {"POS-1", "INV-1", "CN-1", "INV-A", "INV-B"},
                 "5 invoices • All Time", {"Net Sales: ₹1,006.00", "Total GST: ₹216.00", "Received: ₹1,431.00"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SaleReportCells, ShowTheReturnAsPositiveAmountsAndTheStatusInCapitals) {
    const auto t = run(ReportId::saleReport, ReportPeriod::thisMonth);
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.headers(), (QStringList{"Date", "Doc No", "Type", "Party", "Taxable", "Tax", "Total", "Status"}));
    // The row keeps positive amounts although the credit note lowers net sales, so the Type cell
    // is what tells a reader which way they count.
    EXPECT_EQ(t.rowTexts()[2], (QStringList{"04/03/26", "CN-1", "Credit Note", "Ravi, Sons & \"Co\"", "₹500.00",
                                            "₹25.00", "₹525.00", "UNPAID"}));
    EXPECT_EQ(t.rowTexts()[0][2], QStringLiteral("POS Bill"));
    EXPECT_EQ(t.rows[2][4].sortValue, 500.0);
    // The cell shows only the day but sorts by the full instant, which keeps documents of one day
    // in time order. Microseconds for 2026 are about 1.8e15, below 2 to the power 53, so a double
    // holds them exactly.
    EXPECT_EQ(t.rows[2][0].sortValue, double(DateTime::local(2026, 3, 4, 23, 59).microsSinceEpoch()));
    // Text cells carry no sort value, and code that reads the table must allow for that.
    EXPECT_FALSE(t.rows[2][1].sortValue.has_value());
}

TEST(SaleReportCells, AFirmWithoutSalesShowsZeroCards) {
    // These books are given neither records nor a firm, so the report has to manage without both
    // and still give its three cards.
    ReportBooks empty;
    const auto t = ReportCatalog::run(ReportCatalog::of(ReportId::saleReport), empty,
                                      ReportQuery::of("Sale Report", ReportPeriod::allTime, nowAt()));
    EXPECT_TRUE(t.rows.empty());
    EXPECT_EQ(t.subtitle, QStringLiteral("0 invoices • All Time"));
    EXPECT_EQ(t.summaryCards, (QStringList{"Net Sales: ₹0.00", "Total GST: ₹0.00", "Received: ₹0.00"}));
}

// ---- Day Book

struct DayBookCase {
    const char* name;
    // The case names its report because Day Book and All Transactions go through the same test.
    ReportId id;
    ReportPeriod period;
    QStringList refs;
    const char* title;
    const char* subtitle;
    QStringList cards;
};
std::ostream& operator<<(std::ostream& os, const DayBookCase& c) { return os << c.name; }
class DayBook : public ::testing::TestWithParam<DayBookCase> {};

TEST_P(DayBook, ListsThePeriodsDocumentsThenItsPayments) {
    const auto& c = GetParam();
    const auto t = run(c.id, c.period);
    EXPECT_EQ(column(t, 1), c.refs);
    EXPECT_EQ(t.title, QString::fromUtf8(c.title));
    EXPECT_EQ(t.subtitle, QString::fromUtf8(c.subtitle));
    EXPECT_EQ(t.summaryCards, c.cards);
}

// This month's seven entries are five documents and then PAY-1 and PAY-2. Each block keeps its own
// order, so PAY-1 of 5 March stands after EST-1 of 1 March. The Sales card is sale documents less
// returns, 866 as in the Sale Report; purchases, estimates and payments raise the entry count
// alone.
INSTANTIATE_TEST_SUITE_P(
    Periods, DayBook,
    ::testing::Values(
        // Yesterday's payment and today's cancelled invoice are left out.
        DayBookCase{"TodayDocumentsThenPayments", ReportId::dayBook, ReportPeriod::today,
                    {"POS-1", "PB-1", "INV-1", "PAY-1"}, "Day Book", "4 entries • Today",
                    {"Total Entries: 4", "Sales: ₹1,391.00"}},
        DayBookCase{"AllTransactionsSharesTheComputationUnderItsOwnName", ReportId::allTransactions,
                    ReportPeriod::today, {"POS-1", "PB-1", "INV-1", "PAY-1"}, "All Transactions", "4 entries • Today",
                    {"Total Entries: 4", "Sales: ₹1,391.00"}},
        DayBookCase{"ThisMonthNotMergedByDate", ReportId::dayBook, ReportPeriod::thisMonth,
                    {"POS-1", "PB-1", "INV-1", "CN-1", "EST-1", "PAY-1", "PAY-2"}, "Day Book", "7 entries • This Month",
                    {"Total Entries: 7", "Sales: ₹866.00"}},
        DayBookCase{"AllTimeEveryPayment", ReportId::dayBook, ReportPeriod::allTime,
                    {"POS-1", "PB-1", "INV-1", "CN-1", "EST-1", "INV-A", "INV-B", "PAY-1", "PAY-2", "PAY-3"},
                    "Day Book", "10 entries • All Time", {"Total Entries: 10", "Sales: ₹1,006.00"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DayBookCells, CarryKindOrDirectionAmountAndModeAsStored) {
    const auto t = run(ReportId::dayBook, ReportPeriod::allTime);
    EXPECT_EQ(t.headers(), (QStringList{"Date", "Ref No", "Type", "Party", "Amount", "Mode"}));
    const auto rows = t.rowTexts();
    EXPECT_EQ(rows[1], (QStringList{"05/03/26", "PB-1", "Purchase", "Ravi, Sons & \"Co\"", "₹300.00", "Credit"}));
    // Seven documents that are not cancelled come first, so the payments begin at row 7.
    EXPECT_EQ(rows[7], (QStringList{"05/03/26", "PAY-1", "Payment In", "Ravi", "₹1,000.00", "UPI"}));
    EXPECT_EQ(rows[8][2], QStringLiteral("Payment Out"));
    // Only the exact word counts as money in.
    EXPECT_EQ(rows[9][2], QStringLiteral("Payment Out"));
}

// ---- CSV

TEST(ReportCsv, QuotesCommasQuotesAndLineFeedsButNotACarriageReturn) {
    ReportTable t;
    // Title, subtitle and cards are set to show that none of them reaches the CSV, which holds the
    // headers and rows alone.
    t.title = "Ignored";
    t.subtitle = "Ignored too";
    t.summaryCards = {"Card: 1"};
    t.columns = {{"Name"}, {"Amount", ReportColumnKind::Amount}};
    // The amount needs quotes because of its thousands comma. A quote inside a field is doubled,
    // and the empty last cell leaves nothing after its comma.
    t.rows = {{ReportCell::of("Plain"), ReportCell::amount(1234.5)},
              {ReportCell::of("Say \"hi\""), ReportCell::of("line\nbreak")},
              {ReportCell::of("cr\ronly"), ReportCell::of("")}};
    EXPECT_EQ(reportCsv(t), QStringLiteral("Name,Amount\n"
                                           "Plain,\"₹1,234.50\"\n"
                                           "\"Say \"\"hi\"\"\",\"line\nbreak\"\n"
                                           "cr\ronly,\n"));
}

TEST(ReportCsv, CarriesEveryRowEachLineEndedByALineFeed) {
    ReportTable t;
    t.columns = {{"N", ReportColumnKind::Number}};
    // 151 rows and the header make 152 line feeds, and counting from 0 the last row holds 150.
    // Text that stopped early or left its last line open would fail these checks.
    for (int i = 0; i < 151; ++i) t.rows.push_back({ReportCell::count(i)});
    const QString csv = reportCsv(t);
    EXPECT_EQ(csv.count(u'\n'), 152);
    EXPECT_TRUE(csv.endsWith(QStringLiteral("150\n")));
    EXPECT_FALSE(csv.contains(u'\r'));
    // The text begins straight with the header, with no byte order mark before it.
    EXPECT_FALSE(csv.startsWith(QChar(0xFEFF)));
}

TEST(ReportCsv, OfTheSaleReportQuotesAmountsAndTheParty) {
    const QString csv = reportCsv(run(ReportId::saleReport, ReportPeriod::today));
    // Quoting depends on the text of the cell and not on its column: ₹200.00 stands bare, while
    // ₹1,000.00 is quoted for its comma.
    EXPECT_EQ(csv, QStringLiteral("Date,Doc No,Type,Party,Taxable,Tax,Total,Status\n"
                                  "12/03/26,POS-1,POS Bill,\"Ravi, Sons & \"\"Co\"\"\",₹200.00,₹11.00,₹211.00,PAID\n"
                                  "05/03/26,INV-1,Tax Invoice,\"Ravi, Sons & \"\"Co\"\"\",\"₹1,000.00\",₹180.00,"
                                  "\"₹1,180.00\",PAID\n"));
}

}  // namespace
