// The item editor, stock adjustment and batch dialogs' decisions, without a screen.
#include <gtest/gtest.h>

#include "screens/inventory/app_store_inventory_backend.h"
#include "screens/inventory/inventory_model.h"
#include "screens/inventory/inventory_test_backend.h"
#include "screens/screen_test_store.h"
#include "utils/clock.h"

namespace {

// Most values differ from those a new item starts with, so a save that fell back to a default
// would show up as a changed field. The category keeps its outer blanks and the GST rate is one
// the editor does not offer; both must survive an untouched save. There is no godown entry, so
// tests that need one add it themselves.
InventoryItem storedItem() {
    InventoryItem item;
    item.id = "it_1";
    item.firmId = "firm_1";
    item.name = "Atlas of India";
    item.itemCode = "ATL-1";
    item.category = " Maps ";
    item.salePrice = 99.50;
    item.mrp = 120;
    item.wholesalePrice = 84.25;
    item.purchasePrice = 70.4;
    item.currentStock = 2.5;
    item.openingStock = 10;
    item.minStockAlert = 1.5;
    item.conversionFactor = 12.25;
    item.gstRate = 3;
    item.baseUnit = "KG";
    item.secondaryUnit = "BAG";
    item.vipPrice = 80;
    item.cessRate = 1;
    return item;
}

// Only the name is typed; every other value checked here comes from the form's own starting
// values. The MRP follows the sale price of 100, and the godown entry follows the stock of 25.
TEST(ItemEditorForm, NewItemSavesThePreparedValues) {
    FakeInventoryBackend backend;
    backend.godownList = {makeGodown("gd_9", "Back room"), makeGodown("gd_1", "Main")};
    ItemEditorForm form(backend);
    EXPECT_EQ(form.title(), "Add Item / Service");
    form.name = "  Notebook  ";
    ASSERT_EQ(form.save(), FormOutcome::saved);
    ASSERT_EQ(backend.saved.size(), 1u);
    const InventoryItem& s = backend.saved[0];
    // The rest of the id is generated, so only its prefix can be checked.
    EXPECT_TRUE(s.id.startsWith("it_"));
    EXPECT_EQ(s.firmId, "firm_1");
    EXPECT_EQ(s.name, "Notebook");
    EXPECT_DOUBLE_EQ(s.salePrice, 100);
    EXPECT_DOUBLE_EQ(s.mrp, 100);
    EXPECT_DOUBLE_EQ(s.wholesalePrice, 85);
    EXPECT_DOUBLE_EQ(s.purchasePrice, 70);
    EXPECT_DOUBLE_EQ(s.currentStock, 25);
    EXPECT_DOUBLE_EQ(s.openingStock, 25);
    EXPECT_DOUBLE_EQ(s.minStockAlert, 5);
    EXPECT_EQ(s.locationRack, "Rack A");
    EXPECT_EQ(s.category, "General");
    EXPECT_EQ(s.baseUnit, "PCS");
    EXPECT_EQ(s.secondaryUnit, "BOX");
    EXPECT_DOUBLE_EQ(s.conversionFactor, 10);
    EXPECT_DOUBLE_EQ(s.gstRate, 0);
    EXPECT_DOUBLE_EQ(s.vipPrice, 0);
    EXPECT_DOUBLE_EQ(s.wholesaleMinQty, 10);
    EXPECT_TRUE(s.onlineVisible);
    // The whole opening quantity goes into one entry, under the first godown the backend lists.
    // Listing gd_9 ahead of gd_1 tells this rule apart from a fixed gd_1.
    ASSERT_EQ(s.godownStock.size(), 1u);
    EXPECT_DOUBLE_EQ(s.godownStock.value("gd_9", 0), 25);
}

TEST(ItemEditorForm, UntouchedSaveOfAStoredItemChangesNothing) {
    FakeInventoryBackend backend;
    backend.godownList = {makeGodown("gd_1", "Main")};
    const InventoryItem item = storedItem();
    // Handing the form an item is what turns it from adding into editing.
    ItemEditorForm form(backend, item);
    EXPECT_EQ(form.title(), "Edit Item");
    EXPECT_EQ(form.salePrice, "99.5");
    EXPECT_EQ(form.stock, "2.5");
    EXPECT_DOUBLE_EQ(form.shownGstRate(), 0);  // 3 % is not offered; the item keeps it
    ASSERT_EQ(form.save(), FormOutcome::saved);
    ASSERT_EQ(backend.saved.size(), 1u);
    // Comparing the dumps checks every field that toJson writes in one go. The blanks in " Maps "
    // and the rate of 3 have to come through as they were, so a field that was not touched must be
    // written back from the item and not from the text or choice shown for it.
    EXPECT_EQ(backend.saved[0].toJson().dump(), item.toJson().dump());
}

// A retyped field takes the new text, and what depends on it moves along: the sale price of 200
// lifts the MRP from 120 to 200. The wholesale price stays at 84.25 and does not become 85 % of
// 200, because a stored item's tiers change just when they are typed. The opening stock of 10 is
// likewise left alone when the current stock becomes 7.
TEST(ItemEditorForm, RetypedFieldsAreReadAndTrimmed) {
    FakeInventoryBackend backend;
    ItemEditorForm form(backend, storedItem());
    form.salePrice = "200";
    form.stock = " 7 ";
    form.category = " Maps and Atlases ";
    form.save();
    // The result of save() is not checked above, so at() is used: it throws if nothing was saved,
    // where [0] would read past the end.
    const InventoryItem& s = backend.saved.at(0);
    EXPECT_DOUBLE_EQ(s.salePrice, 200);
    EXPECT_DOUBLE_EQ(s.mrp, 200);
    EXPECT_DOUBLE_EQ(s.wholesalePrice, 84.25);  // not retyped
    EXPECT_DOUBLE_EQ(s.currentStock, 7);
    EXPECT_DOUBLE_EQ(s.openingStock, 10);
    EXPECT_EQ(s.category, "Maps and Atlases");
    EXPECT_DOUBLE_EQ(s.godownStock.value("gd_1", 0), 7);  // an empty map takes the new stock
}

// Four texts as typed and the four numbers that assemble() should make of them.
struct FallbackCase {
    const char* name;
    const char* sale;
    const char* wholesale;
    const char* purchase;
    const char* stock;
    double wantSale, wantWholesale, wantPurchase, wantStock;
};
// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& os, const FallbackCase& c) { return os << c.name; }
class ItemEditorFallbacks : public ::testing::TestWithParam<FallbackCase> {};

// Calls assemble() directly, since save() would stop at the unreadable texts and leave no record
// to look at.
TEST_P(ItemEditorFallbacks, UnreadableNumbersTakeTheirFallback) {
    const auto& c = GetParam();
    FakeInventoryBackend backend;
    ItemEditorForm form(backend);
    form.name = "Pen";
    form.salePrice = c.sale;
    form.wholesalePrice = c.wholesale;
    form.purchasePrice = c.purchase;
    form.stock = c.stock;
    // What the record would hold; a save refuses it while any field does not read (below).
    const InventoryItem s = form.assemble();
    EXPECT_DOUBLE_EQ(s.salePrice, c.wantSale);
    EXPECT_DOUBLE_EQ(s.wholesalePrice, c.wantWholesale);
    EXPECT_DOUBLE_EQ(s.purchasePrice, c.wantPurchase);
    EXPECT_DOUBLE_EQ(s.currentStock, c.wantStock);
}

// An empty or unreadable tier is worked out from the sale price: 200 gives 200 × 0.85 = 170
// wholesale and 200 × 0.70 = 140 purchase, and 12.5 gives 8.75 for the purchase text "x". A sale
// price that is not finite counts as 0, which takes both tiers to 0 with it. Unreadable stock
// becomes 0, but "-3" is a readable number and stays negative.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemEditorFallbacks,
    ::testing::Values(FallbackCase{"emptied_tiers_follow_the_sale_price", "200", "", "", "25", 200, 170, 140, 25},
                      FallbackCase{"infinity_is_not_a_price", "inf", "nan", "1e999", "abc", 0, 0, 0, 0},
                      FallbackCase{"blanks_around_numbers", " 12.5 ", " 10 ", "x", "-3", 12.5, 10, 8.75, -3}),
    [](const auto& info) { return std::string(info.param.name); });

// The emptied stock is not in the list: a blank field counts as left out, not as unreadable. The
// comparison also fixes the order of the labels, with the sale price ahead of the pack size.
TEST(ItemEditorForm, UnreadableFieldsAreNamed) {
    FakeInventoryBackend backend;
    ItemEditorForm form(backend);
    form.salePrice = "inf";
    form.stock = "";
    form.unitsPerPack = "ten";
    EXPECT_EQ(form.unreadableFields(), QStringList({"Sale Price / MRP (₹)", "Units / Box"}));
}

// Each case starts from a fresh form, so a list of exactly one label shows that the bad field is
// named and that no other field is blamed with it.
TEST(ItemEditorForm, TextThatIsNotANumberIsRefusedAndNothingIsSaved) {
    const struct {
        // A pointer to member lets one loop write into a different field of the form for each
        // case.
        QString ItemEditorForm::*field;
        const char* text;
        const char* label;
    } cases[] = {
        {&ItemEditorForm::salePrice, "12abc", "Sale Price / MRP (₹)"},
        {&ItemEditorForm::wholesalePrice, "eighty", "Wholesale Price (₹)"},
        {&ItemEditorForm::purchasePrice, "1e999", "Purchase Cost (₹)"},
        {&ItemEditorForm::stock, "lots", "Current Stock"},
        {&ItemEditorForm::alertLevel, "few", "Low Stock Alert"},
        {&ItemEditorForm::unitsPerPack, "ten", "Units / Box"},
    };
    for (const auto& c : cases) {
        FakeInventoryBackend backend;
        ItemEditorForm form(backend);
        form.name = "Pen";
        form.*c.field = QString::fromUtf8(c.text);
        EXPECT_EQ(form.unreadableFields(), QStringList{QString::fromUtf8(c.label)}) << c.text;
        EXPECT_EQ(form.save(), FormOutcome::refused) << c.text;
        EXPECT_TRUE(backend.saved.empty()) << c.text;
        // Once it reads, the same form saves.
        form.*c.field = QStringLiteral("12");
        // A refused save must leave the form open for another try. Only a save that succeeded
        // makes later presses count as ignored.
        EXPECT_EQ(form.save(), FormOutcome::saved) << c.text;
        EXPECT_EQ(backend.saved.size(), 1u) << c.text;
    }
}

// Walks one form through all three outcomes. A name of blanks counts as empty and is refused, a
// real name saves, and the press after that is ignored, so a double click cannot store the item
// twice.
TEST(ItemEditorForm, EmptyNameIsRefusedAndASecondPressIsIgnored) {
    FakeInventoryBackend backend;
    ItemEditorForm form(backend);
    form.name = "   ";
    EXPECT_EQ(form.save(), FormOutcome::refused);
    EXPECT_TRUE(backend.saved.empty());
    form.name = "Ink";
    EXPECT_EQ(form.save(), FormOutcome::saved);
    EXPECT_EQ(form.save(), FormOutcome::ignored);
    EXPECT_EQ(backend.saved.size(), 1u);
}

// Being a service clears just the current stock. The opening stock and the godown entry still take
// the prepared 25, and with no godowns listed the entry goes under gd_1.
TEST(ItemEditorForm, NewServiceKeepsOpeningStockAndGodownEntry) {
    FakeInventoryBackend backend;  // no godowns
    ItemEditorForm form(backend);
    form.name = "Binding service";
    form.isService = true;
    form.save();
    const InventoryItem& s = backend.saved.at(0);
    EXPECT_TRUE(s.isService);
    EXPECT_DOUBLE_EQ(s.currentStock, 0);
    EXPECT_DOUBLE_EQ(s.openingStock, 25);
    EXPECT_DOUBLE_EQ(s.godownStock.value("gd_1", 0), 25);
}

// The typed "1" is dropped without refusing the save: the stored 99.5 and the MRP of 120 are
// written back. The lock depends on both the permission and the item being a stored one, which is
// why the second form, over the same backend, may be priced.
TEST(ItemEditorForm, PricesOfAStoredItemStayWithoutThePriceKey) {
    FakeInventoryBackend backend;
    backend.editPrices = false;
    ItemEditorForm form(backend, storedItem());
    EXPECT_FALSE(form.pricesEditable());
    form.salePrice = "1";
    form.save();
    EXPECT_DOUBLE_EQ(backend.saved.at(0).salePrice, 99.5);
    EXPECT_DOUBLE_EQ(backend.saved.at(0).mrp, 120);
    ItemEditorForm fresh(backend);
    EXPECT_TRUE(fresh.pricesEditable());  // a new item is priced as it is made
}

// The starting source is the godown where the item has an entry, so gd_2 wins over gd_1 although
// gd_1 is listed first. The entry under gd_old matches no listed godown and is neither chosen nor
// offered. The target starts at a different godown, so that a transfer can be applied straight
// away.
TEST(StockAdjustForm, ShowsAndAppliesTheSameGodown) {
    FakeInventoryBackend backend;
    backend.godownList = {makeGodown("gd_1", "Main"), makeGodown("gd_2", "Shop")};
    InventoryItem item = storedItem();
    item.godownStock.insert("gd_old", 4);  // a godown of another firm, or one deleted
    item.godownStock.insert("gd_2", 3);
    StockAdjustForm form(backend, item);
    EXPECT_EQ(form.title(), "Stock Adjust • Atlas of India");
    EXPECT_EQ(form.sourceId, "gd_2");
    EXPECT_EQ(form.targetId, "gd_1");
    ASSERT_EQ(form.sourceChoices().size(), 2u);
    EXPECT_EQ(form.sourceChoices()[1].label, "Shop (3)");
    EXPECT_EQ(form.sourceChoices()[0].label, "Main (0)");
    EXPECT_EQ(form.sourceLabel(), "Godown / Rack");
    // The labels are worked out from the current kind, so changing the field is enough to change
    // them.
    form.kind = "transfer";
    EXPECT_EQ(form.sourceLabel(), "From Godown / Rack");
    EXPECT_EQ(form.quantityLabel(), "Quantity (KG)");
    form.quantity = "3";  // all that Shop holds
    ASSERT_EQ(form.apply(), FormOutcome::saved);
    ASSERT_EQ(backend.adjustments.size(), 1u);
    const auto& r = backend.adjustments[0];
    EXPECT_EQ(r.godownId, "gd_2");
    EXPECT_EQ(r.targetGodownId, "gd_1");
    EXPECT_EQ(r.type, "transfer");
    EXPECT_DOUBLE_EQ(r.qty, 3);
    // The test never sets a reason; this is the text the form starts with.
    EXPECT_EQ(r.reason, "New print batch received");
    EXPECT_EQ(form.apply(), FormOutcome::ignored);
}

// With no godowns to list, the form still needs an id to work with. It takes the one the item
// already has an entry for, gd_x, and otherwise the fixed gd_te for source and target alike. A
// second form is built because the first chose its ids before the entry was added.
TEST(StockAdjustForm, WithoutGodownsUsesTheItemsEntryOrTheFallback) {
    FakeInventoryBackend backend;
    InventoryItem item = storedItem();
    StockAdjustForm bare(backend, item);
    EXPECT_EQ(bare.sourceId, "gd_te");
    EXPECT_EQ(bare.targetId, "gd_te");
    ASSERT_EQ(bare.sourceChoices().size(), 1u);
    EXPECT_EQ(bare.sourceChoices()[0].id, "gd_te");
    item.godownStock.insert("gd_x", 2);
    StockAdjustForm held(backend, item);
    EXPECT_EQ(held.sourceId, "gd_x");
}

class StockAdjustQuantities : public ::testing::TestWithParam<const char*> {};
// Besides being refused, a bad quantity must not use up the form: the same form accepts "2"
// afterwards.
TEST_P(StockAdjustQuantities, AreRefusedWithoutAWord) {
    FakeInventoryBackend backend;
    StockAdjustForm form(backend, storedItem());
    form.quantity = GetParam();
    EXPECT_EQ(form.apply(), FormOutcome::refused);
    EXPECT_TRUE(backend.adjustments.empty());
    form.quantity = "2";
    EXPECT_EQ(form.apply(), FormOutcome::saved);
}
// Zero and negative numbers are refused as well as text, because the direction comes from the kind
// and not from a sign. "inf" and "nan" can be read as doubles and 1e999 overflows one, so a check
// for finite values is needed too.
INSTANTIATE_TEST_SUITE_P(Cases, StockAdjustQuantities, ::testing::Values("0", "-4", "five", "", "inf", "nan", "1e999"));

// Runs over a real store to see the change arrive in the records. The item has 12 in all, 5 in
// gd_1 and 7 in gd_2, so reducing by 8 would fit the total but not the godown chosen; the limit is
// the godown's own holding.
TEST(StockAdjustForm, ReducingMoreThanTheGodownHoldsIsRefusedWithWhatItHolds) {
    auto store = loadedStore();
    InventoryItem item = storedItem();
    item.currentStock = 12;
    item.godownStock.insert("gd_1", 5);
    item.godownStock.insert("gd_2", 7);
    store->saveItem(item);
    AppStoreInventoryBackend backend(*store);
    StockAdjustForm form(backend, *store->itemById("it_1"));
    EXPECT_EQ(form.sourceId, "gd_1");
    form.kind = "reduce";
    form.quantity = "8";
    form.reason = "  Damaged in rain ";
    EXPECT_EQ(form.problem(), std::optional<QString>("Only 5 in stock in " + store->godowns()[0]->name));
    ASSERT_EQ(form.apply(), FormOutcome::refused);
    EXPECT_TRUE(store->stockAdjustments().empty());
    EXPECT_DOUBLE_EQ(store->itemById("it_1")->currentStock, 12);
    form.quantity = "5";
    EXPECT_FALSE(form.problem());
    ASSERT_EQ(form.apply(), FormOutcome::saved);
    // Read again after the change. Taking 5 leaves 0 in gd_1 and 7 in gd_2, and the total drops
    // from 12 to 7. The default of -1 tells an entry of 0 apart from a missing one.
    const auto after = store->itemById("it_1");
    EXPECT_DOUBLE_EQ(after->godownStock.value("gd_1", -1), 0);
    EXPECT_DOUBLE_EQ(after->godownStock.value("gd_2", -1), 7);
    EXPECT_DOUBLE_EQ(after->currentStock, 7);
    ASSERT_EQ(store->stockAdjustments().size(), 1u);
    EXPECT_DOUBLE_EQ(store->stockAdjustments()[0]->qty, 5);
    EXPECT_EQ(store->stockAdjustments()[0]->reason, "Damaged in rain");
}

// One adjustment as the dialog would hold it, with the message problem() should give for it.
struct StockProblemCase {
    const char* name;
    const char* kind;
    const char* source;
    const char* target;
    const char* quantity;
    const char* problem;  // "" for none
};
std::ostream& operator<<(std::ostream& os, const StockProblemCase& c) { return os << c.name; }
class StockAdjustProblems : public ::testing::TestWithParam<StockProblemCase> {};

// Main Godown holds 3, Shop 2.5.
TEST_P(StockAdjustProblems, SaysWhatTheGodownHolds) {
    const auto& c = GetParam();
    FakeInventoryBackend backend;
    backend.godownList = {makeGodown("gd_1", "Main Godown"), makeGodown("gd_2", "Shop")};
    InventoryItem item = storedItem();
    item.currentStock = 5.5;
    item.godownStock = {};
    item.godownStock.insert("gd_1", 3);
    item.godownStock.insert("gd_2", 2.5);
    StockAdjustForm form(backend, item);
    form.kind = c.kind;
    form.sourceId = c.source;
    form.targetId = c.target;
    form.quantity = c.quantity;
    const auto problem = form.problem();
    EXPECT_EQ(problem.value_or(""), QString(c.problem));
    // The outcome is expected to follow from problem(), so the message shown and the decision to
    // refuse cannot drift apart.
    EXPECT_EQ(form.apply(), problem ? FormOutcome::refused : FormOutcome::saved);
    EXPECT_EQ(backend.adjustments.size(), problem ? 0u : 1u);
}

// The limit includes the holding itself: 3 of 3 and 2.5 of 2.5 pass, while 2.75 of 2.5 does not.
// Moving 1 within gd_1 would fit its 3, so that refusal comes from the equal ids alone. Adding has
// no upper limit and does not look at the target, which is why equal ids pass there.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockAdjustProblems,
    ::testing::Values(StockProblemCase{"reduce_beyond", "reduce", "gd_1", "gd_2", "10", "Only 3 in stock in Main Godown"},
                      StockProblemCase{"reduce_all", "reduce", "gd_1", "gd_2", "3", ""},
                      StockProblemCase{"reduce_fraction_beyond", "reduce", "gd_2", "gd_1", "2.75",
                                       "Only 2.5 in stock in Shop"},
                      StockProblemCase{"transfer_beyond", "transfer", "gd_1", "gd_2", "5", "Only 3 in stock in Main Godown"},
                      StockProblemCase{"transfer_to_itself", "transfer", "gd_1", "gd_1", "1",
                                       "Choose a different godown to transfer to."},
                      StockProblemCase{"transfer_within", "transfer", "gd_2", "gd_1", "2.5", ""},
                      StockProblemCase{"add_any_amount", "add", "gd_1", "gd_1", "1000", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The text is split at commas and each part trimmed. A2 is already on the item, the empty part is
// skipped and the second A1 repeats the first, which leaves A1, A3 and A4 to be added in typed
// order behind A2.
TEST(BatchSerialForm, AddsOnlySerialsNotAlreadyOnTheItem) {
    FakeInventoryBackend backend;
    InventoryItem item = storedItem();
    ItemSerial old;
    old.serialNo = "A2";
    old.status = "sold";
    item.serials = {old};
    BatchSerialForm form(backend, item);
    form.serials = " A1, A2,, A3 ,A1 , A4";
    ASSERT_EQ(form.save(), FormOutcome::saved);
    const auto& serials = backend.saved.at(0).serials;
    ASSERT_EQ(serials.size(), 4u);
    // The stored A2 stays "sold"; typing its number again must not put it back in stock.
    EXPECT_EQ(serials[0].status, "sold");
    EXPECT_EQ(serials[1].serialNo, "A1");
    EXPECT_EQ(serials[2].serialNo, "A3");
    EXPECT_EQ(serials[3].serialNo, "A4");
    EXPECT_EQ(serials[3].status, "in_stock");
    EXPECT_EQ(serials[3].warrantyMonths, 12);
    // Without a batch number no batch is made, so serials can be added on their own.
    EXPECT_TRUE(backend.saved[0].batches.empty());
    EXPECT_EQ(form.save(), FormOutcome::ignored);
}

// The clock is fixed so that the starting expiry, one year ahead, can be compared exactly.
TEST(BatchSerialForm, BatchTakesTheItemsRatesAndTheExpiry) {
    AppClock::setForTesting([] { return DateTime::local(2026, 3, 5, 14, 7); });
    FakeInventoryBackend backend;
    BatchSerialForm form(backend, storedItem());
    // The form has read the clock by now. An empty function takes the fixed time away again, so it
    // does not leak into other tests.
    AppClock::setForTesting({});
    EXPECT_EQ(form.title(), "Add Batch / Serial • Atlas of India");
    EXPECT_TRUE(form.expiryDate == DateTime::local(2027, 3, 5, 14, 7));
    form.batchNo = " ED-2 ";
    form.batchQty = "12.5";
    // A picked date stands for the start of that day; the 14:07 of the starting value is not
    // carried over.
    form.pickExpiry(QDate(2030, 6, 1));
    form.save();
    const auto& item = backend.saved.at(0);
    ASSERT_EQ(item.batches.size(), 1u);
    const auto& b = item.batches[0];
    EXPECT_TRUE(b.id.startsWith("bat_"));
    EXPECT_EQ(b.batchNo, "ED-2");
    EXPECT_DOUBLE_EQ(b.qty, 12.5);
    EXPECT_DOUBLE_EQ(b.purchaseRate, 70.4);
    EXPECT_DOUBLE_EQ(b.saleRate, 99.5);
    EXPECT_TRUE(*b.expiryDate == DateTime::local(2030, 6, 1));
    // Recording a batch of 12.5 does not add to the item's stock.
    EXPECT_DOUBLE_EQ(item.currentStock, 2.5);
}

// A quantity without a batch number makes no batch, yet the save still goes through and writes the
// item back as it was.
TEST(BatchSerialForm, EmptyEntrySavesTheItemUnchanged) {
    FakeInventoryBackend backend;
    BatchSerialForm form(backend, storedItem());
    form.batchQty = "7";
    form.save();
    EXPECT_EQ(backend.saved.at(0).toJson().dump(), storedItem().toJson().dump());
}

}  // namespace
