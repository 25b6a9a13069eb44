#pragma once
#include "state/record_table.h"
#include "state/records.h"
#include "state/stock_effect.h"

// What the inventory module reads of the store and the operations by which its dialogs write.
// The screen hands in the store; tests hand in a plain double.
class InventoryBackend {
public:
    // The actions a staff member's permission keys guard here.
    enum class Action {
        ManageItems,  // add, edit and delete items, adjust stock, log batches and serials
        EditPrices,   // change the prices of an item already on file
    };

    virtual ~InventoryBackend() = default;
    virtual FirmProfile activeFirm() const = 0;
    virtual RecordView<InventoryItem> items() const = 0;
    virtual RecordView<Godown> godowns() const = 0;
    virtual bool allows(Action action) const = 0;
    // Inserts the item, or replaces the one with its id.
    virtual void saveItem(const InventoryItem& item) = 0;
    virtual void adjustStock(const StockAdjustmentRequest& request) = 0;
};
