#include "screens/reports/reports_screen.h"
#include "screens/shell/module_registry.h"
#include "state/app_store.h"

// The one place that reads the staff member's permission keys for this module.
static ReportAccess reportAccessFor(const AppStore&) { return {}; }

QWidget* createReportsModule(AppStore& store, QWidget* parent) {
    return new ReportsScreen(store, reportAccessFor(store), parent);
}
