/*
 * Lays out a receipt for a narrow roll as one column of blocks: the firm, the document and party,
 * the item lines, the totals and, if wanted, a payment code. Names and the address are prepared in
 * a shaper first, because the blocks can only fetch what it already holds. The blocks are then
 * collected in print order and given to the document as one section, with small helpers making the
 * rules and the two-sided rows.
 */
#include "services/pdf/thermal_receipt.h"

#include "models/business_document.h"
#include "models/firm_profile.h"
#include "services/pdf/pdf_invoice_service.h"
#include "services/pdf/pdf_palette.h"
#include "services/pdf/pdf_text_images.h"
#include "services/pdf/qr_symbol.h"
#include "utils/app_formatters.h"
#include "utils/money.h"

#include <cmath>

namespace pdf {

namespace {

constexpr double kMargin = 8;
constexpr double kDash = 3;
constexpr double kQrSide = 52;

TextStyle black(double size, bool bold = false) { return {size, bold, palette::color(palette::kBlack)}; }

// A little air around each rule, so it never touches the text above or below.
ElementPtr rule(double dash) {
    return box(std::make_shared<Divider>(palette::color(palette::kBlack), 0.5, dash), BoxStyle{Insets::symmetric(0, 2)});
}
ElementPtr dashed() { return rule(kDash); }
// A dash length of 0 stands for an unbroken line; it sets the grand total apart from the rows
// above.
ElementPtr solid() { return rule(0); }

// Only the left part carries a weight, so it gets the width that the figure at the right leaves
// over.
ElementPtr leftRight(ElementPtr left, ElementPtr right) {
    return row({{std::move(left), 1}, {std::move(right)}}, Row::VAlign::Centre);
}

// Figures at the right edge must never wrap inside the narrow roll.
ElementPtr figure(const QString& s, const TextStyle& style) {
    return std::make_shared<Text>(s, style, Align::Right, Text::Wrap::Never);
}

}  // namespace

ElementPtr thermalLine(const QString& label, double amount) {
    return leftRight(text(label, black(7)), figure(AppFormatters::currency(amount), black(7)));
}

// The fraction is cut off, not rounded: 18.9 prints as 18 and 0.25 as 0. A rate that is not
// finite, or is 1e9 or more in size, prints as 0, which keeps the conversion to a 64-bit integer
// within range.
QString thermalRateNote(double qty, const QString& unit, double rate, double gstRate) {
    // Whole-number part, as the counter shows it: 2.5 % prints as 2.
    const double whole = std::isfinite(gstRate) && std::fabs(gstRate) < 1e9 ? std::trunc(gstRate) : 0;
    return AppFormatters::qty(qty, unit) + QStringLiteral(" x ") + AppFormatters::currency(rate) + QStringLiteral(" (GST ") +
           QString::number(qint64(whole)) + QStringLiteral("%)");
}

QByteArray buildThermalReceipt(const BusinessDocument& doc, const FirmProfile& firm, bool showUpiQr,
                               const FontTheme& theme, double widthMm) {
    // An 80 mm roll is about 226.8 points wide and leaves 210.8 for content; a 58 mm roll is about
    // 164.4 and leaves 148.4.
    const double pageWidth = widthMm * kPointsPerMm;
    const double contentWidth = pageWidth - 2 * kMargin;
    // The limit of 65 lies between the two roll widths: 80 mm gets the larger name, 58 mm the
    // smaller.
    const double nameSize = widthMm >= 65 ? 10.5 : 9.5;
    const QString link = PdfInvoiceService::paymentLink(firm, doc);
    const quint32 ink = palette::kBlack;
    const QString partyLine = QStringLiteral("Party: ") + doc.partyName;

    // Each text here has a matching element call below with the same size, weight, width and
    // alignment. They form the cache key together, so both calls must be changed as a pair.
    UnicodeShaper shaper;
    shaper.prepare(firm.name, ink, nameSize, contentWidth, Align::Centre, true);
    shaper.prepare(firm.address, ink, 6.5, contentWidth, Align::Centre, false);
    shaper.prepare(partyLine, ink, 7, contentWidth, Align::Left, false);
    for (const DocLineItem& line : doc.items) shaper.prepare(line.name, ink, 7.5, contentWidth, Align::Left, true);

    std::vector<ElementPtr> blocks;
    blocks.push_back(shaper.element(firm.name, black(nameSize, true), contentWidth, Align::Centre));
    // An empty address or GSTIN adds no block, so it leaves no blank line on the roll.
    if (!firm.address.isEmpty()) blocks.push_back(shaper.element(firm.address, black(6.5), contentWidth, Align::Centre));
    if (!firm.gstin.isEmpty()) blocks.push_back(text(QStringLiteral("GSTIN: ") + firm.gstin, black(7, true), Align::Centre));
    blocks.push_back(dashed());
    blocks.push_back(leftRight(text(doc.docNumber, black(7.5, true)), figure(AppFormatters::dateTime(doc.date), black(6.5))));
    blocks.push_back(shaper.element(partyLine, black(7), contentWidth, Align::Left));
    blocks.push_back(dashed());
    // Each line is its own block, so hundreds of lines lay out one by one on the growing roll.
    for (const DocLineItem& line : doc.items) {
        blocks.push_back(box(column({{shaper.element(line.name, black(7.5, true), contentWidth, Align::Left)},
                                     {gap(1)},
                                     {leftRight(text(thermalRateNote(line.qty, line.unit, line.rate, line.gstRate), black(6.5)),
                                                figure(AppFormatters::currency(line.lineTotal), black(7, true)))}}),
                             BoxStyle{Insets::symmetric(0, 2.5)}));
    }
    blocks.push_back(dashed());
    blocks.push_back(thermalLine(QStringLiteral("Taxable"), doc.totalTaxable));
    // The four taxes share one row: 9 of CGST and 9 of SGST print as 18.
    blocks.push_back(thermalLine(QStringLiteral("Total Tax"), doc.totalCgst + doc.totalSgst + doc.totalIgst + doc.totalCess));
    // The absolute value lets a downward rounding such as -0.40 print too, while binary remainders
    // below a tenth of a paisa are left out.
    if (std::fabs(doc.roundOff) > 0.001) blocks.push_back(thermalLine(QStringLiteral("Round Off"), doc.roundOff));
    blocks.push_back(solid());
    blocks.push_back(leftRight(text(QStringLiteral("TOTAL"), black(10, true)), figure(AppFormatters::currency(doc.grandTotal), black(10.5, true))));
    blocks.push_back(thermalLine(QStringLiteral("Paid (") + doc.paymentMode + QLatin1Char(')'), doc.paidAmount));
    // In paise: 100.01 less 100 is a hair above 0.01 in binary.
    if (Money::roundPaise(doc.balanceDue()) > 0.01) blocks.push_back(thermalLine(QStringLiteral("Balance Due"), doc.balanceDue()));
    // The code needs both the caller's wish and a payment link; with an empty link the caption is
    // dropped along with it. A side of 52 points is about 18 mm.
    if (showUpiQr && !link.isEmpty()) {
        blocks.push_back(gap(6));
        blocks.push_back(column({{qrSymbol(link, kQrSide), CrossAlign::Centre}}));
        blocks.push_back(gap(2));
        blocks.push_back(text(QStringLiteral("Scan to Pay via UPI"), black(6.5), Align::Centre));
    }
    blocks.push_back(gap(6));
    blocks.push_back(text(QStringLiteral("Thank you for choosing ") + firm.name, black(6.5, true), Align::Centre));

    Document pdf(theme);
    // The height of 0 marks a roll: the page length follows from the blocks.
    pdf.addSection(PageFormat{QSizeF(pageWidth, 0), Insets::all(kMargin)}, std::move(blocks));
    return pdf.toPdf();
}

}  // namespace pdf
