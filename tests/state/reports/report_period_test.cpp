/*
 * Checks that a period name picks the right documents and the right GSTR-1 filing month. A period
 * name and a moment go through queryOf; the start it gives is compared directly or used to filter
 * the fixture's books, and the GSTR-1 tests hand the whole query to GstReports::gstr1 and parse
 * the JSON text it returns. The moment is passed in, so boundaries can be tested at fixed dates,
 * and each test that needs documents builds its own Books.
 */
#include <gtest/gtest.h>

#include "report_expectations.h"
#include "report_fixture.h"
#include "state/reports/gst_reports.h"
#include "state/reports/report_books.h"

using namespace report_fixture;

namespace {
// Passes only the start of the query on, so no end date is given: INV-006, dated 27/04/26, still
// counts as Today on 20/04/26. The numbers keep the order in which the documents arrive, which the
// expected lists fix as newest first.
QStringList periodNumbers(const char* periodName, const DateTime& at) {
    Books fixture;
    QStringList numbers;
    const auto books = fixture.books();
    for (const auto& d : periodDocuments(books, queryOf("Day Book", periodName, at).from)) numbers << d->docNumber;
    return numbers;
}

struct PeriodCase {
    // Becomes part of the test's name, where googletest takes no spaces, so it stands apart from
    // the period title.
    const char* name;
    const char* period;
    QStringList numbers;
};
class PeriodDocuments : public ::testing::TestWithParam<PeriodCase> {};

// Today starts at 00:00 (yesterday 23:59 is out, next week is in); the month starts on the first at
// 00:00; "Last 30 Days" keeps the time of day, so 30 days ago at 14:00 is out and at 16:00 in when
// it is 15:00 now. Cancelled documents and other firms' documents are never in.
TEST_P(PeriodDocuments, FollowTheBoundaries) {
    // Joining makes the check cover order as well as membership, and a failure prints both lists
    // as readable lines.
    EXPECT_EQ(periodNumbers(GetParam().period, now()).join(' ').toStdString(), GetParam().numbers.join(' ').toStdString());
}

// Each list extends the one before it: This Month adds seven documents to Today's two, Last 30
// Days adds INV-003, and All Time adds the four older ones.
INSTANTIATE_TEST_SUITE_P(
    Reports, PeriodDocuments,
    ::testing::Values(
        PeriodCase{"Today", "Today", {"INV-006", "POS-002"}},
        PeriodCase{"ThisMonth", "This Month",
                   {"INV-006", "POS-002", "INV-005", "QT-001", "EXP-002", "PB-002", "DN-001", "CN-001", "INV-004"}},
        PeriodCase{"Last30Days", "Last 30 Days",
                   {"INV-006", "POS-002", "INV-005", "QT-001", "EXP-002", "PB-002", "DN-001", "CN-001", "INV-004",
                    "INV-003"}},
        PeriodCase{"AllTime", "All Time",
                   {"INV-006", "POS-002", "INV-005", "QT-001", "EXP-002", "PB-002", "DN-001", "CN-001", "INV-004",
                    "INV-003", "POS-001", "EXP-001", "PB-001", "INV-001"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReportPeriod, StartsWhereTheScreenSaysAndKeepsTheTimeOfDayForThirtyDays) {
    // The thirty seconds show whether a start is cut to midnight or keeps the full time: 30 days
    // before 20 April 15:00:30 is 21 March 15:00:30, as March has 31 days.
    const auto at = DateTime::local(2026, 4, 20, 15, 0, 30);
    EXPECT_EQ(queryOf("Day Book", "Today", at).from, DateTime::local(2026, 4, 20));
    EXPECT_EQ(queryOf("Day Book", "This Month", at).from, DateTime::local(2026, 4, 1));
    EXPECT_EQ(queryOf("Day Book", "Last 30 Days", at).from, DateTime::local(2026, 3, 21, 15, 0, 30));
    EXPECT_FALSE(queryOf("Day Book", "All Time", at).from.has_value());
    EXPECT_EQ(queryOf("Day Book", "All Time", at).at, at);
}

// The return used to carry "032026" for "Last 30 Days" and "All Time" whatever the dates: a file
// for the tax portal naming the wrong month.
struct FilingCase {
    const char* name;
    const char* period;
    DateTime at;
    // Month, then year, as MMYYYY: January 2027 is "012027".
    const char* fp;
};
class Gstr1FilingPeriod : public ::testing::TestWithParam<FilingCase> {};

TEST_P(Gstr1FilingPeriod, IsTheMonthThePeriodEnds) {
    const auto& c = GetParam();
    Books fixture;
    // The clock gets the same moment as the query, so the two cannot disagree about the current
    // month.
    AppClock::setForTesting([&] { return c.at; });
    const auto t = GstReports::gstr1(fixture.books(), queryOf("GSTR-1 (Sales)", c.period, c.at));
    ASSERT_TRUE(t.gstr1Json.has_value());
    const auto json = Json::parse(t.gstr1Json->toStdString());
    EXPECT_EQ(json.at("fp").get<std::string>(), c.fp);
    EXPECT_EQ(json.at("gstin").get<std::string>(), "27LOTUS1234A1Z5");
}

// The 30-day cases start in an earlier month than they end: from 2 January 2027 the start is 3
// December 2026, yet 012027 is expected. The last case sits at midnight on the first, where Today
// starts and ends at one moment and must not slip back to February.
INSTANTIATE_TEST_SUITE_P(
    Reports, Gstr1FilingPeriod,
    ::testing::Values(FilingCase{"AllTimeInApril", "All Time", now(), "042026"},
                      FilingCase{"Last30DaysInApril", "Last 30 Days", now(), "042026"},
                      FilingCase{"ThisMonthInApril", "This Month", now(), "042026"},
                      FilingCase{"AllTimeInMay", "All Time", DateTime::local(2026, 5, 3, 9, 0), "052026"},
                      FilingCase{"Last30DaysInJanuary", "Last 30 Days", DateTime::local(2027, 1, 2, 9, 0), "012027"},
                      FilingCase{"TodayOnTheFirst", "Today", DateTime::local(2026, 3, 1, 0, 0), "032026"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gstr1Json, IsIndentedByTwoSpacesAndEmptyWithoutSales) {
    Books fixture;
    // A firm without documents: no rows, and the return is still offered, empty.
    auto books = fixture.books();
    books.documents = {};
    const auto t = GstReports::gstr1(books, queryOf("GSTR-1 (Sales)", "Today", now()));
    EXPECT_TRUE(t.rows.empty());
    ASSERT_TRUE(t.gstr1Json.has_value());
    // Tested on the raw text, because parsing drops the indentation; this also pins gstin as the
    // first key.
    EXPECT_TRUE(t.gstr1Json->startsWith("{\n  \"gstin\": "));
    const auto json = Json::parse(t.gstr1Json->toStdString());
    EXPECT_TRUE(json.at("b2b").empty());
    EXPECT_TRUE(json.at("b2cs").empty());
    EXPECT_TRUE(json.at("hsn").at("data").empty());
    EXPECT_EQ(t.summaryCards.join('|').toStdString(), "Taxable: ₹0.00|CGST: ₹0.00|SGST: ₹0.00|IGST: ₹0.00");
}

TEST(Gstr1Json, CarriesThePeriodsSalesOnly) {
    Books fixture;
    const auto t = GstReports::gstr1(fixture.books(), queryOf("GSTR-1 (Sales)", "Today", now()));
    const auto json = Json::parse(t.gstr1Json->toStdString());
    std::vector<std::string> numbers;
    // Sales may be spread over the sections, so all three are gathered, in this order. Reading
    // with at() throws when a section is absent, so each must exist even when empty.
    for (const auto& section : {"b2b", "b2cl", "b2cs"})
        for (const auto& row : json.at(section)) numbers.push_back(row.at("inum").get<std::string>());
    EXPECT_EQ(numbers, (std::vector<std::string>{"INV-006", "POS-002"}));
}
}  // namespace
