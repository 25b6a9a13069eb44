#pragma once
#include <QWidget>
#include <vector>

#include "screens/transactions/transactions_model.h"
#include "state/record_table.h"
#include "state/records.h"

class AppStore;
class DocumentActions;
class DocumentCardList;
class EmptyStateView;
class PaymentTileList;
class QBoxLayout;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TransactionLists;

// The sales list or the purchase list: the active firm's documents of the mode under its tabs as
// cards with their actions, or its payments under the payment tab as tiles, searched by number,
// party or kind.
class TransactionsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchWarmUpMs = 300;

    TransactionsScreen(AppStore& store, bool purchaseMode, QWidget* parent = nullptr);

    TransactionLists& lists() { return *lists_; }
    DocumentActions& actions() { return *actions_; }
    DocumentCardList* documentList() const { return documents_; }
    PaymentTileList* paymentList() const { return payments_; }
    void selectTab(TransactionTab tab);
    void setSearchText(const QString& text);
    // Makes the card on this row of the list the current one and scrolls it into view.
    void selectRow(int row);
    // The document of the current card; null when none.
    RecordPtr<BusinessDocument> currentDocument() const;
    void runDueAutoBills();
    const QString& lastMessage() const { return lastMessage_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildHeader(QBoxLayout* column);
    void buildTabs(QBoxLayout* column);
    void updateShown();
    void refreshIcons();
    void showMessage(const QString& text);
    void openPaymentDialog();
    void openNewDocument();

    AppStore& store_;
    bool purchaseMode_;
    TransactionLists* lists_ = nullptr;
    QString lastMessage_;
    bool updateQueued_ = false;
    // The document whose card was current, to keep it current when the rows are read again.
    RecordPtr<BusinessDocument> selected_;
    DocumentActions* actions_ = nullptr;

    QPushButton* autoBills_ = nullptr;
    QPushButton* payment_ = nullptr;
    QPushButton* create_ = nullptr;
    QAction* searchIcon_ = nullptr;
    QLineEdit* search_ = nullptr;
    std::vector<QPushButton*> chips_;
    QStackedWidget* stack_ = nullptr;
    DocumentCardList* documents_ = nullptr;
    PaymentTileList* payments_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QWidget* emptyHost_ = nullptr;
};
