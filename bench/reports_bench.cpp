// Timings of every report over a year of a large generated data set: the books taken from the
// store, each report's rows, and its CSV text.
// `build/bench/bench_reports [documents] [parties] [only reports whose names hold this]`.
#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench_support.h"
#include "data_generator.h"
#include "platform/memory_preferences_store.h"
#include "state/app_store.h"
#include "state/offline_sync_service.h"
#include "state/reports/report_books.h"
#include "state/reports/report_catalog.h"
#include "state/snapshot.h"
#include "utils/clock.h"

using BenchSupport::bestOf;
using BenchSupport::millisOf;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    GeneratorSize size;
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    if (argc > 2) size.parties = std::atoi(argv[2]);
    // Only the reports whose names hold this text, for profiling one of them.
    const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // The generated dates run from April 2025 to March 2027; "now" is their last day.
    const DateTime now = DateTime::local(2027, 3, 31, 18, 0);
    AppClock::setForTesting([now] { return now; });
    std::printf("data set: %d firms, %d documents x %d lines, %d items, %d parties, %d payments\n", size.firms,
                size.documents, size.linesPerDocument, size.items, size.parties, size.payments);

    const DataSet data = generateDataSet(size);
    const auto held = BenchSupport::storeOver(data, now);
    AppStore& store = *held;
    ReportBooks books = ReportBooks::of(store);
    std::printf("active firm: %zu documents, %zu payments, %zu parties, %zu items\n", books.documents.size(),
                books.payments.size(), books.parties.size(), books.items.size());
    std::printf("%-52s %10.3f ms\n", "books from the store (the views)",
                bestOf(5, [&] { books = ReportBooks::of(store); }));

    // A year of the books, and both years ("All Time").
    struct Span {
        QString name;
        std::optional<DateTime> from;
    };
    const std::vector<Span> spans = {{QStringLiteral("Last 12 Months"), DateTime::local(2026, 4, 1)},
                                     {QStringLiteral("All Time"), std::nullopt}};
    struct Timing {
        QString name;
        double rows = 0, csv = 0;
        std::size_t count = 0;
    };
    std::vector<Timing> timings;
    for (const auto& report : ReportCatalog::all()) {
        if (report.compute == nullptr || !report.title.contains(only)) continue;
        for (const auto& span : spans) {
            const ReportQuery query{report.title, ReportPeriod::allTime, span.from, now};
            ReportTable table;
            Timing t{report.title + QStringLiteral(" (") + span.name + u')'};
            t.rows = bestOf(only.isEmpty() ? 3 : 30, [&] { table = ReportCatalog::run(report, books, query); });
            t.csv = bestOf(3, [&] { (void)reportCsv(table); });
            t.count = table.rows.size();
            timings.push_back(t);
        }
    }
    std::printf("\n%-52s %10s %10s %8s\n", "report", "rows ms", "csv ms", "rows");
    for (const auto& t : timings)
        std::printf("%-52s %10.3f %10.3f %8zu\n", qPrintable(t.name), t.rows, t.csv, t.count);
    std::sort(timings.begin(), timings.end(), [](const Timing& a, const Timing& b) { return a.rows > b.rows; });
    std::printf("\nslowest three (rows):\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(3, timings.size()); ++i)
        std::printf("  %-50s %10.3f ms\n", qPrintable(timings[i].name), timings[i].rows);
    return 0;
}
