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
    // The shell's navigation, header and actions.
    Dashboard,     // four tiles
    CashRegister,
    Bank,          // bank building
    Analytics,     // bar chart in a frame
    Storefront,
    Tune,          // sliders
    Grid,          // nine dots
    Search,        // magnifier
    DropDown,      // small downward triangle
    Sun,
    Moon,
    CloudDone,     // cloud with a check mark
    ChevronLeft,
    ChevronRight,
    ShieldCheck,
    ArrowDownLeft,
    RequestQuote,  // page with a rupee mark
    MoneyOff,      // banknote struck through
    Email,
    FolderOpen,
    Rocket,
    Person,
    Business,      // office building
    AddBusiness,   // building with a plus
    Lock,
    Close,
    ArrowDown,
    ArrowUp,
    Insights,
    Book,
    ShoppingBag,
    Verified,
    Chat,
    Print,
    Inventory,
    Calendar,
    Truck,
};

class AppIcons {
public:
    AppIcons() = delete;

    // Draws `icon` filling the square `box` in `color`; AppIcon::None draws nothing.
    static void paint(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color);
    // The same glyph with its closed shapes filled in, for a selected state.
    static void paintFilled(QPainter& painter, AppIcon icon, const QRectF& box, const QColor& color);
    // The icon as a QIcon for buttons and actions.
    static QIcon icon(AppIcon icon, const QColor& color, int size = 24);
};
