#pragma once
#include <QAbstractListModel>
#include <QRgb>
#include <QSet>
#include <QString>
#include <vector>

#include "screens/cash_bank/cash_bank_backend.h"
#include "widgets/app_icon.h"

// One card of the cash and bank lists: what it shows and which action it offers.
struct MoneyCardRow {
    enum class Action { None, AdjustCash, ClearCheque, RecordEmi };
    enum class Pill { None, DocStatus, Reconciled, Pending };

    QString id;  // the account ("cash" for the drawer), cheque, loan or payment id
    AppIcon icon = AppIcon::None;
    QRgb iconColor = 0;
    QString title;
    QString subtitle;  // may hold a line break
    QString caption;   // above the amount, may be empty
    QString amount;
    QRgb amountColor = 0;  // 0 for the text colour
    Pill pill = Pill::None;
    QString status;  // the cheque status the pill stands for
    Action action = Action::None;
    QString actionLabel;
    bool checkable = false;
    bool checked = false;
    bool checkEnabled = true;  // the box may be changed

    bool operator==(const MoneyCardRow&) const = default;
};

// The rows of one list. A view sees them a page at a time: the first `pageSize` rows, then one
// more page each time it scrolls to the end (fetchMore), so that a list of tens of thousands of
// payments is laid out and measured only as far as someone looks. New rows replace the old ones
// by the rows that differ: inserted, removed or changed, never a reset.
class MoneyCardListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int pageSize = 200;

    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<MoneyCardRow> rows);
    const MoneyCardRow& row(int i) const { return rows_[std::size_t(i)]; }
    // Every row, also those not fetched yet.
    const std::vector<MoneyCardRow>& rows() const { return rows_; }

    // The rows fetched so far.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::vector<MoneyCardRow> rows_;
    int shown_ = 0;
    bool changing_ = false;
};

// What the cash and bank screen shows and decides: the header figure, the tab labels, the four
// lists as item models, which actions are offered, and the two actions taken on a row.
class CashBankModel : public QObject {
    Q_OBJECT
public:
    static inline const QString title = QStringLiteral("Cash, Bank, Cheques & Loans");

    explicit CashBankModel(CashBankBackend& backend, QObject* parent = nullptr);

    CashBankBackend& backend() const { return backend_; }

    QString liquidityText() const;  // "Total Liquidity: ₹15,000.00"
    QString chequesTabLabel() const;
    QString loansTabLabel() const;
    bool mayManage() const { return mayManage_; }
    // A transfer needs a bank account on one side at least.
    bool transferAvailable() const { return !backend_.bankAccounts().empty(); }

    MoneyCardListModel* accounts() { return &accounts_; }
    MoneyCardListModel* cheques() { return &cheques_; }
    MoneyCardListModel* loans() { return &loans_; }
    MoneyCardListModel* reconciliation() { return &reconciliation_; }

    // Marks the cheque cleared once: a second press before the store's change arrives, or on a
    // cheque already cleared, does nothing. Returns whether the store was asked.
    bool clearCheque(const QString& chequeId);
    // Flips the payment's reconciled flag.
    bool toggleReconciled(const QString& paymentId);

    // Reads the store again; lists whose rows are unchanged stay as they are.
    void refresh();

    // The loan's rate as the loan card prints it: shortest form, one decimal at least.
    static QString rateText(double rate);

signals:
    // The header figure, the tab labels or the offered actions may have changed.
    void changed();

private:
    std::vector<MoneyCardRow> accountRows() const;
    std::vector<MoneyCardRow> chequeRows() const;
    std::vector<MoneyCardRow> loanRows() const;
    std::vector<MoneyCardRow> reconciliationRows(const RecordView<PaymentRecord>& payments) const;

    CashBankBackend& backend_;
    bool mayManage_ = false;
    QSet<QString> clearing_;  // cheques asked to clear whose change has not arrived yet
    MoneyCardListModel accounts_;
    MoneyCardListModel cheques_;
    MoneyCardListModel loans_;
    MoneyCardListModel reconciliation_;
    // What the reconciliation cards were built from: they are built again only when the payments
    // or the permission changed, not on every change of the books.
    RecordView<PaymentRecord> reconciledFrom_;
    bool reconciledMayManage_ = false;
    bool reconciledBuilt_ = false;
};
