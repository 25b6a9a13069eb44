/*
 * Looks items up by barcode or item code through an index and checks that the first match in
 * stored order wins. viewOf copies the items into new shared records, so two views never share a
 * record, even when their contents are equal. The table cases start with a new index each, while
 * the last two tests keep one index across several views, where an answer remembered from an
 * earlier view would show.
 */
#include <gtest/gtest.h>

#include "state/item_code_index.h"

namespace {

RecordView<InventoryItem> viewOf(const std::vector<InventoryItem>& items) {
    auto rows = std::make_shared<RecordView<InventoryItem>::Rows>();
    for (const auto& item : items) rows->push_back(std::make_shared<const InventoryItem>(item));
    return RecordView<InventoryItem>(rows);
}

InventoryItem coded(const QString& id, const QString& barcode, const QString& code) {
    InventoryItem item;
    item.id = id;
    item.barcode = barcode;
    item.itemCode = code;
    return item;
}

struct LookupCase {
    const char* name;
    const char* code;
    const char* foundId;  // "" for none
};
std::ostream& operator<<(std::ostream& os, const LookupCase& c) { return os << c.name; }

class ItemCodeLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ItemCodeLookup, FindsTheFirstExactMatchInStoredOrder) {
    const auto& c = GetParam();
    // 8901 is the barcode of a and the item code of c, while X-7 is the item code of b and the
    // barcode of c. Together they show that position decides, not the kind of code. The empty
    // codes of b and d must not answer a blank search.
    const auto items = viewOf({coded("a", "8901", "A-1"), coded("b", "", "x-7"), coded("c", "X-7", "8901"),
                               coded("d", "Ünï", "")});
    ItemCodeIndex index;
    const auto found = index.find(items, c.code);
    // No match becomes an empty id, which equals the "" in the table.
    EXPECT_EQ(found ? found->id : QString(), c.foundId);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ItemCodeLookup,
    ::testing::Values(LookupCase{"Barcode", "8901", "a"}, LookupCase{"ItemCode", "A-1", "a"},
                      LookupCase{"CaseIgnored", "a-1", "a"}, LookupCase{"CodeBeforeLaterBarcode", "X-7", "b"},
                      LookupCase{"Trimmed", " 8901\t", "a"}, LookupCase{"NonAsciiCase", "üNÏ", "d"},
                      LookupCase{"PrefixIsNoMatch", "890", ""}, LookupCase{"Blank", "  ", ""},
                      LookupCase{"EmptyCodesNeverMatch", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ItemCodeIndex, FollowsANewViewOfTheItems) {
    ItemCodeIndex index;
    auto items = std::vector<InventoryItem>{coded("a", "111", "")};
    const auto first = viewOf(items);
    EXPECT_EQ(index.find(first, "111")->id, "a");
    items[0].barcode = "222";
    items.push_back(coded("b", "111", ""));
    const auto second = viewOf(items);
    // 111 has passed from a to b, so a remembered answer would name the wrong item.
    EXPECT_EQ(index.find(second, "111")->id, "b");
    EXPECT_EQ(index.find(second, "222")->id, "a");
    EXPECT_EQ(index.find(viewOf({}), "111"), nullptr);
}

TEST(ItemCodeIndex, AViewWhereOnlyStockMovedKeepsServingAndACodeChangeIsSeen) {
    ItemCodeIndex index;
    auto items = std::vector<InventoryItem>{coded("a", "111", "A"), coded("b", "222", "B")};
    EXPECT_EQ(index.find(viewOf(items), "222")->id, "b");
    items[1].currentStock = 7;  // a sale moved stock: new records, same codes
    const auto afterSale = viewOf(items);
    const auto found = index.find(afterSale, "222");
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(found->currentStock, 7);  // the record of the view asked, not the old one
    items[0].itemCode = "222";  // now the first in stored order claims the code
    EXPECT_EQ(index.find(viewOf(items), "222")->id, "a");
    // Item a gave up this code when it took 222, so the old code must no longer lead anywhere.
    EXPECT_EQ(index.find(viewOf(items), "A"), nullptr);
}

}  // namespace
