/*
 * Answers the parties module's questions by passing each to one AppStore held by reference, so the
 * store must outlive this object. It caches nothing: every call reads the store afresh.
 */
#pragma once
#include "screens/parties/parties_backend.h"
#include "state/app_store.h"

// The parties module's view of the one store.
class AppStorePartiesBackend : public PartiesBackend {
public:
    explicit AppStorePartiesBackend(AppStore& store) : store_(store) {}

    // Needs an active firm, since the result is dereferenced unchecked.
    FirmProfile activeFirm() const override { return *store_.activeFirm(); }
    QString reminderTemplate() const override { return store_.settings().whatsappReminderTemplate; }
    RecordView<Party> parties() const override { return store_.parties(); }
    QHash<QString, double> balances() const override {
        // One view of the payments feeds both the rows and the allocation index, so the two agree.
        const auto payments = store_.payments();
        return PartyBooks::balances(store_.parties().rows(), store_.documents().rows(), payments.rows(),
                                    AllocationIndex(payments.rows()));
    }
    double partyBalance(const QString& partyId) const override { return store_.partyBalance(partyId); }
    std::vector<LedgerEntry> partyLedger(const QString& partyId) const override { return store_.partyLedger(partyId); }
    std::optional<BusinessDocument> document(const QString& id) const override {
        // A linear search; the caller gets its own copy of the match.
        for (const auto& doc : store_.documents())
            if (doc->id == id) return *doc;
        return std::nullopt;
    }
    bool may(PermissionKey key) const override { return hasPermission(store_, key); }
    std::optional<QString> saveParty(const Party& party) override {
        // Save first: the error read next is the outcome handed back.
        store_.saveParty(party);
        return store_.saveError();
    }

private:
    AppStore& store_;
};
