/*
 * Builds new documents by copying a source record and resetting what must not carry over, and
 * works out the loyalty points a sale adds or gives back. Sources are read only and nothing is
 * stored here: the caller supplies the id, number and time and gets new records back. The
 * conversion functions do not check wasConverted themselves, so a caller has to ask it first.
 */
#include "state/document_derivation.h"

#include <algorithm>
#include <cmath>

namespace {
const QString converted = QStringLiteral("converted");
constexpr qint64 dueDaysOfCopies = 30;
constexpr double exactWholeNumbers = 4503599627370496.0;  // 2^52
}  // namespace

namespace DocumentDerivation {

// Either sign is enough: a source with the link but another status still counts as converted.
bool wasConverted(const BusinessDocument& document) {
    return document.status == converted || !document.convertedToId.isEmpty();
}

bool wasConverted(const OnlineOrder& order) { return order.status == converted || !order.convertedDocId.isEmpty(); }

BusinessDocument conversionOf(const BusinessDocument& source, DocType target, const QString& id,
                              const QString& number, const DateTime& now) {
    // Starting from a full copy means that a field added to the model later is carried over unless
    // it is reset below.
    BusinessDocument next = source;
    next.id = id;
    next.docNumber = number;
    next.docType = target;
    next.date = now;
    next.dueDate = now.addDays(dueDaysOfCopies);
    // The target kind decides the opening status, whatever the source's status was.
    next.status = DocTypeMeta::of(target).affectsLedger ? QStringLiteral("unpaid") : QStringLiteral("open");
    next.paidAmount = 0;
    next.convertedFromId = source.id;
    next.convertedToId.clear();
    next.irn.clear();
    next.ackNo.clear();
    next.ackDate.reset();
    return next;
}

BusinessDocument markedConverted(const BusinessDocument& source, const QString& convertedToId) {
    BusinessDocument next = source;
    next.status = converted;
    next.convertedToId = convertedToId;
    return next;
}

bool isDue(const BusinessDocument& document, const DateTime& now) {
    // The date is tested for presence before it is read, and a date equal to `now` counts as due.
    return document.isRecurring && document.nextRecurringDate && !document.nextRecurringDate->isAfter(now);
}

BusinessDocument recurringCopyOf(const BusinessDocument& templ, const QString& id, const QString& number,
                                 const DateTime& now) {
    BusinessDocument copy = templ;
    copy.id = id;
    copy.docNumber = number;
    copy.date = now;
    copy.dueDate = now.addDays(dueDaysOfCopies);
    copy.status = QStringLiteral("unpaid");
    copy.paidAmount = 0;
    // With the flag off, isDue is false for the copy, so it never produces copies of its own.
    copy.isRecurring = false;
    // What was issued for, or done with, the template alone.
    copy.convertedFromId.clear();
    copy.convertedToId.clear();
    copy.eWayBillNo.clear();
    copy.eWayBillDate.reset();
    copy.irn.clear();
    copy.ackNo.clear();
    copy.ackDate.reset();
    copy.loyaltyPointsRedeemed = 0;
    return copy;
}

// A late run shifts the schedule: a weekly template due on the 1st but run on the 4th is next due
// on the 11th.
DateTime nextRecurringDate(const QString& interval, const DateTime& now) {
    if (interval == QStringLiteral("weekly")) return now.addDays(7);
    if (interval == QStringLiteral("quarterly")) return now.addDays(90);
    return now.addDays(30);
}

BusinessDocument invoiceOf(const OnlineOrder& order, const FirmProfile& firm, const QString& id,
                           const QString& number, const DateTime& now) {
    BusinessDocument invoice;
    invoice.id = id;
    invoice.firmId = firm.id;
    invoice.docNumber = number;
    invoice.docType = DocType::saleInvoice;
    invoice.date = now;
    invoice.dueDate = now.addDays(7);
    invoice.partyName = order.customerName;
    invoice.partyPhone = order.customerPhone;
    invoice.partyAddress = order.customerAddress;
    invoice.partyState = firm.state;
    invoice.placeOfSupply = firm.stateCode + QStringLiteral("-") + firm.state;
    invoice.isInterState = false;
    invoice.items = order.items;
    // A zero or negative fee adds no charge line.
    if (order.deliveryFee > 0)
        invoice.additionalCharges.push_back(AdditionalCharge{QStringLiteral("Online Delivery Fee"), order.deliveryFee, 0});
    invoice.notes = QStringLiteral("Converted from Online Store Order ") + order.orderNumber;
    return invoice;
}

OnlineOrder markedConverted(const OnlineOrder& order, const QString& documentId) {
    return order.copyWith({.status = converted, .convertedDocId = documentId});
}

// With 120 points held, a total of 1,250 and 50 redeemed, 12 are earned and 82 remain.
qint64 loyaltyBalanceAfterSale(qint64 held, double grandTotal, qint64 redeemed) {
    // Held and redeemed come from stored records and may be anything 64 bits hold; within 2^52
    // every whole number is exact in a double, and beyond it the result is held at a bound anyway.
    const auto bounded = [](double v) { return std::clamp(v, -exactWholeNumbers, exactWholeNumbers); };
    const double earned = std::isfinite(grandTotal) ? bounded(std::floor(grandTotal / 100)) : 0;
    const double balance = bounded(double(held)) + earned - bounded(double(redeemed));
    // Clamping before the cast keeps the value within what qint64 holds: 999,990 held plus 50
    // earned gives 999,999.
    return qint64(std::clamp(balance, 0.0, double(maxLoyaltyPoints)));
}

qint64 loyaltyPointsEarnedBy(double grandTotal) {
    if (!std::isfinite(grandTotal)) return 0;
    return qint64(std::clamp(std::floor(grandTotal / 100), 0.0, double(maxLoyaltyPoints)));
}

// The reverse of the sale: 82 held, 12 earned and 50 redeemed give 120 again.
qint64 loyaltyBalanceAfterDeletion(qint64 held, qint64 earned, qint64 redeemed) {
    const auto bounded = [](double v) { return std::clamp(v, -exactWholeNumbers, exactWholeNumbers); };
    const double balance = bounded(double(held)) - bounded(double(earned)) + bounded(double(redeemed));
    return qint64(std::clamp(balance, 0.0, double(maxLoyaltyPoints)));
}

}  // namespace DocumentDerivation
