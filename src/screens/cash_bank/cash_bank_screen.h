#pragma once
#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <memory>

#include "screens/cash_bank/cash_bank_model.h"

class AppStore;
class MoneyCardList;
class MoneyFormDialog;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The four tabs drawn in the palette: the chosen one in the text colour over an accent bar.
class MoneyTabBar : public QTabBar {
    Q_OBJECT
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString shownText(int index) const;
};

// The cash and bank module: the liquidity header, and the tabs of accounts, cheques, loans and
// reconciliation over the screen's model. It keeps only its tab selection.
class CashBankScreen : public QWidget {
    Q_OBJECT
public:
    explicit CashBankScreen(AppStore& store, QWidget* parent = nullptr);
    ~CashBankScreen() override;

    CashBankModel& model() const { return *model_; }
    QTabBar* tabs() const { return tabs_; }
    MoneyCardList* accountsList() const { return accountsList_; }
    MoneyCardList* chequesList() const { return chequesList_; }
    MoneyCardList* loansList() const { return loansList_; }
    MoneyCardList* reconciliationList() const { return reconciliationList_; }
    // The dialog opened last, for tests; null when none is open.
    MoneyFormDialog* openDialog() const;

    void openTransferDialog();
    void openAddBankDialog();
    void openCashAdjustDialog();
    void openAddChequeDialog();
    void openAddLoanDialog();
    void openRecordEmiDialog(const QString& loanId);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void paintIcons();
    void update();
    QWidget* buildPage(const QString& title, const QString& subtitle, QPushButton* action, MoneyCardList* list,
                       QWidget* empty);
    QWidget* emptyState(AppIcon icon, const QString& title, const QString& message, const QString& action,
                        void (CashBankScreen::*open)());
    void rebuildEmptyStates();
    void onAction(MoneyCardList* list, int row);

    std::shared_ptr<CashBankBackend> backend_;
    std::unique_ptr<CashBankModel> model_;
    QLabel* liquidity_ = nullptr;
    QPushButton* transferButton_ = nullptr;
    QPushButton* addBankButton_ = nullptr;
    QPushButton* addChequeButton_ = nullptr;
    QPushButton* addLoanButton_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QScrollArea* tabScroll_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* chequesStack_ = nullptr;
    QStackedWidget* loansStack_ = nullptr;
    MoneyCardList* accountsList_ = nullptr;
    MoneyCardList* chequesList_ = nullptr;
    MoneyCardList* loansList_ = nullptr;
    MoneyCardList* reconciliationList_ = nullptr;
    QPointer<MoneyFormDialog> dialog_;
    bool emptyStatesOffer_ = false;
};
