#pragma once
#include <QString>
#include <functional>
#include <optional>

#include "utils/json_io.h"

// The notice the shell raises for an online order that arrived in the cloud.
struct OrderNotice {
    QString text;     // "New Online Order from <customer> (₹<total>)!"
    QString orderId;  // the order "View Order" opens
};

// The notice an order row inserted in the cloud calls for. None when the order no longer waits
// to be converted (a row without a status is a new, pending one), or when these books already
// hold it: a sign-up or sync pushes the books' own orders, and their inserts come back here.
std::optional<OrderNotice> noticeForNewOrder(const Json& row, const std::function<bool(const QString& id)>& inBooks);
