#include "state/app_store.h"
#include "state/cash_and_bank.h"
#include "state/party_ledger.h"

// Built once per revision of the payments and active firm: every balance needs the allocations
// to each document, and summing them afresh per document would cost documents times payments.
const AllocationIndex& AppStore::allocations() const {
    const auto firm = firmId();
    if (!allocationsValid_ || allocationsRevision_ != data_.payments.revision() || allocationsFirm_ != firm) {
        allocations_ = AllocationIndex(payments().rows());
        allocationsRevision_ = data_.payments.revision();
        allocationsFirm_ = firm;
        allocationsValid_ = true;
    }
    return allocations_;
}

// The getters keep stored order among records of one moment, and the ledger keeps the order it is
// given among rows of one moment, so the same books always give the same rows.
std::vector<LedgerEntry> AppStore::partyLedger(const QString& partyId) const {
    const auto party = partyById(partyId);
    return PartyBooks::ledger(party.get(), documents().rows(), payments().rows(), allocations());
}

double AppStore::partyBalance(const QString& partyId) const {
    const auto party = partyById(partyId);
    return PartyBooks::balance(party.get(), documents().rows(), payments().rows(), allocations());
}

double AppStore::totalReceivable() const {
    return PartyBooks::totals(parties().rows(), documents().rows(), payments().rows(), allocations()).receivable;
}

double AppStore::totalPayable() const {
    return PartyBooks::totals(parties().rows(), documents().rows(), payments().rows(), allocations()).payable;
}

MoneyRecords AppStore::moneyRecords() const {
    return {documents(), payments(), bankAccounts(), bankTransfers(), cashAdjustments(), loans(), cheques()};
}

double AppStore::bankBalance(const QString& accountId) const {
    return CashAndBank::bankBalances(moneyRecords(), allocations()).value(accountId, 0.0);
}

double AppStore::totalBankBalance() const {
    const auto balances = CashAndBank::bankBalances(moneyRecords(), allocations());
    double total = 0;
    for (const auto& account : bankAccounts()) total += balances.value(account->id, 0.0);
    return total;
}

double AppStore::cashInHand() const { return CashAndBank::cashInHand(moneyRecords(), allocations()); }
