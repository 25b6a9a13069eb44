#pragma once

#include <QColor>
#include <QList>
#include <QPointF>

class QWidget;

// One shadow under a box: colour (with its opacity), offset, blur radius and spread.
struct BoxShadow {
    QColor color;
    QPointF offset;
    qreal blurRadius = 0;
    qreal spreadRadius = 0;
};

// The brightness-dependent colours every screen draws with. Each function answers for the
// theme in effect where `context` stands, so a subtree themed dark inside a light window
// gets the dark colours.
class AppPalette {
public:
    AppPalette() = delete;

    struct Colors {
        QColor bg;             // page background
        QColor surface;        // cards, sheets, bars
        QColor surfaceAlt;     // recessed surface: tiles and boxes inside cards, field fill
        QColor text;           // main text
        QColor muted;          // secondary text
        QColor border;         // outlines and dividers
        QColor primaryAccent;  // icons and highlights
        QColor brandRed;       // brand highlight (teal in both modes)
    };
    static const Colors& colors(bool dark);

    // Dark when the theme in effect at `context` is dark. A null context asks the application.
    static bool isDark(const QWidget* context);

    static QColor bg(const QWidget* context);
    static QColor surface(const QWidget* context);
    static QColor surfaceAlt(const QWidget* context);
    static QColor text(const QWidget* context);
    static QColor muted(const QWidget* context);
    static QColor border(const QWidget* context);
    static QColor primaryAccent(const QWidget* context);
    static QColor brandRed(const QWidget* context);
    // The red of negative amounts, overdue and to-pay figures (0xFFBE123C in both themes).
    static QColor danger(const QWidget* context);

    // The fixed tones of list cards: money in and out on payment tiles, and the kind, IRN and
    // e-way pills of document cards. Lifted on a dark surface so they stay readable.
    enum class CardTone { MoneyIn, MoneyOut, DocKind, Irn, EWay };
    static QColor cardTone(CardTone tone, const QWidget* context);

    // Always exactly one shadow; callers add none of their own.
    static QList<BoxShadow> cardShadow(const QWidget* context);
    static QList<BoxShadow> cardShadow(bool dark);

    // `color` with its opacity set to `opacity` (0 to 1).
    static QColor withOpacity(const QColor& color, qreal opacity);
    // `from` moved the fraction `t` of the way towards `to`, alpha included.
    static QColor lerp(const QColor& from, const QColor& to, qreal t);
};
