#pragma once
#include "state/records.h"

// The fixed records a data set falls back on or starts with.
namespace BuiltInRecords {
// Fills an empty firms list when a snapshot is loaded.
FirmProfile loadFirm();
// The firm of the clean state of a first start.
FirmProfile cleanFirm();
// What `activeFirm` gives while there are no firms at all.
FirmProfile fallbackActiveFirm();
StaffMember owner();
Godown godown();
}  // namespace BuiltInRecords
