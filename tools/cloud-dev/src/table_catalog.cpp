/*
 * Describes the database tables as fixed data: their columns with PostgreSQL short types, their
 * primary keys and an owner flag. The list is built on the first call of tables() and is read-only
 * from then on. A caller finds a table by name with find(), then checks column names through
 * TableSpec::column(); in both lookups a null pointer means the name is not in the catalogue.
 * Names passed to quoted() must come from these entries, since it adds quotes and checks nothing.
 */
#include "table_catalog.h"

// Compares exactly, so "Phone" does not match "phone". The pointer aims into this spec's own
// vector and lasts no longer than the spec; for specs out of TableCatalog::tables() that is the
// whole run. hasColumn() relies on the null result.
const ColumnSpec* TableSpec::column(const QString& columnName) const {
    for (const auto& c : columns)
        if (c.name == columnName) return &c;
    return nullptr;
}

// Keeps the declaration order, so name i belongs to columns[i].
QStringList TableSpec::columnNames() const {
    QStringList names;
    for (const auto& c : columns) names << c.name;
    return names;
}

namespace {
// Turns literal pairs into owned strings, name first and type second. Both halves are plain text,
// so a swapped pair still compiles and then makes lookups by column name miss.
std::vector<ColumnSpec> cols(std::initializer_list<std::pair<const char*, const char*>> list) {
    std::vector<ColumnSpec> out;
    for (const auto& [name, type] : list) out.push_back({QString::fromLatin1(name), QString::fromLatin1(type)});
    return out;
}

// The braces fill TableSpec in member order: name, columns, primaryKey, ownerScoped. An entry that
// stops after the key keeps ownerScoped at its default of true.
std::vector<TableSpec> build() {
    // For tables whose id is unique within one owner: two owners may both hold a row "doc_1", so
    // it takes both parts to name one row.
    const QStringList ownerAndId{"owner_id", "id"};
    std::vector<TableSpec> t;
    // The owner alone is the key, which allows one settings row per owner; there is no id column.
    t.push_back({"user_settings", cols({{"owner_id", "uuid"}, {"active_firm_id", "text"}, {"settings", "json"}}),
                 {"owner_id"}});
    t.push_back({"firms",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"name", "text"}, {"business_type", "text"},
                       {"email", "text"}, {"phone", "text"}, {"gstin", "text"}, {"state", "text"},
                       {"state_code", "text"}, {"upi_id", "text"}, {"online_store_slug", "text"},
                       {"enable_online_store", "bool"}, {"data", "json"}}),
                 ownerAndId});
    // The slug alone is the key, so a slug used by one owner is not free for another, and owner_id
    // is an ordinary column here. The trailing false switches ownerScoped off.
    t.push_back({"storefronts",
                 cols({{"slug", "text"}, {"owner_id", "uuid"}, {"firm_id", "text"}, {"business_name", "text"},
                       {"tagline", "text"}, {"description", "text"}, {"phone", "text"}, {"upi_id", "text"},
                       {"min_order", "float8"}, {"delivery_charge", "float8"}, {"is_active", "bool"}}),
                 {"slug"}, false});
    t.push_back({"staff_members",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"name", "text"}, {"role", "text"},
                       {"is_active", "bool"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"godowns",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"name", "text"},
                       {"is_default", "bool"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"parties",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"name", "text"},
                       {"party_group", "text"}, {"phone", "text"}, {"gstin", "text"}, {"state", "text"},
                       {"opening_balance", "float8"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"inventory_items",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"name", "text"},
                       {"item_code", "text"}, {"barcode", "text"}, {"category", "text"}, {"sale_price", "float8"},
                       {"purchase_price", "float8"}, {"gst_rate", "float8"}, {"current_stock", "float8"},
                       {"online_visible", "bool"}, {"data", "json"}}),
                 ownerAndId});
    // Keyed per owner like its neighbours, yet not ownerScoped. The shape of the key therefore
    // does not tell the two kinds of table apart; test the flag.
    t.push_back({"storefront_items",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"store_slug", "text"},
                       {"name", "text"}, {"category", "text"}, {"item_code", "text"}, {"unit", "text"},
                       {"sale_price", "float8"}, {"gst_rate", "float8"}, {"in_stock", "bool"}}),
                 ownerAndId, false});
    t.push_back({"stock_adjustments",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"item_id", "text"},
                       {"adj_type", "text"}, {"qty", "float8"}, {"adj_date", "text"}, {"data", "json"}}),
                 ownerAndId});
    // Dates are declared as text here and in the other tables, so comparing or sorting them
    // follows string order.
    t.push_back({"documents",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"doc_number", "text"},
                       {"doc_type", "text"}, {"doc_date", "text"}, {"party_id", "text"}, {"party_name", "text"},
                       {"grand_total", "float8"}, {"paid_amount", "float8"}, {"payment_mode", "text"},
                       {"status", "text"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"payments",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"party_id", "text"},
                       {"payment_type", "text"}, {"amount", "float8"}, {"payment_mode", "text"},
                       {"pay_date", "text"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"bank_accounts",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"account_name", "text"},
                       {"opening_balance", "float8"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"cheques",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"party_id", "text"},
                       {"status", "text"}, {"amount", "float8"}, {"cheque_date", "text"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"loans",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"lender_name", "text"},
                       {"principal_amount", "float8"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"cash_adjustments",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"adj_type", "text"},
                       {"amount", "float8"}, {"adj_date", "text"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"bank_transfers",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"from_account_id", "text"},
                       {"to_account_id", "text"}, {"amount", "float8"}, {"transfer_date", "text"}, {"data", "json"}}),
                 ownerAndId});
    t.push_back({"online_orders",
                 cols({{"owner_id", "uuid"}, {"id", "text"}, {"firm_id", "text"}, {"store_slug", "text"},
                       {"order_number", "text"}, {"customer_name", "text"}, {"customer_phone", "text"},
                       {"customer_address", "text"}, {"subtotal", "float8"}, {"delivery_fee", "float8"},
                       {"grand_total", "float8"}, {"status", "text"}, {"order_date", "text"}, {"data", "json"}}),
                 ownerAndId});
    return t;
}
}  // namespace

namespace TableCatalog {
// The local static is built once, even if several threads make the first call together. It is
// never changed afterwards, which is what keeps the pointers from find() valid.
const std::vector<TableSpec>& tables() {
    static const std::vector<TableSpec> all = build();
    return all;
}

// A linear scan with exact comparison; the result points into the shared list and must not be
// deleted.
const TableSpec* find(const QString& name) {
    for (const auto& t : tables())
        if (t.name == name) return &t;
    return nullptr;
}

// doc_date becomes "doc_date" with the quotes included. A quote inside the name would not be
// doubled, hence the need for catalogue names.
QString quoted(const QString& identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }
}  // namespace TableCatalog
