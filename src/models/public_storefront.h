#pragma once
#include <QString>
#include <vector>

#include "utils/json_io.h"

// One item of a published storefront, as the public reads it.
struct PublicStoreItem {
    QString id;
    QString name;
    QString category;
    QString unit = QStringLiteral("PCS");
    double salePrice = 0;
    double gstRate = 0;

    static PublicStoreItem fromRow(const Json& row);
};

// A published storefront with its items, read by slug.
struct PublicStorefront {
    QString slug;
    QString ownerId;
    QString firmId;
    QString businessName;
    double deliveryCharge = 0;
    std::vector<PublicStoreItem> items;

    static PublicStorefront fromRow(const Json& row);

    // The public slug of a firm's storefront: its own slug (or, when blank, its name) in lower-case
    // letters, digits and single hyphens, "tamber-lo-store" when that leaves under two characters,
    // then "-" and the first six characters of the owner id without hyphens, when it has six.
    static QString slugFor(const QString& onlineStoreSlug, const QString& firmName, const QString& ownerId);
};
