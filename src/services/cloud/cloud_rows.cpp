/*
 * Turns a snapshot of the saved records into the table writes of a push, and keeps the table lists
 * and key names the other way round for a pull. `pushPlan` walks the snapshot once: small readers
 * pull values out of loosely typed JSON, `recordRow` shapes them into rows, and its local `add`
 * drops repeated rows and empty tables before a write joins the plan. Firms have to be handled
 * before items and online orders, because the slugs worked out for them decide which items are
 * published and which store an order belongs to.
 */
#include "services/cloud/cloud_rows.h"

#include "models/public_storefront.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace CloudRows {
namespace {

// A missing key gives a shared null instead of an error, so callers can copy the result straight
// into a column. The reference points into `record` otherwise, so `record` must outlive it.
const Json& field(const Json& record, const char* key) {
    static const Json null;
    const auto it = record.find(key);
    return it == record.end() ? null : *it;
}

// Only a JSON `true` counts; 1, "true" and null are all false.
bool truthy(const Json& value) { return value.is_boolean() && value.get<bool>(); }

// Anything but a JSON number counts as 0, so a quantity saved as the text "5" is 0 here.
double number(const Json& value) { return value.is_number() ? value.get<double>() : 0.0; }

// A missing key or a value that is not an array gives a shared empty array, so loops over it
// simply run zero times. Like `field`, it returns a reference into the snapshot, not a copy.
const Json& list(const Json& snapshot, const char* key) {
    static const Json empty = Json::array();
    const auto it = snapshot.find(key);
    return it != snapshot.end() && it->is_array() ? *it : empty;
}

// A row of `owner_id`, `id`, then the named columns copied from the record's keys, then `data`.
Json recordRow(const QString& owner, const Json& record, std::initializer_list<std::pair<const char*, const char*>> columns,
               bool withData = true) {
    Json row = Json::object();
    row["owner_id"] = JsonIo::str(owner);
    row["id"] = field(record, "id");
    // A key the record lacks still writes its column, as null. Rows of one table therefore all
    // have the same columns, and a value removed from a record is sent as null rather than left
    // out.
    for (const auto& [column, key] : columns) row[column] = field(record, key);
    if (withData) row["data"] = record;
    return row;
}

// Builds the write of a table whose columns come straight from the record. Entries that are not
// objects are skipped, and owner and id together identify a row. In each pair the column comes
// first and the record's key second.
TableWrite plainTable(const QString& table, const Json& records, const QString& owner,
                      std::initializer_list<std::pair<const char*, const char*>> columns) {
    TableWrite w{table, QStringLiteral("owner_id,id"), {}};
    for (const Json& r : records)
        if (r.is_object()) w.rows.push_back(recordRow(owner, r, columns));
    return w;
}

QString text(const Json& value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

}  // namespace

// `storefronts` and `storefront_items` are not listed, although `pushPlan` writes them too.
const QStringList& ownerTables() {
    static const QStringList tables{"user_settings",     "firms",     "staff_members", "godowns", "parties",
                                    "inventory_items",   "stock_adjustments", "documents", "payments",
                                    "bank_accounts",     "cheques",   "loans",         "cash_adjustments",
                                    "bank_transfers",    "online_orders"};
    return tables;
}

// `pushPlan` writes the result both as the firm's `online_store_slug` and as the key of its
// storefront row, so the two agree.
QString storeSlug(const QString& onlineStoreSlug, const QString& firmName, const QString& ownerId) {
    return PublicStorefront::slugFor(onlineStoreSlug, firmName, ownerId);
}

// The key and table pairs must match those in `pushPlan`, or a list would be pushed to one table
// and pulled from another. The order columns are ones the push fills from the record's `date`.
// Settings are absent because they are a single object, not a list.
const std::vector<PulledList>& pulledLists() {
    static const std::vector<PulledList> lists{
        {"firms", "firms", nullptr},
        {"staff", "staff_members", nullptr},
        {"godowns", "godowns", nullptr},
        {"parties", "parties", nullptr},
        {"items", "inventory_items", nullptr},
        {"stockAdjustments", "stock_adjustments", nullptr},
        {"documents", "documents", "doc_date"},
        {"payments", "payments", "pay_date"},
        {"bankAccounts", "bank_accounts", nullptr},
        {"cheques", "cheques", nullptr},
        {"loans", "loans", nullptr},
        {"cashAdjustments", "cash_adjustments", nullptr},
        {"bankTransfers", "bank_transfers", nullptr},
        {"onlineOrders", "online_orders", "order_date"},
    };
    return lists;
}

// The plan is never empty: even a snapshot without records gives the `user_settings` row.
std::vector<TableWrite> pushPlan(const Json& snapshot, const QString& owner) {
    std::vector<TableWrite> plan;
    // One upsert may not name a row twice (PostgreSQL refuses the whole request), so a row whose
    // conflict key came earlier in the same table is left out.
    auto add = [&plan](TableWrite w) {
        // The key is read from the write's own conflict columns, so it follows `onConflict` when
        // that changes. For `owner_id,id` with owner "u1" and id "a", it is the two dumped values,
        // each ended by \x1f. JSON escapes that character inside strings, so neighbouring values
        // can't run together, and dumping keeps the number 1 apart from the text "1".
        const QStringList keyColumns = w.onConflict.split(QLatin1Char(','));
        std::set<std::string> seen;
        std::vector<Json> rows;
        rows.reserve(w.rows.size());
        for (Json& row : w.rows) {
            std::string key;
            for (const QString& column : keyColumns) key += JsonIo::dump(field(row, column.toUtf8().constData())) + '\x1f';
            // The first row with a key wins and the order of the rest is kept. Rows without an id
            // share the key of a null id, so just one of them per table goes out.
            if (seen.insert(std::move(key)).second) rows.push_back(std::move(row));
        }
        w.rows = std::move(rows);
        if (!w.rows.empty()) plan.push_back(std::move(w));
    };

    // Settings that are missing or not an object become an empty object, so `settings` is never
    // sent as null.
    const Json& settingsField = field(snapshot, "settings");
    const Json settings = settingsField.is_object() ? settingsField : Json::object();
    Json settingsRow = Json::object();
    settingsRow["owner_id"] = JsonIo::str(owner);
    settingsRow["active_firm_id"] = field(settings, "activeFirmId");
    settingsRow["settings"] = settings;
    // The conflict key is the owner alone, which gives each owner one settings row.
    add({QStringLiteral("user_settings"), QStringLiteral("owner_id"), {settingsRow}});

    // `slugs` holds every firm, `storefrontOf` just the firms whose slug was not taken yet. If
    // firms F1 and F2 both come out as "shop", both are in `slugs` but only F1 is in
    // `storefrontOf`: F2's online orders still get "shop" as their store, while its items stay
    // unpublished.
    std::map<QString, QString> slugs;         // firm id -> public slug
    std::map<QString, QString> storefrontOf;  // firm id -> slug of the storefront row written for it
    std::set<QString> slugsTaken;
    TableWrite firms{QStringLiteral("firms"), QStringLiteral("owner_id,id"), {}};
    TableWrite storefronts{QStringLiteral("storefronts"), QStringLiteral("slug"), {}};
    for (const Json& f : list(snapshot, "firms")) {
        if (!f.is_object()) continue;
        const QString slug = storeSlug(text(field(f, "onlineStoreSlug")), text(field(f, "name")), owner);
        slugs[text(field(f, "id"))] = slug;
        Json row = recordRow(owner, f,
                             {{"name", "name"}, {"business_type", "businessType"}, {"email", "email"}, {"phone", "phone"},
                              {"gstin", "gstin"}, {"state", "state"}, {"state_code", "stateCode"}, {"upi_id", "upiId"}},
                             false);
        // The computed slug goes into the column, while `data` keeps whatever the firm's record
        // holds. That is why `recordRow` is called without data here and the remaining columns are
        // added by hand.
        row["online_store_slug"] = JsonIo::str(slug);
        row["enable_online_store"] = field(f, "enableOnlineStore");
        row["data"] = f;
        firms.rows.push_back(std::move(row));

        // A slug an earlier firm already has stays that firm's storefront; this firm's items are
        // not published under it.
        if (!slugsTaken.insert(slug).second) continue;
        storefrontOf[text(field(f, "id"))] = slug;
        Json front = Json::object();
        front["slug"] = JsonIo::str(slug);
        front["owner_id"] = JsonIo::str(owner);
        front["firm_id"] = field(f, "id");
        front["business_name"] = field(f, "name");
        front["tagline"] = field(f, "tagline");
        front["description"] = field(f, "onlineStoreDescription");
        front["phone"] = field(f, "phone");
        front["upi_id"] = field(f, "upiId");
        front["min_order"] = field(f, "onlineStoreMinOrder");
        front["delivery_charge"] = field(f, "onlineStoreDeliveryCharge");
        // The storefront row is written even when the store is switched off, so switching it off
        // reaches the cloud as false. A missing flag also becomes false here, whereas the firm's
        // own row copies it as it is.
        front["is_active"] = truthy(field(f, "enableOnlineStore"));
        storefronts.rows.push_back(std::move(front));
    }
    add(std::move(firms));
    // Storefronts conflict on the slug alone, not on owner and id, which is why the loop above
    // lets each slug through once.
    add(std::move(storefronts));

    add(plainTable(QStringLiteral("staff_members"), list(snapshot, "staff"), owner,
                   {{"name", "name"}, {"role", "role"}, {"is_active", "isActive"}}));
    add(plainTable(QStringLiteral("godowns"), list(snapshot, "godowns"), owner,
                   {{"firm_id", "firmId"}, {"name", "name"}, {"is_default", "isDefault"}}));
    add(plainTable(QStringLiteral("parties"), list(snapshot, "parties"), owner,
                   {{"firm_id", "firmId"}, {"name", "name"}, {"party_group", "group"}, {"phone", "phone"},
                    {"gstin", "gstin"}, {"state", "state"}, {"opening_balance", "openingBalance"}}));
    // The same list feeds two tables: the full records for the owner, and below a reduced row for
    // each item shown online.
    const Json& items = list(snapshot, "items");
    add(plainTable(QStringLiteral("inventory_items"), items, owner,
                   {{"firm_id", "firmId"}, {"name", "name"}, {"item_code", "itemCode"}, {"barcode", "barcode"},
                    {"category", "category"}, {"sale_price", "salePrice"}, {"purchase_price", "purchasePrice"},
                    {"gst_rate", "gstRate"}, {"current_stock", "currentStock"}, {"online_visible", "onlineVisible"}}));

    // An item is published only if it is marked visible and its firm has a storefront row in this
    // push. Whether that store is switched on isn't checked here; the storefront row's `is_active`
    // carries that.
    TableWrite published{QStringLiteral("storefront_items"), QStringLiteral("owner_id,id"), {}};
    for (const Json& item : items) {
        if (!item.is_object() || !truthy(field(item, "onlineVisible"))) continue;
        const auto slug = storefrontOf.find(text(field(item, "firmId")));
        if (slug == storefrontOf.end()) continue;
        // No `data` column: these rows are what the public reads, so the purchase price and the
        // exact stock count stay out of them.
        Json row = recordRow(owner, item, {{"firm_id", "firmId"}}, false);
        row["store_slug"] = JsonIo::str(slug->second);
        row["name"] = field(item, "name");
        row["category"] = field(item, "category");
        row["item_code"] = field(item, "itemCode");
        row["unit"] = field(item, "baseUnit");
        // Any numeric online price wins, even 0. With an online price of 90 and a sale price of
        // 100 the row gets 90; with a null online price it gets 100.
        const Json& online = field(item, "onlinePrice");
        row["sale_price"] = online.is_number() ? online : field(item, "salePrice");
        row["gst_rate"] = field(item, "gstRate");
        // A service is in stock whatever its count. For other items a stock of 0.5 is in stock,
        // while 0, -2 or a missing count is not.
        row["in_stock"] = truthy(field(item, "isService")) || number(field(item, "currentStock")) > 0;
        published.rows.push_back(std::move(row));
    }
    add(std::move(published));

    add(plainTable(QStringLiteral("stock_adjustments"), list(snapshot, "stockAdjustments"), owner,
                   {{"firm_id", "firmId"}, {"item_id", "itemId"}, {"adj_type", "type"}, {"qty", "qty"}, {"adj_date", "date"}}));
    add(plainTable(QStringLiteral("documents"), list(snapshot, "documents"), owner,
                   {{"firm_id", "firmId"}, {"doc_number", "docNumber"}, {"doc_type", "docType"}, {"doc_date", "date"},
                    {"party_id", "partyId"}, {"party_name", "partyName"}, {"grand_total", "grandTotal"},
                    {"paid_amount", "paidAmount"}, {"payment_mode", "paymentMode"}, {"status", "status"}}));
    add(plainTable(QStringLiteral("payments"), list(snapshot, "payments"), owner,
                   {{"firm_id", "firmId"}, {"party_id", "partyId"}, {"payment_type", "type"}, {"amount", "amount"},
                    {"payment_mode", "paymentMode"}, {"pay_date", "date"}}));
    add(plainTable(QStringLiteral("bank_accounts"), list(snapshot, "bankAccounts"), owner,
                   {{"firm_id", "firmId"}, {"account_name", "accountName"}, {"opening_balance", "openingBalance"}}));
    // The cheque's date column is filled from `issueDate`, unlike the other dated tables, which
    // take `date`.
    add(plainTable(QStringLiteral("cheques"), list(snapshot, "cheques"), owner,
                   {{"firm_id", "firmId"}, {"party_id", "partyId"}, {"status", "status"}, {"amount", "amount"},
                    {"cheque_date", "issueDate"}}));
    add(plainTable(QStringLiteral("loans"), list(snapshot, "loans"), owner,
                   {{"firm_id", "firmId"}, {"lender_name", "lenderName"}, {"principal_amount", "principalAmount"}}));
    add(plainTable(QStringLiteral("cash_adjustments"), list(snapshot, "cashAdjustments"), owner,
                   {{"firm_id", "firmId"}, {"adj_type", "type"}, {"amount", "amount"}, {"adj_date", "date"}}));
    add(plainTable(QStringLiteral("bank_transfers"), list(snapshot, "bankTransfers"), owner,
                   {{"firm_id", "firmId"}, {"from_account_id", "fromAccountId"}, {"to_account_id", "toAccountId"},
                    {"amount", "amount"}, {"transfer_date", "date"}}));

    TableWrite orders{QStringLiteral("online_orders"), QStringLiteral("owner_id,id"), {}};
    for (const Json& o : list(snapshot, "onlineOrders")) {
        if (!o.is_object()) continue;
        // Looked up in `slugs`, not `storefrontOf`, so orders of a firm that shares another's slug
        // are still pushed. An order whose firm isn't in the snapshot is left out.
        const auto slug = slugs.find(text(field(o, "firmId")));
        if (slug == slugs.end()) continue;
        Json row = recordRow(owner, o, {{"firm_id", "firmId"}}, false);
        row["store_slug"] = JsonIo::str(slug->second);
        for (const auto& [column, key] : {std::pair{"order_number", "orderNumber"}, {"customer_name", "customerName"},
                                          {"customer_phone", "customerPhone"}, {"customer_address", "customerAddress"},
                                          {"subtotal", "subtotal"}, {"delivery_fee", "deliveryFee"},
                                          {"grand_total", "grandTotal"}, {"status", "status"}, {"order_date", "date"}})
            row[column] = field(o, key);
        // The whole record goes along, so fields without a column of their own are kept as well.
        row["data"] = o;
        orders.rows.push_back(std::move(row));
    }
    add(std::move(orders));
    return plan;
}

}  // namespace CloudRows
