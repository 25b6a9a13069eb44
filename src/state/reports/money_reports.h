#pragma once
#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

// The money reports of the "Transactions" group beside the sale report and the day book. Each
// fills title, subtitle, cards and rows; the catalogue puts its columns in.
namespace MoneyReports {
ReportTable purchaseRegister(const ReportBooks& books, const ReportQuery& query);
ReportTable profitAndLoss(const ReportBooks& books, const ReportQuery& query);
ReportTable billWiseProfit(const ReportBooks& books, const ReportQuery& query);
ReportTable cashFlow(const ReportBooks& books, const ReportQuery& query);
// "Balance Sheet" and "Trial Balance", titled by the name chosen; the current balances whatever the period.
ReportTable balanceSheet(const ReportBooks& books, const ReportQuery& query);
}  // namespace MoneyReports
