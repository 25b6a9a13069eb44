/*
 * Ties each module to its texts, icon, factory and permission action, and builds the page shown
 * for it. A module's enum value is at once its navigation index and its place in the table, so
 * lookups go straight by position. A caller asks mayOpen() first and then picks createModuleView()
 * or createLockedModuleView(), since neither of them checks permission itself. Both mark their
 * page with the same "moduleIndex" property.
 */
#include "screens/shell/module_registry.h"

#include "state/app_store.h"
#include "widgets/empty_state_view.h"

// Built on the first call and kept until the program ends, so references to entries stay valid.
// The rows must follow the enum order, because moduleEntry() finds a row by position and not by
// its id.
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
    // 8 is OnlineStore, the last module before Settings, so 9, -1 and 40 all give Settings. A
    // module added to the enum needs this limit moved too.
    return navIndex >= 0 && navIndex <= 8 ? static_cast<ModuleId>(navIndex) : ModuleId::Settings;
}

// There is no default label, so a compiler that checks enum switches can point out a module
// missing here. Settings leaves the switch and takes the final return.
GuardedAction openAction(ModuleId id) {
    switch (id) {
    case ModuleId::Dashboard: return GuardedAction::OpenDashboard;
    case ModuleId::Parties: return GuardedAction::OpenParties;
    case ModuleId::Items: return GuardedAction::OpenInventory;
    case ModuleId::Sales: return GuardedAction::OpenSales;
    case ModuleId::Pos: return GuardedAction::OpenPos;
    case ModuleId::Purchases: return GuardedAction::OpenPurchases;
    case ModuleId::CashBank: return GuardedAction::OpenCashBank;
    case ModuleId::Reports: return GuardedAction::OpenReports;
    case ModuleId::OnlineStore: return GuardedAction::OpenOnlineStore;
    case ModuleId::Settings: break;
    }
    // Every member reaches the settings, where "Switch User" hands the counter back.
    return GuardedAction::OpenSettings;
}

bool mayOpen(const AppStore& store, ModuleId id) { return mayTake(store, openAction(id)); }

QWidget* createModuleView(ModuleId id, AppStore& store, QWidget* parent) {
    const ModuleEntry& entry = moduleEntry(id);
    // A null factory pointer and a factory that returns nullptr both end in the placeholder page.
    QWidget* view = entry.create ? entry.create(store, parent) : nullptr;
    if (!view) {
        view = new EmptyStateView(entry.icon, entry.label, QStringLiteral("This module is not available yet."),
                                  std::nullopt, {}, parent);
        view->setObjectName(QStringLiteral("moduleNotAvailable"));
    }
    view->setProperty("moduleIndex", navIndexOf(id));
    return view;
}

QWidget* createLockedModuleView(ModuleId id, AppStore& store, QWidget* parent) {
    const ModuleEntry& entry = moduleEntry(id);
    // The button's callback keeps this pointer, so the store must outlive the page.
    AppStore* st = &store;
    auto* view = new EmptyStateView(
        entry.icon, entry.label,
        QStringLiteral("Your role does not include this module. Use \"Switch User\" under Settings, Staff & Roles "
                       "to hand over to a member who may open it."),
        QStringLiteral("Open Settings"), [st] { st->setNavIndex(navIndexOf(ModuleId::Settings)); }, parent);
    view->setObjectName(QStringLiteral("moduleLocked"));
    view->setProperty("moduleIndex", navIndexOf(id));
    return view;
}
