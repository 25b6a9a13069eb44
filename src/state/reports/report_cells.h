#pragma once
// The cells the reports write beyond the frame's own (`ReportCell::amount`, `::date`, `::count`,
// `::of`), and the small sums they share.
#include <cmath>

#include "state/reports/report_table.h"
#include "utils/app_formatters.h"
#include "utils/money.h"

namespace ReportCells {
inline ReportCell text(const QString& value) { return ReportCell::of(value); }
// Two decimals; `decimals` false rounds to whole rupees.
inline ReportCell money(double amount, bool decimals = true) {
    if (decimals) return ReportCell::amount(amount);
    return {AppFormatters::currency(amount, false), std::isfinite(amount) ? amount : 0.0};
}
inline ReportCell count(qint64 value) { return ReportCell::count(value); }

// Date cells of documents listed by date: the text of a day is made once for its run of
// documents, since finding the local day costs far more than the rest of a row.
class DateCells {
public:
    ReportCell operator()(const DateTime& value) {
        const qint64 at = value.microsSinceEpoch();
        if (!(at >= from_ && at < to_ && value.isUtc() == utc_)) {
            const DateTime start = value.startOfDay();
            from_ = start.microsSinceEpoch();
            to_ = start.addCalendarDays(1).startOfDay().microsSinceEpoch();
            utc_ = value.isUtc();
            text_ = AppFormatters::shortDate(value);
        }
        return {text_, double(at)};
    }

private:
    qint64 from_ = 1;
    qint64 to_ = 0;
    bool utc_ = false;
    QString text_;
};

// Truncated toward zero, no decimals; not a finite number, or out of range, shows 0.
inline double wholeTowardZero(double value) {
    if (!Money::fitsInt64(value)) return 0;
    const double t = std::trunc(value);
    return t == 0 ? 0.0 : t;  // never "-0"
}
inline QString wholeText(double value) { return QString::number(qint64(wholeTowardZero(value))); }
inline ReportCell whole(double value, const QString& suffix = {}) {
    return {wholeText(value) + suffix, wholeTowardZero(value)};
}

// An amount shown negated ("Less:" rows), without turning 0 into "-₹0.00".
inline double negated(double amount) { return amount == 0 ? 0.0 : -amount; }

inline QString moneyCard(const QString& label, double amount) { return label + AppFormatters::currency(amount); }
inline QString countCard(const QString& label, qint64 value) { return label + QString::number(value); }

// The tax of a document: CGST, SGST, IGST and cess together.
template <class Doc>
double taxOf(const Doc& d) {
    return d.totalCgst + d.totalSgst + d.totalIgst + d.totalCess;
}
}  // namespace ReportCells
