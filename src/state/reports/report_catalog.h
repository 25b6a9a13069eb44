#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

// The fixed catalogue of reports: five groups, 27 reports, each with its computation.
//
// How to add a report:
// 1. Write its computation as a pure function `ReportTable compute(const ReportBooks&, const ReportQuery&)`
//    beside the others of its group (`transaction_reports.cpp`, and files of the same shape for
//    the GST, party, stock and expense groups): fill `title`, `subtitle`, `summaryCards` and
//    `rows`, one cell per column, with `ReportCell::amount`, `::date`, `::count` or `::of`.
//    Leave `columns` empty: `ReportCatalog::run` puts the definition's columns there.
// 2. In `report_catalog.cpp`, give the report's entry its columns (names exactly as shown, kinds
//    for alignment) and point `compute` at the function. Reports that share a computation
//    (Day Book and All Transactions) point at the same function and title by `query.reportName`.
// 3. Test it against a small fixture of `ReportBooks` (tests/state/reports/): its rows, cards
//    and the period boundaries; the catalogue test checks every built report's rows fit its columns.
// The screen, the CSV text and the PDF need nothing more: they all take the `ReportTable`.

enum class ReportId {
    saleReport,
    purchaseReport,
    dayBook,
    allTransactions,
    profitAndLoss,
    billWiseProfit,
    cashFlow,
    balanceSheet,
    trialBalance,
    gstr1,
    gstr2,
    gstr3b,
    hsnWiseSales,
    eInvoiceRegister,
    eWayBillRegister,
    tcsTdsSummary,
    allPartiesBalance,
    partyWiseProfitAndLoss,
    receivableAgeing,
    stockValuationSummary,
    categoryWiseStockSummary,
    itemWiseProfitAndLoss,
    lowStockSummary,
    godownRackStock,
    expenseReport,
    paymentModeBreakdown,
    discountReport,
};

using ReportCompute = ReportTable (*)(const ReportBooks& books, const ReportQuery& query);

struct ReportDefinition {
    ReportId id;
    QString title;  // the report's name in the catalogue, also what is selected
    QString group;
    std::vector<ReportColumn> columns;
    ReportCompute compute = nullptr;  // none while the report is not built
};

namespace ReportCatalog {
// All reports in catalogue order (group by group).
const std::vector<ReportDefinition>& all();
// The group names in order: "Transactions", "GST & Compliance", "Party Reports",
// "Inventory Stock Reports", "Expense & Banking".
QStringList groups();
const ReportDefinition& of(ReportId id);
// Exact names only; null for any other text.
const ReportDefinition* byTitle(const QString& title);

// The report computed: its rows under the definition's columns. A report not built yet gives
// its title and no rows.
ReportTable run(const ReportDefinition& report, const ReportBooks& books, const ReportQuery& query);
}  // namespace ReportCatalog
