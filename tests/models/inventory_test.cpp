/*
 * Checks that stock items, godowns, batches, serials and stock adjustments survive the trip from
 * JSON to C++ record and back, and that an item values and copies itself correctly. The first four
 * instantiations feed cases into parameterised suites that the other record tests also use; each
 * case pairs readWrite for one record type with JSON text. The rest drive InventoryItem directly
 * through stockValue and copyWith. A field added to a record's JSON has to be added to both the
 * stored and the default forms here, since these spell out whole records.
 */
#include <gtest/gtest.h>

#include "models/godown.h"
#include "models/inventory_item.h"
#include "models/stock_adjustment.h"
#include "record_test_support.h"

using namespace JsonIo;
using RecordTest::readWrite;

namespace {
// Full form expected from an item read from an empty map. Several defaults are not zero, such as
// gstRate 18.0, wholesaleMinQty 10.0, minStockAlert 5.0 and onlineVisible true, so a plain zeroed
// record would not match. onlinePrice is null and not 0.0 because an absent online price and a
// price of zero are different states. Real fields need their decimal point, as 5 and 5.0 are
// different JSON text once dumped.
constexpr const char* emptyItem = R"({"id": "", "firmId": "firm_1", "name": "", "itemCode": "", "barcode": "",
    "hsnSac": "", "isService": false, "category": "General", "baseUnit": "PCS", "secondaryUnit": "",
    "conversionFactor": 1.0, "salePrice": 0.0, "salePriceIncludesTax": false, "purchasePrice": 0.0,
    "purchasePriceIncludesTax": false, "mrp": 0.0, "wholesalePrice": 0.0, "wholesaleMinQty": 10.0,
    "vipPrice": 0.0, "gstRate": 18.0, "cessRate": 0.0, "openingStock": 0.0, "currentStock": 0.0,
    "minStockAlert": 5.0, "godownStock": {}, "batches": [], "serials": [], "onlineVisible": true,
    "onlinePrice": null, "description": "", "locationRack": ""})";
}  // namespace

// Lists and map keys are deliberately out of sorted order, gd_9 before gd_1, bat_2 before bat_1
// and SN-9 before SN-1, so a container that sorts its keys would be caught. Nearly all item fields
// differ from their defaults, which exposes a field that is dropped on reading and then refilled.
// The second serial stores 0 warranty months, which must stay 0 and not turn into the default 12.
// Dates keep microseconds when present, as in .000123, and a trailing Z marks a UTC time that must
// stay UTC.
INSTANTIATE_TEST_SUITE_P(Inventory, StoredFormRoundTrip, ::testing::Values(
    FormCase{"item with godowns, batches and serials in stored order", readWrite<InventoryItem>(), R"({
        "id": "it_1766000000000", "firmId": "firm_2", "name": "Gita Press Ramayan", "itemCode": "GP-101",
        "barcode": "8901234567890", "hsnSac": "4901", "isService": false, "category": "Books",
        "baseUnit": "PCS", "secondaryUnit": "BOX", "conversionFactor": 12.0, "salePrice": 450.5,
        "salePriceIncludesTax": true, "purchasePrice": 300.25, "purchasePriceIncludesTax": true, "mrp": 499.0,
        "wholesalePrice": 400.0, "wholesaleMinQty": 24.0, "vipPrice": 420.0, "gstRate": 5.0, "cessRate": 1.5,
        "openingStock": 100.0, "currentStock": 87.5, "minStockAlert": 10.0,
        "godownStock": {"gd_9": 50.0, "gd_1": 37.5},
        "batches": [
            {"id": "bat_2", "batchNo": "B-02", "mfgDate": "2025-06-01T00:00:00.000",
             "expiryDate": "2027-06-01T00:00:00.000123", "qty": 40.0, "purchaseRate": 290.0, "saleRate": 440.0,
             "mrp": 499.0, "godownId": "gd_9"},
            {"id": "bat_1", "batchNo": "B-01", "mfgDate": null, "expiryDate": null, "qty": 47.5,
             "purchaseRate": 300.25, "saleRate": 450.5, "mrp": 499.0, "godownId": ""}],
        "serials": [
            {"serialNo": "SN-9", "imei2": "", "status": "sold", "godownId": "gd_1", "soldDocId": "doc_5",
             "purchaseDocId": "doc_2", "warrantyMonths": 24},
            {"serialNo": "SN-1", "imei2": "3569", "status": "in_stock", "godownId": "", "soldDocId": "",
             "purchaseDocId": "", "warrantyMonths": 0}],
        "onlineVisible": false, "onlinePrice": 99.0, "description": "Hardbound", "locationRack": "R3"})"},
    FormCase{"godown", readWrite<Godown>(), R"({"id": "gd_1", "firmId": "firm_1",
        "name": "Main Warehouse / Store", "location": "Pune", "isDefault": true})"},
    FormCase{"stock transfer", readWrite<StockAdjustment>(), R"({"id": "sa_1766000000000", "firmId": "firm_3",
        "itemId": "it_4", "godownId": "gd_1", "targetGodownId": "gd_2", "date": "2026-04-01T04:00:00.250Z",
        "type": "transfer", "qty": 2.5, "unitCost": 0.0, "reason": "Rebalance"})"}),
    RecordTest::caseName<FormCase>);

// Missing dates are treated in two ways: a batch leaves mfgDate and expiryDate null, because stock
// may have no expiry, while an adjustment takes the present moment. That moment appears as
// 2026-04-01T09:30:00.000, so these expectations hold only under a clock fixed at that time. A
// godown read from nothing is named Main Godown, yet its isDefault is still false.
INSTANTIATE_TEST_SUITE_P(Inventory, EmptyMapDefaults, ::testing::Values(
    DefaultsCase{"item is a PCS good at 18 percent visible online", readWrite<InventoryItem>(), emptyItem},
    DefaultsCase{"batch has no dates", readWrite<ItemBatch>(), R"({"id": "", "batchNo": "", "mfgDate": null,
        "expiryDate": null, "qty": 0.0, "purchaseRate": 0.0, "saleRate": 0.0, "mrp": 0.0, "godownId": ""})"},
    DefaultsCase{"serial is in stock with a year of warranty", readWrite<ItemSerial>(), R"({"serialNo": "",
        "imei2": "", "status": "in_stock", "godownId": "", "soldDocId": "", "purchaseDocId": "",
        "warrantyMonths": 12})"},
    DefaultsCase{"godown is the main godown of firm_1", readWrite<Godown>(), R"({"id": "", "firmId": "firm_1",
        "name": "Main Godown", "location": "", "isDefault": false})"},
    DefaultsCase{"stock adjustment adds now", readWrite<StockAdjustment>(), R"({"id": "", "firmId": "firm_1",
        "itemId": "", "godownId": "", "targetGodownId": "", "date": "2026-04-01T09:30:00.000", "type": "add",
        "qty": 0.0, "unitCost": 0.0, "reason": ""})"}),
    RecordTest::caseName<DefaultsCase>);

// A value of the wrong JSON kind has to fail the read instead of being converted or replaced by a
// default, so the text "450" is no price and "false" is no flag. The last string is the key
// expected for the failure. For nested data it depends on where the mismatch sits: a serial that
// is not a map is reported under serials, but a batch whose qty is text is reported under the
// inner key qty.
INSTANTIATE_TEST_SUITE_P(Inventory, WrongKindFailsRead, ::testing::Values(
    WrongKindCase{"godown stock in text", readWrite<InventoryItem>(), R"({"godownStock": {"gd_1": "5"}})",
                  "godownStock"},
    WrongKindCase{"godown stock as a list", readWrite<InventoryItem>(), R"({"godownStock": [5]})", "godownStock"},
    WrongKindCase{"batches as a map", readWrite<InventoryItem>(), R"({"batches": {"id": "bat_1"}})", "batches"},
    WrongKindCase{"serial that is not a map", readWrite<InventoryItem>(), R"({"serials": ["SN-1"]})", "serials"},
    WrongKindCase{"online price in text", readWrite<InventoryItem>(), R"({"onlinePrice": "99"})", "onlinePrice"},
    WrongKindCase{"sale price in text", readWrite<InventoryItem>(), R"({"salePrice": "450"})", "salePrice"},
    WrongKindCase{"service flag in text", readWrite<InventoryItem>(), R"({"isService": "false"})", "isService"},
    WrongKindCase{"numeric barcode", readWrite<InventoryItem>(), R"({"barcode": 8901234567890})", "barcode"},
    WrongKindCase{"bad batch inside the item", readWrite<InventoryItem>(), R"({"batches": [{"qty": "4"}]})", "qty"},
    WrongKindCase{"real warranty months", readWrite<ItemSerial>(), R"({"warrantyMonths": 12.0})",
                  "warrantyMonths"},
    WrongKindCase{"text warranty months", readWrite<ItemSerial>(), R"({"warrantyMonths": "12"})", "warrantyMonths"},
    WrongKindCase{"expiry as a number", readWrite<ItemBatch>(), R"({"expiryDate": 20270601})", "expiryDate"},
    WrongKindCase{"adjustment date as a number", readWrite<StockAdjustment>(), R"({"date": 5})", "date"},
    WrongKindCase{"adjustment quantity in text", readWrite<StockAdjustment>(), R"({"qty": "2"})", "qty"},
    WrongKindCase{"default flag in text", readWrite<Godown>(), R"({"isDefault": "true"})", "isDefault"}),
    RecordTest::caseName<WrongKindCase>);

// Covers values that are accepted but come back in another form; the last string is the dumped
// JSON, which is why dates carry their own quotes. Integers widen to reals, so 5 becomes 5.0,
// whereas the reverse, 12.0 for warrantyMonths, fails in the suite above. Text that is no date
// counts as missing: null for an expiry, now for an adjustment. 4294967296 is 2 to the power 32,
// which would wrap to 0 in a 32-bit field.
INSTANTIATE_TEST_SUITE_P(Inventory, StoredValueReadsAs, ::testing::Values(
    ReadsAsCase{"integer godown stock is a real", readWrite<InventoryItem>(), R"({"godownStock": {"gd_1": 5}})",
                "godownStock", R"({"gd_1":5.0})"},
    ReadsAsCase{"integer online price is a real", readWrite<InventoryItem>(), R"({"onlinePrice": 99})",
                "onlinePrice", "99.0"},
    ReadsAsCase{"null online price stays absent", readWrite<InventoryItem>(), R"({"onlinePrice": null})",
                "onlinePrice", "null"},
    ReadsAsCase{"zero online price is kept", readWrite<InventoryItem>(), R"({"onlinePrice": 0})", "onlinePrice",
                "0.0"},
    ReadsAsCase{"expiry that is no date is absent", readWrite<ItemBatch>(), R"({"expiryDate": "next year"})",
                "expiryDate", "null"},
    ReadsAsCase{"adjustment date that is no date is now", readWrite<StockAdjustment>(), R"({"date": "today"})",
                "date", "\"2026-04-01T09:30:00.000\""},
    ReadsAsCase{"null batches are empty", readWrite<InventoryItem>(), R"({"batches": null})", "batches", "[]"},
    ReadsAsCase{"warranty beyond 32 bits", readWrite<ItemSerial>(), R"({"warrantyMonths": 4294967296})",
                "warrantyMonths", "4294967296"}),
    RecordTest::caseName<ReadsAsCase>);

// One row for stockValue. gst and cess are percentages, purchasePrice is per unit of stock, and
// includesTax says whether that price already contains both taxes.
struct StockValueCase {
    const char* name;
    bool isService;
    double stock, purchasePrice;
    bool includesTax;
    double gst, cess, value;
};
// GoogleTest prints a parameter through this operator, so a failure shows the case name in place
// of the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const StockValueCase& c) { return os << c.name; }
class ItemStockValue : public ::testing::TestWithParam<StockValueCase> {};

TEST_P(ItemStockValue, ValuesStockAtCost) {
    const auto& c = GetParam();
    InventoryItem item;
    item.isService = c.isService;
    item.currentStock = c.stock;
    item.purchasePrice = c.purchasePrice;
    item.purchasePriceIncludesTax = c.includesTax;
    item.gstRate = c.gst;
    item.cessRate = c.cess;
    // Allows the few units of rounding error that binary doubles bring, since dividing 118 by 1.18
    // need not give exactly 100.
    EXPECT_DOUBLE_EQ(item.stockValue(), c.value);
}

// Tax is removed only from inclusive prices, using both rates together: 118 / 1.18 = 100, times 10
// is 1000, and 130 / (1 + 0.18 + 0.12) = 100, times 2 is 200. With a GST rate of 0 the cess is
// left in, giving 118 x 10 = 1180. A cess of -118 makes the divisor 1 + 0.18 - 1.18 = 0 and -150
// makes it -0.32; both fall back to the undivided price. The result is not rounded to paise, so
// 0.5 x 0.03 stays 0.015.
INSTANTIATE_TEST_SUITE_P(Inventory, ItemStockValue, ::testing::Values(
    StockValueCase{"inclusive price backs out GST", false, 10, 118, true, 18, 0, 1000},
    StockValueCase{"exclusive price is the cost", false, 10, 118, false, 18, 0, 1180},
    StockValueCase{"cess alone never reduces the cost", false, 10, 118, true, 0, 12, 1180},
    StockValueCase{"inclusive price backs out GST and cess", false, 2, 130, true, 18, 12, 200},
    StockValueCase{"negative stock is worth nothing", false, -3, 118, true, 18, 0, 0},
    StockValueCase{"zero stock is worth nothing", false, 0, 118, false, 18, 0, 0},
    StockValueCase{"service is worth nothing", true, 10, 118, false, 18, 0, 0},
    StockValueCase{"fractional stock is not rounded", false, 0.5, 0.03, false, 18, 0, 0.015},
    StockValueCase{"cess cancelling the rate never divides by zero", false, 10, 118, true, 18, -118, 1180},
    StockValueCase{"cess beyond the rate never gives a negative cost", false, 10, 118, true, 18, -150, 1180}),
    RecordTest::caseName<StockValueCase>);

// The input gives many fields values unlike their defaults, for example onlineVisible false and
// wholesaleMinQty 3, so a copy that rebuilt the item from defaults and forgot one of them would
// differ.
TEST(InventoryItemCopyWith, KeepsTheFieldsItCannotChange) {
    RecordTest::PinnedClock clock;
    const InventoryItem before = InventoryItem::fromJson(RecordTest::form(R"({"id": "it_1", "onlineVisible": false,
        "vipPrice": 420, "salePriceIncludesTax": true, "purchasePriceIncludesTax": true, "onlinePrice": 99,
        "cessRate": 1, "wholesaleMinQty": 3, "description": "d", "currentStock": 2})"));
    Json expected = before.toJson();
    // Written as 7.0 because the field is a real and the comparison is on dumped text, where 7
    // would not match.
    expected["currentStock"] = 7.0;
    EXPECT_EQ(dump(before.copyWith({.currentStock = 7}).toJson()), dump(expected));
}

// Collections passed to copyWith take the place of the old ones and are not merged with them.
TEST(InventoryItemCopyWith, ReplacesListsAndMapsWhole) {
    RecordTest::PinnedClock clock;
    const InventoryItem before = InventoryItem::fromJson(RecordTest::form(R"({"godownStock": {"gd_1": 5},
        "batches": [{"batchNo": "B-01"}], "serials": [{"serialNo": "SN-1"}]})"));
    ItemSerial sold = before.serials.front();
    sold.status = QStringLiteral("sold");
    // The old gd_1 quantity of 5 becomes 4, and gd_2 stays ahead of gd_1 because the map keeps
    // insertion order. An empty vector is a real value here and clears the batches, unlike leaving
    // the member out, which would keep them.
    const InventoryItem after = before.copyWith({.godownStock = OrderedMap<QString, double>{{"gd_2", 1}, {"gd_1", 4}},
                                                 .batches = std::vector<ItemBatch>{},
                                                 .serials = std::vector<ItemSerial>{sold}});
    const Json j = after.toJson();
    EXPECT_EQ(dump(j["godownStock"]), R"({"gd_2":1.0,"gd_1":4.0})");
    EXPECT_EQ(dump(j["batches"]), "[]");
    EXPECT_EQ(j["serials"][0]["status"], "sold");
    // The source item must not change: sold was edited as a separate copy of its first serial.
    EXPECT_EQ(before.serials.front().status, "in_stock");
}
