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

    const std::vector<RecordPtr<BusinessDocument>>& documents() const { return money.documents.rows(); }
    const std::vector<RecordPtr<PaymentRecord>>& payments() const { return money.payments.rows(); }

    static ReportBooks of(const AppStore& store);
};

namespace ReportInputs {
using Documents = std::vector<RecordPtr<BusinessDocument>>;

// The documents most reports start from: newest first, no cancelled ones, none dated before the
// period start (a document dated exactly at the start, or in the future, belongs to the period).
Documents periodDocuments(const ReportBooks& books, const ReportPeriod& period);

// The firm's current balances, whatever the period.
double cashInHand(const ReportBooks& books);
double totalBankBalance(const ReportBooks& books);
}  // namespace ReportInputs
