#pragma once
#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/data_set.h"

struct sqlite3;

// The saved books: one SQLite database in the application data folder. Each record list is one
// table whose rows hold the record's id, its firm, what the store looks records up by (kind,
// party, date) and the record's body as the exact JSON text the snapshot writes for it; the `seq`
// column keeps the list's order. One row holds the settings, the onboarding flag and the version.
// A change is written as one transaction, durable once it returns (WAL, synchronous=FULL).
class BooksDatabase {
public:
    static constexpr int listCount = 14;
    // The record lists in snapshot order; also the table names.
    static const std::array<const char*, listCount>& listNames();
    static inline const QString fileName = QStringLiteral("tamberlo_books.sqlite");
    // A path that keeps the books in memory for the life of the object (tests, benchmarks).
    static inline const QString inMemory = QStringLiteral(":memory:");

    // Where each list's rows sit: the `seq` of every record, in list order, and the next free one.
    struct Positions {
        std::array<std::vector<std::int64_t>, listCount> seqs;
        std::array<std::int64_t, listCount> next{};
    };

    // One row to write: a record's keys and its body.
    struct Row {
        std::int64_t seq = 0;
        QString id, firm, kind, party;
        std::optional<std::int64_t> date;  // microseconds since the epoch
        std::string body;
    };
    struct ListChange {
        std::vector<std::pair<std::int64_t, QString>> removed;  // seq and id
        std::vector<Row> written;
    };
    struct Meta {
        bool needsOnboarding = false;
        std::string settings;  // AppSettings JSON text
    };
    // What one store operation changed; written as one transaction.
    struct Change {
        std::optional<Meta> meta;
        std::array<ListChange, listCount> lists;
        bool movedIn = false;  // marks the books as made from a stored snapshot
        bool empty() const;
        std::int64_t rowCount() const;  // rows written and removed
    };

    // What the last committed transactions wrote, for tests: "list:id" per written or removed row,
    // "books" for the settings row.
    struct WriteLog {
        int transactions = 0;
        std::vector<QString> lastWritten;
        std::vector<QString> lastRemoved;
    };

    struct Opened {
        enum class Status {
            Ready,   // the books were read
            Fresh,   // no books yet (a new database); nothing was read
            Failed,  // could not be opened or read; nothing was changed
        };
        Status status = Status::Fresh;
        DataSet data;
        Positions positions;
        bool movedIn = false;
        // The books could be read but this process cannot write them (a file the user may not
        // change): every write would fail.
        bool readOnly = false;
        QString error;      // why it failed
        QString keptAside;  // a damaged database was moved here (then Fresh or Failed)
    };

    explicit BooksDatabase(QString path);
    ~BooksDatabase();
    BooksDatabase(const BooksDatabase&) = delete;
    BooksDatabase& operator=(const BooksDatabase&) = delete;

    // The books of the application data folder.
    static QString defaultPath();
    const QString& path() const { return path_; }

    // Opens the database (creating an empty one), checks it and reads every record, decoding in
    // parallel. A file that is not a database, fails SQLite's check or holds a record that cannot
    // be read is renamed aside under a timestamped name and never written again; a database that
    // cannot be opened at all (no access) is left as it is. May run on a worker thread while
    // nothing else uses this object; `cancel` stops a read early (the result is then Failed).
    Opened open(const std::atomic<bool>* cancel = nullptr);
    // How many threads `open` decodes a file's records on (itself included).
    static unsigned readingThreads();
    bool isOpen() const { return db_ != nullptr; }
    // The open books cannot be written (SQLite opens a file this user may not change for reading).
    bool isReadOnly() const;
    // Opens for reading only from now on, as SQLite does by itself for a file the user cannot
    // write; tests stand in with this for such a file, since root may write any file.
    void openForReadingOnly() { readingOnly_ = true; }

    // Writes a change in one transaction; the reason when it failed (the books are then as they
    // were before). `rowsWritten`, when given, counts the rows as they go in (another thread may
    // watch it).
    std::optional<QString> write(const Change& change, std::atomic<std::int64_t>* rowsWritten = nullptr);
    // Reads the books back, as `open` does; for tests and tools. Throws when they cannot be read.
    DataSet readAll();

    // Every later transaction fails with this reason and is rolled back (empty: they succeed).
    void failWritesWith(const QString& reason) { failWith_ = reason; }
    const WriteLog& writeLog() const { return log_; }

private:
    struct Statements;
    std::optional<QString> openConnection(bool create);
    void close();
    QString keepAside();

    QString path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    QString failWith_;
    WriteLog log_;
    bool readingOnly_ = false;
};

// The store's record of what the books hold: the data set as last written and where each record
// sits. The change since is what the store's tables remember of their edits since then; when a
// table cannot tell (it was replaced), records are compared with the ones written last: they are
// never changed in place, so a record that is not the very object written last is new or edited,
// and comparing pointers in list order finds the change without encoding anything. Its copy of
// the lists shares nothing with the store's, so neither copies a whole list when the other changes.
class SavedBooks {
public:
    SavedBooks() = default;
    SavedBooks(const DataSet& written, BooksDatabase::Positions positions, bool hasMeta);

    // What `now` differs in from the books, with the positions they will have once written.
    BooksDatabase::Change changeTo(const DataSet& now, BooksDatabase::Positions& positionsAfter) const;
    // The books now hold `now` at these positions.
    void accept(const DataSet& now, BooksDatabase::Positions positions);
    const DataSet& data() const { return data_; }

private:
    void takeCopyOf(const DataSet& now);

    DataSet data_;
    // Where the store's tables stood when they were last written.
    std::array<RecordMark, BooksDatabase::listCount> marks_{};
    std::array<std::uint64_t, BooksDatabase::listCount> revisions_{};
    BooksDatabase::Positions positions_;
    bool hasMeta_ = false;
    std::string settingsText_;
};
