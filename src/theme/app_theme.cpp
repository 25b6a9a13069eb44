/*
 * Builds a light or dark theme description and turns it into the three things Qt understands: a
 * font, a palette and a style sheet. build() takes its base colours from AppPalette and fills one
 * ThemeData; palette() and styleSheet() read that value together with the same AppPalette set,
 * chosen by its dark flag. apply() installs the result on the application and applyTo() on one
 * widget and what lies below it. Both also leave the dark mark that AppPalette::isDark looks for,
 * so hand-painted widgets agree with the styled ones.
 */
#include "theme/app_theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include "fonts/app_fonts.h"
#include "theme/app_palette.h"

namespace {

QColor argb(quint32 value) { return QColor::fromRgba(value); }
QColor faded(quint32 value, qreal opacity) { return AppPalette::withOpacity(argb(value), opacity); }

const QColor white = argb(0xFFFFFFFF);

// Qt widgets measure fonts in points; the theme speaks in logical pixels (96 per inch).
qreal pointsOf(qreal logicalPixels) { return logicalPixels * 72.0 / 96.0; }

// An invalid colour means "none" throughout this theme and is written as transparent. Alpha goes
// out on the same 0 to 255 scale as the other channels, so an opacity of 0.2 is written as 51.
QString css(const QColor& c) {
    if (!c.isValid()) return QStringLiteral("transparent");
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Lengths are rounded to whole pixels, so a 1.6 border is written as 2px. Font sizes go through
// pt() instead, which keeps fractions: 13.5 becomes 10.125pt.
QString px(qreal value) { return QString::number(qRound(value)) + QStringLiteral("px"); }
QString pt(qreal logicalPixels) { return QString::number(pointsOf(logicalPixels), 'f', 3) + QStringLiteral("pt"); }

// Material's state layers: a hovered control is overlaid with 8 % of its foreground, a pressed one 12 %.
QColor stateLayer(const QColor& background, const QColor& foreground, qreal amount) {
    // Without a background there is nothing to blend with, so the layer is the foreground colour
    // itself, mostly transparent.
    if (!background.isValid()) return AppPalette::withOpacity(foreground, amount);
    // White at 8 percent over a red channel of 10 gives 10 + 245 * 0.08, about 30.
    return AppPalette::lerp(background, foreground, amount);
}

// The bottom bar and the side rail share this builder and differ only in sizes and in the strength
// of the indicator. On dark, the selected label takes the brand colour in place of the primary
// accent.
ThemeData::Navigation navigation(bool dark, qreal labelSize, qreal iconSize, qreal indicatorOpacity) {
    const auto& p = AppPalette::colors(dark);
    ThemeData::Navigation n;
    n.background = p.surface;
    n.indicator = AppPalette::withOpacity(p.brandRed, indicatorOpacity);
    n.labelSize = labelSize;
    n.selectedLabel = {labelSize, 800, dark ? p.brandRed : p.primaryAccent};
    n.otherLabel = {labelSize, 500, p.muted};
    n.iconSize = iconSize;
    n.icon = {p.brandRed, p.muted};
    return n;
}

// One builder serves both modes, so a role added here is set for light and dark together. Values
// that differ are chosen in place with the dark flag; those without a choice either come from the
// palette set or are the same in both modes.
ThemeData build(bool dark) {
    const auto& p = AppPalette::colors(dark);
    ThemeData t;
    t.dark = dark;
    t.scheme.seed = dark ? argb(0xFF2EE6C5) : argb(0xFF0B2C54);
    t.scheme.primary = p.primaryAccent;
    t.scheme.secondary = p.brandRed;
    t.scheme.tertiary = dark ? argb(0xFFE7C472) : argb(0xFFB8862D);
    t.scheme.surface = p.surface;
    t.scheme.onSurface = p.text;
    // Derived roles, as a seeded scheme would give them for these seeds.
    t.scheme.onPrimary = dark ? argb(0xFF002F65) : white;
    t.scheme.onSecondary = dark ? argb(0xFF00382F) : white;
    t.scheme.error = dark ? argb(0xFFFFB4AB) : argb(0xFFBA1A1A);
    t.scheme.onError = dark ? argb(0xFF690005) : white;
    t.scheme.outline = dark ? argb(0xFF8E9099) : argb(0xFF74777F);

    t.fontFamily = AppFonts::sansFamily();
    t.fontFallbackFamilies = {AppFonts::teluguFamily()};
    t.pageBackground = p.bg;

    // These groups are filled by position, so the values must follow the order of the fields in
    // ThemeData. A default QColor as the outline means no border: cards and dialogs are outlined
    // in light mode only.
    t.appBar = {p.surface, p.text, 0};
    t.card = {p.surface, 18, dark ? QColor() : p.border};
    t.dialog = {p.surface, 22, dark ? QColor() : p.border};
    t.bottomSheet = {p.surface, 24, QColor()};
    t.bottomNavigation = navigation(dark, 11.5, 22, dark ? 0.16 : 0.14);
    t.navigationRail = navigation(dark, 10.5, 24, dark ? 0.18 : 0.14);

    t.snackBar.background = dark ? p.surfaceAlt : argb(0xFF0B2C54);
    t.snackBar.text = dark ? p.text : white;
    t.snackBar.weight = 500;
    t.snackBar.radius = 14;
    t.snackBar.floating = true;

    t.switchControl.thumb = {dark ? argb(0xFF060F1E) : white, p.muted};
    t.switchControl.track = {p.brandRed, p.surfaceAlt};

    // The floating button and the elevated button below repeat the same background, so a change of
    // that colour has to be made in both places.
    t.floatingActionButton = {argb(0xFF0A847A), white, dark ? 6.0 : 4.0, 16};
    t.divider = {p.border, 1, 1};

    t.input.fill = p.surfaceAlt;
    t.input.paddingH = 14;
    t.input.paddingV = 12;
    t.input.radius = 12;
    t.input.border = p.border;
    t.input.borderWidth = 1;
    // The focused border is thicker than the resting one, and styleSheet() takes the difference
    // off the padding so that a field keeps its size on focus.
    t.input.focusedBorder = p.brandRed;
    t.input.focusedBorderWidth = 1.6;

    t.elevatedButton.background = argb(0xFF0A847A);
    t.elevatedButton.foreground = white;
    // Style sheets have no box shadow, so buttonRule() leaves out the shadow and the elevation;
    // changing them does not alter the sheet.
    t.elevatedButton.shadow = dark ? QColor() : faded(0xFF0A847A, 0.35);
    t.elevatedButton.elevation = 0;
    t.elevatedButton.paddingH = 18;
    t.elevatedButton.paddingV = 13;
    t.elevatedButton.radius = 12;
    t.elevatedButton.labelSize = 13.5;
    t.elevatedButton.labelWeight = 700;

    // A filled button is blue in dark mode, where the elevated one keeps its teal, so the two stay
    // distinct in both themes.
    t.filledButton.background = dark ? argb(0xFF1D4FB8) : argb(0xFF0B2C54);
    t.filledButton.foreground = white;
    t.filledButton.paddingH = 18;
    t.filledButton.paddingV = 13;
    t.filledButton.radius = 12;
    t.filledButton.labelSize = 13.5;
    t.filledButton.labelWeight = 600;

    t.outlinedButton.foreground = p.text;
    t.outlinedButton.side = p.border;
    t.outlinedButton.paddingH = 16;
    t.outlinedButton.paddingV = 12;
    t.outlinedButton.radius = 12;
    t.outlinedButton.labelSize = 13;
    t.outlinedButton.labelWeight = 600;

    // The text colour also drives the hover and pressed layers, which buttonRule() derives from
    // it.
    t.textButton.foreground = dark ? p.brandRed : p.primaryAccent;
    t.textButton.paddingH = 12;
    t.textButton.paddingV = 8;
    t.textButton.radius = 12;
    t.textButton.labelSize = 13;
    t.textButton.labelWeight = 700;

    t.chip.background = p.surfaceAlt;
    // This tint reaches beyond chips: styleSheet() also uses it for selected rows in item views,
    // selected menu entries and the lists of combo boxes. Being translucent, it lets the surface
    // below show through.
    t.chip.selected = AppPalette::withOpacity(p.brandRed, dark ? 0.2 : 0.14);
    t.chip.checkmark = p.brandRed;
    t.chip.side = p.border;
    t.chip.radius = 10;
    t.chip.label = {12.5, 600, p.text};
    t.chip.secondaryLabel = {12.5, 700, dark ? p.brandRed : p.primaryAccent};
    return t;
}

// Writes the normal, hovered, pressed and disabled looks of one kind of button. The disabled
// colours come from the scheme's text colour, not from the button, so disabled buttons look alike;
// one without a background stays without it when disabled.
QString buttonRule(const QString& selector, const ThemeData::Button& b, const ThemeData& t) {
    const QColor disabledBg = b.background.isValid() ? AppPalette::withOpacity(t.scheme.onSurface, 0.12) : QColor();
    const QColor disabledFg = AppPalette::withOpacity(t.scheme.onSurface, 0.38);
    const QString side = b.side.isValid() ? QStringLiteral("1px solid ") + css(b.side) : QStringLiteral("none");
    // The states have equal weight, so the later rule wins: pressed must follow hover, since a
    // pressed button is normally hovered too, and disabled comes last. The first arg call fills %1
    // to %9 and the second takes the lowest numbers left, %10 to %13, so the arguments must stay
    // in the order of the numbers.
    return QStringLiteral(
               "%1 { background: %2; color: %3; border: %4; border-radius: %5; padding: %6 %7;"
               " font-size: %8; font-weight: %9; }\n"
               "%1:hover { background: %10; }\n"
               "%1:pressed { background: %11; }\n"
               "%1:disabled { background: %12; color: %13; }\n")
        .arg(selector, css(b.background), css(b.foreground), side, px(b.radius), px(b.paddingV), px(b.paddingH),
             pt(b.labelSize), QString::number(b.labelWeight))
        .arg(css(stateLayer(b.background, b.foreground, 0.08)), css(stateLayer(b.background, b.foreground, 0.12)),
             css(disabledBg), css(disabledFg));
}

// A surface with an invalid outline gets no border. With topCornersOnly the lower corners stay
// square, as suits a sheet that rises from the bottom edge.
QString surfaceRule(const QString& selector, const ThemeData::Surface& s, bool topCornersOnly = false) {
    const QString border = s.outline.isValid() ? QStringLiteral("1px solid ") + css(s.outline) : QStringLiteral("none");
    const QString radius = topCornersOnly ? QStringLiteral("border-top-left-radius: %1; border-top-right-radius: %1;")
                                                .arg(px(s.radius))
                                          : QStringLiteral("border-radius: %1;").arg(px(s.radius));
    return QStringLiteral("%1 { background: %2; border: %3; %4 }\n").arg(selector, css(s.color), border, radius);
}

// Style sheets take images only from files, so the drop-down arrow is drawn once per colour into
// a folder that lives as long as the process.
QString arrowImage(const QColor& color) {
    // The folder and the pictures in it are removed when this static object is destroyed at exit.
    // If it could not be created, the empty path tells styleSheet() to leave the arrow rule out.
    static QTemporaryDir dir;
    if (!dir.isValid()) return {};
    // The name holds the colour as eight hex digits with alpha first, so 0xFF93A5C1 gives
    // arrow-ff93a5c1.png. A later call with the same colour finds the file and draws nothing.
    const QString path = dir.filePath(QStringLiteral("arrow-%1.png").arg(color.rgba(), 8, 16, QLatin1Char('0')));
    if (QFileInfo::exists(path)) return path;
    // The picture is twice the 10 by 6 pixels the style sheet shows it at, which keeps the slanted
    // lines smooth. A new QImage holds undefined pixels, so it is cleared before painting.
    QImage image(20, 12, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 3), QPointF(10, 9), QPointF(17, 3)}));
    // Painting has to be finished before the image is saved. A failed save returns an empty path,
    // like a missing folder.
    painter.end();
    return image.save(path) ? path : QString();
}

}  // namespace

ThemeData AppTheme::light() { return build(false); }

ThemeData AppTheme::dark() { return build(true); }

// The single source of the property name: apply() and applyTo() write under it and
// AppPalette::isDark reads under it, so a literal used elsewhere could drift from it.
const char* AppTheme::darkProperty() { return "tamberloDarkTheme"; }

QFont AppTheme::font(qreal size, int weight) {
    QFont f;
    // The order matters: the second family is used for characters the first one lacks.
    f.setFamilies({AppFonts::sansFamily(), AppFonts::teluguFamily()});
    f.setPointSizeF(pointsOf(size > 0 ? size : 14));
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    return f;
}

QFont AppTheme::tabular(const QFont& font) {
    QFont f = font;
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // Any features already set on the font are dropped, so the result carries only the equal-width
    // digits. The caller's font is untouched, since this works on a copy.
    f.clearFeatures();
    f.setFeature(QFont::Tag("tnum"), 1);
#endif
    // Before Qt 6.7 fonts carry no feature settings; the bundled sans draws tabular figures by default.
    return f;
}

// Gives widgets and painting code that read the palette the same colours the style sheet uses.
QPalette AppTheme::palette(const ThemeData& t) {
    const auto& p = AppPalette::colors(t.dark);
    QPalette pal;
    // The three groups first get identical colours, so a window does not change its look when it
    // loses focus. The disabled text colours are then replaced below.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Window, p.bg);
        pal.setColor(group, QPalette::WindowText, p.text);
        pal.setColor(group, QPalette::Base, p.surface);
        pal.setColor(group, QPalette::AlternateBase, p.surfaceAlt);
        pal.setColor(group, QPalette::Text, p.text);
        pal.setColor(group, QPalette::PlaceholderText, p.muted);
        pal.setColor(group, QPalette::Button, p.surface);
        pal.setColor(group, QPalette::ButtonText, p.text);
        pal.setColor(group, QPalette::BrightText, white);
        pal.setColor(group, QPalette::Highlight, t.scheme.secondary);
        pal.setColor(group, QPalette::HighlightedText, t.dark ? argb(0xFF060F1E) : white);
        pal.setColor(group, QPalette::Link, t.scheme.primary);
        pal.setColor(group, QPalette::LinkVisited, t.scheme.primary);
        pal.setColor(group, QPalette::ToolTipBase, t.snackBar.background);
        pal.setColor(group, QPalette::ToolTipText, t.snackBar.text);
        pal.setColor(group, QPalette::Light, t.dark ? p.surfaceAlt : white);
        pal.setColor(group, QPalette::Midlight, p.surfaceAlt);
        pal.setColor(group, QPalette::Mid, p.border);
        // A quarter of the way from the border colour to the text colour, so this edge is darker
        // than the border in light mode and lighter in dark mode.
        pal.setColor(group, QPalette::Dark, AppPalette::lerp(p.border, p.text, 0.25));
        pal.setColor(group, QPalette::Shadow, AppPalette::withOpacity(Qt::black, t.dark ? 0.6 : 0.2));
    }
    // This has to come after the loop above, which would otherwise overwrite the faded colours.
    // The 0.38 matches the disabled text in buttonRule().
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, AppPalette::withOpacity(p.text, 0.38));
    return pal;
}

// Appends the rules to one string, from general to specific. Where two rules weigh the same, Qt
// lets the later one win, so moving a block can change the look. Many selectors test widget
// properties such as themeRole, tone or variant; Qt resolves these when a widget is polished, so a
// property changed later shows only after the widget is polished again.
QString AppTheme::styleSheet(const ThemeData& t) {
    const auto& p = AppPalette::colors(t.dark);
    QString s;
    // A widget style sheet stops palette inheritance below it, so texts take their colour from here;
    // the "tone" property picks a secondary colour.
    s += QStringLiteral("QWidget { color: %1; }\n"
                        "*[tone=\"muted\"] { color: %2; }\n*[tone=\"accent\"] { color: %3; }\n"
                        "*[tone=\"brand\"] { color: %4; }\n*[tone=\"error\"] { color: %5; }\n")
             .arg(css(p.text), css(p.muted), css(p.primaryAccent), css(p.brandRed), css(t.scheme.error));
    // The application's root page, behind every screen.
    s += QStringLiteral("QWidget#tamberloApp { background: %1; }\n").arg(css(p.bg));
    // Selected rows keep the ordinary text colour, because their background is only the faint chip
    // tint and not a solid highlight.
    s += QStringLiteral("QAbstractItemView { background: %1; alternate-background-color: %2; color: %3;"
                        " selection-background-color: %4; selection-color: %3; gridline-color: %6; }\n"
                        "QTableCornerButton::section { background: %2; border: none; }\n"
                        "QHeaderView::section { background: %2; color: %5; border: none; border-bottom: 1px solid %6;"
                        " padding: 6px 8px; }\n"
                        "QToolTip { background: %7; color: %8; border: none; padding: 6px 8px; }\n"
                        "QMenu { background: %1; color: %3; border: 1px solid %6; }\n"
                        "QMenu::item:selected { background: %4; }\n")
             .arg(css(p.surface), css(p.surfaceAlt), css(p.text), css(t.chip.selected), css(p.muted), css(p.border),
                  css(t.snackBar.background), css(t.snackBar.text));
    // Lists of painted cards show the page between their cards.
    s += QStringLiteral("QAbstractItemView[cardList=\"true\"] { background: transparent; }\n");
    // Scrolling areas show what they sit on, as the page background or a card.
    s += QStringLiteral("QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport,"
                        " QScrollArea > QWidget#qt_scrollarea_viewport > QWidget { background: transparent; }\n");
    // The end buttons are shrunk to nothing and the track is left unpainted, so just the handle is
    // visible. Its minimum length keeps it large enough to grab in a very long list.
    s += QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }\n"
                        "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }\n"
                        "QScrollBar::handle { background: %1; border-radius: 3px; }\n"
                        "QScrollBar::handle:hover { background: %2; }\n"
                        "QScrollBar::handle:vertical { min-height: 24px; }\n"
                        "QScrollBar::handle:horizontal { min-width: 24px; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
             .arg(css(p.border), css(p.muted));
    s += QStringLiteral("QToolBar, *[themeRole=\"appBar\"] { background: %1; color: %2; border: none; }\n")
             .arg(css(t.appBar.background), css(t.appBar.foreground));
    s += surfaceRule(QStringLiteral("*[themeRole=\"card\"]"), t.card);
    // A plain QDialog gets only the background; the outline and the rounded corners go to widgets
    // whose themeRole is dialog.
    s += QStringLiteral("QDialog { background: %1; }\n").arg(css(t.dialog.color));
    s += surfaceRule(QStringLiteral("*[themeRole=\"dialog\"]"), t.dialog);
    s += surfaceRule(QStringLiteral("*[themeRole=\"sheet\"]"), t.bottomSheet, true);
    s += QStringLiteral("*[themeRole=\"navigation\"] { background: %1; }\n*[themeRole=\"rail\"] { background: %2; }\n")
             .arg(css(t.bottomNavigation.background), css(t.navigationRail.background));
    s += QStringLiteral("*[themeRole=\"snackBar\"] { background: %1; color: %2; border-radius: %3; font-weight: %4; }\n")
             .arg(css(t.snackBar.background), css(t.snackBar.text), px(t.snackBar.radius),
                  QString::number(t.snackBar.weight));
    // Frame shapes are matched by their enum numbers, 4 for a horizontal line and 5 for a vertical
    // one. Minimum and maximum are set to the same value to force the thickness, and the colour is
    // given as background because the border is switched off.
    s += QStringLiteral("QFrame[frameShape=\"4\"], QFrame[frameShape=\"5\"] { color: %1; background: %1; border: none; }\n"
                        "QFrame[frameShape=\"4\"] { max-height: %2; min-height: %2; }\n"
                        "QFrame[frameShape=\"5\"] { max-width: %2; min-width: %2; }\n")
             .arg(css(t.divider.color), px(t.divider.thickness));

    const QString fields = QStringLiteral("QLineEdit, QAbstractSpinBox, QComboBox, QTextEdit, QPlainTextEdit");
    // The extra border width, 1.6 - 1 = 0.6, is taken off the padding. After rounding, a resting
    // field has 1px border and 12px padding, a focused one 2px and 11px: 13px either way, so the
    // text does not shift.
    const qreal focusInset = t.input.focusedBorderWidth - t.input.borderWidth;
    // The first arg call fills %1 to %8 and the next one %9.
    s += QStringLiteral("%1 { background: %2; color: %3; border: %4 solid %5; border-radius: %6; padding: %7 %8;"
                        " selection-background-color: %9; selection-color: white; }\n")
             .arg(fields, css(t.input.fill), css(p.text), px(t.input.borderWidth), css(t.input.border), px(t.input.radius),
                  px(t.input.paddingV), px(t.input.paddingH))
             .arg(css(t.scheme.secondary));
    // The list is written out again because a pseudo-state belongs to one selector: adding :focus
    // to the end of the shared list would affect only its last entry. The rule for invalid fields
    // after this one has equal weight, so its position keeps the error border visible while the
    // field has focus.
    s += QStringLiteral("QLineEdit:focus, QAbstractSpinBox:focus, QComboBox:focus, QTextEdit:focus, QPlainTextEdit:focus"
                        " { border: %1 solid %2; padding: %3 %4; }\n")
             .arg(px(t.input.focusedBorderWidth), css(t.input.focusedBorder), px(t.input.paddingV - focusInset),
                  px(t.input.paddingH - focusInset));
    // A number field whose text does not read as a number.
    s += QStringLiteral("QLineEdit[invalid=\"true\"] { border: %1 solid %2; padding: %3 %4; }\n")
             .arg(px(t.input.focusedBorderWidth), css(t.scheme.error), px(t.input.paddingV - focusInset),
                  px(t.input.paddingH - focusInset));
    s += QStringLiteral("QComboBox::drop-down { background: transparent; border: none; width: 28px; }\n");
    // The arrow takes the muted text colour, so each theme gets its own picture. Without a file
    // the rule is left out, so the sheet holds no empty image address.
    const QString arrow = arrowImage(p.muted);
    if (!arrow.isEmpty())
        s += QStringLiteral("QComboBox::down-arrow { image: url(%1); width: 10px; height: 6px; }\n").arg(arrow);
    // The list that drops down is itself an item view; naming the combo box as its ancestor makes
    // this rule outweigh the general one above and adds a border around the popup.
    s += QStringLiteral(
                        "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %3;"
                        " selection-background-color: %4; selection-color: %2; }\n")
             .arg(css(p.surface), css(p.text), css(p.border), css(t.chip.selected));

    // The date field reads as a text field; its calendar takes the panel's colours.
    s += QStringLiteral("QPushButton[themeRole=\"dateField\"] { background: %1; color: %2; border: %3 solid %4;"
                        " border-radius: %5; padding: %6 %7; text-align: left; font-weight: 400; }\n"
                        "QPushButton[themeRole=\"dateField\"]:focus { border: %8 solid %9; }\n")
             .arg(css(t.input.fill), css(p.text), px(t.input.borderWidth), css(t.input.border), px(t.input.radius),
                  px(t.input.paddingV), px(t.input.paddingH), px(t.input.focusedBorderWidth))
             .arg(css(t.input.focusedBorder));
    // The navigation bar is found by the object name Qt gives it inside the calendar. Unlike other
    // lists, the chosen day gets the solid accent colour with white text, and disabled entries use
    // the muted colour.
    s += QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background: %1; }\n"
                        "QCalendarWidget QToolButton { background: transparent; color: %2; border: none;"
                        " padding: 4px 8px; font-weight: 700; }\n"
                        "QCalendarWidget QToolButton:hover { background: %3; border-radius: 6px; }\n"
                        "QCalendarWidget QMenu { background: %1; color: %2; }\n"
                        "QCalendarWidget QAbstractItemView { background: %1; color: %2; border: none;"
                        " selection-background-color: %4; selection-color: white; outline: none; }\n"
                        "QCalendarWidget QAbstractItemView:disabled { color: %5; }\n")
             .arg(css(p.surface), css(p.text), css(p.surfaceAlt), css(p.primaryAccent), css(p.muted));
    // A push button without a variant gets the elevated look. The variants below outweigh it
    // because a property test adds weight to a selector.
    s += buttonRule(QStringLiteral("QPushButton"), t.elevatedButton, t);
    s += buttonRule(QStringLiteral("QPushButton[variant=\"filled\"]"), t.filledButton, t);
    s += buttonRule(QStringLiteral("QPushButton[variant=\"outlined\"]"), t.outlinedButton, t);
    s += buttonRule(QStringLiteral("QPushButton[variant=\"text\"]"), t.textButton, t);
    // The floating button's theme entry has its own type, so its values are copied into a Button
    // to reuse buttonRule(). Its padding and label style are set only here.
    ThemeData::Button fab;
    fab.background = t.floatingActionButton.background;
    fab.foreground = t.floatingActionButton.foreground;
    fab.radius = t.floatingActionButton.radius;
    fab.paddingH = 16;
    fab.paddingV = 16;
    fab.labelSize = 14;
    fab.labelWeight = 700;
    s += buttonRule(QStringLiteral("QPushButton[variant=\"fab\"]"), fab, t);

    // A chip is a checkable push button. The checked rule follows the hover rule at equal weight,
    // so a selected chip keeps its tint under the pointer.
    s += QStringLiteral(
             "QPushButton[variant=\"chip\"] { background: %1; color: %2; border: 1px solid %3; border-radius: %4;"
             " padding: 6px 12px; font-size: %5; font-weight: %6; }\n"
             "QPushButton[variant=\"chip\"]:hover { background: %7; }\n"
             "QPushButton[variant=\"chip\"]:checked { background: %8; color: %9; }\n")
             .arg(css(t.chip.background), css(t.chip.label.color), css(t.chip.side), px(t.chip.radius),
                  pt(t.chip.label.size), QString::number(t.chip.label.weight),
                  css(stateLayer(t.chip.background, t.chip.label.color, 0.08)), css(t.chip.selected))
             .arg(css(t.chip.label.color));
    return s;
}

void AppTheme::apply(QApplication& app, const ThemeData& theme) {
    // Fonts are loaded before font() asks for their families by name.
    AppFonts::ensureLoaded();
    // The mark first: widgets repainting on the palette change must already see the new mode.
    app.setProperty(darkProperty(), theme.dark);
    // Sets the default for widgets without a font of their own.
    app.setFont(font(14));
    app.setPalette(palette(theme));
    // The style sheet is built from the same ThemeData as the palette, so both must be set
    // together or widgets would mix two themes.
    app.setStyleSheet(styleSheet(theme));
}

// Themes one widget and its children, for example a dark panel in a light window. Its style sheet
// takes precedence over the application's inside that subtree, and the mark on the widget makes
// isDark answer for its children. The font is left as it is, and a null widget is ignored.
void AppTheme::applyTo(QWidget* subtree, const ThemeData& theme) {
    if (subtree == nullptr) return;
    AppFonts::ensureLoaded();
    // Set before the palette and the style sheet, as in apply(), so that a repaint they trigger
    // already finds the new mode.
    subtree->setProperty(darkProperty(), theme.dark);
    subtree->setPalette(palette(theme));
    subtree->setStyleSheet(styleSheet(theme));
}
