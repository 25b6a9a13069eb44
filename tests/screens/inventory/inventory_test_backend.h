/*
 * Serves the inventory forms from memory and records what they send back. The lists and the two
 * permission switches are public, so a test sets them before building a form and reads saved and
 * adjustments afterwards. Saving only appends to saved: items() keeps showing itemList as the test
 * filled it.
 */
#pragma once
#include <vector>

#include "screens/inventory/inventory_backend.h"

// A store stand-in with plain lists; saving inserts or replaces by id and counts the saves.
class FakeInventoryBackend : public InventoryBackend {
public:
    FirmProfile firm;
    std::vector<InventoryItem> itemList;
    std::vector<Godown> godownList;
    std::vector<InventoryItem> saved;
    std::vector<StockAdjustmentRequest> adjustments;
    bool manageItems = true;
    bool editPrices = true;

    FakeInventoryBackend() {
        firm.id = "firm_1";
        firm.name = "Lotus Books";
    }

    FirmProfile activeFirm() const override { return firm; }
    RecordView<InventoryItem> items() const override { return view(itemList); }
    RecordView<Godown> godowns() const override { return view(godownList); }
    // Prices have a switch of their own; every other action follows manageItems.
    bool allows(Action action) const override { return action == Action::EditPrices ? editPrices : manageItems; }
    void saveItem(const InventoryItem& item) override { saved.push_back(item); }
    void adjustStock(const StockAdjustmentRequest& request) override { adjustments.push_back(request); }

    // Copies each row, so a view already handed out does not change with the list.
    template <class T>
    static RecordView<T> view(const std::vector<T>& list) {
        auto rows = std::make_shared<typename RecordView<T>::Rows>();
        for (const auto& r : list) rows->push_back(std::make_shared<const T>(r));
        return RecordView<T>(rows);
    }
};

// The firm matches the fake's active firm.
inline Godown makeGodown(const QString& id, const QString& name, const QString& location = {}) {
    Godown g;
    g.id = id;
    g.firmId = "firm_1";
    g.name = name;
    g.location = location;
    return g;
}
