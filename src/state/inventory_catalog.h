#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "models/godown.h"
#include "models/inventory_item.h"
#include "models/stock_adjustment.h"
#include "state/record_table.h"

// What the inventory module shows of the catalogue, as plain functions over the store's views.
namespace InventoryCatalog {
using Items = std::vector<RecordPtr<InventoryItem>>;

inline const QString allCategories = QStringLiteral("All");

// A quantity, rate or count shown whole: truncated toward zero (2.9 shows 2, -2.9 shows -2).
QString whole(double value);

// Goods at or below their alert level; a service never is.
bool isLowStock(const InventoryItem& item);
// The purchase price with the tax backed out of an inclusive price: the unit value of stock.
double netPurchasePrice(const InventoryItem& item);

// The first tab's filters. The query is matched as typed (not trimmed), ignoring case.
struct ItemFilter {
    QString query;
    QString category = allCategories;
    bool lowStockOnly = false;
};
// The category and low-stock filters only; the search goes through the table's proxy.
bool passesChips(const InventoryItem& item, const ItemFilter& filter);
// Whether the query is found in the name, code, barcode, category or rack.
bool matchesQuery(const InventoryItem& item, const QString& query);
bool passes(const InventoryItem& item, const ItemFilter& filter);
Items filtered(const Items& items, const ItemFilter& filter);

// The distinct trimmed categories, without empty ones, sorted by character codes.
QStringList categories(const Items& items);

// The header line: item count, total quantity (whole, services and filters ignored) and value.
QString headerLine(const Items& items, double totalStockValue);
QString itemSubtitle(const InventoryItem& item);
QString stockText(const InventoryItem& item);

// One godown's card: the firm's items holding more than 0 there, their units and their value.
struct GodownFigures {
    int items = 0;
    double units = 0;
    double value = 0;
};
GodownFigures godownFigures(const QString& godownId, const Items& items);
QString godownSubtitle(const Godown& godown, const GodownFigures& figures);

// A movement row: "ADD 5 • Item name" (the item id when it was deleted) over date and reason.
// The head is the title before the item's name.
QString movementHead(const StockAdjustment& adjustment);
QString movementTitle(const StockAdjustment& adjustment, const InventoryItem* item);
QString movementSubtitle(const StockAdjustment& adjustment);

// The items with at least one batch or serial, and the lines each one shows.
bool hasBatchOrSerial(const InventoryItem& item);
QStringList batchAndSerialLines(const InventoryItem& item);

QString unitsLine(const InventoryItem& item);

// The serial units a typed entry adds: the comma-separated pieces, trimmed, in the order typed,
// without empty pieces, without numbers the item already has and without repeats in the entry.
std::vector<ItemSerial> newSerials(const std::vector<ItemSerial>& existing, const QString& entry);

// The printed rate list of the listed items.
struct RateList {
    QString title;
    QString subtitle;
    QStringList headers;
    std::vector<QStringList> rows;
};
RateList rateList(const QString& firmName, const Items& listed);
}  // namespace InventoryCatalog
