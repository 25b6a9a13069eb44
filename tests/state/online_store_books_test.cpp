/*
 * Covers the shop's catalogue text and lists, the checkout draft, the live order and the
 * comparison of an incoming order with the firm's own items. Most tests fill a Catalogue, pass its
 * lookup to the function under test and compare amounts worked out by hand. For the comparison,
 * liveLine and orderOf build a consistent order, which is then altered in one respect so that a
 * certain finding has to appear.
 */
#include <gtest/gtest.h>

#include <QHash>
#include <cmath>
#include <limits>
#include <ostream>

#include "gst/gst_calculator.h"
#include "state/online_store_books.h"

namespace {
using namespace OnlineStoreBooks;

RecordPtr<InventoryItem> itemOf(const QString& id, const QString& name, double salePrice, double gst = 18,
                                const QString& category = "Books", bool visible = true) {
    InventoryItem item;
    item.id = id;
    item.firmId = "firm_1";
    item.name = name;
    item.itemCode = id.toUpper();
    item.category = category;
    item.salePrice = salePrice;
    item.gstRate = gst;
    item.onlineVisible = visible;
    return std::make_shared<const InventoryItem>(item);
}

// Plays the firm's item store. An unknown id gives a null record, which is how the tested
// functions learn that an item is gone.
struct Catalogue {
    QHash<QString, RecordPtr<InventoryItem>> byId;
    void add(RecordPtr<InventoryItem> item) { byId.insert(item->id, std::move(item)); }
    ItemLookup lookup() const {
        // The function refers back to this object, so the Catalogue has to outlive it.
        return [this](const QString& id) { return byId.value(id); };
    }
};

// A live order as the storefront dialog builds it: the rate exclusive of tax.
DocLineItem liveLine(const QString& itemId, double qty, double rate, double gst) {
    DocLineItem line;
    line.id = "web_" + itemId;
    line.itemId = itemId;
    line.name = itemId;
    line.qty = qty;
    line.rate = rate;
    line.gstRate = gst;
    // Fills in the tax and the totals from quantity, rate and GST: 2 at 100 with 18 % give a line
    // total of 236.
    return GstCalculator::calculateLine(line, false, false);
}

// Works both totals out from the lines. Calling it again after a line was altered makes the sums
// agree once more, so that the line itself is what remains wrong.
OnlineOrder orderOf(std::vector<DocLineItem> lines, double fee) {
    OnlineOrder order;
    order.id = "ord_1";
    order.firmId = "firm_1";
    order.items = std::move(lines);
    // Reads order.items because the parameter has been moved from. The subtotal includes tax: one
    // line of 236 with a fee of 40 gives a grand total of 276.
    for (const auto& line : order.items) order.subtotal += line.lineTotal;
    order.deliveryFee = fee;
    order.grandTotal = order.subtotal + fee;
    return order;
}
}  // namespace

// Two or more words give the initials of the first two, a single word gives its first two letters,
// and a name of one letter stays one letter. Tabs and repeated blanks separate words like a single
// blank, and a name with nothing else in it falls back to TA.
TEST(OnlineStoreBooks, MonogramOfTheFirmName) {
    const struct {
        QString name;
        QString monogram;
    } cases[] = {
        {"", "TA"},           {"   \t ", "TA"},         {"x", "X"},
        {"shakti", "SH"},     {"  ram  prasad  ", "RP"}, {"new india traders", "NI"},
        {"a\tb", "AB"},
    };
    for (const auto& c : cases) EXPECT_EQ(firmMonogram(c.name), c.monogram) << c.name.toStdString();
}

TEST(OnlineStoreBooks, CatalogueTextListsAtMostEightItemsAtTheSalePrice) {
    FirmProfile firm;
    firm.name = "Shakti Books";
    firm.onlineStoreDescription = "Read more.";
    firm.upiId = "shakti@upi";
    Items many;
    for (int i = 1; i <= 10; ++i) many.push_back(itemOf(QString("it_%1").arg(i), QString("Book %1").arg(i), 100 * i));
    InventoryItem dearer = *itemOf("it_on", "Atlas", 450);
    dearer.onlinePrice = 399;
    const Items withOnlinePrice{std::make_shared<const InventoryItem>(dearer)};

    // The middle is the part that differs between the cases. With no items it is empty, yet the
    // heading, the link and the UPI line are still printed.
    const struct {
        const char* what;
        Items items;
        QString middle;
    } cases[] = {
        {"none", {}, ""},
        {"online price ignored", withOnlinePrice, "• Atlas — ₹450"},
        {"first eight of ten", many,
         "• Book 1 — ₹100\n• Book 2 — ₹200\n• Book 3 — ₹300\n• Book 4 — ₹400\n• Book 5 — ₹500\n"
         "• Book 6 — ₹600\n• Book 7 — ₹700\n• Book 8 — ₹800"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogueText(firm, c.items, "https://shop.example/shakti"),
                  "📚 *Shakti Books*\nRead more.\n\nFeatured Titles:\n" + c.middle +
                      "\n\nOrder via: https://shop.example/shakti\nUPI: shakti@upi")
            << c.what;
}

TEST(OnlineStoreBooks, CatalogueFiltersByVisibilityCategoryAndSearch) {
    // The padded category of pen must match the trimmed chip. hid is invisible and stays out
    // although its name contains the search word. map has no category, so it appears under All
    // alone.
    const Items items{itemOf("pen", "Blue Pen", 10, 18, " Stationery "), itemOf("gita", "Gita", 200),
                      itemOf("hid", "Hidden Book", 50, 18, "Books", false), itemOf("map", "Map", 80, 18, "")};
    // The last case also shows that the search does not look at the category: gita is in Books,
    // but neither its name nor its code contains the word.
    const struct {
        QString search, category;
        QStringList ids;
    } cases[] = {
        {"", "All", {"pen", "gita", "map"}},
        {"", "Stationery", {"pen"}},
        {"GI", "All", {"gita"}},
        {"pen", "All", {"pen"}},  // item code
        {"book", "Books", {}},
    };
    for (const auto& c : cases) {
        QStringList ids;
        for (const auto& item : catalogueList(items, c.search, c.category)) ids << item->id;
        EXPECT_EQ(ids, c.ids) << c.search.toStdString() << "/" << c.category.toStdString();
    }
    // All leads the list, and the empty category of map adds no chip.
    EXPECT_EQ(categoryChips(items), QStringList({"All", "Books", "Stationery"}));
}

TEST(OnlineStoreBooks, CheckoutLeavesOutItemsThatNoLongerExist) {
    Catalogue shop;
    // The sale price of 118 differs from the online price of 236, so the amounts below reveal
    // which one was used.
    InventoryItem inclusive = *itemOf("it_1", "Gita", 118);
    inclusive.onlinePrice = 236;
    inclusive.salePriceIncludesTax = true;
    shop.add(std::make_shared<const InventoryItem>(inclusive));
    FirmProfile firm;
    firm.onlineStoreDeliveryCharge = 40;

    // The entry without an item is left out of the lines and counted, so the caller can report it.
    const auto draft = checkoutDraft({{"it_1", 2}, {"gone", 1}}, shop.lookup(), firm);
    EXPECT_EQ(draft.missingItems, 1);
    ASSERT_EQ(draft.lines.size(), 1u);
    EXPECT_EQ(draft.lines[0].id, "ol_it_1");
    EXPECT_DOUBLE_EQ(draft.lines[0].rate, 236);  // online price, tax backed out of it
    // 2 at 236 make 472 with tax, and 472 / 1.18 = 400 without it. The delivery charge of 40 then
    // brings the grand total to 512.
    EXPECT_NEAR(draft.lines[0].taxableAmount, 400, 0.005);
    EXPECT_NEAR(draft.subtotal, 472, 0.005);
    EXPECT_NEAR(draft.grandTotal, 512, 0.005);

    // A cart of vanished items still returns a draft, with no lines and the count set.
    const auto nothing = checkoutDraft({{"gone", 1}}, shop.lookup(), firm);
    EXPECT_TRUE(nothing.lines.empty());
    EXPECT_EQ(nothing.missingItems, 1);
}

TEST(OnlineStoreBooks, LiveOrderOfTwoAtHundredWithDeliveryIsConsistent) {
    Catalogue shop;
    shop.add(itemOf("it_1", "Gita", 100));
    const auto order = orderOf({liveLine("it_1", 2, 100, 18)}, 40);
    // 200 for the goods, 36 tax and 40 delivery. This is the same order that the refusal cases
    // below start from, so it has to pass for them to mean anything.
    EXPECT_NEAR(order.grandTotal, 276, 0.005);
    EXPECT_TRUE(orderMismatches(order, "firm_1", shop.lookup()).isEmpty());
}

TEST(OnlineStoreBooks, OrderThatDisagreesWithTheFirmsItemsIsRefused) {
    Catalogue shop;
    shop.add(itemOf("it_1", "Gita", 100));
    shop.add(itemOf("svc", "Binding", 50, 18));
    // The lookup does find this item, so its firm has to be compared too; finding the id is not
    // enough.
    InventoryItem other = *itemOf("it_x", "Elsewhere", 100);
    other.firmId = "firm_2";
    shop.add(std::make_shared<const InventoryItem>(other));
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // Each change gets the valid order of 2 at 100 with 18 % and a fee of 40. Where it ends with
    // orderOf the sums agree again, so the check cannot rely on sums alone and has to compare the
    // line with the item. The other changes leave one field or sum out of step. A rate of 100.02
    // against 100 is already too far off. The finding is a piece of the expected message.
    const struct {
        const char* what;
        std::function<void(OnlineOrder&)> change;
        QString finding;
    } cases[] = {
        {"rate below the published", [](OnlineOrder& o) { o.items[0] = liveLine("it_1", 2, 1, 18); o = orderOf(o.items, 40); },
         "rate"},
        {"rate a paisa and more off", [](OnlineOrder& o) { o.items[0] = liveLine("it_1", 2, 100.02, 18); o = orderOf(o.items, 40); },
         "rate"},
        {"gst lowered", [](OnlineOrder& o) { o.items[0] = liveLine("it_1", 2, 100, 0); o = orderOf(o.items, 40); }, "GST"},
        {"unknown item", [](OnlineOrder& o) { o.items[0] = liveLine("nope", 2, 100, 18); o = orderOf(o.items, 40); },
         "not in this firm"},
        {"another firm's item", [](OnlineOrder& o) { o.items[0] = liveLine("it_x", 2, 100, 18); o = orderOf(o.items, 40); },
         "not in this firm"},
        {"free-text line", [](OnlineOrder& o) { o.items[0].itemId.clear(); }, "not in this firm"},
        {"zero quantity", [](OnlineOrder& o) { o.items[0] = liveLine("it_1", 0, 100, 18); o = orderOf(o.items, 40); },
         "quantity"},
        {"negative quantity", [](OnlineOrder& o) { o.items[0] = liveLine("it_1", -3, 100, 18); o = orderOf(o.items, 40); },
         "quantity"},
        {"quantity not a number", [nan](OnlineOrder& o) { o.items[0].qty = nan; }, "quantity"},
        {"stock multiplied", [](OnlineOrder& o) { o.items[0].conversionToBase = 100; }, "conversion"},
        {"goods passed as a service", [](OnlineOrder& o) { o.items[0].isService = true; }, "service"},
        {"line total lowered", [](OnlineOrder& o) { o.items[0].lineTotal = 1; o = orderOf(o.items, 40); }, "add up"},
        {"discount slipped in",
         [](OnlineOrder& o) {
             // The recalculated line agrees with itself: half of 200 is 100, with tax 118. It is
             // found because 2 at the published rate should come to 236, so a line's own discount
             // must not be accepted as an explanation.
             o.items[0].discountPercent = 50;
             o.items[0] = GstCalculator::calculateLine(o.items[0], false, false);
             o = orderOf(o.items, 40);
         },
         "add up"},
        {"subtotal lowered", [](OnlineOrder& o) { o.subtotal = 10; o.grandTotal = 50; }, "subtotal"},
        {"grand total lowered", [](OnlineOrder& o) { o.grandTotal = 1; }, "grand total"},
        {"negative delivery fee", [](OnlineOrder& o) { o.deliveryFee = -40; o.grandTotal = o.subtotal - 40; }, "delivery fee"},
        {"no lines", [](OnlineOrder& o) { o = orderOf({}, 0); }, "no lines"},
        {"another firm's order", [](OnlineOrder& o) { o.firmId = "firm_2"; }, "another firm"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so that changes do not pile up.
        OnlineOrder order = orderOf({liveLine("it_1", 2, 100, 18)}, 40);
        c.change(order);
        const QStringList found = orderMismatches(order, "firm_1", shop.lookup());
        EXPECT_FALSE(found.isEmpty()) << c.what;
        // Other findings may come along, since one change can upset several figures; the expected
        // one must be among them.
        EXPECT_TRUE(found.join("\n").contains(c.finding)) << c.what << ": " << found.join(" | ").toStdString();
    }
}

TEST(OnlineStoreBooks, TestCheckoutOrderPassesTheCheck) {
    Catalogue shop;
    InventoryItem inclusive = *itemOf("it_1", "Gita", 118);
    inclusive.salePriceIncludesTax = true;
    shop.add(std::make_shared<const InventoryItem>(inclusive));
    shop.add(itemOf("it_2", "Map", 55.5, 5));
    FirmProfile firm;
    firm.onlineStoreDeliveryCharge = 25;
    const auto draft = checkoutDraft({{"it_1", 3}, {"it_2", 1}}, shop.lookup(), firm);
    // Takes the lines as the draft priced them. They pass because the item in the shop carries the
    // same tax-inclusive flag as the lines.
    OnlineOrder order = orderOf(draft.lines, draft.deliveryFee);
    EXPECT_TRUE(orderMismatches(order, "firm_1", shop.lookup()).isEmpty());

    // The same tax-inclusive pricing is refused for an item whose price excludes tax.
    Catalogue exclusive;
    // Same id, price and GST, but here 118 is the price before tax: 3 pieces should come to 354
    // plus 18 %, which is 417.72, while the order asks 354.
    exclusive.add(itemOf("it_1", "Gita", 118));
    EXPECT_FALSE(orderMismatches(order, "firm_1", exclusive.lookup()).isEmpty());
}

namespace {
struct LiveTotalCase {
    // Goes into the test name, so letters, digits and underscores only.
    const char* name;
    double qtyA, qtyB;  // of it_a (₹500 at 12 %) and it_b (₹200 at 5 %)
    double delivery;
    double total;
};
std::ostream& operator<<(std::ostream& os, const LiveTotalCase& c) { return os << c.name; }
}  // namespace

class LiveOrderButton : public ::testing::TestWithParam<LiveTotalCase> {};

// The total shown and the total of the order come from two calls. They are compared with each
// other as well as with the table, so neither can change its tax or delivery handling alone.
TEST_P(LiveOrderButton, ShowsTheTotalTheOrderWillCarry) {
    const auto& c = GetParam();
    PublicStorefront storefront;
    storefront.firmId = "firm_1";
    storefront.deliveryCharge = c.delivery;
    PublicStoreItem a, b;
    a.id = "it_a";
    a.salePrice = 500;
    a.gstRate = 12;
    b.id = "it_b";
    b.salePrice = 200;
    b.gstRate = 5;
    storefront.items = {a, b};
    std::vector<CartEntry> cart;
    // A quantity of zero means the item is not in the cart at all, rather than an entry of zero.
    if (c.qtyA > 0) cart.push_back({"it_a", c.qtyA});
    if (c.qtyB > 0) cart.push_back({"it_b", c.qtyB});
    const double shown = liveOrderTotal(storefront, cart);
    EXPECT_DOUBLE_EQ(shown, c.total);
    const auto order = liveOrder(storefront, cart, Customer{"Ravi", "98", "Pune"}, DateTime::local(2026, 4, 1, 9, 0));
    EXPECT_DOUBLE_EQ(order.grandTotal, shown);
}

// The second case is 2 at 500 plus 12 %, which is 1,120. The carts with a single item show that
// each takes its own GST rate, and the first that the two rates can be mixed.
INSTANTIATE_TEST_SUITE_P(
    Carts, LiveOrderButton,
    ::testing::Values(LiveTotalCase{"one_of_each_with_delivery", 1, 1, 50, 820},   // 560 + 210 + 50
                      LiveTotalCase{"two_at_twelve_percent", 2, 0, 0, 1120},
                      LiveTotalCase{"bedsheets", 0, 6, 0, 1260}),  // 1,200 + 5 % = 1,260, not 1,200
    [](const auto& info) { return std::string(info.param.name); });

TEST(OnlineStoreBooks, LinesOfTheFirmsItemsTakeTheCataloguesHsnUnitAndGst) {
    Catalogue shop;
    InventoryItem sheet = *itemOf("it_sheet", "Bedsheet", 200, 5, "Home");
    sheet.hsnSac = "6304";
    sheet.baseUnit = "SET";
    shop.add(std::make_shared<const InventoryItem>(sheet));
    // Known to the lookup but owned by firm_2, so its HSN of 9999 must not reach the line.
    InventoryItem other = *itemOf("it_other", "Other firm's", 10, 12);
    other.firmId = "firm_2";
    other.hsnSac = "9999";
    shop.add(std::make_shared<const InventoryItem>(other));
    DocLineItem sold = liveLine("it_sheet", 6, 200, 5);
    // Differs from the item's SET, so the check on the unit proves that the catalogue's value
    // replaced it.
    sold.unit = "PCS";
    DocLineItem foreign = liveLine("it_other", 1, 10, 12);
    // With an empty item id there is nothing to look up, so this line keeps the HSN it brings
    // along.
    DocLineItem free = liveLine("", 1, 30, 0);
    free.hsnSac = "4901";
    // The lines are passed as copies, so sold still holds the original amounts for the comparison
    // below. The result keeps their order and number, also for lines that are left as they were.
    const auto lines = asCatalogued({sold, foreign, free}, "firm_1", shop.lookup());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].hsnSac, "6304");
    EXPECT_EQ(lines[0].unit, "SET");
    EXPECT_DOUBLE_EQ(lines[0].gstRate, 5);
    EXPECT_DOUBLE_EQ(lines[0].lineTotal, sold.lineTotal);  // the amounts are the order's
    EXPECT_EQ(lines[1].hsnSac, "");  // not this firm's item
    EXPECT_EQ(lines[2].hsnSac, "4901");
}
