// Timings of the store on a large data set: opening the books, saving one change, a new sale, the
// first window of the application over the books, getter cost.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <map>
#include <atomic>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

#include "data_generator.h"
#include "platform/file_preferences_store.h"
#include "platform/memory_preferences_store.h"
#include "state/offline_sync_service.h"
#include "app/tamberlo_app.h"
#include "fonts/app_fonts.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/transactions/transactions_screen.h"
#include "theme/app_theme.h"
#include "state/app_store.h"
#include "state/snapshot.h"
#include "utils/clock.h"
#include "utils/json_view.h"

namespace {
// Measures the store on one books file: moving a snapshot in, opening, saving, showing screens and
// the whole window, then calling getters. The steps run in a fixed order, and later ones work on
// books that already hold the edits and sales of earlier ones. floorOf reads the same file
// straight through SQLite, which gives the opening a figure to stand beside. The program also
// starts itself with --open-only, so that the memory used by opening is read in a process that has
// not generated any data.
double millisOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The best of a few runs, so that one stray pause does not set the figure.
double bestOf(int runs, const std::function<void()>& work) {
    // Larger than any real time, so the first run replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, millisOf(work));
    return best;
}

// Sorts the times and takes the middle one: the fifth of nine. Unlike the best, it shows a usual
// run, which suits saves whose cost varies with the disk. At least one run is needed.
double medianOf(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) times.push_back(millisOf(work));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The most this process was resident at once (VmHWM), in MB.
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    // The kernel gives this line in kB. From "VmHWM: 204800 kB" the six characters of the label
    // are cut, the first word 204800 is kept, and the result is 200 MB.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Resident memory of this process.
double residentMegabytes() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return -1;
    const auto fields = statm.readAll().split(' ');
    // The second field counts resident pages. The division gives decimal megabytes: 1000 pages of
    // 4096 bytes are about 4.1 MB.
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : -1;
}

// Only puts the services together; the caller calls init() itself and can so time the opening. The
// preferences store passes into the new store's ownership.
std::unique_ptr<AppStore> storeOver(std::unique_ptr<PreferencesStore> prefs, const QString& booksPath = BooksDatabase::inMemory) {
    AppStoreServices services;
    services.preferences = std::move(prefs);
    services.books = std::make_unique<BooksDatabase>(booksPath);
    services.sync = std::make_unique<OfflineSyncService>();
    services.timers = std::make_unique<QtTimerFactory>();
    return std::make_unique<AppStore>(std::move(services));
}

// What the disk and the parser allow: every record's row read with the SQLite C API and, when
// `parse`, parsed by the reader the opening uses, without building any record. The rows go in
// tasks of 2,000 by seq, over `threads` threads each with its own connection, as the opening does.
struct Floor {
    // Elapsed time of the whole read, with the opening of connections and the joining of threads,
    // not the sum over the threads.
    double ms = 0;
    std::int64_t rows = 0, bytes = 0;
};
Floor floorOf(const QString& booksPath, unsigned threads, bool parse) {
    struct Task {
        const char* list;
        // Both ends belong to the task.
        std::int64_t from, to;
    };
    std::vector<Task> tasks;
    const QByteArray path = QFile::encodeName(booksPath);
    auto openRead = [&] {
        sqlite3* db = nullptr;
        // Without SQLite's own mutex a connection must not be used by two threads at once, which
        // is why each helper opens its own.
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_exec(db, "PRAGMA mmap_size = 4294967296", nullptr, nullptr, nullptr);
        return db;
    };
    Floor out;
    // Shared by the threads, which add to them once each, at their end.
    std::atomic<std::int64_t> rows{0}, bytes{0};
    out.ms = millisOf([&] {
        sqlite3* db = openRead();
        for (const char* list : BooksDatabase::listNames()) {
            sqlite3_stmt* range = nullptr;
            // The list name has to be part of the text, since an SQL parameter cannot stand for a
            // table.
            const std::string sql = std::string("SELECT min(seq), max(seq) FROM \"") + list + "\"";
            sqlite3_prepare_v2(db, sql.c_str(), -1, &range, nullptr);
            // On an empty table min and max still give one row, holding NULLs. The type check is
            // what skips such a list.
            if (sqlite3_step(range) == SQLITE_ROW && sqlite3_column_type(range, 0) != SQLITE_NULL) {
                const std::int64_t lo = sqlite3_column_int64(range, 0), hi = sqlite3_column_int64(range, 1);
                // With seq from 1 to 4500 the tasks are 1 to 2000, 2001 to 4000 and 4001 to 4500.
                // Gaps in seq only make a task smaller.
                for (std::int64_t from = lo; from <= hi; from += 2000) tasks.push_back({list, from, std::min(hi, from + 1999)});
            }
            sqlite3_finalize(range);
        }
        // Each fetch_add hands out one index, so no two threads read the same task. The task list
        // is complete before the threads start and is not changed after that.
        std::atomic<std::size_t> next{0};
        auto work = [&](sqlite3* conn) {
            JsonViewDocument document;
            // One prepared statement per list, kept for this connection. The key is the pointer,
            // not the text; that works because the tasks of one list all carry the same pointer.
            std::map<const char*, sqlite3_stmt*> selects;
            std::int64_t myRows = 0, myBytes = 0;
            for (std::size_t t; (t = next.fetch_add(1)) < tasks.size();) {
                sqlite3_stmt*& select = selects[tasks[t].list];
                if (!select) {
                    const std::string sql = std::string("SELECT seq, body FROM \"") + tasks[t].list + "\" WHERE seq BETWEEN ? AND ? ORDER BY seq";
                    sqlite3_prepare_v2(conn, sql.c_str(), -1, &select, nullptr);
                }
                // SQLite refuses new bindings on a statement that has been stepped and not reset.
                sqlite3_reset(select);
                sqlite3_bind_int64(select, 1, tasks[t].from);
                sqlite3_bind_int64(select, 2, tasks[t].to);
                while (sqlite3_step(select) == SQLITE_ROW) {
                    // The text belongs to SQLite and lasts only until the next step, so it is
                    // parsed at once. The size is asked for after the text, so that it is the
                    // length of that same text form.
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
                    const int size = sqlite3_column_bytes(select, 1);
                    ++myRows;
                    myBytes += size;
                    if (parse && !document.parse(std::string_view(text, std::size_t(size)))) std::printf("!! a row did not parse\n");
                }
            }
            // Statements are released before their connection is closed.
            for (auto& [list, select] : selects) sqlite3_finalize(select);
            rows += myRows;
            bytes += myBytes;
        };
        std::vector<std::thread> helpers;
        // Starts at 1 because the calling thread reads too: four threads mean three helpers, and
        // one thread means none.
        for (unsigned h = 1; h < threads; ++h)
            helpers.emplace_back([&] {
                sqlite3* conn = openRead();
                work(conn);
                sqlite3_close_v2(conn);
            });
        // The calling thread works on the connection that read the ranges. The helpers are joined
        // before the clock stops, so the time covers the slowest of them and the totals are
        // complete.
        work(db);
        for (auto& h : helpers) h.join();
        sqlite3_close_v2(db);
    });
    out.rows = rows;
    out.bytes = bytes;
    return out;
}

void report(const char* what, double ms) { std::printf("%-52s %10.3f ms\n", what, ms); }
}  // namespace

int main(int argc, char** argv) {
    // Has to be set before QApplication is constructed, as the platform is chosen there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // `--open-only` after the folder: a fresh process that opens the books and reports its memory,
    // so that nothing of the generating and moving in is counted.
    if (argc > 3 && std::string(argv[3]) == "--open-only") {
        // Taken before the store exists, to show how much of the memory is the program's own.
        const double base = residentMegabytes();
        auto store = storeOver(std::make_unique<FilePreferencesStore>(QString::fromLocal8Bit(argv[2])),
                               QDir(QString::fromLocal8Bit(argv[2])).filePath(BooksDatabase::fileName));
        const double ms = millisOf([&] { store->init(); });
        // The parent splits this line at the spaces and goes by position: resident, before
        // opening, peak, milliseconds. Any further output on stdout here would spoil its count of
        // four.
        std::printf("%.1f %.1f %.1f %.1f\n", residentMegabytes(), base, peakMegabytes(), ms);
        return store->isLoaded() ? 0 : 1;
    }
    GeneratorSize size;
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    std::printf("data set: %d firms, %d documents x %d lines, %d items, %d parties, %d payments\n", size.firms,
                size.documents, size.linesPerDocument, size.items, size.parties, size.payments);

    // A folder given as the second argument keeps the books for the next run, which then starts
    // from them instead of generating and moving in again.
    QTemporaryDir temporary;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QDir().mkpath(folder);
    struct {
        QString path() const { return p; }
        QString p;
    } dir{folder};
    const QString booksPath = QDir(dir.path()).filePath(BooksDatabase::fileName);
    // Books already in the folder are used as they are, whatever number of documents the first
    // argument names.
    if (!QFileInfo::exists(booksPath)) {
        DataSet data;
        report("generate", millisOf([&] { data = generateDataSet(size); }));
        std::string text;
        report("encode snapshot text", millisOf([&] { text = Snapshot::writeText(data, AppClock::now()); }));
        std::printf("%-52s %10.1f MB\n", "snapshot size", double(text.size()) / 1e6);
        // The first start with the new books: the stored snapshot moves in.
        {
            // The block ends this object before another preferences store is opened on the same
            // folder.
            FilePreferencesStore files(dir.path());
            files.write(AppStore::snapshotKey, text);
        }
        text.clear();
        // Clearing alone keeps the capacity; this asks for the memory back before the moving in
        // starts.
        text.shrink_to_fit();
        // Lives only in this branch, so it is gone before the openings below are timed.
        auto movingIn = storeOver(std::make_unique<FilePreferencesStore>(dir.path()), booksPath);
        report("move the snapshot into new books (once)", millisOf([&] { movingIn->init(); }));
        if (!movingIn->isLoaded() || movingIn->needsOnboarding()) std::printf("!! the snapshot did not move in\n");
    }
    // In WAL mode recent writes may still be in the file beside the books, so both sizes are
    // added. A file that is not there counts as 0.
    std::printf("%-52s %10.1f MB\n", "books file", double(QFileInfo(booksPath).size() + QFileInfo(booksPath + "-wal").size()) / 1e6);

    // From nothing to a usable store, on the calling thread (the application does it on a worker).
    const double before = residentMegabytes();
    std::unique_ptr<AppStore> store;
    // Each run opens into an empty process state: the previous store goes before the clock starts.
    std::vector<double> openings;
    for (int i = 0; i < 5; ++i) {
        store.reset();
        // Making the services and the store is timed along with init().
        openings.push_back(millisOf([&] {
            store = storeOver(std::make_unique<FilePreferencesStore>(dir.path()), booksPath);
            store->init();
        }));
    }
    std::sort(openings.begin(), openings.end());
    // The third of five sorted times is the median.
    const double open = openings[2];
    std::printf("open books: %.1f ms (min %.1f, max %.1f of 5)\n", open, openings[0], openings[4]);
    {
        // The floor, three runs each (min / median / max), in the same minute as the opening.
        const unsigned threads = BooksDatabase::readingThreads();
        // Prints the median of three runs. The row and byte counts come from the last run; they
        // are the same in each, as the books are not written to in between.
        auto line = [&](const char* what, unsigned n, bool parse) {
            std::vector<double> times;
            Floor f;
            for (int i = 0; i < 3; ++i) {
                f = floorOf(booksPath, n, parse);
                times.push_back(f.ms);
            }
            std::sort(times.begin(), times.end());
            char label[96];
            std::snprintf(label, sizeof label, "floor: %s, %u thread%s", what, n, n == 1 ? "" : "s");
            std::printf("%-52s %10.1f ms (min %.1f, max %.1f; %lld rows, %.1f MB of text)\n", label, times[1], times[0],
                        times[2], (long long)f.rows, double(f.bytes) / 1e6);
        };
        line("rows read", 1, false);
        line("rows read and parsed", 1, true);
        line("rows read", threads, false);
        line("rows read and parsed", threads, true);
        std::vector<double> opens;
        // Opened again right after the floor's reads, so both are measured with the file in a
        // similar state in the system's cache. The last store opened here serves the steps below.
        for (int i = 0; i < 3; ++i) {
            store.reset();
            opens.push_back(millisOf([&] {
                store = storeOver(std::make_unique<FilePreferencesStore>(dir.path()), booksPath);
                store->init();
            }));
        }
        std::sort(opens.begin(), opens.end());
        std::printf("%-52s %10.1f ms (min %.1f, max %.1f)\n", "open books, again beside the floor", opens[1], opens[0], opens[2]);
    }
    if (!store->isLoaded()) std::printf("!! the books did not open: %s\n", qPrintable(store->openError().value_or("")));
    {
        QProcess fresh;
        // The count only fills the first place, so that the folder and the flag stand where main
        // looks for them.
        fresh.start(QCoreApplication::applicationFilePath(), {QString::number(size.documents), dir.path(), QStringLiteral("--open-only")});
        fresh.waitForFinished(120'000);
        const QStringList figures = QString::fromLocal8Bit(fresh.readAllStandardOutput()).trimmed().split(' ');
        // A child that failed, ran past two minutes or printed something else leaves out these
        // figures; the bench goes on.
        if (figures.size() == 4) {
            std::printf("%-52s %10.1f ms\n", "open books in that fresh process", figures[3].toDouble());
            std::printf("%-52s %10.1f MB (%.1f MB before opening)\n", "memory after opening (a fresh process)",
                        figures[0].toDouble(), figures[1].toDouble());
            std::printf("%-52s %10.1f MB\n", "memory at the peak while opening (VmHWM)", figures[2].toDouble());
        }
        (void)before;
    }

    {
        // One party edited, durable on disk.
        Party party = *store->parties().front();
        // Numbers the notes, so that each run saves a party that really differs from the stored
        // one.
        int n = 0;
        const double save = medianOf(9, [&] {
            party.notes = QStringLiteral("edit %1").arg(++n);
            store->saveParty(party);
        });
        std::printf("save after one change: %.2f ms\n", save);
        if (store->saveError()) std::printf("!! %s\n", qPrintable(*store->saveError()));
    }
    {
        // A 5-line sale of the active firm through saveDocument, with its stock and points.
        BusinessDocument sale = *store->documents().front();
        // The copied document may be of another type or come from a conversion; these lines make
        // it a plain unpaid sale.
        sale.docType = DocType::saleInvoice;
        sale.status = QStringLiteral("unpaid");
        sale.convertedFromId.clear();
        // Cuts to five lines but does not pad: a document of three lines stays at three.
        sale.items.resize(std::min<std::size_t>(sale.items.size(), 5));
        // Shared by all the loops of this block, so ids are not used twice: the first nine runs
        // save doc_bench_1 to doc_bench_9, the runs with the screens go on from 10. A repeated id
        // would time an edit and not a new sale.
        int n = 0;
        const double saved = medianOf(9, [&] {
            sale.id = QStringLiteral("doc_bench_%1").arg(++n);
            (void)store->saveDocument(sale);
        });
        std::printf("new sale saved: %.2f ms\n", saved);
        // Timed once, since the sale is gone after the first call.
        report("deleteDocument: one of those sales", millisOf([&] { store->deleteDocument(QStringLiteral("doc_bench_1")); }));

        // The same with the sales list and the home screen built and shown offscreen: the store
        // operation and every model's and figure's update that follows from it.
        AppFonts::ensureLoaded();
        AppTheme::apply(app, AppTheme::light());
        // Both screens refer to the store, so they must be destroyed before it is reset; they go
        // at the end of this block.
        auto sales = std::make_unique<TransactionsScreen>(*store, false);
        auto home = std::make_unique<DashboardScreen>(*store, [](int) {}, [] {});
        for (QWidget* w : {static_cast<QWidget*>(sales.get()), static_cast<QWidget*>(home.get())}) {
            w->resize(1280, 860);
            w->show();
        }
        // Lets the first layout and painting finish before the clock is used.
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        const double shown = medianOf(9, [&] {
            sale.id = QStringLiteral("doc_bench_%1").arg(++n);
            (void)store->saveDocument(sale);
            // Inside the timed part, so that updates and repaints queued by the save are counted
            // with it.
            QCoreApplication::processEvents();
        });
        std::printf("new sale saved, sales list and dashboard shown: %.2f ms\n", shown);
        // For a profiler: TAMBERLO_BENCH_REPEAT=n repeats the step n times more and stops there.
        if (const int repeat = qEnvironmentVariableIntValue("TAMBERLO_BENCH_REPEAT"); repeat > 0) {
            for (int i = 0; i < repeat; ++i) {
                sale.id = QStringLiteral("doc_bench_%1").arg(++n);
                (void)store->saveDocument(sale);
                QCoreApplication::processEvents();
            }
            return 0;
        }
    }
    report("save after one change of settings", medianOf(5, [&] { store->toggleThemeMode(); }));
    {
        // One untimed ledger call follows, so that what has to be built after the settings change
        // stays out of the median.
        const QString partyId = store->parties().front()->id;
        (void)store->partyLedger(partyId);
        std::size_t rows = 0;
        report("one party's ledger", medianOf(9, [&] { rows = store->partyLedger(partyId).size(); }));
        std::printf("%-52s %10zu\n", "  rows in that ledger", rows);
    }

    // The application's window over the same books: the loading page first, the books opened on
    // a worker thread, the event loop kept turning.
    {
        // The window opens the same books for itself, so the bench's own store goes first.
        store.reset();
        QElapsedTimer clock;
        clock.start();
        // The value -1 means not reached yet, and it is what gets printed if the moment never
        // comes.
        qint64 firstPaint = -1, loadedAt = -1, longestGap = 0, lastTick = 0;
        // Makes a fresh set at each call, because a set is used up by the window or store it is
        // given to.
        auto services = [&] {
            AppStoreServices s;
            s.preferences = std::make_unique<FilePreferencesStore>(dir.path());
            s.books = std::make_unique<BooksDatabase>(booksPath);
            s.sync = std::make_unique<OfflineSyncService>();
            s.timers = std::make_unique<QtTimerFactory>();
            return s;
        };
        TamberloApp window(services(), TamberloApp::ThemeScope::Application);
        window.resize(1400, 860);
        window.show();
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            // Ticks are due every 5 ms, so a longer gap is time in which the loop was held up:
            // ticks at 40 and 95 give 55. The first gap runs from the start of the clock and so
            // holds the making of the window.
            longestGap = std::max(longestGap, now - lastTick);
            lastTick = now;
            // The grab forces the window to be painted, and the clock is read after it. It happens
            // once, at the first tick that finds the window visible.
            if (firstPaint < 0 && window.isVisible()) {
                (void)window.grab();
                firstPaint = clock.elapsed();
            }
            if (loadedAt < 0 && window.store().isLoaded()) loadedAt = clock.elapsed();
        });
        // Loading is noticed at a tick, so its time is a little late at most times. The wait below
        // gives up after 60 seconds.
        tick.start(5);
        while (loadedAt < 0 && clock.elapsed() < 60'000) app.processEvents(QEventLoop::AllEvents, 5);
        // The timer is still running, so a pause just after loading, while the pages are being
        // filled, also counts as a gap.
        for (int i = 0; i < 20; ++i) app.processEvents();
        std::printf("%-52s %10lld ms\n", "first window (loading page painted)", firstPaint);
        std::printf("%-52s %10lld ms\n", "window: books opened and shown", loadedAt);
        std::printf("%-52s %10lld ms\n", "longest pause of the event loop meanwhile", longestGap);
        // The getter timings below need a store again, as the window and its store end with this
        // block.
        store = std::make_unique<AppStore>(services());
        store->init();
    }

    // Getters: the first call after a change builds the firm's view; later calls reuse it.
    store->toggleThemeMode();
    report("documents(): first call after a change", millisOf([&] { (void)store->documents(); }));
    // One such call is too short to time well by itself, so the best of many is taken.
    report("documents(): repeated call", bestOf(1000, [&] { (void)store->documents(); }));
    report("payments(): first call after a change", millisOf([&] { (void)store->payments(); }));
    report("parties() + items(): first calls", millisOf([&] {
               (void)store->parties();
               (void)store->items();
           }));
    report("switchFirm, then documents() and payments()", millisOf([&] {
               // The figures from here on belong to the firm this call leaves active.
               store->switchFirm("firm_2");
               (void)store->documents();
               (void)store->payments();
           }));
    // Collects results and is printed, so that the compiler cannot drop the work as unused. It is
    // a sum over all runs: ten passes add the firm's total ten times.
    double sum = 0;
    report("iterate documents() of the active firm", bestOf(10, [&] {
               for (const auto& doc : store->documents()) sum += doc->grandTotal;
           }));
    std::printf("(checksum %.2f, %zu documents in the active firm)\n", sum, store->documents().size());
    // Ledger, balances and figures: recomputed on every call from the active firm's lists.
    {
        // A firm without parties gives an empty id, since front() must not be called on an empty
        // list.
        const QString partyId = store->parties().empty() ? QString() : store->parties().front()->id;
        std::size_t rows = 0;
        report("partyLedger of one party", bestOf(5, [&] { rows = store->partyLedger(partyId).size(); }));
        std::printf("%-52s %10zu\n", "  rows in that ledger", rows);
        report("partyBalance of one party", bestOf(5, [&] { sum += store->partyBalance(partyId); }));
        report("totalReceivable + totalPayable (every party)", bestOf(5, [&] {
                   sum += store->totalReceivable() + store->totalPayable();
               }));
        report("cashInHand + totalBankBalance", bestOf(5, [&] { sum += store->cashInHand() + store->totalBankBalance(); }));
        report("sales, purchases, expenses, net profit", bestOf(5, [&] {
                   sum += store->salesTotal() + store->purchaseTotal() + store->expenseTotal() + store->netProfit();
               }));
        report("overdueInvoices + lowStockItems + totalStockValue", bestOf(5, [&] {
                   // The list sizes go into the checksum too, for the same reason as the amounts.
                   sum += double(store->overdueInvoices().size() + store->lowStockItems().size()) +
                          store->totalStockValue();
               }));
        // After a change the allocation index is built again.
        report("recordPayment, then partyBalance", millisOf([&] {
                   (void)store->recordPayment({.type = QStringLiteral("payment_in"), .partyId = partyId, .amount = 1,
                                               .paymentMode = QStringLiteral("Cash")});
                   // In the same timed step as the payment, because the first balance after a
                   // change is the one that pays for the rebuilding.
                   sum += store->partyBalance(partyId);
               }));
        std::printf("(checksum %.2f)\n", sum);
    }
    return 0;
}
