#pragma once
// Stand-in for the report frame until it lands: the same shape (headers, rows of text with sort
// values, summary cards), so the computations switch over by changing this one header.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "utils/date_time.h"

// In a namespace of its own, so that it can never be mistaken at link time for the frame's types.
namespace report_shim {
struct ReportCell {
    QString text;
    QVariant sortValue;
};
using ReportRow = std::vector<ReportCell>;

struct ReportTable {
    QString title;
    QString subtitle;
    QStringList summaryCards;
    QStringList headers;
    std::vector<ReportRow> rows;
    std::optional<QString> gstr1Json;
};

struct ReportPeriod {
    QString name;                 // "Today", "This Month", "Last 30 Days" or "All Time"
    std::optional<DateTime> from; // none: all time
    DateTime end;                 // the moment the report is computed
};

// The catalogue: five groups of report names, always the same, in the order offered.
struct ReportGroup {
    QString name;
    QStringList reports;
};
inline const std::vector<ReportGroup>& reportCatalogue() {
    static const std::vector<ReportGroup> groups = {
        {"Transactions",
         {"Sale Report", "Purchase Report", "Day Book", "All Transactions", "Profit & Loss", "Bill-Wise Profit",
          "Cash Flow", "Balance Sheet", "Trial Balance"}},
        {"GST & Compliance",
         {"GSTR-1 (Sales)", "GSTR-2 (Purchases / ITC)", "GSTR-3B Summary", "HSN-Wise Sales", "E-Invoice IRN Register",
          "E-Way Bill Register", "TCS / TDS Summary"}},
        {"Party Reports", {"All Parties Balance", "Party-Wise Profit & Loss", "Receivable Ageing"}},
        {"Inventory Stock Reports",
         {"Stock Valuation Summary", "Category-Wise Stock Summary", "Item-Wise Profit & Loss", "Low Stock Summary",
          "Godown / Rack Stock"}},
        {"Expense & Banking", {"Expense Report", "Payment Mode Breakdown", "Discount Report"}},
    };
    return groups;
}

inline const QStringList& reportPeriodNames() {
    static const QStringList names = {"Today", "This Month", "Last 30 Days", "All Time"};
    return names;
}

// The period of that name at `now`: local midnight today, local midnight on the first of the
// month, exactly 30 x 24 hours back (the time of day kept), or none.
inline ReportPeriod reportPeriod(const QString& name, const DateTime& now) {
    std::optional<DateTime> from;
    const DateTime local = now.toLocal();
    if (name == QLatin1String("Today")) from = local.startOfDay();
    else if (name == QLatin1String("This Month")) from = DateTime::local(local.year(), local.month(), 1);
    else if (name == QLatin1String("Last 30 Days")) from = now.addMicros(-2'592'000LL * 1'000'000);
    return {name, from, now};
}

// The CSV text of a table: the header line and every row, fields escaped, joined by ",", each
// line ending in "\n"; no title and no byte-order mark.
QString reportCsv(const ReportTable& table);
}  // namespace report_shim

using report_shim::ReportCell;
using report_shim::ReportGroup;
using report_shim::ReportPeriod;
using report_shim::ReportRow;
using report_shim::ReportTable;
using report_shim::reportCatalogue;
using report_shim::reportCsv;
using report_shim::reportPeriod;
using report_shim::reportPeriodNames;
