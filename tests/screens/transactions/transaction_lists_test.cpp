// The two tables of a transaction list over the store: which documents and payments each tab
// and search keeps, in the store's order (newest first).
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "screens/transaction_books.h"
#include "screens/transactions/transaction_lists.h"

namespace {
using T = TransactionTab;

// One row of the filter table. The ids are compared in order as well as by content; under a
// payment tab they are party ids, not document ids.
struct ListCase {
    const char* name;
    bool purchaseMode;
    TransactionTab tab;
    const char* search;
    std::vector<QString> ids;
};

// Reads the rows through whichever table the current tab shows. A payment is identified by its
// party because the requests below carry no record id that a test could name in advance.
std::vector<QString> shownIds(TransactionLists& lists) {
    std::vector<QString> ids;
    for (int r = 0; r < lists.shownCount(); ++r)
        ids.push_back(lists.showsPayments() ? lists.paymentAt(r)->partyId : lists.documentAt(r)->id);
    return ids;
}

// Adds one payment in each direction to the seeded books. Neither is linked to a document.
std::unique_ptr<AppStore> booksWithPayments() {
    auto store = loadedStore();
    seedTransactionBooks(*store);
    AppStore::PaymentRequest in;
    in.type = "payment_in";
    in.partyId = "p_1";
    in.amount = 300;
    in.paymentMode = "UPI";
    store->recordPayment(in);
    // The copy keeps the payment mode; type, party and amount are replaced. With a different party
    // for each direction, the party id alone tells which payment a tab has kept.
    AppStore::PaymentRequest out = in;
    out.type = "payment_out";
    out.partyId = "s_1";
    out.amount = 1000;
    store->recordPayment(out);
    return store;
}

class ListFilters : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListFilters, KeepTheTabsRowsThatMatchTheSearch) {
    const auto& c = GetParam();
    auto store = booksWithPayments();
    TransactionLists lists(*store, c.purchaseMode);
    // The testers listen to the models' signals and abort the run on an inconsistent one. They are
    // attached before the search and the tab change, so the row changes these cause are checked
    // too, and being declared after the lists they are destroyed first.
    QAbstractItemModelTester tester(&lists.documentModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester payments(&lists.paymentModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The search is typed before the tab is chosen, as a user may: the list shown catches up.
    lists.setSearch(c.search);
    lists.setTab(c.tab);
    EXPECT_EQ(shownIds(lists), c.ids);
}

// Expected ids run from the latest day to the earliest: cn_1 is day 13, inv_1 day 2. The search
// text is used as typed, blanks included: "sunrise " is found inside "Sunrise Books", while "
// books " is not, as nothing follows the name. Labels of a kind are searched too, so "sale" finds
// the credit note and the sale order but not the POS bill. A payment search looks at the party's
// name.
INSTANTIATE_TEST_SUITE_P(
    TransactionLists, ListFilters,
    ::testing::Values(
        ListCase{"sales_all_is_the_sale_family", false, T::All, "",
                 {"cn_1", "est_1", "pos_1", "inv_4", "inv_3", "inv_2", "pf_1", "dc_1", "so_1", "inv_1"}},
        ListCase{"purchase_all", true, T::All, "", {"exp_1", "dn_1", "po_1", "pb_1"}},
        ListCase{"sale_invoices", false, T::SaleInvoices, "", {"inv_4", "inv_3", "inv_2", "inv_1"}},
        ListCase{"pos_bills", false, T::PosBills, "", {"pos_1"}},
        ListCase{"quotations_are_estimates", false, T::Quotations, "", {"est_1"}},
        ListCase{"sale_orders", false, T::SaleOrders, "", {"so_1"}},
        ListCase{"delivery_challans", false, T::DeliveryChallans, "", {"dc_1"}},
        ListCase{"proforma", false, T::Proforma, "", {"pf_1"}},
        ListCase{"sale_returns_are_credit_notes", false, T::SaleReturns, "", {"cn_1"}},
        ListCase{"recurring_holds_a_purchase_bill_too", false, T::Recurring, "", {"inv_3", "pb_1"}},
        ListCase{"purchase_bills", true, T::PurchaseBills, "", {"pb_1"}},
        ListCase{"purchase_orders", true, T::PurchaseOrders, "", {"po_1"}},
        ListCase{"purchase_returns_are_debit_notes", true, T::PurchaseReturns, "", {"dn_1"}},
        ListCase{"expenses", true, T::Expenses, "", {"exp_1"}},
        ListCase{"number_any_case", false, T::All, "inv-000", {"inv_4", "inv_3", "inv_2", "inv_1"}},
        ListCase{"party_name_any_case", false, T::All, "LOTUS", {"est_1", "inv_3", "so_1"}},
        ListCase{"cr_note_through_the_long_label", false, T::All, "cr note", {"cn_1"}},
        ListCase{"CR_NOTE_in_capitals", false, T::All, "CR NOTE", {"cn_1"}},
        ListCase{"a_word_of_several_labels", false, T::All, "sale", {"cn_1", "inv_4", "inv_3", "inv_2", "so_1", "inv_1"}},
        ListCase{"dr_note_in_purchases", true, T::All, "Dr Note", {"dn_1"}},
        ListCase{"search_and_tab_together", false, T::SaleInvoices, "sunrise", {"inv_2", "inv_1"}},
        ListCase{"blanks_are_part_of_the_search", false, T::All, " books ", {}},
        ListCase{"a_trailing_blank_still_matches_inside", false, T::All, "sunrise ", {"cn_1", "inv_2", "pf_1", "dc_1", "inv_1"}},
        ListCase{"nothing_matches", true, T::All, "zzz", {}},
        ListCase{"payment_in_lists_payments_in", false, T::PaymentIn, "", {"p_1"}},
        ListCase{"payment_out_lists_every_other_payment", true, T::PaymentOut, "", {"s_1"}},
        ListCase{"payments_by_party", true, T::PaymentOut, "PAPER", {"s_1"}},
        ListCase{"payments_searched_too", false, T::PaymentIn, "paper", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransactionLists, FollowTheStoreAndTheTabChangesBack) {
    auto store = booksWithPayments();
    TransactionLists lists(*store, false);
    lists.setTab(T::PaymentIn);
    lists.setSearch("sunrise");
    lists.setTab(T::SaleInvoices);
    // The search typed under the payment tab still applies after the change to a document tab.
    EXPECT_EQ(shownIds(lists), (std::vector<QString>{"inv_2", "inv_1"}));
    // Only the store is told; the lists have to drop the row on their own.
    store->deleteDocument("inv_2");
    EXPECT_EQ(shownIds(lists), (std::vector<QString>{"inv_1"}));
    lists.setSearch("");
    lists.setTab(T::All);
    // Ten documents of the sale family less the deleted inv_2.
    EXPECT_EQ(lists.shownCount(), 9);
}

}  // namespace

namespace {
// The rows a list shows after a series of changes: the same as a list made afresh over the
// same books, under every tab.
void expectLikeAFreshList(AppStore& store, TransactionLists& kept, TransactionTab tab) {
    // Built after the change, this list reads the books from scratch and serves as the reference.
    // The kept one has to reach the same rows, in the same order, through its updates alone.
    TransactionLists fresh(store, false);
    fresh.setTab(tab);
    kept.setTab(tab);
    EXPECT_EQ(shownIds(kept), shownIds(fresh));
}
}  // namespace

TEST(TransactionLists, EveryTabFollowsAddedEditedAndRemovedDocumentsLikeAFreshList) {
    auto store = booksWithPayments();
    TransactionLists kept(*store, false);
    const auto tabs = TransactionsModel::tabsFor(false);
    // Runs after each step under every sales tab. The nested traces put the step and the tab into
    // a failure message, since the comparison itself is shared.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (const auto tab : tabs) {
            SCOPED_TRACE(TransactionsModel::tabName(tab).toStdString());
            expectLikeAFreshList(*store, kept, tab);
        }
        // Goes back to All so that the next store change reaches the kept list there, and not
        // under the last tab checked.
        kept.setTab(T::All);
    };
    check("at first");
    // A value copy, so editing it leaves the stored document alone. The new id makes the save an
    // addition, and the unchanged date gives the order a tie to settle.
    BusinessDocument sale = *store->documents().front();
    sale.id = "inv_new";
    sale.docType = DocType::saleInvoice;
    store->saveDocument(sale);
    check("a sale added");
    BusinessDocument quote = sale;
    quote.id = "est_new";
    quote.docType = DocType::estimate;
    quote.status = "open";
    store->saveDocument(quote);
    check("a quotation added");
    // Saved again under the same id, this is an edit: the row has to leave Sale Invoices and turn
    // up in Quotations.
    sale.docType = DocType::estimate;
    sale.status = "open";
    store->saveDocument(sale);
    check("a sale turned into a quotation");
    // Kind and recurring flag change in a single save, so one edit affects Quotations, Sale
    // Invoices and Recurring together.
    sale.isRecurring = true;
    sale.docType = DocType::saleInvoice;
    store->saveDocument(sale);
    check("made a recurring sale");
    store->deleteDocument("inv_new");
    store->deleteDocument("est_new");
    check("two removed");
    store->deleteDocument(store->documents().front()->id);
    // Read after the first deletion, so it is the last of the documents that remain.
    store->deleteDocument(store->documents().back()->id);
    check("the first and the last removed");
}
