/*
 * Writes a table as CSV text, passing the headers and then each row through one line builder that
 * escapes fields and puts a comma before all but the first.
 */
#include "state/reports/report_shim.h"

#include "utils/app_formatters.h"

namespace report_shim {
QString reportCsv(const ReportTable& table) {
    QString out;
    auto line = [&out](auto begin, auto end, auto textOf) {
        for (auto it = begin; it != end; ++it) {
            if (it != begin) out += u',';
            out += AppFormatters::csvEscape(textOf(*it));
        }
        out += u'\n';
    };
    line(table.headers.begin(), table.headers.end(), [](const QString& s) { return s; });
    for (const auto& row : table.rows) line(row.begin(), row.end(), [](const ReportCell& c) { return c.text; });
    return out;
}
}  // namespace report_shim
