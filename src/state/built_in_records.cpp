/*
 * Builds the fixed records from literals, a fresh value on each call, so a caller may change its
 * copy freely. The other two firms start from `loadFirm` and override some fields, so a change
 * there also reaches them wherever they do not set the field themselves.
 */
#include "state/built_in_records.h"

namespace BuiltInRecords {
FirmProfile loadFirm() {
    FirmProfile firm;
    firm.id = QStringLiteral("firm_1");
    firm.name = QStringLiteral("My Business");
    firm.tagline = QStringLiteral("GST Billing, Inventory & Accounting");
    firm.state = QStringLiteral("Andhra Pradesh");
    firm.stateCode = QStringLiteral("37");
    firm.businessType = QStringLiteral("Wholesale & Retail");
    firm.gstRegType = QStringLiteral("Regular");
    firm.onlineStoreSlug = QStringLiteral("tamberlo-store");
    return firm;
}

FirmProfile cleanFirm() {
    FirmProfile firm = loadFirm();
    firm.businessType = QStringLiteral("Retail & Wholesale Store");
    firm.gstRegType = QStringLiteral("Unregistered");
    firm.onlineStoreSlug = QStringLiteral("tamber-lo-store");
    // A new data set numbers every series from 1.
    auto counters = firm.nextNumbers;
    // Resets just the series a default `FirmProfile` already lists; a series missing from that map
    // is not added here.
    for (auto& entry : counters) entry.second = 1;
    firm.nextNumbers = counters;
    return firm;
}

FirmProfile fallbackActiveFirm() {
    // The id stays `firm_1`, as in the other two firms.
    FirmProfile firm = loadFirm();
    firm.name = QStringLiteral("Tamberlo Business");
    firm.tagline = QStringLiteral("GST Billing & Accounting Excellence");
    // State and GST state code change as a pair: 27 is Maharashtra, 37 Andhra Pradesh.
    firm.state = QStringLiteral("Maharashtra");
    firm.stateCode = QStringLiteral("27");
    return firm;
}

StaffMember owner() {
    StaffMember member;
    member.id = QStringLiteral("staff_owner");
    member.name = QStringLiteral("Owner");
    member.role = QStringLiteral("Owner");
    member.pin = StaffMember::defaultPin();
    member.isActive = true;
    member.permissions = StaffMember::allPermissions();
    return member;
}

Godown godown() {
    Godown g;
    g.id = QStringLiteral("gd_1");
    // Must stay equal to the id set in `loadFirm`, or the godown belongs to no built-in firm.
    g.firmId = QStringLiteral("firm_1");
    g.name = QStringLiteral("Main Warehouse / Store");
    g.isDefault = true;
    return g;
}
}  // namespace BuiltInRecords
