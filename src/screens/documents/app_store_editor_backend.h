#pragma once
#include <functional>

#include "screens/documents/document_editor_model.h"
#include "state/app_store.h"

// The document editor's view of the one store.
class AppStoreEditorBackend : public DocumentEditorBackend {
public:
    using BalanceOf = std::function<double(const QString& partyId)>;

    // `balanceOf` gives a party's running balance (positive: to receive) for the credit-limit
    // warning; without it no warning can be due.
    explicit AppStoreEditorBackend(AppStore& store, BalanceOf balanceOf = {})
        : store_(store), balanceOf_(std::move(balanceOf)) {}

    FirmProfile activeFirm() const override { return *store_.activeFirm(); }
    RecordView<Party> parties() const override { return store_.parties(); }
    RecordPtr<Party> partyById(const QString& id) const override { return store_.partyById(id); }
    double partyBalance(const QString& partyId) const override { return balanceOf_ ? balanceOf_(partyId) : 0; }
    RecordView<InventoryItem> items() const override { return store_.items(); }
    RecordPtr<InventoryItem> itemById(const QString& id) const override { return store_.itemById(id); }
    RecordView<Godown> godowns() const override { return store_.godowns(); }
    RecordView<BankAccount> bankAccounts() const override { return store_.bankAccounts(); }
    QString allocateDocNumber(DocType type) override { return store_.allocateDocNumber(type); }
    BusinessDocument saveDocument(const BusinessDocument& document) override { return store_.saveDocument(document); }

private:
    AppStore& store_;
    BalanceOf balanceOf_;
};
