#include "state/access_rules.h"

#include "models/staff_member.h"
#include "state/app_store.h"

const std::vector<PermissionRule>& permissionTable() {
    using A = GuardedAction;
    using K = PermissionKey;
    static const std::vector<PermissionRule> table{
        {K::CreateSales, {A::OpenSales, A::NewSaleInvoice, A::NewQuotation}},
        {K::CreatePurchases, {A::OpenPurchases, A::NewPurchaseBill, A::NewExpense}},
        {K::PosBilling, {A::OpenPos, A::PosQuickBill}},
        {K::EditPrices, {A::ChangePrices}},
        {K::DeleteDocs, {A::DeleteDocument}},
        {K::ViewReports, {A::OpenReports}},
        {K::ViewProfit, {A::ViewProfit}},
        {K::ManageParties, {A::OpenParties}},
        // The online store is the item catalogue put on show, with the orders it brings.
        {K::ManageItems, {A::OpenInventory, A::OpenOnlineStore}},
        // Money received goes to the cash drawer or a bank account.
        {K::ManageBanking, {A::OpenCashBank, A::PaymentIn}},
        {K::ExportData, {A::ExportData}},
        // Restoring, clearing or deleting the account replaces or erases the whole data set: the
        // owner's decision, as the settings are. Taking a copy out stays with export_data.
        {K::ManageSettings,
         {A::EditBusinessProfile, A::ChangeFeatures, A::ChangePrintSettings, A::RestoreData, A::ClearData,
          A::RestoreFromCloud, A::DeleteAccount}},
        {K::ManageStaff, {A::AddStaff}},
    };
    return table;
}

std::optional<PermissionKey> requiredPermission(GuardedAction action) {
    for (const PermissionRule& rule : permissionTable())
        for (const GuardedAction a : rule.actions)
            if (a == action) return rule.key;
    return std::nullopt;
}

bool mayTake(const StaffMember& member, GuardedAction action) {
    const auto key = requiredPermission(action);
    return !key || hasPermission(member, *key);
}

bool mayTake(const AppStore& store, GuardedAction action) {
    const auto key = requiredPermission(action);
    return !key || hasPermission(store, *key);
}
