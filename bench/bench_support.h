#pragma once
#include <functional>
#include <memory>

#include "state/app_store.h"
#include "state/data_set.h"
#include "utils/date_time.h"

class BooksDatabase;

// What the module benches share: timing and printing, and a store over generated books.
namespace BenchSupport {
double millisOf(const std::function<void()>& work);
// The quickest of `runs` runs.
double bestOf(int runs, const std::function<void()>& work);
void report(const char* what, double ms, int labelWidth = 60, int decimals = 3);

// A store over `data`: its snapshot (exported at `exportedAt`) is moved into `books` (none: in
// memory) when the store starts, as an upgraded installation's would be; offline, real timers.
std::unique_ptr<AppStore> storeOver(const DataSet& data, const DateTime& exportedAt,
                                    std::unique_ptr<BooksDatabase> books = nullptr);
}  // namespace BenchSupport
