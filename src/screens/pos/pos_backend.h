#pragma once
#include <QString>

#include "state/record_table.h"
#include "state/records.h"

// What the point-of-sale counter reads of the store and the two operations by which a bill
// reaches it. The screen hands in the store; tests hand in a plain double.
class PosBackend {
public:
    virtual ~PosBackend() = default;
    virtual FirmProfile activeFirm() const = 0;
    virtual RecordView<Party> parties() const = 0;  // the active firm's, stored order
    virtual RecordPtr<Party> partyById(const QString& id) const = 0;
    virtual RecordView<InventoryItem> items() const = 0;  // the active firm's, stored order
    virtual RecordPtr<InventoryItem> itemById(const QString& id) const = 0;  // of any firm
    virtual RecordView<Godown> godowns() const = 0;
    virtual RecordView<BankAccount> bankAccounts() const = 0;
    // Whether the active staff member may bill at the counter.
    virtual bool mayBill() const = 0;
    // Next number of the active firm's series for the kind; advances its counter.
    virtual QString allocateDocNumber(DocType type) = 0;
    // Stores the document and returns it as stored, recalculated for the active firm.
    virtual BusinessDocument saveDocument(const BusinessDocument& document) = 0;
};
