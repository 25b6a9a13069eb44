/*
 * Adapts the store to the inventory module's interface by forwarding reads and writes directly,
 * keeping no copy of the data.
 */
#pragma once
#include "screens/inventory/inventory_backend.h"
#include "state/app_store.h"

// The inventory module's view of the one store.
class AppStoreInventoryBackend : public InventoryBackend {
public:
    explicit AppStoreInventoryBackend(AppStore& store) : store_(store) {}

    // Dereferences the store's result without a check, so a firm must be active before this is
    // called.
    FirmProfile activeFirm() const override { return *store_.activeFirm(); }
    RecordView<InventoryItem> items() const override { return store_.items(); }
    RecordView<Godown> godowns() const override { return store_.godowns(); }
    bool allows(Action action) const override;
    void saveItem(const InventoryItem& item) override { store_.saveItem(item); }
    void adjustStock(const StockAdjustmentRequest& request) override { store_.adjustStock(request); }

    AppStore& store() const { return store_; }

private:
    // Not owned: the store must outlive this object.
    AppStore& store_;
};
