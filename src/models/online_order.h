#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "models/doc_line_item.h"
#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// An order placed through the firm's storefront (or a local test order), until it becomes a sale invoice.
struct OnlineOrder {
    QString id;
    QString firmId;  // empty: the store fills in the active firm when it adds the order
    QString orderNumber;
    QString customerName;
    QString customerPhone;
    QString customerAddress;
    DateTime date = AppClock::now();
    std::vector<DocLineItem> items;  // priced and taxed when the order was built
    double subtotal = 0;
    double deliveryFee = 0;
    double grandTotal = 0;
    QString status = QStringLiteral("pending");  // "pending", then "converted"
    QString convertedDocId;                      // the sale invoice made from it
    QString notes;

    struct Changes {
        std::optional<QString> firmId;
        std::optional<QString> status;
        std::optional<QString> convertedDocId;
    };
    OnlineOrder copyWith(const Changes& changes) const;

    static OnlineOrder fromJson(const Json& j);  // throws RecordReadError naming the key

    static OnlineOrder fromJson(const JsonView& j);
    Json toJson() const;
};
