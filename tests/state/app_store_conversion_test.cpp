/*
 * Turns saved documents into others and checks what must move together: stock, document numbers,
 * links, loyalty points and stamps. A conversion makes a new document, marks its source converted
 * and links the two in one save; deleting the new one undoes that, so the source can be converted
 * afresh. Recurring templates give copies by a different path, which count as sales of their own.
 * The clock is a field of the rig, so dates can be compared exactly, and saves and notifications
 * are counted around a call to show that it acted once or not at all.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "state/doubles/book_rig.h"
#include "state/document_derivation.h"

// The two stock figures are taken before and after the conversion: a source that has already moved
// the goods must not move them again.
struct ConvertCase {
    const char* name;
    DocType source;
    DocType target;
    double stockAfterSource;
    double stockAfterConversion;
    const char* numberPrefix;
};
std::ostream& operator<<(std::ostream& os, const ConvertCase& c) { return os << c.name; }

class ConvertDocument : public ::testing::TestWithParam<ConvertCase> {};

// The item starts at 10; every source names 4 units.
TEST_P(ConvertDocument, NumbersLinksAndMovesStockOnce) {
    const auto& c = GetParam();
    BookRig book;
    book.item("it_1", 10);
    const auto source = book->saveDocument(BookRig::document("doc_src", c.source, {BookRig::line("it_1", 4)}));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), c.stockAfterSource);
    // Read after the source is saved, so the +1 below covers the conversion alone, with both
    // documents in one save and one notice.
    const int saves = book.saves(), notes = book.notifications();

    const auto made = book->convertDocument(source, c.target);
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(book.saves(), saves + 1);
    EXPECT_EQ(book.notifications(), notes + 1);
    EXPECT_EQ(made->docType, c.target);
    EXPECT_TRUE(made->docNumber.startsWith(c.numberPrefix)) << made->docNumber.toStdString();
    EXPECT_EQ(made->convertedFromId, "doc_src");
    EXPECT_EQ(made->date, book.now);
    EXPECT_EQ(made->dueDate, book.now.addDays(30));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), c.stockAfterConversion);
    const auto marked = book->data().documents.find("doc_src");
    EXPECT_EQ(marked->status, "converted");
    EXPECT_EQ(marked->convertedToId, made->id);
    // Saved together: the source's mark and the new document.
    const Json saved = book.rig.savedJson();
    EXPECT_EQ(saved["documents"].size(), 2u);
    EXPECT_EQ(saved["documents"][0]["status"], "converted");
}

// Stock starts at 10 with 4 units per document. A quotation, proforma or sale order takes nothing,
// so its invoice does: 10 - 4 = 6. A challan has taken its 4 on saving, so the invoice leaves 6 as
// it is. A purchase bill adds, 10 + 4 = 14, and a sale order made from a quotation leaves 10, as
// goods move with an invoice made from it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConvertDocument,
    ::testing::Values(
        ConvertCase{"quotation_to_invoice_takes_stock", DocType::estimate, DocType::saleInvoice, 10, 6, "INV-"},
        ConvertCase{"proforma_to_invoice_takes_stock", DocType::proforma, DocType::saleInvoice, 10, 6, "INV-"},
        ConvertCase{"sale_order_to_invoice_takes_stock", DocType::saleOrder, DocType::saleInvoice, 10, 6, "INV-"},
        ConvertCase{"challan_to_invoice_leaves_what_the_challan_took", DocType::deliveryChallan, DocType::saleInvoice,
                    6, 6, "INV-"},
        ConvertCase{"purchase_order_to_bill_adds_stock", DocType::purchaseOrder, DocType::purchaseBill, 10, 14,
                    "PUR-"},
        ConvertCase{"quotation_to_sale_order_moves_nothing", DocType::estimate, DocType::saleOrder, 10, 10, "SO-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertDocument, QuotationBecomesTheNextInvoiceUnpaid) {
    BookRig book;
    auto counters = book->activeFirm()->nextNumbers;
    // The counters hold the next number to give out, not the last one used: 21 becomes EST-0021
    // and 101 becomes INV-0101, padded to four digits.
    counters.insert("estimate", 21);
    counters.insert("saleInvoice", 101);
    book->saveFirm(book->activeFirm()->copyWith({.nextNumbers = counters}));
    auto quote = BookRig::document("doc_q", DocType::estimate, {BookRig::line("", 1, 500)});
    quote.docNumber = book->allocateDocNumber(DocType::estimate);
    EXPECT_EQ(quote.docNumber, "EST-0021");
    book->saveDocument(quote);
    const auto invoice = book->convertDocument(*book->data().documents.find("doc_q"), DocType::saleInvoice);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->docNumber, "INV-0101");
    EXPECT_EQ(invoice->status, "unpaid");
    EXPECT_TRUE(invoice->id.startsWith("doc_"));
}

TEST(ConvertDocument, ToASaleOrderIsOpen) {
    BookRig book;
    const auto quote = book->saveDocument(BookRig::document("doc_q", DocType::estimate, {}));
    // The starting status goes by the target: a sale order is open where an invoice would be
    // unpaid.
    EXPECT_EQ(book->convertDocument(quote, DocType::saleOrder)->status, "open");
}

TEST(ConvertDocument, AlreadyConvertedSourceIsNotConvertedAgain) {
    BookRig book;
    book.item("it_1", 10);
    const auto order = book->saveDocument(BookRig::document("doc_so", DocType::saleOrder, {BookRig::line("it_1", 4)}));
    ASSERT_TRUE(book->convertDocument(order, DocType::saleInvoice));
    const int saves = book.saves(), notes = book.notifications();
    // A refused conversion must not use up an invoice number, which would leave a gap in the
    // series.
    const auto counter = book->activeFirm()->nextNumbers.value("saleInvoice");

    // Both with the caller's stale copy and with the stored, converted one.
    EXPECT_FALSE(book->convertDocument(order, DocType::saleInvoice));
    EXPECT_FALSE(book->convertDocument(*book->data().documents.find("doc_so"), DocType::saleInvoice));
    EXPECT_EQ(book.saves(), saves);
    EXPECT_EQ(book.notifications(), notes);
    EXPECT_EQ(book->activeFirm()->nextNumbers.value("saleInvoice"), counter);
    EXPECT_EQ(book->data().documents.size(), 2u);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 6);
}

TEST(ConvertDocument, KeepsTheShipmentButNotTheSourcesIrn) {
    BookRig book;
    auto challan = BookRig::document("doc_dc", DocType::deliveryChallan, {});
    challan.vehicleNo = "AP09AB1234";
    book->saveDocument(challan);
    // Both stamps are put on the challan, so the invoice can show which is carried over: the e-way
    // bill goes with the goods, while an IRN belongs to the one document it was issued for.
    book->generateEWayBill("doc_dc");
    book->generateEInvoice("doc_dc");
    const auto stamped = *book->data().documents.find("doc_dc");
    const auto invoice = book->convertDocument(stamped, DocType::saleInvoice);
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->vehicleNo, "AP09AB1234");
    EXPECT_EQ(invoice->eWayBillNo, stamped.eWayBillNo);
    // Equal numbers alone would also pass if both were empty.
    EXPECT_FALSE(invoice->eWayBillNo.isEmpty());
    EXPECT_TRUE(invoice->irn.isEmpty());
    EXPECT_TRUE(invoice->ackNo.isEmpty());
    EXPECT_FALSE(invoice->ackDate);
}

namespace {
// With next before the rig's now the template is due. Saving it is itself a sale of 1 unit of
// it_1, which the stock figures below include.
BusinessDocument recurring(const QString& id, const DateTime& next, const QString& interval = "weekly") {
    auto doc = BookRig::document(id, DocType::saleInvoice, {BookRig::line("it_1", 1)});
    doc.isRecurring = true;
    doc.recurringInterval = interval;
    doc.nextRecurringDate = next;
    return doc;
}
}  // namespace

TEST(RecurringInvoices, DueTemplateGivesOneCopyAndMovesItsNextDate) {
    BookRig book;
    book.item("it_1", 10);
    book->saveDocument(recurring("doc_t", book.now.addDays(-1)));
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 9);
    const int saves = book.saves(), notes = book.notifications();

    EXPECT_EQ(book->generateDueRecurringInvoices(), 1);
    EXPECT_EQ(book.saves(), saves + 1);
    EXPECT_EQ(book.notifications(), notes + 1);
    ASSERT_EQ(book->data().documents.size(), 2u);
    const auto copy = book->data().documents[1];
    // The ending is the copy's place in this run, which keeps ids apart when several are made at
    // the same moment.
    EXPECT_TRUE(copy->id.endsWith("_0"));
    EXPECT_EQ(copy->date, book.now);
    EXPECT_EQ(copy->dueDate, book.now.addDays(30));
    EXPECT_EQ(copy->status, "unpaid");
    // A recurring copy would become a template as well and breed further copies.
    EXPECT_FALSE(copy->isRecurring);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 8);
    // Counted from the day of the run: the missed date was yesterday, and yesterday + 7 would give
    // now + 6.
    EXPECT_EQ(book->data().documents.find("doc_t")->nextRecurringDate, book.now.addDays(7));
    EXPECT_TRUE(book->data().documents.find("doc_t")->isRecurring);

    const int savesAfter = book.saves();
    // The date moved on is what stops a second copy on the same day; with nothing due the call
    // does not save either.
    EXPECT_EQ(book->generateDueRecurringInvoices(), 0);
    EXPECT_EQ(book->data().documents.size(), 2u);
    EXPECT_EQ(book.saves(), savesAfter);
}

TEST(RecurringInvoices, TwoTemplatesInGetterOrderWithConsecutiveNumbers) {
    BookRig book;
    book.item("it_1", 10);
    auto older = recurring("doc_old", book.now.addDays(-3), "quarterly");
    // Saved first but dated earlier than the other, so the getter's order, newest first, differs
    // from the order of saving.
    older.date = book.now.addDays(-60);
    older.partyName = "Older";
    auto newer = recurring("doc_new", book.now.addDays(-2), "fortnightly");
    newer.date = book.now.addDays(-10);
    newer.partyName = "Newer";
    book->saveDocument(older);
    book->saveDocument(newer);
    // Reads the next number without using it up, so the first copy must get this same one.
    const auto first = book->activeFirm()->nextDocNumber("saleInvoice");
    EXPECT_EQ(book->generateDueRecurringInvoices(), 2);
    const auto& docs = book->data().documents;
    ASSERT_EQ(docs.size(), 4u);
    // The getter lists the newer template first.
    EXPECT_TRUE(docs[2]->id.endsWith("_0"));
    EXPECT_EQ(docs[2]->partyName, "Newer");
    EXPECT_TRUE(docs[3]->id.endsWith("_1"));
    EXPECT_EQ(docs[3]->partyName, "Older");
    EXPECT_EQ(docs[2]->docNumber, first);
    EXPECT_NE(docs[3]->docNumber, first);
    EXPECT_EQ(docs.find("doc_old")->nextRecurringDate, book.now.addDays(90));
    EXPECT_EQ(docs.find("doc_new")->nextRecurringDate, book.now.addDays(30));
}

TEST(RecurringInvoices, OnlyTheActiveFirmsDueTemplatesWithANextDate) {
    BookRig book;
    book.item("it_1", 10);
    auto noDate = recurring("doc_nodate", book.now);
    // Three templates, each failing one condition: no next date, a date still to come, another
    // firm. All of them stay, so the count of 3 means no copy was added.
    noDate.nextRecurringDate.reset();
    book->saveDocument(noDate);
    book->saveDocument(recurring("doc_later", book.now.addDays(1)));
    auto elsewhere = recurring("doc_other", book.now.addDays(-1));
    elsewhere.firmId = "firm_2";
    book->saveDocument(elsewhere);
    EXPECT_EQ(book->generateDueRecurringInvoices(), 0);
    EXPECT_EQ(book->data().documents.size(), 3u);
}

TEST(RecurringInvoices, CopyOfATemplateMadeFromAChallanMovesItsOwnStockAndRedeemsNothing) {
    BookRig book;
    book.item("it_1", 10);
    book.party("p_1", 0);
    book->saveDocument(BookRig::document("doc_dc", DocType::deliveryChallan, {BookRig::line("it_1", 1)}));
    auto templ = recurring("doc_t", book.now.addDays(-1));
    templ.items[0] = BookRig::line("it_1", 1, 500);
    templ.partyId = "p_1";
    // The link tells the sale that the challan has already moved the goods, so saving the template
    // leaves the stock at 9.
    templ.convertedFromId = "doc_dc";
    templ.loyaltyPointsRedeemed = 3;
    book->saveDocument(templ);
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 9);  // the challan took it
    // 500 earns 5 points, one for each full 100, and 3 are redeemed: 0 + 5 - 3 = 2.
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 2);

    book->generateDueRecurringInvoices();
    // The copy does not count as the challan's invoice, so it takes 1 unit: 9 - 1 = 8. Nor does it
    // redeem: 2 + 5 = 7, where repeating the 3 would give 4.
    EXPECT_DOUBLE_EQ(book.stockOf("it_1"), 8);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, 7);
}

TEST(Stamps, EWayBillKeepsAGivenNumberAndGeneratesAStableOne) {
    BookRig book;
    auto given = BookRig::document("doc_a", DocType::saleInvoice, {});
    given.eWayBillNo = "391000000001";
    book->saveDocument(given);
    book->saveDocument(BookRig::document("doc_b", DocType::saleInvoice, {BookRig::line("", 1, 70000)}));

    book.now = book.now.addDays(1);
    const auto a = book->generateEWayBill("doc_a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->eWayBillNo, "391000000001");
    EXPECT_EQ(a->eWayBillDate, book.now);

    const auto b1 = book->generateEWayBill("doc_b");
    ASSERT_TRUE(b1);
    EXPECT_EQ(b1->eWayBillNo.size(), 12);
    EXPECT_TRUE(b1->eWayBillNo.startsWith('3'));
    book.now = book.now.addDays(1);
    // A day on, the number is the same, so it does not depend on the clock; the date does move.
    const auto b2 = book->generateEWayBill("doc_b");
    EXPECT_EQ(b2->eWayBillNo, b1->eWayBillNo);
    EXPECT_EQ(book->data().documents.find("doc_b")->eWayBillDate, book.now);
}

TEST(Stamps, EInvoiceOfAnUnchangedDocumentKeepsItsNumbersAndMovesItsDate) {
    BookRig book;
    auto sale = book->saveDocument(BookRig::document("doc_s", DocType::saleInvoice, {BookRig::line("", 1, 1000)}));
    const auto first = book->generateEInvoice("doc_s");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->irn.size(), 64);
    book.now = book.now.addDays(1);
    const auto second = book->generateEInvoice("doc_s");
    // The numbers follow from the document's contents, not from the time: a day later they match,
    // and raising the rate from 1000 to 1200 below gives another IRN.
    EXPECT_EQ(second->irn, first->irn);
    EXPECT_EQ(second->ackNo, first->ackNo);
    EXPECT_TRUE(second->ackDate->isAfter(*first->ackDate));

    auto changed = *second;
    changed.items[0] = BookRig::line("", 1, 1200);
    book->saveDocument(changed);
    EXPECT_NE(book->generateEInvoice("doc_s")->irn, first->irn);
}

TEST(Stamps, UnknownIdReturnsNothingAndNeitherSavesNorNotifies) {
    BookRig book;
    const int saves = book.saves(), notes = book.notifications();
    EXPECT_FALSE(book->generateEWayBill("doc_none"));
    EXPECT_FALSE(book->generateEInvoice("doc_none"));
    EXPECT_EQ(book.saves(), saves);
    EXPECT_EQ(book.notifications(), notes);
}

namespace {
struct ReopenCase {
    const char* name;
    DocType source;
    double paid;  // on the source, before it was converted
    // Compared with the store and with the saved JSON, so a reopening that was not written would
    // show.
    const char* statusAfterDelete;
};
std::ostream& operator<<(std::ostream& os, const ReopenCase& c) { return os << c.name; }
}  // namespace

class DeleteConverted : public ::testing::TestWithParam<ReopenCase> {};

TEST_P(DeleteConverted, SourceLosesItsLinkAndCanBeConvertedAgain) {
    const auto& c = GetParam();
    BookRig book;
    auto doc = BookRig::document("doc_src", c.source, {BookRig::line("", 2, 250)});
    doc.paidAmount = c.paid;
    const auto source = book->saveDocument(doc);
    const auto made = book->convertDocument(source, DocType::saleInvoice);
    ASSERT_TRUE(made);
    ASSERT_EQ(book->data().documents.find("doc_src")->status, "converted");
    const int saves = book.saves();

    book->deleteDocument(made->id);
    EXPECT_EQ(book.saves(), saves + 1);  // the source's change rides in the deletion's transaction
    const auto reopened = book->data().documents.find("doc_src");
    EXPECT_EQ(reopened->status, c.statusAfterDelete);
    EXPECT_TRUE(reopened->convertedToId.isEmpty());
    EXPECT_EQ(book.rig.savedJson()["documents"].size(), 1u);
    EXPECT_EQ(book.rig.savedJson()["documents"][0]["status"], c.statusAfterDelete);
    // A mark left over from the old invoice would make convertDocument refuse, so this shows that
    // the source is fully released.
    EXPECT_TRUE(book->convertDocument(*reopened, DocType::saleInvoice).has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeleteConverted,
    ::testing::Values(ReopenCase{"quotation_is_open_again", DocType::estimate, 0, "open"},
                      ReopenCase{"sale_order_is_open_again", DocType::saleOrder, 0, "open"},
                      ReopenCase{"delivery_challan_is_open_again", DocType::deliveryChallan, 0, "open"},
                      ReopenCase{"proforma_is_open_again", DocType::proforma, 0, "open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteConverted, InvoiceOfAnotherSourceLeavesTheSourceAlone) {
    BookRig book;
    const auto quote = book->saveDocument(BookRig::document("doc_q", DocType::estimate, {BookRig::line("", 1, 100)}));
    const auto made = book->convertDocument(quote, DocType::saleInvoice);
    ASSERT_TRUE(made);
    // A copy that names the same source is not the document the source points at.
    auto copy = *made;
    // The copy still has convertedFromId doc_q, but doc_q's convertedToId is the first invoice.
    // Deleting must compare that id: going by convertedFromId alone would reopen a quotation whose
    // invoice still exists.
    copy.id = "doc_copy";
    book->saveDocument(copy);
    book->deleteDocument("doc_copy");
    EXPECT_EQ(book->data().documents.find("doc_q")->status, "converted");
    EXPECT_EQ(book->data().documents.find("doc_q")->convertedToId, made->id);
}

TEST(DeleteConverted, OnlineOrderIsPendingAgain) {
    BookRig book;
    OnlineOrder order;
    order.id = "ord_1";
    order.orderNumber = "ORD-1";
    order.customerName = "Walk-in buyer";
    order.items = {BookRig::line("", 1, 1180)};
    book->placeOnlineOrder(order);
    const auto invoice = book->convertOnlineOrderToInvoice(*book->data().onlineOrders.find("ord_1"));
    ASSERT_TRUE(invoice);
    ASSERT_EQ(book->data().onlineOrders.find("ord_1")->status, "converted");
    // Orders link through convertedDocId rather than convertedToId, so the deletion has to reach
    // the online orders as well as the documents.
    book->deleteDocument(invoice->id);
    const auto pending = book->data().onlineOrders.find("ord_1");
    EXPECT_EQ(pending->status, "pending");
    EXPECT_TRUE(pending->convertedDocId.isEmpty());
    EXPECT_TRUE(book->convertOnlineOrderToInvoice(*pending).has_value());
}

namespace {
struct DeletePointsCase {
    const char* name;
    qint64 held;
    double rate;
    qint64 redeemed;
    qint64 afterSale;
    qint64 afterDelete;
};
std::ostream& operator<<(std::ostream& os, const DeletePointsCase& c) { return os << c.name; }
}  // namespace

class DeleteSalePoints : public ::testing::TestWithParam<DeletePointsCase> {};

TEST_P(DeleteSalePoints, TakesBackEarnedAndGivesBackRedeemed) {
    const auto& c = GetParam();
    BookRig book;
    book.party("p_1", c.held);
    const auto quote = book->saveDocument(BookRig::document("doc_q", DocType::estimate, {BookRig::line("", 1, c.rate)}));
    // Built directly rather than through convertDocument, which saves at once: the party and the
    // redeemed points must be on the invoice at its first save, when points are booked.
    auto invoice = DocumentDerivation::conversionOf(quote, DocType::saleInvoice, "doc_inv", "INV-9", book.now);
    invoice.partyId = "p_1";
    invoice.loyaltyPointsRedeemed = c.redeemed;
    book->saveDocument(invoice);
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, c.afterSale);
    book->deleteDocument("doc_inv");
    EXPECT_EQ(book->partyById("p_1")->loyaltyPoints, c.afterDelete);
}

// One point for each full 100. 2599 earns 25: 4 + 25 = 29, and back to 4. 1000 earns 10 with 30
// redeemed: 40 + 10 - 30 = 20, and back to 20 - 10 + 30 = 40. 99.40 earns none, so 7 stays 7.
INSTANTIATE_TEST_SUITE_P(
    Sales, DeleteSalePoints,
    ::testing::Values(DeletePointsCase{"earned_only", 4, 2599, 0, 29, 4},
                      DeletePointsCase{"earned_and_redeemed", 40, 1000, 30, 20, 40},
                      DeletePointsCase{"under_a_hundred_earns_nothing_takes_nothing", 7, 99.40, 0, 7, 7}),
    [](const auto& info) { return std::string(info.param.name); });
