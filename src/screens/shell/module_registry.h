#pragma once
#include <QString>
#include <vector>

#include "state/access_rules.h"
#include "widgets/app_icon.h"

class AppStore;
class QWidget;

// The ten modules of the shell. The order is the navigation index order: a module's index is
// `navIndexOf(id)`, the value `AppStore::navIndex` holds while it is shown.
enum class ModuleId { Dashboard, Parties, Items, Sales, Pos, Purchases, CashBank, Reports, OnlineStore, Settings };

// Builds a module's view under `parent`, made anew whenever the module is chosen; nullptr while
// the module is not part of this build.
using ModuleFactory = QWidget* (*)(AppStore& store, QWidget* parent);

struct ModuleEntry {
    ModuleId id;
    QString label;
    QString railLabel;
    AppIcon icon;
    ModuleFactory create;
};

// Every module, in navigation index order.
const std::vector<ModuleEntry>& moduleEntries();
const ModuleEntry& moduleEntry(ModuleId id);

constexpr int navIndexOf(ModuleId id) { return static_cast<int>(id); }
// The module a navigation index shows: 0 to 8 as they are, anything else the settings.
ModuleId moduleForNavIndex(int navIndex);

// The action of opening the module, which the active member's permission keys decide.
GuardedAction openAction(ModuleId id);
bool mayOpen(const AppStore& store, ModuleId id);

// The module's own view, or the "This module is not available yet." page when its factory
// builds none. The view carries the module's navigation index as its "moduleIndex" property.
QWidget* createModuleView(ModuleId id, AppStore& store, QWidget* parent);

// The page shown in place of a module the active member may not open ("moduleLocked").
QWidget* createLockedModuleView(ModuleId id, AppStore& store, QWidget* parent);

// One factory per module, each in its module's folder (`screens/<module>/<module>_module.cpp`).
QWidget* createDashboardModule(AppStore& store, QWidget* parent);
QWidget* createPartiesModule(AppStore& store, QWidget* parent);
QWidget* createInventoryModule(AppStore& store, QWidget* parent);
QWidget* createSalesModule(AppStore& store, QWidget* parent);
QWidget* createPosModule(AppStore& store, QWidget* parent);
QWidget* createPurchasesModule(AppStore& store, QWidget* parent);
QWidget* createCashBankModule(AppStore& store, QWidget* parent);
QWidget* createReportsModule(AppStore& store, QWidget* parent);
QWidget* createOnlineStoreModule(AppStore& store, QWidget* parent);
QWidget* createSettingsModule(AppStore& store, QWidget* parent);
