/*
 * Builds the table models behind the inventory lists: a filtered item list, and derived rows for
 * godowns, movements and batch cards. The item list puts a filter proxy on a store-backed model,
 * and its setters change one shared filter that the proxy reads. The derived lists are functions
 * from the store to rows; each model factory pairs one with a key made of list identities, which
 * tells when the rows must be computed again. Movement rows also carry a cache from one
 * computation to the next.
 */
#include "screens/inventory/inventory_lists.h"

#include <QHash>

#include "state/app_store.h"

namespace {
using Item = InventoryItem;
using Cols = TableColumns<Item>;
}  // namespace

InventoryItemList::InventoryItemList(const AppStore& store, QObject* parent) {
    // The columns must stand in the order of the `Column` enum, because the search columns below
    // are given as enum values: a column inserted here alone would make the search read the wrong
    // ones.
    model_ = new RecordTableModel<Item>(
        store, &AppStore::items,
        {
            Cols::text(QStringLiteral("Name"), [](const Item& i) { return i.name; }),
            Cols::text(QStringLiteral("Code"), [](const Item& i) { return i.itemCode; }),
            Cols::text(QStringLiteral("Barcode"), [](const Item& i) { return i.barcode; }),
            // As stored, blanks included: the search finds what was typed.
            Cols::text(QStringLiteral("Category"), [](const Item& i) { return i.category; }),
            Cols::text(QStringLiteral("Rack"), [](const Item& i) { return i.locationRack; }),
            Cols::amount(QStringLiteral("Sale Price"), [](const Item& i) { return i.salePrice; }),
            Cols::number(
                QStringLiteral("Stock"), [](const Item& i) { return InventoryCatalog::stockText(i); },
                [](const Item& i) { return i.currentStock; }),
        },
        parent);
    proxy_ = new TableFilterProxy(parent);
    proxy_->setSourceModel(model_);
    proxy_->setSearchColumns({Name, Code, Barcode, Category, Rack});
    // The filter captures `this` and reads `filter_` afresh for each row, so this object must stay
    // at its address for as long as the proxy may filter.
    proxy_->setRowFilter([this](int row) { return InventoryCatalog::passesChips(model_->row(row), filter_); });
}

void InventoryItemList::setQuery(const QString& query) {
    // The text goes to two places: `filter_`, which `filter()` hands out, and the proxy, which
    // searches the columns named in the constructor.
    filter_.query = query;
    proxy_->setSearchText(query);
}

void InventoryItemList::setCategory(const QString& category) {
    if (filter_.category == category) return;
    // Stored before `refilter()`, since the row filter reads `filter_` while that pass runs.
    filter_.category = category;
    proxy_->refilter();
}

void InventoryItemList::setLowStockOnly(bool on) {
    if (filter_.lowStockOnly == on) return;
    filter_.lowStockOnly = on;
    proxy_->refilter();
}

const RecordPtr<InventoryItem>& InventoryItemList::itemAt(int proxyRow) const {
    // Proxy rows and model rows differ once something is filtered out: if model rows 0 and 2 pass,
    // proxy row 1 is model row 2. `proxyRow` must be below the proxy's row count.
    return model_->record(proxy_->mapToSource(proxy_->index(proxyRow, 0)).row());
}

InventoryCatalog::Items InventoryItemList::listed() const {
    InventoryCatalog::Items out;
    out.reserve(std::size_t(proxy_->rowCount()));
    for (int r = 0; r < proxy_->rowCount(); ++r) out.push_back(itemAt(r));
    return out;
}

std::vector<MovementRow> MovementRows::compute(const AppStore& store) {
    const auto adjustments = store.stockAdjustments();
    std::vector<MovementRow> rows;
    if (adjustments.empty()) {
        // With no movements left, the cache lets go of the records it holds too.
        seen_.clear();
        return rows;
    }
    // One pass over the items rather than a search per movement: long histories meet large
    // catalogues. Filled from the end, so the first item with an id wins, as the store's look-up.
    QHash<QString, const InventoryItem*> byId;
    const auto& all = store.data().items.rows();
    byId.reserve(qsizetype(all.size()));
    for (auto it = all.rbegin(); it != all.rend(); ++it) byId.insert((*it)->id, it->get());

    std::unordered_map<const StockAdjustment*, Seen> kept;
    kept.reserve(adjustments.size());
    rows.reserve(adjustments.size());
    for (const auto& a : adjustments) {
        // The key is the record's address, not its id, so an adjustment replaced by a new object
        // is formatted anew even under the same id.
        auto old = seen_.find(a.get());
        // A hit is moved out of `seen_`, so the loop relies on each record turning up once and on
        // `seen_` being replaced afterwards.
        Seen entry = old != seen_.end() ? std::move(old->second)
                                        : Seen{a, InventoryCatalog::movementHead(*a), InventoryCatalog::movementSubtitle(*a)};
        const InventoryItem* item = byId.value(a->itemId, nullptr);
        // The name is looked up on each run, so a rename shows at once; an unknown item is shown
        // by its id. The texts are copied here before the next line moves the entry away.
        rows.push_back({a->id, entry.head + (item ? item->name : a->itemId), entry.subtitle});
        kept.emplace(a.get(), std::move(entry));
    }
    // Only movements met in this pass are kept, so the cache never outgrows the list.
    seen_ = std::move(kept);
    return rows;
}

namespace InventoryLists {

std::vector<GodownRow> godownRows(const AppStore& store) {
    const auto items = store.items();
    std::vector<GodownRow> rows;
    for (const auto& g : store.godowns()) {
        const auto f = InventoryCatalog::godownFigures(g->id, items.rows());
        rows.push_back({g->id, g->name, InventoryCatalog::godownSubtitle(*g, f), f.value});
    }
    return rows;
}

// Uses a throwaway cache, so each call formats every text.
std::vector<MovementRow> movementRows(const AppStore& store) { return MovementRows().compute(store); }

std::vector<BatchCardRow> batchCardRows(const AppStore& store) {
    std::vector<BatchCardRow> rows;
    for (const auto& i : store.items())
        if (InventoryCatalog::hasBatchOrSerial(*i)) rows.push_back({i->id, i->name, InventoryCatalog::batchAndSerialLines(*i)});
    return rows;
}

namespace {
using Key = std::pair<std::shared_ptr<const void>, std::shared_ptr<const void>>;

// While `shown` says no, the key stays as it was, so a hidden tab computes nothing; the screen
// refreshes the model when the tab is shown again and it catches up then.
std::function<Key()> whileShown(std::function<bool()> shown, std::function<Key()> key) {
    // `last` is shared, so copies of the returned function remember the same key. The first call
    // computes a key even while hidden, as there is none to repeat. Example: key A is returned
    // while shown, the store moves on to B while hidden and A is still returned, then B once shown
    // again.
    return [shown = std::move(shown), key = std::move(key), last = std::make_shared<std::optional<Key>>()] {
        if (*last && shown && !shown()) return **last;
        *last = key();
        return **last;
    };
}
}  // namespace

RowTableModel<GodownRow>* godownModel(const AppStore& store, std::function<bool()> shown, QObject* parent) {
    auto* model = new RowTableModel<GodownRow>(
        {TableColumns<GodownRow>::text(QStringLiteral("Godown"), [](const GodownRow& r) { return r.name; }),
         TableColumns<GodownRow>::amount(QStringLiteral("Value"), [](const GodownRow& r) { return r.value; })},
        parent);
    model->follow(store, whileShown(std::move(shown), [&store] {
                      // Both lists feed the rows, so a change of either must change the key.
                      // `store` is captured by reference and must outlive the model.
                      return Key(store.items().identity(), store.godowns().identity());
                  }),
                  [&store] { return godownRows(store); });
    return model;
}

RowTableModel<MovementRow>* movementModel(const AppStore& store, std::function<bool()> shown, QObject* parent) {
    auto* model = new RowTableModel<MovementRow>(
        {TableColumns<MovementRow>::text(QStringLiteral("Movement"), [](const MovementRow& r) { return r.title; }),
         TableColumns<MovementRow>::text(QStringLiteral("When"), [](const MovementRow& r) { return r.subtitle; })},
        parent);
    // The `MovementRows` lives inside the compute function, so its cache lasts from one refresh to
    // the next.
    model->follow(store, whileShown(std::move(shown), [&store] {
                      // The items belong in the key because the titles contain item names.
                      return Key(store.stockAdjustments().identity(), store.items().identity());
                  }),
                  [&store, rows = std::make_shared<MovementRows>()] { return rows->compute(store); });
    return model;
}

RowTableModel<BatchCardRow>* batchCardModel(const AppStore& store, std::function<bool()> shown, QObject* parent) {
    auto* model = new RowTableModel<BatchCardRow>(
        {TableColumns<BatchCardRow>::text(QStringLiteral("Item"), [](const BatchCardRow& r) { return r.name; })},
        parent);
    // The rows read nothing but items, so the second half of the key stays null and never causes a
    // refresh.
    model->follow(store, whileShown(std::move(shown), [&store] { return Key(store.items().identity(), nullptr); }),
                  [&store] { return batchCardRows(store); });
    return model;
}

}  // namespace InventoryLists
