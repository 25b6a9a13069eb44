#pragma once
// Stand-in for the report frame until it lands: the same shape (headers, rows of text with sort
// values, summary cards), so the computations switch over by changing this one header.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "utils/date_time.h"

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
