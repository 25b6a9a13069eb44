/*
 * Reads an online order from JSON, writes it back and makes changed copies. Both fromJson
 * overloads hand over to one template that fills a fresh order key by key, and toJson writes the
 * same set of keys. The two lists must stay in step: a key renamed on one side only would not come
 * back after a save.
 */
#include "models/online_order.h"

using namespace JsonIo;

// An unset optional keeps the old value, but a set one replaces it even with an empty text, so
// passing an empty convertedDocId clears the link.
OnlineOrder OnlineOrder::copyWith(const Changes& c) const {
    OnlineOrder o = *this;
    if (c.firmId) o.firmId = *c.firmId;
    if (c.status) o.status = *c.status;
    if (c.convertedDocId) o.convertedDocId = *c.convertedDocId;
    return o;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
OnlineOrder decodeOnlineOrder(const J& j) {
    OnlineOrder o;
    o.id = readText(j, "id");
    o.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    o.orderNumber = readText(j, "orderNumber");
    o.customerName = readText(j, "customerName");
    o.customerPhone = readText(j, "customerPhone");
    o.customerAddress = readText(j, "customerAddress");
    o.date = readDate(j, "date");
    // The element type follows J, so the generic parameter lets each reader reach the matching
    // DocLineItem overload.
    o.items = readList<DocLineItem>(j, "items", [](const auto& e) { return DocLineItem::fromJson(e); });
    o.subtotal = readNumber(j, "subtotal");
    o.deliveryFee = readNumber(j, "deliveryFee");
    o.grandTotal = readNumber(j, "grandTotal");
    o.status = readText(j, "status", QStringLiteral("pending"));
    o.convertedDocId = readText(j, "convertedDocId");
    o.notes = readText(j, "notes");
    return o;
}

OnlineOrder OnlineOrder::fromJson(const Json& j) { return decodeOnlineOrder(j); }
OnlineOrder OnlineOrder::fromJson(const JsonView& j) { return decodeOnlineOrder(j); }

Json OnlineOrder::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["orderNumber"] = str(orderNumber);
    j["customerName"] = str(customerName);
    j["customerPhone"] = str(customerPhone);
    j["customerAddress"] = str(customerAddress);
    j["date"] = str(date.toIso());
    j["items"] = recordList(items);
    j["subtotal"] = subtotal;
    j["deliveryFee"] = deliveryFee;
    j["grandTotal"] = grandTotal;
    j["status"] = str(status);
    j["convertedDocId"] = str(convertedDocId);
    j["notes"] = str(notes);
    return j;
}
