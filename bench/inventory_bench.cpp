// Timings of the inventory module over one firm with 50,000 items and 20,000 stock movements:
// the module built, a search typed, a category chosen, and the refresh after one item is saved.
// `cmake --build build --target bench_inventory && QT_QPA_PLATFORM=offscreen build/bench/bench_inventory`
#include <QApplication>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench_support.h"
#include "data_generator.h"
#include "platform/host_services.h"
#include "platform/memory_preferences_store.h"
#include "screens/inventory/inventory_lists.h"
#include "screens/inventory/items_screen.h"
#include "state/app_store.h"
#include "state/offline_sync_service.h"
#include "state/snapshot.h"
#include "utils/clock.h"

using BenchSupport::bestOf;
using BenchSupport::millisOf;

namespace {
void report(const char* what, double ms) { BenchSupport::report(what, ms); }

// Prints and shares nothing: the bench times the screen, not the host.
class NoHost : public HostServices {
public:
    QString printPdf(const QByteArray&, const QString&) override { return {}; }
    QString shareFile(const QByteArray&, const QString&, const QString&) override { return {}; }
    QString openUrl(const QUrl&) override { return {}; }
};
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    GeneratorSize size;
    // With a single firm, all generated items belong to the active one, so the screen has the full
    // 50,000 to deal with.
    size.firms = 1;
    size.items = 50'000;
    size.documents = 1'000;
    size.payments = 1'000;
    size.parties = 500;
    DataSet data = generateDataSet(size);
    // A reference into the data set's own rows. It stays valid in the loop because only the stock
    // adjustments are appended to.
    const auto& items = data.items.rows();
    for (int i = 0; i < 20'000; ++i) {
        StockAdjustment a;
        a.id = QStringLiteral("sa_%1").arg(i);
        a.firmId = items.front()->firmId;
        // Steps through the items by seven and wraps round: movement 10,000 lands on index 20,000.
        // Seven shares no factor with 50,000, so the 20,000 movements fall on 20,000 different
        // items.
        a.itemId = items[std::size_t(i * 7) % items.size()]->id;
        // The id the generator gives to the godown of the first firm, here the only one.
        a.godownId = QStringLiteral("gd_1");
        a.type = QStringLiteral("add");
        a.qty = 5;
        a.reason = QStringLiteral("New print batch received");
        data.stockAdjustments.append(std::make_shared<const StockAdjustment>(a));
    }
    const auto held = BenchSupport::storeOver(data, AppClock::now());
    AppStore& store = *held;
    std::printf("%zu items, %zu movements in the active firm\n", store.items().size(), store.stockAdjustments().size());

    report("movement rows computed", bestOf(5, [&] { (void)InventoryLists::movementRows(store); }));
    // Repeats only the subtitle work over the same movements, to show how much of the figure above
    // it accounts for.
    report("  of which the subtitles (dates)", bestOf(5, [&] {
               for (const auto& a : store.stockAdjustments()) (void)InventoryCatalog::movementSubtitle(*a);
           }));
    report("godown cards computed", bestOf(5, [&] { (void)InventoryLists::godownRows(store); }));

    {
        // Works on a copy, since the store's record is shared. This runs before any module exists,
        // so the figure can be set against the save with the module shown at the end.
        InventoryItem alone = *store.items()[200];
        alone.salePrice += 1;
        report("saveItem without the module (the store's own work)", millisOf([&] { store.saveItem(alone); }));
    }

    {
        // Outlives the list, which is local to the timed lambda; the figure therefore includes
        // taking the list down again.
        QObject owner;
        report("  item list model and filter built", millisOf([&] { InventoryItemList list(store, &owner); }));
        report("  batch cards computed", millisOf([&] { (void)InventoryLists::batchCardRows(store); }));
        report("  header line", millisOf([&] { (void)InventoryCatalog::headerLine(store.items().rows(), store.totalStockValue()); }));
        report("  categories", millisOf([&] { (void)InventoryCatalog::categories(store.items().rows()); }));
    }
    // Declared before the screen that is given a reference to it, so it is destroyed later.
    NoHost host;
    std::unique_ptr<ItemsScreen> screen;
    report("module built (models, chips, header)", millisOf([&] { screen = std::make_unique<ItemsScreen>(store, host); }));
    screen->resize(1100, 800);
    screen->show();
    // Finishes the first show and layout before the search timings start.
    QApplication::processEvents();

    auto* search = screen->findChild<QLineEdit*>(QStringLiteral("itemSearch"));
    // setText emits its change signal before it returns, so slots connected directly run inside
    // the timing. No events are handled here, so work posted for later would not be counted.
    report("search: one letter typed", millisOf([&] { search->setText(QStringLiteral("a")); }));
    report("search: a word that narrows the list", millisOf([&] { search->setText(QStringLiteral("atlas 12")); }));
    // Brings back the full list, so that the category timings do not start from a narrowed one.
    report("search: cleared", millisOf([&] { search->clear(); }));
    report("category chosen", millisOf([&] { screen->itemList().setCategory(QStringLiteral("Books")); }));
    // Also leaves the list without a category for the save below and for the count printed at the
    // end.
    report("category back to All", millisOf([&] { screen->itemList().setCategory(QStringLiteral("All")); }));

    // Kept outside the runs so that the price goes up by 1 each time and no save repeats the one
    // before it.
    InventoryItem changed = *store.items()[100];
    // BENCH_RUNS adds to the three basic runs: unset or not a number counts as 0 and gives 3,
    // while 10 gives 13.
    report("saveItem with the module shown (save, notify, refresh)", bestOf(qEnvironmentVariableIntValue("BENCH_RUNS") + 3, [&] {
               changed.salePrice += 1;
               store.saveItem(changed);
               QApplication::processEvents();
           }));
    std::printf("%d items listed\n", screen->itemList().proxy()->rowCount());
    return 0;
}
