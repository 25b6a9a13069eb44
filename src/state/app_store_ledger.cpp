#include "state/app_store.h"
#include "state/cash_and_bank.h"
#include "state/party_ledger.h"

// Kept per revision of the payments and active firm: every balance needs the allocations to
// each document, and summing them afresh per document would cost documents times payments. After
// a change it follows the payments' edits (taking back what a replaced or removed payment counted
// and counting the new one), so recording a payment does not sum all payments again.
const AllocationIndex& AppStore::allocations() const {
    const auto firm = firmId();
    const auto& table = data_.payments;
    if (allocationsValid_ && allocationsRevision_ == table.revision() && allocationsFirm_ == firm)
        return allocations_;
    if (!(allocationsValid_ && allocationsFirm_ == firm && allocations_.follow(table, allocationsMark_, firm))) {
        allocations_ = AllocationIndex(payments().rows());
        ++allocationRebuilds_;
    }
    allocationsRevision_ = table.revision();
    allocationsMark_ = table.mark();
    allocationsFirm_ = firm;
    allocationsValid_ = true;
    return allocations_;
}

// The getters keep stored order among records of one moment, and the ledger keeps the order it is
// given among rows of one moment, so the same books always give the same rows.
// Rebuilt when the active firm's documents or payments view is, so one party's ledger or balance
// reads that party's records only. Each party's rows keep the views' order.
const AppStore::PartyIndex& AppStore::partyIndex() const {
    const auto docs = documents();
    const auto pays = payments();
    if (!partyIndex_.valid || &partyIndex_.documentsOf.rows() != &docs.rows() || &partyIndex_.paymentsOf.rows() != &pays.rows()) {
        PartyIndex index;
        index.valid = true;
        index.documentsOf = docs;
        index.paymentsOf = pays;
        for (const auto& d : docs) index.documents[d->partyId].push_back(d);
        for (const auto& p : pays) index.payments[p->partyId].push_back(p);
        partyIndex_ = std::move(index);
    }
    return partyIndex_;
}

std::vector<LedgerEntry> AppStore::partyLedger(const QString& partyId) const {
    const auto party = partyById(partyId);
    const PartyIndex& index = partyIndex();
    static const PartyBooks::Documents noDocuments;
    static const PartyBooks::Payments noPayments;
    const auto d = index.documents.find(partyId);
    const auto p = index.payments.find(partyId);
    return PartyBooks::ledger(party.get(), d == index.documents.end() ? noDocuments : d->second,
                              p == index.payments.end() ? noPayments : p->second, allocations());
}

double AppStore::partyBalance(const QString& partyId) const {
    const auto party = partyById(partyId);
    const PartyIndex& index = partyIndex();
    static const PartyBooks::Documents noDocuments;
    static const PartyBooks::Payments noPayments;
    const auto d = index.documents.find(partyId);
    const auto p = index.payments.find(partyId);
    return PartyBooks::balance(party.get(), d == index.documents.end() ? noDocuments : d->second,
                               p == index.payments.end() ? noPayments : p->second, allocations());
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

// Every money card and the header read these; one pass over the books serves them all until one
// of the lists they are summed from changes.
const AppStore::MoneyFigures& AppStore::moneyFigures() const {
    const QString firm = firmId();
    const std::array<std::uint64_t, 7> revisions = {
        data_.documents.revision(), data_.payments.revision(),        data_.bankAccounts.revision(),
        data_.bankTransfers.revision(), data_.cashAdjustments.revision(), data_.loans.revision(),
        data_.cheques.revision()};
    if (!moneyFigures_.valid || moneyFigures_.firm != firm || moneyFigures_.revisions != revisions) {
        const MoneyRecords records = moneyRecords();
        const AllocationIndex& paid = allocations();
        moneyFigures_.cash = CashAndBank::cashInHand(records, paid);
        moneyFigures_.banks = CashAndBank::bankBalances(records, paid);
        moneyFigures_.firm = firm;
        moneyFigures_.revisions = revisions;
        moneyFigures_.valid = true;
    }
    return moneyFigures_;
}

double AppStore::bankBalance(const QString& accountId) const { return moneyFigures().banks.value(accountId, 0.0); }

double AppStore::totalBankBalance() const {
    const auto& balances = moneyFigures().banks;
    double total = 0;
    for (const auto& account : bankAccounts()) total += balances.value(account->id, 0.0);
    return total;
}

double AppStore::cashInHand() const { return moneyFigures().cash; }
