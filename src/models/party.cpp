/*
 * Converts a party to and from JSON, answers which side of trade it is on, and makes changed
 * copies. Reading passes through one template behind both fromJson overloads, and toJson mirrors
 * its keys, so a new field has to be added in both places to survive a save and reload. Nothing
 * here checks the type word against the known ones.
 */
#include "models/party.h"

using namespace JsonIo;

// A "both" party passes this test and the supplier test, so lists built from the two can overlap.
bool Party::isCustomer() const { return type == QLatin1String("customer") || type == QLatin1String("both"); }
bool Party::isSupplier() const { return type == QLatin1String("supplier") || type == QLatin1String("both"); }

Party Party::copyWith(const Changes& c) const {
    Party p = *this;
    if (c.firmId) p.firmId = *c.firmId;
    // The new value is a total, not a difference: a party with 40 points and a change of 15 ends
    // with 15.
    if (c.loyaltyPoints) p.loyaltyPoints = *c.loyaltyPoints;
    return p;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
Party decodeParty(const J& j) {
    Party p;
    p.id = readText(j, "id");
    p.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    p.name = readText(j, "name");
    p.phone = readText(j, "phone");
    p.email = readText(j, "email");
    p.gstin = readText(j, "gstin");
    p.pan = readText(j, "pan");
    p.billingAddress = readText(j, "billingAddress");
    p.shippingAddress = readText(j, "shippingAddress");
    p.state = readText(j, "state", QStringLiteral("Maharashtra"));
    p.stateCode = readText(j, "stateCode", QStringLiteral("27"));
    p.type = readText(j, "type", QStringLiteral("customer"));
    p.group = readText(j, "group", QStringLiteral("Retail"));
    p.openingBalance = readNumber(j, "openingBalance");
    p.creditLimit = readNumber(j, "creditLimit");
    // The fallback of 30 belongs to reading only; a party built in code starts with 0 credit days.
    p.creditDays = readInt(j, "creditDays", 30);
    p.loyaltyPoints = readInt(j, "loyaltyPoints");
    p.customFields = readTextMap(j, "customFields");
    p.notes = readText(j, "notes");
    p.createdAt = readDate(j, "createdAt");
    return p;
}

Party Party::fromJson(const Json& j) { return decodeParty(j); }
Party Party::fromJson(const JsonView& j) { return decodeParty(j); }

Json Party::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["name"] = str(name);
    j["phone"] = str(phone);
    j["email"] = str(email);
    j["gstin"] = str(gstin);
    j["pan"] = str(pan);
    j["billingAddress"] = str(billingAddress);
    j["shippingAddress"] = str(shippingAddress);
    j["state"] = str(state);
    j["stateCode"] = str(stateCode);
    j["type"] = str(type);
    j["group"] = str(group);
    j["openingBalance"] = openingBalance;
    j["creditLimit"] = creditLimit;
    // qint64 and std::int64_t can be distinct types of the same width, so the cast settles the
    // type without losing digits.
    j["creditDays"] = static_cast<std::int64_t>(creditDays);
    j["loyaltyPoints"] = static_cast<std::int64_t>(loyaltyPoints);
    j["customFields"] = textMap(customFields);
    j["notes"] = str(notes);
    j["createdAt"] = str(createdAt.toIso());
    return j;
}
