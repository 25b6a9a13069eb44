#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "utils/date_time.h"

// One computed report, the single source of what the reports screen shows, the "Copy CSV" text
// and the report PDF: every cell is a finished text, with the number it sorts by.

// How a column is laid out on screen: amounts and counts to the right.
enum class ReportColumnKind { Text, Amount, Number, Date };

struct ReportColumn {
    QString name;
    ReportColumnKind kind = ReportColumnKind::Text;

    bool operator==(const ReportColumn&) const = default;
};

struct ReportCell {
    QString text;
    std::optional<double> sortValue;  // none: the column sorts by text

    static ReportCell of(QString text) { return {std::move(text), std::nullopt}; }
    // "₹1,23,456.00" (two decimals, Indian grouping), sorted by the amount.
    static ReportCell amount(double value);
    // "05/03/26", sorted by the moment.
    static ReportCell date(const DateTime& value);
    // A plain integer, sorted by it.
    static ReportCell count(qint64 value);

    bool operator==(const ReportCell&) const = default;
};

using ReportRow = std::vector<ReportCell>;

struct ReportTable {
    QString title;
    QString subtitle;
    QStringList summaryCards;  // each a finished text such as "Net Sales: ₹4,000.00"
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;  // one cell per column
    std::optional<QString> gstr1Json;  // only the GSTR-1 report has one

    QStringList headers() const;
    // The rows as texts only, as the PDF and the CSV take them.
    std::vector<QStringList> rowTexts() const;
};

// The "Copy CSV" text: the header line, then every row (all of them), each field passed through
// `AppFormatters::csvEscape`, joined by "," and ended by "\n" (the last line too). No title,
// subtitle or summary, and nothing before the header.
QString reportCsv(const ReportTable& table);
