/*
 * Gives the rest of the program lists of the active firm's records, each taken from a table in
 * data_ through a cached view. Dated lists come newest first; the others are asked for without a
 * sort order. The ledger code builds its balances and money figures on these views.
 */
#include "state/app_store.h"

// Each view is rebuilt only when its list or the active firm changed since the last call.
RecordView<Party> AppStore::parties() const { return partiesView_.get(data_.parties, firmId()); }
RecordView<InventoryItem> AppStore::items() const { return itemsView_.get(data_.items, firmId()); }
RecordView<Godown> AppStore::godowns() const { return godownsView_.get(data_.godowns, firmId()); }
RecordView<StockAdjustment> AppStore::stockAdjustments() const {
    return stockAdjustmentsView_.get(data_.stockAdjustments, firmId(), newestFirst(&StockAdjustment::date));
}
// The party index compares the address of this view's rows, and of the payments view's, to tell
// whether it has to be rebuilt.
RecordView<BusinessDocument> AppStore::documents() const {
    return documentsView_.get(data_.documents, firmId(), newestFirst(&BusinessDocument::date));
}
RecordView<PaymentRecord> AppStore::payments() const {
    return paymentsView_.get(data_.payments, firmId(), newestFirst(&PaymentRecord::date));
}
RecordView<BankAccount> AppStore::bankAccounts() const { return bankAccountsView_.get(data_.bankAccounts, firmId()); }
// Sorted by due date, not issue date, so the cheque due last comes first.
RecordView<ChequeRecord> AppStore::cheques() const {
    return chequesView_.get(data_.cheques, firmId(), newestFirst(&ChequeRecord::dueDate));
}
RecordView<LoanAccount> AppStore::loans() const { return loansView_.get(data_.loans, firmId()); }
RecordView<CashAdjustment> AppStore::cashAdjustments() const {
    return cashAdjustmentsView_.get(data_.cashAdjustments, firmId(), newestFirst(&CashAdjustment::date));
}
RecordView<BankTransfer> AppStore::bankTransfers() const {
    return bankTransfersView_.get(data_.bankTransfers, firmId(), newestFirst(&BankTransfer::date));
}
RecordView<OnlineOrder> AppStore::onlineOrders() const {
    return onlineOrdersView_.get(data_.onlineOrders, firmId(), newestFirst(&OnlineOrder::date));
}
