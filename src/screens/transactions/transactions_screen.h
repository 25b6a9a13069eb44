#pragma once
#include <QWidget>
#include <vector>

#include "screens/transactions/transactions_model.h"
#include "state/record_table.h"
#include "state/records.h"

class AppStore;
class DocumentCard;
class EmptyStateView;
class QBoxLayout;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TransactionLists;

// The sales list or the purchase list: the active firm's documents of the mode under its tabs,
// or its payments under the payment tab, searched by number, party or kind, with the card of the
// chosen document and its actions.
class TransactionsScreen : public QWidget {
    Q_OBJECT
public:
    // Below this width the card sits under the list; from it, beside the list.
    static constexpr int sideCardWidth = 1100;
    static constexpr int narrowWidth = 700;
    static constexpr int searchWarmUpMs = 300;

    TransactionsScreen(AppStore& store, bool purchaseMode, QWidget* parent = nullptr);

    TransactionLists& lists() { return *lists_; }
    DocumentCard& card() { return *card_; }
    QTableView* documentTable() const { return documents_; }
    QTableView* paymentTable() const { return payments_; }
    void selectTab(TransactionTab tab);
    void setSearchText(const QString& text);
    // Shows the card of the document on this row of the list.
    void selectRow(int row);
    void runDueAutoBills();
    const QString& lastMessage() const { return lastMessage_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildHeader(QBoxLayout* column);
    void buildTabs(QBoxLayout* column);
    QTableView* makeTable(const char* name);
    void updateShown();
    void updateCard();
    void applyWidth();
    void refreshIcons();
    void showMessage(const QString& text);
    void openPaymentDialog();
    void openNewDocument();

    AppStore& store_;
    bool purchaseMode_;
    TransactionLists* lists_ = nullptr;
    QString lastMessage_;
    bool updateQueued_ = false;
    // The document whose card was last shown, to keep it shown when the rows are read again.
    RecordPtr<BusinessDocument> selected_;

    QPushButton* autoBills_ = nullptr;
    QPushButton* payment_ = nullptr;
    QPushButton* create_ = nullptr;
    QAction* searchIcon_ = nullptr;
    QLineEdit* search_ = nullptr;
    std::vector<QPushButton*> chips_;
    QBoxLayout* body_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTableView* documents_ = nullptr;
    QTableView* payments_ = nullptr;
    EmptyStateView* empty_ = nullptr;
    QWidget* emptyHost_ = nullptr;
    DocumentCard* card_ = nullptr;
    int layoutWidth_ = -1;
};
