/*
 * Builds the cash and bank screen as a child of `parent`.
 */
#include "screens/cash_bank/cash_bank_screen.h"
#include "screens/shell/module_registry.h"

QWidget* createCashBankModule(AppStore& store, QWidget* parent) { return new CashBankScreen(store, parent); }
