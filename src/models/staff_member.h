#pragma once
#include <QString>
#include <QStringList>

#include "utils/json_io.h"

// The keys that guard the actions a staff member may take.
namespace PermissionKey {
inline const QString createSales = QStringLiteral("create_sales");
inline const QString createPurchases = QStringLiteral("create_purchases");
inline const QString posBilling = QStringLiteral("pos_billing");
inline const QString editPrices = QStringLiteral("edit_prices");
inline const QString deleteDocs = QStringLiteral("delete_docs");
inline const QString viewReports = QStringLiteral("view_reports");
inline const QString viewProfit = QStringLiteral("view_profit");
inline const QString manageParties = QStringLiteral("manage_parties");
inline const QString manageItems = QStringLiteral("manage_items");
inline const QString manageBanking = QStringLiteral("manage_banking");
inline const QString exportData = QStringLiteral("export_data");
inline const QString manageSettings = QStringLiteral("manage_settings");
inline const QString manageStaff = QStringLiteral("manage_staff");
}  // namespace PermissionKey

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
