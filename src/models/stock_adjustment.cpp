/*
 * Converts a stock adjustment to and from JSON without touching any stock. Both readers run
 * through one template, and toJson writes the keys it expects.
 */
#include "models/stock_adjustment.h"

using namespace JsonIo;

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
StockAdjustment decodeStockAdjustment(const J& j) {
    StockAdjustment a;
    a.id = readText(j, "id");
    a.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    a.itemId = readText(j, "itemId");
    a.godownId = readText(j, "godownId");
    a.targetGodownId = readText(j, "targetGodownId");
    a.date = readDate(j, "date");
    // The direction of the movement rests on this word, so a record without it is read as an
    // addition.
    a.type = readText(j, "type", QStringLiteral("add"));
    a.qty = readNumber(j, "qty");
    a.unitCost = readNumber(j, "unitCost");
    a.reason = readText(j, "reason");
    return a;
}

StockAdjustment StockAdjustment::fromJson(const Json& j) { return decodeStockAdjustment(j); }
StockAdjustment StockAdjustment::fromJson(const JsonView& j) { return decodeStockAdjustment(j); }

Json StockAdjustment::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["itemId"] = str(itemId);
    j["godownId"] = str(godownId);
    // Written for every type, so an addition or reduction normally carries an empty text here.
    j["targetGodownId"] = str(targetGodownId);
    // Dates are stored as ISO text, which readDate has to be able to parse back.
    j["date"] = str(date.toIso());
    j["type"] = str(type);
    j["qty"] = qty;
    j["unitCost"] = unitCost;
    j["reason"] = str(reason);
    return j;
}
