/*
 * Builds the placeholder page for a navigation index and marks it with the number of the module it
 * stands for. The store is not used.
 */
#include "screens/shell/shell_modules.h"

#include "screens/shell/shell_navigation.h"
#include "widgets/empty_state_view.h"

namespace {

QWidget* notAvailable(int module, QWidget* parent) {
    const NavEntry& entry = navEntries()[std::size_t(module)];
    auto* view = new EmptyStateView(entry.icon, entry.label, QStringLiteral("This module is not available yet."),
                                    std::nullopt, {}, parent);
    view->setObjectName(QStringLiteral("moduleNotAvailable"));
    return view;
}

}  // namespace

QWidget* createModuleView(int navIndex, AppStore&, QWidget* parent) {
    const int module = moduleForNavIndex(navIndex);
    QWidget* view = notAvailable(module, parent);
    // Holds the module the index was mapped to, not the index as passed in.
    view->setProperty("moduleIndex", module);
    return view;
}
