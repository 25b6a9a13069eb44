// The application's frame as the host shows it: the window's title, the one locale, and a
// "system" theme that follows the operating system while the application runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QVBoxLayout>

#include "../screens/screen_test_store.h"
#include "app/system_theme.h"
#include "app/tamberlo_app.h"
#include "models/app_settings.h"

namespace {

TEST(AppFrame, TheWindowIsTitledTamberlo) {
    // As the host mounts it: the root view inside a window of the host's.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Tamberlo"));
    auto* layout = new QVBoxLayout(&window);
    auto* app = new TamberloApp(memoryServices(), TamberloApp::ThemeScope::Subtree, &window);
    layout->addWidget(app);
    window.resize(1000, 700);
    window.show();
    waitUntilLoaded(app->store());
    app->store().skipOnboarding();
    settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tamberlo"));
}

struct LocaleGuard {
    LocaleGuard() : before(QLocale()) {}
    ~LocaleGuard() { QLocale::setDefault(before); }
    QLocale before;
};

// Whatever the machine's locale, the application speaks English (United States) once its root
// view is made (the entry point sets it before that, too): numbers, dates and calendars read the
// same everywhere.
TEST(AppFrame, TheLocaleIsEnglishUnitedStatesWhateverTheMachines) {
    LocaleGuard guard;
    for (const QLocale machine : {QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::Hindi, QLocale::India),
                                  QLocale(QLocale::French, QLocale::France)}) {
        QLocale::setDefault(machine);
        TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
        EXPECT_EQ(QLocale().name(), QStringLiteral("en_US")) << machine.name().toStdString();
        QDoubleSpinBox number;
        EXPECT_EQ(number.locale().name(), QStringLiteral("en_US"));
        EXPECT_EQ(QLocale().toString(1234567.5, 'f', 2), QStringLiteral("1,234,567.50"));
        EXPECT_EQ(QLocale().toString(QDate(2026, 1, 5), QStringLiteral("MMMM d, yyyy")), QStringLiteral("January 5, 2026"));
        QCalendarWidget calendar;
        EXPECT_EQ(calendar.firstDayOfWeek(), Qt::Sunday);
        EXPECT_EQ(calendar.locale().monthName(1), QStringLiteral("January"));
        waitUntilLoaded(app.store());
    }
}

// The operating system's preference, as a test stands it in.
struct FakeSystem {
    FakeSystem() {
        SystemTheme::setReaderForTesting([this] { return dark; });
    }
    ~FakeSystem() { SystemTheme::setReaderForTesting({}); }
    // What the platform sends every window when the user changes the theme.
    void change(bool toDark) {
        dark = toDark;
        QEvent themeChange(QEvent::ThemeChange);
        for (QWidget* w : QApplication::topLevelWidgets()) QCoreApplication::sendEvent(w, &themeChange);
        settle();
    }
    bool dark = false;
};

TEST(AppFrame, TheSystemThemeIsFollowedWhileRunning) {
    FakeSystem system;
    TamberloApp app(memoryServices(), TamberloApp::ThemeScope::Subtree);
    app.resize(900, 700);
    app.show();
    waitUntilLoaded(app.store());
    app.store().skipOnboarding();
    AppSettings s = app.store().settings();
    s.themeMode = QStringLiteral("system");
    app.store().updateSettings(s);
    settle();
    EXPECT_FALSE(app.darkShown());
    system.change(true);
    EXPECT_TRUE(app.darkShown());
    EXPECT_EQ(app.page(), RootPage::Shell) << "no module is left";
    system.change(false);
    EXPECT_FALSE(app.darkShown());

    // A chosen theme does not follow the system.
    s.themeMode = QStringLiteral("light");
    app.store().updateSettings(s);
    system.change(true);
    EXPECT_FALSE(app.darkShown());
    s.themeMode = QStringLiteral("dark");
    app.store().updateSettings(s);
    system.change(false);
    EXPECT_TRUE(app.darkShown());
}

// Without a stand-in the platform's own palette answers, also under the application's palette.
TEST(AppFrame, ThePlatformPreferenceIsReadUnderTheApplicationsOwnPalette) {
    const QPalette before = QGuiApplication::palette();
    const bool platformDark = before.color(QPalette::Window).lightness() < before.color(QPalette::WindowText).lightness();
    QPalette dark;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(platformDark ? QPalette(Qt::white) : dark);
    SystemTheme theme;
    EXPECT_EQ(theme.prefersDark(), platformDark);
    EXPECT_EQ(QGuiApplication::palette().color(QPalette::Window), (platformDark ? QPalette(Qt::white) : dark).color(QPalette::Window))
        << "the application's palette is put back";
    QApplication::setPalette(before);
}

}  // namespace
