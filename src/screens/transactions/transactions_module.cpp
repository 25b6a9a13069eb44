/*
 * Creates the same screen for both modules; the flag makes it the sales or the purchases one.
 */
#include "screens/shell/module_registry.h"
#include "screens/transactions/transactions_screen.h"

QWidget* createSalesModule(AppStore& store, QWidget* parent) { return new TransactionsScreen(store, false, parent); }
QWidget* createPurchasesModule(AppStore& store, QWidget* parent) { return new TransactionsScreen(store, true, parent); }
