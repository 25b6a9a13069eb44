#pragma once
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "state/party_ledger.h"
#include "state/permissions.h"
#include "state/record_table.h"
#include "state/records.h"

// What the parties module reads of the store and the one operation by which it writes. The
// screen hands in the store; tests hand in a plain double.
class PartiesBackend {
public:
    virtual ~PartiesBackend() = default;
    virtual FirmProfile activeFirm() const = 0;
    virtual QString reminderTemplate() const = 0;
    virtual RecordView<Party> parties() const = 0;  // the active firm's, stored order
    // Every listed party's balance, in one pass over the books.
    virtual QHash<QString, double> balances() const = 0;
    virtual double partyBalance(const QString& partyId) const = 0;
    virtual std::vector<LedgerEntry> partyLedger(const QString& partyId) const = 0;  // oldest first
    // One of the active firm's documents, or nothing when it is gone.
    virtual std::optional<BusinessDocument> document(const QString& id) const = 0;
    // Whether the active staff member may take the action the key guards.
    virtual bool may(PermissionKey key) const = 0;
    // Inserts the party or replaces the one with its id; the reason when the books could not be
    // written (the change is then kept in memory only), else nothing.
    virtual std::optional<QString> saveParty(const Party& party) = 0;
};

#include "screens/parties/parties_model.h"

// Whether the action is offered to the active staff member.
inline bool offers(const PartiesBackend& backend, PartyAction action) {
    const auto key = PartyRules::keyFor(action);
    return !key || backend.may(*key);
}
