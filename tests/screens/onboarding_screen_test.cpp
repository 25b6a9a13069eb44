/*
 * Drives the real onboarding screen over a loaded store, with text, clicks and keys going in at
 * the widgets and results read back from the store, the message labels and the focus. A submit
 * runs the form's checks first: if one fails, the messages show and the store still needs
 * onboarding; if all pass, the firm and its opening cash are saved. Other tests cover the layout
 * breakpoint, the sign-in and restore entry points and the refusal of a damaged backup. Keyboard
 * tests have to activate the host window first, since Qt reports no focus widget without an active
 * window.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "combo_popup_check.h"
#include "screen_test_store.h"
#include "screens/entry_points.h"
#include "screens/onboarding/onboarding_screen.h"
#include "screens/settings/backup_file_actions.h"
#include "widgets/message_bar.h"
#include "theme/app_theme.h"

namespace {

// Gives each test a fresh store that still needs onboarding and a shown host widget holding the
// screen. The screen has no layout around it, so a test that resizes the host must resize the
// screen as well.
class OnboardingTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = loadedStore(false);
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(900, 1200);
        screen = new OnboardingScreen(*store, host.get());
        screen->resize(host->size());
        host->show();
        settle();
    }
    void TearDown() override {
        // Destroys the screen, a child of the host, while the store it was built on still exists.
        // The handlers are reset because a test may have installed lambdas that refer to its own
        // local variables.
        host.reset();
        EntryPoints::resetHandlers();
    }
    // Declared before the host so that it is destroyed after it, even if TearDown hasn't run.
    std::unique_ptr<AppStore> store;
    std::unique_ptr<QWidget> host;
    // Owned by the host; the pointer dangles once the host is reset.
    OnboardingScreen* screen = nullptr;
};

TEST_F(OnboardingTest, TheWorkedExampleCreatesTheFirmAndTheOpeningCash) {
    ASSERT_TRUE(store->needsOnboarding());
    grabTo(*host, QStringLiteral("onboarding_light"));
    screen->businessNameField()->setText(QStringLiteral("  Sri Lakshmi Traders & Co. "));
    screen->emailField()->setText(QStringLiteral("owner@srilakshmi.in"));
    // Typed key by key, leading blank included, as a user would. The code 36 selects Telangana in
    // the state box while typing, before anything is submitted.
    QTest::keyClicks(screen->gstinField(), QStringLiteral(" 36abcde1234f1z5"));
    EXPECT_EQ(screen->stateBox()->currentText(), QStringLiteral("Telangana"));
    screen->openingCashField()->setText(QStringLiteral("5000"));
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    EXPECT_FALSE(store->needsOnboarding());
    const auto firm = store->activeFirm();
    EXPECT_EQ(firm->name, QStringLiteral("Sri Lakshmi Traders & Co."));
    EXPECT_EQ(firm->gstin, QStringLiteral("36ABCDE1234F1Z5"));
    EXPECT_EQ(firm->stateCode, QStringLiteral("36"));
    EXPECT_EQ(firm->state, QStringLiteral("Telangana"));
    // The slug is lower case, with the run " & " reduced to one hyphen and the final dot dropped,
    // so no doubled or trailing hyphen is left.
    EXPECT_EQ(firm->onlineStoreSlug, QStringLiteral("sri-lakshmi-traders-co"));
    EXPECT_EQ(firm->gstRegType, QStringLiteral("Regular"));
    const auto cash = store->cashAdjustments();
    // The opening cash becomes a single cash adjustment under a fixed id, not a field of the firm.
    ASSERT_EQ(cash.size(), 1u);
    EXPECT_EQ(cash[0]->id, QStringLiteral("ca_opening"));
    EXPECT_DOUBLE_EQ(cash[0]->amount, 5000);
    EXPECT_FALSE(screen->busy());
}

TEST_F(OnboardingTest, InvalidSubmitShowsTheMessagesAndSavesNothing) {
    screen->businessNameField()->setText(QStringLiteral("   "));
    // Two fields are wrong at once, and both messages have to appear: the checks don't stop at the
    // first failure.
    screen->emailField()->setText(QStringLiteral("owner@shop"));
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    EXPECT_TRUE(store->needsOnboarding());
    EXPECT_EQ(screen->businessNameMessage()->text(), QStringLiteral("Enter your business name"));
    EXPECT_EQ(screen->emailMessage()->text(), QStringLiteral("Enter a valid email ID"));
    // The button must stay usable after a refusal, otherwise the form couldn't be corrected and
    // sent again.
    EXPECT_TRUE(screen->startButton()->isEnabled());
    grabTo(*host, QStringLiteral("onboarding_invalid"));
}

TEST_F(OnboardingTest, OpeningCashThatIsNoNumberIsRefusedAndNothingIsSaved) {
    screen->businessNameField()->setText(QStringLiteral("Sri Test Traders"));
    screen->emailField()->setText(QStringLiteral("owner@sritest.in"));
    // Name and email are valid here, so the opening cash alone causes the refusal.
    screen->openingCashField()->setText(QStringLiteral("abc"));
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    EXPECT_TRUE(store->needsOnboarding());
    EXPECT_TRUE(store->cashAdjustments().empty());
    EXPECT_FALSE(screen->openingCashMessage()->isHidden());
    EXPECT_EQ(screen->openingCashMessage()->text(), QStringLiteral("Enter the opening cash in digits, e.g. 5000"));
    EXPECT_EQ(screen->openingCashField()->text(), QStringLiteral("abc")) << "what was typed stays to be corrected";
    // Correcting the one field and clicking again must succeed, and the store then holds one
    // adjustment of 750, with nothing left from the refused attempt.
    screen->openingCashField()->setText(QStringLiteral("750"));
    QTest::mouseClick(screen->startButton(), Qt::LeftButton);
    EXPECT_FALSE(store->needsOnboarding());
    ASSERT_EQ(store->cashAdjustments().size(), 1u);
    EXPECT_DOUBLE_EQ(store->cashAdjustments()[0]->amount, 750);
}

TEST_F(OnboardingTest, StoreNotificationsKeepWhatIsTyped) {
    screen->businessNameField()->setText(QStringLiteral("Half typed"));
    screen->businessNameField()->setFocus();
    // Both calls change the store while the form is half filled. A screen that rebuilt itself on
    // such a change would lose the text.
    store->setNavIndex(3);
    store->toggleThemeMode();
    EXPECT_EQ(screen->businessNameField()->text(), QStringLiteral("Half typed"));
}

TEST_F(OnboardingTest, AGstinOfAnUnknownCodeLeavesTheChosenState) {
    screen->stateBox()->setCurrentText(QStringLiteral("Karnataka"));
    // 25 belongs to no listed state, so the box keeps the choice made by hand. Emptying the field
    // keeps it too, and the known code 28 then replaces it.
    QTest::keyClicks(screen->gstinField(), QStringLiteral("25ABCDE"));
    EXPECT_EQ(screen->selectedState(), QStringLiteral("Karnataka"));
    screen->gstinField()->clear();
    EXPECT_EQ(screen->selectedState(), QStringLiteral("Karnataka"));
    QTest::keyClicks(screen->gstinField(), QStringLiteral("28"));
    EXPECT_EQ(screen->selectedState(), QStringLiteral("Andhra Pradesh (Old)"));
}

TEST_F(OnboardingTest, SkipEndsOnboardingWithTheCleanFirm) {
    QTest::mouseClick(screen->skipButton(), Qt::LeftButton);
    EXPECT_FALSE(store->needsOnboarding());
    // Skipping leaves an active firm under its default name, so the rest of the program still has
    // one to work with.
    EXPECT_EQ(store->activeFirm()->name, QStringLiteral("My Business"));
}

TEST_F(OnboardingTest, SignInAndRestoreOpenTheirDialogs) {
    int signIns = 0;
    std::vector<bool> restores;
    // The handlers are replaced by recorders, so no dialog opens and the test can't block in one.
    EntryPoints::handlers().showAuthDialog = [&](QWidget*, AppStore&, bool) { ++signIns; };
    EntryPoints::handlers().restoreBackupFromFile = [&](QWidget*, AppStore&, bool fresh) { restores.push_back(fresh); };
    QTest::mouseClick(screen->signInButton(), Qt::LeftButton);
    QTest::mouseClick(screen->restoreButton(), Qt::LeftButton);
    EXPECT_EQ(signIns, 1);
    // Compares the whole list, so it proves one call and also that the flag for a fresh start was
    // passed as true.
    EXPECT_EQ(restores, std::vector<bool>{true});
}

TEST_F(OnboardingTest, PairsStackBelowTheirBreakpointOfTheContentWidth) {
    // Across widths where the page's scroll bar comes and goes, the pairs follow the content width alone.
    bool saw519 = false, saw520 = false;
    // One pixel at a time, so that the content width can't jump over the breakpoint: a content
    // width of 519 must stack the pairs and 520 must put them side by side.
    for (int width = 550; width <= 580; ++width) {
        host->resize(width, 900);
        screen->resize(host->size());
        settle();
        const int content = screen->contentWidth();
        saw519 |= content == 519;
        saw520 |= content == 520;
        EXPECT_EQ(screen->pairsSideBySide(), content >= 520) << "window " << width << ", content " << content;
        // The content must be more than 40 pixels narrower than the window, which shows that the
        // scroll bar's width is taken off as well.
        EXPECT_LT(content, width - 40) << "the scroll bar must count";
    }
    // Without this the loop could pass while never meeting the two widths on either side of the
    // breakpoint.
    EXPECT_TRUE(saw519 && saw520);
    host->resize(480, 1600);
    screen->resize(host->size());
    settle();
    EXPECT_FALSE(screen->restoreTextsBeside());
    grabTo(*host, QStringLiteral("onboarding_narrow"));
    // Theme and size change together on the living screen, which must go back to side by side
    // without being rebuilt.
    AppTheme::applyTo(host.get(), AppTheme::dark());
    host->resize(900, 1200);
    screen->resize(host->size());
    settle();
    EXPECT_TRUE(screen->pairsSideBySide());
    grabTo(*host, QStringLiteral("onboarding_dark"));
}

TEST_F(OnboardingTest, NamesAndGstinAreCapitalisedAsTyped) {
    QTest::keyClicks(screen->businessNameField(), QStringLiteral("sri test traders"));
    QTest::keyClicks(screen->ownerNameField(), QStringLiteral("anu rao"));
    // The letters are raised as they arrive and the digits pass through, so the field already
    // shows the form that will be saved.
    QTest::keyClicks(screen->gstinField(), QStringLiteral("29abcde1234f1z5"));
    EXPECT_EQ(screen->businessNameField()->text(), "Sri Test Traders");
    EXPECT_EQ(screen->ownerNameField()->text(), "Anu Rao");
    EXPECT_EQ(screen->gstinField()->text(), "29ABCDE1234F1Z5");
}

}  // namespace

namespace {

TEST_F(OnboardingTest, BusinessTypePopupShowsEveryEntry) {
    auto* type = screen->findChild<QComboBox*>(QStringLiteral("businessType"));
    ASSERT_NE(type, nullptr);
    // Checked with the first and then the last entry selected, because a popup may be placed
    // according to the current entry.
    type->setCurrentIndex(0);
    EXPECT_TRUE(popupShowsEveryEntry(type));
    type->setCurrentIndex(type->count() - 1);
    EXPECT_TRUE(popupShowsEveryEntry(type));
}

}  // namespace

TEST_F(OnboardingTest, ADeeplyNestedBackupIsRefusedByTheOnboardingRestore) {
    QTemporaryDir dir;
    QFile file(dir.filePath("deep.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Well-formed at the start but with 200000 arrays inside each other where the firm's name
    // belongs, far deeper than a JSON reader that limits nesting accepts.
    const std::string deep = R"({"firms":[{"id":"f","name":)" + std::string(200000, '[') + std::string(200000, ']') + "}]}";
    file.write(deep.data(), qint64(deep.size()));
    // Closing writes out the buffer; the restore opens the file again by its path and needs all of
    // it there.
    file.close();
    const QString firmBefore = store->activeFirm()->name;
    bool asked = false;
    QTimer answer;
    // A modal question would stop the test inside restorePath(). The timer still fires in the
    // dialog's own event loop, notes that a question was asked and closes it.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                asked = true;
                box->close();
            }
    });
    answer.start(10);
    BackupFileActions::restorePath(screen, *store, file.fileName(), true);
    QString message;
    // The outcome may arrive after the call returns, so wait up to 10 seconds for a message bar
    // with text. The result of the wait isn't used: on a timeout the message stays empty and the
    // check below fails.
    QTest::qWaitFor([&] {
        for (auto* bar : host->findChildren<MessageBar*>()) message = bar->text();
        return !message.isEmpty();
    }, 10000);
    EXPECT_TRUE(message.startsWith("Restore failed: ")) << message.toStdString();
    // The file has to be refused before the user is asked to confirm anything, and the store must
    // be left as it was.
    EXPECT_FALSE(asked);
    EXPECT_TRUE(store->needsOnboarding());
    EXPECT_EQ(store->activeFirm()->name, firmBefore);
}

// The page opens ready for typing: the shop's name has the keyboard, and Tab goes from field to
// field without stopping on the scroll area around them.
TEST_F(OnboardingTest, TheShopNameHasTheKeyboardAndTabSkipsTheScrollArea) {
    // Focus belongs to the active window; without this focusWidget() would be null.
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("businessName"));
    // Each key goes to whichever widget has the focus at that moment, so the loop follows the Tab
    // chain for 30 steps.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Stops here on lost focus, since the next lines and the next round use the pointer.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_FALSE(QApplication::focusWidget()->inherits("QAbstractScrollArea"))
            << "press " << i << " stopped on a scroll area";
    }
}

// Enter in any field is "Start Using"; a refused Enter shows the same messages, saves nothing and puts
// the keyboard on the first field to correct.
TEST_F(OnboardingTest, EnterInAFieldSubmitsTheFormWithTheSameChecks) {
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    ASSERT_EQ(QApplication::focusWidget(), screen->businessNameField());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ravi stores"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // business type
    // Enter is pressed on the business type box, which must submit the form instead of keeping the
    // key for itself. The name is filled in and the email is empty, so the email is the first
    // field to correct.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(store->needsOnboarding());
    EXPECT_FALSE(screen->emailMessage()->isHidden());
    EXPECT_EQ(screen->emailMessage()->text(), QStringLiteral("Enter your email ID"));
    EXPECT_TRUE(screen->businessNameMessage()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), screen->emailField()) << "the keyboard goes to the field to correct";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ravi@stores.in"));
    // Carries on from where the refusal left the focus, so the form is finished by keyboard alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(store->needsOnboarding());
    ASSERT_TRUE(store->activeFirm());
    EXPECT_EQ(store->activeFirm()->name, QStringLiteral("Ravi Stores"));
}

TEST_F(OnboardingTest, EnterInEachFieldRunsTheChecks) {
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QWidget* fields[] = {screen->businessNameField(), screen->businessTypeBox(), screen->emailField(),
                         screen->gstinField(),        screen->stateBox(),        screen->openingCashField()};
    for (QWidget* field : fields) {
        // The name stays empty, so every submit is refused with this message. Hiding it first
        // makes each round prove its own submit rather than see the message of the round before.
        screen->businessNameMessage()->hide();
        // The previous refusal moved the focus to the name field, so it has to be set again for
        // each field.
        field->setFocus();
        // Key_Enter is the keypad's key; the test above uses Key_Return, so both are covered.
        QTest::keyClick(field, Qt::Key_Enter);
        EXPECT_FALSE(screen->businessNameMessage()->isHidden()) << field->objectName().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), screen->businessNameField()) << field->objectName().toStdString();
    }
    EXPECT_TRUE(store->needsOnboarding());
}
