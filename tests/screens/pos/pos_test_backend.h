#pragma once
#include <functional>
#include <optional>

#include "screens/pos/pos_backend.h"
#include "gst/gst_calculator.h"

// A store stand-in with plain lists: numbering advances the firm's counter, saving recalculates
// for the firm and inserts or replaces by id, as the store does.
class FakePosBackend : public PosBackend {
public:
    FirmProfile firm;
    std::vector<Party> partyList;
    std::vector<InventoryItem> itemList;
    std::vector<Godown> godownList;
    std::vector<BankAccount> accountList;
    std::vector<BusinessDocument> saved;
    int allocations = 0;
    bool billing = true;
    // Called inside saveDocument, before it returns: where a test presses again mid-save.
    std::function<void()> duringSave;

    FakePosBackend() {
        firm.id = "firm_1";
        firm.state = "Maharashtra";
        firm.stateCode = "27";
    }

    FirmProfile activeFirm() const override { return firm; }
    RecordView<Party> parties() const override { return view(partyList, partyView_, partyRevision_); }
    RecordPtr<Party> partyById(const QString& id) const override { return find(partyList, id); }
    RecordView<InventoryItem> items() const override { return view(itemList, itemView_, itemRevision_); }
    RecordPtr<InventoryItem> itemById(const QString& id) const override { return find(itemList, id); }
    RecordView<Godown> godowns() const override { return fresh(godownList); }
    RecordView<BankAccount> bankAccounts() const override { return fresh(accountList); }
    bool mayBill() const override { return billing; }
    QString allocateDocNumber(DocType type) override {
        ++allocations;
        const QString key = docTypeName(type);
        const QString number = firm.nextDocNumber(key);
        firm.nextNumbers.insert(key, firm.nextNumbers.value(key, 1) + 1);
        return number;
    }
    BusinessDocument saveDocument(const BusinessDocument& document) override {
        if (duringSave) duringSave();
        BusinessDocument stored = GstCalculator::recalculateDocument(document, firm);
        saved.push_back(stored);
        return stored;
    }
    // Lists changed by a test are seen as a new view, as the store hands out after a change.
    void touch() { ++generation_; }

private:
    template <class T>
    static RecordView<T> fresh(const std::vector<T>& list) {
        auto rows = std::make_shared<typename RecordView<T>::Rows>();
        for (const auto& r : list) rows->push_back(std::make_shared<const T>(r));
        return RecordView<T>(rows);
    }
    // The same view until the test says the list changed, as the store's cached views behave.
    template <class T>
    RecordView<T> view(const std::vector<T>& list, std::optional<RecordView<T>>& cache, int& revision) const {
        if (!cache || revision != generation_) {
            cache = fresh(list);
            revision = generation_;
        }
        return *cache;
    }
    template <class T>
    static RecordPtr<T> find(const std::vector<T>& list, const QString& id) {
        for (const auto& r : list)
            if (r.id == id) return std::make_shared<const T>(r);
        return nullptr;
    }

    int generation_ = 0;
    mutable std::optional<RecordView<Party>> partyView_;
    mutable std::optional<RecordView<InventoryItem>> itemView_;
    mutable int partyRevision_ = -1;
    mutable int itemRevision_ = -1;
};

inline InventoryItem posItem(const QString& id, const QString& name, double salePrice, double gstRate = 18) {
    InventoryItem item;
    item.id = id;
    item.firmId = "firm_1";
    item.name = name;
    item.salePrice = salePrice;
    item.gstRate = gstRate;
    return item;
}

inline Party posParty(const QString& id, const QString& name, const QString& type = "customer") {
    Party p;
    p.id = id;
    p.firmId = "firm_1";
    p.name = name;
    p.type = type;
    p.state = "Karnataka";
    p.phone = "98450 00000";
    return p;
}
