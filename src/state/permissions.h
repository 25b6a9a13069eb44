#pragma once
#include <QLatin1String>
#include <array>

class AppStore;
struct StaffMember;

// The actions a staff member may be allowed, in the order the settings offer them.
enum class PermissionKey {
    CreateSales,
    CreatePurchases,
    PosBilling,
    EditPrices,
    DeleteDocs,
    ViewReports,
    ViewProfit,
    ManageParties,
    ManageItems,
    ManageBanking,
    ExportData,
    ManageSettings,
    ManageStaff,
};

inline constexpr std::array<PermissionKey, 13> allPermissionKeys{
    PermissionKey::CreateSales,   PermissionKey::CreatePurchases, PermissionKey::PosBilling,
    PermissionKey::EditPrices,    PermissionKey::DeleteDocs,      PermissionKey::ViewReports,
    PermissionKey::ViewProfit,    PermissionKey::ManageParties,   PermissionKey::ManageItems,
    PermissionKey::ManageBanking, PermissionKey::ExportData,      PermissionKey::ManageSettings,
    PermissionKey::ManageStaff,
};

// The key as a staff member's "permissions" list holds it: "create_sales" ... "manage_staff".
QLatin1String permissionKeyText(PermissionKey key);

// Whether the member's permissions hold the key.
bool hasPermission(const StaffMember& member, PermissionKey key);
// Whether the active staff member may take the action. Without any staff member the built-in
// owner is active, who holds every key.
bool hasPermission(const AppStore& store, PermissionKey key);
