#pragma once
#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

// The computations of the "Transactions" group. Each fills title, subtitle, cards and rows; the
// catalogue puts its columns in.
namespace TransactionReports {
// Sale invoices, POS bills and credit notes of the period; credit notes count against net sales.
ReportTable saleReport(const ReportBooks& books, const ReportQuery& query);
// The period's documents of every kind, then its payments; titled by the name chosen ("Day Book"
// or "All Transactions").
ReportTable dayBook(const ReportBooks& books, const ReportQuery& query);
}  // namespace TransactionReports
