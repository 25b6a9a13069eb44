#include "screens/shell/module_registry.h"

// Not built yet: the shell shows its placeholder.
QWidget* createPosModule(AppStore&, QWidget*) { return nullptr; }
