/*
 * Draws and handles the counter's lists, tiles, chips, cart lines and payment QR code. A list view
 * turns a click or a key press into one signal with the row's index, and its delegates paint from
 * the model's roles without keeping state of their own. The catalogue view works out a grid cell
 * from its width, and the tile delegate reads that cell back as its size hint. The cart delegate
 * paints its step buttons and tests mouse hits with the same rectangles, then signals a row and a
 * step for the owner to apply. The QR widget caches the encoded modules and repaints from them.
 */
#include "screens/pos/pos_parts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <cmath>

#include "screens/pos/pos_item_models.h"
#include "services/pdf/qr_symbol.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/focus_ring.h"

namespace {

// placeTiles adds this gap to a tile's height and takes it off the cell's width, while the tile's
// paint insets by half of it on each side. Both must use the same value, or tiles lose their
// proportions.
constexpr int tileGap = 10;

bool dark(const QStyleOptionViewItem& option) { return AppPalette::isDark(option.widget); }

// The text in at most `maxLines` lines of `width`, the last one elided when more would follow.
QStringList wrapped(const QString& text, const QFont& font, int width, int maxLines) {
    // The text layout breaks the lines, so the width and font given here must be those used for
    // drawing, or a line may not fit its box.
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        // An invalid line means the text is used up, so a short name gives fewer lines than the
        // maximum.
        if (!line.isValid()) break;
        // Setting the width is what breaks the line; its start and length mean nothing before this
        // call.
        line.setLineWidth(width);
        lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
        // If text remains after the last permitted line, that line is rebuilt from its start to
        // the end of the text and elided, so the ellipsis shows that something was cut.
        if (lines.size() == maxLines && line.textStart() + line.textLength() < text.size()) {
            const QFontMetrics metrics(font);
            lines.back() = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    return lines;
}

void drawElided(QPainter& p, const QRect& box, const QString& text, Qt::Alignment align) {
    // The text is measured with the painter's current font, so callers set the font before calling
    // this.
    p.drawText(box, int(align | Qt::AlignVCenter), p.fontMetrics().elidedText(text, Qt::ElideRight, box.width()));
}

void drawFocus(QPainter& p, const QStyleOptionViewItem& option, const QRectF& box, qreal radius) {
    FocusRing::paintIfWanted(p, option, box, radius, option.widget);
}

}  // namespace

// ---- Views

PosListView::PosListView(QWidget* parent) : QListView(parent) {
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::NoFrame);
    // Selection is switched off, so a click is passed on as a one-time choice and leaves no
    // selected row behind.
    connect(this, &QListView::clicked, this, &PosListView::chosen);
}

void PosListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Without a current row there is nothing to report, and the key goes to the list's own
    // handling like any other. A reported key stops here, so the base class does not act on it as
    // well.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        emit chosen(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

PosCatalogView::PosCatalogView(QWidget* parent) : PosListView(parent) {
    // List mode flowing left to right with wrapping fills the grid row by row. The sizes can be
    // declared uniform because the delegate gives the view's grid size for every index.
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new PosTileDelegate(this));
    // Sets a grid size before the first resize, so the delegate's size hint has a cell to return
    // from the start.
    placeTiles();
}

// The limits belong to the wider layout: 900 gives 4 columns, 899 and 560 give 3, and 559 gives 2.
int PosCatalogView::columnsFor(int width) { return width >= 900 ? 4 : width >= 560 ? 3 : 2; }

void PosCatalogView::resizeEvent(QResizeEvent* event) {
    // The new cell is set first, so the list's own handling of the resize starts from it and not
    // from the old grid.
    placeTiles();
    PosListView::resizeEvent(event);
}

void PosCatalogView::placeTiles() {
    columns_ = columnsFor(width());
    // The scroll bar's room is kept whether it shows or not, as the list's own layout keeps it.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // The floor of 50 per column keeps the cell positive in a very narrow view: two columns get at
    // least 100, so a tile is never computed narrower than 40.
    const int room = std::max(contentsRect().width() - bar - 2, columns_ * (tileGap + 40));
    // Whole pixels only; the remainder stays unused at the right. With 902 of room and 4 columns
    // the cell is 225, and the tile height is (225 - 10) / 1.48, rounded to 145, which makes a
    // grid of 225 by 155.
    const int cell = room / columns_;
    const double ratio = columns_ == 2 ? 1.32 : 1.48;
    const int tileHeight = int(std::lround((cell - tileGap) / ratio));
    setGridSize(QSize(cell, tileHeight + tileGap));
}

// ---- Tiles

QSize PosTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Outside a QListView there is no grid to ask, so the default hint is used.
    if (const auto* view = qobject_cast<const QListView*>(option.widget)) return view->gridSize();
    return QStyledItemDelegate::sizeHint(option, index);
}

void PosTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto& c = AppPalette::colors(dark(option));
    // Half the gap comes off each side, so two neighbouring tiles stand a full gap of 10 apart.
    const QRectF tile = QRectF(option.rect).adjusted(tileGap / 2.0, tileGap / 2.0, -tileGap / 2.0, -tileGap / 2.0);
    const bool inCart = index.data(PosCatalogModel::InCartRole).toBool();
    const bool hovered = option.state & QStyle::State_MouseOver;
    const qreal radius = 14;

    p.setBrush(hovered ? AppPalette::lerp(c.surface, c.brandRed, 0.05) : c.surface);
    p.setPen(inCart ? QPen(c.brandRed, 1.5) : QPen(c.border, 1));
    // Half the pen's width, 0.75 for 1.5 and 0.5 for 1, keeps the stroke inside the tile, so the
    // outer edge stays put when an item enters the cart.
    const qreal inset = inCart ? 0.75 : 0.5;
    p.drawRoundedRect(tile.adjusted(inset, inset, -inset, -inset), radius, radius);
    drawFocus(p, option, tile, radius);

    const QRect body = tile.toAlignedRect().adjusted(12, 10, -12, -10);
    // Top row: the code, then the stock or the cart quantity.
    const int topHeight = 22;
    // Both branches below move the left edge of this box to fit what they show, and the code text
    // then ends 6 before it.
    QRect right(body.right() - 70, body.top(), 70, topHeight);
    if (inCart) {
        p.setFont(AppTheme::font(11.5, 800));
        const QString qty = index.data(PosCatalogModel::CartQtyRole).toString();
        // At least as wide as high, so a single digit sits in a circle and a longer quantity
        // stretches it into a pill. A text 20 wide gives 34.
        const int w = std::max(topHeight, p.fontMetrics().horizontalAdvance(qty) + 14);
        const QRectF badge(body.right() - w + 1, body.top(), w, topHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(c.brandRed);
        p.drawRoundedRect(badge, topHeight / 2.0, topHeight / 2.0);
        p.setPen(dark(option) ? c.bg : QColor(Qt::white));
        p.drawText(badge, Qt::AlignCenter, qty);
        right.setLeft(int(badge.left()));
    } else {
        p.setFont(AppTheme::font(11.5, 500));
        p.setPen(c.muted);
        const QString stock = index.data(PosCatalogModel::StockRole).toString();
        // The stock text gets its own width, but no more than half the row, so a long one is
        // elided and cannot push out the code.
        right.setLeft(body.right() - std::min(body.width() / 2, p.fontMetrics().horizontalAdvance(stock) + 2));
        drawElided(p, right, stock, Qt::AlignRight);
    }
    p.setFont(AppTheme::font(11.5, 600));
    p.setPen(c.muted);
    drawElided(p, QRect(body.left(), body.top(), right.left() - body.left() - 6, topHeight),
               index.data(PosCatalogModel::CodeRole).toString(), Qt::AlignLeft);

    // The name in up to two lines.
    const QFont nameFont = AppTheme::font(13.5, 700);
    p.setFont(nameFont);
    p.setPen(c.text);
    const int lineHeight = QFontMetrics(nameFont).height();
    int y = body.top() + topHeight + 6;
    for (const QString& line : wrapped(index.data(Qt::DisplayRole).toString(), nameFont, body.width(), 2)) {
        // A name line that would reach into the bottom row is not drawn, so a low tile shows fewer
        // lines and keeps its price readable.
        if (y + lineHeight > body.bottom() - 20) break;
        p.drawText(QRect(body.left(), y, body.width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }

    // Bottom row: the price and the category.
    const int bottomHeight = 22;
    // QRect's bottom is the last pixel inside the box, hence the + 1 that makes the row end
    // exactly on the body's edge.
    const QRect bottom(body.left(), body.bottom() - bottomHeight + 1, body.width(), bottomHeight);
    p.setFont(AppTheme::tabular(AppTheme::font(15, 800)));
    p.setPen(c.text);
    const QString price = index.data(PosCatalogModel::PriceRole).toString();
    // Measured before the font changes, since the metrics follow the painter's font. The category
    // is then elided into what the price leaves, less a gap of 8.
    const int priceWidth = p.fontMetrics().horizontalAdvance(price);
    p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, price);
    p.setFont(AppTheme::font(11, 500));
    p.setPen(c.muted);
    drawElided(p, bottom.adjusted(priceWidth + 8, 0, 0, 0), index.data(PosCatalogModel::CategoryRole).toString(),
               Qt::AlignRight);
    p.restore();
}

// ---- Chips

QSize PosChipDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The hint is the same for selected and unselected chips, so the row does not shift when the
    // choice moves. The 28 is side padding, which also absorbs the bolder selected text, and the 8
    // is the gap that paint leaves free on the right.
    const QFontMetrics metrics(AppTheme::font(12.5, 600));
    return {metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 28 + 8, 34};
}

void PosChipDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto& c = AppPalette::colors(dark(option));
    const bool selected = index.data(PosChipModel::SelectedRole).toBool();
    const QRectF chip = QRectF(option.rect).adjusted(0.5, 1.5, -8.5, -1.5);
    QColor fill = selected ? AppPalette::withOpacity(c.brandRed, dark(option) ? 0.2 : 0.14) : c.surfaceAlt;
    // Only an unselected chip reacts to hovering; a selected one keeps its tint, so the two states
    // cannot be confused.
    if (!selected && (option.state & QStyle::State_MouseOver)) fill = AppPalette::lerp(fill, c.text, 0.06);
    p.setBrush(fill);
    p.setPen(QPen(selected ? c.brandRed : c.border, 1));
    p.drawRoundedRect(chip, 10, 10);
    drawFocus(p, option, chip, 10);
    p.setFont(AppTheme::font(12.5, selected ? 700 : 600));
    p.setPen(selected ? (dark(option) ? c.brandRed : c.text) : c.text);
    p.drawText(chip, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    p.restore();
}

// ---- Cart lines

namespace {
constexpr int stepButton = 28;
constexpr int totalWidth = 76;
QRect qtyRect(const QRect& row) {
    // Laid out from the right edge: total, a gap of 8, plus, quantity, minus. In a row from 0 to
    // 299 the quantity starts at 159, plus at 187, minus at 131 and the total at 223. With a row
    // height of 58 the box runs from 15 to 42, leaving 15 above and below.
    return {row.right() - totalWidth - 8 - stepButton - stepButton, row.center().y() - stepButton / 2 + 1, stepButton,
            stepButton};
}
}  // namespace

QRect PosCartDelegate::plusRect(const QRect& row) {
    // Both button boxes are the quantity box moved by one button width, so painting and hit
    // testing stay in step when the layout changes.
    return qtyRect(row).translated(stepButton, 0);
}

QRect PosCartDelegate::minusRect(const QRect& row) { return qtyRect(row).translated(-stepButton, 0); }

QSize PosCartDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return {option.rect.width(), rowHeight};
}

void PosCartDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto& c = AppPalette::colors(dark(option));
    const QRect row = option.rect;
    if (FocusRing::wanted(option)) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppPalette::withOpacity(c.primaryAccent, 0.08));
        p.drawRoundedRect(QRectF(row).adjusted(0, 2, 0, -2), 8, 8);
        FocusRing::paint(p, QRectF(row).adjusted(0, 2, 0, -2), 8, option.widget);
    }
    const QRect minus = minusRect(row), plus = plusRect(row), qty = qtyRect(row);
    // The text starts 4 in from the left and stops 8 before the minus button; longer names and
    // rates are elided.
    const QRect text(row.left() + 4, row.top(), minus.left() - row.left() - 12, row.height());
    p.setPen(c.text);
    p.setFont(AppTheme::font(13.5, 600));
    drawElided(p, QRect(text.left(), row.top() + 8, text.width(), 22), index.data(Qt::DisplayRole).toString(),
               Qt::AlignLeft);
    p.setPen(c.muted);
    p.setFont(AppTheme::tabular(AppTheme::font(12, 500)));
    drawElided(p, QRect(text.left(), row.top() + 30, text.width(), 20),
               index.data(PosCartModel::RateQtyRole).toString(), Qt::AlignLeft);

    for (const auto& [box, sign] : {std::pair{minus, QStringLiteral("−")}, std::pair{plus, QStringLiteral("+")}}) {
        // The circle is 22 across inside a box of 28, and the whole box takes the click, so a near
        // miss still counts.
        const QRectF circle = QRectF(box).adjusted(3, 3, -3, -3);
        p.setPen(QPen(c.border, 1));
        p.setBrush(c.surfaceAlt);
        p.drawEllipse(circle);
        p.setPen(c.text);
        p.setFont(AppTheme::font(15, 700));
        p.drawText(circle, Qt::AlignCenter, sign);
    }
    p.setPen(c.text);
    p.setFont(AppTheme::tabular(AppTheme::font(13.5, 800)));
    p.drawText(qty, Qt::AlignCenter, index.data(PosCartModel::QtyRole).toString());
    p.drawText(QRect(row.right() - totalWidth, row.top(), totalWidth - 2, row.height()), Qt::AlignRight | Qt::AlignVCenter,
               index.data(PosCartModel::TotalRole).toString());
    // The divider separates two lines, so the last row has none beneath it.
    if (index.row() + 1 < index.model()->rowCount()) {
        p.setPen(QPen(c.border, 1));
        p.drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right(), row.bottom() + 0.5));
    }
    p.restore();
}

bool PosCartDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The mouse position and the row's rectangle are both in viewport coordinates, so they can
        // be compared directly. A point outside both buttons gives 0 and falls through to the
        // default handling.
        const int delta = minusRect(option.rect).contains(at) ? -1 : plusRect(option.rect).contains(at) ? +1 : 0;
        if (delta != 0) {
            // Only the release steps the quantity. The press and the double click are swallowed as
            // well, so one click is not counted twice and the default handling does not see it.
            if (event->type() == QEvent::MouseButtonRelease) emit qtyStep(index.row(), delta);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- QR code

PosQrView::PosQrView(QWidget* parent) : QWidget(parent) { setFixedSize(56, 56); }

void PosQrView::setLink(const QString& link) {
    // The counter passes the link again on every cart refresh; an unchanged one skips the encoding
    // and the repaint.
    if (link == link_) return;
    link_ = link;
    const pdf::QrModules modules = pdf::encodeQr(link);
    size_ = modules.size;
    dark_ = modules.dark;
    update();
}

void PosQrView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Scanners need dark modules on white, in either theme.
    p.fillRect(rect(), Qt::white);
    // Nothing has been encoded yet, or the encoder gave no modules. Returning here also keeps the
    // division below from dividing by zero.
    if (size_ == 0) return;
    const qreal quiet = 3;
    // Kept fractional so that the code fills the space inside the margin: 25 modules share 50
    // pixels at 2 each, while 29 get about 1.72.
    const qreal module = (width() - 2 * quiet) / size_;
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The modules lie row by row: with a size of 25, column 3 of row 2 is entry 2 * 25 + 3 = 53.
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x)
            if (dark_[std::size_t(y) * std::size_t(size_) + std::size_t(x)])
                p.drawRect(QRectF(quiet + x * module, quiet + y * module, module, module));
}
