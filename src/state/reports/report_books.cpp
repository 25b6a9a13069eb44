/*
 * Takes the store's records into one `ReportBooks`, fixes the period in a `ReportQuery` and
 * filters documents by it. Only `ReportBooks::of` touches the store; the rest works on what it
 * gathered.
 */
#include "state/reports/report_books.h"

#include "state/app_store.h"

ReportBooks ReportBooks::of(const AppStore& store) {
    ReportBooks b;
    b.firm = store.activeFirm();
    b.documents = store.documents();
    b.payments = store.payments();
    b.parties = store.parties();
    b.items = store.items();
    b.godowns = store.godowns();
    b.stockAdjustments = store.stockAdjustments();
    b.bankAccounts = store.bankAccounts();
    b.cheques = store.cheques();
    b.loans = store.loans();
    b.cashAdjustments = store.cashAdjustments();
    b.bankTransfers = store.bankTransfers();
    return b;
}

MoneyRecords ReportBooks::moneyRecords() const {
    // Filled by position, so the order must follow the fields of `MoneyRecords`.
    return {documents, payments, bankAccounts, bankTransfers, cashAdjustments, loans, cheques};
}

ReportQuery ReportQuery::of(QString reportName, ReportPeriod period, const DateTime& now) {
    return {std::move(reportName), period, reportPeriodStart(period, now), now};
}

// A document dated exactly at `from` is kept. There is no upper bound, so one dated after the
// query's moment passes too.
std::vector<RecordPtr<BusinessDocument>> periodDocuments(const ReportBooks& books, const std::optional<DateTime>& from) {
    std::vector<RecordPtr<BusinessDocument>> out;
    for (const auto& d : books.documents) {
        if (d->status == QLatin1String("cancelled")) continue;
        if (from && d->date.isBefore(*from)) continue;
        out.push_back(d);
    }
    return out;
}
