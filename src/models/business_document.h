#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "models/doc_line_item.h"
#include "models/doc_type.h"
#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/json_io.h"
#include "utils/ordered_map.h"

// One document of any of the eleven kinds. It keeps its own copy of the party as it was when made;
// the totals, round-off, TCS, TDS and status are written by the GST calculator, never derived here.
struct BusinessDocument {
    QString id;
    QString firmId;  // empty: the store fills in the active firm on save
    QString docNumber;
    DocType docType = DocType::saleInvoice;
    DateTime date = AppClock::now();
    std::optional<DateTime> dueDate;
    QString partyId;  // empty: no party on file
    QString partyName;
    QString partyPhone;
    QString partyGstin;  // empty: unregistered party
    QString partyState;
    QString partyAddress;
    QString placeOfSupply;  // "27-Maharashtra"
    bool isInterState = false;
    QString expenseCategory;
    std::vector<DocLineItem> items;
    std::vector<AdditionalCharge> additionalCharges;
    double extraDiscount = 0;
    double roundOff = 0;
    double tcsPercent = 0;
    double tcsAmount = 0;
    double tdsPercent = 0;
    double tdsAmount = 0;
    bool reverseCharge = false;
    double subtotal = 0;
    double totalDiscount = 0;
    double totalTaxable = 0;
    double totalCgst = 0;
    double totalSgst = 0;
    double totalIgst = 0;
    double totalCess = 0;
    double grandTotal = 0;
    double paidAmount = 0;
    QString paymentMode = QStringLiteral("Cash");  // also "Credit", and "Split" at the counter
    QString bankAccountId;                          // empty: cash
    OrderedMap<QString, double> splitPayments;      // "Cash" and "UPI" shares of a split payment
    QString status = QStringLiteral("unpaid");      // "unpaid", "partial", "paid", "open", "converted", "cancelled"
    QString convertedFromId;
    QString convertedToId;
    QString vehicleNo;
    QString eWayBillNo;
    std::optional<DateTime> eWayBillDate;
    QString transporterName;
    QString lrNumber;
    QString poNumber;
    QString irn;
    QString ackNo;
    std::optional<DateTime> ackDate;
    QString notes;
    QString terms;
    bool isRecurring = false;
    QString recurringInterval = QStringLiteral("monthly");  // "weekly", "monthly" or "quarterly"
    std::optional<DateTime> nextRecurringDate;
    qint64 loyaltyPointsEarned = 0;
    qint64 loyaltyPointsRedeemed = 0;

    // Grand total less what was paid, never below 0.
    double balanceDue() const;
    // A ledger kind with more than 50 paise still due whose due date lies before now; the status is not consulted.
    bool isOverdue() const;
    // Purchase cost of the lines at the time of sale, in base units.
    double estimatedCost() const;
    double estimatedProfit() const;

    // What copyWith may change; anything left empty keeps its value, so no optional date can be cleared.
    struct Changes {
        std::optional<QString> id;
        std::optional<QString> firmId;
        std::optional<QString> docNumber;
        std::optional<DocType> docType;
        std::optional<DateTime> date;
        std::optional<DateTime> dueDate;
        std::optional<double> subtotal;
        std::optional<double> totalDiscount;
        std::optional<double> totalTaxable;
        std::optional<double> totalCgst;
        std::optional<double> totalSgst;
        std::optional<double> totalIgst;
        std::optional<double> totalCess;
        std::optional<double> grandTotal;
        std::optional<double> roundOff;
        std::optional<double> tcsAmount;
        std::optional<double> tdsAmount;
        std::optional<double> paidAmount;
        std::optional<QString> status;
        std::optional<QString> convertedFromId;
        std::optional<QString> convertedToId;
        std::optional<QString> vehicleNo;
        std::optional<QString> eWayBillNo;
        std::optional<DateTime> eWayBillDate;
        std::optional<QString> transporterName;
        std::optional<QString> lrNumber;
        std::optional<QString> irn;
        std::optional<QString> ackNo;
        std::optional<DateTime> ackDate;
        std::optional<bool> isRecurring;
        std::optional<DateTime> nextRecurringDate;
    };
    BusinessDocument copyWith(const Changes& changes) const;

    static BusinessDocument fromJson(const Json& j);  // throws RecordReadError naming the key

    static BusinessDocument fromJson(const JsonView& j);
    Json toJson() const;
};
