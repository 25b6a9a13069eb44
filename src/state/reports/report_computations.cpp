/*
 * Resolves a report's display name to the function that computes it, through a hash built on the
 * first call and only read afterwards. Several names can lead to one function, which receives the
 * name as a parameter and so can tell them apart: "Balance Sheet" and "Trial Balance" both reach
 * MoneyReports::balanceSheet. The result can be null, so it has to be tested before it is called.
 */
#include "state/reports/report_computations.h"

#include <QHash>

#include "state/reports/gst_reports.h"
#include "state/reports/money_reports.h"
#include "state/reports/party_stock_reports.h"

// Names are matched character for character, case included, so a report renamed elsewhere must be
// renamed in this table too.
ReportComputation reportComputationFor(const QString& reportName) {
    static const QHash<QString, ReportComputation> table = {
        {"Purchase Report", MoneyReports::purchaseRegister},
        {"Profit & Loss", MoneyReports::profitAndLoss},
        {"Bill-Wise Profit", MoneyReports::billWiseProfit},
        {"Cash Flow", MoneyReports::cashFlow},
        {"Balance Sheet", MoneyReports::balanceSheet},
        {"Trial Balance", MoneyReports::balanceSheet},
        {"GSTR-1 (Sales)", GstReports::gstr1},
        {"GSTR-2 (Purchases / ITC)", GstReports::gstr2},
        {"GSTR-3B Summary", GstReports::gstr3b},
        {"HSN-Wise Sales", GstReports::hsnSummary},
        {"E-Invoice IRN Register", GstReports::complianceRegister},
        {"E-Way Bill Register", GstReports::complianceRegister},
        {"TCS / TDS Summary", GstReports::tcsTds},
        {"All Parties Balance", PartyReports::balances},
        {"Receivable Ageing", PartyReports::balances},
        {"Party-Wise Profit & Loss", PartyReports::salesAndProfit},
        {"Stock Valuation Summary", StockReports::stockList},
        {"Item-Wise Profit & Loss", StockReports::stockList},
        {"Low Stock Summary", StockReports::stockList},
        {"Godown / Rack Stock", StockReports::stockList},
        {"Category-Wise Stock Summary", StockReports::categorySummary},
        {"Expense Report", ExpenseReports::expenseRegister},
        {"Payment Mode Breakdown", ExpenseReports::paymentModes},
        {"Discount Report", ExpenseReports::discounts},
    };
    // "Sale Report", "Day Book" and "All Transactions" have no entry and give null.
    return table.value(reportName, nullptr);
}
