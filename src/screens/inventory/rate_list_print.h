#pragma once
#include <QByteArray>

#include "models/firm_profile.h"
#include "state/inventory_catalog.h"

// The printed rate list of the items the inventory module lists.
namespace RateListPrint {
inline const QString jobName = QStringLiteral("Document");
// A landscape A4 table report of the listed items under the firm's header.
QByteArray build(const FirmProfile& firm, const InventoryCatalog::Items& listed);
}  // namespace RateListPrint
