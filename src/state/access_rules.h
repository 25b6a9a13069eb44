#pragma once
#include <optional>
#include <vector>

#include "state/permissions.h"

class AppStore;
struct StaffMember;

// Every action of the application that a permission key guards, and the few that stay open to
// every member.
enum class GuardedAction {
    // Modules of the shell (the dashboard and the settings are open to every member).
    OpenParties,
    OpenInventory,
    OpenSales,
    OpenPos,
    OpenPurchases,
    OpenCashBank,
    OpenReports,
    OpenOnlineStore,
    // Quick-create tiles, sidebar button and shortcuts.
    NewSaleInvoice,
    NewQuotation,
    PosQuickBill,
    PaymentIn,
    NewPurchaseBill,
    NewExpense,
    // Actions inside the modules.
    ChangePrices,
    DeleteDocument,
    ViewProfit,
    ExportData,
    RestoreData,  // a backup file or pasted text in place of the books
    ClearData,
    RestoreFromCloud,
    DeleteAccount,
    EditBusinessProfile,
    ChangeFeatures,
    ChangePrintSettings,
    AddStaff,
    // Open to every member, so that whoever holds the counter can always hand it back.
    SwitchUser,
    OpenDashboard,
    OpenSettings,
};

// One permission key and every action it guards.
struct PermissionRule {
    PermissionKey key;
    std::vector<GuardedAction> actions;
};

// The one table from each key to the actions it guards, in the keys' order. An action listed
// under no key is open to every member.
const std::vector<PermissionRule>& permissionTable();

// The key that guards the action, none when every member may take it.
std::optional<PermissionKey> requiredPermission(GuardedAction action);

// Whether the member may take the action.
bool mayTake(const StaffMember& member, GuardedAction action);
// Whether the store's active staff member may take the action.
bool mayTake(const AppStore& store, GuardedAction action);
