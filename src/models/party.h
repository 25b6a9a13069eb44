#pragma once
#include <QString>
#include <optional>

#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"
#include "utils/ordered_map.h"

// A customer, a supplier or both, of one firm.
struct Party {
    QString id;
    QString firmId;
    QString name;
    QString phone;
    QString email;
    QString gstin;
    QString pan;
    QString billingAddress;
    QString shippingAddress;
    QString state;
    QString stateCode;
    QString type;                // "customer", "supplier" or "both"
    QString group;               // price group: "Wholesale" and "VIP" pick an item's own price
    double openingBalance = 0;   // positive: the party owes the firm
    double creditLimit = 0;      // 0: no limit
    qint64 creditDays = 0;
    qint64 loyaltyPoints = 0;
    OrderedMap<QString, QString> customFields;
    QString notes;
    DateTime createdAt = AppClock::now();

    // Exact comparison: "Customer" is neither a customer nor a supplier.
    bool isCustomer() const;
    bool isSupplier() const;

    struct Changes {
        std::optional<QString> firmId;
        std::optional<qint64> loyaltyPoints;
    };
    Party copyWith(const Changes& changes) const;

    static Party fromJson(const Json& j);  // throws RecordReadError naming the key

    static Party fromJson(const JsonView& j);
    Json toJson() const;
};
