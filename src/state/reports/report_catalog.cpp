#include "state/reports/report_catalog.h"

#include "state/reports/transaction_reports.h"

namespace {

using K = ReportColumnKind;

const QString transactions = QStringLiteral("Transactions");
const QString gst = QStringLiteral("GST & Compliance");
const QString partyReports = QStringLiteral("Party Reports");
const QString stock = QStringLiteral("Inventory Stock Reports");
const QString expenseBanking = QStringLiteral("Expense & Banking");

std::vector<ReportDefinition> build() {
    const std::vector<ReportColumn> dayBookColumns = {{"Date", K::Date},   {"Ref No"},         {"Type"},
                                                      {"Party"},           {"Amount", K::Amount}, {"Mode"}};
    return {
        {ReportId::saleReport, "Sale Report", transactions,
         {{"Date", K::Date}, {"Doc No"}, {"Type"}, {"Party"}, {"Taxable", K::Amount}, {"Tax", K::Amount},
          {"Total", K::Amount}, {"Status"}},
         &TransactionReports::saleReport},
        {ReportId::purchaseReport, "Purchase Report", transactions, {}, nullptr},
        {ReportId::dayBook, "Day Book", transactions, dayBookColumns, &TransactionReports::dayBook},
        {ReportId::allTransactions, "All Transactions", transactions, dayBookColumns, &TransactionReports::dayBook},
        {ReportId::profitAndLoss, "Profit & Loss", transactions, {}, nullptr},
        {ReportId::billWiseProfit, "Bill-Wise Profit", transactions, {}, nullptr},
        {ReportId::cashFlow, "Cash Flow", transactions, {}, nullptr},
        {ReportId::balanceSheet, "Balance Sheet", transactions, {}, nullptr},
        {ReportId::trialBalance, "Trial Balance", transactions, {}, nullptr},
        {ReportId::gstr1, "GSTR-1 (Sales)", gst, {}, nullptr},
        {ReportId::gstr2, "GSTR-2 (Purchases / ITC)", gst, {}, nullptr},
        {ReportId::gstr3b, "GSTR-3B Summary", gst, {}, nullptr},
        {ReportId::hsnWiseSales, "HSN-Wise Sales", gst, {}, nullptr},
        {ReportId::eInvoiceRegister, "E-Invoice IRN Register", gst, {}, nullptr},
        {ReportId::eWayBillRegister, "E-Way Bill Register", gst, {}, nullptr},
        {ReportId::tcsTdsSummary, "TCS / TDS Summary", gst, {}, nullptr},
        {ReportId::allPartiesBalance, "All Parties Balance", partyReports, {}, nullptr},
        {ReportId::partyWiseProfitAndLoss, "Party-Wise Profit & Loss", partyReports, {}, nullptr},
        {ReportId::receivableAgeing, "Receivable Ageing", partyReports, {}, nullptr},
        {ReportId::stockValuationSummary, "Stock Valuation Summary", stock, {}, nullptr},
        {ReportId::categoryWiseStockSummary, "Category-Wise Stock Summary", stock, {}, nullptr},
        {ReportId::itemWiseProfitAndLoss, "Item-Wise Profit & Loss", stock, {}, nullptr},
        {ReportId::lowStockSummary, "Low Stock Summary", stock, {}, nullptr},
        {ReportId::godownRackStock, "Godown / Rack Stock", stock, {}, nullptr},
        {ReportId::expenseReport, "Expense Report", expenseBanking, {}, nullptr},
        {ReportId::paymentModeBreakdown, "Payment Mode Breakdown", expenseBanking, {}, nullptr},
        {ReportId::discountReport, "Discount Report", expenseBanking, {}, nullptr},
    };
}

}  // namespace

namespace ReportCatalog {

const std::vector<ReportDefinition>& all() {
    static const std::vector<ReportDefinition> reports = build();
    return reports;
}

QStringList groups() {
    QStringList out;
    for (const auto& r : all())
        if (!out.contains(r.group)) out << r.group;
    return out;
}

const ReportDefinition& of(ReportId id) {
    for (const auto& r : all())
        if (r.id == id) return r;
    return all().front();
}

const ReportDefinition* byTitle(const QString& title) {
    for (const auto& r : all())
        if (r.title == title) return &r;
    return nullptr;
}

ReportTable run(const ReportDefinition& report, const ReportBooks& books, const ReportQuery& query) {
    ReportTable table;
    if (report.compute != nullptr) table = report.compute(books, query);
    else table.title = report.title;
    table.columns = report.columns;
    return table;
}

}  // namespace ReportCatalog
