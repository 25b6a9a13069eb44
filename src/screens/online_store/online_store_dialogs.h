#pragma once
#include <QDialog>
#include <QStyledItemDelegate>
#include <optional>

#include "models/public_storefront.h"
#include "state/online_store_books.h"

class AppStore;
class OnlineStoreScreen;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class CatalogueModel;

// The test checkout: turns the screen's cart into a local online order of the active firm.
class TestCheckoutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TestCheckoutDialog(OnlineStoreScreen& screen);
    const OnlineStoreBooks::CheckoutDraft& draft() const { return draft_; }
    void placeOrder();

private:
    OnlineStoreScreen& screen_;
    OnlineStoreBooks::CheckoutDraft draft_;
    QString firmId_;
    QLabel* nameMessage_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QPushButton* place_ = nullptr;
    bool placing_ = false;
};

// Draws a live storefront item as a row: the name over "category • price", and at the right the
// minus button and the quantity while the item is in the cart, then the plus button.
class StorefrontRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    enum class Control { Minus, Plus };
    static constexpr int rowHeight = 58;
    static QRect controlRect(const QRect& row, Control control);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    using QStyledItemDelegate::QStyledItemDelegate;

signals:
    void changeQty(int row, int delta);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

// A published storefront loaded by slug from the backend, with a cart and a live customer order.
class LiveStorefrontDialog : public QDialog {
    Q_OBJECT
public:
    LiveStorefrontDialog(AppStore& store, QWidget* parent);
    void load();
    void placeLiveOrder();
    void changeQty(const QString& itemId, int delta);
    const std::optional<PublicStorefront>& storefront() const { return storefront_; }
    const std::vector<OnlineStoreBooks::CartEntry>& cart() const { return cart_; }
    QListView* itemList() const { return list_; }
    QString errorText() const;

private:
    void update();
    void setBusy(bool busy);

    AppStore& store_;
    std::optional<PublicStorefront> storefront_;
    std::vector<OnlineStoreBooks::CartEntry> cart_;
    bool busy_ = false;
    QLineEdit* slug_ = nullptr;
    QPushButton* load_ = nullptr;
    QLabel* error_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* heading_ = nullptr;
    QListView* list_ = nullptr;
    CatalogueModel* items_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QPlainTextEdit* address_ = nullptr;
    QPushButton* place_ = nullptr;
};

namespace OnlineStoreDialogs {
void openTestCheckout(OnlineStoreScreen* screen);
void openLiveStorefront(QWidget* parent, AppStore& store);
}  // namespace OnlineStoreDialogs
