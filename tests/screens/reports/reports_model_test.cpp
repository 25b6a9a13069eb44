/*
 * Exercises the report catalogue, its access rights and its text exports without opening a window.
 * A model gets its rights when it is built, takes a report and a period by name, and is then
 * handed books and a moment to compute from. The tests run compute after a choice before they read
 * rows, notes or exports, while names and the selection can be read straight away. The CSV writer
 * is also checked alone, on small hand-made tables.
 */
#include <gtest/gtest.h>

#include "screens/reports/reports_model.h"
#include "state/reports/report_table.h"
#include "state/reports/report_fixture.h"

using namespace report_fixture;

namespace {
// Columns get nothing but their heading, and nothing compares a row's length with the number of
// headings, so a case must keep the two in step.
ReportTable tableOf(const QStringList& headers, const std::vector<QStringList>& rows) {
    ReportTable t;
    for (const auto& h : headers) t.columns.push_back({h});
    for (const auto& cells : rows) {
        ReportRow row;
        for (const auto& c : cells) row.push_back(ReportCell::of(c));
        t.rows.push_back(row);
    }
    return t;
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores. The csv text is the whole expected output in UTF-8.
struct CsvCase {
    const char* name;
    QStringList headers;
    std::vector<QStringList> rows;
    const char* csv;
};
class ReportCsv : public ::testing::TestWithParam<CsvCase> {};

TEST_P(ReportCsv, QuotesOnlyWhatNeedsIt) {
    const auto& c = GetParam();
    EXPECT_EQ(reportCsv(tableOf(c.headers, c.rows)).toStdString(), std::string(c.csv));
}

// A comma, a double quote or a line feed puts a cell in quotes; a carriage return alone does not.
// The last line ends in a line feed too. Three cells "", "x", "" give ",x,", two separators even
// though the outer cells are empty.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportCsv,
    ::testing::Values(
        CsvCase{"PlainCellsAsTheyAre", {"Date", "Party"}, {{"05/03/26", "Asha"}}, "Date,Party\n05/03/26,Asha\n"},
        CsvCase{"AmountsWithGroupingCommasAreQuoted", {"Total"}, {{"₹1,23,456.00"}}, "Total\n\"₹1,23,456.00\"\n"},
        CsvCase{"QuotesAreDoubled", {"Party"}, {{"The \"Best\" Books"}}, "Party\n\"The \"\"Best\"\" Books\"\n"},
        CsvCase{"LineFeedIsQuoted", {"Notes"}, {{"two\nlines"}}, "Notes\n\"two\nlines\"\n"},
        CsvCase{"CarriageReturnAloneIsNot", {"Notes"}, {{"a\rb"}}, "Notes\na\rb\n"},
        CsvCase{"HeaderOnlyWithoutRows", {"Payment Mode", "Total Amount"}, {}, "Payment Mode,Total Amount\n"},
        CsvCase{"EmptyCellsKeepTheirPlace", {"A", "B", "C"}, {{"", "x", ""}}, "A,B,C\n,x,\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportsModel, OffersTheCatalogueInItsGroupsAndOrder) {
    ReportsModel model;
    // Stops the test here on a wrong count, because the next lines index the groups directly.
    ASSERT_EQ(model.groups().size(), 5u);
    EXPECT_EQ(model.groups()[0].name, "Transactions");
    EXPECT_EQ(model.groups()[4].name, "Expense & Banking");
    const auto names = model.reportNames();
    EXPECT_EQ(names.size(), 27);
    EXPECT_EQ(names.first(), "Sale Report");
    // Indexes count from 0 across group borders, so this is the tenth name of the flat list.
    EXPECT_EQ(names[9], "GSTR-1 (Sales)");
    EXPECT_EQ(names.last(), "Discount Report");
    EXPECT_EQ(model.selectedReport(), "Sale Report");
    EXPECT_EQ(model.periodName(), "All Time");
}

// Four of the 27 reports drop out, which leaves 23. The Balance Sheet stays on offer without this
// right.
TEST(ReportsModel, WithoutViewProfitTheProfitReportsAreNotOffered) {
    ReportsModel model(ReportAccess{.viewProfit = false, .exportData = true});
    const auto names = model.reportNames();
    EXPECT_EQ(names.size(), 23);
    for (const char* hidden : {"Profit & Loss", "Bill-Wise Profit", "Party-Wise Profit & Loss", "Item-Wise Profit & Loss"})
        EXPECT_FALSE(names.contains(hidden)) << hidden;
    EXPECT_TRUE(names.contains("Balance Sheet"));
    // A refused choice returns false and leaves the earlier selection standing.
    EXPECT_FALSE(model.select("Profit & Loss"));
    EXPECT_EQ(model.selectedReport(), "Sale Report");
}

TEST(ReportsModel, WithoutExportDataNothingIsCopied) {
    Books fixture;
    ReportsModel model(ReportAccess{.viewProfit = true, .exportData = false});
    // GSTR-1 is the report that can offer the JSON as well, so both offers are absent because of
    // the right and not because of the report.
    ASSERT_TRUE(model.select("GSTR-1 (Sales)"));
    model.compute(fixture.books(), now());
    EXPECT_FALSE(model.offersCsv());
    EXPECT_FALSE(model.offersGstr1Json());
}

TEST(ReportsModel, Gstr1JsonIsOfferedOnlyForGstr1) {
    Books fixture;
    ReportsModel model;
    for (const auto& name : model.reportNames()) {
        model.select(name);
        model.compute(fixture.books(), now());
        EXPECT_EQ(model.offersGstr1Json(), name == "GSTR-1 (Sales)") << name.toStdString();
        // The note and the JSON offer go together: the note is empty for exactly the reports
        // without the JSON.
        EXPECT_EQ(model.gstr1Note().isEmpty(), name != "GSTR-1 (Sales)") << name.toStdString();
    }
}

TEST(ReportsModel, Gstr1NoteNamesTheOneMonthFiled) {
    Books fixture;
    ReportsModel model;
    model.select("GSTR-1 (Sales)");
    model.compute(fixture.books(), now());
    EXPECT_EQ(model.gstr1Note().toStdString(),
              "GSTR-1 covers one month: this JSON is the return for April 2026, the month this period ends, and holds "
              "every sale of the period. Choose \"This Month\" to file April 2026 alone.");
    // Once the period is the single month being filed, the advice about the wider period falls
    // away and only the first sentence remains.
    model.setPeriod("This Month");
    model.compute(fixture.books(), now());
    EXPECT_EQ(model.gstr1Note().toStdString(), "GSTR-1 covers one month: this JSON is the return for April 2026.");
}

TEST(ReportsModel, SharedComputationsShowTheChosenName) {
    Books fixture;
    ReportsModel model;
    model.select("Balance Sheet");
    model.compute(fixture.books(), now());
    // Held as a copy, so computing the Trial Balance next leaves it unchanged for the comparison.
    const auto sheet = model.report();
    model.select("Trial Balance");
    model.compute(fixture.books(), now());
    EXPECT_EQ(model.report().title, "Trial Balance");
    EXPECT_EQ(sheet.title, "Balance Sheet");
    EXPECT_EQ(reportCsv(model.report()), reportCsv(sheet));
    EXPECT_EQ(model.report().summaryCards, sheet.summaryCards);
}

// 151 parties: the table lays out 150, the CSV carries the header and all 151.
TEST(ReportsModel, LaysOutOneHundredFiftyRowsAndCopiesThemAll) {
    Books fixture;
    auto books = fixture.books();
    std::vector<RecordPtr<Party>> parties;
    for (int i = 0; i < 151; ++i) {
        Party p;
        p.id = QStringLiteral("p_many_%1").arg(i);
        p.firmId = "firm_1";
        p.name = QStringLiteral("Party %1").arg(i);
        parties.push_back(std::make_shared<const Party>(p));
    }
    // The view shares ownership of a list of shared read-only records, so it stays valid apart
    // from the local vector.
    books.parties = RecordView<Party>(std::make_shared<const std::vector<RecordPtr<Party>>>(parties));
    // Without bills: the fixture's bills name parties not in this list.
    books.documents = {};
    books.payments = {};
    ReportsModel model;
    model.select("All Parties Balance");
    model.compute(books, now());
    EXPECT_EQ(model.report().rows.size(), 151u);
    EXPECT_EQ(model.shownRowCount(), 150);
    const auto csv = model.csvText();
    // One header and 151 rows make 152 line feeds; no cell here holds a line feed of its own to
    // disturb the count.
    EXPECT_EQ(csv.count(u'\n'), 152);
    // The last index is 150, and it comes last because the rows keep the list's order; sorted as
    // text, "Party 99" would end the file. The zero amount has no grouping comma and so no quotes.
    EXPECT_TRUE(csv.endsWith(QStringLiteral("Party 150,,,,₹0.00,Settled\n")));
}
}  // namespace
