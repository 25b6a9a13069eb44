/*
 * Answers questions about money and stock by handing the current document or item rows to
 * BusinessFigures; no result is kept in this class.
 */
#include "state/app_store.h"
#include "state/business_figures.h"

// An empty from is passed on as it is. The four totals share one calculation and each picks a
// single field, so asking for all four runs it four times.
double AppStore::salesTotal(const std::optional<DateTime>& from) const {
    return BusinessFigures::totals(documents().rows(), from).sales;
}
double AppStore::purchaseTotal(const std::optional<DateTime>& from) const {
    return BusinessFigures::totals(documents().rows(), from).purchases;
}
double AppStore::expenseTotal(const std::optional<DateTime>& from) const {
    return BusinessFigures::totals(documents().rows(), from).expenses;
}
double AppStore::netProfit(const std::optional<DateTime>& from) const {
    return BusinessFigures::totals(documents().rows(), from).netProfit;
}
std::vector<RecordPtr<BusinessDocument>> AppStore::overdueInvoices() const {
    return BusinessFigures::overdue(documents().rows());
}
std::vector<RecordPtr<InventoryItem>> AppStore::lowStockItems() const { return BusinessFigures::lowStock(items().rows()); }
double AppStore::totalStockValue() const { return BusinessFigures::stockValue(items().rows()); }
