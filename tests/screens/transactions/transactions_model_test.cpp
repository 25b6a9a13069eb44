// The transaction lists' rules without a screen: which documents and payments each tab and
// search shows, and what a document's card offers.
#include <gtest/gtest.h>

#include "screens/transactions/transactions_model.h"
#include "state/money_fixtures.h"

namespace {
using namespace money_fixtures;
using T = TransactionTab;

RecordView<BusinessDocument> books() {
    struct Row {
        const char* id;
        const char* number;
        DocType type;
        const char* party;
        bool recurring;
    };
    const Row rows[] = {
        {"inv1", "INV-0001", DocType::saleInvoice, "Sunrise Books", false},
        {"inv2", "INV-0002", DocType::saleInvoice, "Lotus Traders", true},
        {"pos1", "POS-0001", DocType::posBill, "Walk-in Customer", false},
        {"est1", "EST-0001", DocType::estimate, "Lotus Traders", false},
        {"pf1", "PF-0001", DocType::proforma, "Sunrise Books", false},
        {"so1", "SO-0001", DocType::saleOrder, "Sunrise Books", false},
        {"dc1", "DC-0001", DocType::deliveryChallan, "Sunrise Books", false},
        {"cn1", "CN-0001", DocType::creditNote, "Lotus Traders", false},
        {"pb1", "PB-0001", DocType::purchaseBill, "Paper Mill", true},
        {"po1", "PO-0001", DocType::purchaseOrder, "Paper Mill", false},
        {"dn1", "DN-0001", DocType::debitNote, "Ink House", false},
        {"exp1", "EXP-0001", DocType::expense, "Office Vendor", false},
    };
    auto list = std::make_shared<RecordView<BusinessDocument>::Rows>();
    for (const auto& r : rows) {
        auto d = doc(r.id, r.type, 100, 0);
        d.docNumber = r.number;
        d.partyName = r.party;
        d.isRecurring = r.recurring;
        list->push_back(ptr(d));
    }
    return RecordView<BusinessDocument>(list);
}

struct ListCase {
    const char* name;
    bool purchaseMode;
    TransactionTab tab;
    const char* search;
    std::vector<QString> ids;
};

class DocumentList : public ::testing::TestWithParam<ListCase> {};

TEST_P(DocumentList, KeepsTheTabsDocumentsThatMatchTheSearch) {
    const auto& c = GetParam();
    std::vector<QString> ids;
    for (const auto& d : TransactionsModel::documentRows(books(), {c.purchaseMode, c.tab, c.search})) ids.push_back(d->id);
    EXPECT_EQ(ids, c.ids);
}

INSTANTIATE_TEST_SUITE_P(
    TransactionsModel, DocumentList,
    ::testing::Values(
        ListCase{"sales_all_is_the_sale_family", false, T::All, "", {"inv1", "inv2", "pos1", "est1", "pf1", "so1", "dc1", "cn1"}},
        ListCase{"purchase_all", true, T::All, "", {"pb1", "po1", "dn1", "exp1"}},
        ListCase{"sale_invoices", false, T::SaleInvoices, "", {"inv1", "inv2"}},
        ListCase{"pos_bills", false, T::PosBills, "", {"pos1"}},
        ListCase{"quotations_are_estimates", false, T::Quotations, "", {"est1"}},
        ListCase{"sale_orders", false, T::SaleOrders, "", {"so1"}},
        ListCase{"delivery_challans", false, T::DeliveryChallans, "", {"dc1"}},
        ListCase{"proforma", false, T::Proforma, "", {"pf1"}},
        ListCase{"sale_returns_are_credit_notes", false, T::SaleReturns, "", {"cn1"}},
        ListCase{"recurring_holds_a_purchase_bill_too", false, T::Recurring, "", {"inv2", "pb1"}},
        ListCase{"purchase_bills", true, T::PurchaseBills, "", {"pb1"}},
        ListCase{"purchase_orders", true, T::PurchaseOrders, "", {"po1"}},
        ListCase{"purchase_returns_are_debit_notes", true, T::PurchaseReturns, "", {"dn1"}},
        ListCase{"expenses", true, T::Expenses, "", {"exp1"}},
        ListCase{"payment_tab_lists_no_documents", false, T::PaymentIn, "", {}},
        ListCase{"number_any_case", false, T::All, "inv-000", {"inv1", "inv2"}},
        ListCase{"party_name_any_case", false, T::All, "LOTUS", {"inv2", "est1", "cn1"}},
        ListCase{"cr_note_through_the_long_label", false, T::All, "cr note", {"cn1"}},
        ListCase{"CR_NOTE_in_capitals", false, T::All, "CR NOTE", {"cn1"}},
        ListCase{"dr_note_in_purchases", true, T::All, "Dr Note", {"dn1"}},
        ListCase{"label_of_a_kind_within_a_tab", false, T::SaleInvoices, "sale invoice", {"inv1", "inv2"}},
        ListCase{"search_and_tab_together", false, T::SaleInvoices, "sunrise", {"inv1"}},
        ListCase{"blanks_are_part_of_the_search", false, T::All, " books ", {}},
        ListCase{"trailing_blank_matches_inside_a_name", false, T::All, "sunrise ", {"inv1", "pf1", "so1", "dc1"}},
        ListCase{"nothing_matches", true, T::All, "zzz", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransactionsModel, PaymentTabsSplitPaymentsInFromEveryOtherType) {
    auto list = std::make_shared<RecordView<PaymentRecord>::Rows>();
    auto in = payment("pin1", "payment_in", 10);
    in.partyName = "Sunrise Books";
    auto out = payment("pout1", "payment_out", 20);
    auto odd = payment("x1", "refund", 30);
    list->push_back(ptr(in));
    list->push_back(ptr(out));
    list->push_back(ptr(odd));
    RecordView<PaymentRecord> payments(list);
    auto ids = [&](const TransactionFilter& f) {
        std::vector<QString> out;
        for (const auto& p : TransactionsModel::paymentRows(payments, f)) out.push_back(p->id);
        return out;
    };
    EXPECT_EQ(ids({false, T::PaymentIn, ""}), std::vector<QString>{"pin1"});
    EXPECT_EQ(ids({true, T::PaymentOut, ""}), (std::vector<QString>{"pout1", "x1"}));
    EXPECT_EQ(ids({false, T::PaymentIn, "SUNRISE"}), std::vector<QString>{"pin1"});
    EXPECT_EQ(ids({true, T::PaymentOut, "POUT"}), std::vector<QString>{"pout1"});
}

TEST(TransactionsModel, TabsInChipOrder) {
    QStringList sales, purchases;
    for (auto t : TransactionsModel::tabsFor(false)) sales << TransactionsModel::tabName(t);
    for (auto t : TransactionsModel::tabsFor(true)) purchases << TransactionsModel::tabName(t);
    EXPECT_EQ(sales.join(","), "All,Sale Invoices,POS Bills,Quotations,Sale Orders,Delivery Challans,Proforma,Sale Returns,"
                               "Payment In,Recurring");
    EXPECT_EQ(purchases.join(","), "All,Purchase Bills,Purchase Orders,Purchase Returns,Expenses,Payment Out");
}

TEST(TransactionsModel, EmptyListsAndMessages) {
    EXPECT_EQ(TransactionsModel::emptyTitle({false, T::Quotations, ""}), "No documents in Quotations");
    EXPECT_EQ(TransactionsModel::emptyAction({true, T::All, ""}), "Create Document");
    EXPECT_EQ(TransactionsModel::emptyTitle({true, T::PaymentOut, ""}), "No payment records");
    EXPECT_EQ(TransactionsModel::emptyAction({true, T::PaymentOut, ""}), "Record Payment Out");
    EXPECT_EQ(TransactionsModel::emptyAction({false, T::PaymentIn, ""}), "Record Payment In");
    EXPECT_EQ(TransactionsModel::generatedMessage(0), "Generated 0 recurring invoice(s)");
}

TEST(TransactionsModel, PaymentTileTexts) {
    auto p = payment("pin1", "payment_in", 10, "UPI", "", DateTime::local(2026, 3, 5, 14, 7));
    p.recordNumber = "PAY-IN-0001";
    p.partyName = "Sunrise Books";
    EXPECT_EQ(TransactionsModel::paymentTitle(p), "PAY-IN-0001 • Sunrise Books");
    EXPECT_EQ(TransactionsModel::paymentSubtitle(p), "05 Mar 2026 • UPI");
    p.referenceNo = "UTR9";
    EXPECT_EQ(TransactionsModel::paymentSubtitle(p), "05 Mar 2026 • UPI • Ref: UTR9");
}

struct CardCase {
    const char* name;
    DocType type;
    double total, paid;
    const char* partyId;
    const char* status;
    bool hasDue, canConvert, canSettle;
    const char* settleType;
    const char* convertLabel;
};

class CardFacts : public ::testing::TestWithParam<CardCase> {};

TEST_P(CardFacts, DecideWhatTheCardOffers) {
    const auto& c = GetParam();
    auto d = doc("d1", c.type, c.total, c.paid, "Credit", c.partyId);
    d.status = c.status;
    const auto facts = DocumentCardFacts::of(d);
    EXPECT_EQ(facts.hasDue, c.hasDue);
    EXPECT_EQ(facts.canConvert, c.canConvert);
    EXPECT_EQ(facts.canSettle, c.canSettle);
    if (c.canSettle) EXPECT_EQ(facts.settleType, c.settleType);
    if (c.canConvert) EXPECT_EQ(facts.convertLabel, c.convertLabel);
}

INSTANTIATE_TEST_SUITE_P(
    DocumentCard, CardFacts,
    ::testing::Values(
        CardCase{"unpaid_invoice_settles_in", DocType::saleInvoice, 100, 0, "p_1", "unpaid", true, false, true, "payment_in", ""},
        CardCase{"walk_in_invoice_shows_due_but_no_settle", DocType::saleInvoice, 100, 0, "", "unpaid", true, false, false, "", ""},
        CardCase{"paid_invoice", DocType::saleInvoice, 100, 100, "p_1", "paid", false, false, false, "", ""},
        CardCase{"a_paisa_left_is_not_due", DocType::saleInvoice, 100.01, 100, "p_1", "partial", false, false, false, "", ""},
        CardCase{"credit_note_settles_out", DocType::creditNote, 500, 0, "p_1", "unpaid", true, false, true, "payment_out", ""},
        CardCase{"debit_note_settles_in", DocType::debitNote, 50, 0, "p_1", "unpaid", true, false, true, "payment_in", ""},
        CardCase{"purchase_bill_settles_out", DocType::purchaseBill, 50, 0, "p_1", "unpaid", true, false, true, "payment_out", ""},
        CardCase{"quotation_converts_and_has_no_due", DocType::estimate, 100, 0, "p_1", "open", false, true, false, "", "Convert to Invoice"},
        CardCase{"converted_quotation", DocType::estimate, 100, 0, "p_1", "converted", false, false, false, "", ""},
        CardCase{"purchase_order_converts_to_purchase", DocType::purchaseOrder, 100, 0, "p_1", "open", false, true, false, "", "Convert to Purchase"},
        CardCase{"expense_neither", DocType::expense, 100, 0, "p_1", "unpaid", false, false, false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentCard, TextsOfTheCard) {
    auto d = doc("d1", DocType::saleInvoice, 1180, 580, "Credit", "p_1", DateTime::local(2026, 3, 5));
    d.partyName = "Sunrise Books";
    d.items.resize(3);
    const auto facts = DocumentCardFacts::of(d);
    EXPECT_EQ(facts.detailLine, "Sunrise Books • 05 Mar 2026 • 3 item(s)");
    EXPECT_EQ(facts.totalText, "1180.00");
    EXPECT_EQ(facts.dueText, "Due: 600.00");
    EXPECT_EQ(DocumentCardFacts::of(d).convertTarget, DocType::saleInvoice);
}

}  // namespace
