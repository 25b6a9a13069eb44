#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "utils/date_time.h"
#include "utils/json_io.h"
#include "utils/ordered_map.h"

// One batch of an item, kept inside the item.
struct ItemBatch {
    QString id;
    QString batchNo;  // a document line finds its batch by this number
    std::optional<DateTime> mfgDate;
    std::optional<DateTime> expiryDate;
    double qty = 0;
    double purchaseRate = 0;
    double saleRate = 0;
    double mrp = 0;
    QString godownId;  // empty: entered on the item without a godown

    static ItemBatch fromJson(const Json& j);  // throws RecordReadError naming the key

    static ItemBatch fromJson(const JsonView& j);
    Json toJson() const;
};

// One serial or IMEI unit of an item; its serial number identifies it within the item.
struct ItemSerial {
    QString serialNo;
    QString imei2;
    QString status;  // "in_stock" or "sold"
    QString godownId;
    QString soldDocId;
    QString purchaseDocId;
    qint64 warrantyMonths = 0;

    static ItemSerial fromJson(const Json& j);

    static ItemSerial fromJson(const JsonView& j);
    Json toJson() const;
};

// A good or a service that can be billed, with its stock in the base unit.
struct InventoryItem {
    QString id;
    QString firmId;
    QString name;
    QString itemCode;
    QString barcode;
    QString hsnSac;
    bool isService = false;
    QString category = QStringLiteral("General");
    QString baseUnit = QStringLiteral("PCS");
    QString secondaryUnit;
    double conversionFactor = 1;  // base units in one secondary unit
    double salePrice = 0;
    bool salePriceIncludesTax = false;
    double purchasePrice = 0;
    bool purchasePriceIncludesTax = false;
    double mrp = 0;
    double wholesalePrice = 0;  // 0: none
    double wholesaleMinQty = 10;
    double vipPrice = 0;        // 0: none
    double gstRate = 18;
    double cessRate = 0;
    double openingStock = 0;
    double currentStock = 0;    // all godowns together
    double minStockAlert = 5;
    OrderedMap<QString, double> godownStock;
    std::vector<ItemBatch> batches;
    std::vector<ItemSerial> serials;
    bool onlineVisible = true;
    std::optional<double> onlinePrice;  // absent: the online store uses the sale price
    QString description;
    QString locationRack;

    // The current stock at purchase cost, tax backed out of an inclusive price; not rounded.
    double stockValue() const;

    struct Changes {
        std::optional<QString> firmId;
        std::optional<QString> name;
        std::optional<QString> itemCode;
        std::optional<QString> barcode;
        std::optional<QString> hsnSac;
        std::optional<bool> isService;
        std::optional<QString> category;
        std::optional<QString> baseUnit;
        std::optional<QString> secondaryUnit;
        std::optional<double> conversionFactor;
        std::optional<double> salePrice;
        std::optional<double> purchasePrice;
        std::optional<double> mrp;
        std::optional<double> wholesalePrice;
        std::optional<double> gstRate;
        std::optional<double> openingStock;
        std::optional<double> currentStock;
        std::optional<double> minStockAlert;
        std::optional<OrderedMap<QString, double>> godownStock;
        std::optional<std::vector<ItemBatch>> batches;
        std::optional<std::vector<ItemSerial>> serials;
        std::optional<QString> locationRack;
    };
    InventoryItem copyWith(const Changes& changes) const;

    static InventoryItem fromJson(const Json& j);  // throws RecordReadError naming the key

    static InventoryItem fromJson(const JsonView& j);
    Json toJson() const;
};
