/*
 * Paints inventory list rows by hand and sizes them with arithmetic that has to agree with the
 * painting. Each delegate obtains its row's data through a callback given at construction, reports
 * a height from sizeHint() and places text at fixed offsets within that height in paint().
 * Changing an offset or a height on one side alone makes rows clip or leaves gaps. FitListView
 * takes the summed height of its rows instead of scrolling, and measures again when the model or
 * its own size changes.
 */
#include "screens/inventory/inventory_delegates.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "state/inventory_catalog.h"
#include "theme/app_palette.h"
#include "widgets/app_icon.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/box_shadow.h"
#include "widgets/focus_ring.h"

namespace {

constexpr qreal cardRadius = 16;
constexpr int cardGap = 8;  // between two cards
constexpr int pad = 14;
const QColor stockGreen = QColor::fromRgba(0xFF047857);
const QColor stockRed = QColor::fromRgba(0xFFBE123C);
const QColor wholesaleBlue = QColor::fromRgba(0xFF1D4FB8);
const QColor vipViolet = QColor::fromRgba(0xFF5B34B8);

const QWidget* widgetOf(const QStyleOptionViewItem& option) { return option.widget; }

// The fixed tints are deep; on the dark surface they are lifted toward the text colour to stay legible.
QColor legible(const QColor& tint, const QWidget* w, qreal lift) {
    // The light theme uses the tint unchanged. On dark, `lift` is the share of the way toward the
    // text colour, so 0.45 lifts more than 0.3.
    return AppPalette::isDark(w) ? AppPalette::lerp(tint, AppPalette::text(w), lift) : tint;
}

// The card's box inside the row, leaving the gap below it.
QRectF cardBox(const QRect& row) { return QRectF(row).adjusted(2, 0, -2, -cardGap); }

// The order matters: shadows first, then the fill that covers their inner part, then the border,
// and the focus ring on top.
void paintCard(QPainter* p, const QRectF& box, const QStyleOptionViewItem& option) {
    const QWidget* w = widgetOf(option);
    const bool dark = AppPalette::isDark(w);
    for (const auto& s : AppPalette::cardShadow(dark)) BoxShadowPainter::paint(*p, box, cardRadius, s);
    QPainterPath shape;
    shape.addRoundedRect(box, cardRadius, cardRadius);
    QColor fill = AppPalette::surface(w);
    if (option.state & QStyle::State_MouseOver) fill = AppPalette::lerp(fill, AppPalette::primaryAccent(w), 0.04);
    p->fillPath(shape, fill);
    p->setPen(QPen(AppPalette::border(w), 1));
    p->setBrush(Qt::NoBrush);
    // Moving the outline in by half a pixel keeps the 1-pixel pen inside the box. The radius
    // shrinks by the same half so the corners stay parallel to the fill.
    p->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cardRadius - 0.5, cardRadius - 0.5);
    FocusRing::paintIfWanted(*p, option, box, cardRadius, w);
}

qreal textWidth(const QFont& f, const QString& text) { return QFontMetricsF(f).horizontalAdvance(text); }

// Up to `maxLines` wrapped lines, the last one cut with an ellipsis.
void drawWrapped(QPainter* p, const QRectF& box, const QString& text, const QFont& f, int maxLines) {
    // The text is drawn with the painter's current pen, so the caller sets the colour first. The
    // box gives position and width; its height is not used, and the number of lines is limited by
    // maxLines alone.
    const QFontMetricsF fm(f);
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty() && out.size() < maxLines) {
        // The last permitted line takes all the remaining text and is elided if too long. Text
        // that already fits passes through elidedText() unchanged.
        if (out.size() == maxLines - 1 || fm.horizontalAdvance(rest) <= box.width()) {
            out << fm.elidedText(rest, Qt::ElideRight, box.width());
            break;
        }
        // The longest run of words that fits; a single long word is cut where it no longer fits.
        int cut = 0;
        // `cut` remembers the last word end that still fits. With room for 10 equally wide
        // characters, "red paint tin" sets it to 3, then to 9, and stops at 11: the line is "red
        // paint" and "tin" remains.
        for (int i = 1; i <= rest.size(); ++i) {
            if (fm.horizontalAdvance(rest.left(i)) > box.width()) break;
            if (i == rest.size() || rest.at(i).isSpace()) cut = i;
        }
        // No word end fitted, so the word itself is split. At least one character is taken even in
        // a box of no width, otherwise `rest` would never shrink and the loop would not end.
        if (cut == 0) {
            cut = 1;
            while (cut < rest.size() && fm.horizontalAdvance(rest.left(cut + 1)) <= box.width()) ++cut;
        }
        out << rest.left(cut);
        // Trimming removes the space at the break, so the next line starts with a word.
        rest = rest.mid(cut).trimmed();
    }
    p->setFont(f);
    qreal y = box.top();
    for (const QString& line : out) {
        p->drawText(QRectF(box.left(), y, box.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
    }
}

// Draws a single line, elided to the box. It leaves its font and pen set on the painter, so code
// that draws afterwards must set its own.
void drawLine(QPainter* p, const QRectF& box, const QString& text, const QFont& f, const QColor& c,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    p->setFont(f);
    p->setPen(c);
    p->drawText(box, align, QFontMetricsF(f).elidedText(text, Qt::ElideRight, box.width()));
}

// A price tag: the label over the whole-rupee amount, right-aligned, in one colour.
qreal tagWidth(const QString& label, double amount) {
    // Measured with the same fonts and the same amount format as drawTag() uses. If they differed,
    // a tag would be elided or stand off from its neighbour.
    return std::max(textWidth(AppTheme::font(10, 600), label),
                    textWidth(AppTheme::tabular(AppTheme::font(12.5, 800)), AppFormatters::currency(amount, false)));
}

// The two lines are 15 and 19 high, which fills the 34-high box that the price rows pass in.
void drawTag(QPainter* p, const QRectF& box, const QString& label, double amount, const QColor& c) {
    drawLine(p, QRectF(box.left(), box.top(), box.width(), 15), label, AppTheme::font(10, 600), c,
             Qt::AlignRight | Qt::AlignVCenter);
    drawLine(p, QRectF(box.left(), box.top() + 15, box.width(), 19), AppFormatters::currency(amount, false),
             AppTheme::tabular(AppTheme::font(12.5, 800)), c, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

// ---- FitListView

FitListView::FitListView(QWidget* parent) : QListView(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The vertical policy is fixed because fit() dictates the height; a layout is free to stretch
    // the width only.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setResizeMode(QListView::Adjust);
    // Reports pointer moves without a pressed button, which the delegates' hover tint depends on.
    setMouseTracking(true);
}

void FitListView::setModel(QAbstractItemModel* m) {
    // The base class goes first so that its own slots are connected before fit(). Slots run in
    // connection order, so the view has taken in a change by the time the rows are measured.
    QListView::setModel(m);
    connect(m, &QAbstractItemModel::modelReset, this, &FitListView::fit);
    connect(m, &QAbstractItemModel::layoutChanged, this, &FitListView::fit);
    connect(m, &QAbstractItemModel::rowsInserted, this, &FitListView::fit);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &FitListView::fit);
    // Rows already in the model send no signal, so they are measured here.
    fit();
}

// Sums the delegate's height for each row and adds 2 pixels. Three item cards of 94 give 284; with
// no model the height is 2.
QSize FitListView::sizeHint() const {
    int h = 0;
    if (model())
        for (int r = 0; r < model()->rowCount(rootIndex()); ++r) h += sizeHintForRow(r);
    return {QListView::sizeHint().width(), h + 2};
}

void FitListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A new width can change the row heights, as PriceRowDelegate has a taller narrow layout, so
    // the total is worked out again.
    fit();
}

void FitListView::fit() {
    const int h = sizeHint().height();
    // setFixedHeight() leads back through resizeEvent() to this method. The comparison ends that
    // round once the height is right.
    if (h != height()) setFixedHeight(h);
}

// ---- Item cards

ItemCardDelegate::ItemCardDelegate(ItemAt itemAt, QObject* parent) : QStyledItemDelegate(parent), itemAt_(std::move(itemAt)) {}

// Used for both painting and hit testing, so the dots and the clickable area stay together. For a
// row of 400 by 94 at the origin the card ends at x 398 and y 86, which puts the 32-pixel square
// at (358, 27).
QRect ItemCardDelegate::menuButtonRect(const QRect& rect) {
    const QRectF box = cardBox(rect);
    return QRect(int(box.right()) - 8 - 32, int(box.center().y()) - 16, 32, 32);
}

// The card itself is 86 high; cardBox() takes the gap off again when painting.
QSize ItemCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {320, 86 + cardGap}; }

void ItemCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const InventoryItem* item = itemAt_(index);
    // A row without an item stays blank. Leaving before save() keeps the painter's save and
    // restore calls paired.
    if (!item) return;
    const QWidget* w = widgetOf(option);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box = cardBox(option.rect);
    paintCard(p, box, option);

    const QColor text = AppPalette::text(w), muted = AppPalette::muted(w), accent = AppPalette::primaryAccent(w);
    // The right limit for the price and stock. The menu button, when shown, moves it left so the
    // figures do not run under the dots.
    qreal right = box.right() - pad;
    if (menuShown_) {
        const QRect menu = menuButtonRect(option.rect);
        p->setPen(Qt::NoPen);
        p->setBrush(muted);
        for (int i = -1; i <= 1; ++i) p->drawEllipse(QPointF(menu.center().x() + 0.5, menu.center().y() + 0.5 + i * 5.5), 1.9, 1.9);
        right = menu.left() - 6;
    }

    // Price over stock, at the right.
    const QFont priceFont = AppTheme::tabular(AppTheme::font(14.5, 800));
    const QFont stockFont = AppTheme::font(12.5, 700);
    const QString price = AppFormatters::currency(item->salePrice, false);
    const QString stock = InventoryCatalog::stockText(*item);
    // The figures take the width of the wider line but at most 40% of the card, so a long amount
    // is elided and the name keeps some room. A card 300 wide allows them 120.
    const qreal figures = std::min(std::max(textWidth(priceFont, price), textWidth(stockFont, stock)), box.width() * 0.4);
    const QRectF figureBox(right - figures, box.top() + pad + 4, figures, 44);
    drawLine(p, QRectF(figureBox.left(), figureBox.top(), figures, 22), price, priceFont, text, Qt::AlignRight | Qt::AlignVCenter);
    // Services count as good whatever their stock. Goods must be above the alert level: 5 in stock
    // with an alert at 5 is shown in red.
    const bool good = item->isService || item->currentStock > item->minStockAlert;
    drawLine(p, QRectF(figureBox.left(), figureBox.top() + 22, figures, 20), stock, stockFont, legible(good ? stockGreen : stockRed, w, 0.3),
             Qt::AlignRight | Qt::AlignVCenter);

    // Badge and name, then the category line.
    const qreal left = box.left() + pad;
    const qreal textRight = figureBox.left() - 12;
    const QFont badgeFont = AppTheme::font(10.5, 800);
    const QString code = item->itemCode.isEmpty() ? QStringLiteral("ITEM") : item->itemCode;
    // The 14 pixels are the padding of 7 on each side that the text box below takes off again. A
    // long code is held to 45% of the text area, so the name still has space beside it.
    const qreal badgeW = std::min(textWidth(badgeFont, code) + 14, (textRight - left) * 0.45);
    const QRectF badge(left, box.top() + pad + 1, badgeW, 22);
    p->setPen(Qt::NoPen);
    p->setBrush(AppPalette::withOpacity(accent, 0.10));
    p->drawRoundedRect(badge, 6, 6);
    drawLine(p, badge.adjusted(7, 0, -7, 0), code, badgeFont, accent, Qt::AlignCenter);
    const qreal nameLeft = badge.right() + 8;
    drawLine(p, QRectF(nameLeft, badge.top() - 1, std::max<qreal>(0, textRight - nameLeft), 24), item->name,
             AppTheme::font(14.5, 700), text);
    // drawWrapped() sets no pen, and the badge and name have left theirs on the painter.
    p->setPen(muted);
    // The subtitle starts 45 below the card's top, and the 36 allotted to its two lines ends at
    // 81, inside the 86-high card.
    drawWrapped(p, QRectF(left, badge.bottom() + 8, std::max<qreal>(0, textRight - left), 36),
                InventoryCatalog::itemSubtitle(*item), AppTheme::font(12.5), 2);
    p->restore();
}

bool ItemCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    // Acts on the release of the left button over the dots and consumes it, so the base class does
    // not handle that click as well. The menu point is the button's lower left corner, in screen
    // coordinates when the option names a widget.
    if (menuShown_ && event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QRect button = menuButtonRect(option.rect);
        if (e->button() == Qt::LeftButton && button.contains(e->position().toPoint())) {
            const QWidget* w = option.widget;
            emit menuRequested(index, w ? w->mapToGlobal(button.bottomLeft()) : button.bottomLeft());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- Price rows

PriceRowDelegate::PriceRowDelegate(ItemAt itemAt, QListView* view)
    : QStyledItemDelegate(view), itemAt_(std::move(itemAt)), view_(view) {}

QSize PriceRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // paint() makes the same test on the row's width, and the two must agree. The narrow layout
    // puts its tags from 58 to 92, which fits in 104 but not in 66.
    const bool narrow = view_->viewport()->width() < narrowWidth;
    return {320, narrow ? 104 : 66};
}

void PriceRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const InventoryItem* item = itemAt_(index);
    if (!item) return;
    const QWidget* w = widgetOf(option);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF row = QRectF(option.rect).adjusted(pad, 0, -pad, 0);
    if (option.state & QStyle::State_MouseOver) p->fillRect(option.rect, AppPalette::withOpacity(AppPalette::primaryAccent(w), 0.04));
    const bool narrow = option.rect.width() < narrowWidth;

    struct Tag {
        QString label;
        double amount;
        QColor color;
    };
    // The order here is the order on screen, left to right. The loop below counts down from index
    // 3, so it must change along with the number of tags.
    const Tag tags[] = {{QStringLiteral("MRP"), item->salePrice, AppPalette::text(w)},
                        {QStringLiteral("Wholesale"), item->wholesalePrice, legible(wholesaleBlue, w, 0.45)},
                        {QStringLiteral("VIP"), item->vipPrice, legible(vipViolet, w, 0.45)},
                        {QStringLiteral("Cost"), item->purchasePrice, AppPalette::muted(w)}};
    qreal tagsWidth = 0;
    for (const Tag& t : tags) tagsWidth += tagWidth(t.label, t.amount);
    // Four tags have three gaps of 14 between them, the same gap the drawing loop steps over.
    tagsWidth += 14 * 3;

    // In the wide layout the texts end 16 before the first tag. In the narrow one the tags sit
    // below, so the texts may use the full row.
    const qreal textRight = narrow ? row.right() : row.right() - tagsWidth - 16;
    drawLine(p, QRectF(row.left(), row.top() + 12, textRight - row.left(), 20), item->name, AppTheme::font(13.5, 600),
             AppPalette::text(w));
    drawLine(p, QRectF(row.left(), row.top() + 33, textRight - row.left(), 18), InventoryCatalog::unitsLine(*item),
             AppTheme::font(12), AppPalette::muted(w));

    // Tags from the right edge, or right-aligned under the texts when narrow.
    qreal x = row.right();
    const qreal top = narrow ? row.top() + 58 : row.top() + 14;
    // Going from last to first keeps the cost flush with the right edge whatever the widths are.
    // With the edge at 500 and a cost tag 50 wide, it covers 450 to 500 and the next tag ends at
    // 436.
    for (int i = 3; i >= 0; --i) {
        const qreal tw = tagWidth(tags[i].label, tags[i].amount);
        drawTag(p, QRectF(x - tw, top, tw, 34), tags[i].label, tags[i].amount, tags[i].color);
        x -= tw + 14;
    }
    p->setPen(QPen(AppPalette::border(w), 1));
    // QRect::bottom() is the last pixel row inside the rectangle; adding half a pixel centres the
    // 1-pixel line on it.
    p->drawLine(QPointF(option.rect.left(), option.rect.bottom() + 0.5), QPointF(option.rect.right(), option.rect.bottom() + 0.5));
    p->restore();
}

// ---- Godown cards, movement rows and batch cards

CardRowDelegate::CardRowDelegate(Kind kind, CardTextAt textAt, QObject* parent)
    : QStyledItemDelegate(parent), kind_(kind), textAt_(std::move(textAt)) {}

QSize CardRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    switch (kind_) {
    case Kind::GodownCard:
        return {320, 84 + cardGap};
    case Kind::MovementRow:
        return {320, 58};
    case Kind::LinesCard:
        // Mirrors the layout in paint(): padding, a 22-high title, a space of 4 and 20 per line,
        // plus the gap. Three lines give 28 + 22 + 60 + 4 + 8 = 122.
        return {320, 2 * pad + 22 + int(textAt_(index).lines.size()) * 20 + 4 + cardGap};
    }
    return {320, 60};
}

void CardRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* w = widgetOf(option);
    const CardText t = textAt_(index);
    const QColor text = AppPalette::text(w), muted = AppPalette::muted(w);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Movement rows are flat, without a card, and return early, so this branch needs its own
    // restore().
    if (kind_ == Kind::MovementRow) {
        const QRectF row = QRectF(option.rect).adjusted(pad, 0, -pad, 0);
        if (option.state & QStyle::State_MouseOver)
            p->fillRect(option.rect, AppPalette::withOpacity(AppPalette::primaryAccent(w), 0.04));
        drawLine(p, QRectF(row.left(), row.top() + 9, row.width(), 20), t.title, AppTheme::font(13.5, 600), text);
        drawLine(p, QRectF(row.left(), row.top() + 30, row.width(), 18), t.subtitle, AppTheme::font(12), muted);
        // The last row gets no divider, as nothing follows it.
        if (index.row() + 1 < index.model()->rowCount()) {
            p->setPen(QPen(AppPalette::border(w), 1));
            p->drawLine(QPointF(row.left(), option.rect.bottom() + 0.5), QPointF(row.right(), option.rect.bottom() + 0.5));
        }
        p->restore();
        return;
    }
    const QRectF box = cardBox(option.rect);
    paintCard(p, box, option);
    const QRectF inner = box.adjusted(pad, pad, -pad, -pad);
    if (kind_ == Kind::GodownCard) {
        const QColor accent = AppPalette::primaryAccent(w);
        // The 44-pixel tile is centred on the card's height; the inset of 11 on each side leaves a
        // 22-pixel icon.
        const QRectF disc(inner.left(), inner.center().y() - 22, 44, 44);
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::withOpacity(accent, 0.12));
        p->drawRoundedRect(disc, 12, 12);
        AppIcons::paint(*p, AppIcon::Business, disc.adjusted(11, 11, -11, -11), accent);
        const QFont valueFont = AppTheme::tabular(AppTheme::font(14.5, 800));
        // As on the item cards, the figure may take at most 40% of the width and is elided beyond
        // that.
        const qreal valueW = std::min(textWidth(valueFont, t.trailing), inner.width() * 0.4);
        drawLine(p, QRectF(inner.right() - valueW, inner.top(), valueW, inner.height()), t.trailing, valueFont, text,
                 Qt::AlignRight | Qt::AlignVCenter);
        const qreal left = disc.right() + 12, right = inner.right() - valueW - 12;
        // The subtitle carries its lines separated by newlines. The first two are drawn and
        // further ones are left out.
        const QStringList sub = t.subtitle.split(QLatin1Char('\n'));
        // A 22-high title and two lines of 17 make 56, so the block starts 28 above the centre.
        // With a single subtitle line the title keeps this place, which lines it up with the other
        // cards.
        const qreal top = inner.center().y() - 28;
        drawLine(p, QRectF(left, top, right - left, 22), t.title, AppTheme::font(14.5, 700), text);
        for (int i = 0; i < sub.size() && i < 2; ++i)
            drawLine(p, QRectF(left, top + 22 + i * 17, right - left, 17), sub[i], AppTheme::font(12.5), muted);
    } else {
        drawLine(p, QRectF(inner.left(), inner.top(), inner.width(), 22), t.title, AppTheme::font(14.5, 700), text);
        // 26 is the title's 22 plus the space of 4 that sizeHint() allows for, and the step of 20
        // is its height per line.
        qreal y = inner.top() + 26;
        for (const QString& line : t.lines) {
            drawLine(p, QRectF(inner.left(), y, inner.width(), 20), line, AppTheme::font(12.5), muted);
            y += 20;
        }
    }
    p->restore();
}
