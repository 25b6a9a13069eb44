#include "screens/cash_bank/cash_bank_model.h"

#include <QLocale>
#include <QScopedValueRollback>
#include <algorithm>

#include "state/cash_and_bank.h"
#include "utils/app_formatters.h"

namespace {
constexpr QRgb cashGreen = 0xFF047857;
constexpr QRgb bankBlue = 0xFF1D4FB8;
constexpr QRgb loanTeal = 0xFF0A847A;
}  // namespace

// ---- MoneyCardListModel

void MoneyCardListModel::setRows(std::vector<MoneyCardRow> rows) {
    if (rows == rows_) return;
    // A view asking for more while it hears of this change gets it when it asks again.
    const QScopedValueRollback<bool> changing(changing_, true);
    const int oldTotal = int(rows_.size());
    const int newTotal = int(rows.size());
    // Where the rows differ: the same rows at both ends, `before` rows at `head` become `after`.
    int head = 0;
    while (head < oldTotal && head < newTotal && rows_[std::size_t(head)] == rows[std::size_t(head)]) ++head;
    int tail = 0;
    while (tail < oldTotal - head && tail < newTotal - head &&
           rows_[std::size_t(oldTotal - 1 - tail)] == rows[std::size_t(newTotal - 1 - tail)])
        ++tail;
    const int before = oldTotal - head - tail;
    const int after = newTotal - head - tail;

    // What of that the view sees: rows past what it fetched change nothing it shows. A first
    // look gets one page.
    const int shown = shown_;
    int oldSeen = 0, newSeen = 0;
    if (shown == 0) {
        newSeen = std::min(newTotal, pageSize);
    } else if (head < shown) {
        oldSeen = std::min(before, shown - head);
        newSeen = head + before <= shown ? after : std::min(after, shown - head);
    }
    const int common = std::min(oldSeen, newSeen);
    if (oldSeen > newSeen) {
        beginRemoveRows({}, head + common, head + oldSeen - 1);
        rows_.erase(rows_.begin() + head + common, rows_.begin() + head + oldSeen);
        shown_ -= oldSeen - common;
        endRemoveRows();
    } else if (newSeen > oldSeen) {
        beginInsertRows({}, head + common, head + newSeen - 1);
        rows_.insert(rows_.begin() + head + common, rows.begin() + head + common, rows.begin() + head + newSeen);
        shown_ += newSeen - common;
        endInsertRows();
    }
    rows_ = std::move(rows);
    if (common > 0) emit dataChanged(index(head), index(head + common - 1));
    // A view left with less than half a page takes more at once.
    const int least = std::min(newTotal, pageSize / 2);
    if (shown_ < least) {
        beginInsertRows({}, shown_, least - 1);
        shown_ = least;
        endInsertRows();
    }
}

bool MoneyCardListModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !changing_ && shown_ < int(rows_.size());
}

void MoneyCardListModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const QScopedValueRollback<bool> changing(changing_, true);
    const int next = std::min(int(rows_.size()), shown_ + pageSize);
    beginInsertRows({}, shown_, next - 1);
    shown_ = next;
    endInsertRows();
}

QVariant MoneyCardListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& r = row(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        QStringList words{r.title, QString(r.subtitle).replace(QLatin1Char('\n'), QLatin1Char(' '))};
        if (!r.caption.isEmpty()) words << r.caption;
        if (!r.amount.isEmpty()) words << r.amount;
        return words.join(QStringLiteral(", "));
    }
    case Qt::CheckStateRole:
        if (r.checkable) return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default: return {};
    }
}

// ---- CashBankModel

CashBankModel::CashBankModel(CashBankBackend& backend, QObject* parent) : QObject(parent), backend_(backend) {
    refresh();
}

QString CashBankModel::liquidityText() const {
    return QStringLiteral("Total Liquidity: ") +
           AppFormatters::currency(backend_.cashInHand() + backend_.totalBankBalance());
}

QString CashBankModel::chequesTabLabel() const {
    return QStringLiteral("Cheques (%1)").arg(backend_.cheques().size());
}

QString CashBankModel::loansTabLabel() const { return QStringLiteral("Loans & EMI (%1)").arg(backend_.loans().size()); }

QString CashBankModel::rateText(double rate) {
    QString text = QString::number(rate, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(rate) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

bool CashBankModel::clearCheque(const QString& chequeId) {
    if (!mayManage_ || clearing_.contains(chequeId)) return false;
    const auto& rows = cheques_.rows();
    const auto at = std::find_if(rows.begin(), rows.end(), [&](const MoneyCardRow& r) { return r.id == chequeId; });
    if (at == rows.end() || at->action != MoneyCardRow::Action::ClearCheque) return false;
    clearing_.insert(chequeId);
    backend_.updateChequeStatus(chequeId);
    return true;
}

bool CashBankModel::toggleReconciled(const QString& paymentId) {
    if (!mayManage_) return false;
    backend_.togglePaymentReconciled(paymentId);
    return true;
}

void CashBankModel::refresh() {
    mayManage_ = backend_.mayManageBanking();
    for (auto it = clearing_.begin(); it != clearing_.end();) {
        bool open = false;
        for (const auto& c : backend_.cheques())
            if (c->id == *it && c->status != QLatin1String("cleared")) open = true;
        it = open ? std::next(it) : clearing_.erase(it);
    }
    accounts_.setRows(accountRows());
    cheques_.setRows(chequeRows());
    loans_.setRows(loanRows());
    const auto payments = backend_.payments();
    if (!reconciledBuilt_ || !payments.sameRows(reconciledFrom_) || reconciledMayManage_ != mayManage_) {
        reconciliation_.setRows(reconciliationRows(payments));
        reconciledFrom_ = payments;
        reconciledMayManage_ = mayManage_;
        reconciledBuilt_ = true;
    }
    emit changed();
}

std::vector<MoneyCardRow> CashBankModel::accountRows() const {
    std::vector<MoneyCardRow> rows;
    MoneyCardRow cash;
    cash.id = CashAndBank::cashAccountId;
    cash.icon = AppIcon::CashRegister;
    cash.iconColor = cashGreen;
    cash.title = QStringLiteral("Cash Drawer (Cash in Hand)");
    cash.subtitle = QStringLiteral("Live cash drawer including counter bills & adjustments");
    cash.amount = AppFormatters::currency(backend_.cashInHand());
    cash.amountColor = cashGreen;
    if (mayManage_) {
        cash.action = MoneyCardRow::Action::AdjustCash;
        cash.actionLabel = QStringLiteral("Adjust");
    }
    rows.push_back(cash);
    for (const auto& a : backend_.bankAccounts()) {
        MoneyCardRow r;
        r.id = a->id;
        r.icon = AppIcon::Bank;
        r.iconColor = bankBlue;
        r.title = a->accountName;
        r.subtitle = a->bankName + QStringLiteral(" • A/C: ") + a->accountNumber + QStringLiteral(" • IFSC: ") +
                     a->ifscCode + QStringLiteral("\nUPI: ") + a->upiId;
        r.amount = AppFormatters::currency(backend_.bankBalance(a->id));
        r.amountColor = bankBlue;
        rows.push_back(r);
    }
    return rows;
}

std::vector<MoneyCardRow> CashBankModel::chequeRows() const {
    std::vector<MoneyCardRow> rows;
    for (const auto& c : backend_.cheques()) {
        MoneyCardRow r;
        r.id = c->id;
        r.title = QStringLiteral("Cheque #") + c->chequeNo + QStringLiteral(" • ") + c->partyName;
        r.subtitle = c->direction.toUpper() + QStringLiteral(" • ") + c->bankName + QStringLiteral(" • Due: ") +
                     AppFormatters::date(c->dueDate);
        r.amount = AppFormatters::currency(c->amount);
        r.pill = MoneyCardRow::Pill::DocStatus;
        r.status = c->status;
        if (c->status != QLatin1String("cleared") && mayManage_ && !clearing_.contains(c->id)) {
            r.action = MoneyCardRow::Action::ClearCheque;
            r.actionLabel = QStringLiteral("Clear");
        }
        rows.push_back(r);
    }
    return rows;
}

std::vector<MoneyCardRow> CashBankModel::loanRows() const {
    std::vector<MoneyCardRow> rows;
    for (const auto& l : backend_.loans()) {
        MoneyCardRow r;
        r.id = l->id;
        r.title = l->accountName;
        r.subtitle = l->lenderName + QStringLiteral(" • ") + rateText(l->interestRateAnnual) +
                     QStringLiteral("% p.a. • ") + QString::number(l->tenureMonths) + QStringLiteral(" months");
        r.caption = QStringLiteral("Outstanding");
        r.amount = AppFormatters::currency(l->currentOutstanding());
        r.amountColor = loanTeal;
        if (mayManage_) {
            r.action = MoneyCardRow::Action::RecordEmi;
            r.actionLabel = QStringLiteral("Record EMI Payment");
        }
        rows.push_back(r);
    }
    return rows;
}

std::vector<MoneyCardRow> CashBankModel::reconciliationRows(const RecordView<PaymentRecord>& payments) const {
    std::vector<MoneyCardRow> rows;
    rows.reserve(payments.size());
    for (const auto& p : payments) {
        if (p->paymentMode == QLatin1String("Cash")) continue;  // case-sensitive on purpose: "cash" is listed
        MoneyCardRow r;
        r.id = p->id;
        r.title = p->recordNumber + QStringLiteral(" • ") + p->partyName + QStringLiteral(" (") +
                  AppFormatters::currency(p->amount) + QStringLiteral(")");
        r.subtitle = AppFormatters::date(p->date) + QStringLiteral(" • ") + p->paymentMode + QStringLiteral(" • Ref: ") +
                     p->referenceNo;
        r.pill = p->isReconciled ? MoneyCardRow::Pill::Reconciled : MoneyCardRow::Pill::Pending;
        r.checkable = true;
        r.checked = p->isReconciled;
        r.checkEnabled = mayManage_;
        rows.push_back(r);
    }
    return rows;
}
