/*
 * Paints its text in white on a rounded tag with a left-to-right gradient, at a fixed size
 * computed from the text.
 */
#include "widgets/pro_badge.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "theme/app_theme.h"

namespace {
constexpr qreal padH = 8, padV = 3, cornerRadius = 6;

QFont badgeFont() {
    QFont f = AppTheme::font(9.5, 800);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return f;
}
}  // namespace

ProBadge::ProBadge(const QString& label, QWidget* parent) : QWidget(parent), label_(label) {
    // Set on the widget so that sizeHint() measures with the font that paintEvent() draws with.
    setFont(badgeFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label_);
}

QSize ProBadge::sizeHint() const {
    // Rounding up keeps fractions from being cut: an advance of 20.3 makes 36.3 with the padding,
    // so 37.
    const QFontMetricsF fm(font());
    return {static_cast<int>(std::ceil(2 * padH + fm.horizontalAdvance(label_))),
            static_cast<int>(std::ceil(2 * padV + fm.height()))};
}

void ProBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor::fromRgba(0xFF0A847A));
    gradient.setColorAt(1, QColor::fromRgba(0xFF0B2C54));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    // The radius stays within half the height: a badge 10 high gets 5.
    const qreal r = std::min(cornerRadius, height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(QRectF(rect()).adjusted(padH, 0, -padH + 1, 0), Qt::AlignCenter, label_);
}
