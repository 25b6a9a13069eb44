#include "screens/inventory/inventory_lists.h"

#include "state/app_store.h"

namespace {
using Item = InventoryItem;
using Cols = TableColumns<Item>;
}  // namespace

InventoryItemList::InventoryItemList(const AppStore& store, QObject* parent) {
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
    proxy_->setRowFilter([this](int row) { return InventoryCatalog::passesChips(model_->row(row), filter_); });
}

void InventoryItemList::setQuery(const QString& query) {
    filter_.query = query;
    proxy_->setSearchText(query);
}

void InventoryItemList::setCategory(const QString& category) {
    if (filter_.category == category) return;
    filter_.category = category;
    proxy_->refilter();
}

void InventoryItemList::setLowStockOnly(bool on) {
    if (filter_.lowStockOnly == on) return;
    filter_.lowStockOnly = on;
    proxy_->refilter();
}

const RecordPtr<InventoryItem>& InventoryItemList::itemAt(int proxyRow) const {
    return model_->record(proxy_->mapToSource(proxy_->index(proxyRow, 0)).row());
}

InventoryCatalog::Items InventoryItemList::listed() const {
    InventoryCatalog::Items out;
    out.reserve(std::size_t(proxy_->rowCount()));
    for (int r = 0; r < proxy_->rowCount(); ++r) out.push_back(itemAt(r));
    return out;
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

std::vector<MovementRow> movementRows(const AppStore& store) {
    std::vector<MovementRow> rows;
    for (const auto& a : store.stockAdjustments()) {
        const auto item = store.itemById(a->itemId);
        rows.push_back({a->id, InventoryCatalog::movementTitle(*a, item.get()), InventoryCatalog::movementSubtitle(*a)});
    }
    return rows;
}

std::vector<BatchCardRow> batchCardRows(const AppStore& store) {
    std::vector<BatchCardRow> rows;
    for (const auto& i : store.items())
        if (InventoryCatalog::hasBatchOrSerial(*i)) rows.push_back({i->id, i->name, InventoryCatalog::batchAndSerialLines(*i)});
    return rows;
}

RowTableModel<GodownRow>* godownModel(const AppStore& store, QObject* parent) {
    auto* model = new RowTableModel<GodownRow>(
        {TableColumns<GodownRow>::text(QStringLiteral("Godown"), [](const GodownRow& r) { return r.name; }),
         TableColumns<GodownRow>::amount(QStringLiteral("Value"), [](const GodownRow& r) { return r.value; })},
        parent);
    model->follow(
        store, [&store] { return std::make_pair(store.items().identity(), store.godowns().identity()); },
        [&store] { return godownRows(store); });
    return model;
}

RowTableModel<MovementRow>* movementModel(const AppStore& store, QObject* parent) {
    auto* model = new RowTableModel<MovementRow>(
        {TableColumns<MovementRow>::text(QStringLiteral("Movement"), [](const MovementRow& r) { return r.title; }),
         TableColumns<MovementRow>::text(QStringLiteral("When"), [](const MovementRow& r) { return r.subtitle; })},
        parent);
    model->follow(
        store, [&store] { return std::make_pair(store.stockAdjustments().identity(), store.items().identity()); },
        [&store] { return movementRows(store); });
    return model;
}

RowTableModel<BatchCardRow>* batchCardModel(const AppStore& store, QObject* parent) {
    auto* model = new RowTableModel<BatchCardRow>(
        {TableColumns<BatchCardRow>::text(QStringLiteral("Item"), [](const BatchCardRow& r) { return r.name; })},
        parent);
    model->follow(store, [&store] { return store.items().identity(); }, [&store] { return batchCardRows(store); });
    return model;
}

}  // namespace InventoryLists
