// What the inventory module lists and prints, over a small catalogue.
#include <gtest/gtest.h>

#include "state/inventory_catalog.h"

namespace {

using InventoryCatalog::Items;

// With the default alert level of 5, goods count as low from a stock of 5 downwards.
RecordPtr<InventoryItem> item(const QString& id, const QString& name, const QString& category, double stock,
                              double alert = 5, bool service = false) {
    InventoryItem i;
    i.id = id;
    i.name = name;
    i.category = category;
    i.currentStock = stock;
    i.minStockAlert = alert;
    i.isService = service;
    return std::make_shared<const InventoryItem>(i);
}

// The filter cases expect this order back. The category of i1 has blanks around it, i5 spells it
// in lower case, and i3 has no stock but is a service; changing any of these changes what the
// cases prove.
Items catalogue() {
    InventoryItem rack = *item("i4", "Gita Press Set", "Books - Religion", 40);
    rack.locationRack = "Rack A-2";
    rack.barcode = "890555";
    rack.itemCode = "GPS";
    return {item("i1", "Ponniyin Selvan", " Novels ", 5), item("i2", "Godaan", "Novels", 9),
            item("i3", "Gift wrapping", "Novels", 0, 5, true), std::make_shared<const InventoryItem>(rack),
            item("i5", "Chandamama", "novels", 2)};
}

struct FilterCase {
    // Becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* query;
    const char* category;
    bool lowStockOnly;
    QStringList want;
};
// GoogleTest prints a failing parameter through this; without it the struct would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const FilterCase& c) { return os << c.name; }
class CatalogFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CatalogFilter, ListsTheItemsThatPass) {
    const auto& c = GetParam();
    InventoryCatalog::ItemFilter f;
    f.query = QString::fromUtf8(c.query);
    f.category = QString::fromUtf8(c.category);
    f.lowStockOnly = c.lowStockOnly;
    QStringList got;
    // The ids are compared as a list, so a changed order fails as well as a missing item.
    for (const auto& i : InventoryCatalog::filtered(catalogue(), f)) got << i->id;
    EXPECT_EQ(got, c.want);
}

// Low stock means at or below the alert level: i1 has 5 against 5 and i5 has 2 against 5, while i3
// with 0 is left out as a service. The query of one blank is not trimmed to nothing: it finds the
// names with a blank inside, Ponniyin Selvan, Gift wrapping and Gita Press Set, but not Godaan or
// Chandamama. A chip that no item carries gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogFilter,
    ::testing::Values(FilterCase{"everything", "", "All", false, {"i1", "i2", "i3", "i4", "i5"}},
                      FilterCase{"trimmed_category_joins_its_chip", "", "Novels", false, {"i1", "i2", "i3"}},
                      FilterCase{"lower_case_category_is_its_own_chip", "", "novels", false, {"i5"}},
                      FilterCase{"stock_at_the_alert_level_is_low_services_never", "", "All", true, {"i1", "i5"}},
                      FilterCase{"low_stock_within_a_category", "", "Novels", true, {"i1"}},
                      FilterCase{"rack_in_any_case", "RACK A", "All", false, {"i4"}},
                      FilterCase{"barcode_and_code", "8905", "All", false, {"i4"}},
                      FilterCase{"untrimmed_query_keeps_its_blank", " ", "All", false, {"i1", "i3", "i4"}},
                      FilterCase{"search_with_a_chip", "go", "Novels", false, {"i2"}},
                      FilterCase{"chip_of_a_vanished_category", "", "Poetry", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Five items give three categories: the padded Novels of i1 merges with that of i2 and i3, while
// the lower-case one of i5 stays separate, just as the filter treats them.
TEST(InventoryCatalog, CategoriesAreTrimmedDistinctAndUpperCaseFirst) {
    EXPECT_EQ(InventoryCatalog::categories(catalogue()), QStringList({"Books - Religion", "Novels", "novels"}));
}

// Rounding down would turn -2.9 into -3, and rounding to the nearest would turn 2.9 into 3. The
// -0.4 case also rules out a printed minus zero.
TEST(InventoryCatalog, WholeNumbersAreTruncatedTowardZero) {
    EXPECT_EQ(InventoryCatalog::whole(2.9), "2");
    EXPECT_EQ(InventoryCatalog::whole(-2.9), "-2");
    EXPECT_EQ(InventoryCatalog::whole(-0.4), "0");
    EXPECT_EQ(InventoryCatalog::whole(12.75), "12");
}

// 2.5 + 2.6 = 5.1 prints as 5, whereas cutting each quantity first would give 2 + 2 = 4.
TEST(InventoryCatalog, HeaderAddsEveryQuantityBeforeTruncating) {
    const Items items{item("a", "A", "", 2.5), item("b", "B", "", 2.6)};
    EXPECT_EQ(InventoryCatalog::headerLine(items, 0), "2 Items • 5 Total Qty • Value: ₹0.00");
    EXPECT_EQ(InventoryCatalog::headerLine({}, 0), "0 Items • 0 Total Qty • Value: ₹0.00");
}

// The net cost of a is 118 / 1.18 = 100, so its 0.4 units in gd_1 are worth 40. Item b holds
// exactly zero there and is not counted, and its 3 units in gd_2 must not leak in. The overall
// stock of 10 plays no part.
TEST(InventoryCatalog, GodownCountsItemsAboveZeroAtNetCost) {
    InventoryItem a = *item("a", "A", "", 10);
    a.godownStock.insert("gd_1", 0.4);
    a.purchasePrice = 118;
    a.purchasePriceIncludesTax = true;
    a.gstRate = 18;
    InventoryItem b = *item("b", "B", "", 10);
    b.godownStock.insert("gd_1", 0);
    b.godownStock.insert("gd_2", 3);
    const Items items{std::make_shared<const InventoryItem>(a), std::make_shared<const InventoryItem>(b)};
    const auto one = InventoryCatalog::godownFigures("gd_1", items);
    EXPECT_EQ(one.items, 1);
    EXPECT_NEAR(one.value, 40, 1e-9);
    Godown g;
    g.name = "Main";
    // The item count looks at the exact quantity, the units are cut for print: 0.4 counts as one
    // item but shows as 0 units.
    EXPECT_EQ(InventoryCatalog::godownSubtitle(g, one), "Default Location\n1 items • 0 units");
    // A godown that no item has stock in gives zeros, not an error.
    const auto none = InventoryCatalog::godownFigures("gd_9", items);
    EXPECT_EQ(none.items, 0);
    EXPECT_DOUBLE_EQ(none.value, 0);
}

// Without an item the title falls back to the id kept in the adjustment, so old movements stay
// readable. The type is put in capitals and 8.7 is cut to 8.
TEST(InventoryCatalog, MovementOfADeletedItemShowsItsId) {
    StockAdjustment a;
    a.itemId = "it_gone";
    a.type = "transfer";
    a.qty = 8.7;
    EXPECT_EQ(InventoryCatalog::movementTitle(a, nullptr), "TRANSFER 8 • it_gone");
    const auto known = item("it_1", "Godaan", "", 1);
    EXPECT_EQ(InventoryCatalog::movementTitle(a, known.get()), "TRANSFER 8 • Godaan");
}

// Batches come before serials. A batch with no date set prints a dash, and 10.9 is cut to 10.
TEST(InventoryCatalog, BatchAndSerialLines) {
    InventoryItem i = *item("a", "A", "", 1);
    ItemBatch b;
    b.batchNo = "E1";
    b.qty = 10.9;
    i.batches = {b};
    ItemSerial s;
    s.serialNo = "C-001";
    s.status = "in_stock";
    i.serials = {s};
    EXPECT_EQ(InventoryCatalog::batchAndSerialLines(i),
              QStringList({"Batch E1 • Qty: 10 • Date: -", "Serial: C-001 (in_stock)"}));
}

// The category loses its "Books - " prefix, prices keep two decimals and the stock of 12.75 is cut
// to 12 before its unit.
TEST(InventoryCatalog, RateListPrintsTheListedItems) {
    InventoryItem a = *item("a", "Gita", "Books - Fiction", 12.75);
    a.itemCode = "G1";
    a.salePrice = 99.5;
    a.wholesalePrice = 80;
    a.barcode = "123";
    const auto list = InventoryCatalog::rateList("Lotus Books", {std::make_shared<const InventoryItem>(a)});
    EXPECT_EQ(list.title, "LOTUS BOOKS — RATE LIST");
    EXPECT_EQ(list.subtitle, "1 Items");
    // Stops the test on a wrong count, since the next check reads the first row.
    ASSERT_EQ(list.rows.size(), 1u);
    EXPECT_EQ(list.rows[0], QStringList({"G1", "Gita", "Fiction", "₹99.50", "₹80.00", "12 PCS", "123"}));
    const auto empty = InventoryCatalog::rateList("Lotus Books", {});
    EXPECT_EQ(empty.subtitle, "0 Items");
    // The headers match the seven cells of a row and are there even when no item is listed.
    EXPECT_EQ(empty.headers.size(), 7);
}

// The text is split at commas and trimmed. A2 is dropped because it is already held, the empty
// piece between two commas is skipped and the second A1 is ignored, which leaves A1 and A3 in the
// order typed.
TEST(InventoryCatalog, SerialEntryAddsNewNumbersOnce) {
    ItemSerial held;
    held.serialNo = "A2";
    QStringList got;
    for (const auto& s : InventoryCatalog::newSerials({held}, "A1, A2,, A3 , A1")) got << s.serialNo;
    EXPECT_EQ(got, QStringList({"A1", "A3"}));
}

}  // namespace
