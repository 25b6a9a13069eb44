#include "screens/shell/module_registry.h"

// Not built yet: the shell shows its placeholder.
QWidget* createPartiesModule(AppStore&, QWidget*) { return nullptr; }
