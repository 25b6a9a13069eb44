// Timings of a list screen's table over a large data set: the sales documents of the active firm
// in a RecordTableModel behind a TableFilterProxy in a QTableView with the list delegates.
//   build/bench/bench_lists [documents] [firms]      (defaults: 100000 documents, 1 firm)
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QTableView>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_support.h"
#include "data_generator.h"
#include "fonts/app_fonts.h"
#include "platform/memory_preferences_store.h"
#include "platform/one_shot_timer.h"
#include "screens/common/record_table_model.h"
#include "screens/common/report_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "state/app_store.h"
#include "state/reports/report_catalog.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/amount_delegate.h"
#include "widgets/status_pill_delegate.h"

using BenchSupport::bestOf;
using BenchSupport::millisOf;

namespace {
// Builds one store over generated data, then takes a single model, proxy and view through the life
// of a list: build, attach, paint, search, sort, then changes in the store. The steps share that
// state and run in a fixed order, so a figure depends on the sort and search left by the steps
// before it. Two handlers on the store's changed signal set time points around the model's own
// handling, and viewShare and listShare read them after a store operation. The two reports at the
// end are computed from the same store, after the bench sale was saved into it.
void report(const char* what, double ms) { BenchSupport::report(what, ms); }
// For labels joined at run time. The temporary QByteArray lives until the full call ends, so the
// pointer passed on stays valid while it is printed.
void report_(const QByteArray& what, double ms) { report(what.constData(), ms); }

using Doc = BusinessDocument;
// The values are positions in the list saleColumns() returns, so both must keep the same order:
// TotalCol is 4 and the fifth column there is the amount. Delegates, search columns and sorting go
// by these numbers.
enum Column { NumberCol, DateCol, KindCol, PartyCol, TotalCol, StatusCol };

std::vector<TableColumn<Doc>> saleColumns() {
    using C = TableColumns<Doc>;
    return {
        C::text("Doc No", [](const Doc& d) { return d.docNumber; }),
        C::date("Date", [](const Doc& d) { return d.date; }),
        C::text("Type", [](const Doc& d) { return DocTypeMeta::of(d.docType).shortLabel; }),
        C::text("Party", [](const Doc& d) { return d.partyName; }),
        C::amount("Total", [](const Doc& d) { return d.grandTotal; }),
        C::status("Status", [](const Doc& d) { return d.status; }, [](const Doc& d) { return d.isOverdue(); }),
    };
}
}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin while it is constructed. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::ensureLoaded();
    AppTheme::apply(app, AppTheme::light());

    GeneratorSize size;
    size.firms = 1;
    // One number sets both counts: 5000 gives 5000 documents and 5000 payments. Text that is no
    // number becomes 0.
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    if (argc > 2) size.firms = std::atoi(argv[2]);
    std::printf("data set: %d firms, %d documents, %d payments\n", size.firms, size.documents, size.payments);

    // Owns the store and is declared before the model, proxy and view, so it is destroyed after
    // them.
    const auto held = BenchSupport::storeOver(generateDataSet(size), AppClock::now());
    // The documents() call that follows builds the view ahead of the timings, so the model's build
    // is not charged for it.
    AppStore& store = *held;
    (void)store.documents();

    // Around the model's own slot: the first connection runs before it, the second after it.
    using Clock = std::chrono::steady_clock;
    // The store's view of the firm's documents is rebuilt at the first call after a change, by
    // whichever screen asks first: timed apart from the list's own answer.
    Clock::time_point notified, viewed, listed;
    // Must be connected before the model is made, because Qt calls the slots of a signal in the
    // order they were connected.
    QObject::connect(&store, &AppStore::changed, [&] {
        notified = Clock::now();
        (void)store.documents();
        viewed = Clock::now();
    });
    auto ms = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    // The time points are overwritten at each change signal, so both shares describe the latest
    // store operation and must be read before the next one.
    auto viewShare = [&] { return ms(notified, viewed); };
    auto listShare = [&] { return ms(viewed, listed); };

    // Locals are destroyed in reverse order: first the view, then the proxy, then this model, so a
    // source outlives what reads from it.
    std::unique_ptr<RecordTableModel<Doc>> model;
    TableFilterProxy proxy;
    report("build the model (all documents, then the sale family)", millisOf([&] {
               model = std::make_unique<RecordTableModel<Doc>>(store, &AppStore::documents, saleColumns());
               model->setKeep([](const Doc& d) { return DocTypeMeta::of(d.docType).isSaleFamily; });
           }));
    std::printf("%-60s %10d\n", "  sales documents in the list", model->rowCount());
    report("put the model behind the proxy", millisOf([&] {
               proxy.setSourceModel(model.get());
               proxy.setSearchColumns({NumberCol, PartyCol});
           }));

    QTableView view;
    view.resize(1100, 720);
    // A view does not take ownership of its delegates; the parent given here is what deletes them.
    view.setItemDelegateForColumn(TotalCol, new AmountDelegate(&view));
    view.setItemDelegateForColumn(StatusCol, new StatusPillDelegate(&view));
    // At 40 pixels a row, a view 720 pixels high has room for at most 18 full rows, less what the
    // header takes. That bounds the rows a repaint has to draw.
    view.verticalHeader()->setDefaultSectionSize(40);
    view.verticalHeader()->hide();
    view.horizontalHeader()->setStretchLastSection(true);
    report("set the proxy on a QTableView", millisOf([&] { view.setModel(&proxy); }));
    // Connected after the model and the view, so it runs last. Asking for the row count makes the
    // proxy do its postponed layout before the clock is read; without it that work would be
    // missing from the list's share.
    QObject::connect(&store, &AppStore::changed, [&] {
        (void)proxy.rowCount();
        listed = Clock::now();
    });
    view.show();
    QCoreApplication::processEvents();

    // Allocated once, outside the timed part, and painted over by each repaint.
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    auto repaint = [&] {
        QPainter painter(&frame);
        view.render(&painter);
    };
    report("repaint one screen of rows (first)", millisOf(repaint));
    report("repaint one screen of rows (again)", millisOf(repaint));

    // The proxy lays its rows out when next asked: each step below asks, as the view would.
    auto search = [&](const char* text) {
        return millisOf([&] {
            proxy.setSearchText(QString::fromUtf8(text));
            (void)proxy.rowCount();
        });
    };
    auto sortBy = [&](int column, Qt::SortOrder order) {
        return millisOf([&] {
            proxy.sort(column, order);
            (void)proxy.rowCount();
        });
    };
    // Each search starts from the text the one before it left, as typing does, so the order of
    // these steps is part of what is measured.
    report("search \"customer 12\" in number and party", search("customer 12"));
    std::printf("%-60s %10d\n", "  rows shown", proxy.rowCount());
    report("search \"customer 123\": next typed letter", search("customer 123"));
    std::printf("%-60s %10d\n", "  rows shown", proxy.rowCount());
    report("search \"customer 12\": a letter taken back", search("customer 12"));
    report("search cleared", search(""));
    report("repaint after the search", millisOf(repaint));

    report("sort by amount, descending: first sort, keys taken", sortBy(TotalCol, Qt::DescendingOrder));
    report("sort by amount, ascending", sortBy(TotalCol, Qt::AscendingOrder));
    report("sort by party (text)", sortBy(PartyCol, Qt::AscendingOrder));
    // Not timed: it brings back the descending order the next steps name in their labels. No row
    // count is asked for, so any layout still due falls into the repaint.
    proxy.sort(TotalCol, Qt::DescendingOrder);
    report("repaint after the sort", millisOf(repaint));
    report("search \"customer 12\" while sorted by amount", search("customer 12"));
    proxy.setSearchText(QString());

    // The store saves the whole snapshot after each change (its own cost, not the list's).
    int resets = 0;
    // Connected only now, so resets from building the model and from the steps above are not
    // counted.
    QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    report("a change elsewhere (theme): store operation in all", millisOf([&] { store.toggleThemeMode(); }));
    report("  of which the store's documents() view", viewShare());
    report("  of which the list's answer (no reset)", listShare());
    {
        // A copy of the model's first row, so the list needs at least one sale. The new id makes
        // the first save an addition; the stored result is assigned back, so the second save edits
        // that same document.
        BusinessDocument sale = *model->record(0);
        sale.id = QStringLiteral("doc_bench");
        sale.docNumber = QStringLiteral("INV-BENCH");
        report("one sale saved: store operation in all", millisOf([&] { sale = store.saveDocument(sale); }));
        report("  of which the store's documents() view", viewShare());
        report("  of which the list's reset, sorted by amount", listShare());
        report("repaint after the change", millisOf(repaint));
        // Set before the edit is saved, so the list answers that change with both a sort and a
        // search in force.
        proxy.setSearchText(QStringLiteral("customer 12"));
        sale.partyName = QStringLiteral("Customer 12 (edited)");
        report("the sale edited: store operation in all", millisOf([&] { sale = store.saveDocument(sale); }));
        report("  of which the store's documents() view", viewShare());
        report("  of which the list's reset, sorted and searched", listShare());
    }
    // One reset for each of the two saves and none for the theme change would make this 2.
    std::printf("%-60s %10d\n", "model resets", resets);

    // The two built reports over the same books, all time: computation, CSV text, table model.
    for (const ReportId id : {ReportId::saleReport, ReportId::dayBook}) {
        // Inside this loop the name hides the report function, so the timings are printed through
        // report_.
        const auto& report = ReportCatalog::of(id);
        ReportTable table;
        const QByteArray name = report.title.toUtf8();
        const double computed = millisOf([&] {
            // The books are taken from the store inside the timed call, so their cost is part of
            // the figure.
            table = ReportCatalog::run(report, ReportBooks::of(store),
                                       ReportQuery::of(report.title, ReportPeriod::allTime, AppClock::now()));
        });
        std::printf("%-60s %10.3f ms (%zu rows)\n", (name + ": compute").constData(), computed, table.rows.size());
        report_(name + ": CSV text", millisOf([&] { (void)reportCsv(table); }));
        ReportTableModel reportModel;
        // Set before the table is handed over, so that setTable already works under the limit.
        reportModel.setRowLimit(150);
        report_(name + ": table model (150 rows shown)", millisOf([&] { reportModel.setTable(table); }));
    }
    return 0;
}
