/*
 * Hands the shell's request for the inventory module to createItemsScreen().
 */
#include "screens/inventory/items_screen.h"
#include "screens/shell/module_registry.h"

QWidget* createInventoryModule(AppStore& store, QWidget* parent) { return createItemsScreen(store, parent); }
