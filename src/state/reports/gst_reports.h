#pragma once
#include "state/reports/report_books.h"
#include "state/reports/report_table.h"

// The "GST & Compliance" reports. Each fills title, subtitle, cards and rows; the catalogue puts
// its columns in.
namespace GstReports {
// Outward supplies with the return JSON. GSTR-1 is filed for one month: the JSON is stamped with
// the month in which the period ends (the moment of the query), whatever period the rows cover.
ReportTable gstr1(const ReportBooks& books, const ReportQuery& query);
ReportTable gstr2(const ReportBooks& books, const ReportQuery& query);
ReportTable gstr3b(const ReportBooks& books, const ReportQuery& query);
ReportTable hsnSummary(const ReportBooks& books, const ReportQuery& query);
// "E-Invoice IRN Register" when the name holds "IRN", else "E-Way Bill Register".
ReportTable complianceRegister(const ReportBooks& books, const ReportQuery& query);
ReportTable tcsTds(const ReportBooks& books, const ReportQuery& query);
}  // namespace GstReports
