#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

// A colour that depends on whether the control is selected; every other state
// (hovered, pressed, disabled, none) takes `other`.
struct StateColor {
    QColor selected;
    QColor other;
    QColor resolve(bool isSelected) const { return isSelected ? selected : other; }
};

struct LabelTokens {
    qreal size = 0;  // logical pixels
    int weight = 400;
    QColor color;
};

// A complete theme description: the colour scheme, the fonts and the look of each
// component that differs from Qt's defaults. Lengths are logical pixels, colours ARGB.
struct ThemeData {
    bool dark = false;

    struct ColorScheme {
        QColor seed;
        QColor primary;
        QColor onPrimary;
        QColor secondary;
        QColor onSecondary;
        QColor tertiary;
        QColor surface;
        QColor onSurface;
        QColor error;
        QColor onError;
        QColor outline;
    } scheme;

    QString fontFamily;
    QStringList fontFallbackFamilies;
    QColor pageBackground;

    struct {
        QColor background, foreground;
        qreal elevation = 0;
    } appBar;

    struct Surface {
        QColor color;
        qreal radius = 0;
        QColor outline;  // invalid: no outline
    };
    Surface card;
    Surface dialog;
    Surface bottomSheet;  // radius applies to the top corners only

    struct Navigation {
        QColor background;
        QColor indicator;
        qreal labelSize = 0;
        LabelTokens selectedLabel;
        LabelTokens otherLabel;
        qreal iconSize = 24;
        StateColor icon;
    };
    Navigation bottomNavigation;
    Navigation navigationRail;

    struct {
        QColor background, text;
        int weight = 500;
        qreal radius = 0;
        bool floating = true;
    } snackBar;

    struct {
        StateColor thumb, track;
    } switchControl;

    struct {
        QColor background, foreground;
        qreal elevation = 0, radius = 0;
    } floatingActionButton;

    struct {
        QColor color;
        qreal space = 1, thickness = 1;
    } divider;

    struct {
        QColor fill;
        qreal paddingH = 0, paddingV = 0, radius = 0;
        QColor border;
        qreal borderWidth = 1;
        QColor focusedBorder;
        qreal focusedBorderWidth = 1;
    } input;

    struct Button {
        QColor background;  // invalid: transparent
        QColor foreground;
        QColor shadow;      // invalid: none
        QColor side;        // invalid: no outline
        qreal elevation = 0;
        qreal paddingH = 16, paddingV = 10, radius = 12;
        qreal labelSize = 13;
        int labelWeight = 600;
    };
    Button elevatedButton;
    Button filledButton;
    Button outlinedButton;
    Button textButton;

    struct {
        QColor background, selected, checkmark, side;
        qreal radius = 0;
        LabelTokens label, secondaryLabel;
    } chip;
};

// Builds the two themes and applies one to the application or to a subtree.
//
// Standard controls pick up the theme through a palette and one style sheet made from
// the same tokens. Push buttons are the raised primary button unless their "variant"
// property says "filled", "outlined", "text", "fab", "chip", or "danger" / "dangerOutlined" for
// actions that cannot be undone; a widget whose "themeRole"
// property is "appBar", "card", "dialog", "sheet", "snackBar", "navigation" or "rail"
// takes that component's look. Texts are in the palette's text colour; a "tone" property of
// "muted", "accent", "brand" or "error" gives the matching secondary colour.
class AppTheme {
public:
    AppTheme() = delete;

    static ThemeData light();
    static ThemeData dark();

    // Applies palette, fonts and style sheet to the whole application.
    static void apply(QApplication& app, const ThemeData& theme);
    // Applies a theme to one subtree only, overriding the application's.
    static void applyTo(QWidget* subtree, const ThemeData& theme);

    static QPalette palette(const ThemeData& theme);
    static QString styleSheet(const ThemeData& theme);

    // The application font: the bundled sans with the Telugu family as fallback, at a size in
    // logical pixels (fractions kept) and a weight on the 100 to 900 scale.
    static QFont font(qreal size, int weight = 400);

    // A copy of `font` with tabular figures (equal digit widths), so amounts line up in
    // columns; nothing else of the font changes.
    static QFont tabular(const QFont& font);

    // Width of the ring a focused button, chip, card or list row wears.
    static constexpr int focusRingWidth = 2;
    // The ring's colour where `context` stands (hand-drawn cards and rows use it).
    static QColor focusRing(const QWidget* context);

    // Name of the property that marks where a theme was applied (read by AppPalette::isDark).
    static const char* darkProperty();
};
