#pragma once

#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

#include <functional>

class TableModelBase;

// Search, filters and sorting over one of the screens' table models. The search text, lower-cased
// and as typed (blanks included), matches anywhere in the lower-cased text of the search columns
// (all columns when none are chosen; a column the view hides can carry words only searched for);
// the row filter is the screen's own test of a source row (a tab, a chip, a date range). Sorting
// uses the model's sort keys, so amounts sort as numbers and dates as moments.
class TableFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit TableFilterProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;

    const QString& searchText() const { return search_; }
    void setSearchColumns(QList<int> columns);
    // Takes a source row index; an empty filter keeps every row.
    void setRowFilter(std::function<bool(int sourceRow)> filter);
    // Applies the row filter again after what it reads changed.
    void refilter();

public slots:
    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    TableModelBase* table_ = nullptr;
    QString search_;
    QString lowered_;
    QList<int> searchColumns_;
    std::function<bool(int)> rowFilter_;
};
