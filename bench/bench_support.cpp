/*
 * Times work with the steady clock, prints one aligned line per figure, and opens a store over
 * generated books. bestOf repeats millisOf and keeps the smallest result, and report prints
 * either. storeOver writes the data set as snapshot text into in-memory preferences, hands them to
 * a new AppStore with the other services, and calls init before returning it.
 */
#include "bench_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/memory_preferences_store.h"
#include "platform/one_shot_timer.h"
#include "state/books_database.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"

namespace BenchSupport {

double millisOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double bestOf(int runs, const std::function<void()>& work) {
    // With zero runs the loop is skipped and this start value comes back.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, millisOf(work));
    return best;
}

void report(const char* what, double ms, int labelWidth, int decimals) {
    std::printf("%-*s %10.*f ms\n", labelWidth, what, decimals, ms);
}

std::unique_ptr<AppStore> storeOver(const DataSet& data, const DateTime& exportedAt, std::unique_ptr<BooksDatabase> books) {
    auto prefs = std::make_unique<MemoryPreferencesStore>();
    // Written before the move below, which leaves prefs null.
    prefs->write(AppStore::snapshotKey, Snapshot::writeText(data, exportedAt));
    AppStoreServices services;
    services.preferences = std::move(prefs);
    services.books = std::move(books);
    services.sync = std::make_unique<OfflineSyncService>();
    services.timers = std::make_unique<QtTimerFactory>();
    auto store = std::make_unique<AppStore>(std::move(services));
    store->init();
    return store;
}

}  // namespace BenchSupport
