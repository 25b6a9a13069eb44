/*
 * Turns periods into their names and back, and into the moment they start, counted from a given
 * time.
 */
#include "state/reports/report_period.h"

QString reportPeriodName(ReportPeriod period) {
    switch (period) {
    case ReportPeriod::today:
        return QStringLiteral("Today");
    case ReportPeriod::thisMonth:
        return QStringLiteral("This Month");
    case ReportPeriod::last30Days:
        return QStringLiteral("Last 30 Days");
    case ReportPeriod::allTime:
        break;
    }
    return QStringLiteral("All Time");
}

std::optional<ReportPeriod> reportPeriodFromName(const QString& name) {
    // The inverse is found by searching allReportPeriods, so a new period must be in that array to
    // be recognised by name.
    for (const ReportPeriod p : allReportPeriods)
        if (reportPeriodName(p) == name) return p;
    return std::nullopt;
}

std::optional<DateTime> reportPeriodStart(ReportPeriod period, const DateTime& now) {
    // Day and month are taken from local time, since a UTC moment late on the 31st can already be
    // the 1st locally.
    const DateTime local = now.toLocal();
    switch (period) {
    case ReportPeriod::today:
        return local.startOfDay();
    case ReportPeriod::thisMonth:
        return DateTime::local(local.year(), local.month(), 1);
    case ReportPeriod::last30Days:
        // The LL keeps the product in 64 bits: 2,592,000,000,000 microseconds overflow an int.
        return local.addMicros(-30LL * 24 * 3600 * 1'000'000);
    case ReportPeriod::allTime:
        break;
    }
    return std::nullopt;
}
