/*
 * Builds the counter screen over the given store and parent.
 */
#include "screens/pos/pos_screen.h"
#include "screens/shell/module_registry.h"

QWidget* createPosModule(AppStore& store, QWidget* parent) { return new PosScreen(store, parent); }
