/*
 * Drives the cloud sign-in dialog against a store whose cloud side is a double: it records each
 * request as text and can be told to fail. A test opens the dialog over a host window, fills its
 * fields, submits, and then lets queued events run before it looks at results. Outcomes are read
 * in three places: the dialog's own error text, the last message bar in the host window, and the
 * recorded calls. Refusals of input are checked without running events, so they have to be
 * reported synchronously.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "screens/screen_test_store.h"
#include "screens/entry_points.h"
#include "screens/settings/auth_dialog.h"
#include "state/doubles/store_rig.h"
#include "theme/app_theme.h"
#include "widgets/message_bar.h"

namespace {
const char* kBooks = R"({"needsOnboarding":false,"firms":[{"id":"firm_1","name":"Ravi Stores","email":" ravi@shop.in "}]})";

class AuthDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backup folder is set before init, so any safety copy written from loading onwards
        // lands in the temporary directory.
        rig.store->setSafetyBackupFolder(dir.filePath("backups"));
        rig->init();
        host = std::make_unique<QWidget>();
        AppTheme::applyTo(host.get(), AppTheme::light());
        host->resize(900, 700);
        host->show();
    }
    // The host goes first, while the store that its dialogs refer to still exists. The entry point
    // handlers are static state and are reset so that the next test does not inherit them.
    void TearDown() override {
        host.reset();
        EntryPoints::resetHandlers();
    }
    // Returns a plain pointer to a dialog that may be gone after a successful submit. Tests that
    // look at it afterwards hold it in a QPointer, which turns null on deletion.
    SupabaseAuthDialog* open(bool signUp = false) {
        auto* d = SupabaseAuthDialog::show(host.get(), *rig, signUp);
        settle();
        return d;
    }
    template <class T>
    static T* find(QWidget* d, const char* name) {
        return d->findChild<T*>(QString::fromLatin1(name));
    }
    // Takes the last bar in child order, which is the newest when bars are added one after the
    // other. With no bar it gives an empty string, so a comparison with an expected text fails
    // instead of crashing.
    QString lastMessage() const {
        const auto bars = host->window()->findChildren<MessageBar*>();
        return bars.isEmpty() ? QString() : bars.last()->text();
    }
    // Declared before the rig, so the directory is removed only after the store that writes into
    // it is destroyed.
    QTemporaryDir dir;
    StoreRig rig{std::string(kBooks)};
    std::unique_ptr<QWidget> host;
};
}  // namespace

TEST(AuthDialogInput, RefusesWhatCannotBeSent) {
    struct Case {
        const char* email;
        const char* password;
        const char* error;
    };
    // Each refused row breaks one rule: no dot in the domain, a space inside the address, no
    // address, or five characters where six are enough.
    const Case cases[] = {
        {"ravi@shop.in", "123456", ""},
        {"ravi@shop", "123456", "Enter a valid email ID."},
        {"ravi shop@x.in", "123456", "Enter a valid email ID."},
        {"", "123456", "Enter a valid email ID."},
        {"ravi@shop.in", "12345", "Password must be at least 6 characters."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SupabaseAuthDialog::inputError(c.email, c.password), QString::fromLatin1(c.error)) << c.email;
}

TEST_F(AuthDialogTest, SignsInFromTheDialogWithTheTrimmedEmail) {
    auto* d = open();
    EXPECT_EQ(find<QLineEdit>(d, "emailField")->text(), "ravi@shop.in");
    EXPECT_EQ(find<QLabel>(d, "dialogTitle")->text(), "Sign In with Email");
    EXPECT_TRUE(find<QPushButton>(d, "forgotButton")->isVisible());
    grabTo(*d, "auth_dialog_sign_in_light");
    // Replaces the prefilled address. The spaces must be gone both from the recorded call and from
    // the message.
    find<QLineEdit>(d, "emailField")->setText("  owner@ravi.in ");
    QTest::keyClicks(find<QLineEdit>(d, "passwordField"), "secret");
    QTest::keyClick(find<QLineEdit>(d, "passwordField"), Qt::Key_Return);
    settle();
    EXPECT_TRUE(rig.cloud->calls.contains("signIn owner@ravi.in"));
    EXPECT_TRUE(rig->isSupabaseSignedIn());
    EXPECT_EQ(lastMessage(), "Signed in as owner@ravi.in! Live cloud sync active.");
}

TEST_F(AuthDialogTest, AFailureStaysInTheDialog) {
    // Set before submitting, so the sign-in request is the one answered with this error.
    rig.cloud->failWith = SyncError::backend("Invalid login credentials");
    QPointer<SupabaseAuthDialog> d = open();
    find<QLineEdit>(d, "passwordField")->setText("secret1");
    QTest::mouseClick(find<QPushButton>(d, "submitButton"), Qt::LeftButton);
    settle();
    // The QPointer would be null had the failure closed the dialog. The button must be enabled
    // again so that the user can retry.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->errorText(), "Invalid login credentials");
    EXPECT_FALSE(d->isBusy());
    EXPECT_TRUE(find<QPushButton>(d, "submitButton")->isEnabled());
    grabTo(*d, "auth_dialog_error_light");
    d->close();
}

TEST_F(AuthDialogTest, ShortPasswordCallsNothing) {
    QPointer<SupabaseAuthDialog> d = open();
    find<QLineEdit>(d, "passwordField")->setText("12345");
    d->submit();
    EXPECT_EQ(d->errorText(), "Password must be at least 6 characters.");
    // The calls are joined because a list's contains compares whole entries, while here any entry
    // holding "signIn" must be found.
    EXPECT_FALSE(rig.cloud->calls.join(",").contains("signIn"));
    d->close();
}

TEST_F(AuthDialogTest, CreateAccountModeAndSwitchingBack) {
    QPointer<SupabaseAuthDialog> d = open(true);
    EXPECT_EQ(find<QLabel>(d, "dialogTitle")->text(), "Create Tamberlo Cloud Account");
    EXPECT_FALSE(find<QPushButton>(d, "forgotButton")->isVisible());
    AppTheme::applyTo(d, AppTheme::dark());
    grabTo(*d, "auth_dialog_sign_up_dark");
    find<QLineEdit>(d, "passwordField")->setText("secret1");
    d->submit();
    settle();
    // A created account closes the dialog but leaves the user signed out, because the address has
    // to be confirmed first.
    EXPECT_FALSE(d);
    EXPECT_FALSE(rig->isSupabaseSignedIn());
    EXPECT_EQ(lastMessage(), "Verification link sent to ravi@shop.in. Confirm your email, then sign in.");

    QPointer<SupabaseAuthDialog> again = open(true);
    QTest::mouseClick(find<QPushButton>(again, "signInSegment"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>(again, "dialogTitle")->text(), "Sign In with Email");
    EXPECT_TRUE(find<QPushButton>(again, "forgotButton")->isVisible());
    again->close();
}

TEST_F(AuthDialogTest, ForgotPasswordNeedsAnAddressAndStaysOpen) {
    QPointer<SupabaseAuthDialog> d = open();
    // "ravi" is not an address, so the request stops at the error. The second try has a full
    // address and succeeds, yet the dialog stays open for signing in.
    find<QLineEdit>(d, "emailField")->setText("ravi");
    d->forgotPassword();
    EXPECT_EQ(d->errorText(), "Enter your email ID first.");
    find<QLineEdit>(d, "emailField")->setText(" ravi@shop.in ");
    d->forgotPassword();
    settle();
    ASSERT_TRUE(d);
    EXPECT_TRUE(rig.cloud->calls.contains("reset ravi@shop.in"));
    EXPECT_EQ(lastMessage(), "Password reset email sent to ravi@shop.in");
    d->close();
}

TEST_F(AuthDialogTest, TheEntryPointOpensTheDialog) {
    EntryPoints::showAuthDialog(host.get(), *rig);
    settle();
    auto* d = host->window()->findChild<SupabaseAuthDialog*>();
    // The dialog may not be a descendant of the host's window, so the application's top-level
    // widgets are searched as well.
    if (!d) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<SupabaseAuthDialog*>(w)) d = found;
    }
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode(), SupabaseAuthDialog::Mode::SignIn);
    d->close();
}

TEST_F(AuthDialogTest, TheEntryPointOpensOnCreatingAnAccountWhenAsked) {
    EntryPoints::showAuthDialog(host.get(), *rig, true);
    settle();
    SupabaseAuthDialog* d = nullptr;
    // Hidden dialogs are passed over, so one that was closed but still exists cannot be mistaken
    // for the one just opened.
    for (auto* found : host->window()->findChildren<SupabaseAuthDialog*>())
        if (found->isVisible()) d = found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<SupabaseAuthDialog*>(w); found && found->isVisible()) d = found;
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mode(), SupabaseAuthDialog::Mode::SignUp);
    d->close();
}
