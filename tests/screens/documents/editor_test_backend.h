/*
 * Gives editor tests a backend held in memory and builders for the records they put in it. A test
 * fills the public lists, the editor reads them through copied views, and saved documents collect
 * in a list the test can inspect. Numbering and recalculation both use the same firm record, so a
 * change to it affects later saves and numbers.
 */
#pragma once
#include <map>

#include "screens/documents/document_editor_model.h"
#include "gst/gst_calculator.h"

// A store stand-in with plain lists: numbering advances the firm's counter, saving recalculates
// and inserts or replaces by id, as the store does.
class FakeEditorBackend : public DocumentEditorBackend {
public:
    FirmProfile firm;
    std::vector<Party> partyList;
    std::vector<InventoryItem> itemList;
    std::vector<Godown> godownList;
    std::vector<BankAccount> accountList;
    std::map<QString, double> balances;
    std::vector<BusinessDocument> saved;
    int allocations = 0;

    FakeEditorBackend() {
        firm.id = "firm_1";
        firm.state = "Maharashtra";
    }

    FirmProfile activeFirm() const override { return firm; }
    RecordView<Party> parties() const override { return view(partyList); }
    RecordPtr<Party> partyById(const QString& id) const override { return find(partyList, id); }
    double partyBalance(const QString& id) const override {
        // An id with no entry counts as a zero balance, and find() keeps the lookup from adding
        // one.
        const auto it = balances.find(id);
        return it == balances.end() ? 0 : it->second;
    }
    RecordView<InventoryItem> items() const override { return view(itemList); }
    RecordPtr<InventoryItem> itemById(const QString& id) const override { return find(itemList, id); }
    RecordView<Godown> godowns() const override { return view(godownList); }
    RecordView<BankAccount> bankAccounts() const override { return view(accountList); }
    QString allocateDocNumber(DocType type) override {
        ++allocations;
        const QString key = docTypeName(type);
        const QString number = firm.nextDocNumber(key);
        // The counter moves only after the number is built. A missing counter counts as 1, so the
        // first allocation leaves 2 and the second leaves 3.
        firm.nextNumbers.insert(key, firm.nextNumbers.value(key, 1) + 1);
        return number;
    }
    BusinessDocument saveDocument(const BusinessDocument& document) override {
        BusinessDocument stored = GstCalculator::recalculateDocument(document, firm);
        for (auto& doc : saved) {
            if (doc.id == stored.id) {
                doc = stored;
                return stored;
            }
        }
        saved.push_back(stored);
        return stored;
    }

private:
    template <class T>
    static RecordView<T> view(const std::vector<T>& list) {
        // Every call copies the records, so a view already handed out keeps its rows when the test
        // later changes or grows the list.
        auto rows = std::make_shared<typename RecordView<T>::Rows>();
        for (const auto& r : list) rows->push_back(std::make_shared<const T>(r));
        return RecordView<T>(rows);
    }
    template <class T>
    static RecordPtr<T> find(const std::vector<T>& list, const QString& id) {
        for (const auto& r : list)
            if (r.id == id) return std::make_shared<const T>(r);
        return nullptr;
    }
};

// The default state matches the fake firm's, so a test of a sale between states must pass another
// one.
inline Party makeParty(const QString& id, const QString& name, const QString& type, const QString& state = "Maharashtra") {
    Party p;
    p.id = id;
    p.firmId = "firm_1";
    p.name = name;
    p.type = type;
    p.state = state;
    p.group = "Retail";
    return p;
}

inline InventoryItem makeItem(const QString& id, const QString& name, double salePrice, double gstRate = 18) {
    InventoryItem item;
    item.id = id;
    item.firmId = "firm_1";
    item.name = name;
    item.salePrice = salePrice;
    item.gstRate = gstRate;
    return item;
}
