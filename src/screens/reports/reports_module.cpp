/*
 * Builds the page for the reports module: a locked notice when the staff member may not view
 * reports, otherwise the reports screen with the member's profit and export rights.
 */
#include "screens/reports/reports_screen.h"
#include "screens/shell/module_registry.h"
#include "state/app_store.h"
#include "state/permissions.h"
#include "widgets/empty_state_view.h"

QWidget* createReportsModule(AppStore& store, QWidget* parent) {
    if (!hasPermission(store, PermissionKey::ViewReports)) {
        auto* page = new EmptyStateView(AppIcon::Lock, QStringLiteral("Reports"),
                                        QStringLiteral("Your staff role does not include viewing reports. Ask the owner "
                                                       "to allow it for your role."),
                                        std::nullopt, {}, parent);
        page->setObjectName(QStringLiteral("reportsNotAllowed"));
        return page;
    }
    // Both rights are read once, here. The screen keeps its own copy, so a right changed later
    // takes effect when the module is created again.
    const ReportAccess access{.viewProfit = hasPermission(store, PermissionKey::ViewProfit),
                              .exportData = hasPermission(store, PermissionKey::ExportData)};
    return new ReportsScreen(store, access, parent);
}
