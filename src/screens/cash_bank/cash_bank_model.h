#pragma once
#include <QAbstractListModel>
#include <QRgb>
#include <QSet>
#include <QString>
#include <memory>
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

// Where a long list's cards come from: one key per row (two rows with the same key show the same
// card, so a list of records can be followed by comparing pointers) and the card of a row, made
// only when someone looks at it.
class MoneyCardSource {
public:
    virtual ~MoneyCardSource() = default;
    virtual std::size_t size() const = 0;
    virtual const void* key(std::size_t i) const = 0;
    virtual MoneyCardRow card(std::size_t i) const = 0;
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
    ~MoneyCardListModel() override;

    // Rows made up front (short lists), compared card by card.
    void setRows(std::vector<MoneyCardRow> rows);
    // Rows made from `source` as they are looked at, compared by key. `everyCardChanged` says a
    // card may differ although its key did not (what the cards depend on besides their record).
    void setSource(std::shared_ptr<const MoneyCardSource> source, bool everyCardChanged = false);

    // Any row, also one not fetched yet (made now if it was not yet).
    const MoneyCardRow& row(int i) const;
    // How many rows there are, also those not fetched yet.
    int total() const { return int(cards_.size()); }
    // Every row, each one made: for lookups over a whole short list, and for tests. Good until
    // the rows change.
    const std::vector<MoneyCardRow>& rows() const;
    // The row showing this id, or -1.
    int find(const QString& id) const;
    // How many cards have been made from the source so far (a long list makes only what is seen).
    int madeCount() const { return made_; }

    // The rows fetched so far.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : shown_; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    using Card = std::shared_ptr<const MoneyCardRow>;
    template <class Same>
    void replace(std::vector<Card> cards, std::shared_ptr<const MoneyCardSource> source, Same same);

    // One entry per row; empty until the row's card is made from `source_`.
    mutable std::vector<Card> cards_;
    std::shared_ptr<const MoneyCardSource> source_;  // none when the rows were given made
    mutable int made_ = 0;
    mutable std::vector<MoneyCardRow> every_;
    mutable bool everyMade_ = false;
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
    std::shared_ptr<const MoneyCardSource> reconciliationSource(const RecordView<PaymentRecord>& payments) const;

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
