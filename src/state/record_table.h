#pragma once
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

template <class T>
using RecordPtr = std::shared_ptr<const T>;

// An unchanging list of records handed to screens. Copying it is one reference count, and it
// does not follow later changes of the store: the store never changes a list it has handed out.
template <class T>
class RecordView {
public:
    using Rows = std::vector<RecordPtr<T>>;
    using const_iterator = typename Rows::const_iterator;

    RecordView() : rows_(none()) {}
    explicit RecordView(std::shared_ptr<const Rows> rows) : rows_(rows ? std::move(rows) : none()) {}

    std::size_t size() const { return rows_->size(); }
    bool empty() const { return rows_->empty(); }
    const_iterator begin() const { return rows_->begin(); }
    const_iterator end() const { return rows_->end(); }
    const RecordPtr<T>& operator[](std::size_t i) const { return (*rows_)[i]; }
    const RecordPtr<T>& front() const { return rows_->front(); }
    const RecordPtr<T>& back() const { return rows_->back(); }
    const Rows& rows() const { return *rows_; }

    // Whether both views hand out the very same list: what a list model asks before it resets.
    // The store hands out the same list for as long as nothing in it changed, so this is the cheap
    // "did my rows change" test; two equal lists built separately are not the same.
    bool sameRows(const RecordView& other) const { return rows_ == other.rows_; }
    // The list itself, to keep in a key of what a computed list was built from. Holding it keeps
    // it alive, so a later list can never be mistaken for it at the same address.
    std::shared_ptr<const void> identity() const { return rows_; }

private:
    static std::shared_ptr<const Rows> none() {
        static const auto shared = std::make_shared<const Rows>();
        return shared;
    }
    std::shared_ptr<const Rows> rows_;
};

// One of the store's record lists, of all firms, in insertion order (the order of the snapshot).
// Every change goes through the members below, which give the list a new revision so that
// views built from an older one are rebuilt. A list already handed out in a view is copied
// before it is changed, never changed under the view.
template <class T>
class RecordTable {
public:
    using Rows = std::vector<RecordPtr<T>>;

    RecordTable() : rows_(std::make_shared<Rows>()), revision_(nextRevision()) {}
    explicit RecordTable(Rows rows) : rows_(std::make_shared<Rows>(std::move(rows))), revision_(nextRevision()) {}

    std::size_t size() const { return rows_->size(); }
    bool empty() const { return rows_->empty(); }
    typename Rows::const_iterator begin() const { return rows_->begin(); }
    typename Rows::const_iterator end() const { return rows_->end(); }
    const RecordPtr<T>& operator[](std::size_t i) const { return (*rows_)[i]; }
    const Rows& rows() const { return *rows_; }
    RecordView<T> view() const { return RecordView<T>(rows_); }
    // Changes whenever the content changes; unique across all tables, so a cache keyed by it
    // cannot mistake a replaced table for the one it was built from.
    std::uint64_t revision() const { return revision_; }

    // Index of the first record with this id, or -1.
    std::ptrdiff_t indexOf(const QString& id) const {
        const auto it = std::find_if(rows_->begin(), rows_->end(), [&](const RecordPtr<T>& r) { return r->id == id; });
        return it == rows_->end() ? -1 : it - rows_->begin();
    }
    RecordPtr<T> find(const QString& id) const {
        const auto i = indexOf(id);
        return i < 0 ? nullptr : (*rows_)[std::size_t(i)];
    }

    void append(RecordPtr<T> record) { mutableRows().push_back(std::move(record)); }
    void replaceAt(std::size_t i, RecordPtr<T> record) { mutableRows()[i] = std::move(record); }
    // Puts the record in place of the first one with its id, or appends it. Returns whether it replaced.
    bool replaceOrAppend(RecordPtr<T> record) {
        const auto i = indexOf(record->id);
        if (i < 0) {
            append(std::move(record));
            return false;
        }
        replaceAt(std::size_t(i), std::move(record));
        return true;
    }
    bool replaceOrAppend(const T& record) { return replaceOrAppend(std::make_shared<const T>(record)); }
    template <class Pred>
    std::size_t removeIf(Pred pred) {
        if (std::none_of(rows_->begin(), rows_->end(), [&](const RecordPtr<T>& r) { return pred(*r); })) return 0;
        auto& rows = mutableRows();
        const auto before = rows.size();
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const RecordPtr<T>& r) { return pred(*r); }), rows.end());
        return before - rows.size();
    }
    void assign(Rows rows) {
        rows_ = std::make_shared<Rows>(std::move(rows));
        revision_ = nextRevision();
    }
    void clear() { assign({}); }

private:
    Rows& mutableRows() {
        if (rows_.use_count() > 1) rows_ = std::make_shared<Rows>(*rows_);
        revision_ = nextRevision();
        return *rows_;
    }
    static std::uint64_t nextRevision() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    std::shared_ptr<Rows> rows_;
    std::uint64_t revision_;
};

// The active firm's records of one table, built once per revision of the table and firm, so
// that screens refreshing many times in a row do not filter tens of thousands of records each
// time. `arrange` sorts the filtered rows when the getter promises an order.
template <class T>
class FirmViewCache {
public:
    using Rows = std::vector<RecordPtr<T>>;

    template <class Arrange>
    RecordView<T> get(const RecordTable<T>& table, const QString& firmId, Arrange arrange) const {
        if (!valid_ || revision_ != table.revision() || firmId_ != firmId) {
            auto rows = std::make_shared<Rows>();
            for (const auto& r : table)
                if (r->firmId == firmId) rows->push_back(r);
            arrange(*rows);
            view_ = RecordView<T>(std::move(rows));
            revision_ = table.revision();
            firmId_ = firmId;
            valid_ = true;
        }
        return view_;
    }
    RecordView<T> get(const RecordTable<T>& table, const QString& firmId) const {
        return get(table, firmId, [](Rows&) {});
    }

private:
    mutable RecordView<T> view_;
    mutable std::uint64_t revision_ = 0;
    mutable QString firmId_;
    mutable bool valid_ = false;
};

// Newest first by a date field; records with equal dates keep their stored order.
template <class T, class Field>
auto newestFirst(Field T::*field) {
    return [field](std::vector<RecordPtr<T>>& rows) {
        std::stable_sort(rows.begin(), rows.end(),
                         [field](const RecordPtr<T>& a, const RecordPtr<T>& b) { return (*b).*field < (*a).*field; });
    };
}
