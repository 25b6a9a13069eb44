/*
 * Draws a rounded card around one child widget and keeps that child from painting over the
 * corners. The layout constructor wraps its layout in a plain widget and delegates to the widget
 * constructor, so both end up with one child. A resize of the card, and a move or resize of the
 * child seen through the event filter, recompute the child's mask. Fill and border colours are
 * looked up at each paint.
 */
#include "widgets/premium_card.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/box_shadow.h"

namespace {
constexpr int borderWidth = 1;
}

PremiumCard::PremiumCard(QWidget* child, Style style, QWidget* parent) : QWidget(parent), style_(style) {
    // A null child is replaced by an empty widget, so the rest of the class can use child_
    // unchecked.
    child_ = child != nullptr ? child : new QWidget;
    auto* layout = new QVBoxLayout(this);
    // The border takes its width inside the edge, so the content starts after it.
    const QMargins m = style_.padding + QMargins(borderWidth, borderWidth, borderWidth, borderWidth);
    layout->setContentsMargins(m);
    layout->setSpacing(0);
    layout->addWidget(child_);
    child_->installEventFilter(this);
    shadow_ = new ShadowCaster(this, radius, [this] { return AppPalette::cardShadow(this); });
}

PremiumCard::PremiumCard(QLayout* content, Style style, QWidget* parent)
    : PremiumCard(
          [content] {
              auto* w = new QWidget;
              if (content != nullptr) {
                  content->setContentsMargins(0, 0, 0, 0);
                  w->setLayout(content);
              }
              return w;
          }(),
          style, parent) {}

QColor PremiumCard::borderColor() const { return style_.borderColor.value_or(AppPalette::border(this)); }

void PremiumCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    p.fillPath(shape, AppPalette::surface(this));
    // A 1 px pen centred half a pixel inside the edge fills the outermost pixels instead of
    // spreading over two rows.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(borderColor(), borderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner, radius - 0.5, radius - 0.5);
}

void PremiumCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    clipChild();
}

bool PremiumCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == child_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) clipChild();
    return QWidget::eventFilter(watched, event);
}

void PremiumCard::clipChild() {
    // Content needs a mask only when one of its corners lies outside the card's rounded corner.
    const QRect area = child_->geometry();
    // Takes a child corner's distances from the card's edges. At 1 and 1, 17² + 17² = 578 exceeds
    // 18² = 324, so the corner sticks out; at 6 and 6 the sum is 288 and it fits.
    const auto outsideCorner = [](qreal dx, qreal dy) {
        if (dx >= radius || dy >= radius) return false;
        return (radius - dx) * (radius - dx) + (radius - dy) * (radius - dy) > radius * radius;
    };
    const qreal left = area.left(), top = area.top();
    // QRect::right() is left + width - 1, hence the extra 1.
    const qreal right = width() - area.right() - 1, bottom = height() - area.bottom() - 1;
    const bool clipNeeded = outsideCorner(left, top) || outsideCorner(right, top) || outsideCorner(left, bottom) ||
                            outsideCorner(right, bottom);
    if (!clipNeeded || area.isEmpty()) {
        // Drops a mask left from an earlier size, which would go on cutting the content.
        child_->clearMask();
        return;
    }
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth),
                        radius - borderWidth, radius - borderWidth);
    // A mask is in the child's own coordinates, so the card's outline is shifted by the child's
    // position.
    const QPolygon outline = card.translated(-area.topLeft()).toFillPolygon().toPolygon();
    child_->setMask(QRegion(outline));
}
