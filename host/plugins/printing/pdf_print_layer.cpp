/*
 * Checks PDF bytes, sets up a printer for them, and sends them out either as page images or as an
 * unchanged file. DialogPdfPrintLayer::printPdf runs the steps in order on one QPrinter: the setup
 * gives the dialog its starting values, the dialog changes that same printer, and the delivery
 * reads the choice back from it. Each step parses the bytes again through load, so no step relies
 * on an earlier one having accepted them.
 */
#include "plugins/printing/pdf_print_layer.h"

#include <QBuffer>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <memory>

namespace {

// Rasterising beyond this gains nothing on paper and costs memory on large pages.
constexpr int kMaxRenderDpi = 600;

// The document reads from the buffer, so the buffer is declared first: members are destroyed in
// reverse order, and the document goes before its source. Both live on the heap together, so the
// buffer's address stays fixed.
struct LoadedPdf {
    QBuffer buffer;
    QPdfDocument document;
};

std::unique_ptr<LoadedPdf> load(const QByteArray& pdf) {
    auto loaded = std::make_unique<LoadedPdf>();
    loaded->buffer.setData(pdf);
    if (!loaded->buffer.open(QIODevice::ReadOnly)) return nullptr;
    loaded->document.load(&loaded->buffer);
    // A PDF without pages counts as unreadable, which lets callers ask for page 0 without a check.
    if (loaded->document.status() != QPdfDocument::Status::Ready || loaded->document.pageCount() < 1) return nullptr;
    return loaded;
}

}  // namespace

bool preparePdfPrinter(const QByteArray& pdf, const QString& jobName, QPrinter& printer) {
    const auto loaded = load(pdf);
    if (!loaded) return false;
    const QSizeF first = loaded->document.pagePointSize(0);
    printer.setDocName(jobName.isEmpty() ? QStringLiteral("Document") : jobName);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // A square first page stays portrait, since only a strictly greater width turns the sheet.
    printer.setPageOrientation(first.width() > first.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

QString renderPdfOntoPrinter(const QByteArray& pdf, QPrinter& printer) {
    const auto loaded = load(pdf);
    if (!loaded) return QStringLiteral("The document could not be read for printing.");
    QPainter painter;
    if (!painter.begin(&printer)) return QStringLiteral("The printer could not be started.");
    const QRectF target = printer.pageRect(QPrinter::DevicePixel);
    // A printer at 1200 dpi is rendered at 600, and one at 300 stays at 300; drawImage later
    // scales the image to the device.
    const double dpi = std::min(printer.resolution(), kMaxRenderDpi);
    for (int i = 0; i < loaded->document.pageCount(); ++i) {
        // Starting the painter already opened the first sheet, so a new one is asked for only from
        // the second page on.
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return QStringLiteral("The printer could not start a new page.");
        }
        // Fit the page into the printable area, keeping its proportions.
        const QSizeF points = loaded->document.pagePointSize(i);
        // The sheet was already begun, so a page without a size comes out blank and later pages
        // keep their places.
        if (points.isEmpty()) continue;
        const QSizeF fitted = points.scaled(target.size(), Qt::KeepAspectRatio);
        // PDF points are 1/72 inch: a page of 595 x 842 points at 600 dpi becomes 4958 x 7016
        // pixels. The lower bound of 1 keeps a very thin page from asking for an empty image.
        const QSize pixels(std::max(1, int(points.width() * dpi / 72.0)), std::max(1, int(points.height() * dpi / 72.0)));
        QImage image = loaded->document.render(i, pixels);
        if (image.isNull()) {
            painter.end();
            return QStringLiteral("Page %1 could not be rendered for printing.").arg(i + 1);
        }
        const QRectF rect(QPointF(0, 0), fitted);
        // White goes down first so that transparent parts of the rendered page do not show what
        // lies beneath.
        painter.fillRect(rect, Qt::white);
        painter.drawImage(rect, image);
    }
    if (!painter.end()) return QStringLiteral("The printer did not take the document.");
    return {};
}

QString deliverPdfToPrinter(const QByteArray& pdf, QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty())
        return renderPdfOntoPrinter(pdf, printer);
    // Parsed only as a check, so that unreadable bytes never replace an existing file.
    if (!load(pdf)) return QStringLiteral("The document could not be read for printing.");
    QSaveFile out(printer.outputFileName());
    // The target changes only at commit, so a failed open or short write leaves an earlier file as
    // it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
        return QStringLiteral("Could not write %1: %2").arg(printer.outputFileName(), out.errorString());
    return {};
}

PlatformReply DialogPdfPrintLayer::printPdf(const QByteArray& pdf, const QString& jobName, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    if (!preparePdfPrinter(pdf, jobName, printer)) return PlatformReply::failure(QStringLiteral("The document could not be read for printing."));
    QPrintDialog dialog(&printer, parent);
    // Cancelling is an Ok reply holding false, so the caller does not report it as an error.
    if (dialog.exec() != QDialog::Accepted) return PlatformReply::ok(false);
    const QString error = deliverPdfToPrinter(pdf, printer);
    if (!error.isEmpty()) return PlatformReply::failure(error);
    return PlatformReply::ok(true);
}
