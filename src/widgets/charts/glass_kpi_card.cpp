/*
 * Draws a key-figure card by hand and lets the pointer light it up. Enter and leave go through
 * setHovered, which runs one animation; its running value, emphasis_, feeds both the border colour
 * in paintEvent and the shadow callback, so the two stay in step. A left press followed by a
 * release inside the card emits tapped and then runs the handler. The size hints add up the same
 * fonts and gaps that paintEvent steps through, so a change to one needs the same change in the
 * other.
 */
#include "widgets/charts/glass_kpi_card.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <cmath>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/box_shadow.h"

namespace {

constexpr qreal pad = 16, iconSize = 18, iconPad = 9, headerGap = 14, lineGap = 4;

QFont tagFont() { return AppTheme::font(11, 700); }
QFont titleFont() { return AppTheme::font(12.5, 500); }
QFont valueFont() {
    QFont f = AppTheme::tabular(AppTheme::font(21, 800));
    f.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    return f;
}
QFont captionFont() { return AppTheme::font(11.5); }

qreal iconBoxSide() { return iconSize + 2 * iconPad; }
// The extra 6 leaves 3 above and 3 below the tag's text.
qreal tagHeight() { return QFontMetricsF(tagFont()).height() + 6; }

}  // namespace

GlassKpiCard::GlassKpiCard(const QString& title, const QString& value, const QString& caption, AppIcon icon,
                           const QColor& accent, const QString& tag, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), title_(title), value_(value), caption_(caption), tag_(tag), icon_(icon), accent_(accent),
      onTap_(std::move(onTap)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title_);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(180);
    // The slot uses shadow_, which is set further down; that order works because only setHovered
    // starts the animation.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        emphasis_ = v.toReal();
        shadow_->refresh();
        update();
    });
    // The shadow asks for its values through this callback, so refresh() picks up the current
    // emphasis_. Halfway, at 0.5, the opacity is 0.095 and the 12 to 22 range gives 17.
    shadow_ = new ShadowCaster(this, radius, [this] {
        const qreal e = emphasis_;
        return QList<BoxShadow>{BoxShadow{AppPalette::withOpacity(accent_, 0.05 + (0.14 - 0.05) * e), QPointF(0, 6),
                                          12 + (22 - 12) * e, 0}};
    });
}

// The header is as tall as the larger of icon box and tag; the three text lines follow. The outer
// padding is left to sizeHint.
qreal GlassKpiCard::contentHeight() const {
    return std::max(iconBoxSide(), tagHeight()) + headerGap + QFontMetricsF(titleFont()).height() + lineGap +
           QFontMetricsF(valueFont()).height() + lineGap + QFontMetricsF(captionFont()).height();
}

// Rounded up, since a fraction lost here would come off the bottom padding.
QSize GlassKpiCard::sizeHint() const { return {220, static_cast<int>(std::ceil(contentHeight() + 2 * pad))}; }

// The width may go down to 120, where long texts are elided, but the height never gives way.
QSize GlassKpiCard::minimumSizeHint() const { return {120, sizeHint().height()}; }

// A repaint is enough: the height depends on the fonts and not on the text, so the layout needn't
// run again.
void GlassKpiCard::setFigures(const QString& value, const QString& caption) {
    if (value == value_ && caption == caption_) return;
    value_ = value;
    caption_ = caption;
    update();
}

void GlassKpiCard::setHovered(bool hovered) {
    if (hovered_ == hovered) return;
    hovered_ = hovered;
    animation_->stop();
    // Starts from where the last run got to, so a pointer that leaves at 0.6 fades from 0.6 to 0
    // without a jump.
    animation_->setStartValue(emphasis_);
    animation_->setEndValue(hovered ? 1.0 : 0.0);
    animation_->start();
}

void GlassKpiCard::enterEvent(QEnterEvent*) { setHovered(true); }

void GlassKpiCard::leaveEvent(QEvent*) {
    // A leave drops the press, so a release that comes after it is no tap.
    pressed_ = false;
    setHovered(false);
}

void GlassKpiCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    update();
}

void GlassKpiCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    update();
    // Letting go outside the card cancels the tap.
    if (rect().contains(event->position().toPoint())) {
        emit tapped();
        if (onTap_) onTap_();
    }
}

void GlassKpiCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppPalette::isDark(this);
    const QRectF box = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);

    const QColor base = dark ? QColor::fromRgba(0xFF0D1628) : QColor(Qt::white);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, base);
    gradient.setColorAt(1, AppPalette::lerp(base, accent_, dark ? 0.08 : 0.04));
    p.fillPath(shape, gradient);
    if (pressed_) p.fillPath(shape, AppPalette::withOpacity(AppPalette::text(this), 0.08));
    const QColor rest = AppPalette::border(this);
    p.setPen(QPen(AppPalette::lerp(rest, AppPalette::withOpacity(accent_, 0.5), emphasis_), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-wide line fully inside the widget; the corner radius shrinks
    // with it to stay concentric.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

    const qreal left = pad, right = width() - pad, inner = std::max<qreal>(0, right - left);
    qreal y = pad;
    const qreal headerHeight = std::max(iconBoxSide(), tagHeight());
    const QColor tint = AppPalette::withOpacity(accent_, 0.12);
    const QRectF iconBox(left, y + (headerHeight - iconBoxSide()) / 2, iconBoxSide(), iconBoxSide());
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(iconBox, 12, 12);
    AppIcons::paint(p, icon_, iconBox.adjusted(iconPad, iconPad, -iconPad, -iconPad), accent_);

    if (!tag_.isEmpty()) {
        const QFontMetricsF tm(tagFont());
        // Keeps 8 clear between icon box and tag. At a width of 220, inner is 188, the tag may
        // take 188 - 36 - 8 = 144, and its text 128 after 8 of padding on each side.
        const qreal maxTag = std::max<qreal>(0, inner - iconBoxSide() - 8);
        const QString tagText = tm.elidedText(tag_, Qt::ElideRight, std::max<qreal>(0, maxTag - 16));
        const qreal tw = std::min(maxTag, tm.horizontalAdvance(tagText) + 16);
        const QRectF tagBox(right - tw, y + (headerHeight - tagHeight()) / 2, tw, tagHeight());
        p.setBrush(tint);
        p.drawRoundedRect(tagBox, std::min<qreal>(20, tagBox.height() / 2), std::min<qreal>(20, tagBox.height() / 2));
        p.setPen(accent_);
        p.setFont(tagFont());
        p.drawText(tagBox, Qt::AlignCenter, tagText);
    }
    y += headerHeight + headerGap;

    // Each call draws at y and then moves y down, so the order of the calls below is the order on
    // the card.
    const auto line = [&](const QFont& font, const QColor& color, const QString& text) {
        const QFontMetricsF fm(font);
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(left, y, inner, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(text, Qt::ElideRight, inner));
        y += fm.height() + lineGap;
    };
    line(titleFont(), AppPalette::muted(this), title_);
    line(valueFont(), AppPalette::text(this), value_);
    line(captionFont(), AppPalette::muted(this), caption_);
}
