/*
 * Holds the working state and rules of the item editor, the stock adjustment and the batch and
 * serial dialogs, free of widget code, along with the store backend's permission check. Each form
 * keeps its own copy of the record, offers fields for the dialog to change, turns them into a
 * record or a request, and hands that to the backend. A form goes through with one save: `saving_`
 * is never cleared here, so later presses are ignored. The backend is held by reference and must
 * outlive the form.
 */
#include "screens/inventory/inventory_model.h"

#include <algorithm>

#include "screens/inventory/app_store_inventory_backend.h"
#include "state/inventory_catalog.h"
#include "state/permissions.h"
#include "state/permissions.h"
#include "utils/clock.h"
#include "utils/id_source.h"
#include "utils/money.h"
#include "utils/number_text.h"

bool AppStoreInventoryBackend::allows(Action action) const {
    // Any action other than `EditPrices` is checked as `ManageItems`, so a new `Action` value
    // falls under that permission until it gets a case here.
    return hasPermission(store_, action == Action::EditPrices ? PermissionKey::EditPrices : PermissionKey::ManageItems);
}

// ---- Item editor

const std::vector<double>& ItemEditorForm::gstRates() {
    static const std::vector<double> rates{0, 5, 12, 18, 28};
    return rates;
}

const QStringList& ItemEditorForm::baseUnits() {
    static const QStringList units{QStringLiteral("PCS"), QStringLiteral("NOS"), QStringLiteral("SET"),
                                   QStringLiteral("YR")};
    return units;
}

const QStringList& ItemEditorForm::packUnits() {
    static const QStringList units{QStringLiteral("BOX"), QStringLiteral("CTN"), QStringLiteral("BDL"), QString()};
    return units;
}

QString ItemEditorForm::numberText(double value) { return NumberText::exact(value, 0); }

ItemEditorForm::ItemEditorForm(InventoryBackend& backend, const std::optional<InventoryItem>& item)
    : backend_(backend), original_(item) {
    if (item) {
        isService = item->isService;
        name = item->name;
        itemCode = item->itemCode;
        barcode = item->barcode;
        category = item->category;
        hsnSac = item->hsnSac;
        gstRate = item->gstRate;
        salePrice = numberText(item->salePrice);
        wholesalePrice = numberText(item->wholesalePrice);
        purchasePrice = numberText(item->purchasePrice);
        stock = numberText(item->currentStock);
        alertLevel = numberText(item->minStockAlert);
        rack = item->locationRack;
        baseUnit = item->baseUnit;
        packUnit = item->secondaryUnit;
        unitsPerPack = numberText(item->conversionFactor);
        // Asked once, when the form is built; for a new item the member keeps its default of true.
        mayEditPrices_ = backend.allows(InventoryBackend::Action::EditPrices);
    }
    // Taken after the fields are filled, so it holds the texts the dialog starts with. The order
    // must match the declaration of `Prepared`: nearly all members are strings, and two swapped
    // ones would still compile. Units and GST rate are absent because `assemble` stores them as
    // they stand.
    prepared_ = {name,      itemCode,       barcode,       hsnSac, category,   rack,         salePrice,
                 wholesalePrice, purchasePrice, stock, alertLevel, unitsPerPack, isService};
}

QString ItemEditorForm::title() const {
    return isEdit() ? QStringLiteral("Edit Item") : QStringLiteral("Add Item / Service");
}

bool ItemEditorForm::pricesEditable() const { return !isEdit() || mayEditPrices_; }

double ItemEditorForm::shownGstRate() const {
    const auto& rates = gstRates();
    // Only the display falls back. An item stored with a rate of 3 shows 0, yet `gstRate` stays 3
    // and is saved as 3 unless another rate is chosen.
    return std::find(rates.begin(), rates.end(), gstRate) != rates.end() ? gstRate : 0;
}

QStringList ItemEditorForm::unreadableFields() const {
    QStringList out;
    const auto check = [&](const QString& text, const char* label) {
        if (!text.trimmed().isEmpty() && !NumberText::read(text)) out << QString::fromUtf8(label);
    };
    check(salePrice, "Sale Price / MRP (₹)");
    check(wholesalePrice, "Wholesale Price (₹)");
    check(purchasePrice, "Purchase Cost (₹)");
    // Stock and alert level do not hold up the save of a service; text there that does not read
    // falls back to 0 and 5 in `assemble`.
    if (!isService) {
        check(stock, "Current Stock");
        check(alertLevel, "Low Stock Alert");
    }
    check(unitsPerPack, "Units / Box");
    return out;
}

QString ItemEditorForm::keptText(const QString& typed, const QString& prepared, const QString& stored) const {
    // Compares with the prepared text, not the stored one. A name stored with outer blanks keeps
    // them if left alone, but is trimmed once edited; a new item's texts are trimmed in any case.
    return isEdit() && typed == prepared ? stored : typed.trimmed();
}

double ItemEditorForm::keptNumber(const QString& typed, const QString& prepared, double stored,
                                  double fallback) const {
    // An untouched field returns the stored number itself, without a trip through text. A field
    // cleared on an existing item takes the fallback, not the old value: clearing the alert level
    // saves 5.
    if (isEdit() && typed == prepared) return stored;
    return NumberText::readOr(typed, fallback);
}

InventoryItem ItemEditorForm::assemble() const {
    InventoryItem item;
    if (original_) {
        // Starting from the whole record carries along what the editor does not show, such as
        // batches, serials and the description.
        item = *original_;
    } else {
        item.id = IdSource::millis(QStringLiteral("it_"));
        item.firmId = backend_.activeFirm().id;
        item.salePriceIncludesTax = false;
        item.purchasePriceIncludesTax = false;
        item.wholesaleMinQty = 10;
        item.vipPrice = 0;
        item.cessRate = 0;
        item.onlineVisible = true;
        item.onlinePrice.reset();
        item.description.clear();
    }
    // A copy, because `item` is overwritten below while the old values are still needed for
    // comparison and as results.
    const InventoryItem stored = item;
    const auto& p = prepared_;
    item.name = keptText(name, p.name, stored.name);
    item.itemCode = keptText(itemCode, p.itemCode, stored.itemCode);
    item.barcode = keptText(barcode, p.barcode, stored.barcode);
    item.hsnSac = keptText(hsnSac, p.hsnSac, stored.hsnSac);
    item.category = keptText(category, p.category, stored.category);
    item.locationRack = keptText(rack, p.rack, stored.locationRack);
    item.isService = isService;
    item.baseUnit = baseUnit;
    item.secondaryUnit = packUnit;
    item.conversionFactor = keptNumber(unitsPerPack, p.unitsPerPack, stored.conversionFactor, 10);

    // Without the right to edit prices the block is skipped, so the copied record keeps its sale,
    // wholesale, purchase and MRP values whatever the fields say.
    if (pricesEditable()) {
        const double sale = keptNumber(salePrice, p.salePrice, stored.salePrice, 0);
        item.salePrice = sale;
        // The MRP follows the sale price it is printed as; an untouched price leaves a stored MRP alone.
        if (!(isEdit() && salePrice == p.salePrice)) item.mrp = sale;
        // The sale price must be settled first, since blank wholesale and purchase fields are
        // derived from it: a sale price of 200 gives 170 and 140.
        item.wholesalePrice = keptNumber(wholesalePrice, p.wholesalePrice, stored.wholesalePrice,
                                         Money::roundPaise(0.85 * sale));
        item.purchasePrice = keptNumber(purchasePrice, p.purchasePrice, stored.purchasePrice,
                                        Money::roundPaise(0.7 * sale));
    }
    item.minStockAlert = keptNumber(alertLevel, p.alertLevel, stored.minStockAlert, 5);
    item.gstRate = gstRate;

    const double typedStock = keptNumber(stock, p.stock, stored.currentStock, 0);
    // Switching between goods and service counts as touching the stock. An item with 8 in stock
    // that becomes a service gets 0, although its stock text is unchanged.
    const bool stockUntouched = isEdit() && stock == p.stock && isService == p.isService;
    item.currentStock = stockUntouched ? stored.currentStock : (isService ? 0 : typedStock);
    // The opening stock is set when the item is created; later edits of the stock leave it alone.
    item.openingStock = isEdit() ? stored.openingStock : typedStock;
    // A new item gets its whole stock under one godown. An edit writes this map only if the record
    // has none and the stock was touched; a breakdown already there is kept as stored.
    if (!isEdit() || (stored.godownStock.empty() && !stockUntouched)) {
        const auto godowns = backend_.godowns();
        const QString first = godowns.empty() ? QStringLiteral("gd_1") : godowns.front()->id;
        OrderedMap<QString, double> map;
        map.insert(first, typedStock);
        item.godownStock = map;
    }
    return item;
}

FormOutcome ItemEditorForm::save() {
    if (saving_) return FormOutcome::ignored;
    if (name.trimmed().isEmpty()) return FormOutcome::refused;
    // A number that does not read is never saved as a default in its place; the note names it.
    if (!unreadableFields().isEmpty()) return FormOutcome::refused;
    // Set before the backend is called, so a second press arriving during that call is ignored.
    saving_ = true;
    backend_.saveItem(assemble());
    return FormOutcome::saved;
}

// ---- Stock adjustment

StockAdjustForm::StockAdjustForm(InventoryBackend& backend, InventoryItem item)
    : backend_(backend), item_(std::move(item)), godowns_(backend.godowns()) {
    const auto isFirmGodown = [&](const QString& id) {
        return std::any_of(godowns_.begin(), godowns_.end(), [&](const auto& g) { return g->id == id; });
    };
    // The first stock entry the dialog can name; without one, the firm's first godown.
    for (const auto& [id, qty] : item_.godownStock) {
        (void)qty;
        // Entries for godowns the firm does not list are skipped. With stock under X and B, and
        // godowns A and B, the source becomes B, and the target below becomes A.
        if (isFirmGodown(id)) {
            sourceId = id;
            break;
        }
    }
    if (sourceId.isEmpty())
        sourceId = !godowns_.empty()            ? godowns_.front()->id
                   : !item_.godownStock.empty() ? item_.godownStock.begin()->first
                                                : StockEffect::fallbackGodownId;
    // The target starts equal to the source and stays so when there is no other godown to pick.
    targetId = sourceId;
    for (const auto& g : godowns_)
        if (g->id != sourceId) {
            targetId = g->id;
            break;
        }
}

QString StockAdjustForm::title() const { return QStringLiteral("Stock Adjust • ") + item_.name; }

QString StockAdjustForm::sourceLabel() const {
    return isTransfer() ? QStringLiteral("From Godown / Rack") : QStringLiteral("Godown / Rack");
}

QString StockAdjustForm::quantityLabel() const { return QStringLiteral("Quantity (") + item_.baseUnit + QLatin1Char(')'); }

std::vector<StockAdjustForm::Choice> StockAdjustForm::sourceChoices() const {
    std::vector<Choice> out;
    const auto label = [&](const QString& id, const QString& name) {
        // A godown without an entry for this item counts as 0. The figures come from the form's
        // own copy of the item, so they do not move while the dialog is open.
        return name + QStringLiteral(" (") + InventoryCatalog::whole(item_.godownStock.value(id, 0)) + QLatin1Char(')');
    };
    for (const auto& g : godowns_) out.push_back({g->id, label(g->id, g->name)});
    // A firm without godowns still shows where the stock goes.
    if (out.empty()) out.push_back({sourceId, label(sourceId, sourceId)});
    return out;
}

std::vector<StockAdjustForm::Choice> StockAdjustForm::targetChoices() const {
    std::vector<Choice> out;
    for (const auto& g : godowns_) out.push_back({g->id, g->name});
    if (out.empty()) out.push_back({targetId, targetId});
    return out;
}

StockAdjustmentRequest StockAdjustForm::request() const {
    StockAdjustmentRequest r;
    r.itemId = item_.id;
    r.godownId = sourceId;
    r.type = kind;
    // A quantity that does not read becomes 0, which `apply` then refuses.
    r.qty = NumberText::readOr(quantity, 0);
    r.reason = reason.trimmed();
    // Filled for every kind, not just transfers; `type` tells which kind of movement is meant.
    r.targetGodownId = targetId;
    return r;
}

std::optional<QString> StockAdjustForm::problem() const {
    // The id stands in for the name when the source is not among the firm's godowns, as after the
    // fallbacks in the constructor.
    QString sourceName = sourceId;
    for (const auto& g : godowns_)
        if (g->id == sourceId) {
            sourceName = g->name;
            break;
        }
    return StockEffect::refusal(item_, request(), sourceName);
}

FormOutcome StockAdjustForm::apply() {
    if (saving_) return FormOutcome::ignored;
    const StockAdjustmentRequest r = request();
    // Written as a negated comparison so that NaN is refused too; `qty <= 0` would be false for it
    // and let it through.
    if (!(r.qty > 0) || problem()) return FormOutcome::refused;
    saving_ = true;
    backend_.adjustStock(r);
    return FormOutcome::saved;
}

// ---- Batches and serials

BatchSerialForm::BatchSerialForm(InventoryBackend& backend, InventoryItem item)
    : backend_(backend), item_(std::move(item)), expiryDate(AppClock::now().addMicros(31'536'000LL * 1'000'000)) {}

QString BatchSerialForm::title() const { return QStringLiteral("Add Batch / Serial • ") + item_.name; }

void BatchSerialForm::pickExpiry(const QDate& date) {
    // An invalid date leaves `expiryDate` as it was. Until one is picked, that is 31,536,000
    // seconds, or 365 days of 86,400, after the form was built.
    if (date.isValid()) expiryDate = DateTime::local(date.year(), date.month(), date.day());
}

InventoryItem BatchSerialForm::assemble() const {
    InventoryItem next = item_;
    const QString number = batchNo.trimmed();
    // A blank batch number means no batch, whatever quantity and expiry say; the serials below are
    // still added.
    if (!number.isEmpty()) {
        ItemBatch batch;
        batch.id = IdSource::millis(QStringLiteral("bat_"));
        batch.batchNo = number;
        batch.expiryDate = expiryDate;
        batch.qty = NumberText::readOr(batchQty, 0);
        // Both rates are copied from the item as it was when the dialog opened.
        batch.purchaseRate = item_.purchasePrice;
        batch.saleRate = item_.salePrice;
        batch.mrp = 0;
        next.batches.push_back(batch);
    }
    // `newSerials` is given the list in `item_` while the loop grows the one in `next`, so its
    // input does not change under it.
    for (auto& serial : InventoryCatalog::newSerials(item_.serials, serials)) next.serials.push_back(std::move(serial));
    return next;
}

FormOutcome BatchSerialForm::save() {
    if (saving_) return FormOutcome::ignored;
    saving_ = true;
    backend_.saveItem(assemble());
    return FormOutcome::saved;
}
