#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The store's record lists, in snapshot order.
enum class StoreList {
    firms,
    staff,
    godowns,
    parties,
    items,
    stockAdjustments,
    documents,
    payments,
    bankAccounts,
    cheques,
    loans,
    cashAdjustments,
    bankTransfers,
    onlineOrders,
};
inline constexpr int storeListCount = 14;

// What one store operation changed in one record list, by record id, in the order it happened.
// A record added and then edited counts as added; added and then removed, not at all.
struct RecordChanges {
    // The list was replaced as a whole (opened, imported, pulled, another firm shown): whoever
    // follows it starts again from the list; the ids below are then empty.
    bool reset = false;
    std::vector<QString> added;
    std::vector<QString> changed;
    std::vector<QString> removed;

    bool empty() const { return !reset && added.empty() && changed.empty() && removed.empty(); }
};

// What one store operation changed: per list, and whether the settings (or the onboarding flag)
// changed. When the active firm changed every list of it counts as reset.
struct StoreChange {
    std::array<RecordChanges, storeListCount> lists;
    bool settings = false;
    bool firmSwitched = false;
    // The store's count of notices, this one included: a listener that missed one can tell.
    std::uint64_t serial = 0;

    const RecordChanges& operator[](StoreList list) const { return lists[std::size_t(list)]; }
    RecordChanges& operator[](StoreList list) { return lists[std::size_t(list)]; }
    // Whether any of these lists changed (or was reset).
    bool touches(std::initializer_list<StoreList> which) const {
        for (const StoreList l : which)
            if (!(*this)[l].empty()) return true;
        return false;
    }
    bool empty() const {
        for (const auto& l : lists)
            if (!l.empty()) return false;
        return !settings && !firmSwitched;
    }
};
