#pragma once
#include <optional>
#include <vector>

#include "models/firm_profile.h"
#include "models/inventory_item.h"
#include "models/party.h"
#include "state/cash_and_bank.h"
#include "state/party_ledger.h"
#include "state/record_table.h"
#include "state/reports/report_shim.h"

class AppStore;

// What every report reads: the active firm's records as the store's getters hand them out, taken
// once so that one report, or several in a row, never asks the store again.
struct ReportBooks {
    RecordPtr<FirmProfile> firm;
    RecordView<Party> parties;         // stored order
    RecordView<InventoryItem> items;   // stored order
    MoneyRecords money;                // documents and payments newest first
    AllocationIndex allocations;       // what the payments allocated to each document

    using Documents = std::vector<RecordPtr<BusinessDocument>>;

    const Documents& documents() const { return money.documents.rows(); }
    const std::vector<RecordPtr<PaymentRecord>>& payments() const { return money.payments.rows(); }

    // The documents most reports start from: newest first, no cancelled ones, none dated before the
    // period start (a document dated exactly at the start, or in the future, belongs to the period).
    Documents periodDocuments(const ReportPeriod& period) const;
    // The firm's current balances, whatever the period.
    double cashInHand() const;
    double totalBankBalance() const;

    static ReportBooks of(const AppStore& store);
};
