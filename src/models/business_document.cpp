/*
 * Reads, writes and copies a business document of any kind, and answers the questions asked of its
 * stored figures: what is still due, whether it is late, and what it cost and earned. Amounts such
 * as grandTotal and totalTaxable are taken as they stand, so the answers are only as current as
 * the last calculation written into the record. isOverdue builds on balanceDue, and
 * estimatedProfit on estimatedCost. Both JSON readers run through one template, whose keys must
 * match those in toJson.
 */
#include "models/business_document.h"

#include <algorithm>

#include "utils/money.h"

using namespace JsonIo;

// An overpaid document owes nothing: a total of 500 with 520 paid gives 0, not -20, so the excess
// cannot be learned from here.
double BusinessDocument::balanceDue() const { return std::max(0.0, grandTotal - paidAmount); }

bool BusinessDocument::isOverdue() const {
    // Kinds that do not touch the ledger create no debt, so they are never overdue, whatever their
    // dates and amounts say.
    if (!DocTypeMeta::of(docType).affectsLedger) return false;
    // A remainder of 50 paise or less is rounding, not a debt. Compared in paise: 128.02 less 127.52
    // is 0.5000000000000142 in binary, which would otherwise count as more than 50 paise.
    if (!(Money::roundPaise(balanceDue()) > 0.5)) return false;
    // Without a due date there is nothing to be late against, so the document is not overdue
    // however much is owed. This test must come before the dereference below.
    if (!dueDate) return false;
    return dueDate->isBefore(AppClock::now());
}

// Uses the cost kept on each line, so later changes to an item's purchase price do not alter the
// result. A document without lines costs 0.
double BusinessDocument::estimatedCost() const {
    double cost = 0;
    // The cost is per base unit, so the quantity is converted first: 2 boxes of 12 pieces at 5 a
    // piece cost 5 * (2 * 12) = 120.
    for (const auto& line : items) cost += line.purchaseCostAtSale * (line.qty * line.conversionToBase);
    return cost;
}

// Starts from the taxable total, which leaves the separately stored GST and cess out of the
// profit: 300 taxable less 120 cost gives 180. Goods sold below cost give a negative figure.
double BusinessDocument::estimatedProfit() const { return totalTaxable - estimatedCost(); }

// Nothing is recalculated here. Supplying a new paidAmount leaves status as it was, and a new
// grandTotal leaves the tax totals and roundOff, so figures that belong together must be passed
// together.
BusinessDocument BusinessDocument::copyWith(const Changes& c) const {
    BusinessDocument d = *this;
    if (c.id) d.id = *c.id;
    if (c.firmId) d.firmId = *c.firmId;
    if (c.docNumber) d.docNumber = *c.docNumber;
    if (c.docType) d.docType = *c.docType;
    if (c.date) d.date = *c.date;
    // The optional is assigned whole, since the target is optional too; the test above it ensures
    // that an empty change does not erase the stored date.
    if (c.dueDate) d.dueDate = c.dueDate;
    if (c.subtotal) d.subtotal = *c.subtotal;
    if (c.totalDiscount) d.totalDiscount = *c.totalDiscount;
    if (c.totalTaxable) d.totalTaxable = *c.totalTaxable;
    if (c.totalCgst) d.totalCgst = *c.totalCgst;
    if (c.totalSgst) d.totalSgst = *c.totalSgst;
    if (c.totalIgst) d.totalIgst = *c.totalIgst;
    if (c.totalCess) d.totalCess = *c.totalCess;
    if (c.grandTotal) d.grandTotal = *c.grandTotal;
    if (c.roundOff) d.roundOff = *c.roundOff;
    if (c.tcsAmount) d.tcsAmount = *c.tcsAmount;
    if (c.tdsAmount) d.tdsAmount = *c.tdsAmount;
    if (c.paidAmount) d.paidAmount = *c.paidAmount;
    if (c.status) d.status = *c.status;
    // Text fields, unlike the optional dates, can be cleared: a supplied empty string replaces the
    // old link.
    if (c.convertedFromId) d.convertedFromId = *c.convertedFromId;
    if (c.convertedToId) d.convertedToId = *c.convertedToId;
    if (c.vehicleNo) d.vehicleNo = *c.vehicleNo;
    if (c.eWayBillNo) d.eWayBillNo = *c.eWayBillNo;
    if (c.eWayBillDate) d.eWayBillDate = c.eWayBillDate;
    if (c.transporterName) d.transporterName = *c.transporterName;
    if (c.lrNumber) d.lrNumber = *c.lrNumber;
    if (c.irn) d.irn = *c.irn;
    if (c.ackNo) d.ackNo = *c.ackNo;
    if (c.ackDate) d.ackDate = c.ackDate;
    if (c.isRecurring) d.isRecurring = *c.isRecurring;
    if (c.nextRecurringDate) d.nextRecurringDate = c.nextRecurringDate;
    return d;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
BusinessDocument decodeBusinessDocument(const J& j) {
    BusinessDocument d;
    d.id = readText(j, "id");
    // A stored document without this key goes to "firm_1", unlike one built in code, whose firmId
    // starts empty.
    d.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    d.docNumber = readText(j, "docNumber");
    d.docType = readDocType(j, "docType");
    d.date = readDate(j, "date");
    d.dueDate = readOptionalDate(j, "dueDate");
    d.partyId = readText(j, "partyId");
    d.partyName = readText(j, "partyName", QStringLiteral("Walk-in Customer"));
    d.partyPhone = readText(j, "partyPhone");
    d.partyGstin = readText(j, "partyGstin");
    d.partyState = readText(j, "partyState", QStringLiteral("Maharashtra"));
    d.partyAddress = readText(j, "partyAddress");
    d.placeOfSupply = readText(j, "placeOfSupply", QStringLiteral("27-Maharashtra"));
    // Read as its own flag and not worked out from placeOfSupply or partyState, so changing one of
    // those does not change the other.
    d.isInterState = readBool(j, "isInterState");
    d.expenseCategory = readText(j, "expenseCategory");
    // The lambda is generic because the list elements follow the reader in use, and the matching
    // DocLineItem::fromJson is picked for each.
    d.items = readList<DocLineItem>(j, "items", [](const auto& e) { return DocLineItem::fromJson(e); });
    d.additionalCharges = readList<AdditionalCharge>(j, "additionalCharges", [](const auto& e) { return AdditionalCharge::fromJson(e); });
    d.extraDiscount = readNumber(j, "extraDiscount");
    d.roundOff = readNumber(j, "roundOff");
    d.tcsPercent = readNumber(j, "tcsPercent");
    d.tcsAmount = readNumber(j, "tcsAmount");
    d.tdsPercent = readNumber(j, "tdsPercent");
    d.tdsAmount = readNumber(j, "tdsAmount");
    d.reverseCharge = readBool(j, "reverseCharge");
    // The totals come from the record, not from the items just read, so a reopened document shows
    // the amounts it was saved with.
    d.subtotal = readNumber(j, "subtotal");
    d.totalDiscount = readNumber(j, "totalDiscount");
    d.totalTaxable = readNumber(j, "totalTaxable");
    d.totalCgst = readNumber(j, "totalCgst");
    d.totalSgst = readNumber(j, "totalSgst");
    d.totalIgst = readNumber(j, "totalIgst");
    d.totalCess = readNumber(j, "totalCess");
    d.grandTotal = readNumber(j, "grandTotal");
    d.paidAmount = readNumber(j, "paidAmount");
    d.paymentMode = readText(j, "paymentMode", QStringLiteral("Cash"));
    d.bankAccountId = readText(j, "bankAccountId");
    d.splitPayments = readNumberMap(j, "splitPayments");
    d.status = readText(j, "status", QStringLiteral("unpaid"));
    d.convertedFromId = readText(j, "convertedFromId");
    d.convertedToId = readText(j, "convertedToId");
    d.vehicleNo = readText(j, "vehicleNo");
    d.eWayBillNo = readText(j, "eWayBillNo");
    d.eWayBillDate = readOptionalDate(j, "eWayBillDate");
    d.transporterName = readText(j, "transporterName");
    d.lrNumber = readText(j, "lrNumber");
    d.poNumber = readText(j, "poNumber");
    d.irn = readText(j, "irn");
    d.ackNo = readText(j, "ackNo");
    d.ackDate = readOptionalDate(j, "ackDate");
    d.notes = readText(j, "notes");
    d.terms = readText(j, "terms");
    d.isRecurring = readBool(j, "isRecurring");
    d.recurringInterval = readText(j, "recurringInterval", QStringLiteral("monthly"));
    d.nextRecurringDate = readOptionalDate(j, "nextRecurringDate");
    d.loyaltyPointsEarned = readInt(j, "loyaltyPointsEarned");
    d.loyaltyPointsRedeemed = readInt(j, "loyaltyPointsRedeemed");
    return d;
}

BusinessDocument BusinessDocument::fromJson(const Json& j) { return decodeBusinessDocument(j); }
BusinessDocument BusinessDocument::fromJson(const JsonView& j) { return decodeBusinessDocument(j); }

Json BusinessDocument::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["docNumber"] = str(docNumber);
    // The kind is stored by name, so the stored text does not depend on the order of the DocType
    // values; renaming a kind would affect documents already saved.
    j["docType"] = str(docTypeName(docType));
    j["date"] = str(date.toIso());
    // A date that was never set stays distinguishable from a real one; readOptionalDate is the
    // counterpart on reading. The plain date above always has a value.
    j["dueDate"] = dateOrNull(dueDate);
    j["partyId"] = str(partyId);
    j["partyName"] = str(partyName);
    j["partyPhone"] = str(partyPhone);
    j["partyGstin"] = str(partyGstin);
    j["partyState"] = str(partyState);
    j["partyAddress"] = str(partyAddress);
    j["placeOfSupply"] = str(placeOfSupply);
    j["isInterState"] = isInterState;
    j["expenseCategory"] = str(expenseCategory);
    j["items"] = recordList(items);
    j["additionalCharges"] = recordList(additionalCharges);
    j["extraDiscount"] = extraDiscount;
    j["roundOff"] = roundOff;
    j["tcsPercent"] = tcsPercent;
    j["tcsAmount"] = tcsAmount;
    j["tdsPercent"] = tdsPercent;
    j["tdsAmount"] = tdsAmount;
    j["reverseCharge"] = reverseCharge;
    j["subtotal"] = subtotal;
    j["totalDiscount"] = totalDiscount;
    j["totalTaxable"] = totalTaxable;
    j["totalCgst"] = totalCgst;
    j["totalSgst"] = totalSgst;
    j["totalIgst"] = totalIgst;
    j["totalCess"] = totalCess;
    j["grandTotal"] = grandTotal;
    j["paidAmount"] = paidAmount;
    j["paymentMode"] = str(paymentMode);
    j["bankAccountId"] = str(bankAccountId);
    j["splitPayments"] = numberMap(splitPayments);
    j["status"] = str(status);
    j["convertedFromId"] = str(convertedFromId);
    j["convertedToId"] = str(convertedToId);
    j["vehicleNo"] = str(vehicleNo);
    j["eWayBillNo"] = str(eWayBillNo);
    j["eWayBillDate"] = dateOrNull(eWayBillDate);
    j["transporterName"] = str(transporterName);
    j["lrNumber"] = str(lrNumber);
    j["poNumber"] = str(poNumber);
    j["irn"] = str(irn);
    j["ackNo"] = str(ackNo);
    j["ackDate"] = dateOrNull(ackDate);
    j["notes"] = str(notes);
    j["terms"] = str(terms);
    j["isRecurring"] = isRecurring;
    j["recurringInterval"] = str(recurringInterval);
    j["nextRecurringDate"] = dateOrNull(nextRecurringDate);
    j["loyaltyPointsEarned"] = static_cast<std::int64_t>(loyaltyPointsEarned);
    j["loyaltyPointsRedeemed"] = static_cast<std::int64_t>(loyaltyPointsRedeemed);
    return j;
}
