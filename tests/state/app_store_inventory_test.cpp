/*
 * Runs the store's order, party, item and stock operations against a BookRig and checks the
 * records and side effects they leave. The rig seeds the data, its arrow operator reaches the
 * store, and its now member supplies the time stamped on records. Where side effects matter, a
 * test takes the save and notification counts after the seeding, runs the operation and compares
 * them again. The parameterised suite applies that check to a list of operations, and the last
 * test follows a tax code from the item through the invoice to the return.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "gst/gst_calculator.h"
#include "state/doubles/book_rig.h"

namespace {
// The order carries one line of 2 at 250, so its goods come to 500 before the fee. No firm is set
// here; placing the order fills in the active one.
OnlineOrder orderOf(const QString& id, double fee) {
    OnlineOrder order;
    order.id = id;
    order.orderNumber = "WEB-" + id;
    order.customerName = "Asha";
    order.customerPhone = "9876543210";
    order.customerAddress = "12 MG Road";
    order.deliveryFee = fee;
    order.items.push_back(BookRig::line("it_1", 2, 250));
    return order;
}
}  // namespace

TEST(OnlineOrders, ConvertedOrderBecomesAnIntraStateInvoiceWithTheFee) {
    BookRig book;
    book.item("it_1", 10);
    book.party("p_1", 0);
    book->placeOnlineOrder(orderOf("ord_1", 40));
    ASSERT_EQ(book->onlineOrders().size(), 1u);
    EXPECT_EQ(book->onlineOrders()[0]->firmId, "firm_1");
    const int saves = book.saves(), notes = book.notifications();

    const auto invoice = book->convertOnlineOrderToInvoice(*book->onlineOrders()[0]);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(book.saves(), saves + 1);
    EXPECT_EQ(book.notifications(), notes + 1);
    EXPECT_EQ(invoice->docType, DocType::saleInvoice);
    EXPECT_EQ(invoice->dueDate, book.now.addDays(7));
    // The buyer is not matched to a party: p_1 exists in the book, yet the invoice names none, and
    // p_1 earns no loyalty points below.
    EXPECT_TRUE(invoice->partyId.isEmpty());
    EXPECT_FALSE(invoice->isInterState);
    EXPECT_EQ(invoice->placeOfSupply, "37-Andhra Pradesh");
    ASSERT_EQ(invoice->additionalCharges.size(), 1u);
    EXPECT_EQ(invoice->additionalCharges[0].label, "Online Delivery Fee");
    EXPECT_DOUBLE_EQ(invoice->totalIgst + invoice->totalCgst + invoice->totalSgst, 0);
    // The line gives 2 × 250 = 500 and the fee adds 40 as an additional charge that brings no tax
    // with it.
    EXPECT_DOUBLE_EQ(invoice->grandTotal, 540);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 8);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 0);
    const auto order = book->onlineOrders()[0];
    EXPECT_EQ(order->status, "converted");
    EXPECT_EQ(order->convertedDocId, invoice->id);
}

// The refusal rests on the store's own record of the order, not on the status in the object passed
// in: the early copy still looks unconverted and is refused like the stored one. A refusal saves
// nothing and notifies nobody.
TEST(OnlineOrders, OrderIsNotConvertedTwice) {
    BookRig book;
    book.item("it_1", 10);
    const auto placed = orderOf("ord_1", 0);
    book->placeOnlineOrder(placed);
    const auto invoice = book->convertOnlineOrderToInvoice(placed);
    ASSERT_TRUE(invoice);
    // A fee of 0 adds no charge row at all, rather than a row of 0.
    EXPECT_TRUE(invoice->additionalCharges.empty());
    const int saves = book.saves(), notes = book.notifications();
    EXPECT_FALSE(book->convertOnlineOrderToInvoice(placed));  // the caller's copy from before
    EXPECT_FALSE(book->convertOnlineOrderToInvoice(*book->onlineOrders()[0]));
    EXPECT_EQ(book.saves(), saves);
    EXPECT_EQ(book.notifications(), notes);
    EXPECT_EQ(book->data().documents.size(), 1u);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 8);
}

// Saving works by id: a known id replaces that record in place, a new one goes to the end.
// Removing and appending instead would put p_b first and fail here.
TEST(Parties, NewIsAppendedEditedKeepsItsPlaceEmptyFirmIsTheActiveOne) {
    BookRig book;
    book.party("p_a");
    book.party("p_b");
    Party edited = *book->partyById("p_a");
    edited.name = "Renamed";
    book->saveParty(edited);
    ASSERT_EQ(book->parties().size(), 2u);
    EXPECT_EQ(book->parties()[0]->name, "Renamed");
    EXPECT_EQ(book->parties()[1]->id, "p_b");
    EXPECT_EQ(book->parties()[0]->firmId, "firm_1");
    EXPECT_FALSE(book->partyById(""));
}

// The two lookups differ in scope: the item list leaves out items of other firms, while a lookup
// by id crosses firms.
TEST(Items, ItemOfAnotherFirmIsFoundByIdAndDeletingAnUnknownIdStillSaves) {
    BookRig book;
    InventoryItem elsewhere;
    elsewhere.id = "it_x";
    elsewhere.firmId = "firm_2";
    book->saveItem(elsewhere);
    EXPECT_TRUE(book->items().empty());
    ASSERT_TRUE(book->itemById("it_x"));
    EXPECT_EQ(book->itemById("it_x")->firmId, "firm_2");

    const int saves = book.saves(), notes = book.notifications();
    // Nothing matches this id, but the delete still costs one save and one notification, unlike a
    // refused stock adjustment.
    book->deleteItem("it_none");
    EXPECT_EQ(book.saves(), saves + 1);
    EXPECT_EQ(book.notifications(), notes + 1);
    book->deleteItem("it_x");
    EXPECT_FALSE(book->itemById("it_x"));
    EXPECT_TRUE(book.rig.cloud->calls.contains("delete inventory_items/it_x"));
}

// Stock is kept twice, as the item's total and per godown, and a reduction lowers both: 10 − 4 = 6
// in each. The limit is what the named godown holds, and a request above it is turned down whole
// instead of being cut to fit.
TEST(AdjustStock, ReductionBeyondWhatTheGodownHoldsIsRefused) {
    BookRig book;
    book.item("it_1", 10, "A");
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "reduce", .qty = 4, .reason = "damaged"});
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "A"), 6);
    const int saves = book.saves();
    // 10 asked of the 6 at A, and 4 of the nothing at B: neither happened, so neither is recorded.
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "reduce", .qty = 10, .reason = "lost"});
    book->adjustStock({.itemId = "it_1", .godownId = "B", .type = "reduce", .qty = 4, .reason = "lost"});
    EXPECT_EQ(book.saves(), saves);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "A"), 6);
    EXPECT_EQ(book->stockAdjustments().size(), 1u);
    // All that is there may go.
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "reduce", .qty = 6, .reason = "sold off"});
    // Asking for exactly the 6 that remain is allowed, so stock ends at 0 and not below.
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 0);
    EXPECT_EQ(book->stockAdjustments().size(), 2u);
}

TEST(AdjustStock, TransferRecordsWhatMovedAndRefusesMoreOrTheSameGodown) {
    BookRig book;
    book.item("it_1", 3, "A");
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "transfer", .qty = 5, .reason = "move",
                       .targetGodownId = "B"});
    // 2 is within the stock of A, which leaves the identical source and target as the ground for
    // refusal.
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "transfer", .qty = 2, .reason = "move",
                       .targetGodownId = "A"});
    EXPECT_TRUE(book->stockAdjustments().empty());
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "A"), 3);
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "transfer", .qty = 3, .reason = "move",
                       .targetGodownId = "B"});
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "A"), 0);
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "B"), 3);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 3);
    ASSERT_EQ(book->stockAdjustments().size(), 1u);
    const auto& record = *book->stockAdjustments()[0];
    EXPECT_TRUE(record.id.startsWith("sa_"));
    EXPECT_EQ(record.firmId, "firm_1");
    EXPECT_EQ(record.godownId, "A");
    EXPECT_EQ(record.targetGodownId, "B");
    EXPECT_EQ(record.type, "transfer");
    EXPECT_DOUBLE_EQ(record.qty, 3);
    EXPECT_DOUBLE_EQ(record.unitCost, 0);
    EXPECT_EQ(record.reason, "move");
    EXPECT_EQ(record.date, book.now);
}

// A request that cannot be carried out leaves no trace: no record, no save, no notification. Each
// of the three breaks one condition and meets the other, with 0 as the edge of the quantity rule.
TEST(AdjustStock, NothingForAnUnknownItemOrAQuantityNotAboveZero) {
    BookRig book;
    book.item("it_1", 3, "A");
    const int saves = book.saves(), notes = book.notifications();
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "add", .qty = 0});
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "add", .qty = -2});
    book->adjustStock({.itemId = "it_none", .godownId = "A", .type = "add", .qty = 2});
    EXPECT_TRUE(book->stockAdjustments().empty());
    EXPECT_EQ(book.saves(), saves);
    EXPECT_EQ(book.notifications(), notes);
}

TEST(AdjustStock, LaterAdjustmentIsListedFirst) {
    BookRig book;
    book.item("it_1", 3, "A");
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "add", .qty = 1, .reason = "first"});
    // Moves the clock on by 1,000 microseconds so the two records carry different dates; with
    // equal dates the list order would prove nothing about time.
    book.now = book.now.addMicros(1000);
    book->adjustStock({.itemId = "it_1", .godownId = "A", .type = "add", .qty = 1, .reason = "second"});
    ASSERT_EQ(book->stockAdjustments().size(), 2u);
    EXPECT_EQ(book->stockAdjustments()[0]->reason, "second");
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 5);
}

// Every operation saves the snapshot once and notifies once.
struct OperationCase {
    const char* name;
    // Everything done in here is counted, so a case that prepares a record must do so without a
    // save of its own.
    std::function<void(BookRig&)> run;
};
// GoogleTest prints a failing parameter through this operator; without it the report would show
// raw bytes.
std::ostream& operator<<(std::ostream& os, const OperationCase& c) { return os << c.name; }

class OneSaveOneNotice : public ::testing::TestWithParam<OperationCase> {};

TEST_P(OneSaveOneNotice, PerOperation) {
    BookRig book;
    book.item("it_1", 10);
    book.party("p_1", 0);
    auto templ = BookRig::document("doc_t", DocType::saleInvoice, {BookRig::line("it_1", 1)});
    templ.isRecurring = true;
    templ.nextRecurringDate = book.now.addDays(-1);
    book->saveDocument(templ);
    // A second template, due since yesterday like the first, lets the recurring case show that a
    // batch of two still makes one save.
    auto templ2 = templ;
    templ2.id = "doc_t2";
    book->saveDocument(templ2);
    book->saveDocument(BookRig::document("doc_q", DocType::estimate, {BookRig::line("it_1", 1)}));
    book->placeOnlineOrder(orderOf("ord_1", 40));

    const int saves = book.saves(), notes = book.notifications();
    GetParam().run(book);
    EXPECT_EQ(book.saves(), saves + 1);
    EXPECT_EQ(book.notifications(), notes + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Store, OneSaveOneNotice,
    ::testing::Values(
        OperationCase{"saveDocument",
                      [](BookRig& b) {
                          auto sale = BookRig::document("doc_s", DocType::saleInvoice, {BookRig::line("it_1", 2)});
                          sale.partyId = "p_1";
                          // Allocating the number falls inside the counted stretch, so together
                          // with the save below it may cost one save and one notification.
                          sale.docNumber = b->allocateDocNumber(DocType::saleInvoice);
                          b->saveDocument(sale);
                      }},
        OperationCase{"deleteDocument", [](BookRig& b) { b->deleteDocument("doc_q"); }},
        OperationCase{"convertDocument",
                      [](BookRig& b) {
                          b->convertDocument(*b->data().documents.find("doc_q"), DocType::saleInvoice);
                      }},
        OperationCase{"generateDueRecurringInvoices_with_two_due",
                      [](BookRig& b) { EXPECT_EQ(b->generateDueRecurringInvoices(), 2); }},
        OperationCase{"generateEWayBill", [](BookRig& b) { b->generateEWayBill("doc_q"); }},
        OperationCase{"generateEInvoice", [](BookRig& b) { b->generateEInvoice("doc_q"); }},
        OperationCase{"placeOnlineOrder", [](BookRig& b) { b->placeOnlineOrder(orderOf("ord_2", 0)); }},
        OperationCase{"convertOnlineOrderToInvoice",
                      [](BookRig& b) { b->convertOnlineOrderToInvoice(*b->onlineOrders()[0]); }},
        OperationCase{"saveParty", [](BookRig& b) { b.party("p_2", 0); }},
        OperationCase{"saveItem", [](BookRig& b) { b.item("it_2", 1); }},
        OperationCase{"deleteItem", [](BookRig& b) { b->deleteItem("it_1"); }},
        OperationCase{"adjustStock",
                      [](BookRig& b) {
                          b->adjustStock({.itemId = "it_1", .godownId = "gd_1", .type = "add", .qty = 1});
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The order's line has no tax code and says PCS, while the item says 6304 and SET. Conversion
// takes code and unit from the stored item, so invoice and return agree with the stock record.
TEST(OnlineOrders, InvoiceOfALiveOrderFilesTheItemUnderItsOwnHsn) {
    BookRig book;
    InventoryItem sheet;
    sheet.id = "it_sheet";
    sheet.name = "Bedsheet";
    sheet.hsnSac = "6304";
    sheet.baseUnit = "SET";
    sheet.gstRate = 5;
    sheet.salePrice = 200;
    sheet.currentStock = 10;
    sheet.godownStock.insert("gd_1", 10);
    book->saveItem(sheet);
    // The storefront publishes no code: the order's line has none, and another unit.
    OnlineOrder order = orderOf("ord_live", 0);
    DocLineItem line;
    line.id = "web_it_sheet";
    line.itemId = "it_sheet";
    line.name = "Bedsheet";
    line.unit = "PCS";
    line.qty = 6;
    line.rate = 200;
    line.gstRate = 5;
    // Replaces the line that orderOf put in, whose item is not in this book, and calculates the
    // new line's amounts before the order is placed.
    order.items = {GstCalculator::calculateLine(line, false, false)};
    book->placeOnlineOrder(order);
    const auto invoice = book->convertOnlineOrderToInvoice(*book->onlineOrders()[0]);
    ASSERT_TRUE(invoice);
    ASSERT_EQ(invoice->items.size(), 1u);
    EXPECT_EQ(invoice->items[0].hsnSac, "6304");
    EXPECT_EQ(invoice->items[0].unit, "SET");
    EXPECT_DOUBLE_EQ(invoice->items[0].gstRate, 5);
    // 6 × 200 = 1,200 plus 5% tax of 60.
    EXPECT_DOUBLE_EQ(invoice->grandTotal, 1260);
    const auto gstr1 = GstCalculator::buildGstr1Json(*book->activeFirm(), std::vector<BusinessDocument>{*invoice});
    EXPECT_EQ(gstr1["hsn"]["data"][0]["hsn_sc"], "6304");
}
