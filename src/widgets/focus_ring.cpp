/*
 * Decides from a view's style option whether a row gets a focus ring, and strokes it in the
 * theme's width and colour, leaving the painter's state as it was.
 */
#include "widgets/focus_ring.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionViewItem>

#include "theme/app_theme.h"

namespace FocusRing {

bool wanted(const QStyleOptionViewItem& option) {
    if (!(option.state & QStyle::State_HasFocus)) return false;
    const QWidget* view = option.widget;
    if (!view) return true;
    if (view->hasFocus()) return true;
    // The keyboard focus may sit on the viewport, a child of the view, so that is asked too.
    const auto* items = qobject_cast<const QAbstractItemView*>(view);
    return items && items->viewport()->hasFocus();
}

void paint(QPainter& p, const QRectF& box, qreal radius, const QWidget* context) {
    // A pen straddles its path. Were the width 2 and the radius 10, the path would run 1 inside
    // the box with radius 9.
    const qreal half = AppTheme::focusRingWidth / 2.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::focusRing(context), AppTheme::focusRingWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), std::max<qreal>(0, radius - half),
                      std::max<qreal>(0, radius - half));
    p.restore();
}

bool paintIfWanted(QPainter& p, const QStyleOptionViewItem& option, const QRectF& box, qreal radius,
                   const QWidget* context) {
    if (!wanted(option)) return false;
    paint(p, box, radius, context);
    return true;
}

}  // namespace FocusRing
