#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/tamberlo_app.h"
#include "../screens/screen_test_store.h"
#include "screens/onboarding/onboarding_screen.h"
#include "screens/shell/app_shell.h"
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
    EXPECT_TRUE(app.darkShown());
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
    QTest::keyClicks(pin, QStringLiteral("1111"));
    QTest::keyClick(pin, Qt::Key_Return);
    EXPECT_EQ(app.page(), RootPage::Lock);
    EXPECT_TRUE(pin->text().isEmpty());
    QTest::keyClicks(pin, QStringLiteral("2468"));
    QTest::keyClick(pin, Qt::Key_Return);
    EXPECT_EQ(app.page(), RootPage::Shell);
    app.store().setNavIndex(2);
    EXPECT_EQ(app.page(), RootPage::Shell);
}

}  // namespace

namespace {

TEST(TamberloApp, AFailedSaveIsShownNotIgnored) {
    auto services = memoryServices();
    auto* books = services.books.get();
    TamberloApp app(std::move(services), TamberloApp::ThemeScope::Subtree);
    waitUntilLoaded(app.store());
    app.resize(1200, 800);
    app.show();
    books->failWritesWith(QStringLiteral("disk full"));
    app.store().skipOnboarding();
    settle();
    const auto bars = app.findChildren<MessageBar*>();
    ASSERT_FALSE(bars.isEmpty());
    EXPECT_TRUE(bars.back()->text().contains(QStringLiteral("disk full")));
}

}  // namespace
