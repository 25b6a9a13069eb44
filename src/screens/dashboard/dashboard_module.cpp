#include "screens/shell/module_registry.h"

// Not built yet: the shell shows its placeholder.
QWidget* createDashboardModule(AppStore&, QWidget*) { return nullptr; }
