#pragma once
#include <QString>
#include <array>
#include <optional>

#include "utils/date_time.h"

// The periods a report is computed over, in the order the period choice offers them.
enum class ReportPeriod { today, thisMonth, last30Days, allTime };

inline constexpr std::array<ReportPeriod, 4> allReportPeriods = {ReportPeriod::today, ReportPeriod::thisMonth,
                                                                 ReportPeriod::last30Days, ReportPeriod::allTime};

// "Today", "This Month", "Last 30 Days", "All Time".
QString reportPeriodName(ReportPeriod period);
// Exact names only.
std::optional<ReportPeriod> reportPeriodFromName(const QString& name);

// Where the period starts, taken from `now` (the local clock at each computation): local midnight
// of today, local midnight of the first of this month, `now` less 30 × 24 hours keeping the time
// of day, or none for all time. A record dated exactly at the start, or later, is in the period.
std::optional<DateTime> reportPeriodStart(ReportPeriod period, const DateTime& now);
