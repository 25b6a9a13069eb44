#pragma once
#include <QString>

#include "state/reports/report_books.h"

// Which computation serves a report name; several names share one.
using ReportComputation = ReportTable (*)(const ReportBooks& books, const ReportPeriod& period, const QString& reportName);

// Null for a name no computation here serves.
ReportComputation reportComputationFor(const QString& reportName);
