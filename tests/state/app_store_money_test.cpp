/*
 * Checks that payments, cheques, transfers, loans and bills move party, cash and bank figures by
 * the right amounts. A small ledger is written as a JSON snapshot, StoreRig gives it to an
 * AppStore, and init runs before a test acts on the store. Tests then record an action and read
 * the derived balances back, so an amount missed or counted twice shows up as a wrong sum. Two
 * parameterised suites cover the order in which a cleared cheque settles documents and the way
 * kept balances follow the lists behind them.
 */
#include <gtest/gtest.h>

#include "money_fixtures.h"
#include "state/doubles/store_rig.h"
#include "utils/clock.h"
#include "utils/money.h"

#include <functional>
#include <ostream>

using namespace money_fixtures;

namespace {
// One firm with customer p_1, bank account bank_B (opening 1,000) and the given documents and items.
std::string books(const std::vector<BusinessDocument>& documents, const std::vector<InventoryItem>& items = {}) {
    Json j = Json::object();
    j["needsOnboarding"] = false;
    j["settings"] = Json{{"activeFirmId", "firm_1"}};
    FirmProfile firm;
    firm.id = "firm_1";
    firm.name = "Shop";
    j["firms"] = Json::array({firm.toJson()});
    j["parties"] = Json::array({party("p_1")->toJson()});
    j["bankAccounts"] = Json::array({bank("bank_B", 1000)->toJson()});
    j["documents"] = Json::array();
    for (const auto& d : documents) j["documents"].push_back(d.toJson());
    j["items"] = Json::array();
    for (const auto& i : items) j["items"].push_back(i.toJson());
    return j.dump();
}

AppStore::PaymentRequest paymentIn(double amount, const char* mode = "Cash", const char* bankId = "") {
    return {.type = "payment_in", .partyId = "p_1", .amount = amount, .paymentMode = mode, .bankAccountId = bankId};
}

RecordPtr<BusinessDocument> docOf(AppStore& store, const char* id) { return store.data().documents.find(id); }
}  // namespace

TEST(StorePayments, NumbersEachDirectionFromItsOwnSeries) {
    StoreRig rig(books({}));
    rig->init();
    EXPECT_EQ(rig->recordPayment(paymentIn(10))->recordNumber, "REC-0201");
    EXPECT_EQ(rig->recordPayment(paymentIn(10))->recordNumber, "REC-0202");
    auto out = paymentIn(10);
    out.type = "payment_out";
    const auto paid = rig->recordPayment(out);
    // The payment out starts its own PAY series instead of taking REC-0203. The seeded firm sets
    // no counters, so both starting numbers are defaults.
    EXPECT_EQ(paid->recordNumber, "PAY-0121");
    EXPECT_EQ(paid->partyName, "p_1");
    EXPECT_EQ(rig->payments().size(), 3u);
    EXPECT_EQ(rig.savedJson()["payments"].size(), 3u);
}

// Ticking two invoices of 700 and 500 for a payment of 1,000 used to mark both paid.
TEST(StorePayments, TickedBalancesBeyondTheAmountAreSettledInOrder) {
    StoreRig rig(books({doc("doc_a", DocType::saleInvoice, 700, 0, "Credit"),
                        doc("doc_b", DocType::saleInvoice, 500, 0, "Credit")}));
    rig->init();
    auto request = paymentIn(1000);
    // 1,200 is ticked against 1,000 paid. doc_a takes its full 700, which leaves 300 for doc_b, so
    // doc_b stays partial with 200 owing and nothing is unused.
    request.linkedDocIds = {{"doc_a", 700}, {"doc_b", 500}};
    const auto payment = rig->recordPayment(request);
    EXPECT_DOUBLE_EQ(payment->linkedDocIds.value("doc_b"), 300);
    EXPECT_DOUBLE_EQ(payment->unusedAmount, 0);
    EXPECT_EQ(docOf(*rig, "doc_a")->status, "paid");
    EXPECT_EQ(docOf(*rig, "doc_b")->status, "partial");
    EXPECT_DOUBLE_EQ(docOf(*rig, "doc_b")->paidAmount, 300);
    EXPECT_DOUBLE_EQ(rig->partyBalance("p_1"), 200);
}

TEST(StorePayments, LedgerOfAnInvoicePartlyPaidThenSettledByPayment) {
    StoreRig rig(books({doc("doc_1", DocType::saleInvoice, 1000, 200, "Cash")}));
    rig->init();
    auto request = paymentIn(500);
    request.linkedDocIds = {{"doc_1", 500}};
    request.date = at(3);
    rig->recordPayment(request);
    // By now the invoice itself counts 700 as paid, but its ledger row must credit just the 200
    // paid outside the payment, as the 500 has a row of its own. The balance runs 1,000 − 200 =
    // 800, then 800 − 500 = 300.
    const auto rows = rig->partyLedger("p_1");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].debit, 1000);
    EXPECT_DOUBLE_EQ(rows[0].credit, 200);
    EXPECT_DOUBLE_EQ(rows[1].credit, 500);
    EXPECT_DOUBLE_EQ(rows[1].balance, 300);
    EXPECT_DOUBLE_EQ(rig->totalReceivable(), 300);
    // 200 paid on the invoice in cash and 500 by the payment in cash: 700, each counted once.
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 700);
}

// The toggle flips the flag at each call with a known id; an id that matches nothing changes
// nothing, so there is nothing to announce.
TEST(StorePayments, TogglingAnUnknownPaymentNotifiesNobody) {
    StoreRig rig(books({}));
    rig->init();
    const auto payment = rig->recordPayment(paymentIn(10));
    const int before = rig.notifications;
    rig->togglePaymentReconciled("pay_none");
    EXPECT_EQ(rig.notifications, before);
    rig->togglePaymentReconciled(payment->id);
    EXPECT_TRUE(rig->data().payments.find(payment->id)->isReconciled);
    rig->togglePaymentReconciled(payment->id);
    EXPECT_FALSE(rig->data().payments.find(payment->id)->isReconciled);
}

TEST(StoreCheques, ChequePaymentOpensAChequeAndReachesTheBankWhenItClears) {
    StoreRig rig(books({}));
    rig->init();
    auto request = paymentIn(500, "Cheque", "bank_B");
    request.referenceNo = "004512";
    // A fixed date makes the cheque's due date checkable: it falls three days later at the same
    // hour, 10 to 13 March.
    request.date = DateTime::local(2026, 3, 10, 9, 0);
    const auto payment = rig->recordPayment(request);
    ASSERT_EQ(rig->cheques().size(), 1u);
    const auto cheque = rig->cheques()[0];
    EXPECT_EQ(cheque->chequeNo, "004512");
    EXPECT_EQ(cheque->direction, "received");
    EXPECT_EQ(cheque->dueDate, DateTime::local(2026, 3, 13, 9, 0));
    EXPECT_EQ(cheque->linkedPaymentId, payment->id);
    // The party is credited as soon as the payment is recorded; −500 is an advance, as no invoice
    // stands against it. The bank waits and stays at its opening 1,000 until the cheque clears.
    EXPECT_DOUBLE_EQ(rig->partyBalance("p_1"), -500);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 1000);

    rig->updateChequeStatus(cheque->id);
    EXPECT_EQ(rig->cheques()[0]->status, "cleared");
    // The cheque already has its payment, so clearing must not record another; a second one would
    // credit the party twice.
    EXPECT_EQ(rig->payments().size(), 1u);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 1500);
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 0);
}

// A cheque saved by itself moves no money until it clears. Clearing then records the payment and
// writes its id back on the cheque, the reverse of a cheque payment, where the payment exists
// first.
TEST(StoreCheques, ChequeEnteredAloneRecordsItsPaymentWhenItClears) {
    StoreRig rig(books({}));
    rig->init();
    ChequeRecord cheque;
    cheque.id = "chq_1";
    cheque.direction = "received";
    cheque.chequeNo = "771";
    cheque.partyId = "p_1";
    cheque.bankAccountId = "bank_B";
    cheque.amount = 5000;
    rig->saveCheque(cheque);
    EXPECT_EQ(rig->cheques()[0]->firmId, "firm_1");
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 1000);
    rig->updateChequeStatus("chq_1");
    ASSERT_EQ(rig->payments().size(), 1u);
    const auto payment = rig->payments()[0];
    // The mode is not "Cheque", because a payment in that mode opens a cheque of its own.
    EXPECT_EQ(payment->paymentMode, "Bank Transfer");
    EXPECT_EQ(payment->referenceNo, "CHQ #771");
    EXPECT_EQ(payment->notes, "Cleared cheque 771");
    EXPECT_EQ(rig->cheques()[0]->linkedPaymentId, payment->id);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 6000);
    EXPECT_DOUBLE_EQ(rig->partyBalance("p_1"), -5000);
}

TEST(StoreBanking, TransferEmiAndAdjustmentMoveCashAndBank) {
    StoreRig rig(books({doc("doc_1", DocType::saleInvoice, 1180, 1180, "Cash")}));
    rig->init();
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 1180);
    rig->recordBankTransfer("cash", "bank_B", 1000, "deposit");
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 180);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 2000);

    LoanAccount loan;
    loan.id = "loan_1";
    loan.principalAmount = 100000;
    rig->saveLoan(loan);
    // 1,000 and 150 both leave the bank: 2,000 − 1,150 = 850.
    rig->recordLoanPayment("loan_1", LoanPaymentRecord{"lp_1", at(5), 1000, 150, "bank_B", ""});
    EXPECT_EQ(rig->loans()[0]->payments.size(), 1u);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 850);

    rig->addCashAdjustment("reduce", 80, "tea");
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 100);
    EXPECT_TRUE(rig->cashAdjustments()[0]->id.startsWith("ca_"));
    // "cash" serves as a transfer endpoint but is no bank account, so its bank balance is 0 and
    // the bank total leaves cash out.
    EXPECT_DOUBLE_EQ(rig->bankBalance("cash"), 0);
    EXPECT_DOUBLE_EQ(rig->totalBankBalance(), 850);
}

TEST(StoreBanking, SplitBillCountsItsCashAndUpiShares) {
    auto bill = doc("doc_1", DocType::posBill, 1000, 1000, "Split", "");
    bill.bankAccountId = "bank_B";
    // The shares add up to the bill's 1,000. The cash share goes to cash in hand and the UPI share
    // to the bill's bank account, giving 1,000 + 400 there.
    bill.splitPayments = {{"Cash", 600}, {"UPI", 400}};
    StoreRig rig(books({bill}));
    rig->init();
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 600);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 1400);
}

TEST(StoreFigures, SalesAndStockValue) {
    InventoryItem item;
    item.id = "it_1";
    item.firmId = "firm_1";
    item.currentStock = 10;
    item.purchasePrice = 118;
    item.purchasePriceIncludesTax = true;
    item.gstRate = 18;
    StoreRig rig(books({doc("doc_1", DocType::saleInvoice, 1180, 0, "Credit"), doc("doc_2", DocType::posBill, 590, 590),
                        doc("doc_3", DocType::creditNote, 118, 0, "Credit")},
                       {item}));
    rig->init();
    // 1,180 + 590 − 118: the credit note is taken off the sales.
    EXPECT_DOUBLE_EQ(rig->salesTotal(), 1652);
    EXPECT_DOUBLE_EQ(rig->salesTotal(at(3)), 0);
    // The purchase price includes 18% tax, so the stock is valued at 118 / 1.18 = 100 apiece,
    // times 10.
    EXPECT_DOUBLE_EQ(rig->totalStockValue(), 1000);
    EXPECT_TRUE(rig->lowStockItems().empty());
}

namespace {
struct ClearCase {
    const char* name;
    const char* direction;
    double amount;
    // Due after the cheque clears, oldest first: INV_OLD 15,650, INV_MID 4,000, INV_NEW 2,000
    // (received) or PUR_OLD 3,000, PUR_NEW 1,500 (issued).
    std::vector<std::pair<const char*, double>> dueAfter;
    double unused;
};
std::ostream& operator<<(std::ostream& os, const ClearCase& c) { return os << c.name; }
}  // namespace

class ClearedCheque : public ::testing::TestWithParam<ClearCase> {};

// Clearing a cheque records one payment and spreads it over the party's open documents from the
// oldest date on. A received cheque settles sales invoices and an issued one purchase bills; the
// paid invoice and the one of p_2 are there to be passed over.
TEST_P(ClearedCheque, SettlesThePartysOpenDocumentsOldestFirst) {
    const auto& c = GetParam();
    // Stored newest first on purpose: the order settled is by date, not as stored.
    StoreRig rig(books({doc("inv_new", DocType::saleInvoice, 2000, 0, "Cash", "p_1", at(9)),
                        doc("pur_new", DocType::purchaseBill, 1500, 0, "Cash", "p_1", at(8)),
                        doc("inv_paid", DocType::saleInvoice, 700, 700, "Cash", "p_1", at(1)),
                        doc("inv_mid", DocType::saleInvoice, 4000, 0, "Cash", "p_1", at(5)),
                        doc("inv_other", DocType::saleInvoice, 900, 0, "Cash", "p_2", at(1)),
                        doc("pur_old", DocType::purchaseBill, 3000, 0, "Cash", "p_1", at(2)),
                        doc("inv_old", DocType::saleInvoice, 25650, 10000, "Cash", "p_1", at(3))}));
    rig->init();
    ChequeRecord cheque;
    cheque.id = "chq_1";
    cheque.direction = c.direction;
    cheque.chequeNo = "5521";
    cheque.partyId = "p_1";
    cheque.bankAccountId = "bank_B";
    cheque.amount = c.amount;
    rig->saveCheque(cheque);
    rig->updateChequeStatus("chq_1");

    ASSERT_EQ(rig->payments().size(), 1u);
    const auto payment = rig->payments()[0];
    double linked = 0;
    for (const auto& [id, share] : payment->linkedDocIds) linked += share;
    // The whole amount is either linked to documents or unused. The comparison has a tolerance
    // because the sum adds up doubles.
    EXPECT_NEAR(linked + payment->unusedAmount, c.amount, 0.001);
    EXPECT_DOUBLE_EQ(payment->unusedAmount, c.unused);
    for (const auto& [id, due] : c.dueAfter) {
        const auto d = docOf(*rig, id);
        ASSERT_TRUE(d) << id;
        EXPECT_DOUBLE_EQ(Money::roundPaise(d->balanceDue()), due) << id;
        // The expected status follows from the amounts: nothing due is paid, something due is
        // partial if anything was ever paid, and otherwise unpaid. inv_old is therefore partial
        // even in the issued case, with 10,000 paid from the start.
        EXPECT_EQ(d->status, due > 0 ? (d->paidAmount > 0 ? "partial" : "unpaid") : "paid") << id;
    }
    // Another party's bill is left alone.
    EXPECT_DOUBLE_EQ(docOf(*rig, "inv_other")->paidAmount, 0);
}

// The amount runs down the documents by age. 17,650.50 clears 15,650 and puts 2,000.50 towards
// 4,000, leaving 1,999.50. 22,000 covers 15,650 + 4,000 + 2,000 = 21,650 and 350 stays unused. The
// issued 3,500 clears 3,000 and takes 500 off 1,500, and inv_old keeps its 15,650.
INSTANTIATE_TEST_SUITE_P(
    Cheques, ClearedCheque,
    ::testing::Values(
        ClearCase{"part_of_the_oldest", "received", 10000, {{"inv_old", 5650}, {"inv_mid", 4000}, {"inv_new", 2000}}, 0},
        ClearCase{"oldest_then_the_next", "received", 17650.50,
                  {{"inv_old", 0}, {"inv_mid", 1999.50}, {"inv_new", 2000}}, 0},
        ClearCase{"everything_and_some_on_account", "received", 22000, {{"inv_old", 0}, {"inv_mid", 0}, {"inv_new", 0}},
                  350},
        ClearCase{"issued_settles_bills", "issued", 3500, {{"pur_old", 0}, {"pur_new", 1000}, {"inv_old", 15650}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The balances are kept between reads; each list they are summed from moves them when it changes.
struct MoneyMove {
    const char* name;
    std::function<void(AppStore&)> act;
    double cash, bank;  // the change it makes
};
std::ostream& operator<<(std::ostream& os, const MoneyMove& m) { return os << m.name; }

class StoreMoneyFigures : public ::testing::TestWithParam<MoneyMove> {};

// The figures are read before the action as well as after it, so a kept balance that the action
// failed to refresh would come back unchanged and fail. The loan is saved before the first
// reading, which keeps it out of the expected change.
TEST_P(StoreMoneyFigures, FollowEveryListTheyAreSummedFrom) {
    StoreRig rig(books({doc("doc_1", DocType::saleInvoice, 1180, 1180, "Cash")}));
    rig->init();
    LoanAccount loan;
    loan.id = "loan_1";
    loan.principalAmount = 100000;
    rig->saveLoan(loan);
    const double cash = rig->cashInHand();
    const double bank = rig->bankBalance("bank_B");
    const double total = rig->totalBankBalance();
    EXPECT_DOUBLE_EQ(rig->cashInHand(), cash);  // read twice, the same
    GetParam().act(*rig);
    EXPECT_DOUBLE_EQ(rig->cashInHand(), cash + GetParam().cash);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), bank + GetParam().bank);
    // bank_B is the sole bank account, so the total moves by the same amount.
    EXPECT_DOUBLE_EQ(rig->totalBankBalance(), total + GetParam().bank);
}

// The two closing numbers of a case are the change in cash and in bank. A deposit moves 1,000 from
// one to the other, the loan payment takes 1,000 + 150 from the bank, and cancelling the sale
// takes its 1,180 back out of cash.
INSTANTIATE_TEST_SUITE_P(
    Moves, StoreMoneyFigures,
    ::testing::Values(
        MoneyMove{"CashPayment", [](AppStore& s) { s.recordPayment(paymentIn(100)); }, 100, 0},
        MoneyMove{"BankPayment", [](AppStore& s) { s.recordPayment(paymentIn(250, "UPI", "bank_B")); }, 0, 250},
        MoneyMove{"ChequeCleared",
                  [](AppStore& s) {
                      s.recordPayment(paymentIn(500, "Cheque", "bank_B"));
                      s.updateChequeStatus(s.cheques()[0]->id);
                  },
                  0, 500},
        MoneyMove{"CashAdjusted", [](AppStore& s) { s.addCashAdjustment("remove", 80, "Tea"); }, -80, 0},
        MoneyMove{"Deposited", [](AppStore& s) { s.recordBankTransfer("cash", "bank_B", 1000, "deposit"); }, -1000, 1000},
        MoneyMove{"EmiPaid",
                  [](AppStore& s) {
                      s.recordLoanPayment("loan_1", LoanPaymentRecord{"lp_1", at(5), 1000, 150, "bank_B", ""});
                  },
                  0, -1150},
        MoneyMove{"OpeningBalanceEdited",
                  [](AppStore& s) {
                      auto account = *s.bankAccounts()[0];
                      account.openingBalance += 40;
                      s.saveBankAccount(account);
                  },
                  0, 40},
        MoneyMove{"SaleCancelled",
                  [](AppStore& s) {
                      auto d = *s.data().documents.find("doc_1");
                      d.status = "cancelled";
                      s.saveDocument(d);
                  },
                  -1180, 0}),
    [](const auto& info) { return std::string(info.param.name); });
