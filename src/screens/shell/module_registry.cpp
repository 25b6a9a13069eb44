#include "screens/shell/module_registry.h"

#include "widgets/empty_state_view.h"

const std::vector<ModuleEntry>& moduleEntries() {
    static const std::vector<ModuleEntry> entries{
        {ModuleId::Dashboard, QStringLiteral("Dashboard"), QStringLiteral("Dashboard"), AppIcon::Dashboard,
         &createDashboardModule},
        {ModuleId::Parties, QStringLiteral("Parties"), QStringLiteral("Parties"), AppIcon::People, &createPartiesModule},
        {ModuleId::Items, QStringLiteral("Inventory"), QStringLiteral("Inventory"), AppIcon::Inventory,
         &createInventoryModule},
        {ModuleId::Sales, QStringLiteral("Sales & Bills"), QStringLiteral("Sales"), AppIcon::Receipt, &createSalesModule},
        {ModuleId::Pos, QStringLiteral("POS Terminal"), QStringLiteral("POS"), AppIcon::CashRegister, &createPosModule},
        {ModuleId::Purchases, QStringLiteral("Purchase & Exp"), QStringLiteral("Purchase"), AppIcon::ShoppingBag,
         &createPurchasesModule},
        {ModuleId::CashBank, QStringLiteral("Cash & Bank"), QStringLiteral("Cash"), AppIcon::Bank, &createCashBankModule},
        {ModuleId::Reports, QStringLiteral("Reports & GST"), QStringLiteral("Reports"), AppIcon::Analytics,
         &createReportsModule},
        {ModuleId::OnlineStore, QStringLiteral("Online Store"), QStringLiteral("Online"), AppIcon::Storefront,
         &createOnlineStoreModule},
        {ModuleId::Settings, QStringLiteral("Settings"), QStringLiteral("Settings"), AppIcon::Tune,
         &createSettingsModule},
    };
    return entries;
}

const ModuleEntry& moduleEntry(ModuleId id) { return moduleEntries()[std::size_t(navIndexOf(id))]; }

ModuleId moduleForNavIndex(int navIndex) {
    return navIndex >= 0 && navIndex <= 8 ? static_cast<ModuleId>(navIndex) : ModuleId::Settings;
}

QWidget* createModuleView(ModuleId id, AppStore& store, QWidget* parent) {
    const ModuleEntry& entry = moduleEntry(id);
    QWidget* view = entry.create ? entry.create(store, parent) : nullptr;
    if (!view) {
        view = new EmptyStateView(entry.icon, entry.label, QStringLiteral("This module is not available yet."),
                                  std::nullopt, {}, parent);
        view->setObjectName(QStringLiteral("moduleNotAvailable"));
    }
    view->setProperty("moduleIndex", navIndexOf(id));
    return view;
}
