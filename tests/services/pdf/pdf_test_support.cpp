/*
 * Helpers shared by the PDF tests: they read page count, sizes and text back from finished bytes,
 * leave a copy on disk for a person to open, and point font loading at the test data.
 */
#include "pdf_test_support.h"

#include "fonts/app_fonts.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QProcess>

PdfProbe PdfProbe::of(const QByteArray& bytes) {
    PdfProbe probe;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // Bytes that do not load give an empty probe with pageCount 0, so tests assert the count
    // before they index pageSizes or pageTexts.
    if (document.status() != QPdfDocument::Status::Ready) return probe;
    probe.pageCount = document.pageCount();
    for (int i = 0; i < probe.pageCount; ++i) {
        probe.pageSizes << document.pagePointSize(i);
        probe.pageTexts << document.getAllText(i).text();
    }
    return probe;
}

void savePdfForLooking(const QByteArray& bytes, const QString& name) {
    const QString dir = QStringLiteral(TAMBERLO_BUNDLE_DIR "/../pdf-look");
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".pdf");
    QFile file(path);
    // A copy that cannot be written is skipped quietly and does not fail the calling test.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(bytes);
    file.close();
    // Rendering is opt-in, as execute waits for pdftoppm to finish.
    if (qEnvironmentVariableIsSet("TAMBERLO_PDF_LOOK"))
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), path,
                                                       dir + QLatin1Char('/') + name});
}

void useBundledFonts() { AppFonts::setDataDirForTesting(testDataDir()); }
