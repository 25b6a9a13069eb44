#pragma once
#include <optional>
#include <span>
#include <vector>

#include "models/business_document.h"
#include "models/inventory_item.h"
#include "state/record_table.h"
#include "utils/date_time.h"

// The firm's trading figures over its documents and items, all in paise.
namespace BusinessFigures {
using Documents = std::vector<RecordPtr<BusinessDocument>>;
using Items = std::vector<RecordPtr<InventoryItem>>;

struct Totals {
    double sales = 0;      // sale invoices and POS bills less credit notes
    double purchases = 0;  // purchase bills less debit notes
    double expenses = 0;
    double netProfit = 0;  // taxable sales less returns, less cost of goods sold, less taxable expenses
};
// Cancelled documents never count; with `from`, neither do documents dated before it.
Totals totals(const Documents& documents, const std::optional<DateTime>& from = std::nullopt);
Totals totals(std::span<const RecordPtr<BusinessDocument>> documents, const std::optional<DateTime>& from = std::nullopt);
// One document's part of `totals`, before the rounding; zeros for one that does not count.
Totals termsOf(const BusinessDocument& document);

// Overdue and not cancelled, in the order given.
Documents overdue(const Documents& documents);
// Goods, not services, at or below their alert level, in the order given.
Items lowStock(const Items& items);
double stockValue(const Items& items);
}  // namespace BusinessFigures
