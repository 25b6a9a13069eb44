/*
 * Builds records with fixed firm, names and April 2026 dates, so the tests see the same data on
 * each run. Payments refer to party p_1, as documents do by default, so a test that needs the
 * party must add one with that id. doc and payment return values that can still be changed before
 * ptr turns them into shared constant records; party and bank return such records directly.
 */
#pragma once
// Small builders for the money tests: only the fields a case is about are given.
#include <memory>

#include "models/banking.h"
#include "models/business_document.h"
#include "models/inventory_item.h"
#include "models/party.h"
#include "models/payment_record.h"
#include "state/record_table.h"

namespace money_fixtures {
inline DateTime at(int day, int hour = 10, int minute = 0) { return DateTime::local(2026, 4, day, hour, minute); }

inline RecordPtr<Party> party(const char* id, double opening = 0) {
    Party p;
    p.id = id;
    p.firmId = "firm_1";
    p.name = id;
    p.openingBalance = opening;
    // Earlier than the default dates of documents and payments, the second and third of the month.
    p.createdAt = at(1, 9);
    return std::make_shared<const Party>(p);
}

inline BusinessDocument doc(const char* id, DocType type, double total, double paid, const char* mode = "Cash",
                            const char* partyId = "p_1", DateTime date = at(2)) {
    BusinessDocument d;
    d.id = id;
    d.firmId = "firm_1";
    d.docNumber = QString(id).toUpper();
    d.docType = type;
    d.date = date;
    d.partyId = partyId;
    d.grandTotal = total;
    d.totalTaxable = total;
    d.paidAmount = paid;
    d.paymentMode = mode;
    // With a total of 100, paying 100 or more gives paid, 40 gives partial and 0 gives unpaid. A
    // zero total counts as paid, since 0 >= 0.
    d.status = paid >= total ? "paid" : paid > 0 ? "partial" : "unpaid";
    // One untaxed line of the whole amount, so that a recalculation keeps the totals.
    d.items.resize(1);
    d.items[0].id = "line_1";
    d.items[0].name = "Goods";
    d.items[0].rate = total;
    d.items[0].taxableAmount = total;
    d.items[0].lineTotal = total;
    d.subtotal = total;
    return d;
}
// The record holds its own document, so later changes to the caller's copy do not reach it.
inline RecordPtr<BusinessDocument> ptr(BusinessDocument d) { return std::make_shared<const BusinessDocument>(std::move(d)); }

inline PaymentRecord payment(const char* id, const char* type, double amount, const char* mode = "Cash",
                             const char* bank = "", DateTime date = at(3)) {
    PaymentRecord p;
    p.id = id;
    p.firmId = "firm_1";
    p.recordNumber = QString(id).toUpper();
    p.type = type;
    p.partyId = "p_1";
    p.date = date;
    p.amount = amount;
    p.paymentMode = mode;
    p.bankAccountId = bank;
    return p;
}
inline RecordPtr<PaymentRecord> ptr(PaymentRecord p) { return std::make_shared<const PaymentRecord>(std::move(p)); }

inline RecordPtr<BankAccount> bank(const char* id, double opening = 0) {
    BankAccount b;
    b.id = id;
    b.firmId = "firm_1";
    b.accountName = id;
    b.openingBalance = opening;
    return std::make_shared<const BankAccount>(b);
}
}  // namespace money_fixtures
