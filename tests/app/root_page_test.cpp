/*
 * Pins down the decisions made at start-up: which root page shows, whether a theme mode is dark,
 * what opens the lock, when a start counts as stalled and what the loading page says. Times and
 * progress are passed in as plain numbers, so nothing here waits.
 */
#include <gtest/gtest.h>

#include "app/root_page.h"
#include "models/app_settings.h"

namespace {

TEST(RootPage, LoadingUntilLoadedThenLockThenOnboardingThenShell) {
    EXPECT_EQ(rootPageFor({}), RootPage::Loading);
    // Lock and onboarding are both due here and the lock wins; the next case differs just by being
    // unlocked.
    EXPECT_EQ(rootPageFor({.loaded = true, .lockOn = true, .needsOnboarding = true}), RootPage::Lock);
    EXPECT_EQ(rootPageFor({.loaded = true, .lockOn = true, .unlocked = true, .needsOnboarding = true}),
              RootPage::Onboarding);
    EXPECT_EQ(rootPageFor({.loaded = true}), RootPage::Shell);
}

TEST(RootPage, AStartThatFailedNeverStaysOnTheLoadingView) {
    // Nothing is loaded here either, so the failure has to outrank the loading page.
    EXPECT_EQ(rootPageFor({.startFailed = true}), RootPage::StartFailed);
}

TEST(ThemeMode, OnlyDarkAndAFollowedDarkSystemAreDark) {
    EXPECT_TRUE(themeModeIsDark(QStringLiteral("dark"), false));
    EXPECT_TRUE(themeModeIsDark(QStringLiteral("system"), true));
    EXPECT_FALSE(themeModeIsDark(QStringLiteral("system"), false));
    // The system is passed as dark, so a mode wrongly treated as "system" would show up. "Dark" is
    // in the list because letter case counts.
    for (const char* other : {"light", "", "Dark", "night"}) EXPECT_FALSE(themeModeIsDark(QString::fromUtf8(other), true));
}

TEST(AppLock, OpensOnlyOnTheSettingsPinAndStaysOpen) {
    AppSettings s;
    s.lockPinEnabled = true;
    s.lockPin = QStringLiteral("4321");
    AppLock lock;
    EXPECT_FALSE(lock.tryUnlock(QStringLiteral("1234"), s));
    // The entry is compared as typed: a leading space is not trimmed away.
    EXPECT_FALSE(lock.tryUnlock(QStringLiteral(" 4321"), s));
    EXPECT_FALSE(lock.unlocked());
    EXPECT_TRUE(lock.tryUnlock(QStringLiteral("4321"), s));
    EXPECT_TRUE(lock.unlocked());
}

}  // namespace

namespace {

TEST(StartWatch, ASlowStartThatKeepsMovingNeverStalls) {
    StartWatch watch(20000);
    watch.restart(0, 1);
    // A move-in of 25 s: something moves at least every few seconds.
    std::int64_t steps = 1;
    // Thirteen checks span 60 s, three times the limit, but the count rises by 100 at each one, so
    // no quiet spell begins.
    for (std::int64_t t = 0; t <= 60000; t += 5000) EXPECT_FALSE(watch.stalled(t, steps += 100)) << t;
}

TEST(StartWatch, StallsOnlyOnceNothingMovedForTheWholeLimit) {
    StartWatch watch(20000);
    watch.restart(1000, 7);
    // Counted from the restart at 1000, this is 19,999 ms, one short; 21000 makes exactly 20,000,
    // which already counts as stalled.
    EXPECT_FALSE(watch.stalled(20999, 7));
    EXPECT_TRUE(watch.stalled(21000, 7));
    // A step after a long quiet spell starts the limit again.
    EXPECT_FALSE(watch.stalled(30000, 8));
    // The limit now runs from the check at 30000, where the count went from 7 to 8.
    EXPECT_FALSE(watch.stalled(49999, 8));
    EXPECT_TRUE(watch.stalled(50000, 8));
}

TEST(LoadingText, SaysWhatTheOpeningIsDoing) {
    using Stage = OpeningProgress::Stage;
    const QString moving = QString::fromUtf8("Moving your books into the new format…");
    EXPECT_EQ(loadingTextFor({}).headline, QStringLiteral("Loading Tamberlo..."));
    EXPECT_EQ(loadingTextFor({.stage = Stage::Reading}).headline, QStringLiteral("Loading Tamberlo..."));
    // A stage without a known total reports a negative percentage.
    EXPECT_LT(loadingTextFor({.stage = Stage::Reading}).percent, 0);

    const LoadingText reading = loadingTextFor({.stage = Stage::MovingIn, .recordsRead = 123456});
    EXPECT_EQ(reading.headline, moving);
    // Digits are grouped the Indian way, the last three and then pairs, so 123456 reads 1,23,456.
    EXPECT_EQ(reading.detail, QStringLiteral("Read 1,23,456 records"));
    EXPECT_LT(reading.percent, 0);
    EXPECT_EQ(loadingTextFor({.stage = Stage::MovingIn}).detail, QStringLiteral("Reading your saved data"));

    const LoadingText writing = loadingTextFor({.stage = Stage::Writing, .rowsWritten = 25000, .rowsToWrite = 100000});
    EXPECT_EQ(writing.headline, moving);
    EXPECT_EQ(writing.detail, QStringLiteral("Saved 25,000 of 1,00,000 records"));
    EXPECT_EQ(writing.percent, 25);
    // With nothing to write the share is 0, not a division by zero.
    EXPECT_EQ(loadingTextFor({.stage = Stage::Writing, .rowsWritten = 0, .rowsToWrite = 0}).percent, 0);
}

}  // namespace
