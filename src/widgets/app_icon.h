#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>

class QPainter;

// The line icons the shared components draw, painted as vectors so that they take any colour.
enum class AppIcon {
    None,
    CheckCircle,   // check mark in a circle, outlined
    Clock,
    ErrorCircle,   // exclamation mark in a circle, outlined
    Warning,       // warning triangle
    Add,
    Cloud,
    Sync,
    Inbox,
    Receipt,
    Wallet,
    TrendingUp,
    Cart,
    People,
    ArrowDown,
    ArrowUp,
    Insights,
    Book,
    ShoppingBag,
    Verified,
    Chat,
    Print,
    Inventory,
};

class AppIcons {
public:
    AppIcons() = delete;

    // Draws `icon` filling the square `box` in `color`; AppIcon::None draws nothing.
    static void paint(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color);
    // The icon as a QIcon for buttons and actions.
    static QIcon icon(AppIcon icon, const QColor& color, int size = 24);
};
