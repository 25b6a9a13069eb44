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
};
