// Timings of the home screen on the generated 100,000-document books: its figures (every party's
// balance for the reminders included), the whole screen refresh, and the time from a theme tap in
// the invoice preview to the new page of a 10-line invoice.
// `cmake --build build --target bench_dashboard && build/bench/bench_dashboard [documents]`
#include <QApplication>
#include <QElapsedTimer>
#include <QPdfPageRenderer>
#include <QPdfView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench_support.h"
#include "data_generator.h"
#include "fonts/app_fonts.h"
#include "platform/host_services.h"
#include "platform/memory_preferences_store.h"
#include "screens/dashboard/dashboard_screen.h"
#include "screens/invoice_preview/invoice_preview_sheet.h"
#include "services/pdf/invoice_themes.h"
#include "state/app_store.h"
#include "state/dashboard_figures.h"
#include "state/dashboard_tally.h"
#include "state/business_figures.h"
#include "state/party_ledger.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

using BenchSupport::bestOf;
using BenchSupport::millisOf;

namespace {
// The qualified name matters: an unqualified call with two arguments would choose this function
// again and never end.
void report(const char* what, double ms) { BenchSupport::report(what, ms); }

// Each call does nothing and returns an empty string, so the preview sheet can be built without
// reaching a printer, a share target or a browser.
class NoHost : public HostServices {
public:
    QString printPdf(const QByteArray&, const QString&) override { return {}; }
    QString shareFile(const QByteArray&, const QString&, const QString&) override { return {}; }
    QString openUrl(const QUrl&) override { return {}; }
};

std::unique_ptr<AppStore> storeWith(const GeneratorSize& size) {
    return BenchSupport::storeOver(generateDataSet(size), AppClock::now());
}

// Handling one event may post others, such as a layout request after a show, so several passes are
// made. Five is a fixed number, not a test that the queue is empty.
void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Times the gathered figures first and then their parts. The first read after a change comes
// before the repeated reads, because those find the firm's views already built.
void benchFigures(AppStore& store) {
    const auto now = AppClock::now();
    using DashboardFigures::Period;
    std::size_t collect = 0;
    // A change of the documents makes the store build the firm's views again on the next read.
    store.toggleThemeMode();
    // Timed once and not with bestOf: a second run would no longer have the views to rebuild, and
    // the minimum would hide that cost.
    report("figures, first read after a change (views rebuilt)", millisOf([&] {
               collect = DashboardFigures::gather(store, Period::ThisMonth, now).toCollect.size();
           }));
    for (const auto period : DashboardFigures::periods) {
        const auto label = "figures, " + DashboardFigures::periodName(period).toStdString();
        report(label.c_str(), bestOf(5, [&] { (void)DashboardFigures::gather(store, period, now); }));
    }
    // What the screen does once (and again on another firm): count with every record's part kept,
    // so that later changes are followed record by record.
    report("figures kept up to date: counted afresh to follow", bestOf(3, [&] {
               // A new tally in each run, so that each rebuild starts from nothing.
               DashboardFigures::Tally tally;
               tally.rebuild(store);
           }));
    // The parts of one read.
    {
        // The lists are read once, outside the timings, so the parts that work on their rows
        // measure only the computation.
        const auto docs = store.documents();
        const auto payments = store.payments();
        const auto parties = store.parties();
        const auto items = store.items();
        // Each part adds something to this sum, or builds an object, and the sum is printed at the
        // end, so the compiler cannot drop the work as unused. It grows with every run, so five
        // runs of a part add its value five times.
        double x = 0;
        report("  part: allocation index", bestOf(5, [&] { (void)AllocationIndex(payments.rows()); }));
        // A separate index that stays alive for the balances below; the ones built in the line
        // above were thrown away. Building it here keeps its cost out of the next figure.
        const AllocationIndex allocations(payments.rows());
        report("  part: every party's balance, one pass", bestOf(5, [&] {
                   x += PartyBooks::balances(parties.rows(), docs.rows(), payments.rows(), allocations).size();
               }));
        report("  part: period totals", bestOf(5, [&] { x += BusinessFigures::totals(docs.rows()).sales; }));
        report("  part: overdue count", bestOf(5, [&] { x += double(BusinessFigures::overdue(docs.rows()).size()); }));
        report("  part: cash in hand", bestOf(5, [&] { x += store.cashInHand(); }));
        report("  part: bank total", bestOf(5, [&] { x += store.totalBankBalance(); }));
        report("  part: seven-day series", bestOf(5, [&] {
                   x += DashboardFigures::sevenDaySeries(docs.rows(), now).size();
               }));
        report("  part: collection mix", bestOf(5, [&] { x += DashboardFigures::collectionMix(docs.rows())[0]; }));
        report("  part: category pulse", bestOf(5, [&] { x += double(DashboardFigures::categoryPulse(items.rows()).size()); }));
        report("  part: low stock and stock value", bestOf(5, [&] {
                   x += double(BusinessFigures::lowStock(items.rows()).size()) + BusinessFigures::stockValue(items.rows());
               }));
        std::printf("(checksum %.2f)\n", x);
    }
    std::printf("%-60s %10zu\n", "  parties to collect from", collect);
    std::printf("%-60s %10zu\n", "  parties of the firm", store.parties().size());
    // What the reminders would cost with one balance per party, for comparison.
    double sum = 0;
    const auto parties = store.parties();
    // At most 50 parties are sampled. The best of three passes is divided by the sample size: if
    // 50 calls take 10 ms, one takes 0.2 ms, and 1,000 parties are estimated at 200 ms. With no
    // parties the loop does nothing and the divisor is held at 1.
    const std::size_t sample = std::min<std::size_t>(50, parties.size());
    const double perParty = bestOf(3, [&] {
                                for (std::size_t i = 0; i < sample; ++i) sum += store.partyBalance(parties[i]->id);
                            }) / double(std::max<std::size_t>(1, sample));
    report("  (per-party balance calls instead: each)", perParty);
    report("  (per-party balance calls instead: every party, estimated)", perParty * double(parties.size()));
    std::printf("(checksum %.2f)\n", sum);
}

// Runs from the cheapest state to the most isolated one: build, refresh, repaint, period change,
// store change with the screen following, and last the store change alone. The last step cuts the
// screen off from the store, so a timing that needs the screen to follow must go before it.
void benchScreen(AppStore& store) {
    QWidget host;
    AppTheme::applyTo(&host, AppTheme::light());
    DashboardScreen* screen = nullptr;
    report("screen: build and first refresh", millisOf([&] {
               screen = new DashboardScreen(
                   store, [](int) {}, [] {}, {}, &host);
           }));
    host.resize(1400, 900);
    screen->resize(1400, 900);
    host.show();
    // Lets the first show and its layout finish, so that they are not charged to the refresh
    // timings below.
    settle();
    report("screen: refresh, nothing changed", bestOf(5, [&] { screen->refresh(); }));
    // repaint paints at once where update would only post a request, so the drawing falls inside
    // the timed run.
    report("screen: refresh and repaint, nothing changed", bestOf(5, [&] {
               screen->refresh();
               screen->viewport()->repaint();
           }));
    // A period chip: the sales and profit cards change.
    int period = 0;
    report("screen: period chip, refresh and repaint", bestOf(5, [&] {
               // The counter moves on with each run, so the five runs choose periods 0, 1, 2, 3
               // and 0 and no two runs in a row ask for the same one.
               screen->choosePeriod(DashboardFigures::periods[std::size_t(period++ % 4)]);
               screen->viewport()->repaint();
           }));
    // A store change notifies; the screen refreshes from the notification.
    report("store change (theme toggle: save and notify) with the screen", bestOf(3, [&] {
               store.toggleThemeMode();
               screen->viewport()->repaint();
           }));
    // A lambda called on the spot: hiding and disconnecting happen before the timing starts, and
    // only the result of bestOf reaches report. The disconnect removes every connection from the
    // store whose receiver is the screen object.
    report("store change alone (no screen listening)", [&] {
        screen->hide();
        QObject::disconnect(&store, nullptr, screen, nullptr);
        return bestOf(3, [&] { store.toggleThemeMode(); });
    }());
}

// Makes an invoice with exactly the given number of lines out of the store's first document, so
// the store must hold at least one. The document is a copy, and the store's own record is not
// touched.
BusinessDocument invoiceOf(const AppStore& store, int lines) {
    BusinessDocument doc = *store.documents().front();
    doc.id = QStringLiteral("doc_bench_preview");
    doc.docType = DocType::saleInvoice;
    // Lines already there are kept and new ones are copies of the first: a generated document with
    // 5 lines asked for 10 keeps its 5 and gains 5 copies. The loop below then gives each line its
    // own id and name.
    doc.items.resize(std::size_t(lines), doc.items.empty() ? DocLineItem{} : doc.items.front());
    for (int i = 0; i < lines; ++i) {
        auto& line = doc.items[std::size_t(i)];
        line.id = QStringLiteral("line_%1").arg(i);
        line.name = QStringLiteral("Book title number %1, paperback edition").arg(i + 1);
    }
    return doc;
}

// Measures each tap from the theme choice until the new page has been rendered and painted, over
// twelve taps, and reports the median and the best.
void benchPreview(AppStore& store) {
    NoHost host;
    const BusinessDocument doc = invoiceOf(store, 10);
    InvoicePreviewSheet sheet(store, host, doc, true);
    AppTheme::applyTo(&sheet, AppTheme::light());
    sheet.resize(1200, 860);
    sheet.show();
    settle();
    const auto& themes = InvoiceThemeOption::all();
    // Must not end up empty, because the theme for each tap is picked modulo its size.
    std::vector<QString> a4;
    for (const auto& t : themes)
        if (!t.isThermal) a4.push_back(t.themeId);
    std::vector<double> taps;
    for (int run = 0; run < 12; ++run) {
        // Walks round the list from the second theme: with three themes the taps choose 1, 2, 0, 1
        // and so on. With two or more, each tap changes the theme chosen before it.
        const QString next = a4[std::size_t(run + 1) % a4.size()];
        QElapsedTimer timer;
        timer.start();
        sheet.chooseTheme(next);
        // The new surface renders its first page off the event loop; wait for it, then paint.
        auto* view = sheet.surface() ? sheet.surface()->findChild<QPdfView*>() : nullptr;
        // Looked up again for each tap, because the view and its renderer belong to the surface
        // that the tap brought in.
        auto* renderer = view ? view->findChild<QPdfPageRenderer*>() : nullptr;
        bool rendered = false;
        QMetaObject::Connection c;
        // The lambda writes to a local of this pass, which is why the connection is cut before the
        // pass ends.
        if (renderer) c = QObject::connect(renderer, &QPdfPageRenderer::pageRendered, [&] { rendered = true; });
        // Each pass repaints and then handles events for up to 5 ms. The 5000 ms limit keeps the
        // bench from hanging when no page arrives or no renderer was found.
        while (!rendered && timer.elapsed() < 5000) {
            if (view) view->viewport()->repaint();
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (view) view->viewport()->repaint();
        QObject::disconnect(c);
        // Nanoseconds to milliseconds: 42,500,000 becomes 42.5. A tap that ran into the limit is
        // added as well, and the message below tells that it happened.
        taps.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!rendered) std::printf("!! no page was rendered after the tap\n");
    }
    std::sort(taps.begin(), taps.end());
    // With twelve sorted values this is index 6, the upper of the two middle ones.
    report("preview: theme tap to the new page, 10 lines (median)", taps[taps.size() / 2]);
    report("preview: theme tap to the new page, 10 lines (best)", taps.front());
    std::printf("%-60s %10d\n", "  PDF surfaces built", sheet.surfaceCount());
}
}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before ensureLoaded, so that the fonts are looked up under the bundle path fixed at
    // build time.
    AppFonts::setDataDirForTesting(QStringLiteral(TAMBERLO_BUNDLE_DIR "/data"));
    QString error;
    if (!AppFonts::ensureLoaded(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    GeneratorSize size;
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    std::printf("data set: %d firms, %d documents x %d lines, %d items, %d parties, %d payments\n", size.firms,
                size.documents, size.linesPerDocument, size.items, size.parties, size.payments);
    std::unique_ptr<AppStore> store;
    // Generating the data and starting the store are one figure. The store is declared outside the
    // lambda so that it outlives the timing.
    report("generate and load", millisOf([&] { store = storeWith(size); }));
    std::printf("active firm: %zu documents, %zu payments, %zu parties, %zu items\n", store->documents().size(),
                store->payments().size(), store->parties().size(), store->items().size());
    // The figures come first, while no screen exists, so the theme change inside them does not
    // also pay for a screen refresh. The dashboard is gone again before the preview starts.
    benchFigures(*store);
    benchScreen(*store);
    benchPreview(*store);
    return 0;
}
