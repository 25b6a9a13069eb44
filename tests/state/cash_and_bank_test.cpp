/*
 * Checks how sales, bills, payments, transfers, loan instalments, cheques and cash adjustments
 * move the cash in hand and the balance of a bank account. A case fills the plain record lists of
 * Money, then asks for a balance, which is worked out from fresh views and a fresh allocation
 * index each time. Nothing is carried from one question to the next, so a case may change the
 * lists and ask again. Many cases check both sides, so that an amount cannot land in cash and bank
 * at once.
 */
#include <gtest/gtest.h>

#include "money_fixtures.h"
#include "state/cash_and_bank.h"

using namespace money_fixtures;

namespace {
template <class T>
RecordView<T> viewOf(const std::vector<RecordPtr<T>>& rows) {
    // The rows are copied into the view, so a view taken earlier does not see records added later.
    return RecordView<T>(std::make_shared<const std::vector<RecordPtr<T>>>(rows));
}

struct Lists {
    std::vector<RecordPtr<BusinessDocument>> documents;
    std::vector<RecordPtr<PaymentRecord>> payments;
    std::vector<RecordPtr<BankAccount>> bankAccounts;
    std::vector<RecordPtr<BankTransfer>> transfers;
    std::vector<RecordPtr<CashAdjustment>> cashAdjustments;
    std::vector<RecordPtr<LoanAccount>> loans;
    std::vector<RecordPtr<ChequeRecord>> cheques;
};

struct Money {
    Lists records;
    // Every bank figure below starts from this opening balance of 1000.
    Money() { records.bankAccounts = {bank("bank_B", 1000)}; }
    MoneyRecords views() const {
        return {viewOf(records.documents), viewOf(records.payments), viewOf(records.bankAccounts),
                viewOf(records.transfers), viewOf(records.cashAdjustments), viewOf(records.loans),
                viewOf(records.cheques)};
    }
    // The index is built from the same payments as the views. It tells which part of a document's
    // paid amount came from payments, and that part must not be counted a second time.
    double cash() const { return CashAndBank::cashInHand(views(), AllocationIndex(records.payments)); }
    // A missing account would read as 0 here, not as an error, since QHash::value falls back to a
    // default.
    double bankB() const { return CashAndBank::bankBalances(views(), AllocationIndex(records.payments)).value("bank_B"); }
    // Uses an empty allocation index, so it suits only cases without payments linked to documents.
    QHash<QString, double> balances() const { return CashAndBank::bankBalances(views(), {}); }
    void add(BusinessDocument d) { records.documents.push_back(ptr(std::move(d))); }
    void add(PaymentRecord p) { records.payments.push_back(ptr(std::move(p))); }
    void transfer(const char* from, const char* to, double amount) {
        BankTransfer t;
        // Each transfer gets the same id, so a case that makes two has to remove one before it
        // relies on the result.
        t.id = "bt_1";
        t.firmId = "firm_1";
        t.fromAccountId = from;
        t.toAccountId = to;
        t.amount = amount;
        records.transfers.push_back(std::make_shared<const BankTransfer>(t));
    }
    void cheque(const char* paymentId, const char* status) {
        ChequeRecord c;
        c.id = "chq_1";
        c.firmId = "firm_1";
        c.bankAccountId = "bank_B";
        c.status = status;
        c.linkedPaymentId = paymentId;
        // Replaces the list instead of adding to it, so a second call gives the same cheque a new
        // status.
        records.cheques = {std::make_shared<const ChequeRecord>(c)};
    }
};
}  // namespace

TEST(CashAndBank, PaidCashSaleRaisesCash) {
    Money m;
    m.add(doc("doc_1", DocType::saleInvoice, 1180, 1180, "Cash"));
    EXPECT_DOUBLE_EQ(m.cash(), 1180);
    EXPECT_DOUBLE_EQ(m.bankB(), 1000);
}

TEST(CashAndBank, UnpaidSaleSettledByPaymentCountsOnce) {
    Money m;
    m.add(doc("doc_1", DocType::saleInvoice, 1180, 1180, "Cash"));  // paid in full by the allocation below
    auto pay = payment("pay_1", "payment_in", 1180, "Cash");
    pay.linkedDocIds.insert("doc_1", 1180);
    m.add(pay);
    // The document's paid 1180 is wholly covered by the linked payment, so it adds 1180 - 1180 = 0
    // and the payment adds 1180. Counting both would give 2360.
    EXPECT_DOUBLE_EQ(m.cash(), 1180);
}

TEST(CashAndBank, UpiPaymentGoesToItsAccountOnly) {
    Money m;
    m.add(payment("pay_1", "payment_in", 500, "UPI", "bank_B"));
    m.add(payment("pay_2", "payment_in", 70, "UPI", ""));  // names no account: counts nowhere
    EXPECT_DOUBLE_EQ(m.bankB(), 1500);
    EXPECT_DOUBLE_EQ(m.cash(), 0);
}

TEST(CashAndBank, DepositAndWithdrawal) {
    Money m;
    m.transfer("cash", "bank_B", 2000);
    EXPECT_DOUBLE_EQ(m.cash(), -2000);
    EXPECT_DOUBLE_EQ(m.bankB(), 3000);
    m.transfer("bank_B", "cash", 2000);
    // Drops the deposit, so that only the withdrawal counts: 1000 - 2000 = -1000 at the bank.
    // Balances may go below zero.
    m.records.transfers.erase(m.records.transfers.begin());
    EXPECT_DOUBLE_EQ(m.cash(), 2000);
    EXPECT_DOUBLE_EQ(m.bankB(), -1000);
}

TEST(CashAndBank, TransferToItselfChangesNothing) {
    Money m;
    m.transfer("bank_B", "bank_B", 700);
    EXPECT_DOUBLE_EQ(m.bankB(), 1000);
}

TEST(CashAndBank, EmiLowersTheAccountByPrincipalAndInterest) {
    Money m;
    LoanAccount loan;
    loan.id = "loan_1";
    loan.firmId = "firm_1";
    loan.principalAmount = 500000;
    loan.payments.push_back(LoanPaymentRecord{"lp_1", at(5), 10000, 1500, "bank_B", ""});
    m.records.loans = {std::make_shared<const LoanAccount>(loan)};
    // Principal 10000 and interest 1500 both leave the account. The 500000 of the loan itself
    // moves neither balance here.
    EXPECT_DOUBLE_EQ(m.bankB(), 1000 - 11500);
    EXPECT_DOUBLE_EQ(m.cash(), 0);
}

// The counter's split bill names a bank account, but its UPI share used to count nowhere.
TEST(CashAndBank, SplitBillsUpiShareLandsInTheNamedAccount) {
    Money m;
    auto bill = doc("doc_1", DocType::posBill, 1000, 1000, "Split");
    bill.bankAccountId = "bank_B";
    bill.splitPayments.insert("Cash", 600);
    bill.splitPayments.insert("UPI", 400);
    m.add(bill);
    EXPECT_DOUBLE_EQ(m.cash(), 600);
    EXPECT_DOUBLE_EQ(m.bankB(), 1400);
}

// A cheque-mode payment used to count in no balance, ever, even after its cheque cleared.
TEST(CashAndBank, ChequePaymentReachesTheBankOnceWhenItsChequeClears) {
    Money m;
    m.add(payment("pay_1", "payment_in", 500, "Cheque", "bank_B"));
    m.cheque("pay_1", "open");
    // While the cheque is open, the payment stays out of the account although it names one.
    EXPECT_DOUBLE_EQ(m.bankB(), 1000);
    m.cheque("pay_1", "cleared");
    EXPECT_DOUBLE_EQ(m.bankB(), 1500);
    EXPECT_DOUBLE_EQ(m.cash(), 0);
}

TEST(CashAndBank, ChequeClearedThroughItsOwnPaymentIsNotCountedTwice) {
    Money m;
    // A cheque entered alone records a bank transfer payment when it clears and links it.
    m.add(payment("pay_9", "payment_in", 5000, "Bank Transfer", "bank_B"));
    m.cheque("pay_9", "cleared");
    // 1000 + 5000 = 6000. Adding the cleared cheque beside its linked payment would give 11000.
    EXPECT_DOUBLE_EQ(m.bankB(), 6000);
}

TEST(CashAndBank, CancelledPurchaseRestoresTheAccount) {
    Money m;
    auto bill = doc("doc_1", DocType::purchaseBill, 3000, 3000, "UPI");
    bill.bankAccountId = "bank_B";
    m.add(bill);
    EXPECT_DOUBLE_EQ(m.bankB(), -2000);
    bill.status = "cancelled";
    // The list holds its own copy of the bill, so the cancelled one has to be put in its place.
    m.records.documents = {ptr(bill)};
    EXPECT_DOUBLE_EQ(m.bankB(), 1000);
}

TEST(CashAndBank, ExpenseAndReductionLowerCash) {
    Money m;
    m.add(doc("doc_1", DocType::expense, 250, 250, "Cash", ""));
    CashAdjustment reduce;
    reduce.id = "ca_1";
    reduce.type = "reduce";
    reduce.amount = 300;
    CashAdjustment opening;
    opening.id = "ca_opening";
    opening.type = "add";
    opening.amount = 5000;
    m.records.cashAdjustments = {std::make_shared<const CashAdjustment>(opening),
                                 std::make_shared<const CashAdjustment>(reduce)};
    EXPECT_DOUBLE_EQ(m.cash(), 5000 - 300 - 250);
    // The cash drawer is no bank account, so it must not show up among the bank balances.
    EXPECT_FALSE(m.balances().contains("cash"));
}
