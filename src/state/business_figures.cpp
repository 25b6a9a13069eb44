/*
 * Derives trading totals, overdue bills, low stock and stock value from the lists passed in,
 * keeping no state between calls. `totals` sums a whole list and rounds at the end, while
 * `termsOf` gives one document's unrounded share by the same rules. The two switches must
 * therefore change together, or sums built from single terms drift from the full count.
 */
#include "state/business_figures.h"

#include "utils/money.h"

namespace BusinessFigures {
Totals termsOf(const BusinessDocument& d) {
    Totals t;
    if (d.status == QLatin1String("cancelled")) return t;
    switch (d.docType) {
    case DocType::saleInvoice:
    case DocType::posBill:
        t.sales = d.grandTotal;
        // Profit uses the taxable value, so GST never counts as earnings: a bill of 1180 with 1000
        // taxable and goods costing 700 adds 1180 to sales and 300 to profit. A credit note for
        // the same bill takes both back.
        t.netProfit = d.totalTaxable - d.estimatedCost();
        break;
    case DocType::creditNote:
        t.sales = -d.grandTotal;
        t.netProfit = d.estimatedCost() - d.totalTaxable;
        break;
    // Purchases leave profit alone; the cost of goods enters through `estimatedCost` when they are
    // sold.
    case DocType::purchaseBill: t.purchases = d.grandTotal; break;
    case DocType::debitNote: t.purchases = -d.grandTotal; break;
    case DocType::expense:
        t.expenses = d.grandTotal;
        t.netProfit = -d.totalTaxable;
        break;
    default: break;
    }
    return t;
}

Totals totals(const Documents& documents, const std::optional<DateTime>& from) {
    // The explicit span picks the other overload; passing `documents` as it is would call this
    // function again without end.
    return totals(std::span<const RecordPtr<BusinessDocument>>(documents), from);
}

Totals totals(std::span<const RecordPtr<BusinessDocument>> documents, const std::optional<DateTime>& from) {
    Totals t;
    for (const auto& d : documents) {
        if (d->status == QLatin1String("cancelled")) continue;
        // A document dated exactly `from` still counts.
        if (from && d->date < *from) continue;
        switch (d->docType) {
        case DocType::saleInvoice:
        case DocType::posBill:
            t.sales += d->grandTotal;
            t.netProfit += d->totalTaxable - d->estimatedCost();
            break;
        case DocType::creditNote:
            t.sales -= d->grandTotal;
            t.netProfit += d->estimatedCost() - d->totalTaxable;
            break;
        case DocType::purchaseBill: t.purchases += d->grandTotal; break;
        case DocType::debitNote: t.purchases -= d->grandTotal; break;
        case DocType::expense:
            t.expenses += d->grandTotal;
            t.netProfit -= d->totalTaxable;
            break;
        default: break;
        }
    }
    t.sales = Money::roundPaise(t.sales);
    t.purchases = Money::roundPaise(t.purchases);
    t.expenses = Money::roundPaise(t.expenses);
    t.netProfit = Money::roundPaise(t.netProfit);
    return t;
}

Documents overdue(const Documents& documents) {
    Documents out;
    // A cancelled bill is owed by nobody, whatever its balance says.
    for (const auto& d : documents)
        if (d->status != QLatin1String("cancelled") && d->isOverdue()) out.push_back(d);
    return out;
}

Items lowStock(const Items& items) {
    Items out;
    // Stock equal to the alert level is already low: 5 left with an alert at 5 is listed.
    for (const auto& i : items)
        if (!i->isService && i->currentStock <= i->minStockAlert) out.push_back(i);
    return out;
}

double stockValue(const Items& items) {
    double total = 0;
    for (const auto& i : items) total += i->stockValue();
    return Money::roundPaise(total);
}
}  // namespace BusinessFigures
