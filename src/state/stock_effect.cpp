/*
 * Works out what a document line or a manual adjustment does to an item and returns a changed
 * copy, leaving the given item alone. For documents, the direction from signOf goes to apply,
 * which looks up each line's item, runs applyLine and puts the new record into the table.
 * applyLine moves the godown quantity, the batch and the total by one signed base quantity, while
 * serial units follow the direction alone. Manual adjustments take their own path: refusal words
 * the objection and adjusted does the arithmetic, without calling refusal itself.
 */
#include "state/stock_effect.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "utils/id_source.h"

namespace {
// NaN lands on 0 too, so an unreadable figure never survives a write.
double atLeastZero(double value) { return value > 0 ? value : 0; }

QString statusIn() { return QStringLiteral("in_stock"); }
QString statusSold() { return QStringLiteral("sold"); }

// The first batch with the line's number is moved, whatever godown it belongs to; a known batch
// keeps its own godown, rates and expiry date. A line without a batch number leaves the batches
// alone.
void moveBatch(InventoryItem& item, const DocLineItem& line, double delta, const QString& godownId) {
    if (line.batchNo.isEmpty()) return;
    for (auto& batch : item.batches) {
        if (batch.batchNo == line.batchNo) {
            batch.qty = atLeastZero(batch.qty + delta);
            return;
        }
    }
    // Only stock coming in can make a batch the item did not know.
    if (!(delta > 0)) return;
    ItemBatch batch;
    batch.id = IdSource::millis(QStringLiteral("bat_"));
    batch.batchNo = line.batchNo;
    batch.expiryDate = line.expiryDate;
    batch.qty = delta;
    batch.purchaseRate = line.rate;
    batch.saleRate = item.salePrice;
    // A line without an MRP above 0 falls back to the item's own.
    batch.mrp = line.mrp > 0 ? line.mrp : item.mrp;
    batch.godownId = godownId;
    item.batches.push_back(std::move(batch));
}

// Each listed serial number switches one unit; the line's quantity is not compared with the list.
// Coming in, a unit is marked in stock and loses its sale link, and an unknown number becomes a
// new unit. Going out, unknown numbers are skipped. applyLine has already turned away a sign of 0,
// so the else branch means -1.
void moveSerials(InventoryItem& item, const DocLineItem& line, int sign, const QString& godownId,
                 const QString& documentId) {
    for (const auto& serialNo : line.serialNumbers) {
        auto unit = std::find_if(item.serials.begin(), item.serials.end(),
                                 [&](const ItemSerial& s) { return s.serialNo == serialNo; });
        if (unit != item.serials.end()) {
            if (sign > 0) {
                unit->status = statusIn();
                unit->soldDocId.clear();
            } else {
                unit->status = statusSold();
                unit->soldDocId = documentId;
            }
            continue;
        }
        if (sign < 0) continue;
        ItemSerial fresh;
        fresh.serialNo = serialNo;
        fresh.status = statusIn();
        fresh.godownId = godownId;
        fresh.purchaseDocId = documentId;
        fresh.warrantyMonths = 12;
        item.serials.push_back(std::move(fresh));
    }
}
}  // namespace

namespace StockEffect {

int signOf(const BusinessDocument& document, bool reversing, bool madeFromStoredChallan) {
    const auto& meta = DocTypeMeta::of(document.docType);
    if (!meta.affectsStock || document.status == QStringLiteral("cancelled")) return 0;
    if (document.docType == DocType::saleInvoice && madeFromStoredChallan) return 0;
    const int sign = meta.isStockOut ? -1 : 1;
    return reversing ? -sign : sign;
}

InventoryItem applyLine(const InventoryItem& item, const DocLineItem& line, int sign, const QString& godownId,
                        const QString& documentId) {
    // Two boxes of 12 going out give 2 * 12 * -1 = -24 base units.
    const double delta = line.qty * line.conversionToBase * sign;
    if (sign == 0 || !std::isfinite(delta)) return item;

    InventoryItem next = item;
    // A godown the item has no entry for counts as 0, so the first receipt creates the entry. The
    // total below is moved by the same delta, not added up again from the godowns, and each figure
    // is held at 0 separately.
    next.godownStock.insert(godownId, atLeastZero(next.godownStock.value(godownId, 0) + delta));
    moveBatch(next, line, delta, godownId);
    moveSerials(next, line, sign, godownId, documentId);
    next.currentStock = atLeastZero(next.currentStock + delta);
    return next;
}

void apply(RecordTable<InventoryItem>& items, const BusinessDocument& document, int sign,
           const QString& fallbackGodown) {
    if (sign == 0) return;
    for (const auto& line : document.items) {
        if (line.itemId.isEmpty() || line.isService) continue;
        const auto at = items.indexOf(line.itemId);
        if (at < 0) continue;
        const QString godownId = line.godownId.isEmpty() ? fallbackGodown : line.godownId;
        const auto& current = items[std::size_t(at)];
        auto next = applyLine(*current, line, sign, godownId, document.id);
        // Records in the table are const, so a change replaces the whole record; a holder of the
        // old pointer keeps seeing the old figures.
        items.replaceAt(std::size_t(at), std::make_shared<const InventoryItem>(std::move(next)));
    }
}

bool isActionable(const StockAdjustmentRequest& request) {
    return std::isfinite(request.qty) && request.qty > 0;
}

namespace {
// 3, 2.5 or 0.125: the quantity as a person would write it, to three decimals at most.
QString quantityText(double value) {
    // Three fixed decimals are written and then trimmed. The decimal point stops the trimming of
    // zeros, so 10.000 becomes 10 and not 1.
    QString text = QString::number(std::round(value * 1000) / 1000, 'f', 3);
    while (text.endsWith(QLatin1Char('0'))) text.chop(1);
    if (text.endsWith(QLatin1Char('.'))) text.chop(1);
    return text;
}
}  // namespace

std::optional<QString> refusal(const InventoryItem& item, const StockAdjustmentRequest& request,
                               const QString& sourceName) {
    // A request that will not be carried out needs no objection. This also means a transfer with
    // no usable quantity is not told to choose another godown.
    if (!isActionable(request)) return std::nullopt;
    const bool reduce = request.type == QStringLiteral("reduce");
    const bool transfer = request.type == QStringLiteral("transfer");
    if (transfer && (request.targetGodownId.isEmpty() || request.targetGodownId == request.godownId))
        return QStringLiteral("Choose a different godown to transfer to.");
    if (!reduce && !transfer) return std::nullopt;
    // Stock below 0 counts as none held. With 3 held, a request for 3.0004 passes the comparison
    // below and one for 3.001 is refused.
    const double held = std::max(
        0.0, item.godownStock.empty() ? item.currentStock : item.godownStock.value(request.godownId, 0));
    // Within a thousandth, so 0.1 + 0.2 units held can still all be taken.
    if (request.qty > held + 0.0005)
        return QStringLiteral("Only %1 in stock in %2").arg(quantityText(held), sourceName);
    return std::nullopt;
}

InventoryItem adjusted(const InventoryItem& item, const StockAdjustmentRequest& request) {
    InventoryItem next = item;
    if (!isActionable(request)) return next;
    const double q = request.qty;
    auto& stock = next.godownStock;
    const double atSource = stock.value(request.godownId, 0);
    if (request.type == QStringLiteral("add")) {
        stock.insert(request.godownId, atSource + q);
        next.currentStock = next.currentStock + q;
    } else if (request.type == QStringLiteral("reduce")) {
        stock.insert(request.godownId, atLeastZero(atSource - q));
        next.currentStock = atLeastZero(next.currentStock - q);
    } else if (request.type == QStringLiteral("transfer") && !request.targetGodownId.isEmpty()) {
        // A source already below 0 (data brought in from elsewhere) gives nothing and keeps its figure.
        const double moved = std::min(q, atLeastZero(atSource));
        // Asking for 4 from a source holding 3 moves 3, leaving 0 there. The target is read after
        // the source is written, so if both name the same godown it ends with the figure it began
        // with. The total stays as it is, because a transfer only shifts stock.
        stock.insert(request.godownId, atSource - moved);
        stock.insert(request.targetGodownId, stock.value(request.targetGodownId, 0) + moved);
    }
    return next;
}

}  // namespace StockEffect
