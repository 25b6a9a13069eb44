// The transaction lists' rules without a screen: which documents and payments each tab and
// search shows, and what a document's card offers.
#include <gtest/gtest.h>

#include "screens/transactions/transactions_model.h"
#include "state/money_fixtures.h"

namespace {
using namespace money_fixtures;
using T = TransactionTab;

// The position in this order is also an address: the screen tests click tabChip9 for Recurring and
// tabChip5 for Payment Out, so inserting a tab shifts those numbers.
TEST(TransactionsModel, TabsInChipOrder) {
    QStringList sales, purchases;
    for (auto t : TransactionsModel::tabsFor(false)) sales << TransactionsModel::tabName(t);
    for (auto t : TransactionsModel::tabsFor(true)) purchases << TransactionsModel::tabName(t);
    EXPECT_EQ(sales.join(","), "All,Sale Invoices,POS Bills,Quotations,Sale Orders,Delivery Challans,Proforma,Sale Returns,"
                               "Payment In,Recurring");
    EXPECT_EQ(purchases.join(","), "All,Purchase Bills,Purchase Orders,Purchase Returns,Expenses,Payment Out");
}

TEST(TransactionsModel, EmptyListsAndMessages) {
    // The braces hold mode, tab and search. A document tab puts its own name into the title; the
    // payment tab has a fixed title, and its action names the direction.
    EXPECT_EQ(TransactionsModel::emptyTitle({false, T::Quotations, ""}), "No documents in Quotations");
    EXPECT_EQ(TransactionsModel::emptyAction({true, T::All, ""}), "Create Document");
    EXPECT_EQ(TransactionsModel::emptyTitle({true, T::PaymentOut, ""}), "No payment records");
    EXPECT_EQ(TransactionsModel::emptyAction({true, T::PaymentOut, ""}), "Record Payment Out");
    EXPECT_EQ(TransactionsModel::emptyAction({false, T::PaymentIn, ""}), "Record Payment In");
    // Zero is reported like any other count, not turned into an empty message.
    EXPECT_EQ(TransactionsModel::generatedMessage(0), "Generated 0 recurring invoice(s)");
}

// One document and what its card should offer. The settle type and the convert label are compared
// only when their flag is true, so the empty texts in the other rows check nothing.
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
    // Set after the fixture has built the document, so the status is the one of the case whatever
    // the amounts would suggest.
    d.status = c.status;
    const auto facts = DocumentCardFacts::of(d);
    EXPECT_EQ(facts.hasDue, c.hasDue);
    EXPECT_EQ(facts.canConvert, c.canConvert);
    EXPECT_EQ(facts.canSettle, c.canSettle);
    if (c.canSettle) EXPECT_EQ(facts.settleType, c.settleType);
    if (c.canConvert) EXPECT_EQ(facts.convertLabel, c.convertLabel);
}

// A due needs more than a paisa: 100.01 less 100 leaves 0.01, which counts as settled. Settling
// also needs a party, so the walk-in invoice shows its due without the action. Returns run against
// their own side: a credit note is paid out and a debit note comes in, the reverse of a sale
// invoice and a purchase bill. A quotation has no due even with nothing paid, and once converted
// it cannot be converted again.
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
    // Three default items are enough: the detail line needs their count, and the total still comes
    // from the document's own field.
    d.items.resize(3);
    const auto facts = DocumentCardFacts::of(d);
    EXPECT_EQ(facts.detailLine, "Sunrise Books • 05 Mar 2026 • 3 item(s)");
    // Money always carries its rupee sign, grouped as the rest of the screens group it.
    EXPECT_EQ(facts.totalText, "₹1,180.00");
    // 1180 less the 580 paid leaves 600.
    EXPECT_EQ(facts.dueText, "Due: ₹600.00");
    // A target is present even for an invoice, which cannot be converted. Ask canConvert first;
    // the target alone does not mean that the action exists.
    EXPECT_EQ(DocumentCardFacts::of(d).convertTarget, DocType::saleInvoice);
}

// The flag given to actions() decides whether Delete is in the row. Convert or Settle takes the
// second place when the document allows it; otherwise Edit moves up.
TEST(DocumentCard, ActionsInTheirRowOrder) {
    using A = DocumentCardAction;
    auto quote = doc("q1", DocType::estimate, 100, 0, "Credit", "p_1");
    quote.status = "open";
    auto invoice = doc("i1", DocType::saleInvoice, 100, 0, "Credit", "p_1");
    const auto q = DocumentCardFacts::of(quote), i = DocumentCardFacts::of(invoice);
    EXPECT_EQ(q.actions(true), (std::vector<A>{A::ViewPdf, A::Convert, A::Edit, A::Delete}));
    EXPECT_EQ(i.actions(true), (std::vector<A>{A::ViewPdf, A::Settle, A::Edit, A::Delete}));
    EXPECT_EQ(i.actions(false), (std::vector<A>{A::ViewPdf, A::Settle, A::Edit}));
    quote.status = "converted";
    // The facts are taken anew here because the status has changed since q was made. With
    // conversion gone and no Delete, two actions are left.
    EXPECT_EQ(DocumentCardFacts::of(quote).actions(false), (std::vector<A>{A::ViewPdf, A::Edit}));
    EXPECT_EQ(q.actionLabel(A::Convert), "Convert to Invoice");
    EXPECT_EQ(q.actionLabel(A::ViewPdf), "View / Print PDF");
    EXPECT_EQ(q.actionLabel(A::Delete), "Delete");
}

// Direction comes from the record's type and not from the sign: the amount is 1250 both ways.
TEST(PaymentTile, TitleLineAndDirection) {
    PaymentRecord in;
    in.type = "payment_in";
    in.recordNumber = "PAY-0007";
    in.partyName = "Sunrise Books";
    in.date = DateTime::local(2026, 3, 5);
    in.paymentMode = "UPI";
    in.referenceNo = "UTR448812";
    in.amount = 1250;
    const auto facts = PaymentTileFacts::of(in);
    EXPECT_TRUE(facts.moneyIn);
    EXPECT_EQ(facts.title, "PAY-0007 • Sunrise Books");
    EXPECT_EQ(facts.detailLine, "05 Mar 2026 • UPI • Ref: UTR448812");
    EXPECT_EQ(facts.amountText, "₹1,250.00");
    // Everything but the type and the reference stays the same, so a difference in the tile comes
    // from those two.
    PaymentRecord out = in;
    out.type = "payment_out";
    out.referenceNo.clear();
    const auto outFacts = PaymentTileFacts::of(out);
    EXPECT_FALSE(outFacts.moneyIn);
    // No reference: the line ends at the mode.
    EXPECT_EQ(outFacts.detailLine, "05 Mar 2026 • UPI");
}

}  // namespace
