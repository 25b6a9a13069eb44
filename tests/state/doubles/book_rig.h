/*
 * This rig gives tests a store that is past onboarding, with helpers that save items and parties
 * and others that only build lines and documents. Time comes from the rig's own now field through
 * the app clock, so a test moves time by assigning to it. The clock is global, so two rigs alive
 * at once would share whichever time source was set last.
 */
#pragma once
#include "state/doubles/store_rig.h"
#include "utils/clock.h"

// A started store with one stocked item and one customer, the clock pinned, and counters of the
// saves and notifications each step made.
struct BookRig {
    static inline const DateTime start = DateTime::local(2026, 4, 10, 11, 30);

    StoreRig rig;
    DateTime now = start;

    BookRig() {
        // Set before init so that startup already sees the pinned time. The lambda holds this, so
        // the rig must stay where it was built and not be copied or moved.
        AppClock::setForTesting([this] { return now; });
        rig->init();
        rig->skipOnboarding();
    }
    // Hands back an empty function, since the old one would read a destroyed rig.
    ~BookRig() { AppClock::setForTesting({}); }

    AppStore& store() { return *rig; }
    AppStore* operator->() { return rig.store.get(); }

    int saves() const { return rig.transactions(); }
    int notifications() const { return rig.notifications; }

    InventoryItem item(const QString& id, double stock, const QString& godown = QStringLiteral("gd_1")) {
        InventoryItem item;
        item.id = id;
        item.name = id;
        item.salePrice = 60;
        item.mrp = 75;
        item.currentStock = stock;
        // The whole stock goes to one godown, so its entry equals currentStock. An empty name
        // leaves the item with no godown entries.
        if (!godown.isEmpty()) item.godownStock.insert(godown, stock);
        rig->saveItem(item);
        return item;
    }
    Party party(const QString& id, qint64 points = 0) {
        Party party;
        party.id = id;
        party.name = id;
        party.type = QStringLiteral("customer");
        party.loyaltyPoints = points;
        rig->saveParty(party);
        return party;
    }
    static DocLineItem line(const QString& itemId, double qty, double rate = 100, double conversion = 1) {
        DocLineItem line;
        line.id = QStringLiteral("line_") + itemId;
        line.itemId = itemId;
        line.name = itemId;
        line.qty = qty;
        line.rate = rate;
        line.conversionToBase = conversion;
        // Both amounts are untaxed and ignore the conversion: 2 at a rate of 100 gives 200
        // whatever the factor.
        line.taxableAmount = qty * rate;
        line.lineTotal = qty * rate;
        return line;
    }
    static BusinessDocument document(const QString& id, DocType type, std::vector<DocLineItem> lines) {
        BusinessDocument doc;
        doc.id = id;
        doc.docType = type;
        doc.date = start;
        doc.items = std::move(lines);
        doc.status = DocTypeMeta::of(type).affectsLedger ? QStringLiteral("unpaid") : QStringLiteral("open");
        return doc;
    }
    // The item must exist, as the lookup result is dereferenced unchecked.
    double stockOf(const QString& itemId) const { return rig.store->itemById(itemId)->currentStock; }
    double stockAt(const QString& itemId, const QString& godown) const {
        // -1 tells a godown with no entry from one that holds zero.
        return rig.store->itemById(itemId)->godownStock.value(godown, -1);
    }
};
