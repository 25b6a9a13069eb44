#include "screens/shell/shell_navigation.h"

ShellLayout shellLayoutForWidth(double width) {
    if (width < ShellBreakpoints::rail) return ShellLayout::Compact;
    if (width < ShellBreakpoints::sidebar) return ShellLayout::Rail;
    return ShellLayout::Sidebar;
}

const std::vector<NavEntry>& navEntries() {
    static const std::vector<NavEntry> entries = [] {
        const std::vector<std::pair<QString, AppIcon>> base{
            {QStringLiteral("Dashboard"), AppIcon::Dashboard},
            {QStringLiteral("Parties"), AppIcon::People},
            {QStringLiteral("Inventory"), AppIcon::Inventory},
            {QStringLiteral("Sales & Bills"), AppIcon::Receipt},
            {QStringLiteral("POS Terminal"), AppIcon::CashRegister},
            {QStringLiteral("Purchase & Exp"), AppIcon::ShoppingBag},
            {QStringLiteral("Cash & Bank"), AppIcon::Bank},
            {QStringLiteral("Reports & GST"), AppIcon::Analytics},
            {QStringLiteral("Online Store"), AppIcon::Storefront},
            {QStringLiteral("Settings"), AppIcon::Tune},
        };
        std::vector<NavEntry> out;
        for (const auto& [label, icon] : base) out.push_back({label, label.section(QLatin1Char(' '), 0, 0), icon});
        return out;
    }();
    return entries;
}

int moduleForNavIndex(int navIndex) { return navIndex >= 0 && navIndex <= 8 ? navIndex : nav::settings; }

const std::vector<CompactDestination>& compactDestinations() {
    static const std::vector<CompactDestination> destinations{
        {QStringLiteral("Home"), AppIcon::Dashboard},
        {QStringLiteral("Parties"), AppIcon::People},
        {QStringLiteral("Items"), AppIcon::Inventory},
        {QStringLiteral("Billing"), AppIcon::Receipt},
        {QStringLiteral("More"), AppIcon::Grid},
    };
    return destinations;
}

int compactDestinationFor(int navIndex) {
    return navIndex >= 0 && navIndex <= 3 ? navIndex : compactMoreDestination;
}
