/*
 * Shows the active firm's storefront in three tabs: a catalogue grid with a test cart, the online
 * orders received, and a visiting card with a QR code. The store's changed signal, the search
 * field, the category chips and cart edits all end in update(), which filters the items again and
 * hands the result to the models and widgets. Catalogue cells and order cards are painted by
 * delegates, which hit-test clicks against the same rectangles they paint and report them as
 * signals carrying a row number. The screen turns that row into an item or order before acting on
 * it. build() has to run before the first update(), because update() uses the widgets that build()
 * creates.
 */
#include "screens/online_store/online_store_screen.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "screens/cash_bank/cash_bank_screen.h"
#include "screens/common/record_table_model.h"
#include "screens/entry_points.h"
#include "screens/online_store/online_store_dialogs.h"
#include "services/pdf/qr_symbol.h"
#include "state/app_store.h"
#include "state/permissions.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "utils/app_formatters.h"
#include "widgets/empty_state_view.h"
#include "widgets/flow_layout.h"
#include "widgets/message_bar.h"
#include "widgets/premium_card.h"
#include "widgets/pro_badge.h"
#include "widgets/status_pill.h"
#include "widgets/chip_row_keys.h"
#include "widgets/focus_ring.h"

using namespace OnlineStoreBooks;

namespace {
constexpr int cellSpacing = 12;
// Width over height of a cell: a cell 320 px wide becomes int(320 / 1.9) = 168 px high.
constexpr double cellAspect = 1.9;
constexpr int inventoryNavIndex = 2;

QLabel* label(const QString& text, const char* tone = nullptr, QWidget* parent = nullptr) {
    auto* l = new QLabel(text, parent);
    if (tone) l->setProperty("tone", tone);
    return l;
}

QPushButton* button(const QString& text, const char* variant, const char* name) {
    auto* b = new QPushButton(text);
    b->setProperty("variant", variant);
    b->setObjectName(name);
    return b;
}

// An item that is not in the cart counts as 0, which the cell delegate takes as the sign to offer
// the Add button.
double cartQty(const std::vector<CartEntry>& cart, const QString& id) {
    for (const auto& e : cart)
        if (e.itemId == id) return e.qty;
    return 0;
}
}  // namespace

// ---- Catalogue cells

void CatalogueModel::setRows(Items items, std::vector<CartEntry> cart) {
    // A full reset, since the items and their quantities change together. The model keeps its own
    // copy of the cart, so a cart edit shows in the cells only after the next call.
    beginResetModel();
    items_ = std::move(items);
    cart_ = std::move(cart);
    endResetModel();
}

// The list is flat: a valid parent is an item, and items have no children.
int CatalogueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(items_.size()); }

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
    // item() is reached only after this check, so an index left over from a longer list gives an
    // empty value.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const InventoryItem& it = item(index.row());
    if (role == Qt::DisplayRole) return it.name;
    if (role == ItemRole) return it.id;
    if (role == QtyRole) return cartQty(cart_, it.id);
    return {};
}

// paint() and editorEvent() both take the buttons from here, so what is drawn is what can be
// clicked. In a 320 x 168 cell at the origin the inner area ends at x 305 and y 155: Add covers x
// 234 to 305, Plus 276 to 305 and Minus 208 to 237, all from y 126. The 38 px between Minus and
// Plus hold the quantity.
QRect CatalogueDelegate::controlRect(const QRect& cell, Control control) {
    const QRect inner = cell.adjusted(14, 12, -14, -12);
    const int h = 30;
    const int y = inner.bottom() - h + 1;
    switch (control) {
    case Control::Add:
        return QRect(inner.right() - 72 + 1, y, 72, h);
    case Control::Plus:
        return QRect(inner.right() - h + 1, y, h, h);
    case Control::Minus:
        return QRect(inner.right() - 3 * h - 8 + 1, y, h, h);
    case Control::None:
        break;
    }
    // None ends here with an empty rectangle, which contains no point and so can't be hit.
    return {};
}

// Used both to measure the category pill and to draw in it, so the width and the text agree. It
// scales the point size, so the cell's font has to be one sized in points.
QFont CatalogueDelegate::smallFont(const QFont& cellFont) {
    QFont small = cellFont;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    return small;
}

QRect CatalogueDelegate::categoryPillRect(const QRect& cell, const QString& category, const QFont& cellFont) {
    const QString text = category.trimmed();
    if (text.isEmpty()) return {};  // an item without a category shows no pill
    const QRect inner = cell.adjusted(14, 12, -14, -12);
    const QFont small = smallFont(cellFont);
    const QFontMetrics sm(small);
    // A long category may take half the inner width at most, which leaves room for the item code.
    // In a 320 px cell the inner width is 292, so the text is capped at 146 and the pill at 162.
    // paint() takes the same 16 px of padding off again before it elides the text.
    const int textW = std::min(sm.horizontalAdvance(text), inner.width() / 2);
    return QRect(inner.left(), inner.top(), textW + 16, sm.height() + 6);
}

void CatalogueDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CatalogueModel*>(index.model());
    // The item is read straight from CatalogueModel, so under another model, a proxy included,
    // nothing is drawn.
    if (!model) return;
    const InventoryItem& item = model->item(index.row());
    // The quantity comes through the model's role, as in editorEvent(), so both pick the same set
    // of buttons.
    const double qty = index.data(CatalogueModel::QtyRole).toDouble();
    const QWidget* w = option.widget;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect cell = option.rect;
    p->setPen(AppPalette::border(w));
    p->setBrush(AppPalette::surface(w));
    // The half pixel inset puts the one pixel border on pixel centres; without it antialiasing
    // would smear the line over two pixels.
    p->drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    FocusRing::paintIfWanted(*p, option, QRectF(cell), 14, w);
    const QRect inner = cell.adjusted(14, 12, -14, -12);

    // Category pill and code.
    const QFont small = smallFont(option.font);
    p->setFont(small);
    const QFontMetrics sm(small);
    const QRect pill = categoryPillRect(cell, item.category, option.font);
    if (!pill.isEmpty()) {
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::withOpacity(AppPalette::primaryAccent(w), 0.14));
        p->drawRoundedRect(pill, pill.height() / 2.0, pill.height() / 2.0);
        p->setPen(AppPalette::primaryAccent(w));
        p->drawText(pill, Qt::AlignCenter, sm.elidedText(item.category.trimmed(), Qt::ElideRight, pill.width() - 16));
    }
    p->setPen(AppPalette::muted(w));
    // The code takes the pill's line; without a category it has the whole line.
    const int pillLine = sm.height() + 6;
    const int codeLeft = pill.isEmpty() ? inner.left() : pill.right() + 8;
    const QRect code(codeLeft, inner.top(), inner.right() - codeLeft, pillLine);
    // Elided on the left, so a code that is too long keeps its last characters.
    p->drawText(code, Qt::AlignRight | Qt::AlignVCenter, sm.elidedText(item.itemCode, Qt::ElideLeft, code.width()));

    // Name, two lines at most.
    QFont bold = option.font;
    bold.setBold(true);
    p->setFont(bold);
    const QFontMetrics bm(bold);
    const QRect nameRect(inner.left(), inner.top() + pillLine + 8, inner.width(), bm.lineSpacing() * 2);
    {
        QString first = item.name, second;
        const QStringList words = item.name.split(QLatin1Char(' '));
        QString line;
        int i = 0;
        // Fills the first line word by word and leaves the rest for the second. If "Basmati Rice"
        // fits but "Basmati Rice Premium" does not, the loop stops at i = 2 and the second line
        // gets "Premium 25 kg".
        for (; i < words.size(); ++i) {
            const QString next = line.isEmpty() ? words[i] : line + QLatin1Char(' ') + words[i];
            // The check for an empty line keeps a first word that is too wide on line one, where
            // it is elided. Without it the first line would stay blank.
            if (bm.horizontalAdvance(next) > nameRect.width() && !line.isEmpty()) break;
            line = next;
        }
        first = bm.elidedText(line, Qt::ElideRight, nameRect.width());
        // When all the words fitted on the first line, mid(i) is empty and no second line is
        // drawn.
        second = bm.elidedText(words.mid(i).join(QLatin1Char(' ')), Qt::ElideRight, nameRect.width());
        p->setPen(AppPalette::text(w));
        p->drawText(QRect(nameRect.left(), nameRect.top(), nameRect.width(), bm.lineSpacing()), Qt::AlignLeft, first);
        if (!second.isEmpty())
            p->drawText(QRect(nameRect.left(), nameRect.top() + bm.lineSpacing(), nameRect.width(), bm.lineSpacing()),
                        Qt::AlignLeft, second);
    }

    // Price and cart control.
    QFont price = bold;
    price.setPointSizeF(price.pointSizeF() * 1.15);
    p->setFont(price);
    p->setPen(AppPalette::brandRed(w));
    const QRect add = controlRect(cell, Control::Add);
    p->drawText(QRect(inner.left(), add.top(), add.left() - inner.left(), add.height()), Qt::AlignLeft | Qt::AlignVCenter,
                AppFormatters::currency(publishedRate(item), false));
    p->setFont(bold);
    // This test has to match the one in editorEvent(), or a click would be checked against buttons
    // that are not on screen.
    if (qty <= 0) {
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::primaryAccent(w));
        p->drawRoundedRect(add, 8, 8);
        p->setPen(AppPalette::surface(w));
        p->drawText(add, Qt::AlignCenter, QStringLiteral("+ Add"));
    } else {
        const QRect minus = controlRect(cell, Control::Minus), plus = controlRect(cell, Control::Plus);
        for (const QRect& r : {minus, plus}) {
            p->setPen(AppPalette::primaryAccent(w));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        }
        p->drawText(minus, Qt::AlignCenter, QStringLiteral("−"));
        p->drawText(plus, Qt::AlignCenter, QStringLiteral("+"));
        p->setPen(AppPalette::text(w));
        // The quantity is held as a double but changed in whole steps, so it is printed as an
        // integer. It is centred between the two buttons.
        p->drawText(QRect(minus.right(), minus.top(), plus.left() - minus.right(), minus.height()), Qt::AlignCenter,
                    QString::number(qint64(qty)));
    }
    p->restore();
}

bool CatalogueDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    // Only the release counts, so a press and its release change the quantity once. Other events
    // return false and are left to the view.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    const double qty = index.data(CatalogueModel::QtyRole).toDouble();
    // The quantity decides which rectangles are live. Add lies over Plus and part of Minus, so
    // testing them all at once would misread a click.
    if (qty <= 0) {
        // The signal carries the row alone; the screen looks up the item's id before it touches
        // the cart.
        if (controlRect(option.rect, Control::Add).contains(at)) emit changeQty(index.row(), 1);
    } else if (controlRect(option.rect, Control::Plus).contains(at)) {
        emit changeQty(index.row(), 1);
    } else if (controlRect(option.rect, Control::Minus).contains(at)) {
        emit changeQty(index.row(), -1);
    }
    // A release in the cell counts as handled even when it missed the buttons.
    return true;
}

// ---- Order cards

namespace {
constexpr int orderPadH = 16, orderPadV = 14, orderButtonH = 36;
QFont orderNumberFont() { return AppTheme::font(15, 800); }
QFont orderTextFont() { return AppTheme::font(13); }
QFont orderSummaryFont() { return AppTheme::tabular(AppTheme::font(13.5, 700)); }
QFont orderButtonFont() { return AppTheme::font(13, 600); }
// Measured for the button's width and drawn as its text, so a new wording resizes the button by
// itself.
const QString convertLabel = QStringLiteral("Convert to Invoice");
int orderButtonWidth() { return QFontMetrics(orderButtonFont()).horizontalAdvance(convertLabel) + 2 + 32; }
// Height of the three text lines. It is worked out without an order, so that it is the same for
// each card; the list's uniform item sizes rely on this. The gaps of 6 and 4 are those geometry()
// uses, and the two must change together.
int orderTextHeight() {
    // A sample pill is measured because there is no order here to take a status from.
    const int pillH = StatusPill::sizeFor({QStringLiteral("Pending"), Qt::black, AppIcon::None}, StatusPill::pillFont()).height();
    return std::max(QFontMetrics(orderNumberFont()).height(), pillH) + 6 + QFontMetrics(orderTextFont()).height() + 4 +
           QFontMetrics(orderSummaryFont()).height();
}
}  // namespace

// The view is the delegate's parent and also gives it the palette and the viewport width. The
// lookup may return null for a row that no longer exists, so its result is checked before use.
OrderCardDelegate::OrderCardDelegate(QListView* view, Lookup lookup, std::function<bool()> mayConvert)
    : QStyledItemDelegate(view), view_(view), lookup_(std::move(lookup)), mayConvert_(std::move(mayConvert)) {}

// Wide cards put the button beside the text, narrow ones put it below with a gap of 12. With text
// 70 px high, a wide card is 28 + max(70, 36) = 98 px high and a narrow one 28 + 70 + 12 + 36 =
// 146.
int OrderCardDelegate::cardHeight(int width) {
    // Has to give the same inner width as geometry(), or a card could be given the height of one
    // form and laid out in the other.
    const int inner = width - 2 * orderPadH;
    const int text = orderTextHeight();
    if (inner >= wideFrom) return 2 * orderPadV + std::max(text, orderButtonH);
    // The button's place is kept even for an order that offers no conversion, because the height
    // may not depend on the order.
    return 2 * orderPadV + text + 12 + orderButtonH;
}

// The one source of a card's rectangles: painting, hit-testing and OrderCardList::geometryOf() all
// use it. The result is in the coordinates of rowRect.
OrderCardGeometry OrderCardDelegate::geometry(const QRect& rowRect, const OnlineOrder& order) const {
    OrderCardGeometry g;
    // The card leaves out the gap that sizeHint() adds, so the strip below it stays empty and
    // separates it from the next card.
    g.card = QRect(rowRect.left(), rowRect.top(), rowRect.width(), cardHeight(rowRect.width()));
    const QRect inner = g.card.adjusted(orderPadH, orderPadV, -orderPadH, -orderPadV);
    const bool wide = inner.width() >= wideFrom;
    const int buttonW = std::min(orderButtonWidth(), inner.width());
    const bool offered = orderConvertible(order);
    // For an order that can't be converted the rectangle stays empty, which paint() and
    // editorEvent() both read as no button.
    if (offered) {
        // QRect::right() is the last pixel inside, hence the + 1. With the inner area at x 16 to
        // 615 and a button of 170, the button starts at 615 + 1 - 170 = 446 and ends at 615.
        g.convert = wide ? QRect(inner.right() + 1 - buttonW, inner.top() + (inner.height() - orderButtonH) / 2, buttonW,
                                 orderButtonH)
                         : QRect(inner.left(), inner.bottom() + 1 - orderButtonH, buttonW, orderButtonH);
    }
    // Wide, the texts keep clear of the button's place on every card, so they line up.
    const int textRight = wide ? inner.right() - orderButtonWidth() - 16 : inner.right();
    // Never negative, however narrow the row gets.
    const int textW = std::max(0, textRight - inner.left() + 1);
    const StatusPillLook look = StatusPill::lookForDocStatus(order.status);
    const QSize pill = StatusPill::sizeFor(look, StatusPill::pillFont());
    const QFontMetrics numberFm(orderNumberFont());
    const int firstH = std::max(numberFm.height(), pill.height());
    // The order number gives way to the pill. With 300 px for text and a pill of 80, the number
    // gets at most 210, and the gap of 10 and the pill fill the rest.
    const int numberW = std::min(numberFm.horizontalAdvance(order.orderNumber) + 2, std::max(0, textW - pill.width() - 10));
    g.number = QRect(inner.left(), inner.top(), numberW, firstH);
    // The number and the pill may differ in height, so the pill is centred on the taller of the
    // two.
    g.pill = QRect(g.number.right() + 1 + 10, inner.top() + (firstH - pill.height()) / 2, std::min(pill.width(), textW), pill.height());
    const int textH = QFontMetrics(orderTextFont()).height();
    g.customer = QRect(inner.left(), inner.top() + firstH + 6, textW, textH);
    g.summary = QRect(inner.left(), g.customer.bottom() + 1 + 4, textW, QFontMetrics(orderSummaryFont()).height());
    return g;
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // Follows the viewport rather than the option's rectangle, so cards fill the list's width but
    // are never laid out narrower than 240 px.
    const int width = std::max(240, view_->viewport()->width());
    return {width, cardHeight(width) + gap};
}

void OrderCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const OnlineOrder* order = lookup_(index.row());
    // The row may have gone from the model since the view asked for it; then nothing is drawn.
    if (!order) return;
    const auto g = geometry(option.rect, *order);
    const QWidget* w = view_;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(AppPalette::border(w), 1));
    p->setBrush(AppPalette::surface(w));
    p->drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    FocusRing::paintIfWanted(*p, option, QRectF(g.card), 14, w);

    // Elides with the painter's current font, so each setFont() below has to come before the text
    // it is meant for.
    auto elided = [p](const QRect& r, const QString& text) {
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, p->fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    };
    p->setFont(orderNumberFont());
    p->setPen(AppPalette::text(w));
    elided(g.number, order->orderNumber);
    StatusPill::paint(*p, g.pill, StatusPill::lookForDocStatus(order->status), StatusPill::pillFont());
    p->setFont(orderTextFont());
    p->setPen(AppPalette::muted(w));
    elided(g.customer, order->customerName + QStringLiteral(" • ") + order->customerPhone);
    p->setFont(orderSummaryFont());
    p->setPen(AppPalette::text(w));
    elided(g.summary, orderSummary(*order));

    if (!g.convert.isEmpty()) {
        // The theme's filled button, dimmed while it cannot be pressed.
        const bool enabled = mayConvert_();
        p->setOpacity(enabled ? 1 : 0.45);
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::brandRed(w));
        p->drawRoundedRect(QRectF(g.convert), 10, 10);
        p->setFont(orderButtonFont());
        p->setPen(AppPalette::isDark(w) ? AppPalette::bg(w) : QColor(Qt::white));
        p->drawText(g.convert, Qt::AlignCenter, convertLabel);
        p->setOpacity(1);
    }
    p->restore();
}

bool OrderCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    const auto type = event->type();
    // The three mouse events are all caught over the button, so a click there never reaches the
    // base class as a click on the card.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const OnlineOrder* order = lookup_(index.row());
        if (order && mouse->button() == Qt::LeftButton && geometry(option.rect, *order).convert.contains(mouse->position().toPoint())) {
            // Converts on release only. A double click ends in two releases and can send the
            // signal twice, so convertOrder() makes its own checks. A dimmed button still swallows
            // the click.
            if (type == QEvent::MouseButtonRelease && mayConvert_()) emit convertPressed(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

OrderCardList::OrderCardList(OrderCardDelegate::Lookup lookup, std::function<bool()> mayConvert, QWidget* parent)
    : QListView(parent), delegate_(new OrderCardDelegate(this, std::move(lookup), std::move(mayConvert))) {
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Cards are tall, so scrolling goes by pixels and not by whole cards.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    // Lets the view use one measured size for all rows. This holds only as long as cardHeight()
    // depends on nothing but the width.
    setUniformItemSizes(true);
    setProperty("cardList", true);
    // Neither the viewport nor the list fills its background, so what lies behind shows in the
    // gaps between cards.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

// Gives the rectangles in viewport coordinates, where the card is now scrolled to. They are all
// empty if the row or the model is missing.
OrderCardGeometry OrderCardList::geometryOf(int row) const {
    const OnlineOrder* order = delegate_->orderAt(row);
    if (!order || !model()) return {};
    return delegate_->geometry(visualRect(model()->index(row, modelColumn())), *order);
}

void OrderCardList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    setUniformItemSizes(true);  // the card's height follows the width
    // A new width can move the cards between the wide and the narrow form, so the rows have to be
    // measured and placed again.
    scheduleDelayedItemsLayout();
}

void OrderCardList::keyPressEvent(QKeyEvent* event) {
    const QModelIndex at = currentIndex();
    // Auto-repeat is left out, so holding the key down asks for one conversion and not a stream of
    // them.
    if (at.isValid() && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const OnlineOrder* order = delegate_->orderAt(at.row());
        // Sends the delegate's own signal, so the keyboard and the mouse reach the screen by the
        // same path and under the same conditions.
        if (order && orderConvertible(*order) && delegate_->mayConvert()) emit delegate_->convertPressed(at.row());
        // The key is used up even when the order can't be converted, so it does not go on to the
        // view's own handling.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// ---- QR view

QrView::QrView(QWidget* parent) : QWidget(parent) { setFixedSize(88 + 16, 88 + 16); }

// The text is only stored here; paintEvent() encodes it each time the view is drawn.
void QrView::setText(const QString& text) {
    text_ = text;
    QWidget::update();
}

void QrView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);  // a QR code needs its light ground in either theme
    const auto modules = pdf::encodeQr(text_);
    // With no modules to draw, the view stays a plain white square.
    if (modules.isEmpty()) return;
    // Leaves 88 of the 104 px for the symbol, with a white margin of 8 on each side.
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
    // Module size in pixels, usually a fraction: a symbol of 29 modules gives 88 / 29, about 3.03.
    // Each module is drawn 0.02 larger than that, so neighbours overlap and no light seams show
    // between them.
    const double m = area.width() / modules.size;
    for (int y = 0; y < modules.size; ++y)
        for (int x = 0; x < modules.size; ++x)
            if (modules.at(x, y)) p.fillRect(QRectF(area.left() + x * m, area.top() + y * m, m + 0.02, m + 0.02), Qt::black);
}

// ---- Screen

OnlineStoreScreen::OnlineStoreScreen(AppStore& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("onlineStoreScreen"));
    build();
    // Connected once the widgets exist. The slot is this class's own update(), which hides
    // QWidget::update() and refreshes the content instead of only repainting.
    connect(&store_, &AppStore::changed, this, &OnlineStoreScreen::update);
    update();
}

// The card, its QR code and the copied catalogue all take the link from here, so they name the
// same address. It is empty when no firm is active.
QString OnlineStoreScreen::storeLinkText() const {
    const auto firm = store_.activeFirm();
    // The link names the slug the storefront is published under, owner suffix included.
    return firm ? storeLink(QStringLiteral(TAMBERLO_STOREFRONT_BASE_URL), store_.syncService().storeSlugFor(*firm))
                : QString();
}

Items OnlineStoreScreen::allItems() const { return store_.items().rows(); }

void OnlineStoreScreen::build() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(20, 16, 20, 16);
    root->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    auto* title = label(QStringLiteral("Online Store & Growth Hub"));
    title->setProperty("role", "title");
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    title->setFont(f);
    titleRow->addWidget(title);
    titleRow->addWidget(new ProBadge(QStringLiteral("E-CATALOG")));
    titleRow->addStretch();
    root->addLayout(titleRow);
    auto* subtitle = label(QStringLiteral("Share catalog link, accept customer orders & generate digital visiting cards"), "muted");
    subtitle->setWordWrap(true);
    root->addWidget(subtitle);

    auto* actions = new QWidget;
    auto* flow = new FlowLayout(actions, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // Made without a text, like the checkout button below: both labels depend on state and are set
    // in update().
    publishButton_ = button(QString(), "filled", "publishButton");
    browseButton_ = button(QStringLiteral("Browse Live Store"), "outlined", "browseLiveButton");
    copyButton_ = button(QStringLiteral("Copy WhatsApp Catalog"), "outlined", "copyCatalogButton");
    checkoutButton_ = button(QString(), "filled", "checkoutButton");
    for (auto* b : {publishButton_, browseButton_, copyButton_, checkoutButton_}) flow->addWidget(b);
    root->addWidget(actions);
    connect(publishButton_, &QPushButton::clicked, this, &OnlineStoreScreen::publish);
    connect(browseButton_, &QPushButton::clicked, this, &OnlineStoreScreen::openLiveStorefront);
    connect(copyButton_, &QPushButton::clicked, this, &OnlineStoreScreen::copyCatalogue);
    connect(checkoutButton_, &QPushButton::clicked, this, &OnlineStoreScreen::openCustomerOrderCheckout);

    // The palette-drawn tab bar the cash and bank screen uses, so both themes read alike.
    tabs_ = new MoneyTabBar;
    tabs_->setObjectName(QStringLiteral("onlineStoreTabs"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(false);
    // The titles carry counts, so update() fills them in. Three tabs are added to match the three
    // pages below.
    for (int i = 0; i < 3; ++i) tabs_->addTab(QString());
    root->addWidget(tabs_);
    pages_ = new QStackedWidget;
    // The pages are added in tab order, because the tab bar's index goes to the stack unchanged.
    pages_->addWidget(buildPreview());
    pages_->addWidget(buildOrders());
    pages_->addWidget(buildCard());
    root->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
}

QWidget* OnlineStoreScreen::buildPreview() {
    auto* page = new QWidget;
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 4, 0, 0);
    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("catalogSearch"));
    searchField_->setPlaceholderText(QStringLiteral("Search online catalog items..."));
    searchField_->setClearButtonEnabled(true);
    box->addWidget(searchField_);
    // Each edit of the text filters the whole catalogue again.
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        search_ = text;
        update();
    });
    // Starts empty: updateChips() fills it from the categories of the items.
    chipRow_ = new QWidget;
    ChipRowKeys::attach(chipRow_);
    auto* chips = new FlowLayout(chipRow_, 8, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    box->addWidget(chipRow_);

    previewStack_ = new QStackedWidget;
    grid_ = new QListView;
    grid_->setObjectName(QStringLiteral("catalogGrid"));
    grid_->setViewMode(QListView::IconMode);
    grid_->setResizeMode(QListView::Adjust);
    grid_->setMovement(QListView::Static);
    grid_->setUniformItemSizes(true);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    catalogue_ = new CatalogueModel(grid_);
    grid_->setModel(catalogue_);
    cells_ = new CatalogueDelegate(grid_);
    grid_->setItemDelegate(cells_);
    // The cells follow the grid's own width: the screen's width is known before the grid's, so the
    // first layout would otherwise draw one wide card per row.
    grid_->viewport()->installEventFilter(this);
    // The row is only valid for the list as it is now filtered, so it is turned into the item's
    // id, which is what the cart is keyed on.
    connect(cells_, &CatalogueDelegate::changeQty, this, [this](int row, int delta) {
        if (row >= 0 && row < catalogue_->rowCount()) changeQty(catalogue_->item(row).id, delta);
    });
    noMatch_ = new EmptyStateView(AppIcon::Search, QStringLiteral("No Matching Products"),
                                  QStringLiteral("Clear your search or category filter to view products."));
    emptyStore_ = new EmptyStateView(AppIcon::Storefront, QStringLiteral("Your Online Store is Empty"),
                                     QStringLiteral("Add items in Inventory to showcase your online storefront, take orders & share QR posters."),
                                     QStringLiteral("Add Inventory Items"), [this] { store_.setNavIndex(inventoryNavIndex); });
    // The button is checked for null before it is named.
    if (emptyStore_->actionButton()) emptyStore_->actionButton()->setObjectName(QStringLiteral("addInventoryItemsButton"));
    previewStack_->addWidget(grid_);
    previewStack_->addWidget(noMatch_);
    previewStack_->addWidget(emptyStore_);
    box->addWidget(previewStack_, 1);
    return page;
}

QWidget* OnlineStoreScreen::buildOrders() {
    using Cols = TableColumns<OnlineOrder>;
    ordersStack_ = new QStackedWidget;
    auto* listPage = new QWidget;
    auto* box = new QVBoxLayout(listPage);
    box->setContentsMargins(0, 4, 0, 0);
    // The columns describe an order to the model, but the card list does not draw them: its
    // delegate takes the whole order through the lookup below.
    orders_ = new RecordTableModel<OnlineOrder>(
        store_, &AppStore::onlineOrders,
        {
            Cols::text(QStringLiteral("Order"), [](const OnlineOrder& o) { return o.orderNumber; }),
            Cols::status(QStringLiteral("Status"), [](const OnlineOrder& o) { return o.status; }),
            Cols::text(QStringLiteral("Customer"),
                       [](const OnlineOrder& o) { return o.customerName + QStringLiteral(" • ") + o.customerPhone; }),
            Cols::date(QStringLiteral("Date"), [](const OnlineOrder& o) { return o.date; }),
            Cols::number(
                QStringLiteral("Items"),
                [](const OnlineOrder& o) { return QString::number(o.items.size()) + QStringLiteral(" items"); },
                [](const OnlineOrder& o) { return double(o.items.size()); }),
            Cols::amount(QStringLiteral("Total"), [](const OnlineOrder& o) { return o.grandTotal; }),
        },
        this);
    // A local copy of the pointer, so the lookup can capture the model without capturing the
    // screen.
    RecordTableModel<OnlineOrder>* orders = orders_;
    // The lookup hands out a pointer into the model's rows, or null outside them; it must not be
    // kept past a change of the store. The second callback is asked anew each time and says no
    // while a conversion runs or without the right to create sales.
    ordersList_ = new OrderCardList(
        [orders](int row) -> const OnlineOrder* {
            return row >= 0 && row < orders->rowCount() ? &orders->row(row) : nullptr;
        },
        [this] { return !converting_ && hasPermission(store_, PermissionKey::CreateSales); });
    ordersList_->setObjectName(QStringLiteral("orderList"));
    ordersList_->setModel(orders_);
    box->addWidget(ordersList_, 1);
    connect(ordersList_->cardDelegate(), &OrderCardDelegate::convertPressed, this, &OnlineStoreScreen::convertRow);

    auto* empty = new EmptyStateView(
        AppIcon::ShoppingBag, QStringLiteral("No Online Store Orders Yet"),
        QStringLiteral("Use the Storefront Preview tab to test placing a customer order and convert it directly into a GST Sale Invoice."),
        QStringLiteral("Browse Storefront"), [this] { showTab(PreviewTab); });
    if (empty->actionButton()) empty->actionButton()->setObjectName(QStringLiteral("browseStorefrontButton"));
    // The order matters: update() picks page 0 for the list and page 1 for the empty notice by
    // number.
    ordersStack_->addWidget(listPage);
    ordersStack_->addWidget(new PremiumCard(empty));
    return ordersStack_;
}

QWidget* OnlineStoreScreen::buildCard() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* content = new QVBoxLayout;
    content->setSpacing(6);
    auto* top = new QHBoxLayout;
    monogram_ = new QLabel;
    monogram_->setObjectName(QStringLiteral("firmMonogram"));
    monogram_->setFixedSize(48, 48);
    monogram_->setAlignment(Qt::AlignCenter);
    monogram_->setProperty("tone", "accent");
    QFont mf = monogram_->font();
    mf.setBold(true);
    mf.setPointSizeF(mf.pointSizeF() * 1.4);
    monogram_->setFont(mf);
    top->addWidget(monogram_);
    auto* names = new QVBoxLayout;
    cardName_ = label(QString());
    QFont nf = cardName_->font();
    nf.setBold(true);
    nf.setPointSizeF(nf.pointSizeF() * 1.2);
    cardName_->setFont(nf);
    cardTagline_ = label(QString(), "muted");
    names->addWidget(cardName_);
    names->addWidget(cardTagline_);
    top->addLayout(names, 1);
    content->addLayout(top);
    auto* bottom = new QHBoxLayout;
    cardDetails_ = label(QString());
    cardDetails_->setWordWrap(true);
    // Selectable, so that a phone number or a UPI id can be copied off the card.
    cardDetails_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(cardDetails_, 1);
    qr_ = new QrView;
    qr_->setObjectName(QStringLiteral("storeQr"));
    bottom->addWidget(qr_, 0, Qt::AlignTop);
    content->addLayout(bottom);
    cardLink_ = label(QString(), "accent");
    cardLink_->setObjectName(QStringLiteral("storeLink"));
    cardLink_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cardLink_->setWordWrap(true);
    content->addWidget(cardLink_);
    // These labels show text entered for the firm. As plain text, a name such as "A <b> C" appears
    // as typed instead of being read as markup.
    for (QLabel* l : {cardName_, cardTagline_, cardDetails_, cardLink_, monogram_}) l->setTextFormat(Qt::PlainText);
    auto* card = new PremiumCard(content);
    card->setMaximumWidth(520);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    auto* centred = new QHBoxLayout;
    centred->addStretch(0);
    centred->addWidget(card, 1);
    centred->addStretch(0);
    outer->addLayout(centred);
    outer->addStretch();
    return page;
}

void OnlineStoreScreen::showTab(Tab tab) { tabs_->setCurrentIndex(int(tab)); }

void OnlineStoreScreen::showOrder(const QString& orderId) {
    showTab(OrdersTab);
    // Stored before the search, because the order may not have arrived yet. It then stays wanted,
    // and a newer request replaces it.
    wantedOrder_ = orderId;
    selectWantedOrder();
}

// Called from showOrder() and again from each update(), until the order turns up.
void OnlineStoreScreen::selectWantedOrder() {
    if (wantedOrder_.isEmpty()) return;
    for (int row = 0; row < orders_->rowCount(); ++row) {
        if (orders_->row(row).id != wantedOrder_) continue;
        const QModelIndex index = orders_->index(row, 0);
        ordersList_->setCurrentIndex(index);
        ordersList_->scrollTo(index);
        // Cleared once found; otherwise each later update() would pull the selection and the
        // scroll position back to this order.
        wantedOrder_.clear();
        return;
    }
    // Not in the books yet: the pull that follows the notice brings it, and update() comes back here.
}

// Empty when no card is current or when the current row lies beyond the model's end.
QString OnlineStoreScreen::currentOrderId() const {
    const QModelIndex index = ordersList_->currentIndex();
    return index.isValid() && index.row() < orders_->rowCount() ? orders_->row(index.row()).id : QString();
}

bool OnlineStoreScreen::eventFilter(QObject* watched, QEvent* event) {
    // The grid's viewport can change size without the screen doing so, and the columns depend on
    // the viewport's width. The event is only watched and still goes on to the viewport.
    if (grid_ && watched == grid_->viewport() && event->type() == QEvent::Resize) updateGrid();
    return QWidget::eventFilter(watched, event);
}

void OnlineStoreScreen::setCategory(const QString& category) {
    category_ = category;
    update();
}

// Moves a cart entry by delta, and keeps at most one entry per item, each with a quantity of at
// least 1.
void OnlineStoreScreen::changeQty(const QString& itemId, int delta) {
    for (auto at = cart_.begin(); at != cart_.end(); ++at) {
        if (at->itemId != itemId) continue;
        at->qty += delta;
        // Taking one from a quantity of 1 gives 0 and removes the entry. erase() invalidates the
        // iterator, so the loop must not go on; the return below sees to that.
        if (at->qty < 1) cart_.erase(at);
        update();
        return;
    }
    // A minus for an item that is not in the cart adds nothing.
    if (delta > 0) cart_.push_back({itemId, double(delta)});
    update();
}

void OnlineStoreScreen::clearCart() {
    cart_.clear();
    update();
}

void OnlineStoreScreen::update() {
    const auto firm = store_.activeFirm();
    // The same filter that copyCatalogue() applies, so the copied text lists what the grid shows.
    const Items shown = catalogueList(allItems(), search_, category_);
    publishButton_->setText(store_.syncService().isSignedIn() ? QStringLiteral("Publish Storefront Live")
                                                               : QStringLiteral("Connect Cloud Store"));
    // The button comes back through here too: the first update() after a sync has ended enables
    // it.
    publishButton_->setEnabled(!store_.isSyncing());
    checkoutButton_->setVisible(!cart_.empty());
    // Counts entries and not units: three of one item and one of another show as (2).
    checkoutButton_->setText(QStringLiteral("Checkout Test Order (%1)").arg(cart_.size()));
    tabs_->setTabText(PreviewTab, QStringLiteral("Storefront Preview (%1 Items)").arg(shown.size()));
    tabs_->setTabText(OrdersTab, QStringLiteral("Online Orders (%1)").arg(store_.onlineOrders().size()));
    // In a tab title a single & marks a shortcut key; doubled, it is shown as one &.
    tabs_->setTabText(CardTab, QStringLiteral("Visiting Card && QR Poster"));
    updateChips();
    catalogue_->setRows(shown, cart_);
    // An empty result has two causes. If the store has no items at all, the page that leads to
    // Inventory is shown; otherwise the one that suggests clearing the filters.
    previewStack_->setCurrentWidget(!shown.empty() ? static_cast<QWidget*>(grid_)
                                    : store_.items().empty() ? static_cast<QWidget*>(emptyStore_)
                                                             : static_cast<QWidget*>(noMatch_));
    // Comes after the rows are set, so the new cells are laid out at the current size.
    updateGrid();

    ordersStack_->setCurrentIndex(store_.onlineOrders().empty() ? 1 : 0);
    ordersList_->viewport()->update();  // the buttons follow the permission and a running conversion
    // New orders may have come in with this change, so an order still being waited for is looked
    // up again.
    selectWantedOrder();
    updateCard();
    (void)firm;
}

// Chips are made after the grid, so Tab would reach them after it: they go back between the search
// and the grid, where they are drawn. Only possible once all three are in one window.
void OnlineStoreScreen::orderChips() {
    // Qt can only chain the tab order of widgets in the same window, so until then nothing is
    // done.
    if (searchField_->window() != grid_->window() || chipRow_->window() != grid_->window()) return;
    QWidget* before = searchField_;
    // Links each chip to the one before it, giving search, first chip, second chip and so on, and
    // finally the grid.
    for (auto* b : chipRow_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        QWidget::setTabOrder(before, b);
        before = b;
    }
    QWidget::setTabOrder(before, grid_);
}

void OnlineStoreScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Repeated on each show, in case the chips were made before the widgets shared a window.
    orderChips();
}

void OnlineStoreScreen::updateChips() {
    const QStringList chips = categoryChips(allItems());
    // The cast relies on buildPreview() having given the row a FlowLayout.
    auto* flow = static_cast<FlowLayout*>(chipRow_->layout());
    // Rebuilt only when the categories themselves change. A chip's click leads here through
    // setCategory() and update(), and deleting the chips then would destroy the button that is
    // still handling the click. The list is made from all items, so choosing a category does not
    // alter it.
    if (chips != chips_) {
        chips_ = chips;
        // Deleted at once and not later, so the searches below and in orderChips() find only the
        // new chips.
        for (auto* old : chipRow_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) delete old;
        for (const QString& chip : chips) {
            auto* b = button(chip, "chip", "categoryChip");
            b->setCheckable(true);
            flow->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, chip] { setCategory(chip); });
        }
        orderChips();
    }
    // A checkable button toggles itself when clicked, so a second click would uncheck the chosen
    // chip. Setting all of them from category_ keeps just the current one checked.
    for (auto* b : chipRow_->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) b->setChecked(b->text() == category_);
}

void OnlineStoreScreen::updateGrid() {
    const int width = grid_->viewport()->width();
    // Four columns from 1000 px, two from 650, and one below that.
    const int columns = width >= 1000 ? 4 : width >= 650 ? 2 : 1;
    // The list view keeps room for its scroll bar while it lays the cells out, so the columns share
    // the width without it.
    const int room = width - grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid_->verticalScrollBar()) - 4;
    // With a viewport of 1000 and a scroll bar of 16, room is 980. Four columns get 245 each, so a
    // cell is 233 wide and int(233 / 1.9) = 122 high. A cell is never narrower than 160.
    const int cellWidth = std::max(160, room / columns - cellSpacing);
    const QSize cell(cellWidth, int(cellWidth / cellAspect));
    if (cells_) cells_->setCellSize(cell);
    grid_->setSpacing(0);
    // The distance between cells lies in the grid size alone: 233 x 122 cells sit on a 245 x 134
    // grid, and four times 245 is the 980 px available. Any spacing set on the view would come on
    // top of that, which is why it is 0.
    grid_->setGridSize(cell + QSize(cellSpacing, cellSpacing));
    grid_->doItemsLayout();
}

void OnlineStoreScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateGrid();
}

void OnlineStoreScreen::updateCard() {
    const auto firm = store_.activeFirm();
    // Without an active firm the card keeps what it last showed.
    if (!firm) return;
    monogram_->setText(firmMonogram(firm->name));
    cardName_->setText(firm->name);
    cardTagline_->setText(firm->tagline);
    cardDetails_->setText(firm->address + QStringLiteral("\nPh: ") + firm->phone + QStringLiteral("\nEmail: ") +
                          firm->email + QStringLiteral("\nUPI: ") + firm->upiId);
    const QString link = storeLinkText();
    cardLink_->setText(link);
    // The QR code holds the same string as the label above it, so scanning and reading lead to the
    // same place.
    qr_->setText(link);
}

void OnlineStoreScreen::publish() {
    if (!store_.syncService().isSignedIn()) {
        // Publishing needs an account: the dialog opens on creating one.
        EntryPoints::showAuthDialog(this, store_, true);
        return;
    }
    // A push is not started on top of a sync that is already running.
    if (store_.isSyncing()) return;
    publishButton_->setEnabled(false);
    // The push reports back later, when the screen may already be gone; the pointer is then null
    // and the callback does nothing.
    QPointer<OnlineStoreScreen> self(this);
    store_.pushAllToSupabase(false, [self](std::optional<SyncError> error) {
        if (!self) return;
        // Asked again here, because the active firm may have changed while the push ran.
        const auto firm = self->store_.activeFirm();
        MessageBar::showTransient(self, error ? QStringLiteral("Publish failed: ") + error->printed()
                                              : QStringLiteral("Storefront published live! Slug: ") +
                                                    (firm ? self->store_.syncService().storeSlugFor(*firm) : QString()));
        self->update();
    });
    update();
}

void OnlineStoreScreen::copyCatalogue() {
    const auto firm = store_.activeFirm();
    if (!firm) return;
    // Copies the filtered list, so a search text or a chosen category narrows what is shared.
    QApplication::clipboard()->setText(catalogueText(*firm, catalogueList(allItems(), search_, category_), storeLinkText()));
    MessageBar::showTransient(this, QStringLiteral("WhatsApp Store Catalog copied!"));
}

void OnlineStoreScreen::openCustomerOrderCheckout() {
    if (cart_.empty()) return;
    OnlineStoreDialogs::openTestCheckout(this);
}

void OnlineStoreScreen::openLiveStorefront() { OnlineStoreDialogs::openLiveStorefront(this, store_); }

void OnlineStoreScreen::convertRow(int row) {
    // The row comes with a signal, so it is checked against the model as it is now.
    if (row < 0 || row >= orders_->rowCount()) return;
    // A copy: the conversion changes the store, and with it the model's rows.
    const OnlineOrder order = orders_->row(row);
    convertOrder(order);
}

// Turns an order into an invoice, if it still matches the firm's inventory. Nothing is changed in
// the store until all the checks have passed.
void OnlineStoreScreen::convertOrder(const OnlineOrder& order) {
    // Checked here again and not only at the button, since this is the last stop before the store
    // is changed. converting_ turns away a second call that arrives while the first is still
    // running.
    if (converting_ || !hasPermission(store_, PermissionKey::CreateSales)) return;
    const auto firm = store_.activeFirm();
    if (!firm || !orderConvertible(order)) return;
    // Each mismatch becomes one line in the message. A single one is enough to stop the
    // conversion, so an order is never billed in part.
    const QStringList mismatches =
        orderMismatches(order, firm->id, [this](const QString& id) { return store_.itemById(id); });
    if (!mismatches.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Order Not Converted"),
                                    QStringLiteral("Order %1 does not match your inventory, so no invoice was made:\n\n• %2\n\n"
                                                   "Check the order with the customer and bill it from Sales.")
                                        .arg(order.orderNumber, mismatches.join(QStringLiteral("\n• "))),
                                    QMessageBox::Ok, this);
        // The message contains the order's own texts, which are to be shown as they are and not
        // read as markup.
        box->setTextFormat(Qt::PlainText);
        box->setObjectName(QStringLiteral("orderMismatchBox"));
        box->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once instead of waiting for the answer, so the box can't live on the
        // stack; it deletes itself when closed.
        box->open();
        return;
    }
    // Set before update(), so that cards painted from now on show a dimmed button.
    converting_ = true;
    update();
    const auto invoice = store_.convertOnlineOrderToInvoice(order);
    // Cleared before the second update(), or the buttons would stay dimmed until something else
    // refreshed the screen.
    converting_ = false;
    update();
    // Opened last, when the flag is cleared and the screen already shows the new state. Without an
    // invoice nothing opens.
    if (invoice) EntryPoints::showInvoicePreview(this, *invoice, store_);
}
