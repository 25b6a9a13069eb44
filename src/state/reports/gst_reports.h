#pragma once
#include "state/reports/report_books.h"

// The "GST & Compliance" reports, pure over the books and the period.
namespace GstReports {
// Outward supplies with the return JSON. GSTR-1 is filed for one month: the JSON is stamped with
// the month in which the period ends, whatever period the rows cover.
ReportTable gstr1(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable gstr2(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable gstr3b(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable hsnSummary(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
// "E-Invoice IRN Register" when the name holds "IRN", else "E-Way Bill Register".
ReportTable complianceRegister(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
ReportTable tcsTds(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);
}  // namespace GstReports
