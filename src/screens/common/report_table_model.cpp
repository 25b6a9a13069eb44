/*
 * Serves a finished report as a table model: setTable swaps in the whole report and notes which
 * columns sort by number, and the base class reads cells through the overrides. Rows may be
 * shorter than the column list, so display and sorting go through one lookup that yields null for
 * a missing cell. The row limit only lowers the count; the table stays whole.
 */
#include "screens/common/report_table_model.h"

#include <limits>

ReportTableModel::ReportTableModel(QObject* parent) : TableModelBase(parent) {}

void ReportTableModel::setTable(ReportTable table) {
    // Which columns are numeric depends on columns and rows alone, so those flags still hold when
    // both are equal.
    if (table.columns == table_.columns && table.rows == table_.rows) {
        table_ = std::move(table);  // the heading and cards may differ; the view shows no other
        return;
    }
    beginResetModel();
    table_ = std::move(table);
    numeric_.assign(table_.columns.size(), false);
    // Rows beyond the limit count too: one sort value anywhere makes the column numeric.
    for (const auto& row : table_.rows)
        for (std::size_t c = 0; c < row.size() && c < numeric_.size(); ++c)
            if (row[c].sortValue) numeric_[c] = true;
    dropCaches();
    endResetModel();
}

void ReportTableModel::setRowLimit(int limit) {
    if (limit == rowLimit_) return;
    beginResetModel();
    // A negative limit becomes 0, which shows all rows.
    rowLimit_ = std::max(0, limit);
    dropCaches();
    endResetModel();
}

int ReportTableModel::count() const {
    const int all = int(table_.rows.size());
    // With 400 rows, a limit of 150 gives 150 and a limit of 0 gives 400.
    return rowLimit_ > 0 ? std::min(all, rowLimit_) : all;
}

// Only the column is checked; the row must already be below count().
const ReportCell* ReportTableModel::cell(int row, int column) const {
    const auto& cells = table_.rows[std::size_t(row)];
    return std::size_t(column) < cells.size() ? &cells[std::size_t(column)] : nullptr;
}

QString ReportTableModel::cellText(int row, int column) const {
    const ReportCell* c = cell(row, column);
    return c != nullptr ? c->text : QString();
}

CellKind ReportTableModel::kindOf(int column) const {
    switch (table_.columns[std::size_t(column)].kind) {
    case ReportColumnKind::Amount:
        return CellKind::Amount;
    case ReportColumnKind::Number:
        return CellKind::Number;
    case ReportColumnKind::Text:
    case ReportColumnKind::Date:
        break;
    }
    return CellKind::Text;
}

QVariant ReportTableModel::cellRole(int row, int column, int role) const {
    if (role != TableRoles::Amount || kindOf(column) != CellKind::Amount) return {};
    const ReportCell* c = cell(row, column);
    return c != nullptr && c->sortValue ? QVariant(*c->sortValue) : QVariant();
}

// A column sorts by number when its cells carry one; a cell without one ("-") sorts first.
bool ReportTableModel::hasSortKey(int column) const { return numeric_[std::size_t(column)]; }

double ReportTableModel::sortKey(int row, int column) const {
    const ReportCell* c = cell(row, column);
    return c != nullptr && c->sortValue ? *c->sortValue : -std::numeric_limits<double>::infinity();
}
