#include "screens/shell/module_registry.h"

// Not built yet: the shell shows its placeholders.
QWidget* createSalesModule(AppStore&, QWidget*) { return nullptr; }
QWidget* createPurchasesModule(AppStore&, QWidget*) { return nullptr; }
