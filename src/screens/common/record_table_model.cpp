/*
 * Answers a view's questions about cells by passing them to hooks that subclasses fill in, and
 * keeps two caches per column, filled on first use: lower-cased texts for searching and numbers
 * for sorting. A change of the store enters through refresh, which fetches rows, tries to follow
 * the difference and falls back to a reset. Text columns are ranked over the search cache, so
 * sorting one fills both. A cache counts as current when its size fits the row count, so code that
 * changes rows must call dropCaches even if their number stays the same.
 */
#include "screens/common/record_table_model.h"

#include "state/app_store.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

TableModelBase::TableModelBase(QObject* parent) : QAbstractTableModel(parent) {}

void TableModelBase::listenTo(const AppStore& store) {
    connect(&store, &AppStore::changed, this, &TableModelBase::refresh);
}

// A valid parent is a cell, and cells of a flat table have no children.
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
        // The text keeps its case here, whereas lessThan ranks lower-cased texts.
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
    if (followRows()) return;
    beginResetModel();
    adoptRows();
    // Must come before endResetModel, since views and proxies may read the model again as soon as
    // that signals.
    dropCaches();
    endResetModel();
}

void TableModelBase::dropCaches() {
    sortKeys_.clear();
    search_.clear();
}

namespace {

// Appends the text lower-cased; ASCII text, most of it, without a lower-cased copy.
void appendLowered(QString& out, const QString& text) {
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    // One character outside ASCII sends the whole text through toLower, which may change its
    // length; the quick path below maps one character to one.
    for (qsizetype i = 0; i < n; ++i)
        if (in[i].unicode() >= 0x80) {
            out += text.toLower();
            return;
        }
    const qsizetype at = out.size();
    out.resize(at + n);
    QChar* to = out.data() + at;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = in[i].unicode();
        to[i] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
}

}  // namespace

// Each search over a hundred thousand rows would otherwise visit every record again, scattered
// over the heap; one column's texts end to end are read in one sweep.
const TableModelBase::SearchColumn& TableModelBase::searchColumn(int column) const {
    if (search_.size() != std::size_t(columns())) search_.assign(std::size_t(columns()), {});
    SearchColumn& col = search_[std::size_t(column)];
    const auto n = std::size_t(count());
    // There is one start more than there are rows, so an empty table that was filled holds one
    // start and differs from a column not yet filled.
    if (col.starts.size() == n + 1) return col;
    col.texts.clear();
    col.texts.reserve(qsizetype(n) * 16);
    col.starts.assign(1, 0);
    col.starts.reserve(n + 1);
    for (std::size_t r = 0; r < n; ++r) {
        appendLowered(col.texts, cellText(int(r), column));
        // The start is taken from the real length after appending. Texts "Ab", "" and "C" give
        // "abc" with starts 0, 2, 2, 3, so row 1 is the empty slice from 2 to 2.
        col.starts.push_back(col.texts.size());
    }
    return col;
}

bool TableModelBase::cellContains(int row, int column, const QString& lowered) const {
    const SearchColumn& col = searchColumn(column);
    const qsizetype from = col.starts[std::size_t(row)], to = col.starts[std::size_t(row) + 1];
    // Only the cell's side is lowered, so a capital A to Z in the search text matches nothing.
    return QStringView(col.texts).sliced(from, to - from).contains(lowered);
}

// Sorting 100,000 rows compares about two million pairs: each row's key is taken once, and a
// text column is ranked once over its lower-cased texts, so that every comparison is one of two numbers.
const std::vector<double>& TableModelBase::sortKeys(int column) const {
    if (sortKeys_.size() != std::size_t(columns())) sortKeys_.assign(std::size_t(columns()), {});
    auto& keys = sortKeys_[std::size_t(column)];
    const auto n = std::size_t(count());
    if (keys.size() == n) return keys;
    keys.assign(n, 0);
    if (hasSortKey(column)) {
        for (std::size_t r = 0; r < n; ++r) {
            const double key = sortKey(int(r), column);
            // A NaN would break the sort's ordering; it sorts first, like nothing.
            keys[r] = std::isnan(key) ? -std::numeric_limits<double>::infinity() : key;
        }
        return keys;
    }
    const SearchColumn& col = searchColumn(column);
    auto text = [&col](std::size_t r) { return QStringView(col.texts).sliced(col.starts[r], col.starts[r + 1] - col.starts[r]); };
    // These views point into the cached column, which must not be refilled until the ranking is
    // done.
    std::vector<QStringView> texts(n);
    for (std::size_t r = 0; r < n; ++r) texts[r] = text(r);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return texts[std::size_t(a)] < texts[std::size_t(b)]; });
    for (std::size_t i = 0; i < n; ++i) {
        const auto r = std::size_t(order[i]);
        // Equal texts share the rank of the first of them, so neither sorts before the other. Rows
        // "bob", "amy", "bob" are ordered 1, 0, 2 and get the keys 1, 0, 1.
        const bool tie = i > 0 && texts[r] == texts[std::size_t(order[i - 1])];
        keys[r] = tie ? keys[std::size_t(order[i - 1])] : double(i);
    }
    return keys;
}

bool TableModelBase::lessThan(int column, int rowA, int rowB) const {
    const auto& keys = sortKeys(column);
    return keys[std::size_t(rowA)] < keys[std::size_t(rowB)];
}
