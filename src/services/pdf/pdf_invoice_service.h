#pragma once

#include <QByteArray>
#include <QString>

struct AppSettings;
struct BusinessDocument;
struct DocLineItem;
struct FirmProfile;

// Turns business records into complete PDF files. Nothing here writes a file, touches the
// store or shows anything; the loaded fonts are the only state, kept for the process.
//
// Builds run synchronously on the calling thread; the preview may run them off the UI thread.
// Failures (a font that cannot be loaded, a writer error) throw pdf::PdfBuildError and
// return no bytes; the callers decide what to show.
class PdfInvoiceService {
public:
    PdfInvoiceService() = delete;

    // An A4 invoice in the theme `themeId` (any id outside the theme table gets the standard
    // look in `accentHex`, an ARGB value as FirmProfile keeps it), or a roll receipt for the two
    // thermal ids.
    static QByteArray buildDocumentPdf(qint64 accentHex, const QString& copyLabel, const BusinessDocument& doc,
                                       const FirmProfile& firm, const AppSettings& settings, const QString& themeId);

    // The description printed for a line: its name, then batch, expiry and serials when shown.
    static QString lineDescription(const DocLineItem& line, const AppSettings& settings);

    // The UPI link both invoice layouts print as a QR code: the balance due, or the grand
    // total when nothing is due; empty when the firm has no UPI id.
    static QString paymentLink(const FirmProfile& firm, const BusinessDocument& doc);
};
