/*
 * Paints a checkable button as a sliding switch. The checked state picks the colours, thumb size
 * and thumb side at each paint, while clicks and toggling come from QAbstractButton.
 */
#include "widgets/app_switch.h"

#include <QPainter>

#include "theme/app_palette.h"
#include "theme/app_theme.h"

AppSwitch::AppSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppSwitch::paintEvent(QPaintEvent*) {
    const ThemeData theme = AppPalette::isDark(this) ? AppTheme::dark() : AppTheme::light();
    const bool on = isChecked();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(0.38);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal r = track.height() / 2;
    const QColor thumb = theme.switchControl.thumb.resolve(on);
    p.setPen(on ? QPen(Qt::NoPen) : QPen(thumb, 1.5));
    p.setBrush(theme.switchControl.track.resolve(on));
    // The 1.5 pen is centred on its path, so an inset of 0.75 keeps the outline inside the track.
    p.drawRoundedRect(track.adjusted(0.75, 0.75, -0.75, -0.75), r - 0.75, r - 0.75);
    // At the hinted 46 x 26, r is 12: on gives a thumb of radius 8 centred at x = 33, off one of
    // radius 6 at x = 13.
    const qreal thumbRadius = on ? r - 4 : r - 6;
    const qreal cx = on ? track.right() - r : track.left() + r;
    p.setPen(Qt::NoPen);
    p.setBrush(thumb);
    p.drawEllipse(QPointF(cx, track.center().y()), thumbRadius, thumbRadius);
    if (hasFocus()) {
        p.setPen(QPen(AppPalette::withOpacity(theme.scheme.secondary, 0.5), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r + 0.5, r + 0.5);
    }
}
