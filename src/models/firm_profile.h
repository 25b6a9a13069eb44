#pragma once
#include <QString>
#include <optional>

#include "utils/json_io.h"
#include "utils/ordered_map.h"

// One firm (a business or a branch) of the data set, with its number series. It has no firmId: it is the firm.
struct FirmProfile {
    QString id;
    QString name;
    QString tagline = QStringLiteral("GST Billing & Accounting Excellence");
    QString gstin;  // capitals; empty when not registered
    QString pan;
    QString phone;
    QString email;
    QString website;
    QString address;
    QString state = QStringLiteral("Maharashtra");
    QString stateCode = QStringLiteral("27");
    QString pincode;
    QString businessType = QStringLiteral("Wholesale & Retail");
    QString industry = QStringLiteral("General Trading");
    QString gstRegType = QStringLiteral("Regular");  // or "Unregistered": no GST on extra charges
    QString upiId;                                   // empty: no UPI
    QString upiPayeeName;                            // blank: the firm name
    QString bankName;
    QString bankAccountNo;
    QString bankIfsc;
    QString bankBranch;
    QString signatureText = QStringLiteral("Authorized Signatory");
    QString termsAndConditions = defaultTerms();
    QString defaultInvoiceTheme = QStringLiteral("tamberlo_signature");
    qint64 invoiceAccentHex = 0xFF0D9488;  // ARGB; above 2^31, so never a 32-bit int
    qint64 thermalSizeMm = 80;
    bool enableBatchExpiry = true;
    bool enableSerialImei = true;
    bool enableGodowns = true;
    bool enableSecondaryUnit = true;
    bool enableWholesalePricing = true;
    bool enableCreditLimit = true;
    bool enableLoyaltyPoints = true;
    bool enableTcsTds = true;
    bool enableEWayBill = true;
    bool enableEInvoice = true;
    bool enableOnlineStore = true;
    bool enableRoundOff = true;
    QString onlineStoreSlug = QStringLiteral("tamberlo-store");
    QString onlineStoreDescription = QStringLiteral("Order directly from our live GST inventory catalog.");
    double onlineStoreMinOrder = 500;
    double onlineStoreDeliveryCharge = 0;
    // Keyed by series: a kind's name, "payment_in" or "payment_out"; stored order is kept, unknown keys too.
    OrderedMap<QString, QString> prefixes = defaultPrefixes();
    OrderedMap<QString, qint64> nextNumbers = defaultNextNumbers();  // the number the next document carries

    static QString defaultTerms();
    static OrderedMap<QString, QString> defaultPrefixes();
    static OrderedMap<QString, qint64> defaultNextNumbers();

    // The number the next document of a series will carry ("INV-0101"); it advances nothing.
    QString nextDocNumber(const QString& seriesKey) const;

    // What copyWith may change; anything left empty keeps its value.
    struct Changes {
        std::optional<QString> name;
        std::optional<QString> tagline;
        std::optional<QString> gstin;
        std::optional<QString> phone;
        std::optional<QString> email;
        std::optional<QString> address;
        std::optional<QString> state;
        std::optional<QString> stateCode;
        std::optional<QString> businessType;
        std::optional<QString> gstRegType;
        std::optional<QString> upiId;
        std::optional<QString> upiPayeeName;
        std::optional<QString> bankName;
        std::optional<QString> bankAccountNo;
        std::optional<QString> bankIfsc;
        std::optional<QString> signatureText;
        std::optional<QString> termsAndConditions;
        std::optional<QString> defaultInvoiceTheme;
        std::optional<qint64> invoiceAccentHex;
        std::optional<bool> enableBatchExpiry;
        std::optional<bool> enableSerialImei;
        std::optional<bool> enableGodowns;
        std::optional<bool> enableSecondaryUnit;
        std::optional<bool> enableWholesalePricing;
        std::optional<bool> enableCreditLimit;
        std::optional<bool> enableLoyaltyPoints;
        std::optional<bool> enableTcsTds;
        std::optional<bool> enableEWayBill;
        std::optional<bool> enableEInvoice;
        std::optional<QString> onlineStoreSlug;
        std::optional<OrderedMap<QString, qint64>> nextNumbers;
    };
    FirmProfile copyWith(const Changes& changes) const;

    static FirmProfile fromJson(const Json& j);  // throws RecordReadError naming the key
    Json toJson() const;
};
