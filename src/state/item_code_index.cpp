/*
 * Looks items up by barcode or item code through a hash from lower-cased codes to positions in the
 * item view. The hash is brought up to date lazily, inside find, so callers pass the current view
 * each time and never invalidate anything.
 */
#include "state/item_code_index.h"

RecordPtr<InventoryItem> ItemCodeIndex::find(const RecordView<InventoryItem>& items, const QString& code) {
    const QString key = code.trimmed().toLower();
    if (key.isEmpty()) return nullptr;
    if (!built_ || &items.rows() != &builtFrom_.rows()) {
        // An edit that leaves codes and positions alone, such as a stock change, keeps the hash;
        // taking over the new view lets the next call skip the comparison.
        if (built_ && sameCodes(builtFrom_, items)) builtFrom_ = items;
        else rebuild(items);
    }
    const auto it = firstAt_.constFind(key);
    return it == firstAt_.constEnd() ? nullptr : items[*it];
}

bool ItemCodeIndex::sameCodes(const RecordView<InventoryItem>& before, const RecordView<InventoryItem>& after) {
    if (before.size() != after.size()) return false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const auto& a = before[i];
        const auto& b = after[i];
        // Unchanged records share a pointer, so strings are compared just for replaced ones.
        if (a != b && (a->barcode != b->barcode || a->itemCode != b->itemCode)) return false;
    }
    return true;
}

void ItemCodeIndex::rebuild(const RecordView<InventoryItem>& items) {
    firstAt_.clear();
    firstAt_.reserve(qsizetype(items.size() * 2));
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item to claim a code keeps it: stored order decides between duplicates.
        for (const QString* code : {&items[i]->barcode, &items[i]->itemCode}) {
            if (code->isEmpty()) continue;
            const QString key = code->toLower();
            if (!firstAt_.contains(key)) firstAt_.insert(key, i);
        }
    }
    builtFrom_ = items;
    built_ = true;
}
