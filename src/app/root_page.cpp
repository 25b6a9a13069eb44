#include "app/root_page.h"

#include "models/app_settings.h"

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

bool AppLock::tryUnlock(const QString& entry, const AppSettings& settings) {
    if (!unlocked_ && entry == settings.lockPin) unlocked_ = true;
    return unlocked_;
}
