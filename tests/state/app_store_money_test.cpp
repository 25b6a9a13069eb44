#include <gtest/gtest.h>

#include "money_fixtures.h"
#include "state/doubles/store_rig.h"
#include "utils/clock.h"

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
    request.date = DateTime::local(2026, 3, 10, 9, 0);
    const auto payment = rig->recordPayment(request);
    ASSERT_EQ(rig->cheques().size(), 1u);
    const auto cheque = rig->cheques()[0];
    EXPECT_EQ(cheque->chequeNo, "004512");
    EXPECT_EQ(cheque->direction, "received");
    EXPECT_EQ(cheque->dueDate, DateTime::local(2026, 3, 13, 9, 0));
    EXPECT_EQ(cheque->linkedPaymentId, payment->id);
    EXPECT_DOUBLE_EQ(rig->partyBalance("p_1"), -500);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 1000);

    rig->updateChequeStatus(cheque->id);
    EXPECT_EQ(rig->cheques()[0]->status, "cleared");
    EXPECT_EQ(rig->payments().size(), 1u);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 1500);
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 0);
}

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
    rig->recordLoanPayment("loan_1", LoanPaymentRecord{"lp_1", at(5), 1000, 150, "bank_B", ""});
    EXPECT_EQ(rig->loans()[0]->payments.size(), 1u);
    EXPECT_DOUBLE_EQ(rig->bankBalance("bank_B"), 850);

    rig->addCashAdjustment("reduce", 80, "tea");
    EXPECT_DOUBLE_EQ(rig->cashInHand(), 100);
    EXPECT_TRUE(rig->cashAdjustments()[0]->id.startsWith("ca_"));
    EXPECT_DOUBLE_EQ(rig->bankBalance("cash"), 0);
    EXPECT_DOUBLE_EQ(rig->totalBankBalance(), 850);
}

TEST(StoreBanking, SplitBillCountsItsCashAndUpiShares) {
    auto bill = doc("doc_1", DocType::posBill, 1000, 1000, "Split", "");
    bill.bankAccountId = "bank_B";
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
    EXPECT_DOUBLE_EQ(rig->salesTotal(), 1652);
    EXPECT_DOUBLE_EQ(rig->salesTotal(at(3)), 0);
    EXPECT_DOUBLE_EQ(rig->totalStockValue(), 1000);
    EXPECT_TRUE(rig->lowStockItems().empty());
}
