#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "state/record_table.h"
#include "utils/app_formatters.h"
#include "utils/date_time.h"
#include "widgets/table_roles.h"

class AppStore;

// Table models for every list of the screens: one column list says what each column shows,
// how it sorts and how it is drawn, and the model does the rest. A screen puts the model behind a
// `TableFilterProxy` (search and filters) in a `QTableView` with the amount and status-pill
// delegates; rows are never built as widgets, and the screen does not listen to the store.
//
//   using Doc = BusinessDocument;
//   auto* model = new RecordTableModel<Doc>(store, &AppStore::documents, {
//       TableColumns<Doc>::date("Date", [](const Doc& d) { return d.date; }),
//       TableColumns<Doc>::text("Party", [](const Doc& d) { return d.partyName; }),
//       TableColumns<Doc>::amount("Total", [](const Doc& d) { return d.grandTotal; }),
//       TableColumns<Doc>::status("Status", [](const Doc& d) { return d.status; },
//                                 [](const Doc& d) { return d.isOverdue(); }),
//   }, this);
//   model->setKeep([](const Doc& d) { return DocTypeMeta::of(d.docType).isSaleFamily; });
//   auto* proxy = new TableFilterProxy(this);
//   proxy->setSourceModel(model);
//   proxy->setSearchColumns({1});
//   view->setModel(proxy);
//   view->setItemDelegateForColumn(2, new AmountDelegate(view));
//   view->setItemDelegateForColumn(3, new StatusPillDelegate(view));
//   connect(search, &QLineEdit::textChanged, proxy, &TableFilterProxy::setSearchText);
//   // the record under a view row: model->record(proxy->mapToSource(index).row())

// One column of a table of `Row`s. Build them with `TableColumns<Row>`.
template <class Row>
struct TableColumn {
    QString header;
    CellKind kind = CellKind::Text;
    // What the cell shows; amount columns without one show `AppFormatters::currency(amount)`.
    std::function<QString(const Row&)> text;
    // What the column sorts by; without one it sorts by its text, lower-cased.
    std::function<double(const Row&)> sortKey;
    // Amount columns: the amount, which also sorts the column unless `sortKey` is given.
    std::function<double(const Row&)> amount;
    bool negativeInRed = false;
    // Status columns: the status word the pill is drawn for, and whether the row is overdue.
    std::function<QString(const Row&)> status;
    std::function<bool(const Row&)> overdue;
    // None: by kind (amounts and numbers to the right).
    std::optional<Qt::Alignment> alignment;
};

template <class Row>
struct TableColumns {
    using Column = TableColumn<Row>;
    template <class F>
    static Column text(QString header, F text) {
        Column c;
        c.header = std::move(header);
        c.text = std::move(text);
        return c;
    }
    // Shown as "05/03/26", sorted by the moment.
    template <class F>
    static Column date(QString header, F date) {
        Column c;
        c.header = std::move(header);
        c.text = [date](const Row& r) { return AppFormatters::shortDate(date(r)); };
        c.sortKey = [date](const Row& r) { return double(date(r).microsSinceEpoch()); };
        return c;
    }
    // Shown as "₹1,23,456.00" (or as `text` says), sorted by the amount.
    template <class F>
    static Column amount(QString header, F amount, bool negativeInRed = false) {
        Column c;
        c.header = std::move(header);
        c.kind = CellKind::Amount;
        c.amount = std::move(amount);
        c.negativeInRed = negativeInRed;
        return c;
    }
    // A right-aligned count or quantity: the text shown, sorted by the number.
    template <class F, class K>
    static Column number(QString header, F text, K sortKey) {
        Column c;
        c.header = std::move(header);
        c.kind = CellKind::Number;
        c.text = std::move(text);
        c.sortKey = std::move(sortKey);
        return c;
    }
    // A status pill for the status word; its text (what the search finds) is the word capitalised.
    template <class F>
    static Column status(QString header, F status, std::function<bool(const Row&)> overdue = {}) {
        Column c;
        c.header = std::move(header);
        c.kind = CellKind::Status;
        c.status = status;
        c.overdue = std::move(overdue);
        c.text = [status](const Row& r) {
            const QString word = status(r);
            return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
        };
        return c;
    }
};

// What every table model of the screens shares: headers, roles, sorting and search caches, and
// the reset that happens only when the rows changed.
class TableModelBase : public QAbstractTableModel {
    Q_OBJECT

public:
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    CellKind columnKind(int column) const { return kindOf(column); }
    // The text shown in a cell.
    virtual QString cellText(int row, int column) const = 0;
    // Whether the cell's text, lower-cased, contains `lowered` (a lower-cased search text).
    bool cellContains(int row, int column, const QString& lowered) const;
    // Whether `rowA` sorts before `rowB` by the column: by its sort key, else by lower-cased text.
    bool lessThan(int column, int rowA, int rowB) const;

    // Brings the rows up to date: one reset when they changed, nothing otherwise. Models that
    // follow the store call it after each of its changes.
    void refresh();

protected:
    explicit TableModelBase(QObject* parent);
    // Calls `refresh` after every change of the store.
    void listenTo(const AppStore& store);
    // Drops the kept sort keys; for subclasses that change rows inside their own reset.
    void dropCaches();

    virtual int count() const = 0;
    virtual int columns() const = 0;
    virtual QString header(int column) const = 0;
    virtual CellKind kindOf(int column) const = 0;
    virtual Qt::Alignment alignmentOf(int column) const { return defaultAlignment(kindOf(column)); }
    // The roles beyond text, alignment and sort (amount, status, overdue, red for negative).
    virtual QVariant cellRole(int row, int column, int role) const = 0;
    virtual bool hasSortKey(int column) const = 0;
    virtual double sortKey(int row, int column) const = 0;
    // Whether the rows to show now differ from those shown; when they do, the new rows are kept
    // aside until `adoptRows`, which runs inside the reset.
    virtual bool fetchRows() = 0;
    virtual void adoptRows() = 0;
    // Takes the fetched rows in by the rows that differ (inserted, removed, changed) instead of a
    // reset; false when the model cannot, and the reset follows.
    virtual bool followRows() { return false; }

    // Where the rows kept aside differ from those shown: at `head`, `before` rows become `after`
    // rows; everything before and after the span is the same.
    struct Span {
        int head = 0;
        int before = 0;
        int after = 0;
    };
    template <class Rows, class Same>
    static Span spanOf(const Rows& shown, const Rows& fresh, Same same) {
        const int n = int(shown.size()), m = int(fresh.size());
        Span s;
        while (s.head < n && s.head < m && same(shown[std::size_t(s.head)], fresh[std::size_t(s.head)])) ++s.head;
        int tail = 0;
        while (tail < n - s.head && tail < m - s.head &&
               same(shown[std::size_t(n - 1 - tail)], fresh[std::size_t(m - 1 - tail)]))
            ++tail;
        s.before = n - s.head - tail;
        s.after = m - s.head - tail;
        return s;
    }
    // Applies a span: the rows that differ at the same places change in place, the surplus is
    // removed or inserted. `remove(first, count)` and `insert(first, count)` change the shown
    // rows inside the model's notices; `adopt` takes the fresh rows in at the end.
    template <class Remove, class Insert, class Adopt>
    void applySpan(const Span& span, Remove remove, Insert insert, Adopt adopt) {
        const int common = std::min(span.before, span.after);
        if (span.before > span.after) {
            beginRemoveRows({}, span.head + common, span.head + span.before - 1);
            remove(span.head + common, span.before - common);
            dropCaches();
            endRemoveRows();
        } else if (span.after > span.before) {
            beginInsertRows({}, span.head + common, span.head + span.after - 1);
            insert(span.head + common, span.after - common);
            dropCaches();
            endInsertRows();
        }
        adopt();
        if (common > 0) {
            dropCaches();
            emit dataChanged(index(span.head, 0), index(span.head + common - 1, columnCount() - 1));
        }
    }

private:
    const std::vector<double>& sortKeys(int column) const;

    // One column's texts lower-cased and laid end to end, with where each row's text starts.
    struct SearchColumn {
        QString texts;
        std::vector<qsizetype> starts;
    };
    const SearchColumn& searchColumn(int column) const;

    // Per column, taken at the first sort after a reset: the sort key, or the rank of the text.
    mutable std::vector<std::vector<double>> sortKeys_;
    // Per column, taken at the first search after a reset.
    mutable std::vector<SearchColumn> search_;
};

// The typed half: a column list over rows of `Row`.
template <class Row>
class ColumnTableModel : public TableModelBase {
public:
    using Column = TableColumn<Row>;

    virtual const Row& row(int index) const = 0;
    const std::vector<Column>& columnList() const { return columns_; }

    QString cellText(int r, int c) const override {
        const Column& col = columns_[std::size_t(c)];
        const Row& value = row(r);
        if (col.text) return col.text(value);
        if (col.amount) return AppFormatters::currency(col.amount(value));
        return {};
    }

protected:
    ColumnTableModel(std::vector<Column> columns, QObject* parent) : TableModelBase(parent), columns_(std::move(columns)) {}

    int columns() const override { return int(columns_.size()); }
    QString header(int c) const override { return columns_[std::size_t(c)].header; }
    CellKind kindOf(int c) const override { return columns_[std::size_t(c)].kind; }
    Qt::Alignment alignmentOf(int c) const override {
        const Column& col = columns_[std::size_t(c)];
        return col.alignment ? *col.alignment : defaultAlignment(col.kind);
    }
    QVariant cellRole(int r, int c, int role) const override {
        const Column& col = columns_[std::size_t(c)];
        switch (role) {
        case TableRoles::Amount:
            return col.amount ? QVariant(col.amount(row(r))) : QVariant();
        case TableRoles::NegativeInRed:
            return col.amount ? QVariant(col.negativeInRed) : QVariant();
        case TableRoles::Status:
            return col.status ? QVariant(col.status(row(r))) : QVariant();
        case TableRoles::Overdue:
            return col.status ? QVariant(col.overdue ? col.overdue(row(r)) : false) : QVariant();
        default:
            return {};
        }
    }
    bool hasSortKey(int c) const override {
        const Column& col = columns_[std::size_t(c)];
        return bool(col.sortKey) || bool(col.amount);
    }
    double sortKey(int r, int c) const override {
        const Column& col = columns_[std::size_t(c)];
        return col.sortKey ? col.sortKey(row(r)) : col.amount(row(r));
    }

private:
    std::vector<Column> columns_;
};

// A list of the store's records of one kind, as a getter of the store hands them out
// (`&AppStore::documents`). After each change of the store it asks the getter again and changes
// only the rows that differ: the store hands out the same list while nothing in it changed, and
// a list rebuilt with the very same records (another firm's change) counts as unchanged. A new,
// edited or removed record inserts, changes or removes its row; only a change of most of the
// list resets.
template <class T>
class RecordTableModel : public ColumnTableModel<T> {
public:
    using Getter = std::function<RecordView<T>(const AppStore&)>;
    using Keep = std::function<bool(const T&)>;

    RecordTableModel(const AppStore& store, Getter getter, std::vector<TableColumn<T>> columns,
                     QObject* parent = nullptr)
        : ColumnTableModel<T>(std::move(columns), parent), store_(store), getter_(std::move(getter)) {
        view_ = getter_(store_);
        rows_ = view_.rows();
        this->listenTo(store_);
    }

    // Only the records `keep` accepts are rows (a list of sales only); empty keeps all. Resets.
    void setKeep(Keep keep) {
        keep_ = std::move(keep);
        pending_ = getter_(store_);
        pendingRows_ = kept(pending_);
        this->beginResetModel();
        adoptRows();
        this->endResetModel();
    }

    const T& row(int index) const override { return *rows_[std::size_t(index)]; }
    const RecordPtr<T>& record(int index) const { return rows_[std::size_t(index)]; }
    // The view the rows were last taken from.
    const RecordView<T>& view() const { return view_; }

protected:
    int count() const override { return int(rows_.size()); }
    bool fetchRows() override {
        RecordView<T> fresh = getter_(store_);
        if (fresh.sameRows(view_)) return false;
        std::vector<RecordPtr<T>> freshRows = kept(fresh);
        if (freshRows == rows_) {  // the same records, compared by identity
            view_ = std::move(fresh);
            return false;
        }
        pending_ = std::move(fresh);
        pendingRows_ = std::move(freshRows);
        return true;
    }
    void adoptRows() override {
        view_ = std::move(pending_);
        rows_ = std::move(pendingRows_);
        pending_ = {};
        pendingRows_.clear();
        this->dropCaches();
    }
    // A record added, edited or removed moves only its own row: records are compared by identity,
    // so an edited one is a changed row where its id stays at the same place.
    bool followRows() override {
        using Ptr = RecordPtr<T>;
        const auto span = this->spanOf(rows_, pendingRows_, [](const Ptr& a, const Ptr& b) { return a == b; });
        // Much changed at once (another firm, a new search of the list) is a reset, cheaper for the views.
        if (span.before + span.after > 2000 || rows_.empty() || pendingRows_.empty()) return false;
        this->applySpan(
            span, [&](int first, int count) { rows_.erase(rows_.begin() + first, rows_.begin() + first + count); },
            [&](int first, int count) {
                rows_.insert(rows_.begin() + first, pendingRows_.begin() + first, pendingRows_.begin() + first + count);
            },
            [&] {
                view_ = std::move(pending_);
                rows_ = std::move(pendingRows_);
                pending_ = {};
                pendingRows_.clear();
            });
        return true;
    }

private:
    std::vector<RecordPtr<T>> kept(const RecordView<T>& view) const {
        if (!keep_) return view.rows();
        std::vector<RecordPtr<T>> out;
        out.reserve(view.size());
        for (const auto& r : view)
            if (keep_(*r)) out.push_back(r);
        return out;
    }

    const AppStore& store_;
    Getter getter_;
    Keep keep_;
    RecordView<T> view_;
    std::vector<RecordPtr<T>> rows_;
    RecordView<T> pending_;
    std::vector<RecordPtr<T>> pendingRows_;
};

// A list of rows the screen computes (ledger lines, report rows, figures). Either the screen
// hands in rows with `setRows`, or the model follows the store: after each change it asks
// `inputs()` for a cheap key of what the rows are made from (the views' `identity()`, a party id)
// and computes the rows again only when the key differs from the last one.
//
//   model->follow(store,
//       [&store, this] { return std::make_tuple(store.documents().identity(), store.payments().identity(), partyId_); },
//       [&store, this] { return store.partyLedger(partyId_); });
template <class Row>
class RowTableModel : public ColumnTableModel<Row> {
public:
    explicit RowTableModel(std::vector<TableColumn<Row>> columns, QObject* parent = nullptr)
        : ColumnTableModel<Row>(std::move(columns), parent) {}

    // Replaces the rows; no reset when they equal the shown ones (rows without == always reset).
    void setRows(std::vector<Row> rows) {
        if (same(rows, rows_)) return;
        this->beginResetModel();
        rows_ = std::move(rows);
        this->dropCaches();
        this->endResetModel();
    }

    // `inputs` returns any value with ==; `compute` returns the rows. Computes once now.
    template <class Inputs, class Compute>
    void follow(const AppStore& store, Inputs inputs, Compute compute) {
        using Key = std::decay_t<std::invoke_result_t<Inputs&>>;
        auto last = std::make_shared<std::optional<Key>>();
        stale_ = [inputs = std::move(inputs), last]() mutable {
            Key now = inputs();
            if (*last && **last == now) return false;
            *last = std::move(now);
            return true;
        };
        compute_ = std::move(compute);
        if (!following_) {
            following_ = true;
            this->listenTo(store);
        }
        this->refresh();
    }
    // Computes the rows again now, whatever the inputs say (the screen's own choice changed).
    void recompute() {
        if (!compute_) return;
        setRows(compute_());
    }

    const Row& row(int index) const override { return rows_[std::size_t(index)]; }
    const std::vector<Row>& rows() const { return rows_; }

protected:
    int count() const override { return int(rows_.size()); }
    bool fetchRows() override {
        if (!stale_ || !stale_()) return false;
        std::vector<Row> fresh = compute_();
        if (same(fresh, rows_)) return false;
        pending_ = std::move(fresh);
        return true;
    }
    void adoptRows() override {
        rows_ = std::move(pending_);
        pending_.clear();
        this->dropCaches();
    }

private:
    static bool same(const std::vector<Row>& a, const std::vector<Row>& b) {
        if constexpr (std::equality_comparable<Row>)
            return a == b;
        else
            return a.empty() && b.empty();
    }

    std::function<bool()> stale_;
    std::function<std::vector<Row>()> compute_;
    bool following_ = false;
    std::vector<Row> rows_;
    std::vector<Row> pending_;
};
