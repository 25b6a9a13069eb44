#pragma once
#include <optional>
#include <vector>

#include "state/cash_and_bank.h"
#include "state/record_table.h"
#include "state/records.h"
#include "state/reports/report_period.h"
#include "utils/date_time.h"

class AppStore;

// What every report reads: the active firm and its records, as the store's getters hand them
// out (unchanging views, so a report never copies a list). Reports are pure functions of these
// and a `ReportQuery`; tests build the books from small fixtures without a store.
struct ReportBooks {
    RecordPtr<FirmProfile> firm;  // never null from `of`
    RecordView<BusinessDocument> documents;  // newest first
    RecordView<PaymentRecord> payments;      // newest first
    RecordView<Party> parties;
    RecordView<InventoryItem> items;
    RecordView<Godown> godowns;
    RecordView<StockAdjustment> stockAdjustments;  // newest first
    RecordView<BankAccount> bankAccounts;
    RecordView<ChequeRecord> cheques;
    RecordView<LoanAccount> loans;
    RecordView<CashAdjustment> cashAdjustments;  // newest first
    RecordView<BankTransfer> bankTransfers;      // newest first

    static ReportBooks of(const AppStore& store);
    // For the cash, bank and party balances (`CashAndBank`, `PartyBooks`).
    MoneyRecords moneyRecords() const;
};

// What the user chose: the report's name as selected (reports that share a computation show it
// as their title) and the period, with its start taken once from the clock.
struct ReportQuery {
    QString reportName;
    ReportPeriod period = ReportPeriod::allTime;
    std::optional<DateTime> from;  // none: all time
    DateTime at;                   // when the report is computed: where every period ends

    static ReportQuery of(QString reportName, ReportPeriod period, const DateTime& now);
    QString periodName() const { return reportPeriodName(period); }
};

// The period documents most reports start from: not "cancelled" and not dated before `from`,
// in the books' order (newest first).
std::vector<RecordPtr<BusinessDocument>> periodDocuments(const ReportBooks& books, const std::optional<DateTime>& from);
