#pragma once
#include <QString>
#include <cstdint>

#include "state/opening_progress.h"

struct AppSettings;

// Which of the root view's pages fills the window.
enum class RootPage { Loading, StartFailed, Lock, Onboarding, Shell };

struct RootState {
    bool loaded = false;
    bool startFailed = false;  // the data set could not be opened
    bool lockOn = false;
    bool unlocked = false;  // the lock PIN was entered since the process started
    bool needsOnboarding = false;
};

RootPage rootPageFor(const RootState& state);

// "dark" is dark, "system" follows the operating system, anything else is light.
bool themeModeIsDark(const QString& themeMode, bool systemPrefersDark);

// The application lock of one process run: once the PIN was entered it stays open until exit.
class AppLock {
public:
    bool unlocked() const { return unlocked_; }
    // True, and open from now on, when `entry` equals the settings' lock PIN.
    bool tryUnlock(const QString& entry, const AppSettings& settings);

private:
    bool unlocked_ = false;
};

// What the loading page says about an opening under way.
struct LoadingText {
    QString headline;
    QString detail;    // empty: nothing more to say
    int percent = -1;  // below 0: no measure of how far it is
};
LoadingText loadingTextFor(const OpeningProgress::Seen& progress);

// Tells a start that stopped moving from one that is slow: it has stalled only once the opening's
// progress stayed the same for the whole limit.
class StartWatch {
public:
    explicit StartWatch(std::int64_t limitMs) : limitMs_(limitMs) {}
    void restart(std::int64_t nowMs, std::int64_t steps);
    bool stalled(std::int64_t nowMs, std::int64_t steps);

private:
    std::int64_t limitMs_;
    std::int64_t lastMoveMs_ = 0;
    std::int64_t lastSteps_ = -1;
};
