#pragma once
#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

// The "Party Reports", "Inventory Stock Reports" and "Expense & Banking" groups. Each fills
// title, subtitle, cards and rows; the catalogue puts its columns in. Party, stock and category
// lists do not depend on the period.
namespace PartyReports {
// "All Parties Balance" and "Receivable Ageing": every party's balance, from one pass over the books.
ReportTable balances(const ReportBooks& books, const ReportQuery& query);
ReportTable salesAndProfit(const ReportBooks& books, const ReportQuery& query);
}  // namespace PartyReports

namespace StockReports {
// "Low Stock Summary" lists the items at or below their alert level; the other names every item.
ReportTable stockList(const ReportBooks& books, const ReportQuery& query);
ReportTable categorySummary(const ReportBooks& books, const ReportQuery& query);
}  // namespace StockReports

namespace ExpenseReports {
ReportTable expenseRegister(const ReportBooks& books, const ReportQuery& query);
ReportTable paymentModes(const ReportBooks& books, const ReportQuery& query);
ReportTable discounts(const ReportBooks& books, const ReportQuery& query);
}  // namespace ExpenseReports
