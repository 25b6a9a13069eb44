/*
 * Reads and writes staff members and supplies the full permission list and the starting PIN.
 * fromJson draws on both of those when a record lacks the matching key, so changing either also
 * changes how incomplete records load.
 */
#include "models/staff_member.h"

using namespace JsonIo;

const QStringList& StaffMember::allPermissions() {
    // Built on the first call and shared by reference afterwards. A key added here reaches members
    // without a stored list, but not those whose list is already saved.
    static const QStringList keys{
        PermissionKeys::createSales,   PermissionKeys::createPurchases, PermissionKeys::posBilling,
        PermissionKeys::editPrices,    PermissionKeys::deleteDocs,      PermissionKeys::viewReports,
        PermissionKeys::viewProfit,    PermissionKeys::manageParties,   PermissionKeys::manageItems,
        PermissionKeys::manageBanking, PermissionKeys::exportData,      PermissionKeys::manageSettings,
        PermissionKeys::manageStaff,
    };
    return keys;
}

// The build setting must expand to a string literal, because QStringLiteral accepts nothing else.
QString StaffMember::defaultPin() { return QStringLiteral(TAMBERLO_DEFAULT_STAFF_PIN); }

StaffMember StaffMember::fromJson(const Json& j) {
    StaffMember m;
    m.id = readText(j, "id", QStringLiteral("staff_1"));
    m.name = readText(j, "name", QStringLiteral("Owner"));
    m.phone = readText(j, "phone");
    m.role = readText(j, "role", QStringLiteral("Owner"));
    m.pin = readText(j, "pin", defaultPin());
    m.isActive = readBool(j, "isActive", true);
    // Only a missing list grants everything; a stored empty list means no permissions.
    const auto it = j.find("permissions");
    // An explicit null counts as missing.
    m.permissions = (it == j.end() || it->is_null()) ? allPermissions() : readTextList(j, "permissions");
    return m;
}

Json StaffMember::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["name"] = str(name);
    j["phone"] = str(phone);
    j["role"] = str(role);
    j["pin"] = str(pin);
    j["isActive"] = isActive;
    // Written even when empty, since leaving the key out would grant every permission on the next
    // read.
    j["permissions"] = textList(permissions);
    return j;
}
