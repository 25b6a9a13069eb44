/*
 * Computes what parties owe or are owed from opening balances, posted documents and payments; a
 * positive balance is money to receive. AllocationIndex keeps, per document, the sum that payments
 * have linked to it, and directPaidOnDoc uses that to keep such money from counting twice.
 * effectOf fixes the debit and credit of each document type, which the ledger and the balance
 * functions share. The index must cover the same payments that are passed beside it. Sums run
 * unrounded and are rounded to the paisa at the end.
 */
#include "state/party_ledger.h"

#include <algorithm>
#include <cmath>

#include "utils/money.h"

AllocationIndex::AllocationIndex(const std::vector<RecordPtr<PaymentRecord>>& payments) {
    for (const auto& p : payments) add(*p);
}

bool AllocationIndex::follow(const RecordTable<PaymentRecord>& table, const RecordMark& since, const QString& firmId) {
    // False means the table could not list the edits since the mark; the index is then untouched
    // and still reflects the older payments.
    const auto edits = table.editsSince(since);
    if (!edits) return false;
    for (const auto* e = edits->first; e != edits->second; ++e) {
        // The old and new states are tested separately, so a payment moved to another firm is only
        // removed and one moved into this firm is only added.
        if (e->before && e->before->firmId == firmId) remove(*e->before);
        if (e->after && e->after->firmId == firmId) add(*e->after);
    }
    return true;
}

void AllocationIndex::apply(const PaymentRecord& payment, int sign) {
    for (const auto& [docId, amount] : payment.linkedDocIds) {
        auto it = sums_.find(docId);
        if (it == sums_.end()) it = sums_.insert(docId, Linked());
        if (sign > 0) it->sum += ExactSum::of(amount);
        else it->sum -= ExactSum::of(amount);
        // Links of 100 and 50 to one document give a sum of 150 and a count of 2; taking the 50
        // away leaves 100 and 1. The count, not the sum, decides when the entry goes, since linked
        // amounts may add up to 0.
        it->links += sign;
        if (it->links <= 0) sums_.erase(it);
        else it->value = it->sum.value();
    }
}

namespace PartyBooks {
namespace {
// What one document moves the party's balance by: debit less credit of its row.
struct DocEffect {
    QString title;
    double debit = 0;
    double credit = 0;
    bool returned = false;  // "items returned" rather than a status
};

// A sale invoice of 1000 with 300 paid directly gives debit 1000 and credit 300, raising the
// balance by 700; a purchase bill with the same figures lowers it by 700. Returns run the opposite
// way to their originals, and types not listed have no effect.
DocEffect effectOf(const BusinessDocument& doc, double direct) {
    const double g = doc.grandTotal;
    switch (doc.docType) {
    case DocType::saleInvoice: return {QStringLiteral("Tax Invoice"), g, direct, false};
    case DocType::posBill: return {QStringLiteral("POS Bill"), g, direct, false};
    case DocType::creditNote: return {QStringLiteral("Sale Return (Cr Note)"), direct, g, true};
    case DocType::purchaseBill: return {QStringLiteral("Purchase Bill"), direct, g, false};
    case DocType::debitNote: return {QStringLiteral("Purchase Return (Dr Note)"), g, direct, true};
    default: return {};
    }
}

}  // namespace

double paymentEffect(const PaymentRecord& p) { return p.isPaymentIn() ? -p.amount : p.amount; }

double docEffect(const BusinessDocument& doc, const AllocationIndex& allocations) {
    if (!postsToLedger(doc)) return 0;
    const auto e = effectOf(doc, directPaidOnDoc(doc, allocations));
    return e.debit - e.credit;
}

double directPaidOnDoc(const BusinessDocument& doc, const AllocationIndex& allocations) {
    // Linked payments are counted as entries of their own, so their share is taken out here. With
    // 1000 billed, 600 paid and 400 of it linked, 200 is direct; the payment's own 400 then brings
    // the balance to 400.
    const double direct = doc.paidAmount - allocations.linkedTo(doc.id);
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires, when a
    // grand total is negative. More linked than paid counts as 0 direct.
    return std::clamp(direct, 0.0, std::max(0.0, doc.grandTotal));
}

bool postsToLedger(const BusinessDocument& doc) {
    return doc.status != QLatin1String("cancelled") && DocTypeMeta::of(doc.docType).affectsLedger;
}

std::vector<LedgerEntry> ledger(const Party* party, const Documents& documents, const Payments& payments,
                                const AllocationIndex& allocations) {
    std::vector<LedgerEntry> rows;
    if (!party) return rows;
    // An opening balance of -500 becomes a credit of 500 marked "To Pay".
    if (std::abs(party->openingBalance) > 0.01) {
        const bool receive = party->openingBalance > 0;
        rows.push_back({party->createdAt, QStringLiteral("OPENING"), QStringLiteral("Opening Balance"),
                        receive ? QStringLiteral("To Receive") : QStringLiteral("To Pay"),
                        receive ? party->openingBalance : 0.0, receive ? 0.0 : -party->openingBalance, 0,
                        std::nullopt});
    }
    for (const auto& d : documents) {
        if (d->partyId != party->id || !postsToLedger(*d)) continue;
        const auto e = effectOf(*d, directPaidOnDoc(*d, allocations));
        const auto count = QString::number(d->items.size());
        const auto subtitle = e.returned ? count + QStringLiteral(" items returned")
                                         : count + QStringLiteral(" items \u2022 ") + d->status.toUpper();
        rows.push_back({d->date, d->docNumber, e.title, subtitle, e.debit, e.credit, 0, d->id});
    }
    for (const auto& p : payments) {
        if (p->partyId != party->id) continue;
        auto subtitle = p->paymentMode;
        if (!p->referenceNo.isEmpty()) subtitle += QStringLiteral(" \u2022 ") + p->referenceNo;
        rows.push_back({p->date, p->recordNumber,
                        p->isPaymentIn() ? QStringLiteral("Payment In") : QStringLiteral("Payment Out"), subtitle,
                        p->isPaymentIn() ? 0.0 : p->amount, p->isPaymentIn() ? p->amount : 0.0, 0, std::nullopt});
    }
    // Stable, so that rows of the same moment never swap between two calls and the running
    // balance a user sees on a row stays put.
    std::stable_sort(rows.begin(), rows.end(), [](const LedgerEntry& a, const LedgerEntry& b) { return a.date < b.date; });
    double running = 0;
    for (auto& r : rows) {
        running += r.debit - r.credit;
        // Only the shown figure is rounded; the running sum keeps its precision, so rounding
        // errors do not pile up down the rows.
        r.balance = Money::roundPaise(running);
    }
    return rows;
}

double balance(const Party* party, const Documents& documents, const Payments& payments,
               const AllocationIndex& allocations) {
    if (!party) return 0;
    double total = party->openingBalance;
    for (const auto& d : documents) {
        if (d->partyId != party->id || !postsToLedger(*d)) continue;
        const auto e = effectOf(*d, directPaidOnDoc(*d, allocations));
        total += e.debit - e.credit;
    }
    for (const auto& p : payments)
        if (p->partyId == party->id) total += paymentEffect(*p);
    return Money::roundPaise(total);
}

QHash<QString, double> balances(const Parties& parties, const Documents& documents, const Payments& payments,
                                const AllocationIndex& allocations) {
    QHash<QString, double> sums;
    sums.reserve(qsizetype(parties.size()));
    // For an id listed twice the first opening balance counts.
    for (const auto& p : parties)
        if (!sums.contains(p->id)) sums.insert(p->id, p->openingBalance);
    for (const auto& d : documents) {
        if (!postsToLedger(*d)) continue;
        const auto it = sums.find(d->partyId);
        // Entries of parties not listed are left out here; notOnFileBalance gathers those.
        if (it == sums.end()) continue;
        const auto e = effectOf(*d, directPaidOnDoc(*d, allocations));
        *it += e.debit - e.credit;
    }
    for (const auto& p : payments) {
        const auto it = sums.find(p->partyId);
        if (it != sums.end()) *it += paymentEffect(*p);
    }
    for (auto it = sums.begin(); it != sums.end(); ++it) *it = Money::roundPaise(*it);
    return sums;
}

// The map must come from balances, because its keys decide which parties count as on file.
double notOnFileBalance(const QHash<QString, double>& balances, const Documents& documents, const Payments& payments,
                        const AllocationIndex& allocations) {
    double total = 0;
    for (const auto& d : documents) {
        if (!postsToLedger(*d) || balances.contains(d->partyId)) continue;
        const auto e = effectOf(*d, directPaidOnDoc(*d, allocations));
        total += e.debit - e.credit;
    }
    for (const auto& p : payments)
        if (!balances.contains(p->partyId)) total += paymentEffect(*p);
    return Money::roundPaise(total);
}

Totals totals(const Parties& parties, const Documents& documents, const Payments& payments,
              const AllocationIndex& allocations) {
    const auto sums = balances(parties, documents, payments, allocations);
    // Parties are not netted against each other: balances of 500, -200 and 300 give 800 receivable
    // and 200 payable.
    Totals t;
    // Per party as listed, so that a party listed twice counts twice, as a sum over the list does.
    for (const auto& p : parties) {
        const double b = sums.value(p->id);
        if (b > 0) t.receivable += b;
        else if (b < 0) t.payable += -b;
    }
    // Unlisted parties, by contrast, are netted together first and join one side as a single
    // figure.
    const double elsewhere = notOnFileBalance(sums, documents, payments, allocations);
    if (elsewhere > 0) t.receivable += elsewhere;
    else if (elsewhere < 0) t.payable += -elsewhere;
    return t;
}
}  // namespace PartyBooks
