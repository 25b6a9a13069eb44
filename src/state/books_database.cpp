/*
 * Keeps a whole data set in one SQLite file: a table of JSON records per list, plus a single books
 * row for the settings and flags. Opening creates the tables in an empty file, or checks an
 * existing one and decodes its lists on several threads, and gives back the records with the seq
 * numbers they are stored under. SavedBooks holds a copy of what was last saved with those
 * positions: changeTo works out the rows to delete and write, write commits them in one
 * transaction, and accept then moves the copy forward. open has to succeed before write, since it
 * prepares the statements write runs. changeTo leaves the copy untouched, so after a failed write
 * the same difference can be worked out again.
 */
#include "state/books_database.h"

#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/file_preferences_store.h"
#include "state/built_in_records.h"
#include "utils/clock.h"

namespace {
// Stored as the file's user_version. open refuses a file with a higher number and creates the
// tables only when the number is still 0.
constexpr int kSchemaVersion = 1;
// Goes into the version column of the books row and is separate from the schema version above.
constexpr int kSnapshotVersion = 2;
// Records per decoding task: small enough to spread a list over every core, large enough that
// a task's statement set-up does not count.
constexpr std::int64_t kRowsPerTask = 2000;
// A helper thread closes its connection and opens a new one after this many tasks, which also
// drops the file mapping that connection built up.
constexpr std::size_t kTasksPerConnection = 1;

// Calls `f(index, table)` for each list of a data set, in snapshot order.
template <class DataSetRef, class F>
void forEachList(DataSetRef& d, F&& f) {
    // The index is the list's place in listNames(), in Positions and in Change::lists, so this
    // order, the one in forEachPair and the one in forEachRecordType must stay the same. The
    // compiler does not catch a mismatch: open casts decoded rows back from a void pointer by
    // index alone.
    f(0, d.firms);
    f(1, d.staff);
    f(2, d.godowns);
    f(3, d.parties);
    f(4, d.items);
    f(5, d.stockAdjustments);
    f(6, d.documents);
    f(7, d.payments);
    f(8, d.bankAccounts);
    f(9, d.cheques);
    f(10, d.loans);
    f(11, d.cashAdjustments);
    f(12, d.bankTransfers);
    f(13, d.onlineOrders);
}

// The same list of two data sets side by side.
template <class DataSetRef, class F>
void forEachPair(DataSetRef& a, const DataSet& b, F&& f) {
    // Both sides must name the same list on each line, since SavedBooks compares and copies the
    // pair under one index.
    f(0, a.firms, b.firms);
    f(1, a.staff, b.staff);
    f(2, a.godowns, b.godowns);
    f(3, a.parties, b.parties);
    f(4, a.items, b.items);
    f(5, a.stockAdjustments, b.stockAdjustments);
    f(6, a.documents, b.documents);
    f(7, a.payments, b.payments);
    f(8, a.bankAccounts, b.bankAccounts);
    f(9, a.cheques, b.cheques);
    f(10, a.loans, b.loans);
    f(11, a.cashAdjustments, b.cashAdjustments);
    f(12, a.bankTransfers, b.bankTransfers);
    f(13, a.onlineOrders, b.onlineOrders);
}

// Carries a record type as an ordinary argument, so that a generic lambda can recover it with
// decltype and call a template for it.
template <class T>
struct Tag {
    using type = T;
};
// Calls `f(index, Tag<Record>)` for each list's record type, in snapshot order.
template <class F>
void forEachRecordType(F&& f) {
    f(0, Tag<FirmProfile>{});
    f(1, Tag<StaffMember>{});
    f(2, Tag<Godown>{});
    f(3, Tag<Party>{});
    f(4, Tag<InventoryItem>{});
    f(5, Tag<StockAdjustment>{});
    f(6, Tag<BusinessDocument>{});
    f(7, Tag<PaymentRecord>{});
    f(8, Tag<BankAccount>{});
    f(9, Tag<ChequeRecord>{});
    f(10, Tag<LoanAccount>{});
    f(11, Tag<CashAdjustment>{});
    f(12, Tag<BankTransfer>{});
    f(13, Tag<OnlineOrder>{});
}

// The columns the store looks records up by; empty where a record has no such field.
using Row = BooksDatabase::Row;
// A firm is filed under its own id, so a lookup by firm finds its profile as well as its records.
void keysOf(const FirmProfile& r, Row& row) { row.firm = r.id; }
// Staff carry no firm, kind, party or date, so those columns stay null for them.
void keysOf(const StaffMember&, Row&) {}
void keysOf(const Godown& r, Row& row) { row.firm = r.firmId; }
void keysOf(const Party& r, Row& row) {
    row.firm = r.firmId;
    row.kind = r.type;
}
void keysOf(const InventoryItem& r, Row& row) { row.firm = r.firmId; }
void keysOf(const StockAdjustment& r, Row& row) {
    row.firm = r.firmId;
    row.kind = r.type;
    row.date = r.date.microsSinceEpoch();
}
void keysOf(const BusinessDocument& r, Row& row) {
    row.firm = r.firmId;
    row.kind = docTypeName(r.docType);
    row.party = r.partyId;
    row.date = r.date.microsSinceEpoch();
}
void keysOf(const PaymentRecord& r, Row& row) {
    row.firm = r.firmId;
    row.kind = r.type;
    row.party = r.partyId;
    row.date = r.date.microsSinceEpoch();
}
void keysOf(const BankAccount& r, Row& row) { row.firm = r.firmId; }
void keysOf(const ChequeRecord& r, Row& row) {
    row.firm = r.firmId;
    row.kind = r.direction;
    row.party = r.partyId;
    // A cheque is dated by its due date here, unlike the other dated records, which use their own
    // date field.
    row.date = r.dueDate.microsSinceEpoch();
}
void keysOf(const LoanAccount& r, Row& row) { row.firm = r.firmId; }
void keysOf(const CashAdjustment& r, Row& row) {
    row.firm = r.firmId;
    row.kind = r.type;
    row.date = r.date.microsSinceEpoch();
}
void keysOf(const BankTransfer& r, Row& row) {
    row.firm = r.firmId;
    row.date = r.date.microsSinceEpoch();
}
void keysOf(const OnlineOrder& r, Row& row) {
    row.firm = r.firmId;
    row.date = r.date.microsSinceEpoch();
}

// The body holds the whole record as JSON and is what loading decodes. The other columns are
// copies for lookups, so a change to keysOf affects only rows written afterwards, until the older
// ones are saved again.
template <class T>
Row rowOf(const T& record, std::int64_t seq) {
    Row row;
    row.seq = seq;
    row.id = record.id;
    keysOf(record, row);
    row.body = JsonIo::dump(record.toJson());
    return row;
}

// The name goes between the quotes unescaped, so only the fixed names from listNames() belong
// here.
QString quoted(const char* name) { return QStringLiteral("\"%1\"").arg(QLatin1String(name)); }

// The real reason of a failure: SQLite's message, the system's error when there was one, and
// plain words for a full disk.
QString reasonOf(sqlite3* db, int rc) {
    // Opening can fail without giving a handle, and then only the code's general text is left.
    // With a handle the message belongs to its latest call, so this must run before anything else
    // uses that handle.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    const int system = db ? sqlite3_system_errno(db) : 0;
    // Extended codes keep the basic code in their low byte, so the mask has to come before the
    // comparison: SQLITE_IOERR_WRITE is 778, and 778 & 0xff gives 10, which is SQLITE_IOERR.
    if ((rc & 0xff) == SQLITE_FULL || system == ENOSPC || system == EDQUOT)
        return QStringLiteral("the disk is full (%1)").arg(message);
    if (system != 0 && (rc & 0xff) == SQLITE_IOERR)
        return QStringLiteral("%1 (%2)").arg(message, QString::fromLocal8Bit(std::strerror(system)));
    return message;
}

// Tells a file whose content is broken from one that merely could not be used just now, such as a
// locked one. open renames the file aside for the first kind and leaves it in place for the
// second.
bool isDamage(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

// The error used inside this code. The damage flag decides in open between setting the file aside
// and only reporting the reason, so it should be true only when the content itself is at fault.
struct Failure : std::runtime_error {
    Failure(QString why, bool damaged) : std::runtime_error(why.toStdString()), reason(std::move(why)), damage(damaged) {}
    QString reason;
    bool damage;
};

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The text is freed unused because reasonOf reads the same message from the connection and
    // adds the system's error to it.
    if (error) sqlite3_free(error);
    if (rc != SQLITE_OK) throw Failure(reasonOf(db, rc), isDamage(rc));
}

// Owns one prepared statement and turns SQLite's result codes into Failure. It cannot be copied,
// because two owners would finalize the same statement twice. It must not be used after its
// connection was closed.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray utf8 = sql.toUtf8();
        // The persistent flag tells SQLite that the statement will be kept and run many times.
        // When preparing fails stmt_ stays null, so throwing from the constructor leaks nothing.
        const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
        if (rc != SQLITE_OK) throw Failure(reasonOf(db, rc), isDamage(rc));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    void reset() {
        // The result is ignored on purpose: sqlite3_reset repeats the error of the last step,
        // which step() has already thrown. Clearing the bindings makes a parameter that is not
        // bound in the next run read as null instead of keeping the previous row's value.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    void bind(int i, std::int64_t v) { check(sqlite3_bind_int64(stmt_, i, v)); }
    void bindText(int i, const QString& v) {
        // Empty text is stored as null, which keeps rows without a party out of the partial party
        // index. A NOT NULL column therefore cannot be bound through this overload when its text
        // may be empty.
        if (v.isEmpty()) return check(sqlite3_bind_null(stmt_, i));
        const QByteArray utf8 = v.toUtf8();
        // SQLite has to take its own copy here, since the converted bytes are gone when this
        // method returns.
        check(sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    }
    void bindText(int i, const std::string& v) {
        // No copy is made, which matters for large record bodies. The string must stay alive and
        // unchanged until the statement has run or been bound again.
        check(sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_STATIC));
    }
    // True while there is a row.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw Failure(reasonOf(db_, rc), isDamage(rc));
    }
    // For statements that return no rows. When step() throws, the reset is skipped and the caller
    // has to do it, as write does in its error path.
    void run() {
        step();
        reset();
    }

private:
    void check(int rc) {
        // A failed bind says nothing about the state of the file, so it never counts as damage.
        if (rc != SQLITE_OK) throw Failure(reasonOf(db_, rc), false);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

sqlite3* openHandle(const QString& path, int flags, int& rc) {
    // Counting every allocation takes one lock for the whole process, which the readers on every
    // core would queue for; this must be set before SQLite's first use.
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
    sqlite3* db = nullptr;
    const QByteArray name = path == BooksDatabase::inMemory ? QByteArray(":memory:") : QFile::encodeName(path);
    // Without SQLite's own mutex a connection may be used by only one thread at a time. That is
    // why the checker and each helper thread in open have a handle of their own.
    rc = sqlite3_open_v2(name.constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK && db) {
        // Keep the handle for its message; the caller closes it.
        return db;
    }
    if (db) {
        // reasonOf and isDamage mask these extended codes back to the basic ones where they
        // compare them.
        sqlite3_extended_result_codes(db, 1);
        // A statement that meets another connection's lock waits up to five seconds before it
        // fails as busy.
        sqlite3_busy_timeout(db, 5000);
    }
    return db;
}

QString stamp() {
    const DateTime now = AppClock::now().toLocal();
    // Each part is padded to a fixed width, so names made from it sort by time; 7 milliseconds
    // become 007.
    return QStringLiteral("%1%2%3-%4%5%6-%7")
        .arg(now.year(), 4, 10, QChar('0'))
        .arg(now.month(), 2, 10, QChar('0'))
        .arg(now.day(), 2, 10, QChar('0'))
        .arg(now.hour(), 2, 10, QChar('0'))
        .arg(now.minute(), 2, 10, QChar('0'))
        .arg(now.second(), 2, 10, QChar('0'))
        .arg(now.millisecond(), 3, 10, QChar('0'));
}

// One list's records read in tasks of seq ranges; each task fills its own chunk.
struct ListRead {
    // Both ends of the range are included. After decoding, seqs[k] is the stored number of
    // rows[k], and the two have the same length.
    struct Chunk {
        std::int64_t from = 0, to = 0;
        std::vector<std::int64_t> seqs;
        // The element type is erased so that chunks of every list fit one struct. It must be cast
        // back to exactly the vector type decodeRange made, which follows from the list's index.
        std::shared_ptr<void> rows;  // std::vector<RecordPtr<T>>
    };
    std::vector<Chunk> chunks;
};

template <class T>
void decodeRange(Statement& select, ListRead::Chunk& chunk, const char* list, const std::atomic<bool>* cancel) {
    auto rows = std::make_shared<std::vector<RecordPtr<T>>>();
    // The statement is reused for every range of the same list that a worker takes, so it starts
    // from a clean state each time.
    select.reset();
    select.bind(1, chunk.from);
    select.bind(2, chunk.to);
    while (select.step()) {
        // Checked at every row, so a long list stops soon after the request. The failure is not
        // marked as damage, so a cancelled load leaves the file where it is.
        if (cancel && cancel->load(std::memory_order_relaxed)) throw Failure(QStringLiteral("cancelled"), false);
        sqlite3_stmt* s = select.get();
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        // The size is asked for after the text, because fetching the text may convert the value
        // and the size then refers to the UTF-8 form.
        const int size = sqlite3_column_bytes(s, 1);
        const std::string_view body(text ? text : "", std::size_t(size));
        if constexpr (requires(const JsonView& v) { T::fromJson(v); }) {
            // The lists that run to many thousands read through the reusable parsed view.
            thread_local JsonViewDocument document;
            if (!document.parse(body) || !document.root().is_object()) throw RecordReadError(list, "a list of maps");
            rows->push_back(std::make_shared<const T>(T::fromJson(document.root())));
        } else {
            auto parsed = JsonIo::parse(body);
            if (!parsed || !parsed->is_object()) throw RecordReadError(list, "a list of maps");
            rows->push_back(std::make_shared<const T>(T::fromJson(*parsed)));
        }
        // Added only once the record was decoded, so both vectors keep step. A throw midway leaves
        // a partly filled chunk, which does no harm because open then gives up the whole load.
        chunk.seqs.push_back(sqlite3_column_int64(s, 0));
    }
    select.reset();
    chunk.rows = std::move(rows);
}
}  // namespace

const std::array<const char*, BooksDatabase::listCount>& BooksDatabase::listNames() {
    // These are the table names in the file, and their order is the index used throughout. Tables
    // are created only for an empty file, so renaming or adding an entry needs a schema change for
    // files that already exist.
    static const std::array<const char*, listCount> names = {
        "firms",    "staff",        "godowns", "parties", "items",           "stockAdjustments", "documents",
        "payments", "bankAccounts", "cheques", "loans",   "cashAdjustments", "bankTransfers",    "onlineOrders"};
    return names;
}

bool BooksDatabase::Change::empty() const {
    // Positions are not part of a change, so only settings, the movedIn mark or actual rows make
    // it worth writing.
    if (meta || movedIn) return false;
    return std::all_of(lists.begin(), lists.end(), [](const ListChange& l) { return l.removed.empty() && l.written.empty(); });
}

// The statements that write uses, prepared once per connection. Preparing needs the tables to
// exist, so open builds this only after the schema is in place, and close drops it before the
// connection.
struct BooksDatabase::Statements {
    // The books table holds one row, with id 1, so saving the settings inserts it the first time
    // and updates it afterwards. Taking the maximum keeps movedIn at 1 once it was set, even when
    // a later change is saved with 0.
    explicit Statements(sqlite3* db)
        : meta(db, QStringLiteral("INSERT INTO books(id, version, needsOnboarding, settings, movedIn) VALUES(1, %1, ?, ?, ?) "
                                  "ON CONFLICT(id) DO UPDATE SET version = excluded.version, "
                                  "needsOnboarding = excluded.needsOnboarding, settings = excluded.settings, "
                                  "movedIn = max(movedIn, excluded.movedIn)")
                       .arg(kSnapshotVersion)),
          markMovedIn(db, QStringLiteral("UPDATE books SET movedIn = 1 WHERE id = 1")) {
        for (std::size_t i = 0; i < listCount; ++i) {
            const QString table = quoted(listNames()[i]);
            // seq is the primary key, so the same statement adds a new record and overwrites the
            // one stored under that number.
            write[i] = std::make_unique<Statement>(
                db, QStringLiteral("INSERT OR REPLACE INTO %1(seq, id, firm, kind, party, date, body) VALUES(?, ?, ?, ?, ?, ?, ?)")
                        .arg(table));
            remove[i] = std::make_unique<Statement>(db, QStringLiteral("DELETE FROM %1 WHERE seq = ?").arg(table));
        }
    }
    Statement meta;
    Statement markMovedIn;
    std::array<std::unique_ptr<Statement>, listCount> write;
    std::array<std::unique_ptr<Statement>, listCount> remove;
};

BooksDatabase::BooksDatabase(QString path) : path_(std::move(path)) {}

BooksDatabase::~BooksDatabase() { close(); }

QString BooksDatabase::defaultPath() { return QDir(FilePreferencesStore::defaultFolder()).filePath(fileName); }

unsigned BooksDatabase::readingThreads() {
    // hardware_concurrency may answer 0 when the number is unknown, which counts as one core here.
    // With 16 cores the cap gives 8.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores, 8u);
}

// False when nothing is open. It asks SQLite rather than readingOnly_, since a file without write
// permission can end up read-only although writing was requested.
bool BooksDatabase::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void BooksDatabase::close() {
    // The statements belong to the connection, so they are finalized first. Closing twice is
    // harmless because the pointer is cleared.
    statements_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Returns the reason of a failure, or nothing when db_ is ready. An earlier connection is closed
// first, and db_ is set only after the open succeeded, so a failure leaves the object closed.
std::optional<QString> BooksDatabase::openConnection(bool create) {
    close();
    if (path_ != inMemory) {
        const QString folder = QFileInfo(path_).absolutePath();
        if (create && !QDir().mkpath(folder)) return QStringLiteral("cannot create folder %1").arg(folder);
    }
    int rc = SQLITE_OK;
    // Reading only never creates the file, so a missing one is then an error.
    const int flags = readingOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = openHandle(path_, flags, rc);
    if (rc != SQLITE_OK) {
        const QString why = reasonOf(db, rc);
        if (db) sqlite3_close_v2(db);
        return why;
    }
    db_ = db;
    return std::nullopt;
}

QString BooksDatabase::keepAside() {
    // The connection has to be gone before the files under it are renamed, or it would go on using
    // them under their new names.
    close();
    const QString aside = path_ + QStringLiteral(".damaged-") + stamp();
    // The write-ahead log holds committed changes: it goes with the file, under the matching name.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFile::exists(path_ + suffix)) continue;
        if (!QFile::rename(path_ + suffix, aside + suffix)) return {};
    }
    return aside;
}

// Reads and checks the whole file before handing anything out. A Failed result comes with the
// connection closed and no partial data, while Fresh and Ready leave it open with the statements
// prepared. The records are decoded through several connections, but only db_ stays in use
// afterwards.
BooksDatabase::Opened BooksDatabase::open(const std::atomic<bool>* cancel) {
    Opened out;
    auto fail = [&](const QString& why) {
        close();
        out = Opened{};
        out.status = Opened::Status::Failed;
        out.error = why;
        return out;
    };
    // Told apart here so that missing permission is reported as such and does not go through the
    // handling for damaged files.
    if (path_ != inMemory && QFileInfo::exists(path_) && !QFileInfo(path_).isReadable())
        return fail(QStringLiteral("cannot read %1").arg(path_));
    if (const auto error = openConnection(true)) return fail(*error);

    auto keepDamagedAside = [&](const QString& why) {
        // A database in memory has no file to rename, so it can only fail.
        if (path_ == inMemory) return fail(why);
        const QString aside = keepAside();
        if (aside.isEmpty()) return fail(QStringLiteral("%1; it could not be kept aside, so nothing was changed").arg(why));
        out = Opened{};
        out.status = Opened::Status::Failed;
        out.error = why;
        out.keptAside = aside;
        return out;
    };

    try {
        // Nothing is written to a file that is not known to be sound: no checkpoint on closing,
        // and the journal mode is set only once the books were read and checked.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // In WAL mode this syncs the log at every commit, where NORMAL could lose the latest
        // commits in a power cut.
        exec(db_, "PRAGMA synchronous = FULL");
        int version = 0;
        {
            Statement s(db_, QStringLiteral("PRAGMA user_version"));
            if (s.step()) version = sqlite3_column_int(s.get(), 0);
        }
        // The file is sound but may hold things this code does not know, so it is left untouched
        // and not set aside.
        if (version > kSchemaVersion) return fail(QStringLiteral("%1 was written by a newer version of Tamberlo").arg(path_));
        // 0 is what SQLite reports when the number was never set: either the file is new and
        // empty, or it was made by something else. Counting its objects tells the two apart.
        if (version == 0) {
            std::int64_t objects = 0;
            {
                Statement s(db_, QStringLiteral("SELECT count(*) FROM sqlite_master"));
                if (s.step()) objects = sqlite3_column_int64(s.get(), 0);
            }
            // Some other database under our name is not ours to change.
            if (objects > 0) throw Failure(QStringLiteral("%1 is not a Tamberlo books file").arg(path_), true);
            // The page size is fixed when the file is made; records of a few kilobytes then rarely
            // spill onto extra pages.
            exec(db_, "PRAGMA page_size = 8192");
            // The page size has to be set before this, since it can no longer change once the
            // database is in WAL mode.
            exec(db_, "PRAGMA journal_mode = WAL");
            exec(db_, "BEGIN IMMEDIATE");
            try {
                exec(db_, "CREATE TABLE IF NOT EXISTS books(id INTEGER PRIMARY KEY CHECK (id = 1), version INTEGER NOT NULL, "
                          "needsOnboarding INTEGER NOT NULL, settings TEXT NOT NULL, movedIn INTEGER NOT NULL DEFAULT 0)");
                for (const char* name : listNames()) {
                    const QString table = quoted(name);
                    const QString n = QLatin1String(name);
                    const QByteArray sql =
                        QStringLiteral("CREATE TABLE IF NOT EXISTS %1(seq INTEGER PRIMARY KEY, id TEXT NOT NULL, firm TEXT, "
                                       "kind TEXT, party TEXT, date INTEGER, body TEXT NOT NULL);"
                                       "CREATE INDEX IF NOT EXISTS \"%2_id\" ON %1(id);"
                                       "CREATE INDEX IF NOT EXISTS \"%2_firm\" ON %1(firm, kind);"
                                       "CREATE INDEX IF NOT EXISTS \"%2_party\" ON %1(party) WHERE party IS NOT NULL;")
                            .arg(table, n)
                            .toUtf8();
                    exec(db_, sql.constData());
                }
                // Set inside the same transaction as the tables, so the number and the schema
                // appear together. If creation is broken off, the file is still at 0 with no
                // objects, and the next open starts over.
                exec(db_, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion).toUtf8().constData());
                exec(db_, "COMMIT");
            } catch (...) {
                // The result is ignored so that the original error is the one passed on.
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            statements_ = std::make_unique<Statements>(db_);
            out.status = Opened::Status::Fresh;
            return out;
        }
        Statement meta(db_, QStringLiteral("SELECT needsOnboarding, settings, movedIn FROM books WHERE id = 1"));
        // The tables exist but no books row was ever saved, as after a first start that ended
        // before its first write. That counts as a fresh file, not as damage.
        if (!meta.step()) {
            exec(db_, "PRAGMA journal_mode = WAL");
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            statements_ = std::make_unique<Statements>(db_);
            out.status = Opened::Status::Fresh;
            return out;
        }
        const bool needsOnboarding = sqlite3_column_int(meta.get(), 0) != 0;
        const auto* settingsText = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1));
        out.movedIn = sqlite3_column_int(meta.get(), 2) != 0;
        const auto settings = JsonIo::parse(settingsText ? std::string_view(settingsText) : std::string_view());
        if (!settings || !settings->is_object()) throw RecordReadError("settings", "a map");
        out.data.needsOnboarding = needsOnboarding;
        out.data.settings = AppSettings::fromJson(*settings);
    } catch (const Failure& f) {
        if (f.damage) return keepDamagedAside(f.reason);
        return fail(f.reason);
    } catch (const std::exception& e) {
        // Reached for errors other than SQLite's, such as settings that do not parse. The file is
        // set aside so that its content is kept while a new one can take its place.
        return keepDamagedAside(QString::fromUtf8(e.what()));
    }

    // SQLite's own check of the file runs beside the decoding; the result counts only if it passes.
    std::optional<QString> checkFailure;
    std::thread checker;
    // A database in memory is visible to its own connection alone, so there the check and all
    // decoding run on this thread through db_.
    const bool separateConnections = path_ != inMemory;
    auto runCheck = [this, &checkFailure](sqlite3* db) {
        try {
            Statement check(db, QStringLiteral("PRAGMA quick_check"));
            QString result;
            while (check.step()) {
                const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
                result += QString::fromUtf8(line ? line : "");
            }
            // A sound file gives the single row "ok", otherwise each row names a problem. The rows
            // are joined and cut to 300 characters, since a badly broken file can give many.
            if (result != QLatin1String("ok")) checkFailure = QStringLiteral("%1 failed its check: %2").arg(path_, result.left(300));
        } catch (const Failure& f) {
            checkFailure = f.reason;
        }
    };
    if (separateConnections) {
        checker = std::thread([this, runCheck, &checkFailure] {
            int rc = SQLITE_OK;
            sqlite3* db = openHandle(path_, SQLITE_OPEN_READONLY, rc);
            if (rc != SQLITE_OK) checkFailure = reasonOf(db, rc);
            else runCheck(db);
            if (db) sqlite3_close_v2(db);
        });
    } else {
        runCheck(db_);
    }

    std::array<ListRead, listCount> reads;
    std::optional<QString> readFailure;
    bool readDamage = false;
    try {
        for (std::size_t i = 0; i < listCount; ++i) {
            Statement range(db_, QStringLiteral("SELECT min(seq), max(seq), count(*) FROM %1").arg(quoted(listNames()[i])));
            range.step();
            const std::int64_t count = sqlite3_column_int64(range.get(), 2);
            if (count == 0) continue;
            const std::int64_t lo = sqlite3_column_int64(range.get(), 0), hi = sqlite3_column_int64(range.get(), 1);
            // Ranges are cut by seq, not by row, so gaps left by removed records only make some
            // tasks smaller. With 5000 rows numbered 1 to 9000 there are 5000 / 2000 = 2 tasks and
            // a span of 4500, giving 1 to 4500 and 4501 to 9000. A list under 4000 rows stays one
            // task.
            const std::int64_t tasks = std::max<std::int64_t>(1, count / kRowsPerTask);
            const std::int64_t span = std::max<std::int64_t>(1, (hi - lo + 1 + tasks - 1) / tasks);
            for (std::int64_t from = lo; from <= hi; from += span) {
                ListRead::Chunk chunk;
                chunk.from = from;
                chunk.to = std::min(hi, from + span - 1);
                reads[i].chunks.push_back(std::move(chunk));
                // Ends the loop when the next range would start past hi.
                if (from > hi - span) break;
            }
        }
    } catch (const Failure& f) {
        readFailure = f.reason;
        readDamage = f.damage;
    }

    // Tasks are handed out in order, the largest lists' many small ranges spreading over the workers.
    std::vector<std::pair<std::size_t, std::size_t>> tasks;
    for (std::size_t i = 0; i < listCount; ++i)
        for (std::size_t c = 0; c < reads[i].chunks.size(); ++c) tasks.emplace_back(i, c);
    // Each task number is handed out once, so each chunk has a single writer and the chunks need
    // no lock. The reads array is complete by now and no longer changes size.
    std::atomic<std::size_t> nextTask{0};
    std::mutex failureLock;
    std::atomic<bool> stop{false};
    // Takes tasks until none is left or `budget` were done; true when it stopped for the budget.
    auto work = [&](sqlite3* db, std::size_t budget) {
        try {
            std::array<std::unique_ptr<Statement>, listCount> selects;
            for (std::size_t done = 0; !stop.load(); ++done) {
                // The budget is checked before a task is taken. Checked afterwards, a task already
                // counted as handed out would be dropped and its records would be missing.
                if (done == budget) return true;
                const std::size_t t = nextTask.fetch_add(1);
                if (t >= tasks.size()) break;
                // Plain names, not a structured binding: the lambda below captures them.
                const std::size_t list = tasks[t].first;
                const std::size_t c = tasks[t].second;
                // Prepared on first use, so a connection pays only for the lists it actually
                // reads.
                if (!selects[list])
                    selects[list] = std::make_unique<Statement>(
                        db, QStringLiteral("SELECT seq, body FROM %1 WHERE seq BETWEEN ? AND ? ORDER BY seq")
                                .arg(quoted(listNames()[list])));
                auto& chunk = reads[list].chunks[c];
                const char* name = listNames()[list];
                // Turns the list number known at run time into a record type known at compile
                // time: all the types are visited and the one whose index matches is decoded.
                forEachRecordType([&](int index, auto tag) {
                    using T = typename decltype(tag)::type;
                    if (std::size_t(index) == list) decodeRange<T>(*selects[list], chunk, name, cancel);
                });
            }
        } catch (const Failure& f) {
            std::lock_guard<std::mutex> lock(failureLock);
            // The first failure is kept, since later ones may only follow from it. The stop flag
            // makes the other workers quit before their next task.
            if (!readFailure) {
                readFailure = f.reason;
                readDamage = f.damage;
            }
            stop = true;
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!readFailure) {
                readFailure = QString::fromUtf8(e.what());
                // A record that does not parse or decode counts as damage even when SQLite finds
                // the file itself in order.
                readDamage = true;
            }
            stop = true;
        }
        return false;
    };
    if (!readFailure) {
        // One copy of each repeated text for every thread.
        JsonTextPool pool;
        // This thread works too, so one is subtracted on both sides: 3 tasks on 8 threads need 2
        // helpers, and 20 tasks use 7.
        const std::size_t helpers =
            separateConnections ? std::min<std::size_t>(readingThreads() - 1, tasks.size() > 0 ? tasks.size() - 1 : 0) : 0;
        std::vector<std::thread> threads;
        for (std::size_t h = 0; h < helpers; ++h) {
            threads.emplace_back([this, &work, &failureLock, &readFailure, &stop, &pool] {
                JsonTextShare share(&pool);
                // Pages are read straight from the mapped file, without a copy per page; a mapped
                // page counts as this process's memory until it is unmapped, so each task reads
                // through a connection of its own instead of one mapping the whole file at once.
                bool more = true;
                while (more) {
                    int rc = SQLITE_OK;
                    sqlite3* db = openHandle(path_, SQLITE_OPEN_READONLY, rc);
                    if (rc == SQLITE_OK) sqlite3_exec(db, "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr);
                    if (rc != SQLITE_OK) {
                        std::lock_guard<std::mutex> lock(failureLock);
                        if (!readFailure) readFailure = reasonOf(db, rc);
                        stop = true;
                        more = false;
                    } else {
                        more = work(db, kTasksPerConnection);
                    }
                    if (db) sqlite3_close_v2(db);
                }
            });
        }
        {
            JsonTextShare share(&pool);
            // The largest possible budget is never reached, so this thread stays on db_ until the
            // tasks run out or a failure stops it.
            work(db_, std::size_t(-1));
        }
        // The helpers use the pool, the task list and the failure fields of this call, so they
        // must have ended before the pool goes out of scope and the fields are read without the
        // lock.
        for (auto& t : threads) t.join();
    }
    // This has to come before any return below: destroying a thread that was not joined ends the
    // program.
    if (checker.joinable()) checker.join();

    // Looked at before the other failures, so a cancelled load is never a reason to rename the
    // file.
    if (cancel && cancel->load()) return fail(QStringLiteral("cancelled"));
    if (checkFailure) return keepDamagedAside(*checkFailure);
    if (readFailure) {
        if (readDamage) return keepDamagedAside(*readFailure);
        return fail(*readFailure);
    }

    // Joins the chunks in the order of their ranges. As seq rises from chunk to chunk and within
    // each, the records come out in the order of the list, with seqs[k] belonging to record k.
    forEachList(out.data, [&](int index, auto& table) {
        using Rows = typename std::decay_t<decltype(table)>::Rows;
        Rows rows;
        auto& seqs = out.positions.seqs[std::size_t(index)];
        std::size_t total = 0;
        for (const auto& chunk : reads[std::size_t(index)].chunks) total += chunk.seqs.size();
        rows.reserve(total);
        seqs.reserve(total);
        for (auto& chunk : reads[std::size_t(index)].chunks) {
            auto& part = *std::static_pointer_cast<Rows>(chunk.rows);
            std::move(part.begin(), part.end(), std::back_inserter(rows));
            seqs.insert(seqs.end(), chunk.seqs.begin(), chunk.seqs.end());
            // Frees each chunk as soon as it was moved over, so its vector is not held until the
            // end of the load.
            chunk.rows.reset();
        }
        // New records are numbered after the last one stored, gaps included: seqs 1, 2 and 5 give
        // 6, and an empty list starts at 1.
        out.positions.next[std::size_t(index)] = seqs.empty() ? 1 : seqs.back() + 1;
        table.assign(std::move(rows));
    });
    // A loaded data set always has a firm, an owner and a godown.
    if (out.data.firms.empty()) out.data.firms.append(std::make_shared<const FirmProfile>(BuiltInRecords::loadFirm()));
    if (out.data.staff.empty()) out.data.staff.append(std::make_shared<const StaffMember>(BuiltInRecords::owner()));
    if (out.data.godowns.empty()) out.data.godowns.append(std::make_shared<const Godown>(BuiltInRecords::godown()));
    try {
        // From here on the file is known to be readable, so the journal mode may be set and
        // checkpoints on closing are allowed again.
        exec(db_, "PRAGMA journal_mode = WAL");
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        statements_ = std::make_unique<Statements>(db_);
    } catch (const Failure& f) {
        return fail(f.reason);
    }
    // The decoding threads' scratch memory goes back to the system, not kept beside the records.
    ::malloc_trim(0);
    out.status = Opened::Status::Ready;
    out.readOnly = isReadOnly();
    return out;
}

DataSet BooksDatabase::readAll() {
    // A second look at the same file through a fresh object, so the store's connection is not
    // disturbed; in memory there is only this connection.
    if (path_ != inMemory) {
        BooksDatabase again(path_);
        Opened opened = again.open();
        if (opened.status != Opened::Status::Ready) throw std::runtime_error(opened.error.toStdString());
        return std::move(opened.data);
    }
    if (!db_) throw std::runtime_error("the books are not open");
    DataSet d;
    Statement meta(db_, QStringLiteral("SELECT needsOnboarding, settings FROM books WHERE id = 1"));
    if (!meta.step()) throw std::runtime_error("the books hold no settings");
    d.needsOnboarding = sqlite3_column_int(meta.get(), 0) != 0;
    const auto settings = JsonIo::parse(reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 1)));
    // value() throws when the text did not parse, so a broken record ends the call instead of
    // being passed over.
    d.settings = AppSettings::fromJson(settings.value());
    forEachList(d, [&](int index, auto& table) {
        using Rows = typename std::decay_t<decltype(table)>::Rows;
        using T = std::remove_const_t<typename Rows::value_type::element_type>;
        Statement select(db_, QStringLiteral("SELECT seq, body FROM %1 ORDER BY seq").arg(quoted(listNames()[std::size_t(index)])));
        Rows rows;
        while (select.step()) {
            const auto parsed = JsonIo::parse(reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1)));
            rows.push_back(std::make_shared<const T>(T::fromJson(parsed.value())));
        }
        table.assign(std::move(rows));
    });
    return d;
}

std::int64_t BooksDatabase::Change::rowCount() const {
    // Counts the rows as write does in rowsWritten, so the two can be set against each other as
    // progress. The settings row is in neither.
    std::int64_t rows = 0;
    for (const auto& list : lists) rows += std::int64_t(list.removed.size() + list.written.size());
    return rows;
}

// Applies the change completely or not at all, and returns the reason when it failed. The counter
// may be read from another thread while this runs; it is not taken back when the transaction is
// rolled back.
std::optional<QString> BooksDatabase::write(const Change& change, std::atomic<std::int64_t>* rowsWritten) {
    if (!db_ || !statements_) return QStringLiteral("the books are not open");
    Statements& s = *statements_;
    std::vector<QString> written, removed;
    try {
        // IMMEDIATE takes the write lock at once, so a busy file shows up here, before any row was
        // touched. It has its own handler because there is no transaction to roll back yet.
        exec(db_, "BEGIN IMMEDIATE");
    } catch (const Failure& f) {
        return f.reason;
    }
    try {
        for (std::size_t i = 0; i < listCount; ++i) {
            const auto& list = change.lists[i];
            const QString prefix = QLatin1String(listNames()[i]) + QLatin1Char(':');
            for (const auto& [seq, id] : list.removed) {
                Statement& del = *s.remove[i];
                del.bind(1, seq);
                del.run();
                removed.push_back(prefix + id);
                if (rowsWritten) rowsWritten->fetch_add(1, std::memory_order_relaxed);
            }
            for (const Row& row : list.written) {
                Statement& put = *s.write[i];
                put.bind(1, row.seq);
                const QByteArray id = row.id.toUtf8();
                // Bound directly because bindText would turn an empty id into null, which the NOT
                // NULL column refuses.
                sqlite3_bind_text(put.get(), 2, id.constData(), int(id.size()), SQLITE_TRANSIENT);
                put.bindText(3, row.firm);
                put.bindText(4, row.kind);
                put.bindText(5, row.party);
                // Without a date the parameter stays unbound and is stored as null, because the
                // previous run cleared its bindings.
                if (row.date) put.bind(6, *row.date);
                put.bindText(7, row.body);
                put.run();
                written.push_back(prefix + row.id);
                if (rowsWritten) rowsWritten->fetch_add(1, std::memory_order_relaxed);
            }
        }
        if (change.meta) {
            s.meta.bind(1, change.meta->needsOnboarding ? 1 : 0);
            s.meta.bindText(2, change.meta->settings);
            s.meta.bind(3, change.movedIn ? 1 : 0);
            s.meta.run();
            written.push_back(QStringLiteral("books"));
        } else if (change.movedIn) {
            // With no settings to save, the mark alone is set by an update, which changes nothing
            // when the books row does not exist.
            s.markMovedIn.run();
        }
        // When set, the write fails at the last moment, after all rows went in and before the
        // commit, so the rollback is run with real work to undo.
        if (!failWith_.isEmpty()) throw Failure(failWith_, false);
        exec(db_, "COMMIT");
    } catch (const Failure& f) {
        // The statement that failed was not reset by run(). All are reset, so none stays active
        // during the rollback or carries old bindings into the next write.
        for (auto& st : s.write) st->reset();
        for (auto& st : s.remove) st->reset();
        s.meta.reset();
        s.markMovedIn.reset();
        // A failed COMMIT may have ended the transaction already; a second rollback is harmless.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return f.reason;
    }
    // The log is updated only after the commit, so it never lists rows that were rolled back.
    ++log_.transactions;
    log_.lastWritten = std::move(written);
    log_.lastRemoved = std::move(removed);
    return std::nullopt;
}

// ---------------------------------------------------------------- SavedBooks

namespace {
// A few edits are followed one by one; many (a firm's records removed at once) cost less walked.
template <class Edits>
Edits followable(Edits edits) {
    // Exactly 256 edits are still followed. An empty result, whether from here or from the table
    // itself, sends the caller to the full comparison or the full copy.
    if (edits && edits->second - edits->first > 256) return std::nullopt;
    return edits;
}
}  // namespace

// The positions must match the data set: entry k of a list's seqs is the number its record k is
// stored under. Without a saved books row the settings text stays unset and the first change
// writes the settings whatever they are.
SavedBooks::SavedBooks(const DataSet& written, BooksDatabase::Positions positions, bool hasMeta)
    : positions_(std::move(positions)), hasMeta_(hasMeta) {
    takeCopyOf(written);
    if (hasMeta_) settingsText_ = JsonIo::dump(data_.settings.toJson());
}

void SavedBooks::takeCopyOf(const DataSet& now) {
    data_.needsOnboarding = now.needsOnboarding;
    data_.settings = now.settings;
    forEachPair(data_, now, [&](int index, auto& mine, const auto& theirs) {
        mine = theirs.detached();
        // The mark and the revision are taken together with the copy, so the edits asked for later
        // start exactly where the copy ends.
        marks_[std::size_t(index)] = theirs.mark();
        revisions_[std::size_t(index)] = theirs.revision();
    });
}

// Works out the rows that turn the saved books into the given data set, and the positions that
// hold once they are written. Nothing is stored here; the caller passes the positions on to
// accept.
BooksDatabase::Change SavedBooks::changeTo(const DataSet& now, BooksDatabase::Positions& after) const {
    BooksDatabase::Change change;
    after = positions_;
    const std::string settingsText = JsonIo::dump(now.settings.toJson());
    // Settings are compared by their JSON text, the same form that is stored.
    if (!hasMeta_ || settingsText != settingsText_ || now.needsOnboarding != data_.needsOnboarding)
        change.meta = BooksDatabase::Meta{now.needsOnboarding, settingsText};

    forEachPair(data_, now, [&](int index, const auto& before, const auto& table) {
        const std::size_t i = std::size_t(index);
        // The revision settles most unchanged lists at once, and sharing the same row storage
        // shows that nothing differs even if the revision moved.
        if (revisions_[i] == table.revision() || &before.rows() == &table.rows()) return;
        auto& out = change.lists[i];
        // The table's own account of what changed since the last save, when it still has it: the
        // edits' records only, whatever the length of the list.
        if (const auto edits = followable(table.editsSince(marks_[i]))) {
            // An edit's index refers to the list as it was at that moment, so the numbers are
            // replayed edit by edit. With seqs 1, 2, 3 and next 4, adding X, removing index 1 and
            // replacing index 1 leads to 1, 3, 4: row 2 is deleted, rows 3 and 4 are written, and
            // next is 5.
            auto& seqs = after.seqs[i];
            std::int64_t next = positions_.next[i];
            const std::int64_t firstNew = next;
            using Ptr = std::decay_t<decltype(table[0])>;
            // Keyed by seq, so a record replaced several times is written once, in its last state.
            std::map<std::int64_t, Ptr> writes;
            for (const auto* e = edits->first; e != edits->second; ++e) {
                using Kind = typename std::decay_t<decltype(*e)>::Kind;
                switch (e->kind) {
                case Kind::Added:
                    seqs.push_back(next);
                    writes[next++] = e->after;
                    break;
                case Kind::Replaced: writes[seqs[e->index]] = e->after; break;
                case Kind::Removed: {
                    const std::int64_t seq = seqs[e->index];
                    seqs.erase(seqs.begin() + std::ptrdiff_t(e->index));
                    writes.erase(seq);
                    // A record added and removed since the last save has a number of at least
                    // firstNew and was never stored, so there is no row to delete. Its number
                    // stays unused, which loading copes with.
                    if (seq < firstNew) out.removed.emplace_back(seq, e->before->id);
                    break;
                }
                }
            }
            for (const auto& [seq, record] : writes) out.written.push_back(rowOf(*record, seq));
            after.next[i] = next;
            return;
        }
        const auto& oldSeqs = positions_.seqs[i];
        std::vector<std::int64_t> seqs;
        seqs.reserve(table.size());
        std::int64_t next = positions_.next[i];
        std::size_t a = 0, b = 0;
        // Records are appended or replaced in place and removed without reordering the rest, so
        // one walk in step finds them; anything else still comes out right, only with more rows.
        while (a < before.size() && b < table.size()) {
            const auto& was = before[a];
            const auto& is = table[b];
            // The same pointer means the same unchanged record, so no JSON has to be made to
            // compare it.
            if (was.get() == is.get()) {
                seqs.push_back(oldSeqs[a]);
                ++a;
                ++b;
            } else if (was->id == is->id) {
                out.written.push_back(rowOf(*is, oldSeqs[a]));
                seqs.push_back(oldSeqs[a]);
                ++a;
                ++b;
            } else {
                // The old record is taken as removed and the new one waits for the next old one.
                // From A, B, C with seqs 1, 2, 3 to A, a changed C and D, this deletes row 2,
                // rewrites row 3 and adds D as row 4. If A, B becomes B, A, row 1 is deleted and A
                // is added again at the end.
                out.removed.emplace_back(oldSeqs[a], was->id);
                ++a;
            }
        }
        for (; a < before.size(); ++a) out.removed.emplace_back(oldSeqs[a], before[a]->id);
        // What is left gets new numbers above all earlier ones, so ordering by seq on loading
        // gives the order of the list.
        for (; b < table.size(); ++b) {
            out.written.push_back(rowOf(*table[b], next));
            seqs.push_back(next++);
        }
        after.seqs[i] = std::move(seqs);
        after.next[i] = next;
    });
    return change;
}

// To be called once write has succeeded, with the same data set and the positions changeTo gave
// for it. Called after a failed write, it would make the next change leave out rows that were
// never stored.
void SavedBooks::accept(const DataSet& now, BooksDatabase::Positions positions) {
    data_.needsOnboarding = now.needsOnboarding;
    data_.settings = now.settings;
    // The copy follows the same edits in place; a list the table cannot account for is copied.
    forEachPair(data_, now, [&](int index, auto& mine, const auto& table) {
        const std::size_t i = std::size_t(index);
        if (revisions_[i] == table.revision()) return;
        if (const auto edits = followable(table.editsSince(marks_[i]))) {
            // The edits are applied in their original order, because each index holds only for the
            // list as the earlier edits left it.
            for (const auto* e = edits->first; e != edits->second; ++e) {
                using Kind = typename std::decay_t<decltype(*e)>::Kind;
                switch (e->kind) {
                case Kind::Added: mine.append(e->after); break;
                case Kind::Replaced: mine.replaceAt(e->index, e->after); break;
                case Kind::Removed: mine.removeAt(e->index); break;
                }
            }
        } else {
            mine = table.detached();
        }
        // Moves the starting point to this state, so the next change does not repeat edits already
        // saved.
        marks_[i] = table.mark();
        revisions_[i] = table.revision();
    });
    positions_ = std::move(positions);
    // The books row now exists, so later changes include the settings only when they differ.
    hasMeta_ = true;
    settingsText_ = JsonIo::dump(data_.settings.toJson());
}
