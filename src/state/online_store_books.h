#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "models/firm_profile.h"
#include "models/inventory_item.h"
#include "models/online_order.h"
#include "models/public_storefront.h"
#include "state/record_table.h"

// The online store's computations over the store's views: what the catalogue shows, the texts it
// shares, the test checkout's order and the check an order must pass before it becomes an invoice.
namespace OnlineStoreBooks {
using Items = std::vector<RecordPtr<InventoryItem>>;
// The item with that id in any firm, or none.
using ItemLookup = std::function<RecordPtr<InventoryItem>(const QString& id)>;

inline const QString allCategories = QStringLiteral("All");

// One or two capital letters standing for the firm on its visiting card; "TA" for a blank name.
QString firmMonogram(const QString& name);

// The items shown online, in store order, narrowed by category ("All": any) and search text.
Items catalogueList(const Items& items, const QString& search, const QString& category);
// "All", then the distinct trimmed categories of the items shown online, ascending.
QStringList categoryChips(const Items& items);

// The price the storefront publishes and a customer pays: the online price, else the sale price.
double publishedRate(const InventoryItem& item);

// The text shared on messaging apps: the first 8 catalogue items at their sale price.
QString catalogueText(const FirmProfile& firm, const Items& catalogue, const QString& storeLink);
// The address the firm's customers open: the base address (ending in a slash) and the slug.
QString storeLink(const QString& baseAddress, const QString& slug);

// One entry of the test cart, in the order items were first added.
struct CartEntry {
    QString itemId;
    double qty = 1;
};

// The test checkout's lines and totals. Entries whose item no longer exists are left out and
// counted, so the screen can say so.
struct CheckoutDraft {
    std::vector<DocLineItem> lines;
    double subtotal = 0;
    double deliveryFee = 0;
    double grandTotal = 0;
    int missingItems = 0;
};
CheckoutDraft checkoutDraft(const std::vector<CartEntry>& cart, const ItemLookup& itemById, const FirmProfile& firm);

// The customer order placed through a published storefront: one line per cart entry in the
// storefront's item order, GST added on top of the published price, and the storefront's delivery.
struct Customer {
    QString name, phone, address;
};
OnlineOrder liveOrder(const PublicStorefront& storefront, const std::vector<CartEntry>& cart, const Customer& customer,
                      const DateTime& now);

// What the order button shows: the grand total the live order of this cart will carry, GST on
// top of the published prices and the delivery charge included.
double liveOrderTotal(const PublicStorefront& storefront, const std::vector<CartEntry>& cart);

// The lines with the HSN or SAC code, unit, GST rate and service flag of the firm's own item, as
// the catalogue has them; lines of no item of `firmId` stay as they are. An order placed online
// carries what the storefront published, which need not hold the code the return files under.
std::vector<DocLineItem> asCatalogued(const std::vector<DocLineItem>& lines, const QString& firmId,
                                      const ItemLookup& itemById);

// Whatever in the order disagrees with the firm's own items and prices, one text per finding;
// empty when the order may become a sale invoice. A public order is written by anyone, so every
// line must name an item of `firmId` at its published rate and GST, and every amount must add up.
QStringList orderMismatches(const OnlineOrder& order, const QString& firmId, const ItemLookup& itemById);

// What the cards of the lists say.
// Under an order's customer: "3 items • ₹1,234.50".
QString orderSummary(const OnlineOrder& order);
// Whether the order still offers its conversion into a sale invoice.
bool orderConvertible(const OnlineOrder& order);
// Under a live storefront item's name: "Books • ₹100", the price alone when it has no category.
QString storefrontItemLine(const QString& category, double salePrice);
}  // namespace OnlineStoreBooks
