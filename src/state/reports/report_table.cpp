/*
 * Builds report cells, pairing each display text with the number it sorts by, and flattens
 * finished tables into plain texts or CSV. The CSV takes its header from the columns, so a table
 * whose columns are still empty gives a blank first line.
 */
#include "state/reports/report_table.h"

#include "utils/app_formatters.h"

ReportCell ReportCell::amount(double value) { return {AppFormatters::currency(value), value}; }

ReportCell ReportCell::date(const DateTime& value) {
    // Microseconds since 1970 stay exact in a double up to 2^53, which reaches past the year 2250.
    return {AppFormatters::shortDate(value), double(value.microsSinceEpoch())};
}

ReportCell ReportCell::count(qint64 value) { return {QString::number(value), double(value)}; }

QStringList ReportTable::headers() const {
    QStringList out;
    out.reserve(qsizetype(columns.size()));
    for (const auto& c : columns) out << c.name;
    return out;
}

std::vector<QStringList> ReportTable::rowTexts() const {
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (const auto& row : rows) {
        QStringList texts;
        texts.reserve(qsizetype(row.size()));
        for (const auto& cell : row) texts << cell.text;
        out.push_back(std::move(texts));
    }
    return out;
}

namespace {
void appendLine(QString& out, const QStringList& fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += u',';
        out += AppFormatters::csvEscape(fields[i]);
    }
    out += u'\n';
}
}  // namespace

// Rows are converted one at a time rather than through rowTexts(), so the texts of the whole table
// are not gathered first.
QString reportCsv(const ReportTable& table) {
    QString out;
    appendLine(out, table.headers());
    for (const auto& row : table.rows) {
        QStringList texts;
        texts.reserve(qsizetype(row.size()));
        for (const auto& cell : row) texts << cell.text;
        appendLine(out, texts);
    }
    return out;
}
