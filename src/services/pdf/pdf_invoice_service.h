#pragma once

#include "services/pdf/pdf_fonts.h"
#include "services/pdf/report_pdf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct AppSettings;
struct BusinessDocument;
struct DocLineItem;
struct FirmProfile;
struct Party;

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

    // A landscape A4 table of finished cell texts under the firm's name, continuing over
    // pages; `summaryCards` are printed as chips above the table, none when empty.
    static QByteArray buildReportPdf(const FirmProfile& firm, const QStringList& headers, const QString& title,
                                     const std::vector<QStringList>& rows, const QString& subtitle,
                                     const QStringList& summaryCards = {});

    // A party's statement with its running balance, as a table report. `entries` are the
    // party's ledger rows in the order to print; `closingBalance` is positive when to receive.
    template <class Entry>
    static QByteArray buildPartyLedgerPdf(const std::vector<Entry>& entries, const FirmProfile& firm, const Party& party,
                                          double closingBalance) {
        return pdf::buildPartyStatement(entries, firm, party, closingBalance, pdf::loadFontTheme());
    }

    // The description printed for a line: its name, then batch, expiry and serials when shown.
    static QString lineDescription(const DocLineItem& line, const AppSettings& settings);

    // The UPI link both invoice layouts print as a QR code: the balance due, or the grand
    // total when nothing is due; empty when the firm has no UPI id.
    static QString paymentLink(const FirmProfile& firm, const BusinessDocument& doc);
};
