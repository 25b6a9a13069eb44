/*
 * Makes small PDFs in memory, passes them through the print functions into a QPrinter that writes
 * a PDF file, and checks what comes out, so no real printer is needed. On the good path
 * preparePdfPrinter comes first, then the output format and file name are set, then the pages are
 * rendered or delivered. Rendering is judged by page size and dark pixels, delivery by the exact
 * bytes.
 */
#include "plugins/printing/pdf_print_layer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

// The size is in points, and ExactMatch stops Qt from swapping it for a near standard size. A wide
// size gives a landscape page even though the layout says Portrait.
QByteArray pdfOfPages(int pages, QSizeF sizePt) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(sizePt, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // The painter already starts on a first page, so a new one is begun only from the second
        // on.
        if (i > 0) writer.newPage();
        painter.setFont(QFont(QStringLiteral("Noto Sans"), 40));
        // QPdfWriter works at 1200 dots per inch by default, so (800, 1500) lies 48 points from
        // the left and 90 from the top.
        painter.drawText(QPointF(800, 1500), QStringLiteral("Page body %1").arg(i + 1));
    }
    // Ending the painter completes the PDF; before that the bytes are not a readable document.
    painter.end();
    return bytes;
}

struct Printed {
    int pageCount = 0;
    QSizeF firstPage;
    QString docName;
    int inkedPixels = 0;  // on the first printed page
};

Printed printToFile(const QByteArray& pdf, const QString& jobName) {
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    EXPECT_TRUE(preparePdfPrinter(pdf, jobName, printer));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("out.pdf"));
    // Empty text means success; otherwise the returned text is the error.
    EXPECT_EQ(renderPdfOntoPrinter(pdf, printer), QString());
    QPdfDocument out;
    out.load(dir.filePath("out.pdf"));
    Printed printed{out.pageCount(), out.pageCount() > 0 ? out.pagePointSize(0) : QSizeF(), printer.docName()};
    if (printed.pageCount > 0) {
        // Two pixels per point: landscape A4 becomes about 1684 by 1191 pixels.
        const QImage page = out.render(0, (printed.firstPage * 2).toSize());
        if (qEnvironmentVariableIsSet("TAMBERLO_PDF_LOOK")) page.save(QDir::temp().filePath(QStringLiteral("tamberlo-printed-page.png")));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb px = page.pixel(x, y);
                // Adds 1 for a dark, mostly opaque pixel. Without the alpha test, transparent
                // black would count as ink.
                printed.inkedPixels += qAlpha(px) > 128 && qGray(px) < 128;
            }
    }
    return printed;
}

TEST(PdfPrintLayer, LandscapeReportPrintsEveryPageOnLandscapeA4) {
    const Printed printed = printToFile(pdfOfPages(3, {841.89, 595.28}), "Document");
    EXPECT_EQ(printed.pageCount, 3);
    EXPECT_NEAR(printed.firstPage.width(), 841.89, 1);
    EXPECT_NEAR(printed.firstPage.height(), 595.28, 1);
    EXPECT_EQ(printed.docName, "Document");
    EXPECT_GT(printed.inkedPixels, 50) << "the page body was not printed";
}

TEST(PdfPrintLayer, PortraitPdfPrintsOnPortraitA4AndJobNameDefaults) {
    const Printed printed = printToFile(pdfOfPages(1, {595.28, 841.89}), QString());
    EXPECT_EQ(printed.pageCount, 1);
    EXPECT_LT(printed.firstPage.width(), printed.firstPage.height());
    EXPECT_EQ(printed.docName, "Document");
}

TEST(PdfPrintLayer, PrintToAPdfFileWritesTheDocumentsOwnBytes) {
    const QByteArray pdf = pdfOfPages(2, {595.28, 841.89});
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    ASSERT_TRUE(preparePdfPrinter(pdf, "INV-101", printer));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("INV-101.pdf"));
    EXPECT_EQ(deliverPdfToPrinter(pdf, printer), QString());
    QFile written(dir.filePath("INV-101.pdf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), pdf) << "the file must be the document itself, not a picture of it";
}

TEST(PdfPrintLayer, BytesThatAreNoPdfAreRefusedWithAMessage) {
    QPrinter printer;
    EXPECT_FALSE(preparePdfPrinter("not a pdf", "Document", printer));
    EXPECT_FALSE(renderPdfOntoPrinter("not a pdf", printer).isEmpty());
    EXPECT_FALSE(deliverPdfToPrinter("not a pdf", printer).isEmpty());
    DialogPdfPrintLayer layer;
    // Nobody is there to answer a dialog, so the error must come back without waiting for input.
    const PlatformReply reply = layer.printPdf("not a pdf", "Document", nullptr);
    EXPECT_EQ(reply.status, PlatformReply::Status::Error);
    EXPECT_FALSE(reply.error.isEmpty());
}

}  // namespace
