#include "screens/common/record_table_model.h"

#include "state/app_store.h"

#include <cmath>
#include <limits>

TableModelBase::TableModelBase(QObject* parent) : QAbstractTableModel(parent) {}

void TableModelBase::listenTo(const AppStore& store) {
    connect(&store, &AppStore::changed, this, &TableModelBase::refresh);
}

int TableModelBase::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int TableModelBase::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns(); }

QVariant TableModelBase::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int r = index.row(), c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return cellText(r, c);
    case Qt::TextAlignmentRole:
        return int(alignmentOf(c));
    case TableRoles::Sort:
        return hasSortKey(c) ? QVariant(sortKey(r, c)) : QVariant(cellText(r, c));
    case TableRoles::Amount:
    case TableRoles::NegativeInRed:
    case TableRoles::Status:
    case TableRoles::Overdue:
        return cellRole(r, c, role);
    default:
        return {};
    }
}

QVariant TableModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns()) return {};
    if (role == Qt::DisplayRole) return header(section);
    if (role == Qt::TextAlignmentRole) return int(alignmentOf(section));
    return {};
}

void TableModelBase::refresh() {
    if (!fetchRows()) return;
    beginResetModel();
    adoptRows();
    dropCaches();
    endResetModel();
}

void TableModelBase::dropCaches() {
    sortKeys_.clear();
    lower_.clear();
    lowerReady_.clear();
}

// Sorting 100,000 rows compares about two million pairs: keys and texts are taken once per row.
const std::vector<double>& TableModelBase::sortKeys(int column) const {
    if (sortKeys_.size() != std::size_t(columns())) sortKeys_.assign(std::size_t(columns()), {});
    auto& keys = sortKeys_[std::size_t(column)];
    if (keys.size() != std::size_t(count())) {
        keys.resize(std::size_t(count()));
        for (int r = 0; r < count(); ++r) {
            const double key = sortKey(r, column);
            // A NaN would break the sort's ordering; it sorts first, like nothing.
            keys[std::size_t(r)] = std::isnan(key) ? -std::numeric_limits<double>::infinity() : key;
        }
    }
    return keys;
}

const QString& TableModelBase::lowerText(int row, int column) const {
    if (lower_.size() != std::size_t(columns())) {
        lower_.assign(std::size_t(columns()), {});
        lowerReady_.assign(std::size_t(columns()), {});
    }
    auto& texts = lower_[std::size_t(column)];
    auto& ready = lowerReady_[std::size_t(column)];
    if (texts.size() != std::size_t(count())) {
        texts.assign(std::size_t(count()), QString());
        ready.assign(std::size_t(count()), false);
    }
    if (!ready[std::size_t(row)]) {
        texts[std::size_t(row)] = cellText(row, column).toLower();
        ready[std::size_t(row)] = true;
    }
    return texts[std::size_t(row)];
}

bool TableModelBase::lessThan(int column, int rowA, int rowB) const {
    if (hasSortKey(column)) {
        const auto& keys = sortKeys(column);
        return keys[std::size_t(rowA)] < keys[std::size_t(rowB)];
    }
    return lowerText(rowA, column) < lowerText(rowB, column);
}
