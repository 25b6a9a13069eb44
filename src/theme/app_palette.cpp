/*
 * Answers colour questions for a widget by first finding out whether it stands in a dark or a
 * light theme, then picking from one of two fixed colour sets. The link to the theme code is a
 * property that AppTheme leaves on the application or on a widget; nothing is cached here, so a
 * new mark counts from the next call. The remaining functions are plain colour arithmetic that
 * other theme code uses too.
 */
#include "theme/app_palette.h"

#include <QApplication>
#include <algorithm>
#include <QVariant>
#include <QWidget>

#include "theme/app_theme.h"

namespace {

QColor argb(quint32 value) { return QColor::fromRgba(value); }

}  // namespace

const AppPalette::Colors& AppPalette::colors(bool dark) {
    // Both sets are filled by position, so the values must keep the order of the fields in Colors.
    // They are built on first use and then shared by reference.
    static const Colors light{argb(0xFFF4F6FA), argb(0xFFFFFFFF), argb(0xFFEDF1F7), argb(0xFF0B1628),
                              argb(0xFF55657E), argb(0xFFDCE3EE), argb(0xFF0B2C54), argb(0xFF0A847A)};
    static const Colors darkColors{argb(0xFF060B16), argb(0xFF0D1628), argb(0xFF15223C), argb(0xFFF4F7FC),
                                   argb(0xFF93A5C1), argb(0xFF233556), argb(0xFF68A5FF), argb(0xFF2EE6C5)};
    return dark ? darkColors : light;
}

bool AppPalette::isDark(const QWidget* context) {
    // The nearest widget a theme was applied to decides, then the application.
    for (const QWidget* w = context; w != nullptr; w = w->parentWidget()) {
        // An unset property is invalid, which differs from a mark of false: a subtree marked light
        // inside a dark window stops the walk and stays light.
        const QVariant mark = w->property(AppTheme::darkProperty());
        if (mark.isValid()) return mark.toBool();
    }
    if (QCoreApplication::instance() != nullptr) {
        const QVariant mark = QCoreApplication::instance()->property(AppTheme::darkProperty());
        if (mark.isValid()) return mark.toBool();
    }
    return false;
}

QColor AppPalette::bg(const QWidget* context) { return colors(isDark(context)).bg; }
QColor AppPalette::surface(const QWidget* context) { return colors(isDark(context)).surface; }
QColor AppPalette::surfaceAlt(const QWidget* context) { return colors(isDark(context)).surfaceAlt; }
QColor AppPalette::text(const QWidget* context) { return colors(isDark(context)).text; }
QColor AppPalette::muted(const QWidget* context) { return colors(isDark(context)).muted; }
QColor AppPalette::border(const QWidget* context) { return colors(isDark(context)).border; }
QColor AppPalette::primaryAccent(const QWidget* context) { return colors(isDark(context)).primaryAccent; }
QColor AppPalette::brandRed(const QWidget* context) { return colors(isDark(context)).brandRed; }
QColor AppPalette::danger(const QWidget*) { return argb(0xFFBE123C); }

QColor AppPalette::cardTone(CardTone tone, const QWidget* context) {
    quint32 value = 0;
    switch (tone) {
    case CardTone::MoneyIn: value = 0xFF047857; break;
    case CardTone::MoneyOut: value = 0xFF0A847A; break;
    case CardTone::DocKind: value = 0xFF0B2C54; break;
    case CardTone::Irn: value = 0xFF5B34B8; break;
    case CardTone::EWay: value = 0xFF0369A1; break;
    }
    // On dark surfaces lighter() scales the HSV brightness: the money-in green has 120 as its
    // largest channel, and 170 percent lifts that to 204. Where the result would pass 255, Qt
    // lowers the saturation instead.
    const QColor c = argb(value);
    if (!isDark(context)) return c;
    // The pill tones are darker than the money tones and need the larger lift.
    const bool money = tone == CardTone::MoneyIn || tone == CardTone::MoneyOut;
    return c.lighter(money ? 170 : 220);
}

QList<BoxShadow> AppPalette::cardShadow(const QWidget* context) { return cardShadow(isDark(context)); }

QList<BoxShadow> AppPalette::cardShadow(bool dark) {
    if (dark) return {BoxShadow{withOpacity(Qt::black, 0.32), QPointF(0, 6), 20, 0}};
    return {BoxShadow{withOpacity(argb(0xFF0B2C54), 0.055), QPointF(0, 6), 18, 0}};
}

QColor AppPalette::withOpacity(const QColor& color, qreal opacity) {
    QColor c = color;
    // The opacity replaces the colour's alpha and does not multiply it, so a half-transparent
    // colour given 0.5 stays at 0.5. Values outside the range are clamped: 1.4 counts as 1.
    c.setAlphaF(static_cast<float>(std::clamp<qreal>(opacity, 0, 1)));
    return c;
}

QColor AppPalette::lerp(const QColor& from, const QColor& to, qreal t) {
    // Each channel moves in a straight line: from 0.2 to 0.6 at a quarter of the way gives 0.3.
    // The fraction is not clamped, so callers keep it between 0 and 1.
    auto mix = [t](float a, float b) { return static_cast<float>(a + (b - a) * t); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}
