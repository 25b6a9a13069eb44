#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

#include "models/doc_type.h"

struct BusinessDocument;
struct FirmProfile;
struct AppSettings;

// What the invoice preview decides, kept apart from its widgets.
namespace invoice_preview {

// The accent swatches, ARGB, in the order they are offered.
inline constexpr std::array<qint64, 6> accentSwatches = {0xFF0D9488, 0xFF0F3D75, 0xFF1D4ED8,
                                                         0xFF059669, 0xFF6D28D9, 0xFF0F172A};

// From this window width on the side panel sits beside the PDF; below it they are tabs.
inline constexpr int wideLayoutWidth = 820;

// What the preview shows and hands to the PDF builder; a change in any part rebuilds the PDF.
struct PreviewChoice {
    QString themeId;
    qint64 accentHex = 0;
    QString copyLabel;
};

// The choice the preview opens with: POS bills on the 80 mm roll, everything else on the firm's
// default theme, whatever id it holds.
PreviewChoice initialChoice(const BusinessDocument& doc, const FirmProfile& firm, const AppSettings& settings);

// The identity of a rendered PDF: the choice plus the stamps that print on it.
struct SurfaceKey {
    QString themeId;
    qint64 accentHex = 0;
    QString copyLabel;
    QString irn;
    QString eWayBillNo;
    bool operator==(const SurfaceKey&) const = default;
};
SurfaceKey surfaceKey(const PreviewChoice& choice, const BusinessDocument& doc);

// "INV-7_Ravi_Kumar.pdf": number as it is, every blank of the party name an underscore.
QString pdfFileName(const BusinessDocument& doc);

// "Sale Invoice • INV-7" and "Ravi Kumar • ₹1,180.00".
QString titleText(const BusinessDocument& doc);
QString subtitleText(const BusinessDocument& doc);

// Tax invoices and credit notes carry the e-invoice and e-way actions; no firm switch hides them.
bool showsComplianceActions(DocType type);
QString eInvoiceButtonText(const BusinessDocument& doc);
QString eWayBillButtonText(const BusinessDocument& doc);

// The WhatsApp / SMS text copied by "Copy Share Msg".
QString shareMessage(const BusinessDocument& doc, const FirmProfile& firm);

// The e-invoice map as two-space indented JSON.
QString eInvoiceJsonText(const BusinessDocument& doc, const FirmProfile& firm);

// The firm with the chosen theme and accent as its defaults; the copy label is not part of it.
FirmProfile firmWithDefaultTheme(const FirmProfile& firm, const PreviewChoice& choice);

// Messages shown after the actions.
QString eInvoiceGeneratedMessage(const BusinessDocument& doc);
QString eWayBillGeneratedMessage(const BusinessDocument& doc);
inline const QString shareMessageCopied = QStringLiteral("WhatsApp / SMS invoice share message copied!");
inline const QString eInvoiceJsonCopied = QStringLiteral("NIC E-Invoice JSON copied to clipboard");
inline const QString savedAsDefault = QStringLiteral("Saved as default firm invoice theme");

}  // namespace invoice_preview
