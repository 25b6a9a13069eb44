// Wiring of the payment dialog over the store, and pictures of it in both themes at each width
// (build/gallery/screens/payment_dialog_*.png).
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCalendarWidget>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "screens/entry_points.h"
#include "screens/payments/payment_dialog.h"
#include "widgets/date_field.h"
#include "screens/shell/shell_sheets.h"
#include "theme/app_theme.h"
#include "screens/transaction_books.h"

namespace {

class PaymentDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Entry point handlers are shared by the whole process, so one replaced by an earlier test
        // would otherwise still be in force here.
        EntryPoints::resetHandlers();
        store = loadedStore();
        seedTransactionBooks(*store);
        window = std::make_unique<QWidget>();
        AppTheme::applyTo(window.get(), AppTheme::light());
        window->resize(1280, 860);
        window->show();
    }
    // Overlays are top-level widgets, so one left open would be found by the next test's
    // openDialog. They are rejected first, then pending events run, then deferred deletions are
    // delivered explicitly. The parent window goes last, once the dialogs are finished with it.
    void TearDown() override {
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<ModalOverlay*>(w)) o->reject();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }
    // Pending events run first, so a dialog opened through a queued call has time to appear. The
    // visibility check skips dialogs that are closed but not yet deleted. The result is null when
    // none is showing.
    static PaymentDialog* openDialog() {
        settle();
        for (auto* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<PaymentDialog*>(w); d && d->isVisible()) return d;
        return nullptr;
    }
    // The search goes by object name and type through the whole tree below root, and gives null if
    // either does not match. Renaming a widget in the dialog therefore breaks these tests.
    template <class T>
    static T* child(QWidget* root, const char* name) {
        return root->findChild<T*>(QString::fromLatin1(name));
    }

    // Members are destroyed in reverse order, so the store, declared first, outlives the window
    // and any dialogs that still refer to it.
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> window;
};

TEST_F(PaymentDialogTest, TheEntryPointOpensTheDialogOverTheStore) {
    EntryPoints::showPaymentDialog(window.get(), *store, "payment_in");
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(child<QLabel>(dialog, "paymentTitle")->text(), "Record Payment In");
    EXPECT_EQ(child<QPushButton>(dialog, "saveButton")->text(), "Save Receipt");
}

TEST_F(PaymentDialogTest, TheQuickCreatePaymentInTileOpensTheDialog) {
    auto* sheet = openQuickCreateSheet(window.get(), *store);
    QuickTile* tile = nullptr;
    // The tile is found by its visible text, so changing that label means changing this test too.
    for (auto* t : sheet->findChildren<QuickTile*>())
        if (t->text() == "Payment In") tile = t;
    ASSERT_TRUE(tile);
    tile->click();
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->model().paymentType(), "payment_in");
    EXPECT_FALSE(dialog->model().allocations().size());
}

// The seeded inv_1 has 700 due, and the dialog opens with it ticked and the amount filled in.
// Saving without typing anything must be enough to mark it paid.
TEST_F(PaymentDialogTest, ASettleRequestOpensOnTheDocumentWithItsWholeBalance) {
    const auto doc = store->data().documents.find("inv_1");
    ASSERT_TRUE(doc);
    EntryPoints::showPaymentDialog(window.get(), *store, EntryPoints::PaymentRequest{"payment_in", *doc, std::nullopt});
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(child<QComboBox>(dialog, "partyChoice")->currentText(), "Sunrise Books");
    EXPECT_EQ(child<QLineEdit>(dialog, "amountField")->text(), "700.00");
    EXPECT_TRUE(dialog->model().isTicked("inv_1"));
    dialog->save();
    settle();
    // The document is looked up again because the pointer fetched before the save may still show
    // the old record.
    EXPECT_EQ(store->data().documents.find("inv_1")->status, "paid");
}

TEST_F(PaymentDialogTest, APartyRequestPreselectsTheParty) {
    EntryPoints::showPaymentDialog(window.get(), *store, EntryPoints::PaymentRequest{"payment_in", std::nullopt, "p_2"});
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(child<QComboBox>(dialog, "partyChoice")->currentText(), "Lotus Traders");
}

TEST_F(PaymentDialogTest, ADoublePressRecordsOnePaymentAndAnswersOnce) {
    std::vector<std::optional<bool>> results;
    const auto before = store->payments().size();
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, QStringLiteral("p_1"),
                                       [&](std::optional<bool> r) { results.push_back(r); });
    // QPointer turns null when the dialog is deleted. The click may already have closed it, so the
    // second save is called only if the object still exists. Deferred deletions are then delivered
    // by hand, so the final check can see that the dialog is gone.
    QPointer<PaymentDialog> alive(dialog);
    auto* amount = child<QLineEdit>(dialog, "amountField");
    QTest::keyClicks(amount, "250");
    auto* save = child<QPushButton>(dialog, "saveButton");
    QTest::mouseClick(save, Qt::LeftButton);
    if (alive) dialog->save();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(store->payments().size(), before + 1);
    EXPECT_DOUBLE_EQ(store->payments().front()->amount, 250);
    // One stored payment is not enough: the callback must also have run exactly once, with true
    // for saved.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], true);
    EXPECT_FALSE(alive);
}

TEST_F(PaymentDialogTest, AnAmountOfInfIsRefusedWithTheMessageAndTheDialogStays) {
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, QStringLiteral("p_1"));
    auto* amount = child<QLineEdit>(dialog, "amountField");
    // The field lets letters through, so the model has to judge the text. The hint appears while
    // typing, before save is pressed.
    QTest::keyClicks(amount, "inf");
    EXPECT_TRUE(child<QLabel>(dialog, "amountHint")->isVisibleTo(dialog));
    QTest::mouseClick(child<QPushButton>(dialog, "saveButton"), Qt::LeftButton);
    EXPECT_EQ(dialog->lastMessage(), "Select a party and valid amount");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(store->payments().empty());
    EXPECT_EQ(amount->text(), "inf");
}

TEST_F(PaymentDialogTest, ClickingARowTicksItAndRewritesTheAmount) {
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, QStringLiteral("p_1"));
    // Pending layout work has to finish first, or the row rectangle read below could be out of
    // date and the click would miss.
    settle();
    auto* list = child<QListView>(dialog, "openDocsList");
    ASSERT_TRUE(list->isVisibleTo(dialog));
    EXPECT_EQ(child<QLabel>(dialog, "openDocsHeading")->text(), "Link to Open Invoices (2)");
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // Item views receive mouse events on their viewport, so the click goes there and not to the
    // list itself. Row 0 is the newer inv_2 with 600 due. The second click at the same point
    // unticks it and leaves the amount at 600.00.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(child<QLineEdit>(dialog, "amountField")->text(), "600.00");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(child<QLineEdit>(dialog, "amountField")->text(), "600.00");
    EXPECT_TRUE(dialog->model().allocations().empty());
}

TEST_F(PaymentDialogTest, AutoLinkThenSaveSettlesTheNewerFirst) {
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, QStringLiteral("p_1"));
    QTest::keyClicks(child<QLineEdit>(dialog, "amountField"), "1000");
    QTest::mouseClick(child<QPushButton>(dialog, "autoLinkButton"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>(dialog, "allocationSummary")->text(), "Settles ₹1,000.00 of 2 document(s)");
    // Return in the amount field saves just as the button does. Auto-Link had given inv_2 its full
    // 600 and inv_1 the remaining 400 of its 700.
    QTest::keyClick(child<QLineEdit>(dialog, "amountField"), Qt::Key_Return);
    settle();
    ASSERT_EQ(store->payments().size(), 1u);
    const auto& linked = store->payments().front()->linkedDocIds;
    EXPECT_DOUBLE_EQ(linked.value("inv_2"), 600);
    EXPECT_DOUBLE_EQ(linked.value("inv_1"), 400);
}

TEST_F(PaymentDialogTest, CashHidesTheBankChoiceAndTheChequeModeRenamesTheReference) {
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_out", std::nullopt, QStringLiteral("s_1"));
    auto* mode = child<QComboBox>(dialog, "modeChoice");
    auto* bank = child<QComboBox>(dialog, "bankChoice");
    EXPECT_TRUE(bank->isVisibleTo(dialog));
    EXPECT_EQ(bank->currentText(), "HDFC Current");
    // setCurrentText selects the matching item and emits the change signals, but not activated.
    // The dialog must therefore follow the mode's current value, or the bank choice would not hide
    // here.
    mode->setCurrentText("Cash");
    EXPECT_FALSE(bank->isVisibleTo(dialog));
    mode->setCurrentText("Cheque");
    EXPECT_TRUE(bank->isVisibleTo(dialog));
    EXPECT_EQ(child<QLineEdit>(dialog, "referenceField")->accessibleName(), "Cheque Number");
}

// The callback has three outcomes: true after a save, false for Cancel, and no value for Escape. A
// caller can thus tell an explicit refusal from a dialog that was merely dismissed.
TEST_F(PaymentDialogTest, CancelAnswersFalseAndEscapeAnswersNothing) {
    std::vector<std::optional<bool>> results;
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, std::nullopt,
                                       [&](std::optional<bool> r) { results.push_back(r); });
    QTest::mouseClick(child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
    dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, std::nullopt,
                                 [&](std::optional<bool> r) { results.push_back(r); });
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0], false);
    EXPECT_EQ(results[1], std::nullopt);
    EXPECT_TRUE(store->payments().empty());
}

TEST_F(PaymentDialogTest, ChangingThePartyInTheChoiceClearsTheLinks) {
    auto* dialog = PaymentDialog::show(window.get(), *store, "payment_in", std::nullopt, QStringLiteral("p_1"));
    // The tick is made on the model, past the widgets. The amount field reads 600.00 at the end
    // because changing the party makes the dialog show the model's state again.
    dialog->model().setTicked("inv_2", true);
    auto* party = child<QComboBox>(dialog, "partyChoice");
    EXPECT_EQ(party->currentText(), "Sunrise Books");
    const int lotus = party->findData("p_2");
    party->setCurrentIndex(lotus);
    // Qt emits activated only when the user picks an item, not when setCurrentIndex is called, so
    // the signal is sent by hand to imitate the choice.
    emit party->activated(lotus);
    EXPECT_TRUE(dialog->model().allocations().empty());
    // The list is hidden because p_2 has no open documents in the seeded books.
    EXPECT_FALSE(child<QListView>(dialog, "openDocsList")->isVisibleTo(dialog));
    EXPECT_EQ(child<QLineEdit>(dialog, "amountField")->text(), "600.00");
}

struct PictureCase {
    const char* name;
    int width;
    bool dark;
    const char* type;
    // The default height lets most cases leave it out; in_short_window overrides it with 520 to
    // picture the dialog where vertical space is tight.
    int height = 860;
};

class PaymentDialogPictures : public ::testing::TestWithParam<PictureCase> {};

// The picture is written for people to look at and is not compared with a reference. The test
// fails if the file cannot be saved, not if the look changes.
TEST_P(PaymentDialogPictures, GrabsTheDialog) {
    const auto& c = GetParam();
    auto store = loadedStore();
    seedTransactionBooks(*store);
    // The window is declared after the store, so it is destroyed first. The dialog is rejected
    // before either goes out of scope.
    QWidget window;
    AppTheme::applyTo(&window, c.dark ? AppTheme::dark() : AppTheme::light());
    window.resize(c.width, c.height);
    window.show();
    const bool in = QString(c.type) == "payment_in";
    auto* dialog = PaymentDialog::show(&window, *store, c.type, std::nullopt, QString(in ? "p_1" : "s_1"));
    if (in) {
        dialog->model().amountText = "1000";
        dialog->model().autoAllocate();
    }
    // The model was changed directly, so the widgets must be refreshed before grabbing or the
    // picture would show the opening values.
    dialog->refresh();
    settle();
    EXPECT_TRUE(dialog->grab().save(screenGalleryDir() + QStringLiteral("/payment_dialog_%1.png").arg(c.name)));
    dialog->reject();
    settle();
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PaymentDialogPictures,
    ::testing::Values(PictureCase{"in_phone_light", 420, false, "payment_in"},
                      PictureCase{"in_phone_dark", 420, true, "payment_in"},
                      PictureCase{"in_tablet_light", 900, false, "payment_in"},
                      PictureCase{"in_tablet_dark", 900, true, "payment_in"},
                      PictureCase{"out_desktop_light", 1280, false, "payment_out"},
                      PictureCase{"out_desktop_dark", 1280, true, "payment_out"},
                      PictureCase{"in_short_window", 1280, false, "payment_in", 520}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The date reads as a text field, with no square spin or drop-down button beside it, and a date
// picked in its calendar becomes the payment's date.
TEST_F(PaymentDialogTest, TheDateIsAThemedFieldWithoutAStrayButton) {
    EntryPoints::showPaymentDialog(window.get(), *store, "payment_in");
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChildren<QAbstractSpinBox*>().isEmpty()) << "a spin box draws its own buttons";
    auto* field = child<DateField>(dialog, "dateField");
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->property("themeRole").toString(), QStringLiteral("dateField"));
    // The field's rectangle is converted to dialog coordinates, so the check catches a field that
    // is laid out partly outside the dialog.
    const QRect r(field->mapTo(dialog, QPoint(0, 0)), field->size());
    EXPECT_TRUE(dialog->rect().contains(r));
    field->openPicker();
    settle();
    ASSERT_TRUE(field->picker());
    // Three days earlier differs from the opening date, so the final checks cannot pass unless the
    // pick took effect.
    const QDate picked = field->date().addDays(-3);
    field->picker()->setSelectedDate(picked);
    // setSelectedDate does not emit clicked, the signal a real mouse pick sends, so it is emitted
    // here as well.
    emit field->picker()->clicked(picked);
    settle();
    EXPECT_EQ(field->date(), picked);
    EXPECT_EQ(dialog->model().date.date(), picked);
}
