/*
 * Turns a storage place into a JSON object and back; a record that names no firm goes to firm_1,
 * and one without a name becomes Main Godown.
 */
#include "models/godown.h"

using namespace JsonIo;

Godown Godown::fromJson(const Json& j) {
    Godown g;
    g.id = readText(j, "id");
    g.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    g.name = readText(j, "name", QStringLiteral("Main Godown"));
    g.location = readText(j, "location");
    g.isDefault = readBool(j, "isDefault");
    return g;
}

Json Godown::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["name"] = str(name);
    j["location"] = str(location);
    j["isDefault"] = isDefault;
    return j;
}
