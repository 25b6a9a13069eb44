#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "utils/date_time.h"
#include "utils/json_io.h"

// One priced line of a document or an online order. The computed amounts are written only by the
// GST calculator; the line never derives them itself.
struct DocLineItem {
    QString id;
    QString itemId;  // empty: a free-text line, which never moves stock
    QString name;
    QString hsnSac;
    bool isService = false;  // a service line never moves stock
    double qty = 1;
    QString unit = QStringLiteral("PCS");
    double conversionToBase = 1;  // stock moves by qty x conversionToBase
    double rate = 0;
    double mrp = 0;
    double discountPercent = 0;  // above 0 it decides the discount
    double discountAmount = 0;
    double gstRate = 0;
    double cessRate = 0;
    double taxableAmount = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double cess = 0;
    double lineTotal = 0;
    double purchaseCostAtSale = 0;  // per base unit, when the line was made
    QString batchNo;
    std::optional<DateTime> expiryDate;
    QStringList serialNumbers;
    QString godownId;  // empty: the firm's first godown

    struct Changes {
        std::optional<double> qty;
        std::optional<QString> unit;
        std::optional<double> conversionToBase;
        std::optional<double> rate;
        std::optional<double> discountPercent;
        std::optional<double> discountAmount;
        std::optional<double> gstRate;
        std::optional<double> taxableAmount;
        std::optional<double> cgst;
        std::optional<double> sgst;
        std::optional<double> igst;
        std::optional<double> cess;
        std::optional<double> lineTotal;
    };
    DocLineItem copyWith(const Changes& changes) const;

    static DocLineItem fromJson(const Json& j);  // throws RecordReadError naming the key

    static DocLineItem fromJson(const JsonView& j);
    Json toJson() const;
};

// An extra amount on a document outside its lines (packing, courier, delivery), with its own GST rate.
struct AdditionalCharge {
    QString label;
    double amount = 0;  // before GST
    double gstRate = 0;

    static AdditionalCharge fromJson(const Json& j);

    static AdditionalCharge fromJson(const JsonView& j);
    Json toJson() const;
};
