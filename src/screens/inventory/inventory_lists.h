#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <unordered_map>

#include "screens/common/record_table_model.h"
#include "screens/common/table_filter_proxy.h"
#include "state/inventory_catalog.h"

class AppStore;

// The lists of the inventory module as table models; the screen draws their rows as cards.

// The active firm's items, filtered by the first tab's chips and search. The "Items & Stock" and
// "Price Lists & Units" tabs both show this one filtered list.
class InventoryItemList {
public:
    enum Column { Name, Code, Barcode, Category, Rack, SalePrice, Stock, ColumnCount };

    InventoryItemList(const AppStore& store, QObject* parent);

    RecordTableModel<InventoryItem>* model() const { return model_; }
    TableFilterProxy* proxy() const { return proxy_; }

    const InventoryCatalog::ItemFilter& filter() const { return filter_; }
    void setQuery(const QString& query);
    void setCategory(const QString& category);
    void setLowStockOnly(bool on);

    // The item under a row of the proxy.
    const RecordPtr<InventoryItem>& itemAt(int proxyRow) const;
    // The items listed now, in the store's order.
    InventoryCatalog::Items listed() const;

private:
    RecordTableModel<InventoryItem>* model_;
    TableFilterProxy* proxy_;
    InventoryCatalog::ItemFilter filter_;
};

// One godown card.
struct GodownRow {
    QString id;
    QString name;
    QString subtitle;
    double value = 0;
    bool operator==(const GodownRow&) const = default;
};

// One movement row.
struct MovementRow {
    QString id;
    QString title;
    QString subtitle;
    bool operator==(const MovementRow&) const = default;
};

// One card of the batches tab: an item and its batch and serial lines.
struct BatchCardRow {
    QString itemId;
    QString name;
    QStringList lines;
    bool operator==(const BatchCardRow&) const = default;
};

// The movement rows, keeping the texts of movements already seen: a movement never changes, only
// the name of its item can, so a change of the catalogue does not format every date again.
class MovementRows {
public:
    std::vector<MovementRow> compute(const AppStore& store);

private:
    struct Seen {
        RecordPtr<StockAdjustment> record;  // held, so its address is not reused while kept
        QString head;
        QString subtitle;
    };
    std::unordered_map<const StockAdjustment*, Seen> seen_;
};

namespace InventoryLists {
std::vector<GodownRow> godownRows(const AppStore& store);
std::vector<MovementRow> movementRows(const AppStore& store);
std::vector<BatchCardRow> batchCardRows(const AppStore& store);

// Models that follow the store: they compute their rows again after a change of what they read,
// while `shown` says their tab is shown (no function: always). Refresh one when its tab is shown.
RowTableModel<GodownRow>* godownModel(const AppStore& store, std::function<bool()> shown, QObject* parent);
RowTableModel<MovementRow>* movementModel(const AppStore& store, std::function<bool()> shown, QObject* parent);
RowTableModel<BatchCardRow>* batchCardModel(const AppStore& store, std::function<bool()> shown, QObject* parent);
}  // namespace InventoryLists
