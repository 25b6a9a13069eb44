// Timings of the point-of-sale counter: barcode lookup over 50,000 items of one firm through the
// code index (first scan, scan, miss, the scan after an item changed) and one checkout, save
// included, on the generated 100,000-document books.
// `cmake --build build --target bench_pos && build/bench/bench_pos`
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>

#include "bench_support.h"
#include "data_generator.h"
#include "platform/memory_preferences_store.h"
#include "screens/pos/app_store_pos_backend.h"
#include "screens/pos/pos_model.h"
#include "state/app_store.h"
#include "state/books_database.h"
#include "state/item_code_index.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"
#include "utils/clock.h"

using BenchSupport::bestOf;
using BenchSupport::millisOf;

namespace {
void report(const char* what, double ms) { BenchSupport::report(what, ms, 56, 4); }

// A store over the generated books: the snapshot is moved into a books database (on disk in
// `folder`, else in memory) when the store starts, as an upgraded installation's would be.
std::unique_ptr<AppStore> storeWith(const GeneratorSize& size, const QTemporaryDir* folder = nullptr) {
    auto store = BenchSupport::storeOver(generateDataSet(size), AppClock::now(),
                                         std::make_unique<BooksDatabase>(folder ? folder->filePath(BooksDatabase::fileName)
                                                                                : BooksDatabase::inMemory));
    if (store->needsOnboarding()) std::printf("!! the generated books did not load\n");
    return store;
}

// The store's view for the counter, timing the save it asks for.
class TimedBackend : public AppStorePosBackend {
public:
    using AppStorePosBackend::AppStorePosBackend;
    BusinessDocument saveDocument(const BusinessDocument& document) override {
        BusinessDocument stored;
        saveMs += millisOf([&] { stored = AppStorePosBackend::saveDocument(document); });
        return stored;
    }
    double saveMs = 0;
};

// Three lines of the active firm's items, one of them twice.
void fillCart(PosModel& model, const AppStore& store) {
    const auto items = store.items();
    model.addItem(*items[0]);
    model.addItem(*items[1]);
    model.addItem(*items[1]);
    model.addItem(*items[2]);
}

void benchCheckout(const char* label, AppStore& store) {
    TimedBackend backend(store);
    PosModel model(backend);
    model.payMode = PosPayMode::cash;
    fillCart(model, store);
    const std::size_t before = store.data().documents.size();
    const double first = millisOf([&] { (void)model.checkout(); });
    const double firstSave = backend.saveMs;
    model.finishCheckout();
    const int runs = 20;
    std::vector<double> totals, saves;
    for (int i = 0; i < runs; ++i) {
        fillCart(model, store);
        backend.saveMs = 0;
        totals.push_back(millisOf([&] { (void)model.checkout(); }));
        saves.push_back(backend.saveMs);
        model.finishCheckout();
    }
    std::sort(totals.begin(), totals.end());
    std::sort(saves.begin(), saves.end());
    std::printf("%s\n", label);
    report("  checkout: first bill (number, recalculate, save)", first);
    report("    of which the store's saveDocument", firstSave);
    report("  checkout: median of 20 further bills", totals[runs / 2]);
    report("    of which the store's saveDocument (median)", saves[runs / 2]);
    report("  checkout: slowest of those 20", totals.back());
    std::printf("  %zu bills stored on %zu documents\n", store.data().documents.size() - before, before);
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);

    // ---- Barcode lookup: one firm with 50,000 items.
    {
        GeneratorSize size;
        size.firms = 1;
        size.items = 50'000;
        size.documents = 1'000;
        size.payments = 1'000;
        size.parties = 500;
        auto store = storeWith(size);
        const auto items = store->items();
        std::printf("lookup: %zu items in the active firm\n", items.size());

        ItemCodeIndex index;
        report("first scan after a change (builds the index)", millisOf([&] { (void)index.find(store->items(), "x"); }));

        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pick(0, int(items.size()) - 1);
        std::vector<QString> codes;
        for (int i = 0; i < 20'000; ++i) {
            const auto& item = items[std::size_t(pick(rng))];
            codes.push_back(i % 2 ? item->barcode : item->itemCode.toLower());
        }
        std::size_t found = 0;
        const double all = millisOf([&] {
            for (const auto& code : codes) found += index.find(store->items(), code) != nullptr;
        });
        report("scan of an existing barcode or code (mean of 20,000)", all / double(codes.size()));
        std::printf("  found %zu of %zu\n", found, codes.size());
        report("scan of a code no item has", bestOf(1000, [&] { (void)index.find(store->items(), "NO-SUCH-CODE"); }));

        // A changed item gives a new view: the next scan builds the index again and sees the change.
        InventoryItem changed = *items[100];
        changed.barcode = QStringLiteral("NEW-BARCODE-1");
        store->saveItem(changed);
        RecordPtr<InventoryItem> hit;
        RecordView<InventoryItem> view;
        report("the store's items() view after saveItem", millisOf([&] { view = store->items(); }));
        report("first scan after a code changed (index rebuilt)", millisOf([&] { hit = index.find(view, "new-barcode-1"); }));
        std::printf("  the changed item is %s\n", hit && hit->id == changed.id ? "found" : "NOT FOUND");

        // A sale moves stock only: the next scan checks the new view and keeps the table.
        InventoryItem sold = *store->items()[200];
        sold.currentStock -= 1;
        store->saveItem(sold);
        view = store->items();
        report("first scan after a stock change (codes checked, kept)", millisOf([&] { hit = index.find(view, codes[1]); }));

        AppStorePosBackend backend(*store);
        PosModel model(backend);
        model.setSearch(codes.front());
        report("enterSearch: scan and add through the counter", bestOf(100, [&] {
                   model.setSearch(codes.front());
                   (void)model.enterSearch();
               }));
        report("visible catalogue for a typed search (50,000 items)", bestOf(5, [&] {
                   model.setSearch(QStringLiteral("title 4999"));
                   (void)model.visibleItems();
               }));
    }

    // ---- One checkout on the generated books.
    {
        GeneratorSize size;
        if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
        std::printf("books: %d firms, %d documents x %d lines, %d items, %d parties, %d payments\n", size.firms,
                    size.documents, size.linesPerDocument, size.items, size.parties, size.payments);
        {
            auto store = storeWith(size);
            benchCheckout("books database in memory", *store);
        }
        QTemporaryDir dir;
        auto store = storeWith(size, &dir);
        benchCheckout("books database on disk (WAL, synchronous=FULL)", *store);
    }
    return 0;
}
