#pragma once
#include <QHash>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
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

// One change of a record list: a record added at the end, replaced at an index, or removed from
// one (the index as it was when that record went).
template <class T>
struct RecordEdit {
    enum class Kind : std::uint8_t { Added, Replaced, Removed };
    Kind kind = Kind::Added;
    std::size_t index = 0;
    RecordPtr<T> before;  // none for an added record
    RecordPtr<T> after;   // none for a removed record
};

// A point in one table's history, to ask later what changed since.
struct RecordMark {
    std::uint64_t epoch = 0;
    std::uint64_t at = 0;
};

// One of the store's record lists, of all firms, in insertion order (the order of the snapshot).
// Every change goes through the members below, which give the list a new revision so that
// views built from an older one are rebuilt. A list already handed out in a view is copied
// before it is changed, never changed under the view.
//
// The table remembers its latest edits, so that whoever keeps a copy or a view of it (the saved
// books, the firm views, the screens) can follow a change by the records it touched instead of
// walking every record; and it finds a record by id through an index built at the first lookup.
// Both belong to this one object: a copy starts without them (it is a new history).
template <class T>
class RecordTable {
public:
    using Rows = std::vector<RecordPtr<T>>;
    using Edit = RecordEdit<T>;
    // Edits older than this many are forgotten; who asks about them walks the whole list.
    static constexpr std::size_t journalLimit = 4096;

    RecordTable() : rows_(std::make_shared<Rows>()), revision_(nextRevision()), epoch_(nextRevision()) {}
    explicit RecordTable(Rows rows)
        : rows_(std::make_shared<Rows>(std::move(rows))), revision_(nextRevision()), epoch_(nextRevision()) {}
    RecordTable(const RecordTable& other) : rows_(other.rows_), revision_(other.revision_), epoch_(nextRevision()) {}
    RecordTable(RecordTable&& other) noexcept
        : rows_(other.rows_), revision_(other.revision_), epoch_(nextRevision()) {}
    RecordTable& operator=(const RecordTable& other) {
        if (this != &other) adopt(other.rows_, other.revision_);
        return *this;
    }
    RecordTable& operator=(RecordTable&& other) noexcept {
        if (this != &other) adopt(other.rows_, other.revision_);
        return *this;
    }

    // A copy that shares nothing with this one, so that neither copies the list when the other
    // changes: for a holder that follows every change.
    RecordTable detached() const {
        RecordTable copy{Rows(*rows_)};
        copy.revision_ = revision_;
        return copy;
    }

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
        if (!indexValid_) buildIndex();
        const auto it = index_.constFind(id);
        return it == index_.cend() ? -1 : std::ptrdiff_t(*it);
    }
    RecordPtr<T> find(const QString& id) const {
        const auto i = indexOf(id);
        return i < 0 ? nullptr : (*rows_)[std::size_t(i)];
    }

    void append(RecordPtr<T> record) {
        auto& rows = mutableRows();
        if (indexValid_ && !index_.contains(record->id)) index_.insert(record->id, rows.size());
        record_({Edit::Kind::Added, rows.size(), nullptr, record});
        rows.push_back(std::move(record));
    }
    void replaceAt(std::size_t i, RecordPtr<T> record) {
        auto& rows = mutableRows();
        if (indexValid_ && rows[i]->id != record->id) indexValid_ = false;
        record_({Edit::Kind::Replaced, i, rows[i], record});
        rows[i] = std::move(record);
    }
    void removeAt(std::size_t i) {
        auto& rows = mutableRows();
        record_({Edit::Kind::Removed, i, rows[i], nullptr});
        if (indexValid_) {
            // The last record goes without moving the others; anything else moves indexes.
            if (i + 1 == rows.size() && index_.value(rows[i]->id, rows.size()) == i)
                index_.remove(rows[i]->id);
            else
                indexValid_ = false;
        }
        rows.erase(rows.begin() + std::ptrdiff_t(i));
    }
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
        std::size_t kept = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (pred(*rows[i])) record_({Edit::Kind::Removed, kept, rows[i], nullptr});
            else ++kept;
        }
        rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const RecordPtr<T>& r) { return pred(*r); }), rows.end());
        indexValid_ = false;
        return before - rows.size();
    }
    void assign(Rows rows) { adopt(std::make_shared<Rows>(std::move(rows)), nextRevision()); }
    void clear() { assign({}); }

    // Where the table's history stands now.
    RecordMark mark() const { return {epoch_, journalStart_ + journal_.size()}; }
    // The edits since the mark, oldest first, or none when the table cannot tell: the mark is of
    // another history (the table was replaced or copied since) or older than what is remembered.
    std::optional<std::pair<const Edit*, const Edit*>> editsSince(const RecordMark& mark) const {
        const std::uint64_t end = journalStart_ + journal_.size();
        if (mark.epoch != epoch_ || mark.at < journalStart_ || mark.at > end) return std::nullopt;
        const Edit* first = journal_.data() + (mark.at - journalStart_);
        return std::pair{first, journal_.data() + journal_.size()};
    }

private:
    Rows& mutableRows() {
        if (rows_.use_count() > 1) rows_ = std::make_shared<Rows>(*rows_);
        revision_ = nextRevision();
        return *rows_;
    }
    void adopt(std::shared_ptr<Rows> rows, std::uint64_t revision) {
        rows_ = std::move(rows);
        revision_ = revision;
        // Another list: a new history, and the index is built again when asked.
        epoch_ = nextRevision();
        journalStart_ = 0;
        journal_.clear();
        indexValid_ = false;
        index_.clear();
    }
    void record_(Edit edit) {
        if (journal_.size() >= 2 * journalLimit) {
            journal_.erase(journal_.begin(), journal_.begin() + std::ptrdiff_t(journalLimit));
            journalStart_ += journalLimit;
        }
        journal_.push_back(std::move(edit));
    }
    void buildIndex() const {
        index_.clear();
        index_.reserve(rows_->size());
        for (std::size_t i = 0; i < rows_->size(); ++i)
            if (!index_.contains((*rows_)[i]->id)) index_.insert((*rows_)[i]->id, i);
        indexValid_ = true;
    }
    static std::uint64_t nextRevision() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    std::shared_ptr<Rows> rows_;
    std::uint64_t revision_;
    std::uint64_t epoch_;
    std::uint64_t journalStart_ = 0;
    std::vector<Edit> journal_;
    mutable bool indexValid_ = false;
    mutable QHash<QString, std::size_t> index_;
};

// The active firm's records of one table, built once per revision of the table and firm, so
// that screens refreshing many times in a row do not filter tens of thousands of records each
// time. `arrange` sorts the filtered rows when the getter promises an order. After a change
// the view follows the table's edits where it can (a record added, replaced keeping its place
// in the order, or removed), and is built again otherwise.
template <class T>
class FirmViewCache {
public:
    using Rows = std::vector<RecordPtr<T>>;

    template <class Arrange>
    RecordView<T> get(const RecordTable<T>& table, const QString& firmId, Arrange arrange) const {
        if (valid_ && revision_ == table.revision() && firmId_ == firmId) return view_;
        if (!(valid_ && firmId_ == firmId && follow(table, arrange))) {
            auto rows = std::make_shared<Rows>();
            for (const auto& r : table)
                if (r->firmId == firmId) rows->push_back(r);
            arrange(*rows);
            rows_ = std::move(rows);
        }
        view_ = RecordView<T>(rows_);
        revision_ = table.revision();
        mark_ = table.mark();
        firmId_ = firmId;
        valid_ = true;
        return view_;
    }
    RecordView<T> get(const RecordTable<T>& table, const QString& firmId) const {
        return get(table, firmId, StoredOrder{});
    }

    // The order of the table itself.
    struct StoredOrder {
        void operator()(Rows&) const {}
        bool before(const T&, const T&) const { return false; }
    };

private:
    template <class Arrange>
    bool follow(const RecordTable<T>& table, const Arrange& arrange) const {
        if constexpr (!requires(const T& a) { arrange.before(a, a); }) {
            return false;
        } else {
            const auto edits = table.editsSince(mark_);
            if (!edits || edits->second - edits->first > 64) return false;
            // The view handed out stays as it is: the change goes into a copy unless nobody holds it.
            view_ = RecordView<T>();
            if (rows_.use_count() > 1) rows_ = std::make_shared<Rows>(*rows_);
            Rows& rows = *rows_;
            auto at = [&](const RecordPtr<T>& r) { return std::find(rows.begin(), rows.end(), r); };
            for (const auto* e = edits->first; e != edits->second; ++e) {
                const bool wasIn = e->before && e->before->firmId == firmId_;
                const bool isIn = e->after && e->after->firmId == firmId_;
                switch (e->kind) {
                case RecordEdit<T>::Kind::Added:
                    // Last in stored order, so after every record it does not come before.
                    if (isIn)
                        rows.insert(std::upper_bound(rows.begin(), rows.end(), e->after,
                                                     [&](const RecordPtr<T>& a, const RecordPtr<T>& b) {
                                                         return arrange.before(*a, *b);
                                                     }),
                                    e->after);
                    break;
                case RecordEdit<T>::Kind::Replaced: {
                    if (!wasIn && !isIn) break;
                    // Only a record that keeps its firm and its place in the order is followed.
                    if (wasIn != isIn || arrange.before(*e->before, *e->after) || arrange.before(*e->after, *e->before))
                        return false;
                    const auto it = at(e->before);
                    if (it == rows.end()) return false;
                    *it = e->after;
                    break;
                }
                case RecordEdit<T>::Kind::Removed: {
                    if (!wasIn) break;
                    const auto it = at(e->before);
                    if (it == rows.end()) return false;
                    rows.erase(it);
                    break;
                }
                }
            }
            return true;
        }
    }

    mutable std::shared_ptr<Rows> rows_;
    mutable RecordView<T> view_;
    mutable std::uint64_t revision_ = 0;
    mutable RecordMark mark_;
    mutable QString firmId_;
    mutable bool valid_ = false;
};

// Newest first by a date field; records with equal dates keep their stored order.
template <class T, class Field>
struct NewestFirst {
    Field T::*field;
    bool before(const T& a, const T& b) const { return b.*field < a.*field; }
    void operator()(std::vector<RecordPtr<T>>& rows) const {
        std::stable_sort(rows.begin(), rows.end(), [this](const RecordPtr<T>& a, const RecordPtr<T>& b) { return before(*a, *b); });
    }
};
template <class T, class Field>
NewestFirst<T, Field> newestFirst(Field T::*field) {
    return {field};
}
