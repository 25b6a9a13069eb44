#pragma once
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>

#include "state/online_store_books.h"

class AppStore;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class EmptyStateView;
template <class T>
class RecordTableModel;
struct OnlineOrder;

// The catalogue cells of the storefront preview, with each item's quantity in the test cart.
class CatalogueModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1, QtyRole };
    using QAbstractListModel::QAbstractListModel;
    void setRows(OnlineStoreBooks::Items items, std::vector<OnlineStoreBooks::CartEntry> cart);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    const InventoryItem& item(int row) const { return *items_[std::size_t(row)]; }

private:
    OnlineStoreBooks::Items items_;
    std::vector<OnlineStoreBooks::CartEntry> cart_;
};

// Draws a catalogue cell and turns presses on its cart control into `changeQty`.
class CatalogueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    enum class Control { None, Add, Minus, Plus };
    static QRect controlRect(const QRect& cell, Control control);
    // Where the category pill goes in a cell; empty for an item without a category.
    static QRect categoryPillRect(const QRect& cell, const QString& category, const QFont& cellFont);
    static QFont smallFont(const QFont& cellFont);
    void setCellSize(QSize size) { cellSize_ = size; }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return cellSize_; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
signals:
    void changeQty(int row, int delta);

private:
    QSize cellSize_{300, 158};
};

// Where the parts of one online order's card go in its row.
struct OrderCardGeometry {
    QRect card, number, pill, customer, summary, convert;
};

// Draws an online order as its card: number and status pill, the customer, "N items • ₹total",
// and its own "Convert to Invoice" while it is not converted. Every card has the one height its
// width calls for.
class OrderCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int gap = 10;
    // Below this inner width the button goes under the texts.
    static constexpr int wideFrom = 460;
    using Lookup = std::function<const OnlineOrder*(int row)>;

    OrderCardDelegate(QListView* view, Lookup lookup, std::function<bool()> mayConvert);
    OrderCardGeometry geometry(const QRect& rowRect, const OnlineOrder& order) const;
    static int cardHeight(int width);
    const OnlineOrder* orderAt(int row) const { return lookup_(row); }
    bool mayConvert() const { return mayConvert_(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    void convertPressed(int row);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QListView* view_;
    Lookup lookup_;
    std::function<bool()> mayConvert_;
};

// The order cards; Enter or Space on the current card presses its "Convert to Invoice".
class OrderCardList : public QListView {
    Q_OBJECT
public:
    OrderCardList(OrderCardDelegate::Lookup lookup, std::function<bool()> mayConvert, QWidget* parent = nullptr);
    OrderCardDelegate* cardDelegate() const { return delegate_; }
    OrderCardGeometry geometryOf(int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    OrderCardDelegate* delegate_;
};

// The online store module: storefront preview with a test cart, publishing, the shared catalogue
// text, the firm's online orders with their conversion into invoices, and the visiting card.
class OnlineStoreScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { PreviewTab, OrdersTab, CardTab };

    explicit OnlineStoreScreen(AppStore& store, QWidget* parent = nullptr);

    AppStore& appStore() const { return store_; }
    QTabBar* tabs() const { return tabs_; }
    const std::vector<OnlineStoreBooks::CartEntry>& cart() const { return cart_; }
    QString storeLinkText() const;
    QString category() const { return category_; }

    void setCategory(const QString& category);
    // Adds `delta` units of the item; at 0 it leaves the cart.
    void changeQty(const QString& itemId, int delta);
    void clearCart();
    void publish();
    void copyCatalogue();
    void openCustomerOrderCheckout();
    void openLiveStorefront();
    // Converts the order after it passed the check; a failing order shows why and stays.
    void convertOrder(const OnlineOrder& order);
    void showTab(Tab tab);
    OrderCardList* orderList() const { return ordersList_; }
    // Opens the orders tab with the order of `orderId` selected, as soon as it is in the books.
    void showOrder(const QString& orderId);
    QString currentOrderId() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void orderChips();
    QWidget* buildPreview();
    QWidget* buildOrders();
    QWidget* buildCard();
    void update();
    void updateChips();
    void updateGrid();
    void updateCard();
    void convertRow(int row);
    void selectWantedOrder();
    OnlineStoreBooks::Items allItems() const;

    AppStore& store_;
    QString search_;
    QString category_ = OnlineStoreBooks::allCategories;
    std::vector<OnlineStoreBooks::CartEntry> cart_;
    bool converting_ = false;
    QString wantedOrder_;

    QPushButton* publishButton_ = nullptr;
    QPushButton* browseButton_ = nullptr;
    QPushButton* copyButton_ = nullptr;
    QPushButton* checkoutButton_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QWidget* chipRow_ = nullptr;
    QStringList chips_;
    QStackedWidget* previewStack_ = nullptr;
    QListView* grid_ = nullptr;
    CatalogueModel* catalogue_ = nullptr;
    CatalogueDelegate* cells_ = nullptr;
    EmptyStateView* noMatch_ = nullptr;
    EmptyStateView* emptyStore_ = nullptr;
    QStackedWidget* ordersStack_ = nullptr;
    OrderCardList* ordersList_ = nullptr;
    RecordTableModel<OnlineOrder>* orders_ = nullptr;
    QLabel* monogram_ = nullptr;
    QLabel* cardName_ = nullptr;
    QLabel* cardTagline_ = nullptr;
    QLabel* cardDetails_ = nullptr;
    QLabel* cardLink_ = nullptr;
    class QrView* qr_ = nullptr;
};

// The store link as a QR code on a white ground.
class QrView : public QWidget {
    Q_OBJECT
public:
    explicit QrView(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};
