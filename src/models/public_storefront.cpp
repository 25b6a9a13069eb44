/*
 * Builds storefront records from public rows and derives the slug under which a storefront is
 * published. Both fromRow methods read through two small helpers that check the kind of each value
 * first, so a malformed field costs only that field and not the whole row. slugFor stands apart
 * from them and works on texts alone.
 */
#include "models/public_storefront.h"

#include <QRegularExpression>

namespace {
// Public rows are anyone's writing: a value of the wrong kind falls back instead of failing.
QString textOr(const Json& row, const char* key, const QString& fallback = {}) {
    const auto it = row.find(key);
    // The end test must come first, as the iterator may not be followed otherwise. A present but
    // empty text is kept, so the fallback covers only missing or non-text values.
    return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : fallback;
}
double numberOr(const Json& row, const char* key) {
    const auto it = row.find(key);
    // A number sent as text, such as "12.5", gives 0.
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
}  // namespace

PublicStoreItem PublicStoreItem::fromRow(const Json& row) {
    PublicStoreItem i;
    i.id = textOr(row, "id");
    i.name = textOr(row, "name");
    i.category = textOr(row, "category");
    i.unit = textOr(row, "unit", QStringLiteral("PCS"));
    i.salePrice = numberOr(row, "sale_price");
    i.gstRate = numberOr(row, "gst_rate");
    return i;
}

// Leaves items empty; they have to be added separately.
PublicStorefront PublicStorefront::fromRow(const Json& row) {
    PublicStorefront s;
    s.slug = textOr(row, "slug");
    s.ownerId = textOr(row, "owner_id");
    s.firmId = textOr(row, "firm_id");
    s.businessName = textOr(row, "business_name");
    s.deliveryCharge = numberOr(row, "delivery_charge");
    return s;
}

QString PublicStorefront::slugFor(const QString& onlineStoreSlug, const QString& firmName, const QString& ownerId) {
    static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression edges(QStringLiteral("^-+|-+$"));
    QString base = onlineStoreSlug.trimmed().isEmpty() ? firmName : onlineStoreSlug;
    // Lower-casing comes before the replacement, which would otherwise turn capitals into hyphens.
    // "Asha's Store!" becomes "asha-s-store-", and trimming the edges then gives "asha-s-store".
    QString slug = base.trimmed().toLower();
    slug.replace(separators, QStringLiteral("-"));
    slug.remove(edges);
    // A name written wholly in another script leaves nothing after the replacement and ends up
    // here.
    if (slug.size() < 2) slug = QStringLiteral("tamber-lo-store");
    if (ownerId.size() < 6) return slug;
    const QString suffix = QString(ownerId).remove(QLatin1Char('-')).left(6).toLower();
    // Keeps a slug that already carries the suffix from getting it twice: with owner "1a2b-3c4d",
    // "asha-s-store-1a2b3c" comes back unchanged.
    if (slug.endsWith(QLatin1Char('-') + suffix)) return slug;
    return slug + QLatin1Char('-') + suffix;
}
