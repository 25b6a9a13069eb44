#pragma once
#include <QString>

#include "utils/json_io.h"

// A storage place of a firm.
struct Godown {
    QString id;
    QString firmId;
    QString name;
    QString location;
    bool isDefault = false;  // stored and synced; stock without a godown goes to the firm's first one

    static Godown fromJson(const Json& j);  // throws RecordReadError naming the key
    Json toJson() const;
};
