#pragma once

#include "screens/common/record_table_model.h"
#include "state/reports/report_table.h"

// A report's table for a `QTableView`: its columns as bold headers (the view's header font), its
// cells' finished texts, amounts right-aligned with the amount delegate's role, sorting by each
// cell's sort value. `setRowLimit` shows only the first rows (the reports screen lays out 150);
// the CSV text and the PDF always take the whole `ReportTable`.
//
//   auto* model = new ReportTableModel(this);
//   model->setRowLimit(150);
//   model->setTable(ReportCatalog::run(*ReportCatalog::byTitle(selected), ReportBooks::of(store),
//                                      ReportQuery::of(selected, period, AppClock::now())));
//   view->setModel(model);
//   for (int c = 0; c < model->columnCount(); ++c)
//       if (model->columnKind(c) == CellKind::Amount) view->setItemDelegateForColumn(c, amountDelegate);
class ReportTableModel : public TableModelBase {
public:
    explicit ReportTableModel(QObject* parent = nullptr);

    // Resets, unless the table has the same columns and rows as the one shown.
    void setTable(ReportTable table);
    const ReportTable& table() const { return table_; }
    // At most this many rows are shown; 0 shows all.
    void setRowLimit(int limit);

    QString cellText(int row, int column) const override;

protected:
    int count() const override;
    int columns() const override { return int(table_.columns.size()); }
    QString header(int column) const override { return table_.columns[std::size_t(column)].name; }
    CellKind kindOf(int column) const override;
    QVariant cellRole(int row, int column, int role) const override;
    bool hasSortKey(int column) const override;
    double sortKey(int row, int column) const override;
    bool fetchRows() override { return false; }
    void adoptRows() override {}

private:
    const ReportCell* cell(int row, int column) const;

    ReportTable table_;
    std::vector<bool> numeric_;  // per column: its cells carry sort values
    int rowLimit_ = 0;
};
