#include "models/stock_adjustment.h"

using namespace JsonIo;

StockAdjustment StockAdjustment::fromJson(const Json& j) {
    StockAdjustment a;
    a.id = readText(j, "id");
    a.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    a.itemId = readText(j, "itemId");
    a.godownId = readText(j, "godownId");
    a.targetGodownId = readText(j, "targetGodownId");
    a.date = readDate(j, "date");
    a.type = readText(j, "type", QStringLiteral("add"));
    a.qty = readNumber(j, "qty");
    a.unitCost = readNumber(j, "unitCost");
    a.reason = readText(j, "reason");
    return a;
}

Json StockAdjustment::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["itemId"] = str(itemId);
    j["godownId"] = str(godownId);
    j["targetGodownId"] = str(targetGodownId);
    j["date"] = str(date.toIso());
    j["type"] = str(type);
    j["qty"] = qty;
    j["unitCost"] = unitCost;
    j["reason"] = str(reason);
    return j;
}
