/*
 * Holds the start-up decisions as plain functions and small state classes: which page to show,
 * what the loading page says, and whether an opening has stalled. Nothing here reads a clock or
 * touches a widget; callers pass in the state, the time and the progress.
 */
#include "app/root_page.h"

#include "models/app_settings.h"

#include <QLocale>
#include <algorithm>

// The order is the rule: a failed start wins over loading, and the lock comes before onboarding
// and the shell, so neither shows while the lock is closed.
RootPage rootPageFor(const RootState& s) {
    if (s.startFailed) return RootPage::StartFailed;
    if (!s.loaded) return RootPage::Loading;
    if (s.lockOn && !s.unlocked) return RootPage::Lock;
    if (s.needsOnboarding) return RootPage::Onboarding;
    return RootPage::Shell;
}

bool themeModeIsDark(const QString& themeMode, bool systemPrefersDark) {
    if (themeMode == QLatin1String("dark")) return true;
    if (themeMode == QLatin1String("system")) return systemPrefersDark;
    return false;
}

// After the first match the entry is no longer compared, so later calls return true whatever they
// are given.
bool AppLock::tryUnlock(const QString& entry, const AppSettings& settings) {
    if (!unlocked_ && entry == settings.lockPin) unlocked_ = true;
    return unlocked_;
}

LoadingText loadingTextFor(const OpeningProgress::Seen& progress) {
    using Stage = OpeningProgress::Stage;
    LoadingText text;
    text.headline = QStringLiteral("Loading Tamberlo...");
    const QLocale numbers(QLocale::English, QLocale::India);
    switch (progress.stage) {
    case Stage::MovingIn:
        text.headline = QString::fromUtf8("Moving your books into the new format…");
        text.detail = progress.recordsRead > 0
                          ? QStringLiteral("Read %1 records").arg(numbers.toString(qlonglong(progress.recordsRead)))
                          : QStringLiteral("Reading your saved data");
        break;
    case Stage::Writing: {
        text.headline = QString::fromUtf8("Moving your books into the new format…");
        // At least 1, so that nothing to write gives 0 percent instead of a division by zero.
        // Capping the written rows at the total keeps the result within 100: 50 of 200 rows give
        // 25.
        const std::int64_t total = std::max<std::int64_t>(progress.rowsToWrite, 1);
        const std::int64_t done = std::min(progress.rowsWritten, total);
        text.percent = int(done * 100 / total);
        text.detail = QStringLiteral("Saved %1 of %2 records")
                          .arg(numbers.toString(qlonglong(done)), numbers.toString(qlonglong(progress.rowsToWrite)));
        break;
    }
    // These stages keep the plain headline, with no detail and a percent of -1.
    case Stage::Starting:
    case Stage::Reading:
    case Stage::Done: break;
    }
    return text;
}

void StartWatch::restart(std::int64_t nowMs, std::int64_t steps) {
    lastMoveMs_ = nowMs;
    lastSteps_ = steps;
}

// Any change in the step count, even downwards, starts the wait anew. With a limit of 30000 and
// the last move at 1000, an unchanged count is stalled from 31000 on. Both methods need times from
// the same clock.
bool StartWatch::stalled(std::int64_t nowMs, std::int64_t steps) {
    if (steps != lastSteps_) {
        restart(nowMs, steps);
        return false;
    }
    return nowMs - lastMoveMs_ >= limitMs_;
}
