#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "state/data_set.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// The saved form of a data set: one JSON object with "version", "needsOnboarding", "exportedAt",
// "settings" and the fourteen lists, in that order.
namespace Snapshot {
// Read a whole snapshot into a new data set; they throw when any part cannot be read, so a failed
// read never leaves a mixture of two data sets. Empty firms, staff and godowns lists get their
// built-in record.
DataSet readDataSet(const Json& snapshot);
// The text form checks every member, read or not, and reads each record as the books do.
// `recordsRead`, when given, counts the records as they are read (another thread may watch it);
// `exportedAt`, when given, gets the "exportedAt" time (none when missing or not a date).
DataSet readDataSet(std::string_view snapshotText, std::atomic<std::int64_t>* recordsRead = nullptr,
                    std::optional<DateTime>* exportedAt = nullptr);

// The compact text, written record by record so that a large data set never exists as a whole
// document tree in memory.
std::string writeText(const DataSet& data, const DateTime& exportedAt);
// The form of a backup file, indented by two spaces a level exactly as `toJson` dumped with an
// indentation of 2, also written record by record.
std::string writeIndentedText(const DataSet& data, const DateTime& exportedAt);
Json toJson(const DataSet& data, const DateTime& exportedAt);
}  // namespace Snapshot
