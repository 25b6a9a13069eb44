/*
 * Reads and writes stock items with their batches and serials, and values the stock of an item.
 * Reading goes from the top down: the item decoder calls the fromJson of ItemBatch and ItemSerial
 * for the list elements, and toJson writes the nested records back. Total stock, stock per godown,
 * batch quantities and serials are separate stored values, and no code here brings them into line
 * with one another, so whoever changes one must also change those that should follow.
 */
#include "models/inventory_item.h"

using namespace JsonIo;

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
ItemBatch decodeItemBatch(const J& j) {
    ItemBatch b;
    b.id = readText(j, "id");
    b.batchNo = readText(j, "batchNo");
    // Either date may be absent; toJson then writes null for it.
    b.mfgDate = readOptionalDate(j, "mfgDate");
    b.expiryDate = readOptionalDate(j, "expiryDate");
    b.qty = readNumber(j, "qty");
    b.purchaseRate = readNumber(j, "purchaseRate");
    b.saleRate = readNumber(j, "saleRate");
    b.mrp = readNumber(j, "mrp");
    b.godownId = readText(j, "godownId");
    return b;
}

ItemBatch ItemBatch::fromJson(const Json& j) { return decodeItemBatch(j); }
ItemBatch ItemBatch::fromJson(const JsonView& j) { return decodeItemBatch(j); }

Json ItemBatch::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["batchNo"] = str(batchNo);
    j["mfgDate"] = dateOrNull(mfgDate);
    j["expiryDate"] = dateOrNull(expiryDate);
    j["qty"] = qty;
    j["purchaseRate"] = purchaseRate;
    j["saleRate"] = saleRate;
    j["mrp"] = mrp;
    j["godownId"] = str(godownId);
    return j;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
ItemSerial decodeItemSerial(const J& j) {
    ItemSerial s;
    s.serialNo = readText(j, "serialNo");
    s.imei2 = readText(j, "imei2");
    // A serial stored without a status counts as in stock, and one without warrantyMonths gets 12.
    s.status = readText(j, "status", QStringLiteral("in_stock"));
    s.godownId = readText(j, "godownId");
    s.soldDocId = readText(j, "soldDocId");
    s.purchaseDocId = readText(j, "purchaseDocId");
    s.warrantyMonths = readInt(j, "warrantyMonths", 12);
    return s;
}

ItemSerial ItemSerial::fromJson(const Json& j) { return decodeItemSerial(j); }
ItemSerial ItemSerial::fromJson(const JsonView& j) { return decodeItemSerial(j); }

Json ItemSerial::toJson() const {
    Json j = Json::object();
    j["serialNo"] = str(serialNo);
    j["imei2"] = str(imei2);
    j["status"] = str(status);
    j["godownId"] = str(godownId);
    j["soldDocId"] = str(soldDocId);
    j["purchaseDocId"] = str(purchaseDocId);
    j["warrantyMonths"] = static_cast<std::int64_t>(warrantyMonths);
    return j;
}

// Values the stock at purchase cost without tax: 5 pieces bought at 118 including 18% GST give a
// divisor of 1.18, a unit cost of 100 and a value of 500. With 28% GST and 12% cess the divisor is
// 1.40. The purchase rates of single batches play no part.
double InventoryItem::stockValue() const {
    // Written as !(x > 0) so that NaN gives 0 too, as zero and negative stock do; an oversold item
    // thus never lowers a total.
    if (isService || !(currentStock > 0)) return 0;
    double unitCost = purchasePrice;
    // With a GST rate of 0 the price is used as it stands, even when cessRate is set.
    if (purchasePriceIncludesTax && gstRate > 0) {
        // A negative cess can cancel the whole rate; such a price is taken as it stands, never divided by 0.
        const double divisor = 1 + (gstRate + cessRate) / 100;
        if (divisor > 0) unitCost = purchasePrice / divisor;
    }
    return currentStock * unitCost;
}

// Fields not listed here, such as cessRate, onlinePrice and the two tax-inclusive flags, keep
// their values in the copy. Setting currentStock leaves openingStock, godownStock and batches as
// they were.
InventoryItem InventoryItem::copyWith(const Changes& c) const {
    InventoryItem it = *this;
    if (c.firmId) it.firmId = *c.firmId;
    if (c.name) it.name = *c.name;
    if (c.itemCode) it.itemCode = *c.itemCode;
    if (c.barcode) it.barcode = *c.barcode;
    if (c.hsnSac) it.hsnSac = *c.hsnSac;
    if (c.isService) it.isService = *c.isService;
    if (c.category) it.category = *c.category;
    if (c.baseUnit) it.baseUnit = *c.baseUnit;
    if (c.secondaryUnit) it.secondaryUnit = *c.secondaryUnit;
    if (c.conversionFactor) it.conversionFactor = *c.conversionFactor;
    if (c.salePrice) it.salePrice = *c.salePrice;
    if (c.purchasePrice) it.purchasePrice = *c.purchasePrice;
    if (c.mrp) it.mrp = *c.mrp;
    if (c.wholesalePrice) it.wholesalePrice = *c.wholesalePrice;
    // The rate changes but purchasePrice does not, so stockValue moves for a tax-inclusive price:
    // 118 is a unit cost of 100 at 18% and about 112.38 at 5%, without cess.
    if (c.gstRate) it.gstRate = *c.gstRate;
    if (c.openingStock) it.openingStock = *c.openingStock;
    if (c.currentStock) it.currentStock = *c.currentStock;
    if (c.minStockAlert) it.minStockAlert = *c.minStockAlert;
    // The godown map and the two lists below are replaced whole; to change one batch, pass all
    // batches with that one altered.
    if (c.godownStock) it.godownStock = *c.godownStock;
    if (c.batches) it.batches = *c.batches;
    if (c.serials) it.serials = *c.serials;
    if (c.locationRack) it.locationRack = *c.locationRack;
    return it;
}

// One body for both readers: the general one and the parsed view that opening the books uses.
template <class J>
InventoryItem decodeInventoryItem(const J& j) {
    const InventoryItem d;  // reading defaults equal the constructor's, but for the firm
    InventoryItem it;
    it.id = readText(j, "id");
    it.firmId = readText(j, "firmId", QStringLiteral("firm_1"));
    it.name = readText(j, "name");
    it.itemCode = readText(j, "itemCode");
    it.barcode = readText(j, "barcode");
    it.hsnSac = readText(j, "hsnSac");
    it.isService = readBool(j, "isService", d.isService);
    it.category = readText(j, "category", d.category);
    it.baseUnit = readText(j, "baseUnit", d.baseUnit);
    it.secondaryUnit = readText(j, "secondaryUnit");
    it.conversionFactor = readNumber(j, "conversionFactor", d.conversionFactor);
    it.salePrice = readNumber(j, "salePrice");
    it.salePriceIncludesTax = readBool(j, "salePriceIncludesTax", d.salePriceIncludesTax);
    it.purchasePrice = readNumber(j, "purchasePrice");
    // This flag decides whether stockValue divides the tax out of purchasePrice, so its fallback
    // affects the value of records that lack it.
    it.purchasePriceIncludesTax = readBool(j, "purchasePriceIncludesTax", d.purchasePriceIncludesTax);
    it.mrp = readNumber(j, "mrp");
    it.wholesalePrice = readNumber(j, "wholesalePrice");
    it.wholesaleMinQty = readNumber(j, "wholesaleMinQty", d.wholesaleMinQty);
    it.vipPrice = readNumber(j, "vipPrice");
    it.gstRate = readNumber(j, "gstRate", d.gstRate);
    it.cessRate = readNumber(j, "cessRate");
    it.openingStock = readNumber(j, "openingStock");
    it.currentStock = readNumber(j, "currentStock");
    it.minStockAlert = readNumber(j, "minStockAlert", d.minStockAlert);
    it.godownStock = readNumberMap(j, "godownStock");
    // The lambdas take const auto& so that one body serves both readers: the element's type picks
    // the matching fromJson overload.
    it.batches = readList<ItemBatch>(j, "batches", [](const auto& e) { return ItemBatch::fromJson(e); });
    it.serials = readList<ItemSerial>(j, "serials", [](const auto& e) { return ItemSerial::fromJson(e); });
    it.onlineVisible = readBool(j, "onlineVisible", d.onlineVisible);
    // Kept optional so that having no online price stays distinct from a price of 0; toJson writes
    // the absent one as null.
    it.onlinePrice = readOptionalNumber(j, "onlinePrice");
    it.description = readText(j, "description");
    it.locationRack = readText(j, "locationRack");
    return it;
}

InventoryItem InventoryItem::fromJson(const Json& j) { return decodeInventoryItem(j); }
InventoryItem InventoryItem::fromJson(const JsonView& j) { return decodeInventoryItem(j); }

// The stock value is not stored; stockValue works it out from these fields on each call.
Json InventoryItem::toJson() const {
    Json j = Json::object();
    j["id"] = str(id);
    j["firmId"] = str(firmId);
    j["name"] = str(name);
    j["itemCode"] = str(itemCode);
    j["barcode"] = str(barcode);
    j["hsnSac"] = str(hsnSac);
    j["isService"] = isService;
    j["category"] = str(category);
    j["baseUnit"] = str(baseUnit);
    j["secondaryUnit"] = str(secondaryUnit);
    j["conversionFactor"] = conversionFactor;
    j["salePrice"] = salePrice;
    j["salePriceIncludesTax"] = salePriceIncludesTax;
    j["purchasePrice"] = purchasePrice;
    j["purchasePriceIncludesTax"] = purchasePriceIncludesTax;
    j["mrp"] = mrp;
    j["wholesalePrice"] = wholesalePrice;
    j["wholesaleMinQty"] = wholesaleMinQty;
    j["vipPrice"] = vipPrice;
    j["gstRate"] = gstRate;
    j["cessRate"] = cessRate;
    j["openingStock"] = openingStock;
    j["currentStock"] = currentStock;
    j["minStockAlert"] = minStockAlert;
    j["godownStock"] = numberMap(godownStock);
    j["batches"] = recordList(batches);
    j["serials"] = recordList(serials);
    j["onlineVisible"] = onlineVisible;
    j["onlinePrice"] = numberOrNull(onlinePrice);
    j["description"] = str(description);
    j["locationRack"] = str(locationRack);
    return j;
}
