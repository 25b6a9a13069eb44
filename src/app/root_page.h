#pragma once
#include <QString>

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
