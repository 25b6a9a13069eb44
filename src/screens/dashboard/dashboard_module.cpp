/*
 * Builds the dashboard screen and turns its navigation and POS callbacks into navigation index
 * changes on the store.
 */
#include "screens/dashboard/dashboard_screen.h"
#include "screens/shell/module_registry.h"
#include "state/app_store.h"

QWidget* createDashboardModule(AppStore& store, QWidget* parent) {
    return new DashboardScreen(
        store, [&store](int navIndex) { store.setNavIndex(navIndex); },
        [&store] { store.setNavIndex(navIndexOf(ModuleId::Pos)); }, {}, parent);
}
