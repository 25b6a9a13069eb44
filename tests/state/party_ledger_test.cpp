/*
 * Checks that a party's ledger rows, its balance and the totals over the parties tell the same
 * story when built from openings, documents and payments. A positive balance is money to receive,
 * a negative one money to pay. Books holds the three lists and passes them to PartyBooks, and the
 * tests compare the running balance of the last row with the balance computed on its own. The
 * later tests cover the order of rows, the limits of the directly paid amount and the balances of
 * parties that are not on file.
 */
#include <gtest/gtest.h>

#include "money_fixtures.h"
#include "state/party_ledger.h"

using namespace money_fixtures;

namespace {
// The allocation index is built anew from the payments at each call, so a test may change the
// lists between calls without working on an old index.
struct Books {
    std::vector<RecordPtr<Party>> parties;
    PartyBooks::Documents documents;
    PartyBooks::Payments payments;

    std::vector<LedgerEntry> ledger(const Party* p) const {
        return PartyBooks::ledger(p, documents, payments, AllocationIndex(payments));
    }
    double balance(const Party* p) const { return PartyBooks::balance(p, documents, payments, AllocationIndex(payments)); }
    PartyBooks::Totals totals() const { return PartyBooks::totals(parties, documents, payments, AllocationIndex(payments)); }
};

// Invoice 1,000 with 200 paid on it, then a payment in of 500 allocated to it (paid amount 700).
Books invoiceWithAllocatedPayment() {
    Books b;
    b.parties = {party("p_1")};
    // The 700 paid is the 200 given on the invoice plus the 500 allocated below; the two figures
    // have to be changed together.
    b.documents = {ptr(doc("doc_1", DocType::saleInvoice, 1000, 700, "Credit"))};
    auto pay = payment("pay_1", "payment_in", 500, "UPI");
    pay.linkedDocIds.insert("doc_1", 500);
    b.payments = {ptr(pay)};
    return b;
}
}  // namespace

TEST(PartyLedger, AllocatedPaymentCountsOnceAsItsOwnRow) {
    const auto b = invoiceWithAllocatedPayment();
    const auto rows = b.ledger(b.parties[0].get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Tax Invoice");
    EXPECT_DOUBLE_EQ(rows[0].debit, 1000);
    // The invoice row credits 700 less the 500 that was allocated. Crediting the full 700 would
    // count the payment twice, as it has its own row, and leave -200 instead of 300.
    EXPECT_DOUBLE_EQ(rows[0].credit, 200);
    EXPECT_EQ(rows[0].docId, std::optional<QString>("doc_1"));
    EXPECT_EQ(rows[0].subtitle, QString::fromUtf8("1 items \u2022 PARTIAL"));
    EXPECT_EQ(rows[1].title, "Payment In");
    EXPECT_EQ(rows[1].subtitle, "UPI");
    EXPECT_DOUBLE_EQ(rows[1].credit, 500);
    EXPECT_FALSE(rows[1].docId.has_value());
    EXPECT_DOUBLE_EQ(rows[1].balance, 300);
    EXPECT_DOUBLE_EQ(b.balance(b.parties[0].get()), 300);
}

TEST(PartyLedger, UnallocatedPaymentGivesTheSameBalance) {
    auto b = invoiceWithAllocatedPayment();
    // With no link to the invoice, its paid amount holds the 200 alone: 1000 - 200 - 500 is 300
    // again.
    b.documents = {ptr(doc("doc_1", DocType::saleInvoice, 1000, 200, "Credit"))};
    b.payments = {ptr(payment("pay_1", "payment_in", 500, "UPI"))};
    EXPECT_DOUBLE_EQ(b.ledger(b.parties[0].get()).back().balance, 300);
    EXPECT_DOUBLE_EQ(b.balance(b.parties[0].get()), 300);
}

TEST(PartyLedger, NegativeOpeningIsPayable) {
    Books b;
    // A negative opening goes to the credit side as a positive 500. The running balance keeps the
    // sign, while the payable total shows the amount without it.
    b.parties = {party("p_1", -500)};
    const auto rows = b.ledger(b.parties[0].get());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ref, "OPENING");
    EXPECT_EQ(rows[0].subtitle, "To Pay");
    EXPECT_DOUBLE_EQ(rows[0].debit, 0);
    EXPECT_DOUBLE_EQ(rows[0].credit, 500);
    EXPECT_DOUBLE_EQ(rows[0].balance, -500);
    EXPECT_DOUBLE_EQ(b.balance(b.parties[0].get()), -500);
    EXPECT_DOUBLE_EQ(b.totals().payable, 500);
    EXPECT_DOUBLE_EQ(b.totals().receivable, 0);
}

TEST(PartyLedger, TinyOpeningShowsNoRowButCounts) {
    Books b;
    // An opening of 0.01 is too small for a row, yet the balance keeps it, so here the ledger has
    // no last row to read a balance from.
    b.parties = {party("p_1", 0.01)};
    EXPECT_TRUE(b.ledger(b.parties[0].get()).empty());
    EXPECT_DOUBLE_EQ(b.balance(b.parties[0].get()), 0.01);
}

TEST(PartyLedger, NoPartyGivesNothing) {
    const auto b = invoiceWithAllocatedPayment();
    // A null party is allowed and gives an empty ledger and a zero balance, even though the books
    // hold entries.
    EXPECT_TRUE(b.ledger(nullptr).empty());
    EXPECT_DOUBLE_EQ(b.balance(nullptr), 0);
}

TEST(PartyLedger, CancelledQuotationAndExpenseLeaveNoRow) {
    Books b;
    b.parties = {party("p_1")};
    // The invoice would put 1000 on the ledger if its status were not looked at; the estimate and
    // the expense are left out for their type.
    auto cancelled = doc("doc_1", DocType::saleInvoice, 1000, 0, "Credit");
    cancelled.status = "cancelled";
    b.documents = {ptr(cancelled), ptr(doc("doc_2", DocType::estimate, 400, 0)),
                   ptr(doc("doc_3", DocType::expense, 250, 0))};
    EXPECT_TRUE(b.ledger(b.parties[0].get()).empty());
    EXPECT_DOUBLE_EQ(b.balance(b.parties[0].get()), 0);
}

TEST(PartyLedger, CreditNoteLowersAndPaymentOutRestores) {
    Books b;
    b.parties = {party("p_1")};
    b.documents = {ptr(doc("doc_1", DocType::creditNote, 300, 0, "Credit"))};
    b.payments = {ptr(payment("pay_1", "payment_out", 300, "UPI"))};
    // The credit note takes the balance from 0 to -300 and the payment out of 300 brings it back
    // to 0.
    const auto rows = b.ledger(b.parties[0].get());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subtitle, "1 items returned");
    EXPECT_DOUBLE_EQ(rows[0].credit, 300);
    EXPECT_DOUBLE_EQ(rows[0].balance, -300);
    EXPECT_DOUBLE_EQ(rows[1].debit, 300);
    EXPECT_DOUBLE_EQ(rows[1].balance, 0);
}

// Rows of one moment used to come out in whatever order an unstable sort left them, so the
// running balance printed on each could change between two openings of the same ledger.
TEST(PartyLedger, RowsOfTheSameMomentKeepOneOrder) {
    Books b;
    b.parties = {party("p_1")};
    for (int i = 0; i < 40; ++i) {
        const auto id = QByteArray("doc_") + QByteArray::number(i);
        // The amounts differ from one document to the next, so a swap shows in the running
        // balance: 100 then 201 in the right order, 101 then 201 with the first two exchanged.
        b.documents.push_back(ptr(doc(id.constData(), DocType::saleInvoice, 100 + i, 0, "Credit")));
        const auto pid = QByteArray("pay_") + QByteArray::number(i);
        b.payments.push_back(ptr(payment(pid.constData(), "payment_in", 50, "Cash", "", at(2))));
    }
    const auto first = b.ledger(b.parties[0].get());
    ASSERT_EQ(first.size(), 80u);
    // The invoices fill the first 40 rows in the order they were stored, ahead of the 40 payments.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(first[std::size_t(i)].docId, QString("doc_%1").arg(i));
    for (int i = 0; i < 5; ++i) {
        const auto again = b.ledger(b.parties[0].get());
        for (std::size_t r = 0; r < first.size(); ++r) {
            EXPECT_EQ(again[r].ref, first[r].ref);
            EXPECT_DOUBLE_EQ(again[r].balance, first[r].balance);
        }
    }
}

TEST(PartyLedger, TotalsAgreeWithEachBalance) {
    Books b;
    // Receivable is the opening 100 of p_1 plus the 1000 invoice of p_3. Payable is the opening 40
    // of p_2 plus the 500 still unpaid on its bill, so 540. The two sides are not set off against
    // each other.
    b.parties = {party("p_1", 100), party("p_2", -40), party("p_3")};
    b.documents = {ptr(doc("doc_1", DocType::saleInvoice, 1000, 0, "Credit", "p_3")),
                   ptr(doc("doc_2", DocType::purchaseBill, 600, 100, "Credit", "p_2"))};
    const auto t = b.totals();
    EXPECT_DOUBLE_EQ(t.receivable, 1100);
    EXPECT_DOUBLE_EQ(t.payable, 540);
    EXPECT_DOUBLE_EQ(b.balance(b.parties[1].get()), -540);
}

TEST(PartyLedger, DirectPaidStaysWithinTheGrandTotal) {
    const AllocationIndex none;
    // 150 paid on a total of 100 counts as 100, and a total below zero counts as nothing paid
    // rather than a negative amount.
    EXPECT_DOUBLE_EQ(PartyBooks::directPaidOnDoc(doc("d", DocType::saleInvoice, 100, 150), none), 100);
    EXPECT_DOUBLE_EQ(PartyBooks::directPaidOnDoc(doc("d", DocType::saleInvoice, -20, 10), none), 0);
}

namespace {
// notOnFile is a signed net figure, below zero when money is to be paid; receivable and payable
// are both positive and include p_1.
struct NotOnFileCase {
    const char* name;
    std::vector<BusinessDocument> documents;
    double notOnFile, receivable, payable;
};
// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const NotOnFileCase& c) { return os << c.name; }
}  // namespace

class CustomersNotOnFile : public ::testing::TestWithParam<NotOnFileCase> {};

// p_1 is on file and owes 500 on its own invoice; the rest name no party, or one no longer kept.
TEST_P(CustomersNotOnFile, TheirBalancesDueCountInTheTotals) {
    const auto& c = GetParam();
    Books b;
    b.parties = {party("p_1")};
    b.documents = {ptr(doc("own", DocType::saleInvoice, 500, 0, "Credit", "p_1"))};
    for (const auto& d : c.documents) b.documents.push_back(ptr(d));
    const AllocationIndex allocations(b.payments);
    const auto sums = PartyBooks::balances(b.parties, b.documents, b.payments, allocations);
    // Works from the sums per party computed just above, so both calls must get the same
    // documents, payments and allocations.
    EXPECT_DOUBLE_EQ(PartyBooks::notOnFileBalance(sums, b.documents, b.payments, allocations), c.notOnFile);
    const auto t = b.totals();
    EXPECT_DOUBLE_EQ(t.receivable, c.receivable);
    EXPECT_DOUBLE_EQ(t.payable, c.payable);
}

// Each receivable starts from the 500 of p_1. Two unpaid orders add 1180 + 1260 = 2440 and give
// 2940; the partly paid one adds 1180 - 180.50 = 999.50, and the counter bill, paid in full, adds
// nothing. The purchase bill gives -750, which shows as 750 payable and leaves the 500 receivable
// untouched.
INSTANTIATE_TEST_SUITE_P(
    Books, CustomersNotOnFile,
    ::testing::Values(
        NotOnFileCase{"none", {}, 0, 500, 0},
        NotOnFileCase{"two_unpaid_online_orders",
                      {doc("web_1", DocType::saleInvoice, 1180, 0, "Credit", ""),
                       doc("web_2", DocType::saleInvoice, 1260, 0, "Credit", "")},
                      2440, 2940, 0},
        NotOnFileCase{"partly_paid_and_a_paid_counter_bill",
                      {doc("web_1", DocType::saleInvoice, 1180, 180.50, "Cash", ""),
                       doc("pos_1", DocType::posBill, 99, 99, "Cash", "")},
                      999.50, 1499.50, 0},
        NotOnFileCase{"party_no_longer_kept", {doc("gone", DocType::saleInvoice, 300.25, 0, "Credit", "p_gone")}, 300.25,
                      800.25, 0},
        NotOnFileCase{"cancelled_counts_nothing",
                      [] {
                          auto d = doc("web_1", DocType::saleInvoice, 1180, 0, "Credit", "");
                          d.status = "cancelled";
                          return std::vector<BusinessDocument>{d};
                      }(),
                      0, 500, 0},
        NotOnFileCase{"a_bill_to_pay", {doc("pur", DocType::purchaseBill, 750, 0, "Credit", "")}, -750, 500, 750}),
    [](const auto& info) { return std::string(info.param.name); });
