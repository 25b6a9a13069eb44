#pragma once
#include <QString>
#include <optional>

#include "models/business_document.h"
#include "models/inventory_item.h"
#include "state/record_table.h"

// How documents and manual adjustments move an item's stock: its total, its godown quantities,
// its batches and its serial units. Quantities are in the item's base unit, and no quantity
// written here goes below 0.
namespace StockEffect {

// Stock of a line without a godown goes to the active firm's first godown, or here when it has none.
inline const QString fallbackGodownId = QStringLiteral("gd_te");

// -1 when the document takes stock out, +1 when it brings stock in, 0 when it moves none (a kind
// that does not move stock, a cancelled document, or a sale invoice made from a stored delivery
// challan, whose goods the challan already moved). Reversing turns the sign round.
int signOf(const BusinessDocument& document, bool reversing, bool madeFromStoredChallan);

// The item after one line moved `sign` times the line's base quantity at `godownId`.
// A line whose quantity is not a finite number moves nothing: it would poison every total after it.
InventoryItem applyLine(const InventoryItem& item, const DocLineItem& line, int sign, const QString& godownId,
                        const QString& documentId);

// Applies every line of the document to the first item with the line's item id, in line order,
// each line seeing the item as the lines before it left it. Service lines, lines without an item
// id and lines naming no item move nothing. Items that no line touches are left as they are.
void apply(RecordTable<InventoryItem>& items, const BusinessDocument& document, int sign,
           const QString& fallbackGodown);

}  // namespace StockEffect

// What the stock adjustment dialog asks for. Named fields, so no caller can swap the two godowns
// or a godown and the reason.
struct StockAdjustmentRequest {
    QString itemId;
    QString godownId;        // where stock is added or reduced; the source of a transfer
    QString type;            // "add", "reduce" or "transfer"; anything else moves nothing
    double qty = 0;          // only a finite quantity above 0 is carried out
    QString reason;
    QString targetGodownId;  // used by "transfer"
};

namespace StockEffect {
// Whether the request is carried out at all (a record is written for it).
bool isActionable(const StockAdjustmentRequest& request);
// Why the adjustment would record a movement that cannot happen, or none when it can: a reduction
// or transfer of more than the source godown holds ("Only 3 in stock in Main Godown"), a transfer
// to the godown it comes from or to none. `sourceName` names the source godown in the message.
// An item that keeps no godown quantities holds its whole stock at the source.
std::optional<QString> refusal(const InventoryItem& item, const StockAdjustmentRequest& request,
                               const QString& sourceName);
// The item after the adjustment; batches and serial units are not touched.
InventoryItem adjusted(const InventoryItem& item, const StockAdjustmentRequest& request);
}  // namespace StockEffect
