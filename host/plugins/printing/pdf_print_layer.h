#pragma once

#include "plugins/printing/printing_plugin.h"

class QPrinter;

// Prints PDF bytes through the system's print dialog: each PDF page is rendered by QtPdf
// onto one page of an A4 QPrinter turned the way the PDF's first page is.
class TAMBERLO_PLUGIN_EXPORT DialogPdfPrintLayer : public PdfPrintLayer {
public:
    PlatformReply printPdf(const QByteArray& pdf, const QString& jobName, QWidget* parent) override;
};

// The printer setup before the dialog: the job name ("Document" when none is given), A4,
// and landscape when the first page is wider than tall. False when the bytes are no PDF.
TAMBERLO_PLUGIN_EXPORT bool preparePdfPrinter(const QByteArray& pdf, const QString& jobName, QPrinter& printer);

// Renders every page onto the printer the caller set up; an empty text when all went out,
// else what went wrong.
TAMBERLO_PLUGIN_EXPORT QString renderPdfOntoPrinter(const QByteArray& pdf, QPrinter& printer);

// What the print dialog's choice gets: a printer that writes a PDF file gets the document's own
// bytes (its text stays text, and the file stays small); a real printer gets the rendered pages.
TAMBERLO_PLUGIN_EXPORT QString deliverPdfToPrinter(const QByteArray& pdf, QPrinter& printer);
