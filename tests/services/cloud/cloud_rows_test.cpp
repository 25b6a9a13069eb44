/*
 * Checks how a snapshot of the books becomes the rows of an upsert, by calling the CloudRows
 * functions and reading what they return, with no server involved. The first part tests the shop
 * slug by itself. The second builds small snapshots, turns them into a push plan and looks up
 * single tables in it. The two meet in the plan, where the derived slug ties a firm, its
 * storefront and its published items together.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "services/cloud/cloud_rows.h"

namespace {

// One call of storeSlug and its result. The name is free prose, which the generator below turns
// into a valid test name.
struct SlugCase {
    const char* name;
    const char* slug;
    const char* firmName;
    const char* owner;
    const char* expected;
};
std::ostream& operator<<(std::ostream& os, const SlugCase& c) { return os << c.name; }

class StoreSlug : public ::testing::TestWithParam<SlugCase> {};

// The texts are compared as UTF-8, so the expected value can stay a plain C string.
TEST_P(StoreSlug, IsLowerCaseHyphenatedWithTheOwnerSuffix) {
    const auto& c = GetParam();
    EXPECT_EQ(CloudRows::storeSlug(c.slug, c.firmName, c.owner).toStdString(), c.expected);
}

// The suffix is the first six characters of the owner id, without hyphens and in lower case:
// AB12-CD34-EF56 gives ab12cd, and an id of five characters gives none. The name x shows that a
// usable slug wins over the name, since a single letter would lead to the default.
INSTANTIATE_TEST_SUITE_P(Rows, StoreSlug, ::testing::Values(
    SlugCase{"punctuation runs become one hyphen", "  --My  Shop!!  ", "x", "", "my-shop"},
    SlugCase{"owner suffix without hyphens", "--My  Shop!!", "x", "AB12-CD34-EF56", "my-shop-ab12cd"},
    SlugCase{"suffix already there is kept once", "my-shop-ab12cd", "x", "AB12-CD34-EF56", "my-shop-ab12cd"},
    SlugCase{"owner id of five adds nothing", "my-shop", "x", "ab123", "my-shop"},
    SlugCase{"blank slug takes the name", "", "Sri Balaji Books", "4f9c21ab-0000-4000-8000-000000000000", "sri-balaji-books-4f9c21"},
    SlugCase{"one letter gives the default", "", "A", "", "tamber-lo-store"},
    SlugCase{"two letters are enough", "", "Om", "", "om"},
    SlugCase{"Indian script only gives the default", "", "\xe0\xb0\xb6\xe0\xb1\x8d\xe0\xb0\xb0\xe0\xb1\x80", "", "tamber-lo-store"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "two letters
        // are enough" becomes two_letters_are_enough. Two case names must not become equal by
        // this. The cast is needed because isalnum is undefined for a negative char.
        std::string n = info.param.name;
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Returns null when the plan has no entry for the table, which a test below uses to show that
// nothing is sent. The pointer leads into the plan, so the plan must outlive it and must not be a
// temporary.
const CloudRows::TableWrite* tableOf(const std::vector<CloudRows::TableWrite>& plan, const char* table) {
    for (const auto& w : plan)
        if (w.table == QLatin1String(table)) return &w;
    return nullptr;
}

// Lists that are not given here, such as documents, are missing from the snapshot altogether, not
// present and empty.
Json snapshotFor(Json firms, Json items, Json orders) {
    Json s = Json::object();
    s["settings"] = Json{{"activeFirmId", "firm_1"}};
    s["firms"] = std::move(firms);
    s["items"] = std::move(items);
    s["onlineOrders"] = std::move(orders);
    return s;
}

// Its first six characters, 4f9c21, are the suffix expected on the slugs below.
const char* kOwner = "4f9c21ab-1111-4222-8333-444455556666";

}  // namespace

TEST(Rows, StorefrontItemsTakeTheOnlinePriceAndStockRule) {
    // The empty slug forces one to be derived from the name, and the shop is switched off to show
    // that its storefront row is written all the same.
    const Json firm = Json{{"id", "firm_1"}, {"name", "Sri Balaji Books"}, {"onlineStoreSlug", ""}, {"enableOnlineStore", false}};
    // Each item settles one rule. it_online sells at 120 and not 150, it_service has a null online
    // price and falls back to 50, and it_empty has no stock. it_hidden and it_stray must not
    // appear, so the published rows 0 to 2 are the first three items in this order.
    const Json items = Json::array({
        Json{{"id", "it_online"}, {"firmId", "firm_1"}, {"onlineVisible", true}, {"salePrice", 150.0}, {"onlinePrice", 120.0},
             {"isService", false}, {"currentStock", 3.0}},
        Json{{"id", "it_service"}, {"firmId", "firm_1"}, {"onlineVisible", true}, {"salePrice", 50.0}, {"onlinePrice", nullptr},
             {"isService", true}, {"currentStock", 0.0}},
        Json{{"id", "it_empty"}, {"firmId", "firm_1"}, {"onlineVisible", true}, {"salePrice", 5.0}, {"isService", false}, {"currentStock", 0.0}},
        Json{{"id", "it_hidden"}, {"firmId", "firm_1"}, {"onlineVisible", false}, {"salePrice", 5.0}},
        Json{{"id", "it_stray"}, {"firmId", "firm_gone"}, {"onlineVisible", true}, {"salePrice", 5.0}},
    });
    const Json orders = Json::array({Json{{"id", "ord_1"}, {"firmId", "firm_1"}}, Json{{"id", "ord_stray"}, {"firmId", "firm_gone"}}});
    const auto plan = CloudRows::pushPlan(snapshotFor(Json::array({firm}), items, orders), kOwner);

    const auto* inventory = tableOf(plan, "inventory_items");
    ASSERT_TRUE(inventory);
    // The inventory row keeps the ordinary price of 150; the online price replaces it only in the
    // storefront row.
    EXPECT_EQ(inventory->rows[0]["sale_price"], 150.0);
    const auto* published = tableOf(plan, "storefront_items");
    ASSERT_TRUE(published);
    ASSERT_EQ(published->rows.size(), 3u) << "hidden items and items of unknown firms are not published";
    EXPECT_EQ(published->rows[0]["sale_price"], 120.0);
    EXPECT_EQ(published->rows[0]["in_stock"], true);
    EXPECT_EQ(published->rows[1]["sale_price"], 50.0);
    EXPECT_EQ(published->rows[1]["in_stock"], true) << "a service is always in stock";
    EXPECT_EQ(published->rows[2]["in_stock"], false);
    EXPECT_EQ(published->rows[0]["store_slug"], "sri-balaji-books-4f9c21");

    const auto* firms = tableOf(plan, "firms");
    ASSERT_TRUE(firms);
    // The derived slug goes into the column, while the record stored under data keeps its empty
    // one.
    EXPECT_EQ(firms->rows[0]["online_store_slug"], "sri-balaji-books-4f9c21");
    EXPECT_EQ(firms->rows[0]["data"]["onlineStoreSlug"], "") << "the record itself is pushed unchanged";
    const auto* fronts = tableOf(plan, "storefronts");
    ASSERT_TRUE(fronts);
    EXPECT_EQ(fronts->onConflict, "slug");
    EXPECT_EQ(fronts->rows[0]["is_active"], false) << "a shop switched off still has its row";
    const auto* ordered = tableOf(plan, "online_orders");
    ASSERT_TRUE(ordered);
    ASSERT_EQ(ordered->rows.size(), 1u);
    EXPECT_EQ(ordered->rows[0]["id"], "ord_1");
    EXPECT_EQ(tableOf(plan, "user_settings")->onConflict, "owner_id");
    EXPECT_EQ(tableOf(plan, "documents"), nullptr) << "no rows, no request";
}

TEST(Rows, NoTableEverNamesOneConflictKeyTwice) {
    // Two firms on one slug, and one record listed twice: PostgreSQL refuses an upsert that
    // touches a row twice, which would stop this table and every later one.
    const Json firms = Json::array({Json{{"id", "firm_1"}, {"name", "Sri Balaji Books"}, {"onlineStoreSlug", "tamberlo-store"}},
                                    Json{{"id", "firm_2"}, {"name", "Second Branch"}, {"onlineStoreSlug", "tamberlo-store"}}});
    const Json items = Json::array({Json{{"id", "it_1"}, {"firmId", "firm_1"}, {"onlineVisible", true}, {"salePrice", 10.0}},
                                    Json{{"id", "it_2"}, {"firmId", "firm_2"}, {"onlineVisible", true}, {"salePrice", 20.0}}});
    const Json orders = Json::array({Json{{"id", "ord_2"}, {"firmId", "firm_2"}}});
    Json snapshot = snapshotFor(firms, items, orders);
    // The two records share an id but differ in name, so comparing whole records would not find
    // the duplicate; only the conflict key does.
    snapshot["parties"] = Json::array({Json{{"id", "p_1"}, {"name", "Meera"}}, Json{{"id", "p_1"}, {"name", "Meera again"}}});
    const auto plan = CloudRows::pushPlan(snapshot, kOwner);

    // Builds each row's key from the columns listed in onConflict, as JSON text with a bar after
    // each. With the single column slug, a storefront's key is "tamberlo-store-4f9c21" in quotes
    // and then the bar. A column missing from a row counts as null, so two rows that both lack it
    // would clash too.
    for (const auto& w : plan) {
        std::set<std::string> keys;
        for (const Json& row : w.rows) {
            std::string key;
            for (const QString& column : w.onConflict.split(',')) key += row.value(column.toStdString(), Json()).dump() + "|";
            EXPECT_TRUE(keys.insert(key).second) << w.table.toStdString() << " names " << key << " twice";
        }
    }
    // The loop above would also pass on an empty plan, so from here on each table must be there
    // with its expected number of rows.
    ASSERT_TRUE(tableOf(plan, "firms"));
    EXPECT_EQ(tableOf(plan, "firms")->rows.size(), 2u) << "both firms are still written";
    const auto* fronts = tableOf(plan, "storefronts");
    ASSERT_TRUE(fronts);
    ASSERT_EQ(fronts->rows.size(), 1u);
    // The order of the firms in the snapshot decides who keeps a shared slug.
    EXPECT_EQ(fronts->rows[0]["firm_id"], "firm_1") << "the slug stays the first firm's storefront";
    const auto* published = tableOf(plan, "storefront_items");
    ASSERT_TRUE(published);
    ASSERT_EQ(published->rows.size(), 1u) << "the other firm's items are not shown in that storefront";
    EXPECT_EQ(published->rows[0]["id"], "it_1");
    ASSERT_TRUE(tableOf(plan, "online_orders"));
    EXPECT_EQ(tableOf(plan, "online_orders")->rows.size(), 1u) << "orders are the owner's records and still go up";
    ASSERT_TRUE(tableOf(plan, "parties"));
    EXPECT_EQ(tableOf(plan, "parties")->rows.size(), 1u);
}
