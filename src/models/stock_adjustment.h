#pragma once
#include <QString>

#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"

// One manual addition, reduction or transfer of an item's stock.
struct StockAdjustment {
    QString id;
    QString firmId;
    QString itemId;
    QString godownId;        // the source godown of a transfer
    QString targetGodownId;  // empty unless a transfer
    DateTime date = AppClock::now();
    QString type;            // "add", "reduce" or "transfer"
    double qty = 0;          // as asked for, before limiting to the stock available
    double unitCost = 0;
    QString reason;

    static StockAdjustment fromJson(const Json& j);  // throws RecordReadError naming the key

    static StockAdjustment fromJson(const JsonView& j);
    Json toJson() const;
};
