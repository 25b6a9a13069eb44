/*
 * Builds thermal receipts for one sample shop and bill and reads them back, checking roll width,
 * the single growing page and which lines appear. Tests start from posBill and shopFirm and change
 * only the fields they are about. Most go through the fixture's build, which runs
 * buildThermalReceipt and PdfProbe in turn, while one calls PdfInvoiceService to check how a theme
 * id selects the roll. The last test renders the page to pixels, as dashes cannot be seen in
 * extracted text.
 */
#include "services/pdf/thermal_receipt.h"

#include "models/business_document.h"
#include "models/app_settings.h"
#include "models/firm_profile.h"
#include "services/pdf/pdf_invoice_service.h"
#include "services/pdf/pdf_fonts.h"

#include "pdf_test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>

#include <ostream>

using namespace pdf;

namespace {

FirmProfile shopFirm() {
    FirmProfile firm;
    firm.name = QStringLiteral("Sai Ram Kirana Stores");
    firm.address = QStringLiteral("12 Market Road, Vijayawada");
    firm.gstin = QStringLiteral("37ABCDE1234F1Z5");
    firm.upiId = QStringLiteral("sairam@upi");
    return firm;
}

DocLineItem line(const QString& name, double qty, const QString& unit, double rate, double gstRate) {
    DocLineItem l;
    l.name = name;
    l.qty = qty;
    l.unit = unit;
    l.rate = rate;
    l.gstRate = gstRate;
    // The rate excludes tax, which is added on top: 1.5 * 120 * 1.05 = 189 for the rice.
    l.lineTotal = qty * rate * (1 + gstRate / 100);
    return l;
}

BusinessDocument posBill() {
    BusinessDocument doc;
    doc.docNumber = QStringLiteral("POS-0042");
    doc.docType = DocType::posBill;
    // The receipt prints the document's own date, so these tests need no fixed clock.
    doc.date = DateTime::local(2026, 3, 5, 14, 7);
    doc.partyName = QStringLiteral("Walk-in Customer");
    // The 1.5 quantity and the 2.5 tax rate are the fractional cases that the rate note test looks
    // for.
    doc.items = {line(QStringLiteral("Basmati Rice"), 1.5, QStringLiteral("KG"), 120, 5),
                 line(QStringLiteral("Tea Powder"), 2, QStringLiteral("PCS"), 95, 18),
                 line(QStringLiteral("Ghee Tin"), 1, QStringLiteral("PCS"), 640, 2.5)};
    // The totals are set by hand, not summed from the items: 1010 + 25.5 + 25.5 - 0.2 = 1060.8.
    // The paid amount equals the grand total, so nothing is due unless a test changes it.
    doc.totalTaxable = 1010;
    doc.totalCgst = 25.5;
    doc.totalSgst = 25.5;
    doc.roundOff = -0.2;
    doc.grandTotal = 1060.8;
    doc.paidAmount = 1060.8;
    doc.paymentMode = QStringLiteral("UPI");
    return doc;
}

class ThermalReceipt : public ::testing::Test {
protected:
    void SetUp() override {
        useBundledFonts();
        theme_ = loadFontTheme();
    }
    // A look name also saves the bytes under that name; without one nothing is written to disk.
    PdfProbe build(const BusinessDocument& doc, const FirmProfile& firm, bool qr, double widthMm, const char* look = nullptr) {
        const QByteArray bytes = buildThermalReceipt(doc, firm, qr, theme_, widthMm);
        if (look) savePdfForLooking(bytes, QString::fromLatin1(look));
        return PdfProbe::of(bytes);
    }
    FontTheme theme_;
};

struct WidthCase {
    const char* name;
    double widthMm;
    // Millimetres times 72 / 25.4: 80 mm is 226.77 points and 58 mm is 164.41.
    double points;
};
std::ostream& operator<<(std::ostream& os, const WidthCase& c) { return os << c.name; }

class ReceiptWidth : public ThermalReceipt, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ReceiptWidth, PageIsTheRollWidthWithinHalfAPoint) {
    const WidthCase& c = GetParam();
    // The case name serves both as the test's name and as the file name of the saved copy.
    const PdfProbe probe = build(posBill(), shopFirm(), true, c.widthMm, c.name);
    ASSERT_EQ(probe.pageCount, 1);
    EXPECT_NEAR(probe.pageSizes[0].width(), c.points, 0.5);
    EXPECT_GT(probe.pageSizes[0].height(), 150);
    EXPECT_TRUE(probe.allText().contains("Sai Ram Kirana Stores"));
}

INSTANTIATE_TEST_SUITE_P(Rolls, ReceiptWidth, ::testing::Values(WidthCase{"receipt_80mm", 80, 226.77},
                                                                WidthCase{"receipt_58mm", 58, 164.41}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ThermalReceipt, ThermalThemeIdsGiveTheirRollWhateverAccentAndCopyLabel) {
    AppSettings settings;
    // Theme id thermal_58mm alone decides the narrow roll. The accent is accepted without changing
    // the width, and the copy label must not be printed.
    const PdfProbe narrow = PdfProbe::of(PdfInvoiceService::buildDocumentPdf(0x80FF0000, "DUPLICATE FOR TRANSPORTER", posBill(),
                                                                             shopFirm(), settings, "thermal_58mm"));
    ASSERT_EQ(narrow.pageCount, 1);
    EXPECT_NEAR(narrow.pageSizes[0].width(), 164.41, 0.5);
    EXPECT_FALSE(narrow.allText().contains("DUPLICATE"));
    const PdfProbe wide = PdfProbe::of(PdfInvoiceService::buildDocumentPdf(0xFF0D9488, "", posBill(), shopFirm(), settings,
                                                                           "thermal_80mm"));
    ASSERT_EQ(wide.pageCount, 1);
    EXPECT_NEAR(wide.pageSizes[0].width(), 226.77, 0.5);
}

TEST_F(ThermalReceipt, HundredsOfLinesStayOnOneGrowingPage) {
    BusinessDocument doc = posBill();
    doc.items.clear();
    for (int i = 1; i <= 400; ++i) doc.items.push_back(line(QStringLiteral("Item number %1").arg(i), 1, "PCS", 10, 5));
    const PdfProbe probe = build(doc, shopFirm(), true, 80, "receipt-long");
    ASSERT_EQ(probe.pageCount, 1);
    // At least 20 points for each of the 400 lines means over 8000 points, far beyond a normal
    // sheet, so the page must have grown with its content.
    EXPECT_GT(probe.pageSizes[0].height(), 400 * 20.0);
    const QString all = probe.allText();
    // "Item number 1" is also the start of "Item number 10", so the character after it has to be a
    // blank or a line end.
    EXPECT_TRUE(all.contains("Item number 1\n") || all.contains("Item number 1\r") || all.contains("Item number 1 "));
    EXPECT_TRUE(all.contains("Item number 400"));
    // The closing words come after the items, so finding them shows that the long page was not cut
    // off at the bottom.
    EXPECT_TRUE(all.contains("Thank you for choosing Sai Ram Kirana Stores"));
}

TEST_F(ThermalReceipt, PaidBillShowsModeAndTotalsWithoutBalance) {
    const QString all = build(posBill(), shopFirm(), true, 80).allText();
    // Total Tax is both halves together, 25.5 + 25.5 = 51, and a negative round-off puts its minus
    // sign before the rupee sign.
    for (const char* expected : {"GSTIN: 37ABCDE1234F1Z5", "POS-0042", "05 Mar 26, 02:07 PM", "Party: Walk-in Customer",
                                 "Taxable", "Total Tax", "₹51.00", "Round Off", "-₹0.20", "TOTAL", "₹1,060.80",
                                 "Paid (UPI)", "Scan to Pay via UPI"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(all.contains("Balance Due"));
}

TEST_F(ThermalReceipt, RateNoteTruncatesTheGstRateAndFormatsQuantity) {
    const QString all = build(posBill(), shopFirm(), false, 58).allText();
    // A fractional quantity gets two decimals and a whole one gets none. The tax rate is cut, not
    // rounded: 2.5 prints as 2%.
    EXPECT_TRUE(all.contains(QString::fromUtf8("1.50 KG x ₹120.00 (GST 5%)")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("2 PCS x ₹95.00 (GST 18%)")));
    EXPECT_TRUE(all.contains(QString::fromUtf8("1 PCS x ₹640.00 (GST 2%)")));
    // An empty unit leaves no second blank between the quantity and the x.
    EXPECT_EQ(thermalRateNote(3, QString(), 10, 12), QString::fromUtf8("3 x ₹10.00 (GST 12%)"));
}

TEST_F(ThermalReceipt, BalanceRowOnlyAboveOnePaisa) {
    BusinessDocument doc = posBill();
    doc.grandTotal = 100.01;
    doc.paidAmount = 100;  // 0.01 due, a hair more in binary
    // 100.01 - 100 comes out slightly above 0.01 in binary, so a bare comparison with 0.01 would
    // show the row for a single paisa.
    EXPECT_FALSE(build(doc, shopFirm(), false, 80).allText().contains("Balance Due"));
    doc.paidAmount = 40;
    doc.paymentMode = QStringLiteral("Credit");
    const QString all = build(doc, shopFirm(), false, 80).allText();
    EXPECT_TRUE(all.contains("Balance Due"));
    // 100.01 - 40 leaves 60.01. The mode "Credit" still gets a Paid row beside the balance.
    EXPECT_TRUE(all.contains(QString::fromUtf8("₹60.01")));
    EXPECT_TRUE(all.contains("Paid (Credit)"));
}

TEST_F(ThermalReceipt, NoQrCaptionWhenSwitchedOffOrWithoutUpiId) {
    EXPECT_FALSE(build(posBill(), shopFirm(), false, 80).allText().contains("Scan to Pay"));
    // The flag is on here, so only the empty UPI id can keep the caption away: both are needed for
    // it to print.
    FirmProfile noUpi = shopFirm();
    noUpi.upiId.clear();
    EXPECT_FALSE(build(posBill(), noUpi, true, 80).allText().contains("Scan to Pay"));
}

TEST_F(ThermalReceipt, FirmWithoutAddressOrGstinPrintsNoEmptyLines) {
    FirmProfile bare = shopFirm();
    bare.address.clear();
    bare.gstin.clear();
    const QString all = build(posBill(), bare, true, 58, "receipt-bare").allText();
    EXPECT_FALSE(all.contains("GSTIN"));
    EXPECT_FALSE(all.contains("Market Road"));
}

// Dividers are dashed with dashes and gaps of 3 points: along a dashed divider's row the
// ink alternates in runs of about 3 points.
TEST_F(ThermalReceipt, DashedDividersHaveThreePointDashes) {
    // The QR code is off, which keeps its squares out of the pixel scan.
    const QByteArray bytes = buildThermalReceipt(posBill(), shopFirm(), false, theme_, 80);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdfDoc;
    pdfDoc.load(&buffer);
    ASSERT_EQ(pdfDoc.status(), QPdfDocument::Status::Ready);
    // At this scale a 3 point dash or gap is 24 pixels long, enough for a tolerance of 2 pixels to
    // absorb blurred edges.
    constexpr double kPx = 8;  // pixels per point
    const QSizeF pt = pdfDoc.pagePointSize(0);
    const QImage image = pdfDoc.render(0, QSize(int(pt.width() * kPx), int(pt.height() * kPx)));
    int dashedRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        std::vector<int> runs;  // alternating ink and paper run lengths, starting with ink
        bool ink = false;
        int length = 0;
        // The scan starts 8 points in from the left edge and stops 8 points from the right,
        // widened by 2 pixels on both sides so that a dash beginning right there is measured
        // whole.
        for (int x = int(8 * kPx) - 2; x < image.width() - int(8 * kPx) + 2; ++x) {
            const QRgb px = image.pixel(x, y);  // paper is transparent
            // The alpha test is needed because a fully transparent pixel has colour 0 and would
            // otherwise count as black.
            const bool dark = qAlpha(px) > 128 && qGray(px) < 128;
            if (dark == ink) {
                ++length;
                continue;
            }
            // Paper before the first ink is dropped, so even entries are dashes and odd ones gaps.
            // The run still open at the end of the row is never stored.
            if (ink || !runs.empty()) runs.push_back(length);
            ink = dark;
            length = 1;
        }
        // Twenty runs are ten dashes with their gaps, about 60 points. Blank rows and solid lines
        // fall short of that; a row of text may have as many runs but not all of even length.
        if (runs.size() < 20) continue;
        bool regular = true;
        // The line's last dash may be cut short by its end.
        for (size_t i = 0; i < 20; ++i) regular = regular && std::abs(runs[i] - 3 * kPx) <= 2;
        dashedRows += regular;
    }
    EXPECT_GT(dashedRows, 0);
}

}  // namespace
