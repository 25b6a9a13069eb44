#include "screens/shell/module_registry.h"

// Not built yet: the shell shows its placeholder.
QWidget* createCashBankModule(AppStore&, QWidget*) { return nullptr; }
