/*
 * Decides which rows of a source table a view shows and in what order. The setters store a
 * criterion and call invalidate(), after which Qt asks filterAcceptsRow and lessThan again; the
 * row filter is tried before the search text. With a TableModelBase as source, both hooks hand the
 * matching and the ordering to it, and with another model they read the cell data through Qt.
 */
#include "screens/common/table_filter_proxy.h"

#include "screens/common/record_table_model.h"

TableFilterProxy::TableFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(TableRoles::Sort);
    setSortCaseSensitivity(Qt::CaseInsensitive);
}

void TableFilterProxy::setSourceModel(QAbstractItemModel* model) {
    // Set before the base call, so that filtering or sorting started by the new source already
    // sees the right table_. It is null for a model of another class.
    table_ = qobject_cast<TableModelBase*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void TableFilterProxy::setSearchText(const QString& text) {
    const QString lowered = text.toLower();
    search_ = text;
    // A change of case alone, such as "Abc" to "abc", updates searchText() but leaves the rows as
    // they are.
    if (lowered == lowered_) return;
    lowered_ = lowered;
    // Laid out afresh: on a hundred thousand rows that is far cheaper than Qt's removal and
    // insertion of each changed range, which a sorted view also pays one insertion at a time.
    invalidate();
}

void TableFilterProxy::setSearchColumns(QList<int> columns) {
    searchColumns_ = std::move(columns);
    invalidate();
}

void TableFilterProxy::setRowFilter(std::function<bool(int)> filter) {
    rowFilter_ = std::move(filter);
    invalidate();
}

void TableFilterProxy::refilter() { invalidate(); }

bool TableFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid()) return false;
    if (rowFilter_ && !rowFilter_(sourceRow)) return false;
    if (lowered_.isEmpty()) return true;
    const QAbstractItemModel* model = sourceModel();
    const int columns = model->columnCount();
    auto matches = [&](int column) {
        // A column outside the model counts as no match.
        if (column < 0 || column >= columns) return false;
        if (table_ != nullptr) return table_->cellContains(sourceRow, column, lowered_);
        return model->index(sourceRow, column).data().toString().toLower().contains(lowered_);
    };
    if (searchColumns_.isEmpty()) {
        for (int c = 0; c < columns; ++c)
            if (matches(c)) return true;
        return false;
    }
    for (int c : searchColumns_)
        if (matches(c)) return true;
    return false;
}

bool TableFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (table_ != nullptr) return table_->lessThan(left.column(), left.row(), right.row());
    return QSortFilterProxyModel::lessThan(left, right);
}
