/*
 * Reads the public storefront and item rows into plain structs, through two helpers that swap a
 * missing or wrongly typed value for a default, so an incomplete row still gives a complete
 * struct.
 */
#include "services/cloud/public_storefront.h"

namespace {
// Public rows are anyone's writing: a value of the wrong kind falls back instead of failing.
QString textOr(const Json& row, const char* key, const QString& fallback = {}) {
    const auto it = row.find(key);
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}
// A price sent as the text "50" is not a number and reads as 0.
double numberOr(const Json& row, const char* key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
}  // namespace

PublicStoreItem PublicStoreItem::fromRow(const Json& row) {
    PublicStoreItem i;
    i.id = textOr(row, "id");
    i.name = textOr(row, "name");
    i.category = textOr(row, "category");
    // A null unit also becomes PCS; an empty text is kept.
    i.unit = textOr(row, "unit", QStringLiteral("PCS"));
    i.salePrice = numberOr(row, "sale_price");
    i.gstRate = numberOr(row, "gst_rate");
    return i;
}

// `items` stays empty, as this row holds none.
PublicStorefront PublicStorefront::fromRow(const Json& row) {
    PublicStorefront s;
    s.slug = textOr(row, "slug");
    s.ownerId = textOr(row, "owner_id");
    s.firmId = textOr(row, "firm_id");
    s.businessName = textOr(row, "business_name");
    s.deliveryCharge = numberOr(row, "delivery_charge");
    return s;
}
