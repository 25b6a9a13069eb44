/*
 * Checks how documents and manual adjustments change an inventory item: which way stock moves, the
 * arithmetic on its total, godown, batch and serial records, and the input that must leave it
 * alone. Small builders make one item and lines that refer to it. StockEffect::applyLine and
 * adjusted return a changed item to inspect, while apply walks a document's lines and updates the
 * RecordTable it is given. Tests that post and then undo a document ask signOf for the direction
 * each time and pass it to apply with the same document, so the second call starts from what the
 * first left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

#include "state/stock_effect.h"

namespace {
// The total and the godown map are set independently and nothing here makes them agree, so a test
// can hold 10 units in total with only 6 placed. The prices matter too: a batch made by a purchase
// takes 60 and 75 from here.
InventoryItem itemWith(double stock, OrderedMap<QString, double> godowns = {}) {
    InventoryItem item;
    item.id = "it_1";
    item.firmId = "firm_1";
    item.name = "Notebook";
    item.salePrice = 60;
    item.mrp = 75;
    item.currentStock = stock;
    item.godownStock = std::move(godowns);
    return item;
}

// The id matches itemWith, so the line finds its item. With no godown given, the line names none
// and the godown passed to StockEffect decides where stock moves. The rate of 40 is what a new
// batch records as its purchase rate.
DocLineItem lineOf(double qty, double conversion = 1, QString godown = {}) {
    DocLineItem line;
    line.id = "line_1";
    line.itemId = "it_1";
    line.qty = qty;
    line.conversionToBase = conversion;
    line.rate = 40;
    line.godownId = std::move(godown);
    return line;
}

// The id is stored on serial units as the purchase or sale that moved them, so the serial tests
// pass distinct ids to tell the two apart.
BusinessDocument documentOf(DocType type, std::vector<DocLineItem> lines, QString id = "doc_1") {
    BusinessDocument doc;
    doc.id = std::move(id);
    doc.firmId = "firm_1";
    doc.docType = type;
    doc.items = std::move(lines);
    return doc;
}

// Returns a pointer into the item's own list, or null when the number is absent. Look the unit up
// again after each apply, because the table may then hold another item object.
const ItemSerial* serial(const InventoryItem& item, const QString& no) {
    for (const auto& s : item.serials)
        if (s.serialNo == no) return &s;
    return nullptr;
}
}  // namespace

// The sign is the expected answer: -1 takes stock out, 1 brings it in, 0 moves nothing. The name
// becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
struct SignCase {
    const char* name;
    DocType type;
    const char* status;
    bool reversing;
    bool fromChallan;
    int sign;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const SignCase& c) { return os << c.name; }

class SignOf : public ::testing::TestWithParam<SignCase> {};

TEST_P(SignOf, FollowsKindStatusAndSource) {
    const auto& c = GetParam();
    auto doc = documentOf(c.type, {});
    doc.status = c.status;
    EXPECT_EQ(StockEffect::signOf(doc, c.reversing, c.fromChallan), c.sign);
}

// Reversing flips the sign, so a purchase goes from 1 to -1, but a zero stays zero. An invoice
// made from a challan gives 0 because the challan already took the goods out with -1, and counting
// both would remove them twice. The last case keeps that exception to invoices: a POS bill with
// the same flag still gives -1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SignOf,
    ::testing::Values(SignCase{"sale_takes_out", DocType::saleInvoice, "unpaid", false, false, -1},
                      SignCase{"pos_bill_takes_out", DocType::posBill, "paid", false, false, -1},
                      SignCase{"challan_takes_out", DocType::deliveryChallan, "open", false, false, -1},
                      SignCase{"debit_note_takes_out", DocType::debitNote, "unpaid", false, false, -1},
                      SignCase{"credit_note_brings_in", DocType::creditNote, "unpaid", false, false, 1},
                      SignCase{"purchase_brings_in", DocType::purchaseBill, "unpaid", false, false, 1},
                      SignCase{"reversed_purchase_takes_out", DocType::purchaseBill, "paid", true, false, -1},
                      SignCase{"reversed_sale_brings_in", DocType::saleInvoice, "paid", true, false, 1},
                      SignCase{"quotation_moves_nothing", DocType::estimate, "open", false, false, 0},
                      SignCase{"purchase_order_moves_nothing", DocType::purchaseOrder, "open", false, false, 0},
                      SignCase{"expense_moves_nothing", DocType::expense, "paid", false, false, 0},
                      SignCase{"cancelled_moves_nothing", DocType::saleInvoice, "cancelled", false, false, 0},
                      SignCase{"invoice_from_challan_moves_nothing", DocType::saleInvoice, "unpaid", false, true, 0},
                      SignCase{"reversed_invoice_from_challan_moves_nothing", DocType::saleInvoice, "unpaid", true,
                               true, 0},
                      SignCase{"challan_link_only_matters_to_invoices", DocType::posBill, "paid", false, true, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Two units at 1000 base units each move 2000, so the total goes from 5000 to 3000 and gd_b from
// 2000 to 0. Without the conversion only 2 would leave.
TEST(StockEffect, UnitConversionMovesBaseUnitsFromTheLinesGodown) {
    const auto item = itemWith(5000, {{"gd_a", 3000}, {"gd_b", 2000}});
    const auto after = StockEffect::applyLine(item, lineOf(2, 1000, "gd_b"), -1, "gd_b", "doc_1");
    EXPECT_DOUBLE_EQ(after.currentStock, 3000);
    EXPECT_DOUBLE_EQ(after.godownStock.value("gd_a"), 3000);
    EXPECT_DOUBLE_EQ(after.godownStock.value("gd_b"), 0);
}

// Posting and reversing is not a round trip once the floor has cut in. Selling 5 out of 3 stops at
// 0, and the reversal adds the full 5, so the item ends with 2 more than it started with.
TEST(StockEffect, ReductionBelowZeroIsDroppedAndReversalAddsTheWholeQuantity) {
    RecordTable<InventoryItem> items({std::make_shared<const InventoryItem>(itemWith(3, {{"gd_1", 3}}))});
    const auto sale = documentOf(DocType::saleInvoice, {lineOf(5)});
    StockEffect::apply(items, sale, StockEffect::signOf(sale, false, false), "gd_1");
    EXPECT_DOUBLE_EQ(items[0]->currentStock, 0);
    EXPECT_DOUBLE_EQ(items[0]->godownStock.value("gd_1"), 0);
    StockEffect::apply(items, sale, StockEffect::signOf(sale, true, false), "gd_1");
    EXPECT_DOUBLE_EQ(items[0]->currentStock, 5);
    EXPECT_DOUBLE_EQ(items[0]->godownStock.value("gd_1"), 5);
}

// The position is the point here, so the entry is read through the iterator and not by key. A
// godown the item has not seen starts from 0 and ends at 2. The size is asserted first because
// std::next would otherwise reach the end iterator.
TEST(StockEffect, NewGodownKeyGoesToTheEndOfTheMap) {
    const auto after = StockEffect::applyLine(itemWith(4, {{"gd_a", 4}}), lineOf(2), 1, "gd_te", "doc_1");
    ASSERT_EQ(after.godownStock.size(), 2u);
    EXPECT_EQ(std::next(after.godownStock.begin())->first, "gd_te");
    EXPECT_DOUBLE_EQ(std::next(after.godownStock.begin())->second, 2);
}

// Each line must start from the result of the one before: 10, 6, 2, then 0 because 2 - 4 is
// floored. If every line started from the original item, the result would be 6.
TEST(StockEffect, LinesOfOneItemSeeEachOthersChanges) {
    RecordTable<InventoryItem> items({std::make_shared<const InventoryItem>(itemWith(10, {{"gd_1", 10}}))});
    const auto doc = documentOf(DocType::saleInvoice, {lineOf(4), lineOf(4), lineOf(4)});
    StockEffect::apply(items, doc, -1, "gd_1");
    EXPECT_DOUBLE_EQ(items[0]->currentStock, 0);
    EXPECT_DOUBLE_EQ(items[0]->godownStock.value("gd_1"), 0);
}

TEST(StockEffect, ServiceLinesFreeTextLinesAndUnknownItemsMoveNothing) {
    RecordTable<InventoryItem> items({std::make_shared<const InventoryItem>(itemWith(10, {{"gd_1", 10}}))});
    auto service = lineOf(3);
    service.isService = true;
    auto freeText = lineOf(3);
    freeText.itemId.clear();
    auto unknown = lineOf(3);
    unknown.itemId = "it_gone";
    // Comparing the table entry itself, not its fields, also catches an item that was swapped for
    // an equal copy.
    const auto before = items[0];
    StockEffect::apply(items, documentOf(DocType::saleInvoice, {service, freeText, unknown}), -1, "gd_1");
    EXPECT_EQ(items[0], before);
}

// The new batch mixes two sources: quantity, rate and expiry come from the line, the sale rate of
// 60 from the item. Its id is generated, so only the prefix can be checked, and a manufacturing
// date the line lacks stays unset.
TEST(StockEffect, PurchaseMakesAnUnknownBatchAtTheLinesRate) {
    auto line = lineOf(4);
    line.batchNo = "B1";
    line.expiryDate = DateTime::local(2027, 6, 30);
    const auto after = StockEffect::applyLine(itemWith(0), line, 1, "gd_1", "doc_p");
    ASSERT_EQ(after.batches.size(), 1u);
    const auto& batch = after.batches[0];
    EXPECT_TRUE(batch.id.startsWith("bat_"));
    EXPECT_EQ(batch.batchNo, "B1");
    EXPECT_DOUBLE_EQ(batch.qty, 4);
    EXPECT_DOUBLE_EQ(batch.purchaseRate, 40);
    EXPECT_DOUBLE_EQ(batch.saleRate, 60);
    EXPECT_DOUBLE_EQ(batch.mrp, 75);  // the line has none, so the item's
    EXPECT_EQ(batch.godownId, "gd_1");
    EXPECT_FALSE(batch.mfgDate.has_value());
    ASSERT_TRUE(batch.expiryDate.has_value());
    EXPECT_EQ(*batch.expiryDate, DateTime::local(2027, 6, 30));
}

// Batch records and stock totals move separately. B9 matches no batch, so B0 keeps its 10, yet the
// total and the godown both drop to 7.
TEST(StockEffect, SaleOfAnUnknownBatchChangesNoBatchButStillTakesStock) {
    auto item = itemWith(10, {{"gd_1", 10}});
    item.batches.push_back(ItemBatch{"bat_1", "B0", std::nullopt, std::nullopt, 10, 30, 60, 75, "gd_1"});
    auto line = lineOf(3);
    line.batchNo = "B9";
    const auto after = StockEffect::applyLine(item, line, -1, "gd_1", "doc_s");
    ASSERT_EQ(after.batches.size(), 1u);
    EXPECT_DOUBLE_EQ(after.batches[0].qty, 10);
    EXPECT_DOUBLE_EQ(after.currentStock, 7);
    EXPECT_DOUBLE_EQ(after.godownStock.value("gd_1"), 7);
}

// Taking 3 from a batch of 2 stops at 0. The line's mrp of 80 must not overwrite the batch's 75,
// since a sale changes only how much is left.
TEST(StockEffect, SaleTakesFromTheNamedBatchNotBelowZero) {
    auto item = itemWith(10);
    item.batches.push_back(ItemBatch{"bat_1", "B1", std::nullopt, std::nullopt, 2, 30, 60, 75, "gd_1"});
    auto line = lineOf(3);
    line.batchNo = "B1";
    line.mrp = 80;
    const auto after = StockEffect::applyLine(item, line, -1, "gd_1", "doc_s");
    ASSERT_EQ(after.batches.size(), 1u);
    EXPECT_DOUBLE_EQ(after.batches[0].qty, 0);
    EXPECT_DOUBLE_EQ(after.batches[0].mrp, 75);
}

TEST(StockEffect, SerialUnitsComeInAreSoldAndReturnWhenTheSaleGoes) {
    RecordTable<InventoryItem> items({std::make_shared<const InventoryItem>(itemWith(0))});
    auto bought = lineOf(2);
    bought.serialNumbers = {"S1", "S2"};
    StockEffect::apply(items, documentOf(DocType::purchaseBill, {bought}, "doc_p"), 1, "gd_1");
    ASSERT_EQ(items[0]->serials.size(), 2u);
    for (const auto& unit : items[0]->serials) {
        EXPECT_EQ(unit.status, "in_stock");
        // The test sets no warranty anywhere, so 12 is what a new unit gets without one.
        EXPECT_EQ(unit.warrantyMonths, 12);
        EXPECT_EQ(unit.purchaseDocId, "doc_p");
        EXPECT_EQ(unit.godownId, "gd_1");
        EXPECT_TRUE(unit.soldDocId.isEmpty());
    }

    // Only S1 is named, so S2 shows that a sale leaves the item's other units in stock.
    auto sold = lineOf(1);
    sold.serialNumbers = {"S1"};
    const auto sale = documentOf(DocType::saleInvoice, {sold}, "doc_s");
    StockEffect::apply(items, sale, StockEffect::signOf(sale, false, false), "gd_1");
    EXPECT_EQ(serial(*items[0], "S1")->status, "sold");
    EXPECT_EQ(serial(*items[0], "S1")->soldDocId, "doc_s");
    EXPECT_EQ(serial(*items[0], "S2")->status, "in_stock");

    // The reversal arrives with sign 1, just like a purchase, so it must find S1 by number and
    // update it. Adding it again would make three units, and treating it as bought would replace
    // doc_p with doc_s.
    StockEffect::apply(items, sale, StockEffect::signOf(sale, true, false), "gd_1");
    EXPECT_EQ(serial(*items[0], "S1")->status, "in_stock");
    EXPECT_TRUE(serial(*items[0], "S1")->soldDocId.isEmpty());
    EXPECT_EQ(serial(*items[0], "S1")->purchaseDocId, "doc_p");
    EXPECT_EQ(items[0]->serials.size(), 2u);
}

// Undoing a purchase keeps the unit on record: it is marked sold, with the purchase's own id as
// the selling document. Posting the purchase again turns the same number back to in_stock, while
// the total runs 0, 1, 0, 1.
TEST(StockEffect, ReversedPurchaseMarksItsUnitsSoldUnderThePurchase) {
    RecordTable<InventoryItem> items({std::make_shared<const InventoryItem>(itemWith(0))});
    auto bought = lineOf(1);
    bought.serialNumbers = {"S1"};
    const auto purchase = documentOf(DocType::purchaseBill, {bought}, "doc_p");
    StockEffect::apply(items, purchase, StockEffect::signOf(purchase, false, false), "gd_1");
    StockEffect::apply(items, purchase, StockEffect::signOf(purchase, true, false), "gd_1");
    EXPECT_EQ(serial(*items[0], "S1")->status, "sold");
    EXPECT_EQ(serial(*items[0], "S1")->soldDocId, "doc_p");
    EXPECT_DOUBLE_EQ(items[0]->currentStock, 0);
    StockEffect::apply(items, purchase, StockEffect::signOf(purchase, false, false), "gd_1");
    EXPECT_EQ(serial(*items[0], "S1")->status, "in_stock");
    EXPECT_DOUBLE_EQ(items[0]->currentStock, 1);
}

// Only incoming lines may create units; an outgoing number that matches nothing is passed over.
TEST(StockEffect, SaleOfAnUnknownSerialAddsNoUnit) {
    auto line = lineOf(1);
    line.serialNumbers = {"S404"};
    EXPECT_TRUE(StockEffect::applyLine(itemWith(3), line, -1, "gd_1", "doc_s").serials.empty());
}

// A NaN stored once would spread through every later sum, so such a quantity must change neither
// the total nor the godown.
TEST(StockEffect, QuantityThatIsNotANumberLeavesTheItemReadable) {
    const auto item = itemWith(7, {{"gd_1", 7}});
    auto line = lineOf(std::numeric_limits<double>::quiet_NaN());
    const auto after = StockEffect::applyLine(item, line, -1, "gd_1", "doc_s");
    EXPECT_DOUBLE_EQ(after.currentStock, 7);
    EXPECT_DOUBLE_EQ(after.godownStock.value("gd_1"), 7);
    // Infinity is tried with sign 1 because the floor at zero would turn an infinite reduction
    // into a plain 0 and hide the problem behind a finite number.
    line.qty = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(StockEffect::applyLine(item, line, 1, "gd_1", "doc_p").currentStock, 7);
}

// The last four fields are the expected outcome. hasB is separate from atB because reading a
// missing godown also gives 0, so the value alone cannot tell an absent key from an empty one.
struct AdjustCase {
    const char* name;
    const char* type;
    const char* godown;
    const char* target;
    double qty;
    double total, atA, atB;
    bool hasB;
};
std::ostream& operator<<(std::ostream& os, const AdjustCase& c) { return os << c.name; }

class Adjust : public ::testing::TestWithParam<AdjustCase> {};

// The item starts with 10 units, 6 of them at A and 4 elsewhere.
TEST_P(Adjust, MovesTheGodownAndTheTotal) {
    const auto& c = GetParam();
    const auto item = itemWith(10, {{"A", 6}});
    const auto after =
        StockEffect::adjusted(item, StockAdjustmentRequest{"it_1", c.godown, c.type, c.qty, "count", c.target});
    EXPECT_DOUBLE_EQ(after.currentStock, c.total);
    EXPECT_DOUBLE_EQ(after.godownStock.value("A"), c.atA);
    EXPECT_EQ(after.godownStock.contains("B"), c.hasB);
    EXPECT_DOUBLE_EQ(after.godownStock.value("B"), c.atB);
}

// The godown and the total are floored separately. Reducing 4 at B, which holds nothing, leaves B
// at 0 and creates its key, yet the total still falls from 10 to 6. A transfer of 8 from A moves
// only the 6 that are there and keeps the total at 10. Kinds are matched exactly, so "Add" does
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Adjust,
    ::testing::Values(AdjustCase{"add_raises_godown_and_total", "add", "A", "", 5, 15, 11, 0, false},
                      AdjustCase{"reduce_lowers_both", "reduce", "A", "", 4, 6, 2, 0, false},
                      AdjustCase{"reduce_at_empty_godown_floors_it_but_not_the_total", "reduce", "B", "", 4, 6, 6,
                                 0, true},
                      AdjustCase{"reduce_floors_total_separately", "reduce", "A", "", 12, 0, 0, 0, false},
                      AdjustCase{"transfer_moves_only_what_is_there", "transfer", "A", "B", 8, 10, 0, 6, true},
                      AdjustCase{"transfer_within_stock", "transfer", "A", "B", 2, 10, 4, 2, true},
                      AdjustCase{"transfer_without_target_moves_nothing", "transfer", "A", "", 2, 10, 6, 0, false},
                      AdjustCase{"unknown_kind_moves_nothing", "Add", "A", "", 2, 10, 6, 0, false},
                      AdjustCase{"zero_quantity_moves_nothing", "add", "A", "", 0, 10, 6, 0, false},
                      AdjustCase{"negative_quantity_moves_nothing", "add", "A", "", -3, 10, 6, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Capping the amount at what the godown holds would give min(5, -3) = -3 and move stock backwards,
// so nothing may move when the source is below zero.
TEST(Adjust, TransferOutOfANegativeGodownMovesNothingAndDoesNotFail) {
    const auto item = itemWith(10, {{"A", -3}});
    const auto after = StockEffect::adjusted(item, {"it_1", "A", "transfer", 5, "", "B"});
    EXPECT_DOUBLE_EQ(after.godownStock.value("A"), -3);
    EXPECT_DOUBLE_EQ(after.godownStock.value("B"), 0);
    EXPECT_DOUBLE_EQ(after.currentStock, 10);
}

// Being positive is not enough, since infinity is too; the quantity must also be finite. Fractions
// such as 0.5 are accepted.
TEST(Adjust, QuantityThatIsNotFiniteIsNotCarriedOut) {
    EXPECT_FALSE(StockEffect::isActionable({"it_1", "A", "add", std::numeric_limits<double>::infinity(), "", ""}));
    EXPECT_FALSE(StockEffect::isActionable({"it_1", "A", "add", std::numeric_limits<double>::quiet_NaN(), "", ""}));
    EXPECT_TRUE(StockEffect::isActionable({"it_1", "A", "add", 0.5, "", ""}));
}

// An adjustment names no batch or serial, so the batch keeps its 10 even though 4 leave the
// godown. Batch quantities therefore need not add up to the stock total.
TEST(Adjust, BatchesAndSerialsAreNotTouched) {
    auto item = itemWith(10, {{"A", 10}});
    item.batches.push_back(ItemBatch{"bat_1", "B1", std::nullopt, std::nullopt, 10, 30, 60, 75, "A"});
    item.serials.push_back(ItemSerial{"S1", "", "in_stock", "A", "", "", 12});
    const auto after = StockEffect::adjusted(item, {"it_1", "A", "reduce", 4, "", ""});
    EXPECT_DOUBLE_EQ(after.batches[0].qty, 10);
    EXPECT_EQ(after.serials[0].status, "in_stock");
}
