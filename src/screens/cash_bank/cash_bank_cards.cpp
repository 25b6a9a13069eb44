/*
 * Lays out, paints and handles input for the money cards of a list. One geometry function turns a
 * row and its rectangle into part rectangles; measuring, painting, mouse hit tests and the list's
 * rectangle queries all go through it, so what is drawn and what can be pressed stay in step.
 * Mouse releases in the delegate and key presses in the list end in the same two delegate signals,
 * which carry only the row number. The list asks for a delayed layout whenever widths, row data or
 * a hidden list's style change, because card heights depend on them.
 */
#include "screens/cash_bank/cash_bank_cards.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/status_pill.h"
#include "widgets/focus_ring.h"

namespace {
constexpr int gap = 6;      // between cards
constexpr int pad = 14;     // inside a card
constexpr int iconBox = 44;
constexpr int buttonH = 32;
constexpr int pillH = 24;

QFont titleFont() { return AppTheme::font(14.5, 700); }
QFont subtitleFont() { return AppTheme::font(12.5); }
QFont captionFont() { return AppTheme::font(11.5, 600); }
QFont amountFont() { return AppTheme::tabular(AppTheme::font(16, 800)); }
QFont buttonFont() { return AppTheme::font(13, 700); }
QFont pillFont() { return AppTheme::font(11.5, 700); }

StatusPillLook pillLook(const MoneyCardRow& row) {
    switch (row.pill) {
    case MoneyCardRow::Pill::DocStatus: return StatusPill::lookForDocStatus(row.status);
    case MoneyCardRow::Pill::Reconciled: return {QStringLiteral("Reconciled"), QColor::fromRgba(0xFF047857)};
    case MoneyCardRow::Pill::Pending: return {QStringLiteral("Pending"), QColor::fromRgba(0xFFB4690E)};
    case MoneyCardRow::Pill::None: break;
    }
    return {};
}

// The 20 is 10 of padding at each end and the 17 is the room the icon takes, the same step paint
// moves the label by. A label 60 wide needs 80 without an icon and 97 with one; a change here has
// to be matched in paint.
int pillWidth(const MoneyCardRow& row) {
    if (row.pill == MoneyCardRow::Pill::None) return 0;
    const auto look = pillLook(row);
    return QFontMetrics(pillFont()).horizontalAdvance(look.label) + 20 + (look.icon != AppIcon::None ? 17 : 0);
}

int buttonWidth(const MoneyCardRow& row) {
    return row.actionLabel.isEmpty() ? 0 : QFontMetrics(buttonFont()).horizontalAdvance(row.actionLabel) + 28;
}

// Height of the text when wrapped at this width; the 10000 is just a box tall enough not to limit
// it. The floor of 40 keeps a very narrow or negative width from reaching the font metrics. Empty
// text takes no height, which makes its rectangle empty.
int textHeight(const QFont& font, const QString& text, int width) {
    if (text.isEmpty()) return 0;
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(40, width), 10000), Qt::TextWordWrap, text).height();
}

// The fixed accents lose contrast on the dark surface; lifted there, as the payment dialog does.
QColor accent(QRgb rgba, const QWidget* w) {
    const QColor c = QColor::fromRgba(rgba);
    return AppPalette::isDark(w) ? c.lighter(165) : c;
}
}  // namespace

// ---- MoneyCardDelegate

MoneyCardDelegate::MoneyCardDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

// Gives null when the index belongs to another kind of model, such as a proxy, or lies out of
// range, so callers test before use. The pointer is borrowed from the model and must not be kept
// across a change to it.
const MoneyCardRow* MoneyCardDelegate::rowAt(const QModelIndex& index) const {
    const auto* model = qobject_cast<const MoneyCardListModel*>(index.model());
    if (!model || index.row() < 0 || index.row() >= model->rowCount()) return nullptr;
    return &model->row(index.row());
}

// Places the parts from the top of the row downwards. A part the row lacks keeps an empty
// rectangle, and that is how the callers know to skip it.
MoneyCardGeometry MoneyCardDelegate::geometry(const QRect& rowRect, const MoneyCardRow& row) const {
    MoneyCardGeometry g;
    // Half the gap goes above and half below, so two neighbouring cards stand 3 + 3 = 6 pixels
    // apart.
    g.card = rowRect.adjusted(1, gap / 2, -1, -gap / 2);
    const QRect inner = g.card.adjusted(pad, pad, -pad, -pad);
    const bool wide = rowRect.width() >= wideFrom;
    int left = inner.left();
    // The icon and the check box share the leading place, and the icon wins: a row with both gets
    // no check box rectangle.
    if (row.icon != AppIcon::None) {
        g.icon = QRect(left, inner.top(), iconBox, iconBox);
        left += iconBox + 12;
    } else if (row.checkable) {
        g.check = QRect(left, inner.top() + 2, 22, 22);
        left += 22 + 12;
    }
    const QFontMetrics captionFm(captionFont());
    const QFontMetrics amountFm(amountFont());
    const int amountW = row.amount.isEmpty() ? 0 : amountFm.horizontalAdvance(row.amount) + 2;
    const int captionW = row.caption.isEmpty() ? 0 : captionFm.horizontalAdvance(row.caption);
    const int pillW = pillWidth(row);
    const int buttonW = buttonWidth(row);
    // The 8 between pill and button counts only when both are there, so a lone control sits flush
    // with the right edge.
    const int controlsW = pillW + (pillW && buttonW ? 8 : 0) + buttonW;

    if (wide) {
        // The right column is as wide as its widest line. With an amount of 90, a caption of 60
        // and controls of 150 it takes 150, and the text gives up 166 including the 16 between
        // them.
        const int rightW = std::max({amountW, captionW, controlsW});
        const int textW = inner.right() - left - (rightW ? rightW + 16 : 0);
        const int titleH = textHeight(titleFont(), row.title, textW);
        g.title = QRect(left, inner.top(), textW, titleH);
        // QRect::bottom() is the last row inside the rectangle, not the one after it, so adding 4
        // leaves 3 clear pixels.
        g.subtitle = QRect(left, g.title.bottom() + 4, textW, textHeight(subtitleFont(), row.subtitle, textW));
        int y = inner.top();
        const int right = inner.right();
        if (captionW) {
            g.caption = QRect(right - captionW, y, captionW, captionFm.height());
            y = g.caption.bottom() + 2;
        }
        if (amountW) {
            g.amount = QRect(right - amountW, y, amountW, amountFm.height());
            y = g.amount.bottom() + 8;
        }
        if (controlsW) {
            int x = right - controlsW;
            if (pillW) {
                // Beside a button the shorter pill drops by (32 - 24) / 2 = 4 to share its middle
                // line; alone it starts at the top of the line.
                g.pill = QRect(x, y + (buttonW ? (buttonH - pillH) / 2 : 0), pillW, pillH);
                x += pillW + 8;
            }
            if (buttonW) g.action = QRect(x, y, buttonW, buttonH);
        }
        return g;
    }
    // Narrow: the text over the full width, the figures and controls on a line under it.
    const int textW = inner.right() - left;
    g.title = QRect(left, inner.top(), textW, textHeight(titleFont(), row.title, textW));
    g.subtitle = QRect(left, g.title.bottom() + 4, textW, textHeight(subtitleFont(), row.subtitle, textW));
    const int textBottom = std::max(g.subtitle.isEmpty() ? g.title.bottom() : g.subtitle.bottom(),
                                    g.icon.isEmpty() ? g.check.bottom() : g.icon.bottom());
    int y = textBottom + 10;
    // The figures stack at the left while the controls stand at the right, so the line is as tall
    // as the taller side. A caption of 15 over an amount of 20 gives 15 + 2 + 20 = 37, more than
    // the 32 of a button.
    const int lineH = std::max({controlsW ? buttonH : 0, (captionW ? captionFm.height() + 2 : 0) + (amountW ? amountFm.height() : 0)});
    int figY = y;
    if (captionW) {
        g.caption = QRect(inner.left(), figY, captionW, captionFm.height());
        figY = g.caption.bottom() + 2;
    }
    if (amountW) g.amount = QRect(inner.left(), figY, amountW, amountFm.height());
    if (controlsW) {
        int x = inner.right() - controlsW;
        // Centres the controls against the figures: on a line of 37 they start (37 - 32) / 2 = 2
        // pixels down, by integer division.
        const int cy = y + (lineH - buttonH) / 2;
        if (pillW) {
            g.pill = QRect(x, cy + (buttonH - pillH) / 2, pillW, pillH);
            x += pillW + 8;
        }
        if (buttonW) g.action = QRect(x, cy, buttonW, buttonH);
    }
    return g;
}

// Measures by running the real layout at the viewport's width, not by a separate estimate, so a
// new part must also join the list of rectangles below or it may be cut off.
QSize MoneyCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    const auto* row = rowAt(index);
    const int width = std::max(240, view_->viewport()->width());
    if (!row) return {width, 60};
    // The height passed in is a placeholder. It only stretches the card rectangle, which is
    // therefore left out of the search for the lowest part.
    const auto g = geometry(QRect(0, 0, width, 10000), *row);
    int bottom = g.title.bottom();
    for (const QRect& r : {g.subtitle, g.icon, g.check, g.caption, g.amount, g.pill, g.action})
        if (!r.isEmpty()) bottom = std::max(bottom, r.bottom());
    // The 1 turns the inclusive bottom into a height; the padding and half gap repeat the space
    // above the content. A lowest part ending at 60 gives 60 + 1 + 14 + 3 = 78.
    return {width, bottom + 1 + pad + gap / 2};
}

void MoneyCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* row = rowAt(index);
    if (!row) return;
    const QWidget* w = option.widget ? option.widget : view_;
    const auto g = geometry(option.rect, *row);
    // Paired with the restore at the end, so pens, fonts and opacity do not leak into the next
    // card. A return added in between would have to restore first.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);

    // Card
    p->setPen(QPen(AppPalette::border(w), 1));
    p->setBrush(AppPalette::surface(w));
    // The half-pixel inset centres the one-pixel outline on whole pixels, which keeps it sharp
    // under antialiasing.
    p->drawRoundedRect(QRectF(g.card).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    FocusRing::paintIfWanted(*p, option, QRectF(g.card), 14, w);

    // Icon on its tinted square, or the check box
    if (!g.icon.isEmpty()) {
        const QColor c = accent(row->iconColor, w);
        p->setPen(Qt::NoPen);
        p->setBrush(AppPalette::withOpacity(c, AppPalette::isDark(w) ? 0.22 : 0.12));
        p->drawRoundedRect(QRectF(g.icon), 12, 12);
        AppIcons::paint(*p, row->icon, QRectF(g.icon).adjusted(11, 11, -11, -11), c);
    }
    if (!g.check.isEmpty()) {
        const QColor on = accent(0xFF047857, w);
        // Fades when either the whole list or just this row's box is disabled.
        const bool enabled = view_->isEnabled() && row->checkEnabled;
        p->setPen(QPen(row->checked ? on : AppPalette::muted(w), 1.6));
        p->setBrush(row->checked ? on : Qt::transparent);
        if (!enabled) p->setOpacity(0.5);
        p->drawRoundedRect(QRectF(g.check).adjusted(1, 1, -1, -1), 5, 5);
        if (row->checked) {
            QPainterPath tick;
            const QRectF b(g.check);
            // The tick is set in fractions of the box, so it scales with it: at 22 pixels it
            // starts about 5.7 across and 11.4 down.
            tick.moveTo(b.left() + b.width() * 0.26, b.top() + b.height() * 0.52);
            tick.lineTo(b.left() + b.width() * 0.43, b.top() + b.height() * 0.69);
            tick.lineTo(b.left() + b.width() * 0.75, b.top() + b.height() * 0.33);
            p->setPen(QPen(AppPalette::surface(w), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p->setBrush(Qt::NoBrush);
            p->drawPath(tick);
        }
        // Opacity would otherwise carry over and fade the texts, the pill and the button as well.
        p->setOpacity(1);
    }

    // Texts
    p->setFont(titleFont());
    p->setPen(AppPalette::text(w));
    p->drawText(g.title, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row->title);
    p->setFont(subtitleFont());
    p->setPen(AppPalette::muted(w));
    p->drawText(g.subtitle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row->subtitle);
    if (!g.caption.isEmpty()) {
        // Sets just the font: the muted pen chosen for the subtitle is still in effect.
        p->setFont(captionFont());
        p->drawText(g.caption, Qt::AlignLeft | Qt::AlignVCenter, row->caption);
    }
    if (!g.amount.isEmpty()) {
        p->setFont(amountFont());
        // A colour of zero means none was given, and the amount takes the normal text colour.
        p->setPen(row->amountColor ? accent(row->amountColor, w) : AppPalette::text(w));
        p->drawText(g.amount, Qt::AlignRight | Qt::AlignVCenter, row->amount);
    }

    // Pill
    if (!g.pill.isEmpty()) {
        const auto look = pillLook(*row);
        const QColor c = AppPalette::isDark(w) ? look.color.lighter(150) : look.color;
        p->setPen(QPen(AppPalette::withOpacity(c, 0.25), 1));
        p->setBrush(AppPalette::withOpacity(c, 0.12));
        p->drawRoundedRect(QRectF(g.pill).adjusted(0.5, 0.5, -0.5, -0.5), pillH / 2.0, pillH / 2.0);
        int x = g.pill.left() + 10;
        if (look.icon != AppIcon::None) {
            AppIcons::paint(*p, look.icon, QRectF(x, g.pill.center().y() - 6, 12.5, 12.5), c);
            x += 17;
        }
        p->setFont(pillFont());
        p->setPen(c);
        // The width left here is the label's own plus one pixel, following from the padding in
        // pillWidth; narrowing either would clip the label.
        p->drawText(QRect(x, g.pill.top(), g.pill.right() - x - 8, g.pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    look.label);
    }

    // Button, drawn as an outlined button in the accent
    if (!g.action.isEmpty()) {
        const QColor c = AppPalette::primaryAccent(w);
        p->setPen(QPen(AppPalette::withOpacity(c, 0.6), 1.2));
        p->setBrush(AppPalette::withOpacity(c, 0.06));
        p->drawRoundedRect(QRectF(g.action).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p->setFont(buttonFont());
        p->setPen(c);
        p->drawText(g.action, Qt::AlignCenter, row->actionLabel);
    }
    p->restore();
}

bool MoneyCardDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    // A press on a live part is consumed without a signal, and the release emits it. Presses and
    // releases elsewhere, with other buttons or on a disabled box go on to the base class.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* row = rowAt(index);
        if (row && mouse->button() == Qt::LeftButton) {
            const auto g = geometry(option.rect, *row);
            const QPoint at = mouse->position().toPoint();
            // Tested before the check box and the title, so the button takes the click if they
            // ever overlap.
            if (!g.action.isEmpty() && g.action.contains(at)) {
                // A listener may change the model, so nothing reads the row pointer after the
                // signal is emitted.
                if (event->type() == QEvent::MouseButtonRelease) emit actionPressed(index.row());
                return true;
            }
            // The box and its title both tick, as a labelled check box does.
            if (row->checkable && row->checkEnabled &&
                (g.check.adjusted(-6, -6, 6, 6).contains(at) || g.title.contains(at))) {
                if (event->type() == QEvent::MouseButtonRelease) emit checkToggled(index.row());
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- MoneyCardList

MoneyCardList::MoneyCardList(MoneyCardListModel* model, QWidget* parent)
    : QListView(parent), model_(model), delegate_(new MoneyCardDelegate(this)) {
    // The view is set up before it has rows: changing the scroll mode of a view with rows lays
    // them out at once (every card measured), even in a tab nobody looks at yet.
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    // Cards are not selected, but the view still has a current index, and the keyboard handling
    // relies on that.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setResizeMode(QListView::Adjust);
    // Heights differ from card to card; with uniform sizes the view would apply one measured size
    // to them all.
    setUniformItemSizes(false);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setModel(model);
    // A card that gains or loses its button or a line changes height: measure again.
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { scheduleDelayedItemsLayout(); });
}

// Empty for a row out of range or without a button. The rectangle moves as the list scrolls, so
// ask again instead of keeping it.
QRect MoneyCardList::actionRect(int row) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    return delegate_->geometry(visualRect(model_->index(row)), model_->row(row)).action;
}

QRect MoneyCardList::checkRect(int row) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    return delegate_->geometry(visualRect(model_->index(row)), model_->row(row)).check;
}

bool MoneyCardList::event(QEvent* event) {
    // A list moved into its page gets the page's style; Qt would measure every card of it there
    // and then, although the page may not be shown for a while. Hidden, it measures when shown.
    if (event->type() == QEvent::StyleChange && !isVisible()) {
        scheduleDelayedItemsLayout();
        // Going past QListView is what avoids the immediate measuring; the scroll area still
        // handles the style change, and the delayed layout above makes up for the skipped step.
        return QAbstractScrollArea::event(event);
    }
    return QListView::event(event);
}

void MoneyCardList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // Card heights follow the width as texts wrap and the layout turns narrow.
    scheduleDelayedItemsLayout();
}

void MoneyCardList::keyPressEvent(QKeyEvent* event) {
    const QModelIndex at = currentIndex();
    // Ignoring auto-repeat makes a held key act once instead of pressing the button or flipping
    // the box over and over.
    if (at.isValid() && !event->isAutoRepeat() &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        const auto& row = model_->row(at.row());
        // The button comes before the box, so on a card with both the keyboard reaches only the
        // button.
        if (!row.actionLabel.isEmpty()) {
            // Emitted on the delegate, so listeners need one connection for mouse and keyboard
            // alike. The return follows at once because the row reference may no longer hold after
            // a listener has changed the model.
            emit delegate_->actionPressed(at.row());
            return;
        }
        if (row.checkable && row.checkEnabled) {
            emit delegate_->checkToggled(at.row());
            return;
        }
    }
    // Other keys, such as the arrows that move the current card, keep the view's own behaviour, as
    // do Space and Enter on a card with nothing to press.
    QListView::keyPressEvent(event);
}
