/*
 * Answers whether a staff member may take an action. Both hasPermission overloads end in one test:
 * permissionKeyText turns the enum value into its stored text, and that text is looked up in the
 * member's permissions.
 */
#include "state/permissions.h"

#include "models/staff_member.h"
#include "state/app_store.h"

// The switch has no default, so compilers that check enum switches can warn when a new
// PermissionKey lacks its text here.
QLatin1String permissionKeyText(PermissionKey key) {
    switch (key) {
    case PermissionKey::CreateSales: return PermissionKeys::createSales;
    case PermissionKey::CreatePurchases: return PermissionKeys::createPurchases;
    case PermissionKey::PosBilling: return PermissionKeys::posBilling;
    case PermissionKey::EditPrices: return PermissionKeys::editPrices;
    case PermissionKey::DeleteDocs: return PermissionKeys::deleteDocs;
    case PermissionKey::ViewReports: return PermissionKeys::viewReports;
    case PermissionKey::ViewProfit: return PermissionKeys::viewProfit;
    case PermissionKey::ManageParties: return PermissionKeys::manageParties;
    case PermissionKey::ManageItems: return PermissionKeys::manageItems;
    case PermissionKey::ManageBanking: return PermissionKeys::manageBanking;
    case PermissionKey::ExportData: return PermissionKeys::exportData;
    case PermissionKey::ManageSettings: return PermissionKeys::manageSettings;
    case PermissionKey::ManageStaff: return PermissionKeys::manageStaff;
    }
    // Reached only by a value that is none of the enumerators; it gives an empty text.
    return {};
}

bool hasPermission(const StaffMember& member, PermissionKey key) {
    return member.permissions.contains(permissionKeyText(key));
}

// Dereferences activeStaff directly, so this relies on the store giving a member even when no
// staff are stored.
bool hasPermission(const AppStore& store, PermissionKey key) {
    // The store's active member: the one the settings name, else the first member, else the
    // built-in owner.
    return hasPermission(*store.activeStaff(), key);
}
