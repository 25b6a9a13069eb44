#pragma once
#include <QString>
#include <vector>

#include "models/business_document.h"
#include "models/inventory_item.h"
#include "models/party.h"
#include "state/record_table.h"

// What the global search lists for one query over the active firm's records. A plain substring
// test after lower-casing, no ranking: each list keeps its getter's order and stops at its limit.
struct GlobalSearchResults {
    static constexpr std::size_t itemLimit = 8;
    static constexpr std::size_t emptyQueryItemLimit = 5;
    static constexpr std::size_t partyLimit = 5;
    static constexpr std::size_t documentLimit = 5;

    std::vector<RecordPtr<InventoryItem>> items;
    std::vector<RecordPtr<Party>> parties;
    std::vector<RecordPtr<BusinessDocument>> documents;

    bool empty() const { return items.empty() && parties.empty() && documents.empty(); }

    // `documents` newest first, as the store gives them.
    static GlobalSearchResults find(const QString& query, const RecordView<InventoryItem>& items,
                                    const RecordView<Party>& parties, const RecordView<BusinessDocument>& documents);
};

// The texts of the result rows.
struct GlobalSearchRows {
    static QString itemsHeading(std::size_t count);  // "Items & Catalog (3)"
    static QString partiesHeading();
    static QString documentsHeading();

    static QString itemTitle(const InventoryItem& item);
    static QString itemSubtitle(const InventoryItem& item);  // code • category • Stock: whole units
    static QString itemTrailing(const InventoryItem& item);  // sale price without decimals
    static QString partyTitle(const Party& party);
    static QString partySubtitle(const Party& party);  // group • state
    static QString documentTitle(const BusinessDocument& doc);     // number • party
    static QString documentSubtitle(const BusinessDocument& doc);  // kind • date
    static QString documentTrailing(const BusinessDocument& doc);  // grand total with paise

    // A stock figure cut towards zero: 2.75 gives "2", -1.5 gives "-1".
    static QString wholeStock(double stock);
};
