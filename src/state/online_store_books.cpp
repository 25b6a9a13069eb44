/*
 * Turns inventory items, carts and storefronts into catalogue lists, priced orders and shared
 * texts, and checks orders against the inventory. checkoutDraft prices a cart from the firm's own
 * items, liveOrder from the published storefront; both leave the tax arithmetic to GstCalculator.
 * orderMismatches then reprices lines through expectedLine, using publishedRate as the checkout
 * does, and accepts the result of either pricing. The functions keep no state between calls and
 * reach single items through the lookup the caller passes in.
 */
#include "state/online_store_books.h"

#include <QRegularExpression>
#include <cmath>

#include "gst/gst_calculator.h"
#include "utils/app_formatters.h"

namespace OnlineStoreBooks {
namespace {
constexpr std::size_t catalogueTextItems = 8;
// Stored amounts are rounded to the paisa; allow the rounding of either side.
constexpr double paisa = 0.01 + 1e-9;

// NaN and infinity match nothing, not even themselves, so such an amount shows as a mismatch. The
// extra 1e-9 lets 10.00 and 10.01 pass although their binary difference can come out slightly
// above 0.01.
bool withinPaisa(double a, double b) { return std::isfinite(a) && std::isfinite(b) && std::abs(a - b) <= paisa; }

QString amountText(double value) { return AppFormatters::currency(value, true); }

// The line as the storefront would have priced it: published rate and GST, no discount or cess.
DocLineItem expectedLine(const DocLineItem& line, const InventoryItem& item, bool pricesIncludeTax) {
    // The copy keeps the order's own quantity; the price inputs are overwritten, so a discount or
    // cess in the order shows up as a difference in sameAmounts.
    DocLineItem expected = line;
    expected.rate = publishedRate(item);
    expected.gstRate = item.gstRate;
    expected.discountPercent = 0;
    expected.discountAmount = 0;
    expected.cessRate = 0;
    expected.conversionToBase = 1;
    return GstCalculator::calculateLine(expected, false, pricesIncludeTax);
}

bool sameAmounts(const DocLineItem& a, const DocLineItem& b) {
    return withinPaisa(a.taxableAmount, b.taxableAmount) && withinPaisa(a.cgst, b.cgst) &&
           withinPaisa(a.sgst, b.sgst) && withinPaisa(a.igst, b.igst) && withinPaisa(a.cess, b.cess) &&
           withinPaisa(a.lineTotal, b.lineTotal) && withinPaisa(a.discountAmount, b.discountAmount);
}

QStringList lineMismatches(const DocLineItem& line, const QString& firmId, const ItemLookup& itemById) {
    QStringList found;
    const auto item = line.itemId.isEmpty() ? nullptr : itemById(line.itemId);
    // Without the firm's own item there is nothing to compare with, so this finding stands alone.
    // The lookup covers all firms, hence the firm check.
    if (!item || item->firmId != firmId) {
        found << QStringLiteral("the item is not in this firm's inventory");
        return found;
    }
    if (!std::isfinite(line.qty) || line.qty <= 0)
        found << QStringLiteral("the quantity must be a number above 0");
    if (!withinPaisa(line.conversionToBase, 1)) found << QStringLiteral("the unit conversion is not 1");
    // Only this direction counts: checkoutDraft marks services as plain lines too, and
    // asCatalogued can restore the flag from the item.
    if (line.isService && !item->isService) found << QStringLiteral("a stock item is marked as a service");
    if (!withinPaisa(line.rate, publishedRate(*item)))
        found << QStringLiteral("the rate %1 is not the published %2").arg(amountText(line.rate), amountText(publishedRate(*item)));
    if (!withinPaisa(line.gstRate, item->gstRate))
        found << QStringLiteral("GST %1% is not the published %2%")
                     .arg(QString::number(line.gstRate), QString::number(item->gstRate));
    // Amounts are judged only when the inputs agree; otherwise one wrong rate would be reported
    // again as wrong totals.
    if (!found.isEmpty()) return found;
    // Live orders add GST on top of the rate; the local test checkout backs it out when the item's
    // price includes tax. Either way the amounts must be what that pricing gives.
    const bool asLive = sameAmounts(line, expectedLine(line, *item, false));
    // One piece at a rate of 105 with 5% GST totals 105 when the tax is backed out and 110.25 when
    // it is added on top. The second is accepted for any item, the first only where the item's
    // price includes tax.
    const bool asLocal = item->salePriceIncludesTax && sameAmounts(line, expectedLine(line, *item, true));
    if (!asLive && !asLocal) found << QStringLiteral("its amounts do not add up (line total %1)").arg(amountText(line.lineTotal));
    return found;
}
}  // namespace

QString firmMonogram(const QString& name) {
    const QStringList words = name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("TA");
    if (words.size() == 1) return words[0].left(2).toUpper();
    return (words[0].left(1) + words[1].left(1)).toUpper();
}

Items catalogueList(const Items& items, const QString& search, const QString& category) {
    // Only the search ignores case; the category must match exactly as categoryChips spells it,
    // trimmed. An empty search keeps everything the category let through.
    const QString needle = search.toLower();
    Items shown;
    for (const auto& item : items) {
        if (!item || !item->onlineVisible) continue;
        if (category != allCategories && item->category.trimmed() != category) continue;
        if (!needle.isEmpty() && !item->name.toLower().contains(needle) && !item->itemCode.toLower().contains(needle))
            continue;
        shown.push_back(item);
    }
    return shown;
}

QStringList categoryChips(const Items& items) {
    QStringList categories;
    for (const auto& item : items) {
        if (!item || !item->onlineVisible) continue;
        const QString category = item->category.trimmed();
        if (!category.isEmpty() && !categories.contains(category)) categories << category;
    }
    categories.sort();
    // Added after sorting so that it stays first whatever the categories are.
    categories.prepend(allCategories);
    return categories;
}

double publishedRate(const InventoryItem& item) { return item.onlinePrice ? *item.onlinePrice : item.salePrice; }

QString storeLink(const QString& baseAddress, const QString& slug) { return baseAddress + slug; }

QString catalogueText(const FirmProfile& firm, const Items& catalogue, const QString& link) {
    QStringList lines;
    // Entries are dereferenced unchecked, so the list must hold no nulls, which catalogueList
    // ensures. A shorter catalogue simply gives fewer lines.
    for (std::size_t i = 0; i < catalogue.size() && i < catalogueTextItems; ++i)
        lines << QStringLiteral("• ") + catalogue[i]->name + QStringLiteral(" — ") +
                     AppFormatters::currency(catalogue[i]->salePrice, false);
    return QStringLiteral("📚 *") + firm.name + QStringLiteral("*\n") + firm.onlineStoreDescription +
           QStringLiteral("\n\nFeatured Titles:\n") + lines.join(QLatin1Char('\n')) + QStringLiteral("\n\nOrder via: ") +
           link + QStringLiteral("\nUPI: ") + firm.upiId;
}

CheckoutDraft checkoutDraft(const std::vector<CartEntry>& cart, const ItemLookup& itemById, const FirmProfile& firm) {
    CheckoutDraft draft;
    for (const auto& entry : cart) {
        const auto item = itemById(entry.itemId);
        if (!item) {
            ++draft.missingItems;
            continue;
        }
        DocLineItem line;
        line.id = QStringLiteral("ol_") + item->id;
        line.itemId = item->id;
        line.name = item->name;
        line.hsnSac = item->hsnSac;
        line.isService = false;
        line.qty = entry.qty;
        line.unit = item->baseUnit;
        line.conversionToBase = 1;
        line.rate = publishedRate(*item);
        line.gstRate = item->gstRate;
        line.purchaseCostAtSale = item->purchasePrice;
        // The item's own flag decides whether tax is inside the rate, unlike liveOrder, which
        // always adds it on top. This is the local pricing that lineMismatches also accepts.
        line = GstCalculator::calculateLine(line, false, item->salePriceIncludesTax);
        draft.subtotal += line.lineTotal;
        draft.lines.push_back(std::move(line));
    }
    draft.deliveryFee = firm.onlineStoreDeliveryCharge;
    draft.grandTotal = draft.subtotal + draft.deliveryFee;
    return draft;
}

OnlineOrder liveOrder(const PublicStorefront& storefront, const std::vector<CartEntry>& cart, const Customer& customer,
                      const DateTime& now) {
    OnlineOrder order;
    // Walking the storefront rather than the cart gives the lines its order and drops cart entries
    // it does not publish.
    for (const auto& item : storefront.items) {
        double qty = 0;
        // A later entry for the same item replaces an earlier one: quantities 2 and then 5 give
        // one line of 5.
        for (const auto& e : cart)
            if (e.itemId == item.id) qty = e.qty;
        if (qty <= 0) continue;
        DocLineItem line;
        line.id = QStringLiteral("web_") + item.id;
        line.itemId = item.id;
        line.name = item.name;
        line.qty = qty;
        line.unit = item.unit;
        line.rate = item.salePrice;
        line.gstRate = item.gstRate;
        line = GstCalculator::calculateLine(line, false, false);
        order.subtotal += line.lineTotal;
        order.items.push_back(std::move(line));
    }
    const QString millis = QString::number(now.millisSinceEpoch());
    order.id = QStringLiteral("ord_") + millis;
    // Drops the first 8 digits of the millisecond count: 1700000012345 becomes "WEB-12345", while
    // the id keeps the whole number.
    order.orderNumber = QStringLiteral("WEB-") + millis.mid(8);
    order.firmId = storefront.firmId;
    order.customerName = customer.name.trimmed();
    order.customerPhone = customer.phone.trimmed();
    order.customerAddress = customer.address.trimmed();
    order.date = now;
    order.deliveryFee = storefront.deliveryCharge;
    order.grandTotal = order.subtotal + order.deliveryFee;
    order.status = QStringLiteral("pending");
    return order;
}

double liveOrderTotal(const PublicStorefront& storefront, const std::vector<CartEntry>& cart) {
    // Building the whole order, with a blank customer and a default date, keeps the shown total
    // from drifting away from the one placed; neither value enters the total.
    return liveOrder(storefront, cart, Customer{}, DateTime()).grandTotal;
}

std::vector<DocLineItem> asCatalogued(const std::vector<DocLineItem>& lines, const QString& firmId,
                                      const ItemLookup& itemById) {
    std::vector<DocLineItem> out = lines;
    for (DocLineItem& line : out) {
        const auto item = line.itemId.isEmpty() ? nullptr : itemById(line.itemId);
        if (!item || item->firmId != firmId) continue;
        // Amounts are left as they came, not recalculated. An order that passed orderMismatches
        // already has the item's GST rate to within 0.01, so they still fit.
        line.hsnSac = item->hsnSac;
        line.unit = item->baseUnit;
        line.gstRate = item->gstRate;
        line.isService = item->isService;
    }
    return out;
}

QStringList orderMismatches(const OnlineOrder& order, const QString& firmId, const ItemLookup& itemById) {
    QStringList found;
    if (order.firmId != firmId) found << QStringLiteral("The order belongs to another firm.");
    if (order.items.empty()) found << QStringLiteral("The order has no lines.");
    double sum = 0;
    for (std::size_t i = 0; i < order.items.size(); ++i) {
        const DocLineItem& line = order.items[i];
        sum += line.lineTotal;
        // The name goes in last, so a "%1" inside it is not taken for a placeholder and replaced.
        const QString label = QStringLiteral("Line %1 (%2): ").arg(i + 1).arg(line.name);
        for (const QString& problem : lineMismatches(line, firmId, itemById)) found << label + problem + QLatin1Char('.');
    }
    if (!std::isfinite(order.deliveryFee) || order.deliveryFee < 0)
        found << QStringLiteral("The delivery fee must be 0 or more.");
    // Lines of 105 and 210 need a subtotal of 315, and a delivery fee of 40 then needs a grand
    // total of 355, each within a paisa.
    if (!withinPaisa(order.subtotal, sum))
        found << QStringLiteral("The subtotal %1 is not the sum of the lines, %2.").arg(amountText(order.subtotal), amountText(sum));
    if (!withinPaisa(order.grandTotal, order.subtotal + order.deliveryFee))
        found << QStringLiteral("The grand total %1 is not the subtotal plus the delivery fee.").arg(amountText(order.grandTotal));
    return found;
}

QString orderSummary(const OnlineOrder& order) {
    return QString::number(order.items.size()) + QStringLiteral(" items • ") + AppFormatters::currency(order.grandTotal);
}

bool orderConvertible(const OnlineOrder& order) { return order.status != QLatin1String("converted"); }

QString storefrontItemLine(const QString& category, double salePrice) {
    const QString price = AppFormatters::currency(salePrice, false);
    // A category of only spaces counts as none, so no stray separator is shown.
    const QString trimmed = category.trimmed();
    return trimmed.isEmpty() ? price : trimmed + QStringLiteral(" • ") + price;
}
}  // namespace OnlineStoreBooks
