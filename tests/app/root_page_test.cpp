#include <gtest/gtest.h>

#include "app/root_page.h"
#include "models/app_settings.h"

namespace {

TEST(RootPage, LoadingUntilLoadedThenLockThenOnboardingThenShell) {
    EXPECT_EQ(rootPageFor({}), RootPage::Loading);
    EXPECT_EQ(rootPageFor({.loaded = true, .lockOn = true, .needsOnboarding = true}), RootPage::Lock);
    EXPECT_EQ(rootPageFor({.loaded = true, .lockOn = true, .unlocked = true, .needsOnboarding = true}),
              RootPage::Onboarding);
    EXPECT_EQ(rootPageFor({.loaded = true}), RootPage::Shell);
}

TEST(RootPage, AStartThatFailedNeverStaysOnTheLoadingView) {
    EXPECT_EQ(rootPageFor({.startFailed = true}), RootPage::StartFailed);
}

TEST(ThemeMode, OnlyDarkAndAFollowedDarkSystemAreDark) {
    EXPECT_TRUE(themeModeIsDark(QStringLiteral("dark"), false));
    EXPECT_TRUE(themeModeIsDark(QStringLiteral("system"), true));
    EXPECT_FALSE(themeModeIsDark(QStringLiteral("system"), false));
    for (const char* other : {"light", "", "Dark", "night"}) EXPECT_FALSE(themeModeIsDark(QString::fromUtf8(other), true));
}

TEST(AppLock, OpensOnlyOnTheSettingsPinAndStaysOpen) {
    AppSettings s;
    s.lockPinEnabled = true;
    s.lockPin = QStringLiteral("4321");
    AppLock lock;
    EXPECT_FALSE(lock.tryUnlock(QStringLiteral("1234"), s));
    EXPECT_FALSE(lock.tryUnlock(QStringLiteral(" 4321"), s));
    EXPECT_FALSE(lock.unlocked());
    EXPECT_TRUE(lock.tryUnlock(QStringLiteral("4321"), s));
    EXPECT_TRUE(lock.unlocked());
}

}  // namespace
