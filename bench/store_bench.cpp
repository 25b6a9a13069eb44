// Timings of the store on a large data set: snapshot load, save after one change, getter cost.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>

#include "data_generator.h"
#include "platform/file_preferences_store.h"
#include "platform/memory_preferences_store.h"
#include "state/offline_sync_service.h"
#include "state/app_store.h"
#include "state/snapshot.h"
#include "utils/clock.h"

namespace {
double millisOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The best of a few runs, so that one stray pause does not set the figure.
double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, millisOf(work));
    return best;
}

std::unique_ptr<AppStore> storeOver(std::unique_ptr<PreferencesStore> prefs) {
    AppStoreServices services;
    services.preferences = std::move(prefs);
    services.sync = std::make_unique<OfflineSyncService>();
    services.timers = std::make_unique<QtTimerFactory>();
    return std::make_unique<AppStore>(std::move(services));
}

void report(const char* what, double ms) { std::printf("%-52s %10.3f ms\n", what, ms); }
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    GeneratorSize size;
    if (argc > 1) size.documents = size.payments = std::atoi(argv[1]);
    std::printf("data set: %d firms, %d documents x %d lines, %d items, %d parties, %d payments\n", size.firms,
                size.documents, size.linesPerDocument, size.items, size.parties, size.payments);

    DataSet data;
    report("generate", millisOf([&] { data = generateDataSet(size); }));
    std::string text;
    report("encode snapshot text", millisOf([&] { text = Snapshot::writeText(data, AppClock::now()); }));
    std::printf("%-52s %10.1f MB\n", "snapshot size", double(text.size()) / 1e6);

    // Load from memory: decoding and reading every record.
    auto memoryPrefs = std::make_unique<MemoryPreferencesStore>();
    memoryPrefs->write(AppStore::snapshotKey, text);
    auto store = storeOver(std::move(memoryPrefs));
    report("init: load snapshot (memory preferences)", millisOf([&] { store->init(); }));
    if (store->needsOnboarding()) std::printf("!! the generated snapshot did not load\n");

    report("first save after the load, nothing encoded yet", millisOf([&] { store->toggleThemeMode(); }));
    report("save after one change (memory preferences)", bestOf(3, [&] { store->toggleThemeMode(); }));
    {
        // A sale of the active firm with its lines and their stock; an edit first takes back the
        // stock of the stored version.
        BusinessDocument sale = store->documents().empty() ? BusinessDocument{} : *store->documents().front();
        sale.id = QStringLiteral("doc_bench");
        sale.docType = DocType::saleInvoice;
        sale.status = QStringLiteral("unpaid");
        sale.convertedFromId.clear();
        report("saveDocument: one new sale (memory preferences)", millisOf([&] { sale = store->saveDocument(sale); }));
        report("saveDocument: the same sale edited", bestOf(3, [&] { (void)store->saveDocument(sale); }));
        report("deleteDocument: that sale", millisOf([&] { store->deleteDocument(sale.id); }));
    }
    {
        AppSettings settings = store->settings();
        report("save after one change of settings", bestOf(3, [&] { store->updateSettings(settings); }));
    }

    // The same on disk, with the atomic replace and syncs.
    QTemporaryDir dir;
    {
        FilePreferencesStore files(dir.path());
        files.write(AppStore::snapshotKey, text);
    }
    auto onDisk = storeOver(std::make_unique<FilePreferencesStore>(dir.path()));
    report("init: load snapshot (file preferences)", millisOf([&] { onDisk->init(); }));

    report("save after one change (file preferences)", bestOf(3, [&] { onDisk->toggleThemeMode(); }));
    text.clear();
    text.shrink_to_fit();

    // Getters: the first call after a change builds the firm's view; later calls reuse it.
    store->toggleThemeMode();
    report("documents(): first call after a change", millisOf([&] { (void)store->documents(); }));
    report("documents(): repeated call", bestOf(1000, [&] { (void)store->documents(); }));
    report("payments(): first call after a change", millisOf([&] { (void)store->payments(); }));
    report("parties() + items(): first calls", millisOf([&] {
               (void)store->parties();
               (void)store->items();
           }));
    report("switchFirm, then documents() and payments()", millisOf([&] {
               store->switchFirm("firm_2");
               (void)store->documents();
               (void)store->payments();
           }));
    double sum = 0;
    report("iterate documents() of the active firm", bestOf(10, [&] {
               for (const auto& doc : store->documents()) sum += doc->grandTotal;
           }));
    std::printf("(checksum %.2f, %zu documents in the active firm)\n", sum, store->documents().size());
    // Ledger, balances and figures: recomputed on every call from the active firm's lists.
    {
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
                   sum += double(store->overdueInvoices().size() + store->lowStockItems().size()) +
                          store->totalStockValue();
               }));
        // After a change the allocation index is built again.
        report("recordPayment, then partyBalance", millisOf([&] {
                   (void)store->recordPayment({.type = QStringLiteral("payment_in"), .partyId = partyId, .amount = 1,
                                               .paymentMode = QStringLiteral("Cash")});
                   sum += store->partyBalance(partyId);
               }));
        std::printf("(checksum %.2f)\n", sum);
    }
    return 0;
}
