/*
 * Holds the fixed list of reports and runs them. Each entry ties an id, a title, a group and a set
 * of columns to the function that computes the rows; `run` calls that function and then adds the
 * columns. The list is built on the first call of `all` and lives until the program ends, so the
 * references and pointers that `of` and `byTitle` hand out stay valid. Its order matters: it gives
 * the order of `groups`, and its first entry is what `of` falls back on.
 */
#include "state/reports/report_catalog.h"

#include "state/reports/gst_reports.h"
#include "state/reports/money_reports.h"
#include "state/reports/party_stock_reports.h"
#include "state/reports/transaction_reports.h"

namespace {

using K = ReportColumnKind;

// The group names are shared constants because `groups` tells groups apart by their text, and a
// second spelling would open a second group. They are set up during static initialisation, so
// `all` must not be called first from the initialiser of a static object in another source file,
// where they might not exist yet.
const QString transactions = QStringLiteral("Transactions");
const QString gst = QStringLiteral("GST & Compliance");
const QString partyReports = QStringLiteral("Party Reports");
const QString stock = QStringLiteral("Inventory Stock Reports");
const QString expenseBanking = QStringLiteral("Expense & Banking");

// Columns and compute function belong together: the function pushes its cells in the order of the
// columns, and nothing here checks that the two agree. Adding, removing or moving a column means
// changing the rows of that function in the same way.
std::vector<ReportDefinition> build() {
    // The column sets named here are those used by more than one entry. Reports that share a
    // compute function share the set too, so one edit keeps them all in step with the rows.
    const std::vector<ReportColumn> dayBookColumns = {{"Date", K::Date},   {"Ref No"},         {"Type"},
                                                      {"Party"},           {"Amount", K::Amount}, {"Mode"}};
    const std::vector<ReportColumn> particulars = {{"Particulars"}, {"Amount", K::Amount}};
    // Three cells per row, as the `row` helper in `balanceSheet` makes them.
    const std::vector<ReportColumn> balanceColumns = {{"Account Head"}, {"Category"}, {"Balance", K::Amount}};
    const std::vector<ReportColumn> registerColumns = {
        {"Doc No"}, {"Date", K::Date}, {"Party"}, {"Reference / IRN / EWB"}, {"Grand Total", K::Amount}};
    // Six cells, which also holds for the row of parties not on file: it fills group, state and
    // phone with empty text to keep the balance under its heading.
    const std::vector<ReportColumn> partyColumns = {{"Party Name"}, {"Group"},   {"State"},
                                                    {"Phone"},      {"Balance", K::Amount}, {"Status"}};
    // Goes with `stockList`, which fills these seven cells alike for every report that uses it.
    const std::vector<ReportColumn> stockColumns = {{"Code"},           {"Item Name"},       {"Category"},
                                                    {"Stock", K::Number}, {"MRP", K::Amount}, {"Cost", K::Amount},
                                                    {"Value", K::Amount}};
    // Some titles are more than labels, because functions that serve several reports look at the
    // chosen name: `stockList` compares it with "Low Stock Summary", and `complianceRegister`
    // looks for "IRN" in it. Rewording such a title can change which rows come out. A new report
    // goes beside others of its group, though `groups` would still list the group once if it did
    // not.
    return {
        {ReportId::saleReport, "Sale Report", transactions,
         {{"Date", K::Date}, {"Doc No"}, {"Type"}, {"Party"}, {"Taxable", K::Amount}, {"Tax", K::Amount},
          {"Total", K::Amount}, {"Status"}},
         &TransactionReports::saleReport},
        {ReportId::purchaseReport, "Purchase Report", transactions,
         {{"Date", K::Date}, {"Bill No"}, {"Supplier"}, {"Taxable", K::Amount}, {"Tax", K::Amount},
          {"Total", K::Amount}, {"Paid", K::Amount}},
         &MoneyReports::purchaseRegister},
        {ReportId::dayBook, "Day Book", transactions, dayBookColumns, &TransactionReports::dayBook},
        {ReportId::allTransactions, "All Transactions", transactions, dayBookColumns, &TransactionReports::dayBook},
        {ReportId::profitAndLoss, "Profit & Loss", transactions, particulars, &MoneyReports::profitAndLoss},
        {ReportId::billWiseProfit, "Bill-Wise Profit", transactions,
         {{"Date", K::Date}, {"Invoice"}, {"Party"}, {"Sale Value", K::Amount}, {"Est. Cost", K::Amount},
          {"Profit", K::Amount}, {"Margin %", K::Number}},
         &MoneyReports::billWiseProfit},
        {ReportId::cashFlow, "Cash Flow", transactions, {{"Cash Flow Component"}, {"Amount", K::Amount}},
         &MoneyReports::cashFlow},
        {ReportId::balanceSheet, "Balance Sheet", transactions, balanceColumns, &MoneyReports::balanceSheet},
        {ReportId::trialBalance, "Trial Balance", transactions, balanceColumns, &MoneyReports::balanceSheet},
        {ReportId::gstr1, "GSTR-1 (Sales)", gst,
         {{"Inv No"}, {"Date", K::Date}, {"Party"}, {"Party GSTIN"}, {"POS"}, {"Taxable", K::Amount},
          {"CGST", K::Amount}, {"SGST", K::Amount}, {"IGST", K::Amount}},
         &GstReports::gstr1},
        {ReportId::gstr2, "GSTR-2 (Purchases / ITC)", gst,
         {{"Bill No"}, {"Date", K::Date}, {"Supplier"}, {"GSTIN"}, {"Taxable", K::Amount}, {"ITC Tax", K::Amount}},
         &GstReports::gstr2},
        {ReportId::gstr3b, "GSTR-3B Summary", gst,
         {{"Table / Section"}, {"Taxable Value", K::Amount}, {"Total GST", K::Amount}}, &GstReports::gstr3b},
        {ReportId::hsnWiseSales, "HSN-Wise Sales", gst,
         {{"HSN / SAC"}, {"Total Qty", K::Number}, {"Taxable Value", K::Amount}, {"Total Tax", K::Amount}},
         &GstReports::hsnSummary},
        {ReportId::eInvoiceRegister, "E-Invoice IRN Register", gst, registerColumns, &GstReports::complianceRegister},
        {ReportId::eWayBillRegister, "E-Way Bill Register", gst, registerColumns, &GstReports::complianceRegister},
        {ReportId::tcsTdsSummary, "TCS / TDS Summary", gst,
         {{"Doc No"}, {"Party"}, {"Taxable", K::Amount}, {"TCS", K::Amount}, {"TDS", K::Amount}}, &GstReports::tcsTds},
        {ReportId::allPartiesBalance, "All Parties Balance", partyReports, partyColumns, &PartyReports::balances},
        {ReportId::partyWiseProfitAndLoss, "Party-Wise Profit & Loss", partyReports,
         {{"Party Name"}, {"Invoices", K::Number}, {"Sales Total", K::Amount}, {"Est. Profit", K::Amount}},
         &PartyReports::salesAndProfit},
        {ReportId::receivableAgeing, "Receivable Ageing", partyReports, partyColumns, &PartyReports::balances},
        {ReportId::stockValuationSummary, "Stock Valuation Summary", stock, stockColumns, &StockReports::stockList},
        {ReportId::categoryWiseStockSummary, "Category-Wise Stock Summary", stock,
         {{"Category"}, {"Items Count", K::Number}, {"Total Qty", K::Number}, {"Stock Value (Cost)", K::Amount}},
         &StockReports::categorySummary},
        {ReportId::itemWiseProfitAndLoss, "Item-Wise Profit & Loss", stock, stockColumns, &StockReports::stockList},
        {ReportId::lowStockSummary, "Low Stock Summary", stock, stockColumns, &StockReports::stockList},
        {ReportId::godownRackStock, "Godown / Rack Stock", stock, stockColumns, &StockReports::stockList},
        {ReportId::expenseReport, "Expense Report", expenseBanking,
         {{"Date", K::Date}, {"Ref No"}, {"Category"}, {"Vendor"}, {"Total", K::Amount}},
         &ExpenseReports::expenseRegister},
        {ReportId::paymentModeBreakdown, "Payment Mode Breakdown", expenseBanking,
         {{"Payment Mode"}, {"Total Amount", K::Amount}}, &ExpenseReports::paymentModes},
        {ReportId::discountReport, "Discount Report", expenseBanking,
         {{"Doc No"}, {"Party"}, {"Subtotal", K::Amount}, {"Discount", K::Amount}, {"Grand Total", K::Amount}},
         &ExpenseReports::discounts},
    };
}

}  // namespace

namespace ReportCatalog {

const std::vector<ReportDefinition>& all() {
    // A local static is initialised once, even when several threads make the first call together,
    // and the later calls only return it.
    static const std::vector<ReportDefinition> reports = build();
    return reports;
}

// Collects each group at its first appearance, so the list starts with "Transactions" and ends
// with "Expense & Banking". The search through `out` for every report is cheap at this size.
QStringList groups() {
    QStringList out;
    for (const auto& r : all())
        if (!out.contains(r.group)) out << r.group;
    return out;
}

const ReportDefinition& of(ReportId id) {
    for (const auto& r : all())
        if (r.id == id) return r;
    // An id without an entry yields the sale report, so the caller gets a valid reference but
    // cannot tell that the id was missing.
    return all().front();
}

// Matches the whole title, case included. Unlike `of`, it reports a miss by returning null, so the
// caller must check before use. The entry belongs to the catalogue and must not be deleted.
const ReportDefinition* byTitle(const QString& title) {
    for (const auto& r : all())
        if (r.title == title) return &r;
    return nullptr;
}

// The books need a firm: the profit and loss, cash flow, balance sheet and category reports read
// its name without a null check.
ReportTable run(const ReportDefinition& report, const ReportBooks& books, const ReportQuery& query) {
    ReportTable table;
    // An entry without a compute function still gives a table with its title and columns, but with
    // no rows.
    if (report.compute != nullptr) table = report.compute(books, query);
    else table.title = report.title;
    // Set last, because the assignment from `compute` replaces the whole table and would wipe out
    // columns set before it.
    table.columns = report.columns;
    return table;
}

}  // namespace ReportCatalog
