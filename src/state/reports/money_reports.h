#pragma once
#include "state/reports/report_books.h"

// The money reports of the "Transactions" group. Every computation is pure over the books and the
// period; `reportName` is the name chosen, which a computation shared by two names shows as its title.
namespace MoneyReports {
ReportTable purchaseRegister(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable profitAndLoss(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable billWiseProfit(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable cashFlow(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
// "Balance Sheet" and "Trial Balance"; the current balances whatever the period.
ReportTable balanceSheet(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
}  // namespace MoneyReports
