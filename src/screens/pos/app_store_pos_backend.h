/*
 * Connects the point-of-sale counter to the live AppStore by passing each call straight on. It
 * holds no data of its own, so whatever the store returns at the time of the call is what the
 * counter sees.
 */
#pragma once
#include "screens/pos/pos_backend.h"
#include "state/app_store.h"
#include "state/permissions.h"

// The counter's view of the one store.
class AppStorePosBackend : public PosBackend {
public:
    explicit AppStorePosBackend(AppStore& store) : store_(store) {}

    // Returns a copy, and needs an active firm to exist because the store's result is dereferenced
    // without a check.
    FirmProfile activeFirm() const override { return *store_.activeFirm(); }
    RecordView<Party> parties() const override { return store_.parties(); }
    RecordPtr<Party> partyById(const QString& id) const override { return store_.partyById(id); }
    RecordView<InventoryItem> items() const override { return store_.items(); }
    RecordPtr<InventoryItem> itemById(const QString& id) const override { return store_.itemById(id); }
    RecordView<Godown> godowns() const override { return store_.godowns(); }
    RecordView<BankAccount> bankAccounts() const override { return store_.bankAccounts(); }
    bool mayBill() const override { return hasPermission(store_, PermissionKey::PosBilling); }
    QString allocateDocNumber(DocType type) override { return store_.allocateDocNumber(type); }
    BusinessDocument saveDocument(const BusinessDocument& document) override { return store_.saveDocument(document); }

private:
    // Not owned; the store must outlive this object.
    AppStore& store_;
};
