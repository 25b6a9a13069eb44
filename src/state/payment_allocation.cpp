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
        if (!(asked > 0) || !std::isfinite(asked) || out.contains(docId)) continue;
        double share = std::min(asked, left);
        if (const auto* doc = findDocument(docId)) share = std::min(share, doc->balanceDue());
        share = Money::roundPaise(share);
        if (!(share > 0)) continue;
        out.insert(docId, share);
        left = Money::roundPaise(left - share);
    }
    return out;
}

double unusedAmount(double amount, const OrderedMap<QString, double>& allocation) {
    double used = 0;
    for (const auto& [docId, share] : allocation) used += share;
    return std::clamp(Money::roundPaise(amount - used), 0.0, std::max(0.0, amount));
}
}  // namespace PaymentAllocation
