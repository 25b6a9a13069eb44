// The home screen's figures: periods and their boundaries, the seven-day series, the collection
// mix, the category pulse, the parties to collect from and the reminder text.
#include <gtest/gtest.h>

#include "money_fixtures.h"
#include "state/dashboard_figures.h"
#include "state/doubles/store_rig.h"
#include "utils/clock.h"

using namespace money_fixtures;
using DashboardFigures::Period;

namespace {
// The clock of every case: Tuesday 10 March 2026, 14:30 local time. Made when a test runs, after
// the test program has set its time zone.
DateTime nowAt() { return DateTime::local(2026, 3, 10, 14, 30); }

// Wholly unpaid and on credit, so the period figures below rest on the total and the date, not on
// money received.
BusinessDocument dated(const char* id, DocType type, double total, DateTime date) {
    return doc(id, type, total, 0, "Credit", "p_1", date);
}

// The books around the period boundaries.
std::vector<BusinessDocument> boundaryBooks() {
    // Dated inside today on purpose: only its status can keep it out of the figures.
    auto cancelledSale = dated("d_cancelled", DocType::saleInvoice, 999, DateTime::local(2026, 3, 10, 11, 0));
    cancelledSale.status = "cancelled";
    return {
        dated("d_midnight", DocType::saleInvoice, 1000, DateTime::local(2026, 3, 10, 0, 0)),
        dated("d_later_today", DocType::posBill, 5, DateTime::local(2026, 3, 10, 23, 0)),
        dated("d_yesterday_2359", DocType::saleInvoice, 200, DateTime::local(2026, 3, 9, 23, 59)),
        dated("d_week_start", DocType::saleInvoice, 400, DateTime::local(2026, 3, 3, 14, 30)),
        dated("d_week_before", DocType::saleInvoice, 800, DateTime::local(2026, 3, 3, 14, 29)),
        dated("d_month_start", DocType::saleInvoice, 50, DateTime::local(2026, 3, 1, 0, 0)),
        dated("d_last_month", DocType::saleInvoice, 70, DateTime::local(2026, 2, 28, 23, 59)),
        dated("d_purchase", DocType::purchaseBill, 300, DateTime::local(2026, 3, 10, 9, 0)),
        dated("d_expense", DocType::expense, 100, DateTime::local(2026, 3, 8, 12, 0)),
        dated("d_return", DocType::creditNote, 30, DateTime::local(2026, 3, 5, 12, 0)),
        dated("d_quote", DocType::estimate, 5000, DateTime::local(2026, 3, 10, 10, 0)),
        cancelledSale,
    };
}

// Writes the books as the JSON text a StoreRig starts from. Onboarding is off and firm_1 is the
// active firm, so records meant to show have to belong to that firm. Payments come as ready JSON,
// and may be left out.
std::string booksJson(const std::vector<BusinessDocument>& documents, const std::vector<RecordPtr<Party>>& parties,
                      const std::vector<Json>& payments = {}) {
    Json j = Json::object();
    j["needsOnboarding"] = false;
    j["settings"] = Json{{"activeFirmId", "firm_1"}};
    FirmProfile firm;
    firm.id = "firm_1";
    firm.name = "Shop";
    j["firms"] = Json::array({firm.toJson()});
    j["parties"] = Json::array();
    for (const auto& p : parties) j["parties"].push_back(p->toJson());
    j["documents"] = Json::array();
    for (const auto& d : documents) j["documents"].push_back(d.toJson());
    j["payments"] = Json::array();
    for (const auto& p : payments) j["payments"].push_back(p);
    return j.dump();
}

// For the functions that take a plain document list and need no store.
DashboardFigures::Documents ptrs(const std::vector<BusinessDocument>& documents) {
    DashboardFigures::Documents out;
    for (const auto& d : documents) out.push_back(ptr(d));
    return out;
}

// Pins the application clock to nowAt() around each case. The figures get their "now" as an
// argument, but the overdue check reads AppClock, so the two have to agree. The clock is given
// back in TearDown, which runs even when an assertion has ended the case early.
class PinnedClock : public ::testing::Test {
protected:
    void SetUp() override { AppClock::setForTesting([] { return nowAt(); }); }
    void TearDown() override { AppClock::setForTesting({}); }
};
}  // namespace

struct PeriodCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char* name;
    Period period;
    int startDay, startHour, startMinute;  // in March 2026; day 0: no start
    // Expected totals for documents dated on or after the start.
    double sales, purchases, expenses, netProfit;
};

class DashboardPeriods : public PinnedClock, public ::testing::WithParamInterface<PeriodCase> {};

// Today counts from 00:00 (a sale at 23:59 yesterday stays out, one later today counts); the
// rolling week keeps the time of day; the month starts on the 1st at midnight.
TEST_P(DashboardPeriods, FiguresOfThePeriod) {
    const auto& c = GetParam();
    const auto start = DashboardFigures::periodStart(c.period, nowAt());
    // Only the all-time case has no start, written as day 0 in the table.
    EXPECT_EQ(start.has_value(), c.startDay > 0);
    // Both sides are checked again because EXPECT_EQ does not stop the test, and reading an empty
    // start would be undefined.
    if (start && c.startDay > 0) {
        EXPECT_EQ(start->toIso(), DateTime::local(2026, 3, c.startDay, c.startHour, c.startMinute).toIso());
    }

    StoreRig rig(booksJson(boundaryBooks(), {party("p_1")}));
    rig->init();
    // The same books are loaded for each period, so any difference between the cases comes from
    // the period's start alone.
    const auto o = DashboardFigures::gather(*rig, c.period, nowAt());
    EXPECT_DOUBLE_EQ(o.periodTotals.sales, c.sales);
    EXPECT_DOUBLE_EQ(o.periodTotals.purchases, c.purchases);
    EXPECT_DOUBLE_EQ(o.periodTotals.expenses, c.expenses);
    EXPECT_DOUBLE_EQ(o.periodTotals.netProfit, c.netProfit);
    // What the period does not touch.
    EXPECT_DOUBLE_EQ(o.allTimeSales, 2495);
    // Twelve documents are in the books, but the recent list stops at six. It is ordered by date,
    // newest first, so the bill at 23:00 today leads although it lies ahead of the clock.
    EXPECT_EQ(o.recent.size(), 6u);
    EXPECT_EQ(o.recent.front()->id, "d_later_today");
}

// Today: 1000 + 5 = 1005. The week adds 200 and 400 and takes off the return of 30, giving 1575;
// the sale of 800 misses it by one minute. The month adds 800 and 50 for 2425, and all time adds
// 70 for 2495. Net profit is sales less expenses here, as 2495 - 100 = 2395; the purchase of 300
// does not lower it.
INSTANTIATE_TEST_SUITE_P(
    Dashboard, DashboardPeriods,
    ::testing::Values(
        PeriodCase{"today_from_midnight", Period::Today, 10, 0, 0, 1005, 300, 0, 1005},
        PeriodCase{"last_7_days_keeps_the_time", Period::Last7Days, 3, 14, 30, 1575, 300, 100, 1475},
        PeriodCase{"this_month_from_the_first", Period::ThisMonth, 1, 0, 0, 2425, 300, 100, 2325},
        PeriodCase{"all_time", Period::AllTime, 0, 0, 0, 2495, 300, 100, 2395}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins the order of the periods as well as their names, and the period chosen at first.
TEST(DashboardPeriods, NamesInChipOrder) {
    QStringList names;
    for (const auto p : DashboardFigures::periods) names << DashboardFigures::periodName(p);
    EXPECT_EQ(names, QStringList({"Today", "Last 7 Days", "This Month", "All Time"}));
    EXPECT_EQ(DashboardFigures::initialPeriod, Period::ThisMonth);
}

TEST(DashboardPeriods, LastSevenDaysAtMidnightTakesTheWholeDay) {
    // With the time of day at 00:00 the rolling start falls on midnight too, so 3 March counts
    // from its first moment.
    const auto start = DashboardFigures::periodStart(Period::Last7Days, DateTime::local(2026, 3, 10));
    EXPECT_EQ(start->toIso(), DateTime::local(2026, 3, 3).toIso());
}

TEST(DashboardSeries, SevenDaysOldestFirstWithEmptyDaysAtZero) {
    const auto days = DashboardFigures::sevenDaySeries(ptrs(boundaryBooks()), nowAt());
    ASSERT_EQ(days.size(), 7u);
    // The series takes calendar days, today and the six before it, so it begins on 4 March. The
    // sale of 400 on 3 March is therefore missing here, though the rolling week includes it.
    // Expenses are counted with purchases, and the credit note of 30 leaves 5 March at 0 instead
    // of lowering it.
    const std::vector<std::tuple<QString, double, double>> expected = {
        {"4/3", 0, 0}, {"5/3", 0, 0}, {"6/3", 0, 0}, {"7/3", 0, 0},
        {"8/3", 0, 100},     // the expense
        {"9/3", 200, 0},     // 23:59 yesterday
        {"10/3", 1005, 300}, // midnight and later today; the cancelled sale and the quotation count nowhere
    };
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i].label, std::get<0>(expected[i]));
        EXPECT_DOUBLE_EQ(days[i].sales, std::get<1>(expected[i]));
        EXPECT_DOUBLE_EQ(days[i].purchases, std::get<2>(expected[i]));
    }
}

TEST(DashboardSeries, NewBooksGiveSevenZeroDays) {
    const auto days = DashboardFigures::sevenDaySeries({}, DateTime::local(2026, 1, 2, 8, 0));
    ASSERT_EQ(days.size(), 7u);
    // Six days before 2 January is 27 December, so the labels have to carry over both the month
    // and the year. They hold the day and month without leading zeros.
    EXPECT_EQ(days.front().label, "27/12");
    EXPECT_EQ(days.back().label, "2/1");
    for (const auto& d : days) EXPECT_EQ(d.sales + d.purchases, 0);
}

// One document and the four segments it should fill. An empty status keeps the one the fixture
// gives the document.
struct MixCase {
    const char* name;
    DocType type;
    const char* mode;
    double total, paid;
    const char* status;
    double upi, cash, bank, due;
};

class DashboardMix : public ::testing::TestWithParam<MixCase> {};

// The paid part goes to the segment of the payment mode and the unpaid rest to Credit / Due. A
// list of one document shows exactly where each part lands.
TEST_P(DashboardMix, SegmentOfEachPaymentMode) {
    const auto& c = GetParam();
    auto d = doc("d_1", c.type, c.total, c.paid, c.mode);
    if (*c.status) d.status = c.status;
    const auto mix = DashboardFigures::collectionMix({ptr(d)});
    using S = DashboardFigures::MixSegment;
    // The segments serve as indexes into the mix, so their order in the enum is also the order of
    // the array.
    EXPECT_DOUBLE_EQ(mix[std::size_t(S::Upi)], c.upi);
    EXPECT_DOUBLE_EQ(mix[std::size_t(S::Cash)], c.cash);
    EXPECT_DOUBLE_EQ(mix[std::size_t(S::BankTransfer)], c.bank);
    EXPECT_DOUBLE_EQ(mix[std::size_t(S::CreditDue)], c.due);
}

// Modes other than UPI and Cash land in the bank segment: a card sale of 1000 with 300 paid gives
// 300 to the bank and 700 due. An overpaid sale of 100 with 150 received counts the full 150 as
// cash, and its due part stops at 0 instead of falling to -50. Cancelled bills, credit notes and
// estimates leave all four segments at 0.
INSTANTIATE_TEST_SUITE_P(
    Dashboard, DashboardMix,
    ::testing::Values(MixCase{"upi", DocType::saleInvoice, "UPI", 1000, 1000, "", 1000, 0, 0, 0},
                      MixCase{"cash_part_paid", DocType::saleInvoice, "Cash", 500, 200, "", 0, 200, 0, 300},
                      MixCase{"bank_transfer", DocType::saleInvoice, "Bank Transfer", 300, 300, "", 0, 0, 300, 0},
                      MixCase{"card_counts_as_bank", DocType::saleInvoice, "Card", 1000, 300, "", 0, 0, 300, 700},
                      MixCase{"cheque_counts_as_bank", DocType::saleInvoice, "Cheque", 400, 400, "", 0, 0, 400, 0},
                      MixCase{"split_counts_as_bank", DocType::posBill, "Split", 600, 600, "", 0, 0, 600, 0},
                      MixCase{"credit_unpaid", DocType::saleInvoice, "Credit", 800, 0, "", 0, 0, 0, 800},
                      MixCase{"credit_part_paid_counts_as_bank", DocType::saleInvoice, "Credit", 800, 100, "", 0, 0,
                              100, 700},
                      MixCase{"unpaid_pos_bill", DocType::posBill, "Cash", 590, 0, "", 0, 0, 0, 590},
                      MixCase{"overpaid_owes_nothing", DocType::saleInvoice, "Cash", 100, 150, "", 0, 150, 0, 0},
                      MixCase{"cancelled_counts_nowhere", DocType::saleInvoice, "UPI", 100, 100, "cancelled", 0, 0,
                              0, 0},
                      MixCase{"credit_note_counts_nowhere", DocType::creditNote, "Cash", 100, 100, "", 0, 0, 0, 0},
                      MixCase{"quotation_counts_nowhere", DocType::estimate, "Cash", 100, 0, "", 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The ring is drawn in the order of mixSegments, so a change of order shows up here.
TEST(DashboardMix, LabelsInRingOrder) {
    QStringList labels;
    for (const auto s : DashboardFigures::mixSegments) labels << DashboardFigures::mixLabel(s);
    EXPECT_EQ(labels, QStringList({"UPI", "Cash", "Bank Transfer", "Credit / Due"}));
}

namespace {
// The id doubles as the name, since the pulse cases look only at category and stock.
RecordPtr<InventoryItem> item(const char* id, const char* category, double stock) {
    InventoryItem i;
    i.id = id;
    i.firmId = "firm_1";
    i.name = id;
    i.category = category;
    i.currentStock = stock;
    return std::make_shared<const InventoryItem>(i);
}
}  // namespace

// Largest first, ties in the order first met, blank categories under "General", six at most;
// " Books" with a leading blank is a group of its own.
TEST(DashboardPulse, LargestSixGroupsWithBlanksUnderGeneral) {
    // Groups are ranked by the number of items, not by stock: General holds 3 pieces and
    // Stationery 4, yet General comes first because both have two items and i3 is met before i4.
    // Books has 10.5 + 4 + 0 = 14.5 over three items, as an item out of stock still counts. Of the
    // groups with one item, Music and Art come last and fall off.
    const DashboardFigures::Items items = {
        item("i1", "Toys", 1),        item("i2", "Books", 10.5), item("i3", "", 2),    item("i4", "Stationery", 3),
        item("i5", "Books", 4),       item("i6", "   ", 1),      item("i7", "Stationery", 1),
        item("i8", " Books", 7),      item("i9", "Games", 1),    item("i10", "Music", 1), item("i11", "Books", 0),
        item("i12", "Art", 1),
    };
    const auto groups = DashboardFigures::categoryPulse(items);
    // Has to stop the test on a wrong size, because the loop uses the same index for the expected
    // list.
    ASSERT_EQ(groups.size(), 6u);
    const std::vector<std::tuple<QString, int, double>> expected = {
        {"Books", 3, 14.5}, {"General", 2, 3}, {"Stationery", 2, 4}, {"Toys", 1, 1}, {" Books", 1, 7}, {"Games", 1, 1}};
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(groups[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(groups[i].count, std::get<1>(expected[i]));
        EXPECT_DOUBLE_EQ(groups[i].stock, std::get<2>(expected[i]));
    }
}

// A share of 1 / 100 is raised to 0.05 so that a bar stays visible. With a largest group of 0 the
// result is also 0.05, so no division by zero reaches the screen.
TEST(DashboardPulse, BarKeepsAtLeastFivePercent) {
    EXPECT_DOUBLE_EQ(DashboardFigures::pulseFill(1, 100), 0.05);
    EXPECT_DOUBLE_EQ(DashboardFigures::pulseFill(50, 100), 0.5);
    EXPECT_DOUBLE_EQ(DashboardFigures::pulseFill(4, 4), 1.0);
    EXPECT_DOUBLE_EQ(DashboardFigures::pulseFill(0, 0), 0.05);
}

TEST(DashboardCollect, OnlyPartiesOwingMoreThanAPaisa) {
    // The amount has to be above 0.01, so p_a is out and p_b is in. A negative balance is not
    // collected, and p_d, which has no entry in the balances, counts as owing nothing. The rows
    // keep the order of the parties: p_b with 0.02 stands before p_e with 1200.
    const DashboardFigures::Parties parties = {party("p_a"), party("p_b"), party("p_c"), party("p_d"), party("p_e")};
    const QHash<QString, double> balances = {{"p_a", 0.01}, {"p_b", 0.02}, {"p_c", -500}, {"p_e", 1200}};
    const auto rows = DashboardFigures::partiesToCollect(parties, balances);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].party->id, "p_b");
    EXPECT_DOUBLE_EQ(rows[0].balance, 0.02);
    EXPECT_EQ(rows[1].party->id, "p_e");
}

// The reminders' balances come from the one pass and agree with the store's own per-party
// figure, as do the receivable and payable totals.
class DashboardBooks : public PinnedClock {};

TEST_F(DashboardBooks, BalancesAgreeWithTheStore) {
    auto sale = doc("d_sale", DocType::saleInvoice, 1000, 200, "Cash", "p_1", at(2));
    auto bill = doc("d_bill", DocType::purchaseBill, 700, 0, "Credit", "p_2", at(2));
    auto small = doc("d_small", DocType::saleInvoice, 0.01, 0, "Credit", "p_3", at(2));
    PaymentRecord in = payment("pay_1", "payment_in", 500);
    in.linkedDocIds = {{"d_sale", 500}};
    // The sale's paid amount holds both the 200 received with it and the 500 from the linked
    // payment, as the stored books do. It must be set before the books are written out.
    sale.paidAmount = 700;
    StoreRig rig(booksJson({sale, bill, small}, {party("p_1", 50), party("p_2"), party("p_3"), party("p_4", -20)},
                           {in.toJson()}));
    rig->init();
    const auto o = DashboardFigures::gather(*rig, Period::AllTime, nowAt());
    // Only p_1 is listed: p_3 owes exactly 0.01, which is not enough for a reminder.
    ASSERT_EQ(o.toCollect.size(), 1u);
    EXPECT_EQ(o.toCollect[0].party->id, "p_1");
    // Opening 50 + sale 1000 - 200 paid at once - 500 paid later = 350. Taking the payment off
    // twice would give -150.
    EXPECT_DOUBLE_EQ(o.toCollect[0].balance, 350);
    EXPECT_DOUBLE_EQ(o.toCollect[0].balance, rig->partyBalance("p_1"));
    EXPECT_DOUBLE_EQ(o.receivable, rig->totalReceivable());
    EXPECT_DOUBLE_EQ(o.payable, rig->totalPayable());
    // The unpaid purchase of 700 plus the opening balance of -20, which the shop owes to p_4.
    EXPECT_DOUBLE_EQ(o.payable, 720);
}

namespace {
FirmProfile firmWithUpi(const char* upi) {
    FirmProfile f;
    f.id = "firm_1";
    f.name = "Sri Lakshmi Books";
    f.upiId = upi;
    return f;
}
}  // namespace

TEST(DashboardReminder, DefaultTemplateWithTheFirmsUpiLink) {
    // The amount is written twice in different ways: grouped and with the currency sign for the
    // reader, plain as 1234.50 inside the link. Names and ids in the link are percent-encoded, so
    // @ becomes %40 and a blank %20.
    const auto text = DashboardFigures::reminderText(AppSettings::defaultReminderTemplate(), "Ravi Kumar", 1234.5,
                                                     firmWithUpi("lakshmi@upi"));
    EXPECT_EQ(text, "Dear Ravi Kumar, a gentle reminder that \u20B91,234.50 is pending towards Sri Lakshmi Books. "
                    "Pay easily via UPI: upi://pay?pa=lakshmi%40upi&pn=Sri%20Lakshmi%20Books&tn=Payment%20for%20DUE"
                    "&am=1234.50&cu=INR. Thank you!");
}

TEST(DashboardReminder, WithoutUpiIdTheStoredTextFillsIn) {
    EXPECT_EQ(DashboardFigures::reminderText("{upi}|{party}|{party}", "Asha", 10, firmWithUpi("")), "|Asha|Asha");
    // An id of blanks alone counts as no id: no link is made, and the stored blanks are put in as
    // they are.
    EXPECT_EQ(DashboardFigures::reminderText("[{upi}]", "Asha", 10, firmWithUpi("   ")), "[   ]");
}

// A name holding a placeholder used to be filled in again by the next replacement.
TEST(DashboardReminder, PlaceholdersInsideNamesStayAsTyped) {
    auto firm = firmWithUpi("");
    firm.name = "{party} & Sons";
    // All placeholders are filled in a single pass over the template, so text that was put in is
    // not searched again. The braces of "{amount} Traders" therefore survive.
    EXPECT_EQ(DashboardFigures::reminderText("{party} owes {amount} to {firm}", "{amount} Traders", 5, firm),
              "{amount} Traders owes \u20B95.00 to {party} & Sons");
    // A word that is no known placeholder and one without its closing brace are both left as
    // written.
    EXPECT_EQ(DashboardFigures::reminderText("{partial} {party", "Asha", 5, firm), "{partial} {party");
}

TEST_F(DashboardBooks, UnpaidBillsOfCustomersNotOnFileAreReceivable) {
    // Two invoices made from online orders, no party on file, and one party's own bill.
    auto web1 = doc("d_web1", DocType::saleInvoice, 1180, 0, "Credit", "", at(2));
    auto web2 = doc("d_web2", DocType::saleInvoice, 1260, 0, "Credit", "", at(2));
    auto own = doc("d_own", DocType::saleInvoice, 400.40, 0, "Credit", "p_1", at(2));
    StoreRig rig(booksJson({web1, web2, own}, {party("p_1")}, {}));
    rig->init();
    const auto o = DashboardFigures::gather(*rig, Period::AllTime, nowAt());
    // 1180 + 1260 + 400.40 = 2840.40. The two bills without a party have no party balance to
    // appear in, so a sum over the parties alone would give 400.40.
    EXPECT_DOUBLE_EQ(o.receivable, 2840.40);
    EXPECT_DOUBLE_EQ(rig->totalReceivable(), 2840.40);
    EXPECT_DOUBLE_EQ(o.payable, 0);
}
