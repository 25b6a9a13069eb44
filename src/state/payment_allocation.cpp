/*
 * Splits a payment over documents, working in rupee amounts rounded by Money::roundPaise.
 * oldestFirst turns a party's open documents into requested shares, using settles to match
 * document kinds to the payment's direction. plan then cuts such requests down to what the payment
 * can cover, and unusedAmount gives what remains. The functions hold no state and only read the
 * documents passed in.
 */
#include "state/payment_allocation.h"

#include <algorithm>
#include <cmath>

#include "utils/money.h"

namespace PaymentAllocation {
OrderedMap<QString, double> plan(double amount, const OrderedMap<QString, double>& requested,
                                 const FindDocument& findDocument) {
    OrderedMap<QString, double> out;
    double left = std::isfinite(amount) ? std::max(0.0, amount) : 0.0;
    for (const auto& [docId, asked] : requested) {
        // Written as !(asked > 0) so that NaN is skipped along with zero and negative requests;
        // infinity needs its own test.
        if (!(asked > 0) || !std::isfinite(asked) || out.contains(docId)) continue;
        double share = std::min(asked, left);
        if (const auto* doc = findDocument(docId)) share = std::min(share, doc->balanceDue());
        share = Money::roundPaise(share);
        // An overpaid document's negative balance due ends here too, so it takes nothing from
        // left.
        if (!(share > 0)) continue;
        out.insert(docId, share);
        // With 100 to spend and 70 and 50 asked, the shares become 70 and 30. Rounding left each
        // time stops binary residue from building up: 0.3 - 0.1 goes back to 0.2.
        left = Money::roundPaise(left - share);
    }
    return out;
}

bool settles(DocType type, bool paymentIn) {
    if (paymentIn) return type == DocType::saleInvoice || type == DocType::posBill || type == DocType::debitNote;
    return type == DocType::purchaseBill || type == DocType::creditNote;
}

OrderedMap<QString, double> oldestFirst(const std::vector<const BusinessDocument*>& documents, const QString& partyId,
                                        bool paymentIn) {
    std::vector<const BusinessDocument*> open;
    for (const BusinessDocument* doc : documents) {
        if (!doc || partyId.isEmpty() || doc->partyId != partyId || !settles(doc->docType, paymentIn)) continue;
        if (doc->status == QLatin1String("cancelled")) continue;
        // In paise, so a balance held as 0.0100000000005 is not open.
        if (Money::roundPaise(doc->balanceDue()) > 0.01) open.push_back(doc);
    }
    // The sort must be stable to keep documents of equal date in the order given.
    std::stable_sort(open.begin(), open.end(),
                     [](const BusinessDocument* a, const BusinessDocument* b) { return a->date.isBefore(b->date); });
    OrderedMap<QString, double> requested;
    for (const BusinessDocument* doc : open) requested.insert(doc->id, Money::roundPaise(doc->balanceDue()));
    return requested;
}

double unusedAmount(double amount, const OrderedMap<QString, double>& allocation) {
    double used = 0;
    for (const auto& [docId, share] : allocation) used += share;
    // The upper bound is raised to at least 0 because std::clamp needs its low bound not to exceed
    // its high one, which a negative amount would break.
    return std::clamp(Money::roundPaise(amount - used), 0.0, std::max(0.0, amount));
}
}  // namespace PaymentAllocation
