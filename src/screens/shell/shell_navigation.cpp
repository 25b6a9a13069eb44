/*
 * Turns a width into a shell layout and a navigation index into a bottom-bar destination.
 */
#include "screens/shell/shell_navigation.h"

ShellLayout shellLayoutForWidth(double width) {
    // Each limit belongs to the wider layout: 699.5 is Compact, 700 is Rail and 1100 is Sidebar.
    if (width < ShellBreakpoints::rail) return ShellLayout::Compact;
    if (width < ShellBreakpoints::sidebar) return ShellLayout::Rail;
    return ShellLayout::Sidebar;
}

const std::vector<CompactDestination>& compactDestinations() {
    // The first four must stay in module order, as compactDestinationFor() passes 0 to 3 through
    // unchanged.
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
