/*
 * Builds the settings screen on the given store, as parent's child.
 */
#include "screens/settings/settings_screen.h"
#include "screens/shell/module_registry.h"

QWidget* createSettingsModule(AppStore& store, QWidget* parent) { return new SettingsScreen(store, parent); }
