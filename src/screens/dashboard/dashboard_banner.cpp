/*
 * Paints and lays out a gradient panel with a heading, a group of checkable chips and a row of
 * action buttons. DashboardBanner nests the layouts: HeadingRowLayout puts the heading and the
 * chips beside or above each other, and flow layouts wrap the chips and the actions. A chip's
 * check state drives an animation of selected_, from which paintEvent blends the colours, the
 * check mark and the text position. The size hints and the paint code work from the same fonts and
 * paddings, so a change to one has to be made in the other.
 */
#include "screens/dashboard/dashboard_banner.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "screens/dashboard/dashboard_model.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_icon.h"
#include "widgets/box_shadow.h"
#include "widgets/flow_layout.h"

using DashboardColors::argb;

namespace {
const QString badgeText = QStringLiteral("TAMBERLO PRO SUITE");

QFont nameFont() { return AppTheme::font(21, 800); }
QFont subtitleFont() { return AppTheme::font(12.5); }
QFont badgeFont() {
    QFont f = AppTheme::font(10, 800);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
    return f;
}
// Leaves 10 at each side of the text and 3 above and below. The heading's size hint and its
// painting both use it, so the room reserved is the room drawn.
QSizeF badgeSize() {
    const QFontMetricsF fm(badgeFont());
    return {fm.horizontalAdvance(badgeText) + 20, fm.height() + 6};
}
constexpr qreal badgeGap = 10;
// Shared by sizeHint, which reserves this width, and paintEvent, which moves a chosen chip's text
// past it.
constexpr qreal checkWidth = 16;

// The heading with the chips at its right when both fit the width, else the chips wrapped
// below it as one group.
class HeadingRowLayout : public QLayout {
public:
    static constexpr int gapBeside = 16;
    static constexpr int gapBelow = 12;

    // The order of the two calls matters: place() takes item 0 as the heading and item 1 as the
    // chips.
    HeadingRowLayout(QWidget* parent, QWidget* heading, QWidget* chips) : QLayout(parent) {
        setContentsMargins(0, 0, 0, 0);
        addWidget(heading);
        addWidget(chips);
    }
    ~HeadingRowLayout() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.append(item); }
    QLayoutItem* itemAt(int i) const override { return items_.value(i); }
    // Null past the end is what stops the destructor's loop. The caller owns the item it gets.
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < items_.size() ? items_.takeAt(i) : nullptr; }
    int count() const override { return int(items_.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override {
        if (items_.size() < 2) return {};
        const QSize a = items_[0]->sizeHint(), b = items_[1]->sizeHint();
        // Asks for the one-row form, so the chips drop below only when the parent gives less than
        // this.
        return {a.width() + gapBeside + b.width(), std::max(a.height(), b.height())};
    }
    // Far narrower than the hint, so that the parent can shrink the row to the point where the
    // chips wrap.
    QSize minimumSize() const override { return {120, 0}; }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        place(rect, true);
    }

private:
    // Computes the height for r's width and, only when apply is set, moves the items.
    // heightForWidth and setGeometry share it, so the height promised and the height used come
    // from the same arithmetic.
    int place(const QRect& r, bool apply) const {
        if (items_.size() < 2) return 0;
        QLayoutItem* heading = items_[0];
        QLayoutItem* chips = items_[1];
        const QSize h = heading->sizeHint();
        const int chipsWidth = chips->sizeHint().width();
        // A heading 300 wide and chips 400 wide need 300 + 16 + 400 = 716: at 716 they share the
        // row, at 715 the chips go below.
        if (h.width() + gapBeside + chipsWidth <= r.width()) {
            const int ch = chips->heightForWidth(chipsWidth);
            // The lower of the two is centred against the taller: with a heading 50 high and chips
            // 30 high the row is 50 and the chips start 10 down.
            const int rowHeight = std::max(h.height(), ch);
            if (apply) {
                heading->setGeometry(QRect(r.left(), r.top() + (rowHeight - h.height()) / 2, h.width(), h.height()));
                chips->setGeometry(QRect(r.left() + h.width() + gapBeside, r.top() + (rowHeight - ch) / 2, chipsWidth, ch));
            }
            return rowHeight;
        }
        // Below the heading the chips get the full width and may wrap, so their height is asked
        // for again. A heading of 50 and chips of 30 give 50 + 12 + 30 = 92.
        const int ch = chips->heightForWidth(r.width());
        if (apply) {
            heading->setGeometry(QRect(r.left(), r.top(), std::min(h.width(), r.width()), h.height()));
            chips->setGeometry(QRect(r.left(), r.top() + h.height() + gapBelow, r.width(), ch));
        }
        return h.height() + gapBelow + ch;
    }
    QList<QLayoutItem*> items_;
};
}  // namespace

// ---- BannerButton

BannerButton::BannerButton(Kind kind, const QString& text, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
    setText(text);
    setAccessibleName(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Only chips get an animation, and a null animation_ is how animateTo knows to leave the other
    // kinds alone.
    if (kind_ == Kind::Chip) {
        setCheckable(true);
        animation_ = new QVariantAnimation(this);
        animation_->setDuration(160);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            selected_ = v.toReal();
            update();
        });
    }
}

QFont BannerButton::labelFont() const {
    switch (kind_) {
    case Kind::Chip: return AppTheme::font(12, 700);
    case Kind::Filled: return AppTheme::font(13.5, 700);
    case Kind::Outlined: break;
    }
    return AppTheme::font(13, 600);
}

QSize BannerButton::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    const qreal textWidth = fm.horizontalAdvance(text());
    // A label 50 wide gives 12 + 16 + 4 + 50 + 12 = 94.
    if (kind_ == Kind::Chip) {
        // Room for the check mark either way, so that choosing a chip does not move the others.
        return {int(std::ceil(12 + checkWidth + 4 + textWidth + 12)), int(std::ceil(fm.height() + 14))};
    }
    return {int(std::ceil(16 + textWidth + 16)), int(std::ceil(fm.height() + 20))};
}

// Qt calls this when setChecked is used from code, which is how a chip unchecked by the screen
// fades back.
void BannerButton::checkStateSet() {
    QAbstractButton::checkStateSet();
    animateTo(isChecked());
}

void BannerButton::nextCheckState() {
    // A chip is chosen, never unchosen by a second tap; the screen unchecks the others.
    if (!isChecked()) setChecked(true);
    // Qt holds back checkStateSet while it handles a click, so the animation has to be started
    // here too.
    animateTo(true);
}

void BannerButton::animateTo(bool checked) {
    if (!animation_) return;
    const qreal target = checked ? 1 : 0;
    // A hidden chip takes its final look at once, so that it does not play a stale animation when
    // it is shown.
    if (!isVisible()) {
        animation_->stop();
        selected_ = target;
        update();
        return;
    }
    animation_->stop();
    // Starts from the present value, not from 0 or 1, so a chip reversed halfway turns back
    // without a jump.
    animation_->setStartValue(selected_);
    animation_->setEndValue(target);
    animation_->start();
}

void BannerButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // The fill depends on underMouse(), so entering and leaving each need a repaint.
    update();
}

void BannerButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

void BannerButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel, so that the border, 1 wide and centred on the path, stays inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool hovered = underMouse();
    const QColor white = Qt::white;
    const QColor navy = argb(DashboardColors::navy);
    QColor fill, border, label;
    qreal radius = 12;
    switch (kind_) {
    case Kind::Chip: {
        radius = 10;
        // Each colour runs from its unchosen value at 0 to its chosen one at 1, so one number
        // keeps fill, border and label in step.
        const qreal s = selected_;
        fill = AppPalette::lerp(AppPalette::withOpacity(white, hovered ? 0.22 : 0.14), white, s);
        border = AppPalette::lerp(AppPalette::withOpacity(white, 0.28), argb(DashboardColors::ochre), s);
        label = AppPalette::lerp(white, navy, s);
        break;
    }
    case Kind::Filled:
        fill = hovered ? AppPalette::lerp(white, navy, 0.08) : white;
        border = fill;
        label = navy;
        break;
    case Kind::Outlined:
        fill = AppPalette::withOpacity(white, hovered ? 0.12 : 0.0);
        border = AppPalette::withOpacity(white, 0.7);
        label = white;
        break;
    }
    // A press shifts the fill 12% towards a contrasting colour: navy on the light kinds, white on
    // the outlined one, whose background is dark.
    if (isDown()) fill = AppPalette::lerp(fill, kind_ == Kind::Outlined ? white : navy, 0.12);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, radius, radius);
    // The ring lies inside the border, since painting outside the widget would be clipped. Its
    // radius shrinks by the same 1.5 to stay parallel to the edge.
    if (hasFocus()) {
        p.setPen(QPen(argb(DashboardColors::ochre), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
    }

    QRectF textBox = QRectF(rect());
    p.setFont(labelFont());
    if (kind_ == Kind::Chip) {
        const qreal left = 12;
        // Near zero the mark would be invisible, so it is skipped; above that it fades in with
        // selected_.
        if (selected_ > 0.01) {
            QColor check = navy;
            check.setAlphaF(selected_);
            const qreal cy = height() / 2.0;
            QPainterPath mark;
            mark.moveTo(left + 2, cy);
            mark.lineTo(left + 6, cy + 4);
            mark.lineTo(left + 14, cy - 4.5);
            p.setPen(QPen(check, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(mark);
        }
        // Unchosen, the text sits in the middle; chosen, it moves over for the check mark.
        const qreal textWidth = QFontMetricsF(labelFont()).horizontalAdvance(text());
        const qreal centred = (width() - textWidth) / 2;
        // For a chip 94 wide with a label of 50, the text starts at 22 when unchosen and at 12 +
        // 16 + 4 = 32 when chosen; halfway through the animation it starts at 27.
        textBox.setLeft(centred + (left + checkWidth + 4 - centred) * selected_);
        p.setPen(label);
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, text());
        return;
    }
    p.setPen(label);
    p.drawText(textBox, Qt::AlignCenter, text());
}

// ---- BannerHeading

BannerHeading::BannerHeading(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void BannerHeading::setTexts(const QString& name, const QString& subtitle) {
    // Equal texts end here, which spares the parent a new layout and the widget a repaint.
    if (name == name_ && subtitle == subtitle_) return;
    name_ = name;
    subtitle_ = subtitle;
    setAccessibleName(name);
    setAccessibleDescription(subtitle);
    // The size hint is measured from both texts, so the parent layout has to ask for it again.
    updateGeometry();
    update();
}

QSize BannerHeading::sizeHint() const {
    const QFontMetricsF nm(nameFont()), sm(subtitleFont());
    const QSizeF badge = badgeSize();
    // The name and the badge share one line, whose height is the taller of the two. paintEvent
    // computes it the same way.
    const qreal top = std::max(nm.height(), badge.height());
    const qreal w = std::max(nm.horizontalAdvance(name_) + badgeGap + badge.width(), sm.horizontalAdvance(subtitle_));
    return {int(std::ceil(w)) + 2, int(std::ceil(top + 4 + sm.height()))};
}

// The width may fall to 120 because the texts are elided to fit; the height may not, as both lines
// are needed.
QSize BannerHeading::minimumSizeHint() const { return {120, sizeHint().height()}; }

void BannerHeading::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF nm(nameFont()), sm(subtitleFont());
    const QSizeF badge = badgeSize();
    const qreal top = std::max(nm.height(), badge.height());
    // The badge stays whole; the name gives way first.
    const qreal nameRoom = std::max<qreal>(0, width() - badgeGap - badge.width());
    const QString name = nm.elidedText(name_, Qt::ElideRight, nameRoom);
    const qreal nameWidth = nm.horizontalAdvance(name);
    p.setFont(nameFont());
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, nameWidth + 1, top), Qt::AlignLeft | Qt::AlignVCenter, name);

    const QColor ochre = argb(DashboardColors::ochre);
    // The badge follows the name, but is held back so that its right edge stays within the widget;
    // its left edge never goes below 0.
    const QRectF badgeBox(std::min(nameWidth + badgeGap, std::max<qreal>(0, width() - badge.width())),
                          (top - badge.height()) / 2, badge.width(), badge.height());
    p.setPen(QPen(AppPalette::withOpacity(ochre, 0.55), 1));
    p.setBrush(AppPalette::withOpacity(ochre, 0.14));
    p.drawRoundedRect(badgeBox.adjusted(0.5, 0.5, -0.5, -0.5), badgeBox.height() / 2, badgeBox.height() / 2);
    p.setFont(badgeFont());
    p.setPen(ochre);
    p.drawText(badgeBox, Qt::AlignCenter, badgeText);

    p.setFont(subtitleFont());
    p.setPen(AppPalette::withOpacity(Qt::white, 0.7));
    p.drawText(QRectF(0, top + 4, width(), sm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               sm.elidedText(subtitle_, Qt::ElideRight, width()));
}

// ---- DashboardBanner

DashboardBanner::DashboardBanner(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dashboardBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    auto* top = new QWidget(this);
    heading_ = new BannerHeading(top);
    chips_ = new QWidget(top);
    auto* chips = new FlowLayout(chips_, 8, 8);
    chips->setContentsMargins(0, 0, 0, 0);
    // Passing top as the parent installs the layout there and gives top ownership of it, so the
    // pointer need not be kept.
    new HeadingRowLayout(top, heading_, chips_);
    column->addWidget(top);
    actions_ = new QWidget(this);
    auto* actions = new FlowLayout(actions_, 10, 10);
    actions->setContentsMargins(0, 0, 0, 0);
    column->addWidget(actions_);
    shadow_ = new ShadowCaster(this, radius, [] {
        return QList<BoxShadow>{{AppPalette::withOpacity(argb(0xFF0B2C54), 0.28), QPointF(0, 10), 26, 0}};
    });
}

void DashboardBanner::addChip(BannerButton* chip) {
    // From here on the chip belongs to chips_ and is deleted with it.
    chip->setParent(chips_);
    chips_->layout()->addWidget(chip);
}

void DashboardBanner::addAction(BannerButton* action) {
    action->setParent(actions_);
    actions_->layout()->addWidget(action);
}

void DashboardBanner::clearActions() {
    // Taking an item out of the layout leaves its button a child of actions_, so the button has to
    // be deleted as well. deleteLater waits for the event loop, so an action's own click handler
    // may end up here.
    while (QLayoutItem* item = actions_->layout()->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
}

void DashboardBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    // The gradient runs from corner to corner, so its angle follows the banner's proportions.
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, argb(0xFF071121));
    gradient.setColorAt(0.5, argb(0xFF0C2D57));
    gradient.setColorAt(1, argb(0xFF0A847A));
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, gradient);
    p.setPen(QPen(AppPalette::withOpacity(argb(DashboardColors::ochre), 0.22), 1));
    p.setBrush(Qt::NoBrush);
    // The border's radius is 22 - 0.5 = 21.5, to match the half-pixel inset and follow the filled
    // shape's edge.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}
