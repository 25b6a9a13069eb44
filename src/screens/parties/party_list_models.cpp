#include "screens/parties/party_list_models.h"

#include <cmath>

#include "utils/app_formatters.h"

// ---- Parties

PartyListModel::PartyListModel(QObject* parent) : QAbstractListModel(parent) {}

void PartyListModel::setRows(std::vector<RecordPtr<Party>> parties, QHash<QString, double> balances) {
    if (parties == rows_ && balances == balances_) return;
    if (parties == rows_) {
        balances_ = std::move(balances);
        if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1));
        return;
    }
    beginResetModel();
    rows_ = std::move(parties);
    balances_ = std::move(balances);
    endResetModel();
}

void PartyListModel::setShownId(const QString& id) {
    if (id == shownId_) return;
    shownId_ = id;
    if (!rows_.empty()) emit dataChanged(index(0), index(int(rows_.size()) - 1), {ShownRole});
}

RecordPtr<Party> PartyListModel::party(int row) const {
    return row >= 0 && std::size_t(row) < rows_.size() ? rows_[std::size_t(row)] : nullptr;
}

int PartyListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant PartyListModel::data(const QModelIndex& index, int role) const {
    const auto p = party(index.row());
    if (!p) return {};
    const double b = balanceOf(p->id);
    switch (role) {
        case Qt::DisplayRole: return p->name;
        case Qt::AccessibleTextRole:
            return p->name + QStringLiteral(", ") + PartyRules::sideLabel(PartyRules::sideOf(b)) + QStringLiteral(" ") +
                   AppFormatters::currency(std::abs(b));
        case IdRole: return p->id;
        case SubtitleRole: return PartyRules::rowSubtitle(*p);
        case BadgeRole: return PartyRules::badgeLetter(p->name);
        case BalanceRole: return b;
        case AmountRole: return AppFormatters::currency(std::abs(b));
        case SideLabelRole: return PartyRules::sideLabel(PartyRules::sideOf(b));
        case SideRole: return int(PartyRules::sideOf(b));
        case ShownRole: return !shownId_.isEmpty() && p->id == shownId_;
        default: return {};
    }
}

// ---- Filter

PartyFilterProxy::PartyFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void PartyFilterProxy::setSegment(PartySegment segment) {
    if (segment == segment_) return;
    segment_ = segment;
    invalidateFilter();
}

void PartyFilterProxy::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    invalidateFilter();
}

std::vector<RecordPtr<Party>> PartyFilterProxy::listed() const {
    std::vector<RecordPtr<Party>> out;
    const auto* source = qobject_cast<const PartyListModel*>(sourceModel());
    if (!source) return out;
    for (int row = 0; row < rowCount(); ++row)
        if (const auto p = source->party(mapToSource(index(row, 0)).row())) out.push_back(p);
    return out;
}

bool PartyFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    const auto* source = qobject_cast<const PartyListModel*>(sourceModel());
    const auto p = source ? source->party(sourceRow) : nullptr;
    return p && PartyRules::passes(*p, source->balanceOf(p->id), segment_, query_);
}

// ---- Ledger

namespace {
bool sameEntries(const std::vector<LedgerEntry>& a, const std::vector<LedgerEntry>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i], &y = b[i];
        if (x.date != y.date || x.ref != y.ref || x.title != y.title || x.subtitle != y.subtitle ||
            x.debit != y.debit || x.credit != y.credit || x.balance != y.balance || x.docId != y.docId)
            return false;
    }
    return true;
}
}  // namespace

LedgerListModel::LedgerListModel(QObject* parent) : QAbstractListModel(parent) {}

void LedgerListModel::setRows(std::vector<LedgerEntry> rows, const std::function<bool(const QString&)>& opens) {
    std::vector<bool> open;
    open.reserve(rows.size());
    for (const auto& r : rows) open.push_back(r.docId && !r.docId->isEmpty() && opens && opens(*r.docId));
    if (sameEntries(rows, rows_) && open == opens_) return;
    beginResetModel();
    rows_ = std::move(rows);
    opens_ = std::move(open);
    endResetModel();
}

const LedgerEntry* LedgerListModel::entry(int row) const {
    if (row < 0 || std::size_t(row) >= rows_.size()) return nullptr;
    return &rows_[rows_.size() - 1 - std::size_t(row)];
}

QString LedgerListModel::docIdAt(int row) const {
    const auto* e = entry(row);
    if (!e || !opens_[rows_.size() - 1 - std::size_t(row)]) return {};
    return *e->docId;
}

int LedgerListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

QVariant LedgerListModel::data(const QModelIndex& index, int role) const {
    const auto* e = entry(index.row());
    if (!e) return {};
    const auto text = PartyLedgerText::rowText(*e);
    switch (role) {
        case Qt::DisplayRole: return text.heading;
        case Qt::AccessibleTextRole: {
            QStringList parts = {text.heading, text.detail};
            if (!text.debit.isEmpty()) parts << text.debit;
            if (!text.credit.isEmpty()) parts << text.credit;
            parts << text.balance;
            return parts.join(QStringLiteral(", "));
        }
        case DetailRole: return text.detail;
        case DebitRole: return text.debit;
        case CreditRole: return text.credit;
        case BalanceTextRole: return text.balance;
        case DocIdRole: return e->docId.value_or(QString());
        case OpensRole: return !docIdAt(index.row()).isEmpty();
        default: return {};
    }
}
