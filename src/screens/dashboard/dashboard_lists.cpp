/*
 * Shows short lists inside a scrolling page: a list view that sizes itself to its rows, and
 * delegates that paint those rows and their buttons. The delegates read whole row structs from the
 * model behind an index instead of asking for data roles. Buttons are not widgets but rectangles
 * computed from the row's rectangle, and editorEvent and helpEvent test the pointer against
 * buttonRect, so painting has to use the same geometry. Row heights do not depend on the row's
 * content, which the list relies on when it works out its own height.
 */
#include "screens/dashboard/dashboard_lists.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cmath>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/status_pill.h"
#include "widgets/focus_ring.h"

namespace {
template <class Row>
const Row& rowOf(const QModelIndex& index) {
    // The cast is unchecked: the index must come straight from a DashboardRowsModel of this same
    // Row type. An index from a proxy model, or from a model of another row type, would be
    // undefined behaviour.
    return static_cast<const DashboardRowsModel<Row>*>(index.model())->row(index.row());
}

const QWidget* widgetOf(const QStyleOptionViewItem& option) { return option.widget; }

QSize pillSize(const StatusPillLook& look) { return StatusPill::sizeFor(look, StatusPill::pillFont()); }

void paintPill(QPainter& p, const QRect& box, const StatusPillLook& look) {
    StatusPill::paint(p, box, look, StatusPill::pillFont());
}

// Shortens text that is wider than the box with an ellipsis at its end. It leaves its font and pen
// set on the painter, so callers wrap their painting in save() and restore().
void drawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(font);
    p.setPen(color);
    p.drawText(box, align, QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width()));
}

// A row the pointer is over, or the current row while the list has the focus.
void paintRowHighlight(QPainter& p, const QStyleOptionViewItem& option, const QRect& box, qreal radius) {
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    const bool current = FocusRing::wanted(option);
    // Most rows end here, with the painter untouched.
    if (!hovered && !current) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::withOpacity(AppPalette::surfaceAlt(option.widget), 0.7));
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
    // Hovering gives the fill alone; the row with the focus gets the ring on top of it.
    if (current) FocusRing::paint(p, QRectF(box), radius, option.widget);
}

QColor filledButtonColor(const QWidget* w) {
    // Both colours are looked up once, on the first call. The choice between them is made on each
    // call, so a change of theme still takes effect.
    static const QColor light = AppTheme::light().filledButton.background;
    static const QColor dark = AppTheme::dark().filledButton.background;
    return AppPalette::isDark(w) ? dark : light;
}

QFont tabularFont(qreal size, int weight) { return AppTheme::tabular(AppTheme::font(size, weight)); }
}  // namespace

QString recentRowText(const RecentRow& row) { return row.title + QLatin1Char('\n') + row.subtitle; }
QString collectRowText(const CollectRow& row) { return row.name + QLatin1Char('\n') + row.pending; }
QString lowStockRowText(const LowStockRow& row) { return row.name + QStringLiteral(": ") + row.left; }
QString categoryTileText(const CategoryTile& tile) { return tile.name + QStringLiteral(", ") + tile.count; }

// ---- FittedListView

FittedListView::FittedListView(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Without tracking, the view would get mouse moves only while a button is held down, and rows
    // would not follow the pointer.
    setMouseTracking(true);
    // Lets Qt measure one item and use its size for the rest, so a delegate used here must return
    // the same size for each row.
    setUniformItemSizes(true);
    viewport()->setAttribute(Qt::WA_Hover);
    // Neither the view nor its viewport fills its background, so what lies behind the list shows
    // between the rows.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // Fixed, so that the parent layout gives the list the height it asks for and does not stretch
    // it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void FittedListView::setMaxVisibleRows(int rows) {
    // At least one row, so that zero or a negative number cannot collapse a list that has data.
    maxRows_ = std::max(1, rows);
    fit();
}

int FittedListView::rowsHeight() const {
    if (!model()) return 0;
    // Twelve rows of 60 with a limit of 5 give a height of 300; an empty model gives 0.
    const int n = std::min(model()->rowCount(), maxRows_);
    int h = 0;
    for (int i = 0; i < n; ++i) h += sizeHintForRow(i);
    return h;
}

bool FittedListView::hasHeightForWidth() const { return true; }

int FittedListView::heightForWidth(int width) const {
    if (viewMode() == QListView::IconMode && model()) {
        const QSize cell = gridSize();
        // Without a grid size there is no cell to count with, so the height falls back to the sum
        // of the rows.
        if (cell.isEmpty()) return rowsHeight();
        const int n = model()->rowCount();
        // A cell includes the gap at its right, which the last tile of a run can do without, so
        // one gap is added to the width first. With cells of 200 and a gap of 12, a width of 588
        // holds (588 + 12) / 200 = 3 tiles, not 2.
        const int perRow = std::max(1, (width + CategoryTileDelegate::spacing) / std::max(1, cell.width()));
        // Rounds up: 7 tiles at 3 per row give (7 + 2) / 3 = 3 rows, and no tiles give 0.
        const int rows = (n + perRow - 1) / perRow;
        // Whole cells, so that the tiles never scroll inside the list.
        return rows * cell.height();
    }
    return rowsHeight();
}

// The height of wrapped tiles depends on the width, so the present width is used, or 240 while
// there is none.
QSize FittedListView::sizeHint() const { return {240, heightForWidth(width() > 0 ? width() : 240)}; }

QSize FittedListView::minimumSizeHint() const { return {120, sizeHint().height()}; }

// Reads the row count when it is called, so it has to run again after the count changes for the
// scroll bar to follow.
void FittedListView::fit() {
    updateGeometry();
    if (viewMode() != QListView::IconMode) {
        const bool scrolls = model() && model()->rowCount() > maxRows_;
        // When the rows all fit, the bar is switched off outright, so that a stray pixel of height
        // cannot bring it up and narrow the rows.
        setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

void FittedListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Only a new width changes how many tiles fit in a row. Reacting to height as well would let
    // the resize that follows updateGeometry() trigger another one.
    if (viewMode() == QListView::IconMode && event->oldSize().width() != event->size().width()) updateGeometry();
}

void FittedListView::wheelEvent(QWheelEvent* event) {
    const QScrollBar* bar = verticalScrollBar();
    const int dy = event->angleDelta().y();
    // The list keeps the wheel only while it can still move that way. At the bottom, a turn of
    // -120 finds the value at its maximum and goes to the page instead; so does an event without
    // vertical movement.
    const bool usable = bar->maximum() > bar->minimum() &&
                        ((dy > 0 && bar->value() > bar->minimum()) || (dy < 0 && bar->value() < bar->maximum()));
    if (usable) {
        QListView::wheelEvent(event);
        return;
    }
    // Starts at the parent, because the list is itself a scroll area and would otherwise send the
    // event back to itself.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            // The local position has to be given in the receiving viewport's coordinates; the
            // global one stays as it was.
            QWheelEvent forwarded(area->viewport()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                                  event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                                  event->phase(), event->inverted(), event->source());
            QCoreApplication::sendEvent(area->viewport(), &forwarded);
            // Accepted so that Qt does not also pass the original event up to the parents, which
            // would scroll the page twice.
            event->accept();
            return;
        }
    }
    event->ignore();
}

// ---- RowButtonsDelegate

bool RowButtonsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            for (const auto& [button, tip] : buttons()) {
                const QRect r = buttonRect(option.rect, button);
                // An empty rectangle marks a button that this delegate does not offer at present.
                if (r.isEmpty() || !r.contains(mouse->position().toPoint())) continue;
                // The press is only consumed and the release emits the signal, so one click gives
                // one signal.
                if (event->type() == QEvent::MouseButtonRelease) emit pressed(index.row(), button);
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool RowButtonsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        for (const auto& [button, tip] : buttons()) {
            const QRect r = buttonRect(option.rect, button);
            if (!r.isEmpty() && r.contains(event->pos())) {
                // Handing over the button's rectangle makes Qt hide the tip once the pointer
                // leaves it.
                QToolTip::showText(event->globalPos(), tip, view, r);
                return true;
            }
        }
        // Away from the buttons the event still counts as handled, so the base class shows no tip
        // for the row itself.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ---- RecentRowDelegate

namespace {
struct RecentGeometry {
    QRect badge, text, amount, pill, print;
};

// Lays the row out from the right: the print button, then a column as wide as the wider of amount
// and pill, then the text in what remains. In a row 400 wide starting at 0, the button begins at
// 363 and the column ends at 355. With a column of 80 the text starts at 52 and is 211 wide, which
// leaves 12 before the amount at 275.
RecentGeometry recentGeometry(const QRect& r, const RecentRow& row) {
    RecentGeometry g;
    const int midY = r.center().y();
    g.badge = QRect(r.left() + 4, midY - 18, 36, 36);
    g.print = QRect(r.right() - 4 - 32, midY - 16, 32, 32);
    const QFontMetricsF am(tabularFont(13.5, 800));
    const QSize pill = pillSize(StatusPill::lookForDocStatus(row.status, row.overdue));
    const int column = int(std::ceil(std::max<qreal>(am.horizontalAdvance(row.amount), pill.width())));
    const int colRight = g.print.left() - 8;
    const int amountH = int(std::ceil(am.height()));
    // The amount, a gap of 3 and the pill are centred in the row as one block.
    const int top = midY - (amountH + 3 + pill.height()) / 2;
    g.amount = QRect(colRight - column, top, column, amountH);
    g.pill = QRect(colRight - pill.width(), top + amountH + 3, pill.width(), pill.height());
    // Clamped at 0, since a narrow row can leave no room between the badge and the amount.
    // QRect::right() is the last pixel inside, so adding 13 leaves a gap of 12.
    g.text = QRect(g.badge.right() + 13, r.top(), std::max(0, colRight - column - 12 - g.badge.right() - 13), r.height());
    return g;
}
}  // namespace

std::vector<std::pair<RowButtonsDelegate::Button, QString>> RecentRowDelegate::buttons() const {
    return {{Button::Print, QStringLiteral("Print / PDF")}};
}

QRect RecentRowDelegate::buttonRect(const QRect& rowRect, Button button) const {
    if (button != Button::Print) return {};
    // The same arithmetic as print in recentGeometry, repeated because no row is at hand here.
    // Change both together, or clicks will miss the painted button.
    return QRect(rowRect.right() - 4 - 32, rowRect.center().y() - 16, 32, 32);
}

QSize RecentRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {320, rowHeight}; }

void RecentRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& row = rowOf<RecentRow>(index);
    const QWidget* w = widgetOf(option);
    const QRect r = option.rect;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Inset by 2 at the top and bottom, so that the highlights of two neighbouring rows would
    // stand 4 apart.
    paintRowHighlight(*p, option, r.adjusted(0, 2, 0, -2), 12);
    const auto g = recentGeometry(r, row);
    const QColor accent = AppPalette::primaryAccent(w);
    p->setPen(Qt::NoPen);
    p->setBrush(AppPalette::withOpacity(accent, 0.12));
    p->drawEllipse(g.badge);
    AppIcons::paint(*p, row.saleFamily ? AppIcon::Receipt : AppIcon::ShoppingBag, QRectF(g.badge).adjusted(9, 9, -9, -9),
                    accent);

    const QFont titleFont = AppTheme::font(13.5, 600);
    const QFont subFont = AppTheme::font(11.5);
    const qreal th = QFontMetricsF(titleFont).height(), sh = QFontMetricsF(subFont).height();
    // Title and subtitle are centred as a block from their real font heights, with 3 between them.
    const qreal top = r.center().y() - (th + 3 + sh) / 2;
    drawText(*p, QRectF(g.text.left(), top, g.text.width(), th), row.title, titleFont, AppPalette::text(w));
    drawText(*p, QRectF(g.text.left(), top + th + 3, g.text.width(), sh), row.subtitle, subFont, AppPalette::muted(w));

    drawText(*p, g.amount, row.amount, tabularFont(13.5, 800), AppPalette::text(w), Qt::AlignRight | Qt::AlignVCenter);
    paintPill(*p, g.pill, StatusPill::lookForDocStatus(row.status, row.overdue));

    // The circle shows while the pointer is anywhere on the row, not just on the button; the icon
    // below is drawn either way.
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::surfaceAlt(w));
        p->drawEllipse(g.print);
    }
    AppIcons::paint(*p, AppIcon::Print, QRectF(g.print).adjusted(7, 7, -7, -7), AppPalette::muted(w));
    p->restore();
}

// ---- CollectRowDelegate

namespace {
QRect collectButtonRect(const QRect& box) {
    const QFontMetricsF fm(AppTheme::font(13, 700));
    // Measured with the font that paint() uses for the label, plus 16 at each side, so the word
    // fits without being shortened.
    const int w = int(std::ceil(fm.horizontalAdvance(QStringLiteral("Collect")))) + 32;
    return QRect(box.right() - 12 - w, box.center().y() - 17, w, 34);
}
// The row is taller than its box by gapBelow. Painting and hit tests both go through this box, so
// the gap between two rows belongs to no button.
QRect collectBox(const QRect& row) { return QRect(row.left(), row.top(), row.width(), CollectRowDelegate::boxHeight); }
}  // namespace

std::vector<std::pair<RowButtonsDelegate::Button, QString>> CollectRowDelegate::buttons() const {
    std::vector<std::pair<Button, QString>> b = {{Button::Reminder, QStringLiteral("Copy WhatsApp Reminder")}};
    // While collecting is not offered, the button is neither hit nor given a tip, and buttonRect
    // returns an empty rectangle for it.
    if (collectOffered_) b.push_back({Button::Collect, QStringLiteral("Collect")});
    return b;
}

QRect CollectRowDelegate::buttonRect(const QRect& rowRect, Button button) const {
    const QRect box = collectBox(rowRect);
    const QRect collect = collectButtonRect(box);
    if (button == Button::Collect) return collectOffered_ ? collect : QRect();
    if (button != Button::Reminder) return {};
    // The reminder button moves to the right edge when there is no Collect button. In a box whose
    // last pixel is 399, a Collect button 76 wide starts at 311 and the reminder at 271; without
    // Collect the reminder starts at 353.
    const int right = collectOffered_ ? collect.left() - 6 : box.right() - 12;
    return QRect(right - 34, box.center().y() - 17, 34, 34);
}

QSize CollectRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {320, boxHeight + gapBelow};
}

void CollectRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& row = rowOf<CollectRow>(index);
    const QWidget* w = widgetOf(option);
    const QRect box = collectBox(option.rect);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(AppPalette::border(w), 1));
    p->setBrush(AppPalette::surfaceAlt(w));
    p->drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    FocusRing::paintIfWanted(*p, option, QRectF(box), 12, w);

    // Asks buttonRect for the place, so the icon is painted exactly where a click is tested.
    const QRect reminder = buttonRect(option.rect, Button::Reminder);
    const QFont nameFont = AppTheme::font(13, 700);
    const QFont pendingFont = tabularFont(12, 700);
    const qreal nh = QFontMetricsF(nameFont).height(), ph = QFontMetricsF(pendingFont).height();
    const qreal top = box.center().y() - (nh + 2 + ph) / 2;
    // The text ends 8 before the reminder button: with the button at 271 and the box at 0 it
    // starts at 12 and is 251 wide. In a box too narrow for that, the width stays at 0.
    const qreal textWidth = std::max(0, reminder.left() - 8 - box.left() - 12);
    drawText(*p, QRectF(box.left() + 12, top, textWidth, nh), row.name, nameFont, AppPalette::text(w));
    drawText(*p, QRectF(box.left() + 12, top + nh + 2, textWidth, ph), row.pending, pendingFont,
             DashboardColors::argb(DashboardColors::teal));

    const QColor green = DashboardColors::argb(DashboardColors::green);
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::withOpacity(green, 0.10));
        p->drawEllipse(reminder);
    }
    AppIcons::paint(*p, AppIcon::Chat, QRectF(reminder).adjusted(8, 8, -8, -8), green);

    if (collectOffered_) {
        const QRect collect = buttonRect(option.rect, Button::Collect);
        p->setPen(Qt::NoPen);
        p->setBrush(filledButtonColor(w));
        // Painted only when offered, with the rectangle that clicks are tested against.
        p->drawRoundedRect(QRectF(collect), 12, 12);
        p->setFont(AppTheme::font(13, 700));
        p->setPen(Qt::white);
        p->drawText(collect, Qt::AlignCenter, QStringLiteral("Collect"));
    }
    p->restore();
}

// ---- LowStockRowDelegate

QSize LowStockRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {240, 30}; }

void LowStockRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& row = rowOf<LowStockRow>(index);
    const QWidget* w = widgetOf(option);
    const QRect r = option.rect;
    p->save();
    paintRowHighlight(*p, option, r, 8);
    const QColor amber = DashboardColors::argb(DashboardColors::amber);
    // The look is built for each row, because the pill's text, and with it the pill's width, comes
    // from the row.
    const StatusPillLook look{row.left, amber, AppIcon::None};
    const QSize pill = pillSize(look);
    const QRect pillBox(r.right() - 4 - pill.width(), r.center().y() - pill.height() / 2, pill.width(), pill.height());
    // The pill takes its width first and the name is elided into the rest. In a row 240 wide, a
    // pill of 60 starts at 175 and the name gets 163, ending 8 before it.
    drawText(*p, QRectF(r.left() + 4, r.top(), pillBox.left() - 8 - r.left() - 4, r.height()), row.name,
             AppTheme::font(12.5), AppPalette::text(w));
    paintPill(*p, pillBox, look);
    p->restore();
}

// ---- CategoryTileDelegate

int CategoryTileDelegate::tileHeight() {
    // Adds up the parts in the order paint() draws them: padding, first line, gap, bar, gap, stock
    // line, padding. A first line of 18 and a stock line of 14 give 12 + 18 + 8 + 6 + 8 + 14 + 12
    // = 78. A change to the drawing has to be repeated here, or the last line leaves the tile.
    const qreal first = std::max(QFontMetricsF(AppTheme::font(13, 800)).height(),
                                 QFontMetricsF(AppTheme::font(11.5, 700)).height());
    return int(std::ceil(12 + first + 8 + 6 + 8 + QFontMetricsF(AppTheme::font(11)).height() + 12));
}

QSize CategoryTileDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // The gaps to the right and below are part of the item's size.
    return {tileWidth + spacing, tileHeight() + runSpacing};
}

void CategoryTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto& tile = rowOf<CategoryTile>(index);
    const QWidget* w = widgetOf(option);
    // Drawn at its own size from the item's top left corner, which leaves those gaps blank.
    const QRectF box(option.rect.left(), option.rect.top(), tileWidth, tileHeight());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    p->setPen(QPen(AppPalette::withOpacity(tile.color, hovered ? 0.6 : 0.25), 1));
    p->setBrush(AppPalette::withOpacity(tile.color, hovered ? 0.12 : 0.08));
    p->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    FocusRing::paintIfWanted(*p, option, box, 14, w);

    const QRectF inner = box.adjusted(12, 12, -12, -12);
    const QFont nameFont = AppTheme::font(13, 800);
    const QFont countFont = AppTheme::font(11.5, 700);
    const QFont stockFont = AppTheme::font(11);
    const qreal first = std::max(QFontMetricsF(nameFont).height(), QFontMetricsF(countFont).height());
    const qreal countWidth = QFontMetricsF(countFont).horizontalAdvance(tile.count);
    // The count keeps its full width and the name is elided to end 8 before it.
    drawText(*p, QRectF(inner.left(), inner.top(), inner.width() - countWidth - 8, first), tile.name, nameFont,
             tile.color);
    // One pixel wider than the text measures, so that rounding does not cause the count to be
    // elided.
    drawText(*p, QRectF(inner.right() - countWidth - 1, inner.top(), countWidth + 1, first), tile.count, countFont,
             AppPalette::text(w), Qt::AlignRight | Qt::AlignVCenter);
    const QRectF track(inner.left(), inner.top() + first + 8, inner.width(), 6);
    p->setPen(Qt::NoPen);
    p->setBrush(AppPalette::withOpacity(tile.color, 0.15));
    p->drawRoundedRect(track, 4, 4);
    p->setBrush(tile.color);
    // fill is a share of the track from 0 to 1: 0.25 of a track 160 wide paints 40.
    p->drawRoundedRect(QRectF(track.left(), track.top(), track.width() * tile.fill, track.height()), 3, 3);
    drawText(*p, QRectF(inner.left(), track.bottom() + 8, inner.width(), QFontMetricsF(stockFont).height()), tile.stock,
             stockFont, AppPalette::muted(w));
    p->restore();
}
