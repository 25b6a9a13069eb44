#pragma once
#include "state/record_table.h"
#include "state/records.h"

// Everything the snapshot holds: the onboarding flag, the settings and the fourteen record lists
// of all firms. Copying it is cheap (the lists are shared until one of them changes), which lets
// a push or a save work on the state of one moment while the store moves on.
struct DataSet {
    bool needsOnboarding = false;
    AppSettings settings;
    RecordTable<FirmProfile> firms;
    RecordTable<StaffMember> staff;
    RecordTable<Godown> godowns;
    RecordTable<Party> parties;
    RecordTable<InventoryItem> items;
    RecordTable<StockAdjustment> stockAdjustments;
    RecordTable<BusinessDocument> documents;
    RecordTable<PaymentRecord> payments;
    RecordTable<BankAccount> bankAccounts;
    RecordTable<ChequeRecord> cheques;
    RecordTable<LoanAccount> loans;
    RecordTable<CashAdjustment> cashAdjustments;
    RecordTable<BankTransfer> bankTransfers;
    RecordTable<OnlineOrder> onlineOrders;
};
