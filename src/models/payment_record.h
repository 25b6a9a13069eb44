#pragma once
#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/json_io.h"
#include "utils/ordered_map.h"

// A payment received from ("payment_in") or paid to ("payment_out") a party.
struct PaymentRecord {
    QString id;
    QString firmId;
    QString recordNumber;
    QString type;  // "payment_in" or "payment_out"
    QString partyId;
    QString partyName;
    DateTime date;
    double amount = 0;
    double unusedAmount = 0;  // allocated to no document when recorded; never recomputed
    QString paymentMode;      // "Cash", "UPI", "Bank Transfer", "Card" or "Cheque"
    QString bankAccountId;    // empty for cash
    QString chequeId;         // unused: a cheque points to its payment instead
    QString referenceNo;
    OrderedMap<QString, double> linkedDocIds;  // document id to the amount applied; may name deleted documents
    QString notes;
    bool isReconciled = false;

    bool isPaymentIn() const { return type == QLatin1String("payment_in"); }

    struct Changes {
        std::optional<bool> isReconciled;
    };
    PaymentRecord copyWith(const Changes& changes) const;

    static PaymentRecord fromJson(const Json& j);  // throws RecordReadError naming the key

    static PaymentRecord fromJson(const JsonView& j);
    Json toJson() const;
};
