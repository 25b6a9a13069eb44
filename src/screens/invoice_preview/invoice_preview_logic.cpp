/*
 * Holds the rules and texts of the invoice preview as free functions that keep no state and touch
 * no widget. The starting choice comes from the document, the firm and the settings, and with the
 * document's stamps it forms the key that tells whether a rendered PDF still fits. The remaining
 * functions word titles, buttons, messages and the clipboard texts from the document as it is
 * passed in, so after stamping they must be called again with the new document.
 */
#include "screens/invoice_preview/invoice_preview_logic.h"

#include "models/app_settings.h"
#include "models/business_document.h"
#include "models/firm_profile.h"
#include "utils/app_formatters.h"
#include "gst/gst_calculator.h"
#include "utils/json_io.h"

namespace invoice_preview {

PreviewChoice initialChoice(const BusinessDocument& doc, const FirmProfile& firm, const AppSettings& settings) {
    PreviewChoice choice;
    // Only the theme depends on the document type. A POS bill still takes its accent from the firm
    // and its copy label from the settings.
    choice.themeId = doc.docType == DocType::posBill ? QStringLiteral("thermal_80mm") : firm.defaultInvoiceTheme;
    choice.accentHex = firm.invoiceAccentHex;
    choice.copyLabel = settings.defaultCopyLabel;
    return choice;
}

// Two equal keys mean the PDF on screen can stay. Other document fields, such as amounts or the
// party, are not compared, so a change in them alone does not count.
SurfaceKey surfaceKey(const PreviewChoice& choice, const BusinessDocument& doc) {
    return {choice.themeId, choice.accentHex, choice.copyLabel, doc.irn, doc.eWayBillNo};
}

QString pdfFileName(const BusinessDocument& doc) {
    QString party = doc.partyName;
    party.replace(QLatin1Char(' '), QLatin1Char('_'));
    return doc.docNumber + QLatin1Char('_') + party + QStringLiteral(".pdf");
}

QString titleText(const BusinessDocument& doc) {
    return DocTypeMeta::of(doc.docType).label + QStringLiteral(" • ") + doc.docNumber;
}

QString subtitleText(const BusinessDocument& doc) {
    return doc.partyName + QStringLiteral(" • ") + AppFormatters::currency(doc.grandTotal);
}

bool showsComplianceActions(DocType type) { return type == DocType::saleInvoice || type == DocType::creditNote; }

QString eInvoiceButtonText(const BusinessDocument& doc) {
    return doc.irn.isEmpty() ? QStringLiteral("Generate E-Invoice IRN") : QStringLiteral("Regenerate E-Invoice IRN");
}

QString eWayBillButtonText(const BusinessDocument& doc) {
    return doc.eWayBillNo.isEmpty() ? QStringLiteral("Generate E-Way Bill") : QStringLiteral("E-Way #") + doc.eWayBillNo;
}

// With a total of 1180 and a balance of 180 the link asks for 180 and a balance line is added.
// Without a positive balance that line is left out and the link is built with the grand total.
QString shareMessage(const BusinessDocument& doc, const FirmProfile& firm) {
    const double balance = doc.balanceDue();
    const double due = balance > 0 ? balance : doc.grandTotal;
    const QString link = GstCalculator::buildUpiLink(firm, doc.docNumber, due);
    QString text = QStringLiteral("Hello ") + doc.partyName + QStringLiteral(",\nPlease find invoice ") + doc.docNumber +
                   QStringLiteral(" dated ") + AppFormatters::date(doc.date) + QStringLiteral(" for ") +
                   AppFormatters::currency(doc.grandTotal) + QStringLiteral(" from ") + firm.name + QStringLiteral(".\n");
    if (balance > 0) text += QStringLiteral("Balance Due: ") + AppFormatters::currency(balance) + QLatin1Char('\n');
    // An empty link drops the whole line, so the message never ends in a payment label with
    // nothing after it.
    if (!link.isEmpty()) text += QStringLiteral("Pay via UPI: ") + link;
    return text;
}

QString eInvoiceJsonText(const BusinessDocument& doc, const FirmProfile& firm) {
    return QString::fromStdString(JsonIo::dump(GstCalculator::buildEInvoiceJson(doc, firm), 2));
}

FirmProfile firmWithDefaultTheme(const FirmProfile& firm, const PreviewChoice& choice) {
    // Only the two fields set here are handed to copyWith as changes. The result is a new firm;
    // the one passed in is left alone.
    FirmProfile::Changes changes;
    changes.defaultInvoiceTheme = choice.themeId;
    changes.invoiceAccentHex = choice.accentHex;
    return firm.copyWith(changes);
}

QString eInvoiceGeneratedMessage(const BusinessDocument& doc) {
    return QStringLiteral("E-Invoice IRN Generated: ") + doc.ackNo;
}

QString eWayBillGeneratedMessage(const BusinessDocument& doc) {
    return QStringLiteral("E-Way Bill Generated: ") + doc.eWayBillNo;
}

}  // namespace invoice_preview
