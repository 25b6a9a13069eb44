// The cash and bank screen's rules without its widgets: the header, the four lists, the actions
// offered, and what each dialog's form records, on a memory store.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "cash_bank_fixture.h"
#include "screens/cash_bank/cash_bank_forms.h"
#include "screens/cash_bank/cash_bank_model.h"
#include "utils/app_formatters.h"

using namespace cash_bank_fixture;

namespace {
// Shared setup for the tests here: a loaded store, a backend over it and a model over the backend.
// Tests change the store, directly or through a form, and then read the model.
class CashBankModelTest : public ::testing::Test {
protected:
    // Built from the bottom up, because the backend takes a reference to the store and the model
    // one to the backend.
    void SetUp() override {
        store = loadedStore();
        backend = std::make_unique<AppStoreCashBankBackend>(*store);
        model = std::make_unique<CashBankModel>(*backend);
        // Both objects live in the test's thread, so the refresh runs inside the store call that
        // emits the signal. That is why tests read the model straight after a change, with no
        // event loop and no refresh of their own.
        QObject::connect(store.get(), &AppStore::changed, model.get(), &CashBankModel::refresh);
    }

    // Finds a card by id, or gives null when no row has it, so callers assert on the result first.
    // The pointer refers to an element of the list's rows, so look the row up again after a change
    // to the store.
    const MoneyCardRow* rowWithId(MoneyCardListModel* list, const QString& id) {
        for (const auto& r : list->rows())
            if (r.id == id) return &r;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the model goes before the backend and the backend
    // before the store. Keep this order, since each one is built on the one above it.
    std::unique_ptr<AppStore> store;
    std::unique_ptr<AppStoreCashBankBackend> backend;
    std::unique_ptr<CashBankModel> model;
};
}  // namespace

// The tester checks a list as soon as it is constructed, and in Fatal mode a broken model rule
// aborts the run. With just the money seeded, the accounts list has rows while the cheque and loan
// lists are checked empty.
TEST_F(CashBankModelTest, ListsPassTheItemModelChecks) {
    seedMoney(*store);
    for (auto* list : {model->accounts(), model->cheques(), model->loans(), model->reconciliation()})
        QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

// The overdrawn account counts against the total: 5,000 + 12,000 - 2,000 = 15,000.
TEST_F(CashBankModelTest, HeaderAddsCashToEveryBankBalance) {
    seedMoney(*store);
    EXPECT_EQ(model->liquidityText(), QStringLiteral("Total Liquidity: ") + AppFormatters::currency(15000));
}

TEST_F(CashBankModelTest, AccountsListTheDrawerFirstThenEachBank) {
    EXPECT_EQ(model->accounts()->rowCount(), 1);  // the drawer alone without banks
    seedMoney(*store);
    const auto& rows = model->accounts()->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Cash Drawer (Cash in Hand)");
    EXPECT_EQ(rows[0].amount, AppFormatters::currency(5000));
    EXPECT_EQ(rows[0].actionLabel, "Adjust");
    EXPECT_EQ(rows[1].title, "Current A/C");
    // The subtitle holds a line break: bank, account number and IFSC on the first line, the UPI id
    // on the second.
    EXPECT_EQ(rows[1].subtitle, "HDFC Bank • A/C: 50100234567 • IFSC: HDFC0001234\nUPI: shop@hdfcbank");
    EXPECT_EQ(rows[1].amount, AppFormatters::currency(12000));
    EXPECT_EQ(rows[2].amount, AppFormatters::currency(-2000));
    // A bank card carries no action label; adjusting belongs to the drawer's card.
    EXPECT_TRUE(rows[1].actionLabel.isEmpty());
}

// ---- Transfers and adjustments

namespace {
// One transfer typed into the form and the balances expected afterwards. The amount is text
// because the form parses what the user types, which lets the table cover input that is not a
// number.
struct TransferCase {
    const char* name;
    const char* from;
    const char* to;
    const char* amount;
    // False means the save is refused, and the balances that follow must then equal the seeded
    // ones.
    bool records;
    double cash, bankA, bankB;  // after
};
// Starts from cash 5,000, bank_a 12,000 and bank_b -2,000. Withdrawing 1,500.50 from bank_a gives
// 12,000 - 1,500.50 = 10,499.50 there and 6,500.50 in the drawer. The refused rows cover equal
// sides, amounts not above zero, and text that gives no finite number.
const TransferCase transferCases[] = {
    {"CashToBankIsADeposit", "cash", "bank_a", "2000", true, 3000, 14000, -2000},
    {"BankToCashIsAWithdrawal", "bank_a", "cash", "1500.50", true, 6500.50, 10499.50, -2000},
    {"BankToBank", "bank_a", "bank_b", "4000", true, 5000, 8000, 2000},
    {"SameAccountBothSides", "bank_a", "bank_a", "100", false, 5000, 12000, -2000},
    {"ZeroAmount", "cash", "bank_a", "0", false, 5000, 12000, -2000},
    {"NegativeAmount", "cash", "bank_a", "-50", false, 5000, 12000, -2000},
    {"EmptyAmount", "cash", "bank_a", "", false, 5000, 12000, -2000},
    {"Infinity", "cash", "bank_a", "inf", false, 5000, 12000, -2000},
    {"NotANumber", "cash", "bank_a", "nan", false, 5000, 12000, -2000},
    {"Overflow", "cash", "bank_a", "1e999", false, 5000, 12000, -2000},
};
// Joins the store and model setup to the table, so each row runs as its own test on a fresh store.
class TransferEffect : public CashBankModelTest, public ::testing::WithParamInterface<TransferCase> {};
}  // namespace

TEST_P(TransferEffect, MovesMoneyBetweenTheSides) {
    const auto& c = GetParam();
    // Seed before making the form, which takes its account list and its preselected sides from the
    // backend when constructed.
    seedMoney(*store);
    TransferForm form(*backend);
    EXPECT_EQ(form.fromAccountId, "cash");
    EXPECT_EQ(form.toAccountId, "bank_a");
    ASSERT_EQ(form.accounts.front().first, "Cash Counter (Drawer)");
    form.fromAccountId = c.from;
    form.toAccountId = c.to;
    form.amount.text = c.amount;
    // The padding is deliberate: the recorded reference must come out trimmed.
    form.reference = "  slip 42 ";
    EXPECT_EQ(form.save(*backend), c.records ? FormSave::Saved : FormSave::Refused);
    EXPECT_EQ(store->bankTransfers().size(), c.records ? 1u : 0u);
    if (c.records) EXPECT_EQ(store->bankTransfers().front()->referenceNo, "slip 42");
    EXPECT_DOUBLE_EQ(store->cashInHand(), c.cash);
    EXPECT_DOUBLE_EQ(store->bankBalance("bank_a"), c.bankA);
    EXPECT_DOUBLE_EQ(store->bankBalance("bank_b"), c.bankB);
    // A transfer moves money within the firm, so the total stays at 15,000 in every row. For the
    // first one, 3,000 + 14,000 - 2,000 = 15,000.
    EXPECT_EQ(model->liquidityText(),
              QStringLiteral("Total Liquidity: ") + AppFormatters::currency(c.cash + c.bankA + c.bankB));
}
// The row's name becomes part of the test's name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Transfers, TransferEffect, ::testing::ValuesIn(transferCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {
// One cash adjustment as typed. The direction is in the type and the amount is unsigned, which is
// why a negative amount is refused instead of being read as a reduction.
struct AdjustCase {
    const char* name;
    const char* type;
    const char* amount;
    bool records;
    double cash;  // after, from 5,000
};
// Reducing may take the drawer below zero: 5,000 - 6,000 = -1,000 is recorded, not refused or cut
// off at zero.
const AdjustCase adjustCases[] = {
    {"AddRaises", "add", "500", true, 5500},
    {"ReduceLowers", "reduce", "200.25", true, 4799.75},
    {"ReduceBelowZero", "reduce", "6000", true, -1000},
    {"ZeroIsNotRecorded", "add", "0", false, 5000},
    {"NegativeIsNotRecorded", "add", "-10", false, 5000},
    {"WordsAreNotRecorded", "add", "ten", false, 5000},
    {"InfinityIsNotRecorded", "add", "inf", false, 5000},
    {"NanIsNotRecorded", "reduce", "nan", false, 5000},
    {"OverflowIsNotRecorded", "add", "1e400", false, 5000},
};
class AdjustEffect : public CashBankModelTest, public ::testing::WithParamInterface<AdjustCase> {};
}  // namespace

TEST_P(AdjustEffect, ChangesCashInHand) {
    const auto& c = GetParam();
    seedMoney(*store);
    // Seeding goes through addCashAdjustment too, so the count is taken after it and compared as a
    // difference.
    const auto before = store->cashAdjustments().size();
    CashAdjustForm form;
    EXPECT_EQ(form.type, "add");
    form.type = c.type;
    form.amount.text = c.amount;
    form.description = " Tea and snacks ";
    EXPECT_EQ(form.save(*backend), c.records ? FormSave::Saved : FormSave::Refused);
    EXPECT_EQ(store->cashAdjustments().size(), before + (c.records ? 1 : 0));
    // The newest adjustment is at the front, ahead of the seeded opening float.
    if (c.records) EXPECT_EQ(store->cashAdjustments().front()->description, "Tea and snacks");
    EXPECT_DOUBLE_EQ(store->cashInHand(), c.cash);
    // Row 0 is the drawer. Reading it here also proves that the store's signal reached the model.
    EXPECT_EQ(model->accounts()->row(0).amount, AppFormatters::currency(c.cash));
}
INSTANTIATE_TEST_SUITE_P(Adjustments, AdjustEffect, ::testing::ValuesIn(adjustCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With the drawer alone there is no second side to move money to.
TEST_F(CashBankModelTest, TransferNeedsABankAccount) {
    EXPECT_FALSE(model->transferAvailable());
    seedMoney(*store);
    EXPECT_TRUE(model->transferAvailable());
}

// ---- Save presses

TEST_F(CashBankModelTest, EverySaveRecordsOnceOnASecondPress) {
    // The forms for transfers, cheques and EMIs read banks, parties or a loan when they are
    // constructed, so all of these are stored first.
    seedMoney(*store);
    seedParties(*store);
    store->saveLoan(loan("loan_1", 120000, 12, 24));
    const auto adjustments = store->cashAdjustments().size();

    BankAccountForm bankForm;
    bankForm.accountName = "Savings";
    EXPECT_EQ(bankForm.save(*backend), FormSave::Saved);
    // Each form remembers that it has saved. A second press returns Ignored, distinct from
    // Refused, and writes nothing, so a double click cannot record the same money twice.
    EXPECT_EQ(bankForm.save(*backend), FormSave::Ignored);
    TransferForm transfer(*backend);
    transfer.amount.text = "10";
    EXPECT_EQ(transfer.save(*backend), FormSave::Saved);
    EXPECT_EQ(transfer.save(*backend), FormSave::Ignored);
    CashAdjustForm adjust;
    adjust.amount.text = "10";
    EXPECT_EQ(adjust.save(*backend), FormSave::Saved);
    EXPECT_EQ(adjust.save(*backend), FormSave::Ignored);
    ChequeForm cheque(*backend);
    cheque.chequeNo = "000111";
    cheque.amount.text = "10";
    EXPECT_EQ(cheque.save(*backend), FormSave::Saved);
    EXPECT_EQ(cheque.save(*backend), FormSave::Ignored);
    LoanForm loanForm;
    loanForm.accountName = "Car";
    loanForm.principal.text = "10";
    EXPECT_EQ(loanForm.save(*backend), FormSave::Saved);
    EXPECT_EQ(loanForm.save(*backend), FormSave::Ignored);
    EmiForm emi(*backend, *store->loans().front());
    EXPECT_EQ(emi.save(*backend), FormSave::Saved);
    EXPECT_EQ(emi.save(*backend), FormSave::Ignored);

    // Totals include the seeded records: two banks plus Savings make three, and loan_1 plus Car
    // make two loans.
    EXPECT_EQ(store->bankAccounts().size(), 3u);
    EXPECT_EQ(store->bankTransfers().size(), 1u);
    EXPECT_EQ(store->cashAdjustments().size(), adjustments + 1);
    EXPECT_EQ(store->cheques().size(), 1u);
    EXPECT_EQ(store->loans().size(), 2u);
    EXPECT_EQ(store->loans().front()->payments.size(), 1u);
}

// A refusal must not mark the form as saved, or the corrected second press on the same form would
// be ignored.
TEST_F(CashBankModelTest, ARefusedSaveCanBeCorrectedAndSaved) {
    CashAdjustForm form;
    form.amount.text = "inf";
    // The text "inf" parses as a number in many readers, but the field treats it as unreadable
    // because no amount can be infinite.
    EXPECT_TRUE(form.amount.unreadable());
    EXPECT_EQ(form.save(*backend), FormSave::Refused);
    form.amount.text = "250";
    EXPECT_EQ(form.save(*backend), FormSave::Saved);
}

// ---- Bank account

TEST_F(CashBankModelTest, BankAccountIsBuiltFromTheTrimmedFields) {
    BankAccountForm form;
    form.accountName = "  Main A/C ";
    form.bankName = " ICICI ";
    form.accountNumber = " 0012 ";
    form.ifscCode = " icic0000123 ";
    form.upiId = " shop@icici ";
    // An empty opening balance counts as zero here, whereas an empty transfer or cheque amount is
    // refused.
    form.openingBalance.text = "";
    // Building gives an optional record and leaves the store alone, so field rules can be checked
    // without saving.
    const auto a = form.build("firm_x");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->id.startsWith("bank_"));
    EXPECT_EQ(a->firmId, "firm_x");
    EXPECT_EQ(a->accountName, "Main A/C");
    EXPECT_EQ(a->bankName, "ICICI");
    EXPECT_EQ(a->accountNumber, "0012");
    // The IFSC code is put in upper case as well as trimmed.
    EXPECT_EQ(a->ifscCode, "ICIC0000123");
    EXPECT_EQ(a->upiId, "shop@icici");
    EXPECT_EQ(a->openingBalance, 0);
    // Type, default flag and branch were not set on the form; these are the values a new account
    // gets.
    EXPECT_EQ(a->accountType, "Current");
    EXPECT_FALSE(a->isDefault);
    EXPECT_TRUE(a->branch.isEmpty());
}

TEST_F(CashBankModelTest, BankAccountNeedsANameAndAReadableBalance) {
    BankAccountForm form;
    EXPECT_EQ(form.openingBalance.text, "0");
    // A name of spaces trims to nothing and counts as missing.
    form.accountName = "   ";
    EXPECT_FALSE(form.build("f"));
    form.accountName = "Main";
    // The whole text has to read as a finite number: "12abc" fails although it starts with digits,
    // and "1e999" fails because it overflows a double.
    for (const char* bad : {"inf", "-inf", "nan", "1e999", "12abc"}) {
        form.openingBalance.text = bad;
        EXPECT_FALSE(form.build("f")) << bad;
    }
    // Unlike a transfer amount, an opening balance may be negative, as for an overdrawn account.
    form.openingBalance.text = "-2500.5";
    ASSERT_TRUE(form.build("f"));
    EXPECT_EQ(form.build("f")->openingBalance, -2500.5);
}

// ---- Cheques

TEST_F(CashBankModelTest, ChequeWithoutPartiesOrBanksNamesPartyAndNoAccount) {
    // Nothing is seeded, so the form has no party or bank to preselect and must still build a
    // cheque.
    ChequeForm form(*backend);
    EXPECT_TRUE(form.partyId.isEmpty());
    EXPECT_EQ(form.direction, "received");
    form.chequeNo = " 445566 ";
    form.bankName = " Axis ";
    form.amount.text = "7500";
    const auto c = form.build(*backend);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->id.startsWith("chq_"));
    EXPECT_EQ(c->partyName, "Party");
    EXPECT_TRUE(c->partyId.isEmpty());
    EXPECT_TRUE(c->bankAccountId.isEmpty());
    EXPECT_EQ(c->chequeNo, "445566");
    EXPECT_EQ(c->bankName, "Axis");
    EXPECT_EQ(c->status, "open");
    // Without dates set on the form, issue and due date are the same.
    EXPECT_EQ(c->issueDate, c->dueDate);
    EXPECT_TRUE(c->linkedPaymentId.isEmpty());

    // Clearing it later records no payment: it names no party.
    form.save(*backend);
    const auto id = store->cheques().front()->id;
    EXPECT_TRUE(model->clearCheque(id));
    EXPECT_EQ(store->payments().size(), 0u);
    EXPECT_EQ(store->cheques().front()->status, "cleared");
}

TEST_F(CashBankModelTest, ChequeNeedsANumberAndAnAmountAboveZero) {
    seedParties(*store);
    ChequeForm form(*backend);
    EXPECT_EQ(form.partyId, "party_1");
    // The amount is valid first so that the blank number alone causes the refusal; the loop then
    // keeps a valid number and varies the amount.
    form.amount.text = "100";
    form.chequeNo = "  ";
    EXPECT_FALSE(form.build(*backend));
    form.chequeNo = "12";
    for (const char* bad : {"0", "-1", "", "inf", "nan", "1e999"}) {
        form.amount.text = bad;
        EXPECT_FALSE(form.build(*backend)) << bad;
    }
}

TEST_F(CashBankModelTest, ClearingAChequeTwiceRecordsOnePayment) {
    seedMoney(*store);
    seedParties(*store);
    ChequeForm form(*backend);
    form.direction = "issued";
    form.partyId = "party_2";
    form.chequeNo = "900";
    form.amount.text = "3000";
    ASSERT_EQ(form.save(*backend), FormSave::Saved);
    const auto id = store->cheques().front()->id;
    // No bank was chosen in this test: the form preselected the first account.
    EXPECT_EQ(store->cheques().front()->bankAccountId, "bank_a");
    EXPECT_EQ(store->bankBalance("bank_a"), 12000);  // recording moves no money
    EXPECT_EQ(model->chequesTabLabel(), "Cheques (1)");
    const auto* row = rowWithId(model->cheques(), id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "Cheque #900 • Gupta & Sons");
    // The bank name was left empty, so its place between the two bullets is blank.
    EXPECT_TRUE(row->subtitle.startsWith("ISSUED •  • Due: "));
    EXPECT_EQ(row->actionLabel, "Clear");

    // The first call records the payment and marks the cheque cleared; the second finds it
    // cleared, returns false and records nothing.
    EXPECT_TRUE(model->clearCheque(id));
    EXPECT_FALSE(model->clearCheque(id));
    EXPECT_EQ(store->payments().size(), 1u);
    // An issued cheque pays money out, so bank_a falls by its amount: 12,000 - 3,000 = 9,000.
    EXPECT_EQ(store->payments().front()->type, "payment_out");
    EXPECT_EQ(store->bankBalance("bank_a"), 9000);
    // Clearing refreshed the list, so the earlier row pointer must not be used again.
    row = rowWithId(model->cheques(), id);
    ASSERT_TRUE(row);  // a cleared cheque keeps its card
    EXPECT_EQ(row->status, "cleared");
    EXPECT_TRUE(row->actionLabel.isEmpty());
    // The payment it made waits in the reconciliation list.
    ASSERT_EQ(model->reconciliation()->rowCount(), 1);
    EXPECT_EQ(model->reconciliation()->row(0).pill, MoneyCardRow::Pill::Pending);
}

// ---- Loans

TEST_F(CashBankModelTest, LoanFallsBackOnEmptyRateAndMonths) {
    LoanForm form;
    EXPECT_EQ(form.rate.text, "10.5");
    EXPECT_EQ(form.months.text, "24");
    form.accountName = " Term Loan ";
    form.lenderName = " SBI ";
    form.principal.text = "120000";
    // An empty or blank rate and term fall back to the form's own starting values, 10.5 and 24,
    // not to zero.
    form.rate.text = "";
    form.months.text = " ";
    const auto l = form.build("firm_1");
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->id.startsWith("loan_"));
    EXPECT_EQ(l->accountName, "Term Loan");
    EXPECT_EQ(l->lenderName, "SBI");
    EXPECT_EQ(l->interestRateAnnual, 10.5);
    EXPECT_EQ(l->tenureMonths, 24);
    EXPECT_TRUE(l->payments.empty());
    EXPECT_TRUE(l->accountNumber.isEmpty());
    EXPECT_EQ(l->processingFee, 0);
}

// Each case spoils at most one of the three texts, so a failure points at the field named in it.
TEST_F(CashBankModelTest, LoanRefusesWhatDoesNotRead) {
    struct Case {
        const char* name;
        const char* principal;
        const char* rate;
        const char* months;
        bool builds;
    };
    // Principal must be above zero, while zero and negative months are accepted. Months must be a
    // whole number that fits the integer field, so 12.5 and 1e300 are both refused.
    const Case cases[] = {
        {"Plain", "1000", "12", "12", true},
        {"ZeroMonthsAccepted", "1000", "12", "0", true},
        {"NegativeMonthsAccepted", "1000", "12", "-3", true},
        {"ZeroPrincipal", "0", "12", "12", false},
        {"EmptyPrincipal", "", "12", "12", false},
        {"InfinitePrincipal", "inf", "12", "12", false},
        {"NanRate", "1000", "nan", "12", false},
        {"OverflowRate", "1000", "1e999", "12", false},
        {"FractionalMonths", "1000", "12", "12.5", false},
        {"HugeMonths", "1000", "12", "1e300", false},
        {"InfiniteMonths", "1000", "12", "inf", false},
    };
    for (const auto& c : cases) {
        // A new form for each case keeps texts from carrying over, and the valid name leaves the
        // numbers to decide.
        LoanForm form;
        form.accountName = "L";
        form.principal.text = c.principal;
        form.rate.text = c.rate;
        form.months.text = c.months;
        EXPECT_EQ(form.build("f").has_value(), c.builds) << c.name;
    }
}

TEST_F(CashBankModelTest, LoanCardShowsRateTenureAndOutstanding) {
    store->saveLoan(loan("loan_1", 120000, 10.5, 24));
    store->saveLoan(loan("loan_2", 50000, 12, 6));
    EXPECT_EQ(model->loansTabLabel(), "Loans & EMI (2)");
    const auto& rows = model->loans()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].subtitle, "SBI • 10.5% p.a. • 24 months");
    EXPECT_EQ(rows[1].subtitle, "SBI • 12.0% p.a. • 6 months");
    EXPECT_EQ(rows[0].caption, "Outstanding");
    EXPECT_EQ(rows[0].amount, AppFormatters::currency(120000));
    EXPECT_EQ(rows[0].actionLabel, "Record EMI Payment");
}

TEST_F(CashBankModelTest, RateText) {
    // Whole rates gain one decimal, so 12 reads "12.0", while 8.25 keeps both of its own.
    const std::pair<double, const char*> cases[] = {{10.5, "10.5"}, {12, "12.0"}, {0, "0.0"}, {8.25, "8.25"}, {-1, "-1.0"}};
    for (const auto& [rate, text] : cases) EXPECT_EQ(CashBankModel::rateText(rate), text) << rate;
}

TEST_F(CashBankModelTest, EmiDialogProposesFromTheLoanAndRecords) {
    seedMoney(*store);
    store->saveLoan(loan("loan_1", 120000, 12, 24));
    {
        EmiForm form(*backend, *store->loans().front());
        EXPECT_EQ(form.title(), "Pay EMI • Machinery Loan");
        // Principal is the loan spread over its months, 120,000 / 24 = 5,000. Interest is one
        // month's share of the annual rate on what is outstanding, 120,000 x 12% / 12 = 1,200.
        EXPECT_EQ(form.principal.text, "5000");
        EXPECT_EQ(form.interest.text, "1200");
        EXPECT_EQ(form.bankAccountId, "bank_a");
        form.principal.text = "60000";
        ASSERT_EQ(form.save(*backend), FormSave::Saved);
    }
    // The bank pays principal and interest together, 60,000 + 1,200, and may go below zero. The
    // loan itself falls by the principal alone.
    EXPECT_DOUBLE_EQ(store->bankBalance("bank_a"), 12000 - 61200);
    EXPECT_EQ(model->loans()->row(0).amount, AppFormatters::currency(60000));
    {
        // A new form is needed because proposals are worked out at construction. Interest now
        // follows the remaining 60,000 and halves to 600, while the principal share still comes
        // from the original amount and stays 5,000.
        EmiForm form(*backend, *store->loans().front());
        EXPECT_EQ(form.principal.text, "5000");
        EXPECT_EQ(form.interest.text, "600");
        // Cleared amounts read as zero and no bank is chosen, yet the payment is still recorded.
        form.principal.text = "";
        form.interest.text = "";
        form.bankAccountId.clear();
        ASSERT_EQ(form.save(*backend), FormSave::Saved);
    }
    // Payments are kept in the order they were made, so index 1 is the second one.
    const auto& payments = store->loans().front()->payments;
    ASSERT_EQ(payments.size(), 2u);
    EXPECT_EQ(payments[1].principalPaid, 0);
    EXPECT_EQ(payments[1].interestPaid, 0);
    EXPECT_TRUE(payments[1].bankAccountId.isEmpty());
    EXPECT_EQ(payments[1].notes, "EMI Payment");
    EXPECT_TRUE(payments[1].id.startsWith("lp_"));
}

// A term of zero or fewer months cannot divide the principal, so "0" is proposed. Interest does
// not depend on the term and stays 1,200.
TEST_F(CashBankModelTest, EmiOfAZeroMonthLoanProposesNoPrincipal) {
    for (qint64 months : {qint64(0), qint64(-12)}) {
        EmiForm form(*backend, loan("loan_z", 120000, 12, months));
        EXPECT_EQ(form.principal.text, "0") << months;
        EXPECT_EQ(form.interest.text, "1200") << months;
        EXPECT_TRUE(form.bankAccountId.isEmpty());
    }
}

TEST_F(CashBankModelTest, EmiRefusesTextThatDoesNotRead) {
    EmiForm form(*backend, loan("loan_1", 1000, 12, 10));
    // The proposed principal, 1,000 / 10 = 100, is left readable, so the interest text is the
    // unreadable one.
    form.interest.text = "nan";
    EXPECT_EQ(form.save(*backend), FormSave::Refused);
}

// 1,500 repaid on a loan of 1,000 would leave -500, but the card shows zero and keeps its EMI
// action.
TEST_F(CashBankModelTest, FullyRepaidLoanStillOffersAnEmi) {
    auto l = loan("loan_1", 1000, 12, 10);
    LoanPaymentRecord p;
    p.principalPaid = 1500;
    l.payments.push_back(p);
    store->saveLoan(l);
    EXPECT_EQ(model->loans()->row(0).amount, AppFormatters::currency(0));
    EXPECT_EQ(model->loans()->row(0).action, MoneyCardRow::Action::RecordEmi);
}

// ---- Reconciliation

TEST_F(CashBankModelTest, ReconciliationListsEveryModeButExactlyCash) {
    seedMoney(*store);
    seedParties(*store);
    // The mode is compared exactly, so "Cash" is left out while "cash" in lower case is listed.
    // All five payments name a bank, so the bank id cannot be what decides.
    for (const char* mode : {"Cash", "UPI", "Bank Transfer", "cash", "Card"})
        store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 100, .paymentMode = mode,
                              .bankAccountId = "bank_a", .referenceNo = "R1"});
    QStringList modes;
    // The subtitle's parts are joined by bullets, and the part at index 1 is the payment mode.
    for (const auto& r : model->reconciliation()->rows()) modes << r.subtitle.section(QStringLiteral(" • "), 1, 1);
    EXPECT_EQ(modes, (QStringList{"Card", "cash", "Bank Transfer", "UPI"}));  // newest first
    const auto& row = model->reconciliation()->row(0);
    EXPECT_TRUE(row.title.endsWith(QStringLiteral(" • Sharma Traders (") + AppFormatters::currency(100) + ")"));
    EXPECT_TRUE(row.subtitle.endsWith(" • Card • Ref: R1"));
    EXPECT_TRUE(row.checkable);
    EXPECT_FALSE(row.checked);
    EXPECT_EQ(row.pill, MoneyCardRow::Pill::Pending);
}

TEST_F(CashBankModelTest, TickingReconcilesAndUntickingUndoes) {
    seedMoney(*store);
    seedParties(*store);
    const auto payment = store->recordPayment(
        {.type = "payment_in", .partyId = "party_1", .amount = 900, .paymentMode = "UPI", .bankAccountId = "bank_a"});
    ASSERT_TRUE(payment);
    // The same call ticks and unticks by flipping the stored state. The row is read again after
    // each call because the refresh may replace it.
    EXPECT_TRUE(model->toggleReconciled(payment->id));
    EXPECT_TRUE(model->reconciliation()->row(0).checked);
    EXPECT_EQ(model->reconciliation()->row(0).pill, MoneyCardRow::Pill::Reconciled);
    EXPECT_TRUE(model->toggleReconciled(payment->id));
    EXPECT_FALSE(model->reconciliation()->row(0).checked);
    EXPECT_EQ(model->reconciliation()->row(0).pill, MoneyCardRow::Pill::Pending);
}

// ---- Permissions

TEST_F(CashBankModelTest, WithoutTheBankingKeyNothingIsOffered) {
    // Everything is recorded while the active staff member still has the banking key; the switch
    // comes last.
    seedMoney(*store);
    seedParties(*store);
    store->saveLoan(loan("loan_1", 1000, 12, 10));
    ChequeRecord c;
    c.id = "chq_1";
    c.chequeNo = "1";
    c.partyId = "party_1";
    c.partyName = "Sharma Traders";
    c.direction = "received";
    c.amount = 10;
    store->saveCheque(c);
    const auto payment = store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 5, .paymentMode = "UPI"});
    EXPECT_TRUE(model->mayManage());
    switchToBiller(*store);
    EXPECT_FALSE(model->mayManage());
    EXPECT_EQ(model->accounts()->row(0).action, MoneyCardRow::Action::None);
    EXPECT_EQ(model->cheques()->row(0).action, MoneyCardRow::Action::None);
    EXPECT_EQ(model->loans()->row(0).action, MoneyCardRow::Action::None);
    EXPECT_FALSE(model->reconciliation()->row(0).checkEnabled);
    // The model refuses the calls themselves as well as hiding the actions, so a call that
    // bypasses the cards changes nothing.
    EXPECT_FALSE(model->clearCheque("chq_1"));
    EXPECT_FALSE(model->toggleReconciled(payment->id));
    EXPECT_EQ(store->cheques().front()->status, "open");
}

TEST_F(CashBankModelTest, CountsFollowTheActiveFirm) {
    ChequeRecord c;
    c.id = "chq_1";
    c.chequeNo = "1";
    c.amount = 10;
    // This cheque is saved without a firm id and is expected to count for the firm active at that
    // moment.
    store->saveCheque(c);
    const QString first = store->firmId();
    FirmProfile other;
    other.id = "firm_other";
    other.name = "Second Shop";
    store->saveFirm(other);
    c.id = "chq_2";
    c.firmId = "firm_other";
    store->saveCheque(c);
    // The record is reused with its firm id still set, so chq_3 joins chq_2 in the second firm.
    c.id = "chq_3";
    store->saveCheque(c);
    auto l = loan("loan_1", 1000, 12, 10);
    l.firmId = "firm_other";
    store->saveLoan(l);
    // Switching explicitly keeps the counts from depending on which firm is active after the
    // saves.
    store->switchFirm(first);
    EXPECT_EQ(model->chequesTabLabel(), "Cheques (1)");
    EXPECT_EQ(model->loansTabLabel(), "Loans & EMI (0)");
    store->switchFirm("firm_other");
    EXPECT_EQ(model->chequesTabLabel(), "Cheques (2)");
    EXPECT_EQ(model->loansTabLabel(), "Loans & EMI (1)");
    EXPECT_EQ(model->cheques()->rowCount(), 2);
    store->switchFirm(first);
    EXPECT_EQ(model->cheques()->rowCount(), 1);
}

TEST_F(CashBankModelTest, ALongReconciliationListMakesOnlyTheCardsShown) {
    seedMoney(*store);
    seedParties(*store);
    // Three pages of payments make it visible whether cards are built for one page or for the
    // whole list.
    const int count = 3 * MoneyCardListModel::pageSize;
    for (int i = 0; i < count; ++i)
        store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 10.0 + i, .paymentMode = "UPI",
                              .bankAccountId = "bank_a", .referenceNo = QStringLiteral("U%1").arg(i)});
    // A fresh screen's model: one page of cards made, every payment still there to look up.
    CashBankModel fresh(*backend);
    auto* list = fresh.reconciliation();
    // The total counts every payment, while the made count tells how many cards have been built.
    EXPECT_EQ(list->total(), count);
    EXPECT_LE(list->madeCount(), MoneyCardListModel::pageSize);
    // Payments are newest first, so the back one is the first recorded, U0, and sits at count - 1.
    // It can be found and read although it lies beyond the first page.
    const int last = list->find(store->payments().back()->id);
    EXPECT_EQ(last, count - 1);
    EXPECT_TRUE(list->row(last).subtitle.endsWith(" • UPI • Ref: U0"));
    // A tick on one payment makes that one card again, not the list.
    QObject::connect(store.get(), &AppStore::changed, &fresh, &CashBankModel::refresh);
    // Taken after the lookups above, so cards they caused to be made are not blamed on the tick.
    // The made count grows with each rebuild, hence exactly one more.
    const int before = list->madeCount();
    EXPECT_TRUE(fresh.toggleReconciled(list->row(3).id));
    EXPECT_TRUE(list->row(3).checked);
    EXPECT_EQ(list->madeCount(), before + 1);
}
