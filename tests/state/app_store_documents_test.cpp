/*
 * Exercises saving and deleting documents through the store and checks what follows from it:
 * document numbers, item and godown stock, batches, serials, loyalty points and the owning firm. A
 * typical test seeds an item or party through BookRig, saves a document made by its helpers and
 * reads the effect back from the store. Saving the same id again is an edit, and deleting it
 * reverses what the earlier save did. Expected values build on the steps before them, so the order
 * inside a test matters.
 */
#include <gtest/gtest.h>

#include "state/doubles/book_rig.h"

namespace {
// Searches the item's serials one by one and gives null when no number matches. The item itself
// must exist, because the lookup result is dereferenced without a check.
const ItemSerial* serialOf(const AppStore& store, const QString& itemId, const QString& no) {
    for (const auto& s : store.itemById(itemId)->serials)
        if (s.serialNo == no) return &s;
    return nullptr;
}

// Replaces the whole counter map instead of merging into it, so a caller that wants to keep the
// other counters copies the map first. It goes through saveFirm, so it belongs before any baseline
// of saves or notifications is read.
void setCounters(BookRig& book, OrderedMap<QString, qint64> counters) {
    book->saveFirm(book->activeFirm()->copyWith({.nextNumbers = std::move(counters)}));
}
}  // namespace

TEST(AllocateDocNumber, AdvancesTheCounterInMemoryAndTheNextSaveCarriesIt) {
    BookRig book;
    auto counters = book->activeFirm()->nextNumbers;
    counters.insert("saleInvoice", 101);
    setCounters(book, counters);
    // Read after setCounters, whose own save must not count towards the comparison below.
    const int saves = book.saves(), notes = book.notifications();

    // Counter 101 is padded to four digits for the number, and 102 is left in memory for the next
    // call.
    EXPECT_EQ(book->allocateDocNumber(DocType::saleInvoice), "INV-0101");
    EXPECT_EQ(book->activeFirm()->nextNumbers.value("saleInvoice"), 102);
    EXPECT_EQ(book.saves(), saves);
    EXPECT_EQ(book.notifications(), notes);
    // The saved copy still says 101, because allocating a number neither saves nor notifies.
    EXPECT_EQ(book.rig.savedJson()["firms"][0]["nextNumbers"]["saleInvoice"], 101);

    auto doc = BookRig::document("doc_1", DocType::saleInvoice, {});
    doc.docNumber = "INV-0101";
    // Nothing touches the firm here, yet this save writes the advanced counter along with the
    // document.
    book->saveDocument(doc);
    EXPECT_EQ(book.rig.savedJson()["firms"][0]["nextNumbers"]["saleInvoice"], 102);
    EXPECT_EQ(book->allocateDocNumber(DocType::saleInvoice), "INV-0102");
}

TEST(AllocateDocNumber, MissingCounterGivesOneAndStoresTwo) {
    BookRig book;
    // With an empty map the missing counter is read as 1: the call hands out 1 and stores 2.
    setCounters(book, {});
    EXPECT_EQ(book->allocateDocNumber(DocType::saleOrder), "SO-0001");
    EXPECT_EQ(book->activeFirm()->nextNumbers.value("saleOrder"), 2);
}

TEST(SaveDocument, SaleTakesStockFromTheItemAndItsGodown) {
    BookRig book;
    book.item("it_1", 10);
    // Three units at the helper's default rate of 100 make the 300 checked below, and stock goes
    // from 10 to 7 both on the item and in its godown.
    const auto saved = book->saveDocument(BookRig::document("doc_1", DocType::saleInvoice, {BookRig::line("it_1", 3)}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 7);
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "gd_1"), 7);
    EXPECT_EQ(saved.firmId, "firm_1");
    EXPECT_DOUBLE_EQ(saved.grandTotal, 300);  // recalculated from the lines
    ASSERT_EQ(book->documents().size(), 1u);
    EXPECT_DOUBLE_EQ(book->documents()[0]->grandTotal, 300);
}

TEST(SaveDocument, EditedPurchaseNetsTheDifference) {
    BookRig book;
    book.item("it_1", 5);
    auto bill = BookRig::document("doc_p", DocType::purchaseBill, {BookRig::line("it_1", 10)});
    book->saveDocument(bill);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 15);
    // The second save moves only the difference: 5 + 10 = 15 after the first, then 2 more for the
    // change from 10 to 12, giving 17. Adding the full 12 again would give 27.
    bill.items[0].qty = 12;
    book->saveDocument(bill);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 17);
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "gd_1"), 17);
    EXPECT_EQ(book->documents().size(), 1u);
}

TEST(DeleteDocument, GivesBackTheWholeQuantityEvenWhereTheSaleWasFloored) {
    BookRig book;
    book.item("it_1", 3);
    // Selling 5 out of 3 stops at 0 instead of going to -2. The deletion below still returns the
    // full 5 of the line, so stock ends at 5, not at the original 3.
    book->saveDocument(BookRig::document("doc_s", DocType::saleInvoice, {BookRig::line("it_1", 5)}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 0);
    const int saves = book.saves(), notes = book.notifications();
    book->deleteDocument("doc_s");
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 5);
    EXPECT_TRUE(book->documents().empty());
    // Document removal and stock return together cost one save and one notification.
    EXPECT_EQ(book.saves(), saves + 1);
    EXPECT_EQ(book.notifications(), notes + 1);
    EXPECT_TRUE(book.rig.cloud->calls.contains("delete documents/doc_s"));
}

TEST(DeleteDocument, UnknownIdNeitherSavesNorNotifies) {
    BookRig book;
    const int saves = book.saves(), notes = book.notifications();
    // An unknown id is ignored without an error, and no write or notification results.
    book->deleteDocument("doc_none");
    EXPECT_EQ(book.saves(), saves);
    EXPECT_EQ(book.notifications(), notes);
}

TEST(SaveDocument, UnitConversionTakesBaseUnits) {
    BookRig book;
    book.item("it_g", 5000);
    // The last argument is the conversion to base units: 2 sold units of 1000 take 2000 from 5000,
    // leaving 3000.
    book->saveDocument(BookRig::document("doc_1", DocType::saleInvoice, {BookRig::line("it_g", 2, 100, 1000)}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_g"), 3000);
    EXPECT_DOUBLE_EQ(book.stockAt("it_g", "gd_1"), 3000);
}

TEST(SaveDocument, LineWithoutAGodownUsesTheFirmsFirstGodown) {
    BookRig book;
    // The empty last argument leaves the item without a godown of its own, so the purchase has to
    // find one through the firm.
    book.item("it_1", 0, "");
    book->saveDocument(BookRig::document("doc_p", DocType::purchaseBill, {BookRig::line("it_1", 4)}));
    EXPECT_DOUBLE_EQ(book.stockAt("it_1", "gd_1"), 4);
}

TEST(SaveDocument, FirmWithoutGodownsKeepsStockUnderTheFallback) {
    // Starts from a raw snapshot because saving a new firm through the store would give it a
    // godown. Here the only godown belongs to firm_y, while firm_x is active.
    StoreRig rig(std::string(
        R"({"needsOnboarding":false,"settings":{"activeFirmId":"firm_x"},"firms":[{"id":"firm_x"},{"id":"firm_y"}],)"
        R"("godowns":[{"id":"gd_y","firmId":"firm_y"}],"items":[{"id":"it_1","firmId":"firm_x","currentStock":0}]})"));
    rig->init();
    auto bill = BookRig::document("doc_p", DocType::purchaseBill, {BookRig::line("it_1", 4)});
    rig->saveDocument(bill);
    // The quantity lands under the fallback key, and the other firm's godown must not be borrowed.
    EXPECT_DOUBLE_EQ(rig->itemById("it_1")->godownStock.value("gd_te"), 4);
    EXPECT_FALSE(rig->itemById("it_1")->godownStock.contains("gd_y"));
}

TEST(SaveDocument, BatchesAndSerialsFollowPurchaseSaleAndDeletion) {
    BookRig book;
    book.item("it_1", 0);
    // Two units at rate 40, matching the two serials below; the batch takes over both the quantity
    // and the rate.
    auto bought = BookRig::line("it_1", 2, 40);
    bought.batchNo = "B1";
    bought.serialNumbers = {"S1", "S2"};
    book->saveDocument(BookRig::document("doc_p", DocType::purchaseBill, {bought}));
    const auto item = book->itemById("it_1");
    ASSERT_EQ(item->batches.size(), 1u);
    EXPECT_DOUBLE_EQ(item->batches[0].qty, 2);
    EXPECT_DOUBLE_EQ(item->batches[0].purchaseRate, 40);
    ASSERT_EQ(item->serials.size(), 2u);
    EXPECT_EQ(item->serials[0].status, "in_stock");
    EXPECT_EQ(item->serials[0].warrantyMonths, 12);

    // Sells one of the two units, naming both its batch and its serial, so the batch drops from 2
    // to 1 and S1 records the document that sold it.
    auto sold = BookRig::line("it_1", 1);
    sold.batchNo = "B1";
    sold.serialNumbers = {"S1"};
    book->saveDocument(BookRig::document("doc_s", DocType::saleInvoice, {sold}));
    EXPECT_DOUBLE_EQ(book->itemById("it_1")->batches[0].qty, 1);
    EXPECT_EQ(serialOf(book.store(), "it_1", "S1")->status, "sold");
    EXPECT_EQ(serialOf(book.store(), "it_1", "S1")->soldDocId, "doc_s");

    // Reversing the sale refills the batch and must also clear soldDocId, or S1 would be in stock
    // while still pointing at a deleted sale.
    book->deleteDocument("doc_s");
    EXPECT_DOUBLE_EQ(book->itemById("it_1")->batches[0].qty, 2);
    EXPECT_EQ(serialOf(book.store(), "it_1", "S1")->status, "in_stock");
    EXPECT_TRUE(serialOf(book.store(), "it_1", "S1")->soldDocId.isEmpty());
}

TEST(DeleteDocument, ReversedPurchaseTakesItsStockAndMarksItsUnitsSold) {
    BookRig book;
    book.item("it_1", 1);
    auto bought = BookRig::line("it_1", 1);
    bought.serialNumbers = {"S9"};
    book->saveDocument(BookRig::document("doc_p", DocType::purchaseBill, {bought}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 2);
    // Undoing a purchase counts as an outward movement: stock goes back from 2 to 1, while S9
    // stays on the item, marked sold with the purchase's own id as soldDocId.
    book->deleteDocument("doc_p");
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 1);
    EXPECT_EQ(serialOf(book.store(), "it_1", "S9")->status, "sold");
    EXPECT_EQ(serialOf(book.store(), "it_1", "S9")->soldDocId, "doc_p");
}

TEST(SaveDocument, InvoiceFromAStoredChallanMovesNoStockWhenSavedEditedOrDeleted) {
    BookRig book;
    book.item("it_1", 10);
    // The challan already takes the 4 units, 10 to 6, so an invoice converted from it must not
    // take them a second time.
    book->saveDocument(BookRig::document("doc_dc", DocType::deliveryChallan, {BookRig::line("it_1", 4)}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
    auto invoice = BookRig::document("doc_inv", DocType::saleInvoice, {BookRig::line("it_1", 4)});
    invoice.convertedFromId = "doc_dc";
    book->saveDocument(invoice);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
    // Changing the quantity to 5 still moves nothing, and deleting the invoice gives nothing back,
    // since it never took any stock itself.
    invoice.items[0].qty = 5;
    book->saveDocument(invoice);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
    book->deleteDocument("doc_inv");
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
}

TEST(SaveDocument, InvoiceFromASaleOrderMovesStock) {
    BookRig book;
    book.item("it_1", 10);
    // A sale order moves no stock, so unlike a challan it leaves the 4 units for the invoice
    // converted from it to take.
    book->saveDocument(BookRig::document("doc_so", DocType::saleOrder, {BookRig::line("it_1", 4)}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 10);
    auto invoice = BookRig::document("doc_inv", DocType::saleInvoice, {BookRig::line("it_1", 4)});
    invoice.convertedFromId = "doc_so";
    book->saveDocument(invoice);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
}

TEST(SaveDocument, CancelledDocumentMovesNothingUntilSavedWithAnotherStatus) {
    BookRig book;
    book.item("it_1", 10);
    auto sale = BookRig::document("doc_s", DocType::saleInvoice, {BookRig::line("it_1", 4)});
    sale.status = "cancelled";
    book->saveDocument(sale);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 10);
    // The cancelled version had no effect to reverse, so this save takes the full 4 units.
    sale.status = "unpaid";
    book->saveDocument(sale);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
}

TEST(SaveDocument, NewSaleEarnsHundredsLessRedeemedAndResavingChangesNothing) {
    BookRig book;
    book.party("p_1", 10);
    // The empty item id gives the line a value without touching any stock. One point is earned per
    // full hundred, so 1299 earns 12, and 10 + 12 - 5 redeemed = 17.
    auto sale = BookRig::document("doc_s", DocType::saleInvoice, {BookRig::line("", 1, 1299)});
    sale.partyId = "p_1";
    sale.loyaltyPointsRedeemed = 5;
    const auto saved = book->saveDocument(sale);
    ASSERT_DOUBLE_EQ(saved.grandTotal, 1299);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 17);
    // Saving the stored document again must neither earn the 12 nor redeem the 5 a second time.
    book->saveDocument(saved);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 17);
    // Deleting the sale takes back the 12 it earned and gives back the 5 it redeemed.
    book->deleteDocument("doc_s");
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 10);
}

TEST(SaveDocument, PointsOnlyForSalesAndPosBillsOfAFirmThatUsesThem) {
    BookRig book;
    book.party("p_1", 0);
    // 250 earns 2 points. The later estimate and the sale made after points are switched off would
    // each add 9 if they counted.
    auto bill = BookRig::document("doc_pos", DocType::posBill, {BookRig::line("", 1, 250)});
    bill.partyId = "p_1";
    book->saveDocument(bill);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 2);
    auto quote = BookRig::document("doc_q", DocType::estimate, {BookRig::line("", 1, 900)});
    quote.partyId = "p_1";
    book->saveDocument(quote);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 2);
    book->saveFirm(book->activeFirm()->copyWith({.enableLoyaltyPoints = false}));
    auto sale = BookRig::document("doc_s", DocType::saleInvoice, {BookRig::line("", 1, 900)});
    sale.partyId = "p_1";
    book->saveDocument(sale);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 2);
}

TEST(SaveDocument, EmptyFirmGoesToTheActiveFirmAndEveryFirmsDocumentIsFound) {
    BookRig book;
    auto sale = BookRig::document("doc_s", DocType::saleInvoice, {});
    auto stored = book->saveDocument(sale);
    EXPECT_EQ(stored.firmId, "firm_1");
    FirmProfile other;
    other.id = "firm_2";
    book->saveFirm(other);  // becomes active
    EXPECT_TRUE(book->documents().empty());
    // The stored copy already names firm_1, and an edit keeps that owner even though firm_2 is now
    // active.
    stored.notes = "edited while another firm is active";
    EXPECT_EQ(book->saveDocument(stored).firmId, "firm_1");
    // documents() shows the active firm only, so the count over all firms is taken from data();
    // one entry proves the edit replaced the document instead of adding a copy.
    EXPECT_EQ(book->data().documents.size(), 1u);
    book->switchFirm("firm_1");
    ASSERT_EQ(book->documents().size(), 1u);
}
