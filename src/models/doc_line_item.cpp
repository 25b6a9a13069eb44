/*
 * Carries priced lines and extra charges between JSON records and plain structs. Each fromJson
 * overload hands its reader type to one shared template, so both forms of input get the same keys
 * and fallbacks, and toJson writes the same keys back. Amounts such as the taxes and the line
 * total pass through as stored; nothing here computes them or checks them against quantity and
 * rate.
 */
#include "models/doc_line_item.h"

using namespace JsonIo;

// Starts from a full copy and overwrites just the fields whose optional is set, so a set 0 or
// empty text does replace the old value. No amount is recomputed: raising qty from 1 to 3 at rate
// 100 leaves taxableAmount as it was, unless the same Changes carries the new one.
DocLineItem DocLineItem::copyWith(const Changes& c) const {
    DocLineItem l = *this;
    if (c.qty) l.qty = *c.qty;
    if (c.unit) l.unit = *c.unit;
    if (c.conversionToBase) l.conversionToBase = *c.conversionToBase;
    if (c.rate) l.rate = *c.rate;
    if (c.discountPercent) l.discountPercent = *c.discountPercent;
    if (c.discountAmount) l.discountAmount = *c.discountAmount;
    if (c.gstRate) l.gstRate = *c.gstRate;
    if (c.taxableAmount) l.taxableAmount = *c.taxableAmount;
    if (c.cgst) l.cgst = *c.cgst;
    if (c.sgst) l.sgst = *c.sgst;
    if (c.igst) l.igst = *c.igst;
    if (c.cess) l.cess = *c.cess;
    if (c.lineTotal) l.lineTotal = *c.lineTotal;
    return l;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
DocLineItem decodeDocLineItem(const J& j) {
    DocLineItem l;
    l.id = readText(j, "id");
    l.itemId = readText(j, "itemId");
    l.name = readText(j, "name");
    l.hsnSac = readText(j, "hsnSac");
    l.isService = readBool(j, "isService");
    // Falling back to 1 here and for conversionToBase makes a record without them count as one
    // base unit, 1 x 1, rather than none.
    l.qty = readNumber(j, "qty", 1);
    l.unit = readText(j, "unit", QStringLiteral("PCS"));
    l.conversionToBase = readNumber(j, "conversionToBase", 1);
    l.rate = readNumber(j, "rate");
    l.mrp = readNumber(j, "mrp");
    l.discountPercent = readNumber(j, "discountPercent");
    l.discountAmount = readNumber(j, "discountAmount");
    l.gstRate = readNumber(j, "gstRate");
    l.cessRate = readNumber(j, "cessRate");
    l.taxableAmount = readNumber(j, "taxableAmount");
    l.cgst = readNumber(j, "cgst");
    l.sgst = readNumber(j, "sgst");
    l.igst = readNumber(j, "igst");
    l.cess = readNumber(j, "cess");
    l.lineTotal = readNumber(j, "lineTotal");
    // Taken from the record and not looked up from the item, so the cost stays the one stored with
    // the line.
    l.purchaseCostAtSale = readNumber(j, "purchaseCostAtSale");
    l.batchNo = readText(j, "batchNo");
    l.expiryDate = readOptionalDate(j, "expiryDate");
    l.serialNumbers = readTextList(j, "serialNumbers");
    l.godownId = readText(j, "godownId");
    return l;
}

DocLineItem DocLineItem::fromJson(const Json& j) { return decodeDocLineItem(j); }
DocLineItem DocLineItem::fromJson(const JsonView& j) { return decodeDocLineItem(j); }

Json DocLineItem::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["itemId"] = str(itemId);
    j["name"] = str(name);
    j["hsnSac"] = str(hsnSac);
    j["isService"] = isService;
    j["qty"] = qty;
    j["unit"] = str(unit);
    j["conversionToBase"] = conversionToBase;
    j["rate"] = rate;
    j["mrp"] = mrp;
    j["discountPercent"] = discountPercent;
    j["discountAmount"] = discountAmount;
    j["gstRate"] = gstRate;
    j["cessRate"] = cessRate;
    j["taxableAmount"] = taxableAmount;
    j["cgst"] = cgst;
    j["sgst"] = sgst;
    j["igst"] = igst;
    j["cess"] = cess;
    j["lineTotal"] = lineTotal;
    j["purchaseCostAtSale"] = purchaseCostAtSale;
    j["batchNo"] = str(batchNo);
    // An absent expiry is written as null, which keeps the key in the object.
    j["expiryDate"] = dateOrNull(expiryDate);
    j["serialNumbers"] = textList(serialNumbers);
    j["godownId"] = str(godownId);
    return j;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
AdditionalCharge decodeAdditionalCharge(const J& j) {
    AdditionalCharge c;
    c.label = readText(j, "label");
    c.amount = readNumber(j, "amount");
    c.gstRate = readNumber(j, "gstRate");
    return c;
}

AdditionalCharge AdditionalCharge::fromJson(const Json& j) { return decodeAdditionalCharge(j); }
AdditionalCharge AdditionalCharge::fromJson(const JsonView& j) { return decodeAdditionalCharge(j); }

Json AdditionalCharge::toJson() const {
    Json j = Json::object();
    j["label"] = str(label);
    j["amount"] = amount;
    j["gstRate"] = gstRate;
    return j;
}
