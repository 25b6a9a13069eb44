/*
 * Bridges a finished report table to the PDF service, unpacking it into the builder's separate
 * arguments and keeping nothing itself.
 */
#include "screens/common/report_output.h"

#include "models/firm_profile.h"
#include "services/pdf/pdf_invoice_service.h"

QByteArray reportPdf(const ReportTable& table, const FirmProfile& firm) {
    return PdfInvoiceService::buildReportPdf(firm, table.headers(), table.title.toUpper(), table.rowTexts(),
                                             table.subtitle, table.summaryCards);
}
