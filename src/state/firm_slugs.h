#pragma once
#include <QString>

#include "models/firm_profile.h"
#include "state/record_table.h"
#include "state/sync_service.h"

namespace FirmSlugs {
// The firm name as a store slug: lower case, every run of characters other than a-z and 0-9 made
// one "-", one "-" trimmed from each end; "tamber-lo-store" when nothing is left. Letters of other
// scripts and accented letters count as separators.
QString fromName(const QString& name);

// A slug for `firm` whose public storefront slug no other firm of `firms` has: built from its name
// (or from `preferred` when given), with "-2", "-3", ... added while that slug is taken.
QString ownSlug(const FirmProfile& firm, const RecordTable<FirmProfile>& firms, const SyncService& sync,
                const QString& preferred = {});

// Whether `slug` is the shared default every firm starts with rather than one chosen for a firm.
bool isSharedDefault(const QString& slug);
}  // namespace FirmSlugs
