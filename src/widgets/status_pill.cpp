/*
 * Turns a status word into a label, colour and icon, and measures and draws that look as a rounded
 * pill. The widget keeps one look and hands it with its font to the static sizeFor and paint, so
 * code that has just a painter and a rectangle gets the same pill. Both functions build on the
 * same padding, border and icon constants; a change to the layout in one has to be repeated in the
 * other, or labels are cut short or the pill has slack.
 */
#include "widgets/status_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <cmath>

#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {

constexpr qreal padH = 9, padV = 4, iconSize = 12.5, iconGap = 4, border = 1, cornerRadius = 20;

const QColor green = QColor::fromRgba(0xFF047857);
const QColor amber = QColor::fromRgba(0xFFB4690E);
const QColor red = QColor::fromRgba(0xFFBE123C);
const QColor blue = QColor::fromRgba(0xFF1D4FB8);

QFont labelFont() { return AppTheme::font(11.5, 700); }

// The deep pill colours read well on light pages only: on a dark page the text and icon are lifted
// most of the way to white so that they keep their hue and stay legible.
QColor inkOn(const QPainter& p, const QColor& color) {
    // The device is a QWidget when painting directly on one. On another device, such as a pixmap,
    // the cast gives null and the colour stays as it is, even under a dark theme.
    const auto* widget = dynamic_cast<const QWidget*>(p.device());
    if (!widget || !AppPalette::isDark(widget)) return color;
    return AppPalette::lerp(color, Qt::white, 0.55);
}

QString capitalised(const QString& word) {
    if (word.isEmpty()) return QStringLiteral("Open");
    return word.left(1).toUpper() + word.mid(1);
}

}  // namespace

// Overdue is tested first, so it wins over the word: "partial" gives a red "Overdue" when overdue
// and an amber "Partial" otherwise. Colours are matched on the lowercased word, while the label
// keeps the caller's letters after the first. An unknown word falls through to blue without an
// icon; an empty one does too, labelled "Open".
StatusPillLook StatusPill::lookForDocStatus(const QString& status, bool isOverdue) {
    // The overdue exclusion compares letter case exactly: "Paid" is not "paid".
    if (isOverdue && status != QLatin1String("paid") && status != QLatin1String("cancelled"))
        return {QStringLiteral("Overdue"), red, AppIcon::Warning};
    const QString word = status.toLower();
    const QString label = capitalised(status);
    if (word == QLatin1String("paid") || word == QLatin1String("cleared") || word == QLatin1String("converted") ||
        word == QLatin1String("accepted"))
        return {label, green, AppIcon::CheckCircle};
    if (word == QLatin1String("partial") || word == QLatin1String("deposited") || word == QLatin1String("pending"))
        return {label, amber, AppIcon::Clock};
    if (word == QLatin1String("unpaid") || word == QLatin1String("bounced") || word == QLatin1String("rejected") ||
        word == QLatin1String("cancelled"))
        return {label, red, AppIcon::ErrorCircle};
    return {label, blue, AppIcon::None};
}

StatusPill* StatusPill::forDocStatus(const QString& status, bool isOverdue, QWidget* parent) {
    return new StatusPill(lookForDocStatus(status, isOverdue), parent);
}

StatusPill::StatusPill(const QString& label, const QColor& color, AppIcon icon, QWidget* parent)
    : StatusPill(StatusPillLook{label, color, icon}, parent) {}

StatusPill::StatusPill(const StatusPillLook& look, QWidget* parent) : QWidget(parent), look_(look) {
    // sizeHint and paintEvent both read font(), so setting it here keeps the measured and the
    // drawn text alike.
    setFont(labelFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(look_.label);
}

QFont StatusPill::pillFont() { return labelFont(); }

QSize StatusPill::sizeFor(const StatusPillLook& look, const QFont& font) {
    const QFontMetricsF fm(font);
    // Padding and border take 20 across and an icon 16.5 more: a label 40 wide with an icon needs
    // 76.5, rounded up to 77.
    qreal w = 2 * (padH + border) + fm.horizontalAdvance(look.label);
    if (look.icon != AppIcon::None) w += iconSize + iconGap;
    const qreal h = 2 * (padV + border) + std::max(fm.height(), look.icon != AppIcon::None ? iconSize : 0.0);
    return {static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
}

QSize StatusPill::sizeHint() const { return sizeFor(look_, font()); }

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, rect(), look_, font());
}

void StatusPill::paint(QPainter& p, const QRect& area, const StatusPillLook& look, const QFont& font) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards on each side, so that the border, centred on its path, stays inside the
    // area.
    const QRectF box = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // The full radius needs a box at least 40 high. An area 24 high leaves a box of 23 and a
    // radius of 11.5, which makes the ends half circles.
    const qreal r = std::min(cornerRadius, box.height() / 2);
    p.setPen(QPen(AppPalette::withOpacity(look.color, 0.25), border));
    p.setBrush(AppPalette::withOpacity(look.color, 0.12));
    p.drawRoundedRect(box, r, r);

    qreal x = area.left() + border + padH;
    // QRect::right() is left + width - 1, hence the added 1.
    const qreal right = area.right() + 1 - border - padH;
    if (look.icon != AppIcon::None) {
        AppIcons::paint(p, look.icon, QRectF(x, area.top() + (area.height() - iconSize) / 2, iconSize, iconSize),
                        inkOn(p, look.color));
        x += iconSize + iconGap;
    }
    p.setPen(inkOn(p, look.color));
    p.setFont(font);
    const QRectF textBox(x, area.top(), std::max<qreal>(0, right - x), area.height());
    // The half pixel of slack keeps a label that just fits from being elided over a rounding
    // difference.
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(look.label, Qt::ElideRight, textBox.width() + 0.5));
    p.restore();
}
