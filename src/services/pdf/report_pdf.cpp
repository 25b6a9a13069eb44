/*
 * Builds a landscape report from ready-made cell texts: a firm header, optional chips and one
 * table, handed to the document as a single section. Texts that may need shaping are first
 * prepared in a shaper that lives for this one build, then fetched from it as elements, which are
 * measured to set the column widths before the table takes them over. The party statement
 * functions at the end only supply wording for such a report and draw nothing themselves.
 */
#include "services/pdf/report_pdf.h"

#include "models/firm_profile.h"
#include "models/party.h"
#include "services/pdf/pdf_palette.h"
#include "services/pdf/pdf_text_images.h"
#include "utils/clock.h"

#include <algorithm>

namespace pdf {

namespace {

// In points, 72 to the inch: 297 by 210 mm.
const QSizeF kLandscapeA4(841.89, 595.28);
constexpr double kMargin = 22;
// The usable width is 841.89 - 2 * 22 = 797.89 points, so a name laid out at 320 stays within one
// half of the header.
constexpr double kNameWidth = 320;
constexpr double kCellWidth = 180;
constexpr double kCellPadding = 4.5;

TextStyle styled(double size, bool bold, quint32 argb) { return {size, bold, palette::color(argb)}; }

// The firm's name must be prepared in the shaper before this runs, since the shaper is only read
// here. The print time is taken from the application clock at each build.
ElementPtr header(const FirmProfile& firm, const QString& title, const QString& subtitle, const UnicodeShaper& shaper,
                  const QColor& accent) {
    const QString line = QStringLiteral("GSTIN: ") + firm.gstin + QStringLiteral(" • Printed ") +
                         AppFormatters::dateTime(AppClock::now()) + QStringLiteral(" • Tamberlo");
    auto left = column({{shaper.element(firm.name, styled(13, true, palette::kInk), kNameWidth, Align::Left), CrossAlign::Start},
                        {text(line, styled(8, false, palette::kMuted))}});
    auto right = column({{text(title, TextStyle{13, true, accent}, Align::Right), CrossAlign::End},
                         {text(subtitle, styled(8, false, palette::kMuted), Align::Right), CrossAlign::End}});
    return row({{left, 1}, {right, 1}}, Row::VAlign::Centre);
}

ElementPtr chips(const QStringList& cards) {
    std::vector<ElementPtr> items;
    for (const QString& card : cards) {
        BoxStyle style;
        style.padding = Insets::symmetric(10, 6);
        style.fill = palette::color(palette::kFill);
        style.border = palette::color(palette::kBorder);
        style.borderWidth = 1;
        style.radius = 5;
        items.push_back(box(std::make_shared<Text>(card, styled(8, true, palette::kBlack), Align::Left, Text::Wrap::Never), style));
    }
    return std::make_shared<Flow>(std::move(items), 10, 6);
}

}  // namespace

QByteArray buildTableReport(const FirmProfile& firm, const QStringList& headers, const QString& title,
                            const std::vector<QStringList>& rows, const QString& subtitle,
                            const QStringList& summaryCards, const FontTheme& theme) {
    const QColor accent = palette::color(quint32(firm.invoiceAccentHex));
    const TextStyle cellStyle = styled(7.5, false, palette::kInk);
    const TextStyle headStyle{8, true, palette::color(palette::kWhite)};

    UnicodeShaper shaper;
    // The shaper finds a picture by text, weight, colour, alignment, size and width together.
    // These arguments must therefore equal those of the later element calls: change 13, 7.5 or a
    // width in one place only and the text falls back to ordinary drawing.
    shaper.prepare(firm.name, palette::kInk, 13, kNameWidth, Align::Left, true);
    for (const QStringList& r : rows)
        for (const QString& cell : r) shaper.prepare(cell, palette::kInk, 7.5, kCellWidth, Align::Left, false);

    const size_t columns = size_t(headers.size());
    Table::Cells head;
    for (const QString& h : headers) head.push_back(text(h, headStyle));
    std::vector<Table::Cells> body;
    body.reserve(rows.size());
    for (const QStringList& r : rows) {
        Table::Cells cells;
        // One text per column: short rows get empty cells, extra cells are not printed.
        for (size_t c = 0; c < columns; ++c)
            cells.push_back(shaper.element(c < size_t(r.size()) ? r[qsizetype(c)] : QString(), cellStyle, kCellWidth, Align::Left));
        body.push_back(std::move(cells));
    }

    // Each column's share of the width is its widest cell, so the table fills the page as its
    // content asks; a cell wider than the text width counts only up to it.
    const Measurer measurer(theme);
    // Starting at 1 gives a column without any text a small share of its own: 1 + 2 * 4.5 = 10
    // after padding.
    std::vector<double> natural(columns, 1);
    // Headings are measured against a practically endless width, so each counts at its full
    // unwrapped length; body cells are held to kCellWidth.
    for (size_t c = 0; c < columns; ++c)
        natural[c] = std::max(natural[c], head[c]->measure(measurer.context(), 1e6).width());
    for (const Table::Cells& cells : body)
        for (size_t c = 0; c < columns; ++c)
            natural[c] = std::max(natural[c], cells[c]->measure(measurer.context(), kCellWidth).width());
    std::vector<TableColumn> widths;
    // Padding on both sides is added to the content: widest cells of 91 and 41 points give 100 and
    // 50, a ratio of two to one.
    for (double w : natural) widths.push_back(TableColumn{0, w + 2 * kCellPadding});

    TableStyle tableStyle;
    tableStyle.rules = TableStyle::Rules::Grid;
    tableStyle.ruleColor = palette::color(palette::kBorder);
    tableStyle.ruleWidth = 0.5;
    tableStyle.headerFill = accent;
    tableStyle.repeatHeader = false;

    std::vector<ElementPtr> blocks;
    blocks.push_back(header(firm, title, subtitle, shaper, accent));
    blocks.push_back(gap(10));
    if (!summaryCards.isEmpty()) {
        blocks.push_back(chips(summaryCards));
        blocks.push_back(gap(10));
    }
    // Without headers there is no table, whatever the rows hold, but the header and chips are
    // still printed. The cells are moved out here, so any measuring has to come earlier.
    if (columns > 0)
        blocks.push_back(std::make_shared<Table>(std::move(widths), std::move(head), std::move(body), tableStyle,
                                                 Insets::all(kCellPadding), Insets::all(kCellPadding)));

    Document pdf(theme);
    pdf.addSection(PageFormat{kLandscapeA4, Insets::all(kMargin)}, std::move(blocks));
    return pdf.toPdf();
}

QStringList partyStatementHeaders() {
    return {QStringLiteral("Date"),       QStringLiteral("Ref No"),      QStringLiteral("Particulars"),
            QStringLiteral("Details"),    QStringLiteral("Debit (Dr)"),  QStringLiteral("Credit (Cr)"),
            QStringLiteral("Running Balance")};
}

QString partyStatementTitle() { return QStringLiteral("PARTY STATEMENT / LEDGER"); }

QString partyStatementSubtitle(const Party& party) { return party.name + QStringLiteral(" (") + party.phone + QLatin1Char(')'); }

// The sign of the closing balance becomes words, so the figure itself is printed without it: -200
// reads as 200 To Pay, while 0 counts as To Receive. The opening balance is formatted as it
// stands, with no such words.
QStringList partyStatementCards(const Party& party, double closingBalance) {
    return {QStringLiteral("Opening Balance: ") + AppFormatters::currency(party.openingBalance),
            QStringLiteral("Closing Balance: ") + AppFormatters::currency(std::fabs(closingBalance)) +
                (closingBalance >= 0 ? QStringLiteral(" To Receive") : QStringLiteral(" To Pay")),
            QStringLiteral("Credit Limit: ") + AppFormatters::currency(party.creditLimit)};
}

}  // namespace pdf
