// Wiring of the dashboard's buttons, lists and chips, its layout by width, and pictures of it in
// both themes at the three shell widths.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "dashboard_fixture.h"
#include "screens/dashboard/dashboard_banner.h"
#include "screens/dashboard/dashboard_lists.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/entry_points.h"
#include "screens/screen_test_store.h"
#include "screens/shell/app_shell.h"
#include "theme/app_theme.h"
#include "widgets/charts/glass_kpi_card.h"

using DashboardFigures::Period;

namespace {
class DashboardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppClock::setForTesting([] { return dashboard_fixture::now(); });
        store = loadedStore();
        ASSERT_TRUE(store->importBackupJson(dashboard_fixture::books()));
    }
    void TearDown() override {
        EntryPoints::resetHandlers();
        AppClock::setForTesting({});
    }

    std::unique_ptr<DashboardScreen> screen(DashboardModel::PermissionCheck mayUse = {}) {
        auto s = std::make_unique<DashboardScreen>(
            *store, [this](int i) { navigated.push_back(i); }, [this] { ++posOpened; }, std::move(mayUse));
        AppTheme::applyTo(s.get(), AppTheme::light());
        s->resize(1200, 900);
        s->show();
        settle();
        return s;
    }

    std::unique_ptr<AppStore> store;
    std::vector<int> navigated;
    int posOpened = 0;
};
}  // namespace

TEST_F(DashboardScreenTest, Pictures) {
    for (bool dark : {false, true}) {
        for (int width : {420, 900, 1400}) {
            auto host = std::make_unique<QWidget>();
            AppTheme::applyTo(host.get(), dark ? AppTheme::dark() : AppTheme::light());
            auto* shell = new AppShell(*store, host.get());
            host->resize(width, 1000);
            shell->resize(width, 1000);
            host->show();
            settle();
            grabTo(*host, QStringLiteral("dashboard_shell_%1_%2").arg(width).arg(dark ? "dark" : "light"));
        }
        for (int width : {380, 828, 1152}) {
            auto s = screen();
            AppTheme::applyTo(s.get(), dark ? AppTheme::dark() : AppTheme::light());
            s->resize(width, 900);
            settle();
            const int h = s->page()->heightForWidth(width);
            s->resize(width, h > 0 ? h : 2400);
            settle();
            grabTo(*s->page(), QStringLiteral("dashboard_page_%1_%2").arg(width).arg(dark ? "dark" : "light"));
        }
    }
}
