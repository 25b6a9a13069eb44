#pragma once
#include "state/reports/report_books.h"

// The "Party Reports", "Inventory Stock Reports" and "Expense & Banking" groups, pure over the
// books and the period. Party, stock and category lists do not depend on the period.
namespace PartyReports {
// "All Parties Balance" and "Receivable Ageing": every party's balance, from one pass over the books.
ReportTable balances(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable salesAndProfit(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
}  // namespace PartyReports

namespace StockReports {
// "Low Stock Summary" lists the items at or below their alert level; the other names every item.
ReportTable stockList(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable categorySummary(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
}  // namespace StockReports

namespace ExpenseReports {
ReportTable expenseRegister(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable paymentModes(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable discounts(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
}  // namespace ExpenseReports
