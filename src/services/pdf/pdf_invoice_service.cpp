/*
 * Builds PDF bytes from business records by picking a layout and handing it the shared font theme.
 * A document goes either to the roll receipt or to the A4 invoice, depending on its theme id;
 * reports go to the table layout. Two helpers give a printed line's description and the payment
 * link.
 */
#include "services/pdf/pdf_invoice_service.h"

#include "models/app_settings.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "services/pdf/a4_invoice.h"
#include "services/pdf/invoice_themes.h"
#include "services/pdf/pdf_fonts.h"
#include "services/pdf/report_pdf.h"
#include "services/pdf/thermal_receipt.h"
#include "utils/app_formatters.h"
#include "gst/gst_calculator.h"

QByteArray PdfInvoiceService::buildDocumentPdf(qint64 accentHex, const QString& copyLabel, const BusinessDocument& doc,
                                               const FirmProfile& firm, const AppSettings& settings,
                                               const QString& themeId) {
    const pdf::FontTheme theme = pdf::loadFontTheme();
    // A width of 0 fails this test, so every id but the two roll themes goes on to the A4 layout.
    if (const int widthMm = thermalWidthMm(themeId))
        return pdf::buildThermalReceipt(doc, firm, settings.showUpiQrOnInvoice, theme, widthMm);
    // The mask keeps the low 32 bits, so a value stored as negative still gives its ARGB bits: -1
    // becomes 0xFFFFFFFF.
    return pdf::buildA4Invoice(doc, firm, settings, copyLabel, invoiceThemeStyle(themeId, quint32(accentHex & 0xFFFFFFFF)), theme);
}

QString PdfInvoiceService::lineDescription(const DocLineItem& line, const AppSettings& settings) {
    QStringList parts;
    if (settings.showBatchSerialOnInvoice) {
        if (!line.batchNo.isEmpty()) {
            // The expiry date is printed only as part of a batch, so a line without a batch number
            // shows none.
            QString batch = QStringLiteral("Batch: ") + line.batchNo;
            if (line.expiryDate) batch += QStringLiteral(" Exp:") + AppFormatters::shortDate(*line.expiryDate);
            parts << batch;
        }
        if (!line.serialNumbers.empty()) {
            QStringList serials;
            for (const QString& s : line.serialNumbers) serials << s;
            parts << QStringLiteral("S/N: ") + serials.join(QStringLiteral(", "));
        }
    }
    // Without details the name stands alone, with no trailing line break. With them they share the
    // second line, as in "Batch: B1 | S/N: 7, 8".
    if (parts.isEmpty()) return line.name;
    return line.name + QLatin1Char('\n') + parts.join(QStringLiteral(" | "));
}

QString PdfInvoiceService::paymentLink(const FirmProfile& firm, const BusinessDocument& doc) {
    const double due = doc.balanceDue();
    // A negative due also falls back to the grand total.
    return GstCalculator::buildUpiLink(firm, doc.docNumber, due > 0 ? due : doc.grandTotal);
}

QByteArray PdfInvoiceService::buildReportPdf(const FirmProfile& firm, const QStringList& headers, const QString& title,
                                             const std::vector<QStringList>& rows, const QString& subtitle,
                                             const QStringList& summaryCards) {
    return pdf::buildTableReport(firm, headers, title, rows, subtitle, summaryCards, pdf::loadFontTheme());
}
