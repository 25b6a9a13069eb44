/*
 * Stores a payment as JSON, restores it, and makes copies that differ only in the reconciled mark.
 * Both fromJson overloads share one template, whose keys toJson repeats. Amounts and links are
 * carried over as they stand, with no cross-check between them, so whoever builds the record must
 * make them agree.
 */
#include "models/payment_record.h"

using namespace JsonIo;

PaymentRecord PaymentRecord::copyWith(const Changes& c) const {
    PaymentRecord p = *this;
    // Tests whether the optional is set, not the flag inside it, so a change holding false does
    // clear the mark.
    if (c.isReconciled) p.isReconciled = *c.isReconciled;
    return p;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
PaymentRecord decodePaymentRecord(const J& j) {
    PaymentRecord p;
    p.id = readText(j, "id");
    p.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    p.recordNumber = readText(j, "recordNumber");
    // With this fallback, isPaymentIn() is true for a record that has no type.
    p.type = readText(j, "type", QStringLiteral("payment_in"));
    p.partyId = readText(j, "partyId");
    p.partyName = readText(j, "partyName");
    p.date = readDate(j, "date");
    p.amount = readNumber(j, "amount");
    // Taken from the record, not worked out: an amount of 1000 with 600 linked reads back as 400
    // unused only if 400 was stored.
    p.unusedAmount = readNumber(j, "unusedAmount");
    p.paymentMode = readText(j, "paymentMode", QStringLiteral("Cash"));
    p.bankAccountId = readText(j, "bankAccountId");
    p.chequeId = readText(j, "chequeId");
    p.referenceNo = readText(j, "referenceNo");
    p.linkedDocIds = readNumberMap(j, "linkedDocIds");
    p.notes = readText(j, "notes");
    p.isReconciled = readBool(j, "isReconciled");
    return p;
}

PaymentRecord PaymentRecord::fromJson(const Json& j) { return decodePaymentRecord(j); }
PaymentRecord PaymentRecord::fromJson(const JsonView& j) { return decodePaymentRecord(j); }

Json PaymentRecord::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["recordNumber"] = str(recordNumber);
    j["type"] = str(type);
    j["partyId"] = str(partyId);
    j["partyName"] = str(partyName);
    j["date"] = str(date.toIso());
    j["amount"] = amount;
    j["unusedAmount"] = unusedAmount;
    j["paymentMode"] = str(paymentMode);
    j["bankAccountId"] = str(bankAccountId);
    j["chequeId"] = str(chequeId);
    j["referenceNo"] = str(referenceNo);
    j["linkedDocIds"] = numberMap(linkedDocIds);
    j["notes"] = str(notes);
    j["isReconciled"] = isReconciled;
    return j;
}
