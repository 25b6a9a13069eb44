#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "models/business_document.h"
#include "utils/ordered_map.h"

namespace PaymentAllocation {
// Finds a document by id among all firms; null when there is none.
using FindDocument = std::function<const BusinessDocument*(const QString& id)>;

// What a payment of `amount` really settles of the shares asked for, in their order: each share
// is no more than what is left of the payment, nor than the document's balance due, so the
// documents never show paid more than the payment brought. Shares left at 0 are dropped; a share
// for a document that no longer exists is kept, within what is left of the payment.
OrderedMap<QString, double> plan(double amount, const OrderedMap<QString, double>& requested,
                                 const FindDocument& findDocument);

// Whether a payment in (`paymentIn`) or out settles documents of this kind: money in settles sale
// invoices, POS bills and debit notes; money out purchase bills and credit notes.
bool settles(DocType type, bool paymentIn);

// What a payment asks of a party's open documents to settle them oldest first: each open,
// uncancelled document of the party that the payment's direction settles, at its balance due,
// ordered by date (documents of one moment in the order given). `plan` then caps the shares.
OrderedMap<QString, double> oldestFirst(const std::vector<const BusinessDocument*>& documents, const QString& partyId,
                                        bool paymentIn);

// The part of `amount` allocated to no document, within 0 and `amount`.
double unusedAmount(double amount, const OrderedMap<QString, double>& allocation);
}  // namespace PaymentAllocation
