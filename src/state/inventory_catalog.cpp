/*
 * Turns inventory records into the texts, filters and figures that the inventory screens show. The
 * functions keep no state and leave the records they are given unchanged, so they can be called in
 * any order. Quantities and rates go through whole for display, while sums are kept in doubles
 * until the text is made. The category list and the category filter depend on each other's
 * trimming.
 */
#include "state/inventory_catalog.h"

#include <cmath>
#include <set>

#include "utils/app_formatters.h"

namespace InventoryCatalog {

QString whole(double value) {
    // NaN and the infinities have no whole part to show, so they read as 0.
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Adding 0 turns a truncated -0 into 0, so -0.4 shows 0 rather than -0.
    return QString::number(std::trunc(value) + 0.0, 'f', 0);
}

// Stock equal to the alert level already counts, so goods with 0 in stock and an alert level of 0
// are low.
bool isLowStock(const InventoryItem& item) { return !item.isService && item.currentStock <= item.minStockAlert; }

// GST and cess are backed out together, since both are percentages of the same net price: 140
// inclusive at 28% GST and 12% cess is 140 / 1.4 = 100. A price not marked inclusive, or with a
// GST rate of 0, is returned as it stands.
double netPurchasePrice(const InventoryItem& item) {
    if (item.purchasePriceIncludesTax && item.gstRate > 0)
        return item.purchasePrice / (1 + (item.gstRate + item.cessRate) / 100);
    return item.purchasePrice;
}

bool passesChips(const InventoryItem& item, const ItemFilter& filter) {
    // Only the item's side is trimmed, so the filter must hold a trimmed category, as categories
    // returns them. The comparison is case-sensitive, and allCategories switches it off.
    if (filter.category != allCategories && item.category.trimmed() != filter.category) return false;
    if (filter.lowStockOnly && !isLowStock(item)) return false;
    return true;
}

bool matchesQuery(const InventoryItem& item, const QString& query) {
    if (query.isEmpty()) return true;
    const QString q = query.toLower();
    return item.name.toLower().contains(q) || item.itemCode.toLower().contains(q) ||
           item.barcode.toLower().contains(q) || item.category.toLower().contains(q) ||
           item.locationRack.toLower().contains(q);
}

bool passes(const InventoryItem& item, const ItemFilter& filter) {
    return passesChips(item, filter) && matchesQuery(item, filter.query);
}

// The result keeps the order of the input and holds the same record pointers, not copies of the
// items.
Items filtered(const Items& items, const ItemFilter& filter) {
    Items out;
    for (const auto& item : items)
        if (passes(*item, filter)) out.push_back(item);
    return out;
}

QStringList categories(const Items& items) {
    // QString orders by UTF-16 code units: upper-case letters before lower-case ones.
    std::set<QString> distinct;
    for (const auto& item : items) {
        // Trimmed as in passesChips, so a category picked from this list finds its items; "Pens"
        // and "Pens " give one entry.
        const QString c = item->category.trimmed();
        if (!c.isEmpty()) distinct.insert(c);
    }
    return QStringList(distinct.begin(), distinct.end());
}

QString headerLine(const Items& items, double totalStockValue) {
    double quantity = 0;
    // Fractions are added before whole cuts them off, so two items with 1.5 each show 3, not 2.
    for (const auto& item : items) quantity += item->currentStock;
    return QString::number(items.size()) + QStringLiteral(" Items • ") + whole(quantity) +
           QStringLiteral(" Total Qty • Value: ") + AppFormatters::currency(totalStockValue);
}

QString itemSubtitle(const InventoryItem& item) {
    return item.category + QStringLiteral(" • HSN ") + item.hsnSac + QStringLiteral(" • GST ") + whole(item.gstRate) +
           QStringLiteral("% • ") + item.locationRack;
}

QString stockText(const InventoryItem& item) { return whole(item.currentStock) + QLatin1Char(' ') + item.baseUnit; }

GodownFigures godownFigures(const QString& godownId, const Items& items) {
    GodownFigures f;
    for (const auto& item : items) {
        const double held = item->godownStock.value(godownId, 0);
        // Written as a negated test so that NaN is skipped along with zero and negative stock; one
        // NaN would spoil both sums. A godown the item has no entry for reads as 0 and is skipped
        // too.
        if (!(held > 0)) continue;
        ++f.items;
        f.units += held;
        // Valued net of tax: 4 units at 118 inclusive of 18% GST, without cess, add 400.
        f.value += held * netPurchasePrice(*item);
    }
    return f;
}

QString godownSubtitle(const Godown& godown, const GodownFigures& figures) {
    const QString place = godown.location.isEmpty() ? QStringLiteral("Default Location") : godown.location;
    return place + QLatin1Char('\n') + QString::number(figures.items) + QStringLiteral(" items • ") +
           whole(figures.units) + QStringLiteral(" units");
}

QString movementHead(const StockAdjustment& adjustment) {
    return adjustment.type.toUpper() + QLatin1Char(' ') + whole(adjustment.qty) + QStringLiteral(" • ");
}

QString movementTitle(const StockAdjustment& adjustment, const InventoryItem* item) {
    // A null item is allowed and falls back to the id kept in the adjustment.
    return movementHead(adjustment) + (item ? item->name : adjustment.itemId);
}

QString movementSubtitle(const StockAdjustment& adjustment) {
    return AppFormatters::dateTime(adjustment.date) + QStringLiteral(" • ") + adjustment.reason;
}

bool hasBatchOrSerial(const InventoryItem& item) { return !item.batches.empty() || !item.serials.empty(); }

QStringList batchAndSerialLines(const InventoryItem& item) {
    QStringList lines;
    for (const auto& b : item.batches)
        lines << QStringLiteral("Batch ") + b.batchNo + QStringLiteral(" • Qty: ") + whole(b.qty) +
                     QStringLiteral(" • Date: ") +
                     (b.expiryDate ? AppFormatters::shortDate(*b.expiryDate) : QStringLiteral("-"));
    for (const auto& s : item.serials)
        lines << QStringLiteral("Serial: ") + s.serialNo + QStringLiteral(" (") + s.status + QLatin1Char(')');
    return lines;
}

QString unitsLine(const InventoryItem& item) {
    return QStringLiteral("1 ") + item.secondaryUnit + QStringLiteral(" = ") + whole(item.conversionFactor) +
           QLatin1Char(' ') + item.baseUnit + QStringLiteral(" • Wholesale Min Qty: ") + whole(item.wholesaleMinQty);
}

// With "A1" on file, the entry "A2, A1, , A2, a2" adds "A2" and "a2": numbers are compared
// case-sensitively.
std::vector<ItemSerial> newSerials(const std::vector<ItemSerial>& existing, const QString& entry) {
    // A serial number identifies its unit within the item, so a second unit with the same number
    // could never be told apart when it is sold.
    std::set<QString> taken;
    for (const auto& s : existing) taken.insert(s.serialNo);
    std::vector<ItemSerial> out;
    for (const QString& piece : entry.split(QLatin1Char(','))) {
        const QString number = piece.trimmed();
        // The empty test comes first so that blanks never enter the set. A failed insert covers
        // both a number already on file and a repeat within the entry.
        if (number.isEmpty() || !taken.insert(number).second) continue;
        ItemSerial serial;
        serial.serialNo = number;
        serial.status = QStringLiteral("in_stock");
        serial.warrantyMonths = 12;
        out.push_back(serial);
    }
    return out;
}

RateList rateList(const QString& firmName, const Items& listed) {
    RateList r;
    r.title = firmName.toUpper() + QStringLiteral(" — RATE LIST");
    r.subtitle = QString::number(listed.size()) + QStringLiteral(" Items");
    r.headers = {QStringLiteral("Code"),      QStringLiteral("Item Name"), QStringLiteral("Category"),
                 QStringLiteral("Sale MRP"),  QStringLiteral("Wholesale"), QStringLiteral("Stock"),
                 QStringLiteral("Barcode")};
    for (const auto& item : listed) {
        // A copy, because remove edits the string in place and the stored category must stay as it
        // is.
        QString category = item->category;
        category.remove(QStringLiteral("Books - "));
        // The cells must keep the order and number of the headers above, as nothing else ties a
        // value to its column.
        r.rows.push_back({item->itemCode, item->name, category, AppFormatters::currency(item->salePrice),
                          AppFormatters::currency(item->wholesalePrice), stockText(*item), item->barcode});
    }
    return r;
}

}  // namespace InventoryCatalog
