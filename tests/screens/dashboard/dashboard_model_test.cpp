// What the dashboard shows of the fixture's books: the key-figure cards per period, the rows of
// the lists, the tiles, the banner line, the layout rules by width and the actions offered.
#include <gtest/gtest.h>

#include "dashboard_fixture.h"
#include "screens/dashboard/dashboard_model.h"
#include "screens/screen_test_store.h"

using DashboardFigures::Period;

namespace {
// Fixes the clock at the fixture's moment for each test and loads snapshots into fresh stores. A
// test then builds a DashboardModel on the store, calls refresh() with the same moment, and reads
// the rows and cards.
class DashboardModelTest : public ::testing::Test {
protected:
    void SetUp() override { AppClock::setForTesting([] { return dashboard_fixture::now(); }); }
    void TearDown() override { AppClock::setForTesting({}); }

    std::unique_ptr<AppStore> storeOf(const QString& books) {
        auto s = loadedStore();
        // An ASSERT macro cannot be used in a function that returns a value, so a failed import is
        // recorded and the test goes on.
        EXPECT_TRUE(s->importBackupJson(books));
        return s;
    }
};

// Joins the texts of each card into one string, so a single comparison covers all six cards and a
// failure shows the text that differs.
QStringList titles(const std::array<KpiCardSpec, 6>& cards) {
    QStringList out;
    for (const auto& c : cards) out << c.title + " | " + c.value + " | " + c.caption;
    return out;
}
}  // namespace

// Holds the texts of two cards, because the other four are the same in each case and stand in the
// test itself.
struct CardsCase {
    const char* name;
    Period period;
    const char* salesCard;
    const char* profitCard;
};

class DashboardCards : public DashboardModelTest, public ::testing::WithParamInterface<CardsCase> {};

// The period changes the sales and the net profit cards only.
TEST_P(DashboardCards, SixCardsInOrder) {
    const auto& c = GetParam();
    auto store = storeOf(dashboard_fixture::books());
    DashboardModel model(*store);
    // The period is chosen before the refresh, so that the figures read afterwards belong to it.
    model.setPeriod(c.period);
    model.refresh(dashboard_fixture::now());
    const auto cards = model.kpiCards();
    // Receivable is 3720 and 3540 from Ravi plus 1450 from Asha, 8710 in all. Payable is the
    // unpaid purchase bill. Cash is the 2360 received in cash less the 1450 paid for electricity,
    // 910.
    EXPECT_EQ(titles(cards), QStringList({
                                 "Total Receivable (You'll Get) | \u20B98,710.00 | 1 overdue invoices",
                                 "Total Payable (You'll Give) | \u20B99,800.00 | Supplier dues & credit notes",
                                 c.salesCard,
                                 "Cash & Bank Balance | \u20B9910.00 | Cash: \u20B9910 \u2022 Bank: \u20B90",
                                 c.profitCard,
                                 "Inventory Stock Value | \u20B923,790.00 | 8 titles \u2022 2 low stock alerts",
                             }));
    QStringList tags;
    std::vector<int> targets;
    for (const auto& card : cards) {
        tags << card.tag;
        targets.push_back(card.navIndex);
    }
    EXPECT_EQ(tags, QStringList({"RECEIVABLE", "PAYABLE", "REVENUE", "LIQUIDITY", "MARGIN", "STOCK"}));
    // The first two cards lead to the same page, so the numbers are not unique.
    EXPECT_EQ(targets, (std::vector<int>{1, 1, 3, 6, 7, 2}));
    EXPECT_EQ(cards[4].accent, QColor::fromRgba(0xFF047857));
}

// Sales today are 4720 + 590 = 5310. The last seven days reach back to 4 March and add 2360, 1180
// and 3540, giving 12390; the month gives the same because the fixture has nothing on 1 to 3
// March. All time adds 1200 from February. Profit is sales less the 1450 expense where that falls
// in the period: 12390 - 1450 = 10940. The purchase of 9800 is not taken off.
INSTANTIATE_TEST_SUITE_P(
    Dashboard, DashboardCards,
    ::testing::Values(
        CardsCase{"today", Period::Today,
                  "Sales (Today) | \u20B95,310.00 | Purchases: \u20B90 \u2022 Exp: \u20B90",
                  "Net Profit (Today) | \u20B95,310.00 | After COGS & operating expenses"},
        CardsCase{"last_7_days", Period::Last7Days,
                  "Sales (Last 7 Days) | \u20B912,390.00 | Purchases: \u20B99.8K \u2022 Exp: \u20B91.4K",
                  "Net Profit (Last 7 Days) | \u20B910,940.00 | After COGS & operating expenses"},
        CardsCase{"this_month", Period::ThisMonth,
                  "Sales (This Month) | \u20B912,390.00 | Purchases: \u20B99.8K \u2022 Exp: \u20B91.4K",
                  "Net Profit (This Month) | \u20B910,940.00 | After COGS & operating expenses"},
        CardsCase{"all_time", Period::AllTime,
                  "Sales (All Time) | \u20B913,590.00 | Purchases: \u20B99.8K \u2022 Exp: \u20B91.4K",
                  "Net Profit (All Time) | \u20B912,140.00 | After COGS & operating expenses"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardModelTest, NegativeProfitTurnsTheCardRedAndZeroKeepsItGreen) {
    auto store = storeOf(dashboard_fixture::books(true));
    DashboardModel model(*store);
    model.refresh(dashboard_fixture::now());
    EXPECT_EQ(model.kpiCards()[4].accent, QColor::fromRgba(0xFF047857));
    // No period is chosen here, so 2 March has to lie within the one the model starts with. With
    // no sales, the expense of 500 is the whole result and the profit drops below zero.
    BusinessDocument expense = dashboard_fixture::doc("exp-1", DocType::expense, "", "Rent", 500, 500, "Cash",
                                                      DateTime::local(2026, 3, 2, 10));
    store->saveDocument(expense);
    // The saved expense is picked up by a new refresh before the figures are read.
    model.refresh(dashboard_fixture::now());
    EXPECT_LT(model.overview().periodTotals.netProfit, 0);
    EXPECT_EQ(model.kpiCards()[4].accent, QColor::fromRgba(0xFFBE123C));
}

TEST_F(DashboardModelTest, ListsAndTilesOfTheBooks) {
    auto store = storeOf(dashboard_fixture::books());
    DashboardModel model(*store);
    model.refresh(dashboard_fixture::now());
    EXPECT_EQ(model.bannerSubtitle(), "Books, stationery & more \u2022 8 Items Live");
    // The sum of the payment slices below, 13590, shortened to one decimal of a thousand.
    EXPECT_EQ(model.ringCentreValue(), "\u20B913.6K");

    // The six newest of the nine documents, whatever their kind, so the list ends with inv-105 of
    // 6 March.
    const auto recent = model.recentRows();
    ASSERT_EQ(recent.size(), 6u);
    EXPECT_EQ(recent[0].title, "INV-107 \u2022 Ravi Kumar");
    EXPECT_EQ(recent[0].subtitle, "Tax Invoice \u2022 10 Mar 2026 \u2022 3 items");
    EXPECT_EQ(recent[0].amount, "\u20B94,720.00");
    EXPECT_EQ(recent[0].status, "partial");
    EXPECT_TRUE(recent[0].saleFamily);
    EXPECT_FALSE(recent[2].saleFamily);  // the purchase bill
    EXPECT_EQ(recent[5].doc->id, "inv-105");

    // The largest debt comes first. Ravi owes 4720 - 1000 = 3720 and 3540, together 7260; his
    // estimate does not count. Asha owes her opening 250 and 1200. Meena has paid in full and is
    // missing.
    const auto collect = model.collectRows();
    ASSERT_EQ(collect.size(), 2u);
    EXPECT_EQ(collect[0].partyId, "p_ravi");
    EXPECT_EQ(collect[0].pending, "Pending: \u20B97,260.00");
    EXPECT_EQ(collect[1].pending, "Pending: \u20B91,450.00");
    EXPECT_FALSE(model.allHealthy());

    EXPECT_EQ(model.lowStockHeading(), "Low Stock Items (2)");
    const auto low = model.lowStockRows();
    ASSERT_EQ(low.size(), 2u);
    EXPECT_EQ(low[1].name, "Parker Vector Pen");
    EXPECT_EQ(low[1].left, "2 left");  // 2.9 is cut, not rounded

    EXPECT_EQ(model.pulseSubtitle(), "Tap any category to inspect stock across 8 items");
    EXPECT_EQ(model.pulseButtonText(), "Browse Catalog \u2192");
    // Categories with more items come first, and those with one item each keep the order in which
    // they appear in the books. Novels hold 24 + 12 + 18 = 54 units. Stationery holds 140 + 2.9,
    // shown as 142 because the fraction is cut. The item without a category is counted under
    // General.
    const auto tiles = model.categoryTiles();
    ASSERT_EQ(tiles.size(), 5u);
    QStringList tileTexts;
    for (const auto& t : tiles) tileTexts << t.name + " | " + t.count + " | " + t.stock;
    EXPECT_EQ(tileTexts, QStringList({"Novels | 3 items | 54 units in stock", "Stationery | 2 items | 142 units in stock",
                                      "Biographies | 1 items | 3 units in stock", "General | 1 items | 8 units in stock",
                                      "Art Supplies | 1 items | 30 units in stock"}));
    // The bar shows the share of items, not of units: 3 of the 8 items are novels.
    EXPECT_DOUBLE_EQ(tiles[0].fill, 3.0 / 8);
    EXPECT_EQ(tiles[0].color, QColor::fromRgba(0xFF0A847A));
    EXPECT_EQ(tiles[4].color, QColor::fromRgba(0xFF5B34B8));

    // A partly paid invoice is split between slices: of inv-107, the 1000 paid goes to the third
    // and the open 3720 to the last, next to the two invoices with nothing paid.
    const auto slices = model.mixSlices();
    ASSERT_EQ(slices.size(), 4);
    EXPECT_DOUBLE_EQ(slices[0].value, 590);           // UPI
    EXPECT_DOUBLE_EQ(slices[1].value, 2360);          // Cash
    EXPECT_DOUBLE_EQ(slices[2].value, 1000 + 1180);   // the card part and the bank transfer
    EXPECT_DOUBLE_EQ(slices[3].value, 3720 + 3540 + 1200);
}

TEST_F(DashboardModelTest, ReminderForAPartyRow) {
    auto store = storeOf(dashboard_fixture::books());
    DashboardModel model(*store);
    model.refresh(dashboard_fixture::now());
    // The amount appears twice in different forms: grouped with the rupee sign in the sentence,
    // and as plain 7260.00 in the payment address. Blanks and the @ sign are percent-encoded
    // there.
    EXPECT_EQ(model.reminderFor(model.collectRows()[0]),
              "Dear Ravi Kumar, a gentle reminder that \u20B97,260.00 is pending towards Sri Lakshmi Book House. "
              "Pay easily via UPI: upi://pay?pa=lakshmibooks%40upi&pn=Sri%20Lakshmi%20Book%20House"
              "&tn=Payment%20for%20DUE&am=7260.00&cu=INR. Thank you!");
}

TEST_F(DashboardModelTest, NewFirmShowsTheEmptyStates) {
    auto store = storeOf(dashboard_fixture::books(true));
    DashboardModel model(*store);
    model.refresh(dashboard_fixture::now());
    EXPECT_TRUE(model.recentRows().empty());
    EXPECT_TRUE(model.allHealthy());
    EXPECT_FALSE(model.hasItems());
    EXPECT_EQ(model.pulseSubtitle(), "Add your first product or service to see live stock distribution");
    EXPECT_EQ(model.pulseButtonText(), "+ Add Item \u2192");
    // The chart keeps its seven points even without documents, each with the value zero, so it
    // still has an axis to draw.
    const auto points = model.chartPoints();
    ASSERT_EQ(points.size(), 7);
    for (const auto& p : points) EXPECT_EQ(p.sales + p.purchases, 0);
    EXPECT_EQ(model.ringCentreValue(), "\u20B90");
}

// The card width is not listed, since the test works it out from the width and the number of
// columns.
struct WidthCase {
    int width;
    int columns;
    bool sideBySide;
};

class DashboardWidths : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DashboardWidths, GridColumnsAndPairs) {
    const auto& c = GetParam();
    EXPECT_EQ(DashboardLayout::kpiColumns(c.width), c.columns);
    EXPECT_EQ(DashboardLayout::sideBySide(c.width), c.sideBySide);
    // The gaps of 14 between the columns come off first and the rest is shared out: at 720 that is
    // (720 - 14) / 2 = 353, at 1150 it is (1150 - 42) / 4 = 277.
    EXPECT_EQ(DashboardLayout::kpiCardWidth(c.width), (c.width - (c.columns - 1) * 14) / c.columns);
}

// Each limit is tested from both sides: two columns from 720, pairs side by side from 900, four
// columns from 1150.
INSTANTIATE_TEST_SUITE_P(Dashboard, DashboardWidths,
                         ::testing::Values(WidthCase{360, 1, false}, WidthCase{719, 1, false}, WidthCase{720, 2, false},
                                           WidthCase{899, 2, false}, WidthCase{900, 2, true},
                                           WidthCase{1149, 2, true}, WidthCase{1150, 4, true},
                                           WidthCase{1600, 4, true}));

TEST(DashboardActions, EachGuardedByItsKey) {
    std::vector<QString> keys;
    for (const auto& q : quickActions()) keys.push_back(permissionKeyText(permissionKeyFor(q.action)));
    // Collecting is not among the quick actions, so its key is appended by hand and is the last of
    // the seven expected.
    keys.push_back(permissionKeyText(permissionKeyFor(DashboardAction::Collect)));
    EXPECT_EQ(keys, (std::vector<QString>{"create_sales", "pos_billing", "manage_banking", "create_purchases",
                                          "create_sales", "create_purchases", "manage_banking"}));
    QStringList labels;
    for (const auto& q : quickActions()) labels << q.label;
    EXPECT_EQ(labels, QStringList({"New Sale Invoice", "POS Quick Bill", "Payment In", "Purchase Bill", "Quotation",
                                   "Add Expense"}));
    // The action labelled Quotation opens the editor for an estimate.
    EXPECT_EQ(quickActions()[4].opensEditorFor, DocType::estimate);
}

TEST_F(DashboardModelTest, ActionsWithoutTheKeyAreNotOffered) {
    auto store = storeOf(dashboard_fixture::books());
    DashboardModel everything(*store);
    // Both models share one store and differ in the permission check. Without a check everything
    // is offered; this one grants a single key, so one quick action is left and the profit is
    // hidden.
    DashboardModel biller(*store, [](PermissionKey key) { return key == PermissionKey::PosBilling; });
    for (const auto& q : quickActions()) {
        EXPECT_TRUE(everything.offers(q.action));
        EXPECT_EQ(biller.offers(q.action), q.action == DashboardAction::PosQuickBill) << q.label.toStdString();
    }
    EXPECT_FALSE(biller.offers(DashboardAction::Collect));
    EXPECT_TRUE(everything.showsProfit());
    EXPECT_FALSE(biller.showsProfit());
}
