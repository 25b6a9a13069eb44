/*
 * Makes the parties screen over the given store, with parent as Qt parent.
 */
#include "screens/parties/parties_screen.h"
#include "screens/shell/module_registry.h"

QWidget* createPartiesModule(AppStore& store, QWidget* parent) { return new PartiesScreen(store, parent); }
