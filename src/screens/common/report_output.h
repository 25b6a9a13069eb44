#pragma once

#include <QByteArray>

#include "state/reports/report_table.h"

struct FirmProfile;

// The report as the PDF builder prints it: landscape A4 under the firm's name, the title in
// capital letters, the subtitle, the summary cards as chips and every row (not only those shown).
// Throws what the builder throws (pdf::PdfBuildError).
QByteArray reportPdf(const ReportTable& table, const FirmProfile& firm);
