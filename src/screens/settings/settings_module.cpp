#include "screens/shell/module_registry.h"

// Not built yet: the shell shows its placeholder.
QWidget* createSettingsModule(AppStore&, QWidget*) { return nullptr; }
