/*
 * Builds small documents, renders them to PDF bytes and probes page count, page size and extracted
 * text to check how content flows. Text measurement is tested directly on a device context,
 * without a document. The QR tests compare the encoder's module grid with its reported size and
 * with the pixels painted from it.
 */
#include "services/pdf/pdf_fonts.h"
#include "services/pdf/pdf_layout.h"
#include "services/pdf/pdf_palette.h"
#include "services/pdf/qr_symbol.h"

#include "pdf_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

using namespace pdf;

namespace {

// Sizes are in points, 72 to the inch: 210 mm × 72 / 25.4 = 595.28 and 297 mm gives 841.89. The
// margins of 24 leave 793.89 points of height for content.
const PageFormat kA4{{595.28, 841.89}, Insets::all(24)};

// Takes the total as well as the page number, so it can be called only once the number of pages is
// known.
ElementPtr pageFooter(int page, int count) {
    return row({{text("Synthetic footer", {7.5, false, palette::color(palette::kMuted)}), 1},
                {text(QStringLiteral("Page %1 of %2").arg(page).arg(count), {7.5, false, palette::color(palette::kMuted)})}});
}

std::shared_ptr<Table> numberedTable(int rows, bool repeatHeader) {
    std::vector<Table::Cells> body;
    for (int i = 1; i <= rows; ++i)
        body.push_back({text(QString::number(i), {8}), text(QStringLiteral("Row item %1").arg(i), {8}),
                        text(QStringLiteral("%1.00").arg(i * 10), {8}, Align::Right)});
    TableStyle style;
    style.rules = TableStyle::Rules::Grid;
    style.ruleColor = palette::color(palette::kBorder);
    style.headerFill = QColor(0xFF0D9488);
    style.repeatHeader = repeatHeader;
    const TextStyle head{8, true, Qt::white};
    return std::make_shared<Table>(std::vector<TableColumn>{{30, 0}, {0, 1}, {80, 0}},
                                   Table::Cells{text("#", head), text("Column Head", head), text("Amount", head, Align::Right)},
                                   std::move(body), style, Insets::symmetric(5, 6), Insets::all(5));
}

class PdfLayout : public ::testing::Test {
protected:
    // The bundled fonts are selected before the theme is loaded, so the measurements do not depend
    // on the fonts installed on the machine.
    void SetUp() override {
        useBundledFonts();
        theme_ = loadFontTheme();
    }
    FontTheme theme_;
};

TEST_F(PdfLayout, PageIsA4WithinHalfAPoint) {
    Document doc(theme_);
    doc.addSection(kA4, {text("Hello", {10})});
    const PdfProbe probe = PdfProbe::of(doc.toPdf());
    ASSERT_EQ(probe.pageCount, 1);
    EXPECT_NEAR(probe.pageSizes[0].width(), 595.28, 0.5);
    EXPECT_NEAR(probe.pageSizes[0].height(), 841.89, 0.5);
    EXPECT_TRUE(probe.allText().contains("Hello"));
}

TEST_F(PdfLayout, LongTableFlowsOverPagesWithAFooterOnEach) {
    Document doc(theme_);
    doc.addSection(kA4, {text("Title above the table", {13, true}), gap(10), numberedTable(120, false), gap(10),
                         text("After the table", {9})},
                   pageFooter);
    const QByteArray bytes = doc.toPdf();
    savePdfForLooking(bytes, "layout-long-table");
    const PdfProbe probe = PdfProbe::of(bytes);
    ASSERT_GE(probe.pageCount, 3);
    for (int i = 0; i < probe.pageCount; ++i)
        EXPECT_TRUE(probe.pageTexts[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(probe.pageCount)))
            << "page " << i + 1;
    // Every row printed exactly once, in order, and the header only on the first page.
    const QString all = probe.allText();
    // The lookahead stops a number from matching as the start of a longer one. Without it, "Row
    // item 1" would also match 10 to 19 and 100 to 120, giving 32 hits in place of 1.
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("Row item %1(?!\\d)").arg(i))), 1) << i;
    EXPECT_TRUE(probe.pageTexts[0].contains("Column Head"));
    for (int i = 1; i < probe.pageCount; ++i) EXPECT_FALSE(probe.pageTexts[i].contains("Column Head"));
    EXPECT_TRUE(probe.pageTexts.last().contains("After the table"));
}

TEST_F(PdfLayout, TableMayRepeatItsHeaderOnEveryPage) {
    Document doc(theme_);
    doc.addSection(kA4, {numberedTable(120, true)}, pageFooter);
    const PdfProbe probe = PdfProbe::of(doc.toPdf());
    ASSERT_GE(probe.pageCount, 2);
    for (int i = 0; i < probe.pageCount; ++i) EXPECT_TRUE(probe.pageTexts[i].contains("Column Head")) << i;
}

TEST_F(PdfLayout, RowTallerThanAPageIsCutNotLooped) {
    QStringList lines;
    // 200 lines at about 10.9 points each come to roughly 2180 points, far more than the 793.89 a
    // page offers, so moving the row to a fresh page can never make it fit.
    for (int i = 0; i < 200; ++i) lines << QStringLiteral("line %1").arg(i);
    std::vector<Table::Cells> body{{text("1", {8}), text(lines.join('\n'), {8}), text("x", {8})},
                                   {text("2", {8}), text("Second row", {8}), text("y", {8})}};
    TableStyle style;
    style.ruleColor = Qt::gray;
    auto table = std::make_shared<Table>(std::vector<TableColumn>{{30, 0}, {0, 1}, {80, 0}},
                                         Table::Cells{text("#", {8}), text("Head", {8}), text("Amt", {8})},
                                         std::move(body), style, Insets::all(5), Insets::all(5));
    Document doc(theme_);
    doc.addSection(kA4, {text("Top", {8}), table}, pageFooter);
    const PdfProbe probe = PdfProbe::of(doc.toPdf());
    // The exact count catches a layout that keeps opening pages for the oversized row. The check
    // after it shows that the rows behind it are still printed.
    EXPECT_EQ(probe.pageCount, 3);
    EXPECT_TRUE(probe.allText().contains("Second row"));
}

TEST_F(PdfLayout, RollPageIsAsTallAsItsContent) {
    Document doc(theme_);
    std::vector<ElementPtr> blocks;
    for (int i = 0; i < 300; ++i) blocks.push_back(text(QStringLiteral("Receipt line %1").arg(i), {8}));
    // A height of 0 asks for a page that grows with its content. The width is 80 mm in points: 80
    // × 72 / 25.4 = 226.77.
    doc.addSection(PageFormat{{80 * 72 / 25.4, 0}, Insets::all(8)}, blocks);
    const PdfProbe probe = PdfProbe::of(doc.toPdf());
    ASSERT_EQ(probe.pageCount, 1);
    EXPECT_NEAR(probe.pageSizes[0].width(), 226.77, 0.5);
    // A line is taller than its font size, so 300 lines at 8 points must exceed 2400 points.
    EXPECT_GT(probe.pageSizes[0].height(), 300 * 8);
    EXPECT_TRUE(probe.allText().contains("Receipt line 299"));
}

TEST_F(PdfLayout, TextWrapsWithinItsWidthAndKeepsLineBreaks) {
    QBuffer sink;
    // The writer needs an open device. Nothing is painted to it; it supplies the metrics for
    // measuring.
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    writer.setResolution(kDeviceDpi);
    const Context ctx(writer, theme_);
    const Text one("Short", {8});
    const Text two("Short\nSecond", {8});
    const Text wrapped(QString("word ").repeated(60), {8});
    const double lineHeight = one.measure(ctx, 500).height();
    EXPECT_NEAR(lineHeight, 8 * 1.362, 0.2);  // Noto Sans ascent plus descent
    // Two lines measure exactly twice one, so no extra spacing is added between lines.
    EXPECT_NEAR(two.measure(ctx, 500).height(), 2 * lineHeight, 0.01);
    const QSizeF w = wrapped.measure(ctx, 100);
    EXPECT_LE(w.width(), 100);
    EXPECT_GT(w.height(), 5 * lineHeight);
    // The reported width is that of the text itself, not the 500 points on offer.
    EXPECT_LT(one.measure(ctx, 500).width(), 30);
}

TEST(QrSymbol, EncodesAtTheLowestLevelAndRefusesNothingReasonable) {
    const QrModules small = encodeQr("upi://pay?pa=shop@upi&pn=Shop&am=100.00&cu=INR&tn=INV-0101");
    // A QR symbol has 17 + 4 × version modules per side, so version 4 gives 17 + 16 = 33.
    EXPECT_EQ(small.size, 33);  // 61 bytes: version 4 at level L (version 3 would need level L to hold 53)
    EXPECT_TRUE(encodeQr("").isEmpty());
}

TEST(QrSymbol, PaintsEveryModuleWhereTheEncoderPutsIt) {
    const QString link = "upi://pay?pa=shop%40upi&pn=Shop&tn=Payment%20for%20INV-0101&am=525.00&cu=INR";
    const QrModules modules = encodeQr(link);
    ASSERT_FALSE(modules.isEmpty());
    const int cell = 8;
    QImage image(modules.size * cell, modules.size * cell, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The scope ends the painter before the image's pixels are read.
        QPainter painter(&image);
        const Context ctx(image, FontTheme{});
        qrSymbol(link, modules.size * cell)->paint(ctx, painter, QRectF(0, 0, image.width(), image.height()));
    }
    // Samples the middle of each cell, away from its edges: module 2 covers pixels 16 to 23 and is
    // read at 2 × 8 + 4 = 20. A gray value below 128 counts as dark.
    for (int y = 0; y < modules.size; ++y)
        for (int x = 0; x < modules.size; ++x)
            ASSERT_EQ(qGray(image.pixel(x * cell + cell / 2, y * cell + cell / 2)) < 128, modules.at(x, y)) << x << "," << y;
}

}  // namespace
