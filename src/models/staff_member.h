#pragma once
#include <QString>
#include <QStringList>

#include "utils/json_io.h"

// The keys that guard the actions a staff member may take (constant, so usable during static start-up).
namespace PermissionKeys {
inline constexpr QLatin1String createSales{"create_sales"};
inline constexpr QLatin1String createPurchases{"create_purchases"};
inline constexpr QLatin1String posBilling{"pos_billing"};
inline constexpr QLatin1String editPrices{"edit_prices"};
inline constexpr QLatin1String deleteDocs{"delete_docs"};
inline constexpr QLatin1String viewReports{"view_reports"};
inline constexpr QLatin1String viewProfit{"view_profit"};
inline constexpr QLatin1String manageParties{"manage_parties"};
inline constexpr QLatin1String manageItems{"manage_items"};
inline constexpr QLatin1String manageBanking{"manage_banking"};
inline constexpr QLatin1String exportData{"export_data"};
inline constexpr QLatin1String manageSettings{"manage_settings"};
inline constexpr QLatin1String manageStaff{"manage_staff"};
}  // namespace PermissionKeys

// One user of the application, shared by every firm of the data set.
struct StaffMember {
    QString id;
    QString name;
    QString phone;
    QString role;
    QString pin;  // kept as entered: backups and cloud rows carry it in this form
    bool isActive = false;
    QStringList permissions;

    // Every permission key, in the order the settings offer them.
    static const QStringList& allPermissions();
    // The PIN every member the system creates starts with (a build setting).
    static QString defaultPin();

    static StaffMember fromJson(const Json& j);  // throws RecordReadError naming the key
    Json toJson() const;
};
