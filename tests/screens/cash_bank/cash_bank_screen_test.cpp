// Wiring of the cash and bank screen and its six dialogs, and pictures of each in both themes at
// the three shell widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include "cash_bank_fixture.h"
#include "screens/cash_bank/cash_bank_cards.h"
#include "screens/cash_bank/cash_bank_dialogs.h"
#include "screens/cash_bank/cash_bank_screen.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/module_registry.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"

using namespace cash_bank_fixture;

namespace {
// Every test starts from its own store, built in SetUp, so no records pass from one test to the
// next. Tests keep their screen in a local variable, which is destroyed before the fixture's store
// that it was built on; keep that order when adding tests.
class CashBankScreenTest : public ::testing::Test {
protected:
    void SetUp() override { store = loadedStore(); }

    // The theme is applied and the width set before show(), so the first layout already has both.
    // The height stays at 760, and the caller owns the returned screen.
    std::unique_ptr<CashBankScreen> screen(int width = 1100, bool dark = false) {
        auto s = std::make_unique<CashBankScreen>(*store);
        AppTheme::applyTo(s.get(), dark ? AppTheme::dark() : AppTheme::light());
        s->resize(width, 760);
        s->show();
        settle();
        return s;
    }

    // Selecting all first makes the keys replace what the field holds rather than add to it. Real
    // key events are sent, so the dialog reacts as it would to a user. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    static void type(QWidget* dialog, const char* name, const QString& text) {
        auto* field = dialog->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // The action is a rectangle inside the list's viewport and not a button widget, so the click
    // is aimed at its centre. An empty rectangle means that the row offers no action, which fails
    // here instead of clicking at a meaningless point.
    static void clickRowButton(MoneyCardList* list, int row) {
        const QRect r = list->actionRect(row);
        ASSERT_FALSE(r.isEmpty());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
        settle();
    }

    // Fills each tab with the records the tests count on: two loans, two cheques of which only the
    // second is marked cleared, and three payments. Changing a number here changes what the EMI,
    // cheque and reconciliation tests expect.
    void seedEverything() {
        seedMoney(*store);
        seedParties(*store);
        store->saveLoan(loan("loan_1", 120000, 12, 24));
        auto second = loan("loan_2", 250000, 10.5, 36);
        second.accountName = "Working Capital";
        second.lenderName = "HDFC Bank";
        store->saveLoan(second);
        ChequeRecord c;
        c.id = "chq_1";
        c.chequeNo = "004512";
        c.partyId = "party_1";
        c.partyName = "Sharma Traders";
        c.direction = "received";
        c.bankName = "ICICI Bank";
        c.bankAccountId = "bank_a";
        c.amount = 18500;
        store->saveCheque(c);
        // The same record is reused, so the bank name and account id set for the first cheque
        // carry over to this one.
        c.id = "chq_2";
        c.chequeNo = "118";
        c.partyId = "party_2";
        c.partyName = "Gupta & Sons";
        c.direction = "issued";
        c.amount = 7200;
        c.status = "cleared";
        c.linkedPaymentId = "none";
        store->saveCheque(c);
        store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 4200, .paymentMode = "UPI",
                              .bankAccountId = "bank_a", .referenceNo = "UPI-88121"});
        const auto p = store->recordPayment({.type = "payment_out", .partyId = "party_2", .amount = 9000,
                                             .paymentMode = "Bank Transfer", .bankAccountId = "bank_a",
                                             .referenceNo = "NEFT-2231"});
        // One of the two bank payments gets its reconciled mark toggled, so the reconciliation tab
        // has rows in both states.
        store->togglePaymentReconciled(p->id);
        store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 300, .paymentMode = "Cash"});
    }

    std::unique_ptr<AppStore> store;
};
}  // namespace

TEST_F(CashBankScreenTest, RegistersAtItsNavigationIndex) {
    // No parent is passed to the factory, so the test owns the widget and must delete it.
    std::unique_ptr<QWidget> view(createCashBankModule(*store, nullptr));
    ASSERT_TRUE(qobject_cast<CashBankScreen*>(view.get()));
    EXPECT_EQ(navIndexOf(ModuleId::CashBank), 6);
}

TEST_F(CashBankScreenTest, HeaderAndTabsFollowTheStore) {
    // The screen is opened before anything is seeded, so the later values can only be right if an
    // open screen follows changes in the store.
    auto s = screen();
    EXPECT_EQ(s->tabs()->tabText(1), "Cheques (0)");
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    seedEverything();
    settle();
    EXPECT_EQ(s->findChild<QLabel*>("liquidityLabel")->text(), s->model().liquidityText());
    EXPECT_EQ(s->tabs()->tabText(1), "Cheques (2)");
    EXPECT_EQ(s->tabs()->tabText(2), "Loans && EMI (2)");  // shown as one ampersand
    // Three rows are the cash card and the two seeded bank accounts; cash has a card even when
    // there is no bank account.
    EXPECT_EQ(s->accountsList()->model()->rowCount(), 3);
}

TEST_F(CashBankScreenTest, EmptyListsShowTheirPlaceholders) {
    auto s = screen();
    // isVisible() is true only when all parents are visible too, so the tab has to be the current
    // one before its placeholder is checked.
    s->tabs()->setCurrentIndex(1);
    settle();
    auto* noCheques = s->findChild<QWidget*>("noChequesState");
    ASSERT_TRUE(noCheques);
    EXPECT_TRUE(noCheques->isVisible());
    s->tabs()->setCurrentIndex(2);
    settle();
    EXPECT_TRUE(s->findChild<QWidget*>("noLoansState")->isVisible());
}

// The same button is clicked twice, first with no bank account in the store and then with some.
// The first click must leave openDialog() null, and the second must work on the screen that is
// already open.
TEST_F(CashBankScreenTest, TransferOpensOnlyWithABankAccount) {
    auto s = screen();
    QTest::mouseClick(s->findChild<QPushButton*>("transferButton"), Qt::LeftButton);
    settle();
    EXPECT_FALSE(s->openDialog());
    seedMoney(*store);
    QTest::mouseClick(s->findChild<QPushButton*>("transferButton"), Qt::LeftButton);
    settle();
    ASSERT_TRUE(s->openDialog());
    EXPECT_EQ(s->openDialog()->objectName(), "transferDialog");
    auto* dialog = s->openDialog();
    type(dialog, "amountField", "2000");
    // The double click presses Save twice and save() is then called directly, all before settle(),
    // so the repeats reach the dialog before it is gone. One transfer of 2000 must come of it; a
    // second would move both balances by another 2000.
    QTest::mouseDClick(dialog->saveButton(), Qt::LeftButton);
    dialog->save();
    settle();
    EXPECT_EQ(store->bankTransfers().size(), 1u);
    EXPECT_DOUBLE_EQ(store->cashInHand(), 3000);
    EXPECT_DOUBLE_EQ(store->bankBalance("bank_a"), 14000);
    EXPECT_FALSE(s->openDialog());
}

TEST_F(CashBankScreenTest, SameAccountBothSidesKeepsTheDialogOpen) {
    seedMoney(*store);
    auto s = screen();
    s->openTransferDialog();
    auto* dialog = s->openDialog();
    ASSERT_TRUE(dialog);
    // Entry 0 is the account that the other side starts on, so both sides now name the same one.
    // The amount is valid, which leaves the equal accounts as the only reason to refuse.
    dialog->findChild<QComboBox*>("toAccountChoice")->setCurrentIndex(0);
    type(dialog, "amountField", "500");
    dialog->save();
    settle();
    EXPECT_EQ(s->openDialog(), dialog);
    EXPECT_EQ(store->bankTransfers().size(), 0u);
    dialog->reject();
    settle();
}

TEST_F(CashBankScreenTest, AddBankAccountFromTheHeader) {
    auto s = screen();
    QTest::mouseClick(s->findChild<QPushButton*>("addBankButton"), Qt::LeftButton);
    settle();
    auto* dialog = s->openDialog();
    ASSERT_TRUE(dialog);
    type(dialog, "accountNameField", "Main A/C");
    // The code is typed in small letters and is expected in capitals in the store, so the
    // conversion happens somewhere between the field and the saved record.
    type(dialog, "ifscField", "sbin0001234");
    // Return in a field saves the dialog. It is pressed twice before settle() to show that a
    // repeated key adds one account and not two.
    QTest::keyClick(dialog->findChild<QLineEdit*>("ifscField"), Qt::Key_Return);
    QTest::keyClick(dialog->findChild<QLineEdit*>("ifscField"), Qt::Key_Return);
    settle();
    ASSERT_EQ(store->bankAccounts().size(), 1u);
    EXPECT_EQ(store->bankAccounts().front()->ifscCode, "SBIN0001234");
    EXPECT_EQ(s->accountsList()->model()->rowCount(), 2);
}

TEST_F(CashBankScreenTest, ABlankNameOrChequeNumberSaysWhatIsMissing) {
    seedParties(*store);
    auto s = screen();
    // Each case gives the method that opens a dialog, the field left blank, the message expected
    // for it and a text that satisfies it. The message label is found by the field's object name
    // with "Hint" added, so a renamed field needs its label renamed with it.
    const struct {
        void (CashBankScreen::*open)();
        const char* field;
        const char* says;
        const char* fill;
    } cases[] = {
        {&CashBankScreen::openAddBankDialog, "accountNameField", "Enter a name for the account, such as \"SBI Current\"",
         "Main A/C"},
        {&CashBankScreen::openAddChequeDialog, "chequeNoField", "Enter the cheque number", "777"},
        {&CashBankScreen::openAddLoanDialog, "loanNameField", "Enter a name for the loan", "Van"},
    };
    for (const auto& c : cases) {
        (s.get()->*c.open)();
        auto* dialog = s->openDialog();
        ASSERT_TRUE(dialog) << c.field;
        // Whichever amount field the dialog has is filled in, so that the blank name or number is
        // what stops the save. A dialog with neither field is left as it is.
        for (const char* amount : {"amountField", "principalField"})
            if (dialog->findChild<QLineEdit*>(amount)) type(dialog, amount, "1200");
        auto* hint = dialog->findChild<QLabel*>(QString::fromUtf8(c.field) + "Hint");
        ASSERT_TRUE(hint) << c.field;
        EXPECT_FALSE(hint->isVisible()) << "nothing is said before a save is tried";
        // Three spaces count as blank: the save is refused just as for an empty field.
        type(dialog, c.field, "   ");
        dialog->save();
        settle();
        EXPECT_EQ(s->openDialog(), dialog) << c.field;
        EXPECT_TRUE(hint->isVisible()) << c.field;
        EXPECT_EQ(hint->text(), QString::fromUtf8(c.says));
        // All three registers are checked in each case, so a record saved to the wrong one would
        // show as well.
        EXPECT_TRUE(store->bankAccounts().empty() && store->cheques().empty() && store->loans().empty()) << c.field;
        // Typing a proper text takes the message away at once, without another try at saving.
        type(dialog, c.field, c.fill);
        EXPECT_FALSE(hint->isVisible()) << c.field;
        // The dialog is closed before the next case, which would otherwise find this one still
        // open.
        dialog->reject();
        settle();
    }
}

TEST_F(CashBankScreenTest, UnreadableNumbersSayWhyAndSaveNothing) {
    auto s = screen();
    s->openCashAdjustDialog();
    auto* dialog = s->openDialog();
    ASSERT_TRUE(dialog);
    // Qt's number parsing accepts "inf" as a double, so a parse that merely succeeds is not
    // enough. Unlike the message for a blank name, this one shows while typing, before any save.
    type(dialog, "amountField", "inf");
    EXPECT_TRUE(dialog->findChild<QLabel*>("amountFieldHint")->isVisible());
    const auto before = store->cashAdjustments().size();
    dialog->save();
    settle();
    EXPECT_EQ(store->cashAdjustments().size(), before);
    EXPECT_EQ(s->openDialog(), dialog);
    type(dialog, "amountField", "750");
    EXPECT_FALSE(dialog->findChild<QLabel*>("amountFieldHint")->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>("adjustType_reduce"), Qt::LeftButton);
    dialog->save();
    settle();
    ASSERT_EQ(store->cashAdjustments().size(), before + 1);
    EXPECT_EQ(store->cashAdjustments().front()->type, "reduce");
    // Nothing was seeded, so cash starts at 0 and a reduction of 750 takes it to -750; the balance
    // is not held at zero.
    EXPECT_DOUBLE_EQ(store->cashInHand(), -750);
}

TEST_F(CashBankScreenTest, AdjustOnTheCashCardOpensTheAdjustment) {
    auto s = screen();
    // Row 0 of the accounts is the cash card, which is there with an empty store too. Its action
    // opens the adjustment.
    clickRowButton(s->accountsList(), 0);
    ASSERT_TRUE(s->openDialog());
    EXPECT_EQ(s->openDialog()->objectName(), "cashAdjustDialog");
    s->openDialog()->reject();
    settle();
}

TEST_F(CashBankScreenTest, ADoubleClickOnClearRecordsOnePayment) {
    seedEverything();
    auto s = screen();
    s->tabs()->setCurrentIndex(1);
    settle();
    const auto payments = store->payments().size();
    auto* list = s->chequesList();
    // The rectangle is read once, before any click. Once the cheque is cleared its action is gone,
    // and asking again would give no point to click at.
    const QRect r = list->actionRect(0);
    ASSERT_FALSE(r.isEmpty());
    // All clicks go to the same spot with no settle() between them, so the later ones arrive
    // before the list has had time to catch up. Clearing a cheque records a payment, and a second
    // one would count the money twice.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
    settle();
    EXPECT_EQ(store->payments().size(), payments + 1);
    EXPECT_EQ(store->data().cheques.find("chq_1")->status, "cleared");
    EXPECT_TRUE(list->actionRect(0).isEmpty());
}

TEST_F(CashBankScreenTest, RecordEmiFromTheLoanCard) {
    seedEverything();
    auto s = screen();
    s->tabs()->setCurrentIndex(2);
    settle();
    clickRowButton(s->loansList(), 0);
    auto* dialog = s->openDialog();
    ASSERT_TRUE(dialog);
    // The title carries the loan's account name, which shows that the button opened the dialog for
    // its own row.
    EXPECT_EQ(dialog->findChild<QLabel*>("dialogTitle")->text(), "Pay EMI • Machinery Loan");
    // The proposed split comes from the loan: 120000 over 24 months is 5000 of principal, and 12
    // percent a year is 1 percent a month, so 1200 of interest.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("principalField")->text(), "5000");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("interestField")->text(), "1200");
    // Save is clicked twice before settle(), and the loan must still end up with one payment.
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(store->data().loans.find("loan_1")->payments.size(), 1u);
    // Only the principal part lowers what is owed: 120000 - 5000 = 115000. The 1200 of interest
    // leaves it unchanged.
    EXPECT_EQ(s->loansList()->cards()->row(0).amount, AppFormatters::currency(115000));
}

TEST_F(CashBankScreenTest, ChequeAndLoanDialogsSave) {
    seedParties(*store);
    auto s = screen();
    s->openAddChequeDialog();
    auto* dialog = s->openDialog();
    ASSERT_TRUE(dialog);
    // The first party is already chosen when the dialog opens, so the cheque can be saved without
    // touching the choice.
    EXPECT_EQ(dialog->findChild<QComboBox*>("partyChoice")->currentText(), "Sharma Traders");
    type(dialog, "chequeNoField", "777");
    type(dialog, "amountField", "1200");
    dialog->save();
    settle();
    ASSERT_EQ(store->cheques().size(), 1u);
    EXPECT_EQ(store->cheques().front()->partyId, "party_1");

    s->openAddLoanDialog();
    dialog = s->openDialog();
    ASSERT_TRUE(dialog);
    type(dialog, "loanNameField", "Van");
    type(dialog, "principalField", "300000");
    // An emptied month count does not block the save: the loan is stored with 24 months. The rate
    // is never touched, so 10.5 is what the dialog starts with.
    dialog->findChild<QLineEdit*>("monthsField")->clear();
    dialog->save();
    settle();
    ASSERT_EQ(store->loans().size(), 1u);
    EXPECT_EQ(store->loans().front()->tenureMonths, 24);
    EXPECT_EQ(store->loans().front()->interestRateAnnual, 10.5);
}

TEST_F(CashBankScreenTest, TickingAPaymentReconcilesIt) {
    seedEverything();
    auto s = screen();
    s->tabs()->setCurrentIndex(3);
    settle();
    auto* list = s->reconciliationList();
    ASSERT_EQ(list->model()->rowCount(), 2);  // the cash payment is not listed
    // The starting state is read and not assumed, since the two rows differ and the test does not
    // depend on which comes first.
    const bool before = list->cards()->row(0).checked;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->checkRect(0).center());
    settle();
    EXPECT_NE(list->cards()->row(0).checked, before);
    // Space acts on the current row of the focused list, so both are set first. It undoes the
    // click, and the row is back in its starting state.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Space);
    settle();
    EXPECT_EQ(list->cards()->row(0).checked, before);
}

TEST_F(CashBankScreenTest, ALongReconciliationListIsLaidOutAPageAtATime) {
    seedMoney(*store);
    seedParties(*store);
    const int page = MoneyCardListModel::pageSize;
    // Payments lie one hour apart so that their order is definite: i = 30 falls on day 2 at hour
    // 6. The 40 beyond a page leave a remainder that one more fetch can take.
    for (int i = 0; i < page + 40; ++i)
        store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 100.0 + i, .paymentMode = "UPI",
                              .bankAccountId = "bank_a", .referenceNo = QStringLiteral("UPI-%1").arg(i),
                              .date = DateTime::local(2026, 1, 1 + i / 24, i % 24)});
    auto s = screen();
    s->tabs()->setCurrentIndex(3);
    settle();
    auto* list = s->reconciliationList();
    const int all = int(list->cards()->rows().size());
    // The model knows every payment from the start; only the number of rows told to the view is
    // held to a page.
    ASSERT_GE(all, page + 40);
    // One page is measured and laid out; the last card of it sits inside the list's content.
    ASSERT_EQ(list->model()->rowCount(), page);
    EXPECT_GT(list->visualRect(list->model()->index(page - 1, 0)).height(), 40);
    // Scrolled to its end, the list takes the next cards.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(list->model()->rowCount(), all);
    // A new payment comes in on top without the list starting again.
    QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
    const auto fresh = store->recordPayment({.type = "payment_in", .partyId = "party_1", .amount = 77, .paymentMode = "UPI",
                                             .bankAccountId = "bank_a", .referenceNo = "UPI-NEW"});
    settle();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(list->cards()->row(0).id, fresh->id);
    // The rows already fetched stay fetched and one is added; the count does not fall back to a
    // page.
    EXPECT_EQ(list->model()->rowCount(), all + 1);
}

TEST_F(CashBankScreenTest, WithoutTheBankingKeyNoActionIsOffered) {
    seedEverything();
    auto s = screen();
    // The user changes while the screen is open, so the buttons and the row actions have to go
    // without the screen being built again.
    switchToBiller(*store);
    settle();
    EXPECT_FALSE(s->findChild<QPushButton*>("transferButton")->isVisible());
    EXPECT_FALSE(s->findChild<QPushButton*>("addBankButton")->isVisible());
    EXPECT_TRUE(s->accountsList()->actionRect(0).isEmpty());
    // Calling the method directly is refused as well, so the check does not rest on the button
    // being hidden.
    s->openAddBankDialog();
    EXPECT_FALSE(s->openDialog());
}

// Each theme gives 35 pictures: 3 of the shell, 12 of the tabs, 2 of the empty registers and 18 of
// the dialogs. The test itself checks only that the screen and each dialog are there; how they
// look is left to whoever views the pictures.
TEST_F(CashBankScreenTest, Pictures) {
    seedEverything();
    // The shell opens on the page the store names, so the index is set before any shell is built.
    store->setNavIndex(navIndexOf(ModuleId::CashBank));
    for (bool dark : {false, true}) {
        const char* theme = dark ? "dark" : "light";
        for (int width : {420, 900, 1400}) {
            auto host = std::make_unique<QWidget>();
            AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
            auto* shell = new AppShell(*store, host.get());
            host->resize(width, 900);
            shell->resize(width, 900);
            host->show();
            settle();
            ASSERT_TRUE(host->findChild<CashBankScreen*>());
            grabTo(*host, QStringLiteral("cash_bank_shell_%1_%2").arg(width).arg(theme));
        }
        for (int width : {380, 860, 1240}) {
            auto s = screen(width, dark);
            for (int tab = 0; tab < 4; ++tab) {
                s->tabs()->setCurrentIndex(tab);
                settle();
                grabTo(*s, QStringLiteral("cash_bank_tab%1_%2_%3").arg(tab).arg(width).arg(theme));
            }
        }
        // The empty registers.
        {
            // A second store keeps the seeded one intact for the dialogs below. It is declared
            // before the screen, so the screen is destroyed first.
            auto clean = loadedStore();
            auto s = std::make_unique<CashBankScreen>(*clean);
            AppTheme::applyTo(s.get(), dark ? AppTheme::dark() : AppTheme::light());
            s->resize(860, 700);
            s->show();
            for (int tab : {1, 2}) {
                s->tabs()->setCurrentIndex(tab);
                settle();
                grabTo(*s, QStringLiteral("cash_bank_empty%1_%2").arg(tab).arg(theme));
            }
        }
        for (int width : {380, 860, 1240}) {
            auto host = std::make_unique<QWidget>();
            AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
            host->resize(width, 760);
            // The host owns this screen, so the plain pointer that the lambdas below copy is good
            // until the end of this width's pass.
            auto* s = new CashBankScreen(*store, host.get());
            s->resize(width, 760);
            host->show();
            settle();
            const std::pair<const char*, std::function<void()>> dialogs[] = {
                {"bank", [s] { s->openAddBankDialog(); }},
                {"transfer", [s] { s->openTransferDialog(); }},
                {"adjust", [s] { s->openCashAdjustDialog(); }},
                {"cheque", [s] { s->openAddChequeDialog(); }},
                {"loan", [s] { s->openAddLoanDialog(); }},
                {"emi", [s] { s->openRecordEmiDialog("loan_1"); }},
            };
            for (const auto& [name, open] : dialogs) {
                open();
                settle();
                auto* d = s->openDialog();
                ASSERT_TRUE(d) << name;
                // An unreadable amount is typed so that the picture includes the message under the
                // field.
                if (QString(name) == "adjust") type(d, "amountField", "nan");
                settle();
                d->grab().save(screenGalleryDir() + QStringLiteral("/cash_bank_dialog_%1_%2_%3.png").arg(name).arg(width).arg(theme));
                // Each dialog is closed before the next is opened, so openDialog() gives the one
                // just asked for and not the last.
                d->reject();
                settle();
            }
        }
    }
}
