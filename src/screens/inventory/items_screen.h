#pragma once
#include <QWidget>
#include <optional>

#include "screens/inventory/app_store_inventory_backend.h"
#include "screens/inventory/inventory_lists.h"

class AppStore;
class EmptyStateView;
class HostServices;
class ItemCardDelegate;
class ModalOverlay;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// The inventory module: the header with its figures and actions, and the four tabs over the
// active firm's catalogue. It keeps only the first tab's filters; the lists follow the store.
class ItemsScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { ItemsTab, GodownsTab, BatchesTab, PricesTab };

    ItemsScreen(AppStore& store, HostServices& host, QWidget* parent = nullptr);

    InventoryItemList& itemList() { return list_; }
    void showTab(Tab tab);
    Tab currentTab() const;

    // The entries of an item card's menu, in order; none for a member who may not manage items.
    QStringList itemMenuEntries() const;
    // Builds the menu of one listed item (null when it offers nothing); the caller shows it.
    QMenu* itemMenu(int listedRow);

    ModalOverlay* openItemEditor(const std::optional<InventoryItem>& item = std::nullopt);
    ModalOverlay* openStockAdjustDialog(const InventoryItem& item);
    ModalOverlay* openAddBatchOrSerialDialog(const InventoryItem& item);
    // Asks before the item goes; it is deleted only on the question's "Delete".
    ModalOverlay* askToDeleteItem(const InventoryItem& item);
    // Prints the items listed now; the host's message when printing failed, else empty.
    QString printRateList();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildItemsTab();
    QWidget* buildGodownsTab();
    QWidget* buildBatchesTab();
    QWidget* buildPricesTab();
    void refresh();
    void rebuildChips();
    void updateEmptyStates();
    void chooseCategory(const QString& category);

    AppStore& store_;
    HostServices& host_;
    AppStoreInventoryBackend backend_;
    InventoryItemList list_;

    QVBoxLayout* column_ = nullptr;
    QLabel* summary_ = nullptr;
    QHBoxLayout* titleRow_ = nullptr;
    QWidget* badge_ = nullptr;
    int badgeCount_ = -1;
    QPushButton* printButton_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;

    QLineEdit* search_ = nullptr;
    QHBoxLayout* chips_ = nullptr;
    QStringList chipKeys_;
    QStackedWidget* itemsStack_ = nullptr;
    QListView* itemsView_ = nullptr;
    ItemCardDelegate* cardDelegate_ = nullptr;
    EmptyStateView* noMatches_ = nullptr;
    EmptyStateView* noItems_ = nullptr;

    QVBoxLayout* movementsHeaderHost_ = nullptr;
    QWidget* movementsHeader_ = nullptr;
    int movementsCount_ = -1;
    QStackedWidget* movementsStack_ = nullptr;
    QStackedWidget* batchesStack_ = nullptr;
    QStackedWidget* pricesStack_ = nullptr;
    EmptyStateView* noPriceMatches_ = nullptr;
    EmptyStateView* noPriceItems_ = nullptr;
    // The models of the tabs that compute their rows only while shown.
    std::vector<TableModelBase*> followers_;
};

// The module's entry for the shell.
QWidget* createItemsScreen(AppStore& store, QWidget* parent);
