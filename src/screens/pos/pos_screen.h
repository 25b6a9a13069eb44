#pragma once
#include <QWidget>
#include <memory>

#include "screens/pos/app_store_pos_backend.h"
#include "screens/pos/pos_model.h"

class AppStore;
class PosCatalogModel;
class PosCartModel;
class PosChipModel;
class PosCatalogView;
class PosListView;
class PosQrView;
class EmptyStateView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QButtonGroup;
class QVBoxLayout;


// The point-of-sale counter: the catalogue with its scan field and category chips beside the
// cart panel, or the two as tabs below 880 wide. Everything it decides is PosModel's.
class PosScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int tabsBelow = 880;
    static constexpr int cartPanelWidth = 380;

    explicit PosScreen(AppStore& store, QWidget* parent = nullptr);
    ~PosScreen() override;

    PosModel& model() { return *model_; }
    bool showsTabs() const { return tabs_; }
    // 0: the catalogue, 1: the cart; what shows below 880 wide.
    void showTab(int tab);
    // The last transient message this screen showed.
    const QString& lastMessage() const { return lastMessage_; }

    // "Save Bill" (false) and "Bill & Thermal Print" (true).
    void checkout(bool print);
    // Everything shown follows the model and the store; the lists reset only when their rows changed.
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildCatalogue();
    QWidget* buildCart();
    void wireFocusOrder();
    void applyWidth(int width);

    // The tiles for the search and category; the chips change only with the items or the choice.
    void refreshCatalogue();
    void refreshCart();
    void refreshCustomers();
    void afterAdd();
    void showMessage(const QString& text);

    AppStore& store_;
    AppStorePosBackend backend_;
    std::unique_ptr<PosModel> model_;
    bool tabs_ = false;
    bool refreshing_ = false;
    QString lastMessage_;

    PosCatalogModel* catalogueModel_ = nullptr;
    PosChipModel* chipModel_ = nullptr;
    PosCartModel* cartModel_ = nullptr;

    QWidget* tabRow_ = nullptr;
    QPushButton* gridTab_ = nullptr;
    QPushButton* cartTab_ = nullptr;
    QVBoxLayout* page_ = nullptr;
    int tab_ = 0;
    QWidget* catalogue_ = nullptr;
    QWidget* cartPanel_ = nullptr;
    QLineEdit* search_ = nullptr;
    QPushButton* resume_ = nullptr;
    PosListView* chips_ = nullptr;
    QStackedWidget* catalogueStack_ = nullptr;
    PosCatalogView* grid_ = nullptr;
    EmptyStateView* noMatches_ = nullptr;
    EmptyStateView* noItems_ = nullptr;

    QPushButton* hold_ = nullptr;
    QPushButton* clear_ = nullptr;
    QComboBox* customer_ = nullptr;
    QStackedWidget* cartStack_ = nullptr;
    PosListView* cartList_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QLabel* discountHint_ = nullptr;
    QComboBox* payMode_ = nullptr;
    QWidget* splitRow_ = nullptr;
    QLineEdit* splitCash_ = nullptr;
    QLineEdit* splitUpi_ = nullptr;
    QLabel* splitHint_ = nullptr;
    QWidget* qrRow_ = nullptr;
    PosQrView* qr_ = nullptr;
    QLabel* qrText_ = nullptr;
    QLabel* payableTitle_ = nullptr;
    QLabel* payable_ = nullptr;
    QPushButton* saveBill_ = nullptr;
    QPushButton* billPrint_ = nullptr;
    QLabel* noBilling_ = nullptr;
    QStringList customerIds_;
};
