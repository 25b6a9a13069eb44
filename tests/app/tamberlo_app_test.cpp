/*
 * Drives the root widget through its pages (loading, onboarding, shell, lock and start failure) by
 * changing the store and then reading what the widget shows. Tests build their own app over
 * services from memoryServices(); one swaps in a database on disk to give it a damaged file. The
 * store loads after the constructor returns, so store changes come only after waitUntilLoaded(),
 * and settle() comes before checks that need pending work finished. Child widgets are found by
 * object name, which ties these tests to the names the pages set.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include "app/tamberlo_app.h"
#include "../screens/screen_test_store.h"
#include "screens/onboarding/onboarding_screen.h"
#include "screens/shell/app_shell.h"
#include "theme/app_theme.h"
#include "widgets/message_bar.h"

namespace {

TEST(TamberloApp, AFreshDataSetShowsOnboardingThenTheShell) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.resize(1200, 800);
    EXPECT_EQ(app.page(), RootPage::Onboarding);
    EXPECT_NE(qobject_cast<OnboardingScreen*>(app.pageView()), nullptr);
    app.store().skipOnboarding();
    settle();
    EXPECT_EQ(app.page(), RootPage::Shell);
    EXPECT_NE(qobject_cast<AppShell*>(app.pageView()), nullptr);
}

TEST(TamberloApp, ThemeFollowsTheStoredMode) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.store().skipOnboarding();
    EXPECT_FALSE(app.darkShown());
    app.store().toggleThemeMode();
    // Read right after the toggle with no settle(), so the theme has to change within the store
    // call itself.
    EXPECT_TRUE(app.darkShown());
    EXPECT_EQ(app.page(), RootPage::Shell);
}

// Toggling back and forth must not grow the style sheet: it is set whole for each theme.
TEST(TamberloApp, ThemeToggleSetsTheStyleSheetInsteadOfAppending) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.store().skipOnboarding();
    app.resize(1200, 800);
    const QString light = app.styleSheet();
    // The whole text is compared: a sheet with the new theme added to the old would still hold
    // each rule but be longer, and would fail here.
    EXPECT_EQ(light, AppTheme::styleSheet(AppTheme::light()));
    EXPECT_TRUE(light.contains(QStringLiteral("QWidget#tamberloApp")));
    app.store().toggleThemeMode();
    const QString dark = app.styleSheet();
    EXPECT_EQ(dark, AppTheme::styleSheet(AppTheme::dark()));
    app.store().toggleThemeMode();
    EXPECT_EQ(app.styleSheet(), light);
}

TEST(TamberloApp, TheLockOpensOnTheLastDigitOfThePin) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.store().skipOnboarding();
    AppSettings s = app.store().settings();
    s.lockPinEnabled = true;
    s.lockPin = QStringLiteral("2468");
    app.store().updateSettings(s);
    auto* pin = app.pageView()->findChild<QLineEdit*>(QStringLiteral("lockPin"));
    ASSERT_NE(pin, nullptr);
    // Three of the four digits: a PIN still being typed keeps the lock up and must not bring a
    // message.
    QTest::keyClicks(pin, QStringLiteral("246"));
    EXPECT_EQ(app.page(), RootPage::Lock);
    EXPECT_TRUE(app.pageView()->findChild<QLabel*>(QStringLiteral("lockMessage"))->text().isEmpty());
    // The 8 completes 2468, and the page changes with no Return key.
    QTest::keyClicks(pin, QStringLiteral("8"));
    EXPECT_EQ(app.page(), RootPage::Shell);
}

TEST(TamberloApp, TheLockAsksForThePinOnceAProcess) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.store().skipOnboarding();
    AppSettings s = app.store().settings();
    s.lockPinEnabled = true;
    s.lockPin = QStringLiteral("2468");
    app.store().updateSettings(s);
    EXPECT_EQ(app.page(), RootPage::Lock);
    auto* pin = app.pageView()->findChild<QLineEdit*>(QStringLiteral("lockPin"));
    ASSERT_NE(pin, nullptr);
    // A wrong PIN of full length is refused and the field emptied; otherwise the next digits would
    // follow on as 11112468.
    QTest::keyClicks(pin, QStringLiteral("1111"));
    QTest::keyClick(pin, Qt::Key_Return);
    EXPECT_EQ(app.page(), RootPage::Lock);
    EXPECT_TRUE(pin->text().isEmpty());
    QTest::keyClicks(pin, QStringLiteral("2468"));
    QTest::keyClick(pin, Qt::Key_Return);
    EXPECT_EQ(app.page(), RootPage::Shell);
    // Another store change while the PIN is still enabled: the lock must not come back once it has
    // been opened.
    app.store().setNavIndex(2);
    EXPECT_EQ(app.page(), RootPage::Shell);
}

}  // namespace

namespace {

TEST(TamberloApp, AFailedSaveIsShownNotIgnored) {
    auto services = memoryServices();
    // Taken before the move: ownership goes to the app, but the object behind the unique pointer
    // keeps its address.
    auto* books = services.books.get();
    TamberloApp app(std::move(services), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.resize(1200, 800);
    app.show();
    // Set after loading, so the start succeeds and the first write to fail is one made from here
    // on.
    books->failWritesWith(QStringLiteral("disk full"));
    app.store().skipOnboarding();
    settle();
    const auto bars = app.findChildren<MessageBar*>();
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_TRUE(bars.back()->text().contains(QStringLiteral("disk full")));
}

}  // namespace

namespace {

TEST(TamberloApp, DamagedBooksAreKeptAsideAndTheStartFailurePageSaysWhere) {
    // Declared before the app, so it is destroyed after it and the folder outlives the open
    // database.
    QTemporaryDir dir;
    const QString books = QDir(dir.path()).filePath(BooksDatabase::fileName);
    {
        // The inner block ends the file object's life here, which writes out and closes the 30000
        // bytes before the database opens them.
        QFile f(books);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(30000, 'x'));
    }
    AppStoreServices services = memoryServices();
    services.books = std::make_unique<BooksDatabase>(books);
    TamberloApp app(std::move(services), TamberloApp::ThemeScope::Subtree);
    app.resize(1200, 800);
    EXPECT_FALSE(waitUntilLoaded(app.store()));
    settle();
    ASSERT_EQ(app.page(), RootPage::StartFailed);
    ASSERT_TRUE(app.store().booksKeptAside());
    auto* message = app.pageView()->findChild<QLabel*>(QStringLiteral("startFailedMessage"));
    ASSERT_NE(message, nullptr);
    // The text may break within the file name; what it says is the name.
    EXPECT_TRUE(message->text().remove(QChar(0x200B)).contains(QFileInfo(*app.store().booksKeptAside()).fileName()));
    EXPECT_TRUE(QFile::exists(*app.store().booksKeptAside()));
    for (const int width : {600, 1000, 1400}) {
        app.resize(width, 760);
        settle();
        grabTo(app, QStringLiteral("root_books_kept_aside_%1").arg(width));
    }

    // Starting again opens new books; the kept file stays.
    auto* again = app.pageView()->findChild<QPushButton*>(QStringLiteral("retryStart"));
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_TRUE(waitUntilLoaded(app.store()));
    settle();
    EXPECT_EQ(app.page(), RootPage::Onboarding);
    // The path must still be recorded after a start that succeeded, as it is dereferenced again.
    EXPECT_TRUE(QFile::exists(*app.store().booksKeptAside()));
}

TEST(TamberloApp, TheLoadingPageShowsWhileTheBooksOpen) {
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    app.resize(1000, 700);
    // The constructor returns before the books are read: the loading page is up at once.
    EXPECT_EQ(app.page(), RootPage::Loading);
    grabTo(app, QStringLiteral("root_loading_1000"));
    EXPECT_TRUE(waitUntilLoaded(app.store()));
    settle();
    EXPECT_EQ(app.page(), RootPage::Onboarding);
}

}  // namespace
