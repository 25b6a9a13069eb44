#pragma once
#include <QPointer>
#include <QWidget>
#include <optional>

#include "screens/shell/module_registry.h"
#include "screens/shell/shell_navigation.h"

class AppStore;
class QPushButton;
class QShortcut;
class QVBoxLayout;
class ResumeWatcher;
class ShellHeader;
class ShellNavStrip;
class ShellSidebar;

// The frame around every module once the data set is onboarded: header, navigation in one of
// three layouts by width, the module of the store's navigation index, the keyboard shortcuts
// and the new-online-order notices. It keeps no business data and changes data only through
// the store.
class AppShell : public QWidget {
    Q_OBJECT
public:
    explicit AppShell(AppStore& store, QWidget* parent = nullptr);
    ~AppShell() override;

    ShellLayout layoutMode() const { return layout_; }
    bool sidebarCollapsed() const { return sidebarCollapsed_; }
    // The module view shown now; replaced only when the navigation index changes.
    QWidget* moduleView() const { return module_; }
    std::optional<ModuleId> shownModule() const { return shownModule_; }

    ShellHeader* header() const { return header_; }
    ShellSidebar* sidebar() const { return sidebar_; }
    ShellNavStrip* rail() const { return rail_; }
    ShellNavStrip* bottomBar() const { return bottomBar_; }
    QPushButton* floatingButton() const { return fab_; }

    void openGlobalSearch();
    void openQuickCreateSheet();
    void openMoreModulesSheet();
    void openFirmMenu();
    void openAddFirmDialog();
    void runSync();
    // The notice of a new online order; "View Order" opens the order of `orderId`.
    void showNewOrderNotice(const QString& text, const QString& orderId = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void applyLayout(ShellLayout layout);
    void showModule(ModuleId module);
    void placeFab();
    void newSaleInvoice();

    AppStore& store_;
    ShellLayout layout_ = ShellLayout::Sidebar;
    bool layoutApplied_ = false;
    bool sidebarCollapsed_ = false;
    bool focusTaken_ = false;
    std::optional<ModuleId> shownModule_;
    bool shownAllowed_ = false;

    ShellHeader* header_ = nullptr;
    ShellSidebar* sidebar_ = nullptr;
    ShellNavStrip* rail_ = nullptr;
    ShellNavStrip* bottomBar_ = nullptr;
    QWidget* moduleHost_ = nullptr;
    QVBoxLayout* moduleLayout_ = nullptr;
    QWidget* module_ = nullptr;
    QPushButton* fab_ = nullptr;
    ResumeWatcher* resume_ = nullptr;
};
