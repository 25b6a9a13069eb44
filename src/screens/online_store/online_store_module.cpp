/*
 * Builds the online store screen and returns it as a QWidget.
 */
#include "screens/online_store/online_store_screen.h"
#include "screens/shell/module_registry.h"

QWidget* createOnlineStoreModule(AppStore& store, QWidget* parent) { return new OnlineStoreScreen(store, parent); }
