#include "screens/cash_bank/cash_bank_model.h"

#include <QLocale>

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
    if (rows.size() == rows_.size() && !rows.empty()) {
        // Same number of cards: only their contents changed, the view keeps its place.
        rows_ = std::move(rows);
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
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
    reconciliation_.setRows(reconciliationRows());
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

std::vector<MoneyCardRow> CashBankModel::reconciliationRows() const {
    std::vector<MoneyCardRow> rows;
    for (const auto& p : backend_.payments()) {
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
