/*
 * The catalog turns the items into headers, rows and titles, and the shared report builder lays
 * them out as a PDF, so columns and text are changed in the catalog and not here.
 */
#include "screens/inventory/rate_list_print.h"

#include "services/pdf/pdf_invoice_service.h"

namespace RateListPrint {
QByteArray build(const FirmProfile& firm, const InventoryCatalog::Items& listed) {
    const auto list = InventoryCatalog::rateList(firm.name, listed);
    return PdfInvoiceService::buildReportPdf(firm, list.headers, list.title, list.rows, list.subtitle);
}
}  // namespace RateListPrint
