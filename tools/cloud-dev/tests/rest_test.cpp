/*
 * Exercises an HTTP data service from the outside: rows go in through upsert or rest under one
 * account's token, then come back through the same token, another account's token or none, and
 * both status codes and stored rows are checked. Tests stay apart by signing up fresh accounts and
 * drawing fresh slugs, not by cleaning up, so fixed ids such as doc_1 can recur because they are
 * keyed together with owner_id. Setup writes use ASSERT, since the later expectations mean nothing
 * without the rows. Two parameterised suites run one body over a table of conflict keys and of
 * order conditions, and the closing tests use hook to read the request log and to inject a
 * failure.
 */
#include <gtest/gtest.h>

#include "cloud_dev_client.h"

namespace {
// Percent-encodes a filter value so that spaces, quotes, semicolons and equals signs reach the
// server as data and not as URL syntax: "id;drop table x" becomes "id%3Bdrop%20table%20x". The
// encoded bytes are plain ASCII, so the Latin-1 conversion loses nothing.
QString q(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// The business name and the delivery charge of 40 are asserted by the storefront tests below, so
// change them together.
Json storefrontRow(const Account& owner, const QString& slug, bool active) {
    return Json{{"slug", slug.toStdString()}, {"owner_id", owner.id.toStdString()}, {"firm_id", "firm_1"},
                {"business_name", "Sri Balaji Books"}, {"tagline", ""}, {"description", ""}, {"phone", ""},
                {"upi_id", ""}, {"min_order", 0}, {"delivery_charge", 40}, {"is_active", active}};
}

// Amounts are kept consistent: 236 subtotal plus 40 delivery gives the 276 total.
Json orderRow(const QString& owner, const QString& slug, const QString& id, const QString& status = "pending") {
    // The id, firm and status appear both inside data and as columns; both copies come from the
    // same arguments so that they agree.
    Json data{{"id", id.toStdString()}, {"firmId", "firm_1"}, {"status", status.toStdString()}};
    return Json{{"owner_id", owner.toStdString()}, {"id", id.toStdString()}, {"firm_id", "firm_1"},
                {"store_slug", slug.toStdString()}, {"order_number", "WEB-12345"}, {"customer_name", "Meera"},
                {"customer_phone", ""}, {"customer_address", ""}, {"subtotal", 236.0}, {"delivery_fee", 40},
                {"grand_total", 276.0}, {"status", status.toStdString()}, {"order_date", "2024-03-01T10:00:00.000"},
                {"data", data}};
}

// Takes the part of a generated address before the @ and lowercases it. Storefronts conflict on
// slug alone, without the owner, so a slug reused by another account would be refused with 403
// instead of creating a row.
QString uniqueSlug(const QString& tag) { return uniqueEmail(tag).section('@', 0, 0).toLower(); }
}  // namespace

TEST(OwnerScoping, ReadNeverShowsAnotherOwnersRows) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("reader-a"), b = signUp("reader-b");
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken,
                     Json::array({documentRow(a.id, "doc_1", Json{{"n", 1}})})).status, 201);
    // Asking for another owner's rows by id is not an error: the expected answer is 200 with an
    // empty array.
    const HttpResult asked = rest("GET", "documents?select=data&owner_id=eq." + a.id, b.accessToken);
    EXPECT_EQ(asked.status, 200);
    EXPECT_EQ(asked.json(), Json::array());
    // With no owner filter in the query, only the caller's token can narrow the result.
    const HttpResult unfiltered = rest("GET", "documents?select=id", b.accessToken);
    EXPECT_EQ(unfiltered.json(), Json::array());
    // Shows that the row does exist, so the empty answers above come from scoping and not from a
    // failed write.
    EXPECT_EQ(rest("GET", "documents?select=id", a.accessToken).json().size(), 1u);
}

TEST(OwnerScoping, UpsertCannotOverwriteAnotherOwnersRow) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("writer-a"), b = signUp("writer-b");
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_1", Json{{"v", "a"}})})).status, 201);
    // The payload names the first account as owner, so its key matches the stored row, while the
    // token belongs to the second account. Code 42501 is PostgreSQL's insufficient_privilege.
    const HttpResult hijack = upsert("documents", "owner_id,id", b.accessToken, Json::array({documentRow(a.id, "doc_1", Json{{"v", "b"}})}));
    EXPECT_EQ(hijack.status, 403);
    EXPECT_EQ(hijack.json()["code"], "42501");
    // Rereads as the owner, because a refusal status alone would not show that the stored value is
    // still "a".
    EXPECT_EQ(rest("GET", "documents?select=data&id=eq.doc_1", a.accessToken).json(),
              Json::array({Json{{"data", Json{{"v", "a"}}}}}));
}

TEST(OwnerScoping, DeleteCannotRemoveAnotherOwnersRow) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("deleter-a"), b = signUp("deleter-b");
    ASSERT_EQ(upsert("inventory_items", "owner_id,id", a.accessToken,
                     Json::array({Json{{"owner_id", a.id.toStdString()}, {"id", "it_1"}, {"data", Json::object()}}})).status, 201);
    // A delete that matches no visible row still answers 204, so the status proves nothing by
    // itself and the owner's row count is read afterwards.
    EXPECT_EQ(rest("DELETE", "inventory_items?owner_id=eq." + a.id + "&id=eq.it_1", b.accessToken).status, 204);
    EXPECT_EQ(rest("GET", "inventory_items?select=id", a.accessToken).json().size(), 1u);
    // The same request under the owner's token gives the same 204, but this time the count drops
    // from 1 to 0.
    EXPECT_EQ(rest("DELETE", "inventory_items?owner_id=eq." + a.id + "&id=eq.it_1", a.accessToken).status, 204);
    EXPECT_EQ(rest("GET", "inventory_items?select=id", a.accessToken).json().size(), 0u);
}

TEST(RestShape, DeleteWithoutFilterIsRefused) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("nofilter");
    ASSERT_EQ(upsert("parties", "owner_id,id", a.accessToken,
                     Json::array({Json{{"owner_id", a.id.toStdString()}, {"id", "p_1"}, {"data", Json::object()}}})).status, 201);
    // With no filter this would address the caller's whole table. It must fail with 400, and the
    // read at the end confirms that the row survived.
    const HttpResult r = rest("DELETE", "parties", a.accessToken);
    EXPECT_EQ(r.status, 400);
    const Json body = r.json();
    EXPECT_EQ(body["code"], "21000");
    // Only the presence of the four fields is required; a null value passes.
    for (const char* key : {"code", "details", "hint", "message"}) EXPECT_TRUE(body.contains(key)) << key;
    EXPECT_EQ(rest("GET", "parties?select=id", a.accessToken).json().size(), 1u);
}

TEST(RestShape, UnknownColumnAndTableAreRefusedNotPasted) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("columns");
    // JSON keys become column names, so the hostile text sits in a key, with a double quote that
    // would end a quoted SQL identifier. The expected PGRST204 is PostgREST's code for an unknown
    // column.
    const HttpResult badColumn = upsert("documents", "owner_id,id", a.accessToken,
                                        Json::array({Json{{"owner_id", a.id.toStdString()}, {"id", "d"}, {"data\"; drop table documents; --", 1}}}));
    EXPECT_EQ(badColumn.status, 400);
    EXPECT_EQ(badColumn.json()["code"], "PGRST204");
    EXPECT_EQ(rest("GET", "documents?select=id&order=" + q("id;drop table x"), a.accessToken).status, 400);
    // pg_authid is a real PostgreSQL catalog table, yet it must look like a missing one.
    EXPECT_EQ(rest("GET", "pg_authid?select=*", a.accessToken).status, 404);
    EXPECT_EQ(rest("GET", "documents?select=id&id=" + q("eq.x' or '1'='1"), a.accessToken).json(), Json::array());
}

TEST(RestShape, OrdersDescendingWithRowsWithoutDateLastAndLimits) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("order");
    // The rows are sent as old, none, new, which matches neither order expected below, so
    // returning them in insertion order would fail the test.
    Json rows = Json::array({documentRow(a.id, "doc_old", Json{{"k", "old"}}, "2024-01-01T09:00:00.000"),
                             documentRow(a.id, "doc_none", Json{{"k", "none"}}),
                             documentRow(a.id, "doc_new", Json{{"k", "new"}}, "2024-02-01T09:00:00.000")});
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, rows).status, 201);
    const Json got = rest("GET", "documents?select=data&owner_id=eq." + a.id + "&order=doc_date.desc.nullslast", a.accessToken).json();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]["data"]["k"], "new");
    EXPECT_EQ(got[1]["data"]["k"], "old");
    EXPECT_EQ(got[2]["data"]["k"], "none");
    // The limit must apply after sorting: ascending with nulls first gives none, old, new, and the
    // first of these is doc_none.
    EXPECT_EQ(rest("GET", "documents?select=id&order=doc_date.asc.nullsfirst&limit=1", a.accessToken).json(),
              Json::array({Json{{"id", "doc_none"}}}));
}

TEST(RestShape, KeyOrderOfDataIsKeptExactly) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("keyorder");
    // Written as raw text so that the test controls every byte: keys out of alphabetical order, a
    // trailing .0, a nested null, a non-ASCII character and escaped quotes and backslashes.
    const QByteArray data = R"({"zeta":1,"alpha":1000.0,"mid":{"y":[3,1,2],"b":null},"a":"₹ O'Brien \\ \"q\""})";
    const QByteArray body = R"([{"owner_id":")" + a.id.toLatin1() + R"(","id":"doc_k","data":)" + data + "}]";
    const CloudDevEnv& env = CloudDevEnv::get();
    // Goes through httpSend with a hand-built body so that the text is sent as it stands. The
    // headers and on_conflict that make this a merging write therefore have to be spelled out
    // here.
    const HttpResult put = httpSend("POST", env.url + "/rest/v1/documents?on_conflict=owner_id,id",
                                    {{"apikey", env.anonKey.toLatin1()}, {"Authorization", "Bearer " + a.accessToken},
                                     {"Prefer", "resolution=merge-duplicates"}},
                                    body);
    ASSERT_EQ(put.status, 201) << put.body.toStdString();
    const HttpResult got = rest("GET", "documents?select=data&id=eq.doc_k", a.accessToken);
    // Compares bytes, not parsed values, because parsed comparison could hide reordered keys or
    // 1000.0 turned into 1000. Added whitespace inside data would also fail.
    EXPECT_TRUE(got.body.contains(data)) << got.body.toStdString();
}

TEST(RestShape, SingleObjectAcceptGivesObjectOr406) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("single");
    // This media type asks for one bare object in place of an array.
    const Headers object{{"Accept", "application/vnd.pgrst.object+json"}};
    // Must run before the settings are written: with zero rows there is no single object to
    // return, hence 406.
    EXPECT_EQ(rest("GET", "user_settings?select=settings&owner_id=eq." + a.id, a.accessToken, nullptr, object).status, 406);
    ASSERT_EQ(upsert("user_settings", "owner_id", a.accessToken,
                     Json::array({Json{{"owner_id", a.id.toStdString()}, {"active_firm_id", "firm_1"}, {"settings", Json{{"themeMode", "dark"}}}}})).status,
              201);
    const HttpResult one = rest("GET", "user_settings?select=settings&owner_id=eq." + a.id, a.accessToken, nullptr, object);
    EXPECT_EQ(one.status, 200);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(one.json(), (Json{{"settings", Json{{"themeMode", "dark"}}}}));
}

// One table and its conflict key. Successive calls to row for one account must give the same key
// columns and differ only in readColumn, which carries the value; otherwise the second write would
// add a row.
struct ConflictCase {
    // Becomes part of the generated test name, so it must be unique in the suite and use only
    // letters, digits and underscores.
    const char* name;
    const char* table;
    const char* onConflict;
    std::function<Json(const Account&, const QString& value)> row;
    const char* readColumn;
};
// GoogleTest prints parameters through this operator; without it a failure would show the struct's
// raw bytes.
std::ostream& operator<<(std::ostream& os, const ConflictCase& c) { return os << c.name; }

class UpsertConflictTarget : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(UpsertConflictTarget, SecondWriteReplacesTheRowInsteadOfAddingOne) {
    REQUIRE_CLOUD_DEV();
    const auto& c = GetParam();
    const Account a = signUp("conflict");
    ASSERT_EQ(upsert(c.table, c.onConflict, a.accessToken, Json::array({c.row(a, "first")})).status, 201);
    // One row holding "second" is the only passing result: two rows would mean the key was not
    // matched, and one row holding "first" would mean the duplicate was ignored.
    const HttpResult second = upsert(c.table, c.onConflict, a.accessToken, Json::array({c.row(a, "second")}));
    ASSERT_EQ(second.status, 201) << second.body.toStdString();
    const Json rows = rest("GET", QString::fromLatin1(c.table) + "?select=" + c.readColumn + "&owner_id=eq." + a.id, a.accessToken).json();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][c.readColumn], "second");
    // Without the merge preference the same key is a conflict, not a silent overwrite.
    EXPECT_EQ(rest("POST", c.table, a.accessToken, Json::array({c.row(a, "third")})).status, 409);
}

INSTANTIATE_TEST_SUITE_P(
    CloudTables, UpsertConflictTarget,
    ::testing::Values(
        ConflictCase{"settings_by_owner", "user_settings", "owner_id",
                     [](const Account& a, const QString& v) {
                         return Json{{"owner_id", a.id.toStdString()}, {"active_firm_id", v.toStdString()}, {"settings", Json::object()}};
                     },
                     "active_firm_id"},
        ConflictCase{"documents_by_owner_and_id", "documents", "owner_id,id",
                     [](const Account& a, const QString& v) {
                         Json r = documentRow(a.id, "doc_1", Json::object());
                         // Set on top of the shared row so that the key stays a.id plus doc_1
                         // while the number changes.
                         r["doc_number"] = v.toStdString();
                         return r;
                     },
                     "doc_number"},
        ConflictCase{"storefront_by_slug", "storefronts", "slug",
                     [](const Account& a, const QString& v) {
                         // The slug is derived from the account id, so repeated writes in one test
                         // meet the same row while different accounts do not collide.
                         return Json{{"slug", ("slug-" + a.id).toStdString()}, {"owner_id", a.id.toStdString()},
                                     {"business_name", v.toStdString()}, {"is_active", true}};
                     },
                     "business_name"},
        ConflictCase{"storefront_items_by_owner_and_id", "storefront_items", "owner_id,id",
                     [](const Account& a, const QString& v) {
                         return Json{{"owner_id", a.id.toStdString()}, {"id", "it_1"}, {"store_slug", "s"}, {"name", v.toStdString()}};
                     },
                     "name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Storefront, PublicReadsOnlyActiveStorefrontsAndTheirOwnItems) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("store-a"), b = signUp("store-b");
    const QString live = uniqueSlug("live"), off = uniqueSlug("off");
    ASSERT_EQ(upsert("storefronts", "slug", a.accessToken, Json::array({storefrontRow(a, live, true), storefrontRow(a, off, false)})).status, 201);
    ASSERT_EQ(upsert("storefront_items", "owner_id,id", a.accessToken,
                     Json::array({Json{{"owner_id", a.id.toStdString()}, {"id", "it_1"}, {"store_slug", live.toStdString()}, {"name", "Gita"}}})).status,
              201);
    // Someone else's items naming the slug must not show up in the shop.
    ASSERT_EQ(upsert("storefront_items", "owner_id,id", b.accessToken,
                     Json::array({Json{{"owner_id", b.id.toStdString()}, {"id", "it_x"}, {"store_slug", live.toStdString()}, {"name", "Spam"}}})).status,
              201);

    // No token is passed here or in the reads below, so these are anonymous requests.
    const Json found = rest("GET", "storefronts?select=*&slug=eq." + live + "&is_active=eq.true&limit=1").json();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["owner_id"], a.id.toStdString());
    EXPECT_EQ(found[0]["delivery_charge"], 40);
    // An inactive shop looks the same as one that does not exist: an empty array, not an error.
    EXPECT_EQ(rest("GET", "storefronts?select=*&slug=eq." + off).json(), Json::array());
    // The query filters by slug only, so a count of 1 means the other account's it_x was left out.
    // The stored items set no category, so the sort also has to cope with a column without values.
    const Json items = rest("GET", "storefront_items?select=*&store_slug=eq." + live + "&order=category.desc.nullslast").json();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["name"], "Gita");
    // Orders are refused outright to anonymous readers, unlike the inactive shop above, which
    // reads as empty.
    EXPECT_EQ(rest("GET", "online_orders?select=*").status, 401);
}

TEST(Storefront, SlugTakeoverIsRefused) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("slug-a"), b = signUp("slug-b");
    const QString slug = uniqueSlug("taken");
    ASSERT_EQ(upsert("storefronts", "slug", a.accessToken, Json::array({storefrontRow(a, slug, true)})).status, 201);
    // First attempt: the second account names itself as owner, so a merge on slug would hand the
    // shop over to it.
    Json theirs = storefrontRow(b, slug, true);
    theirs["business_name"] = "Impostor";
    EXPECT_EQ(upsert("storefronts", "slug", b.accessToken, Json::array({theirs})).status, 403);
    Json claimed = storefrontRow(a, slug, true);  // naming the real owner does not help either
    claimed["business_name"] = "Impostor";
    EXPECT_EQ(upsert("storefronts", "slug", b.accessToken, Json::array({claimed})).status, 403);
    // Checks name and owner together, since either attempt could have changed one without the
    // other.
    const Json row = rest("GET", "storefronts?select=business_name,owner_id&slug=eq." + slug).json();
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["business_name"], "Sri Balaji Books");
    EXPECT_EQ(row[0]["owner_id"], a.id.toStdString());
}

struct OrderCase {
    const char* name;
    bool storeActive;
    const char* status;
    // When false, the order carries the stranger's id as owner_id while store_slug still points at
    // the owner's shop.
    bool rightOwner;
    // When true, the request carries the stranger's token; otherwise the token is empty and the
    // customer is anonymous.
    bool signedInCustomer;
    int expected;
};
std::ostream& operator<<(std::ostream& os, const OrderCase& c) { return os << c.name; }

class PublicOrderInsert : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PublicOrderInsert, AcceptedOnlyAsPendingIntoAnActiveStorefront) {
    REQUIRE_CLOUD_DEV();
    const auto& c = GetParam();
    const Account owner = signUp("shop"), stranger = signUp("stranger");
    const QString slug = uniqueSlug("shop");
    ASSERT_EQ(upsert("storefronts", "slug", owner.accessToken, Json::array({storefrontRow(owner, slug, c.storeActive)})).status, 201);
    // The stranger plays two parts: the wrong owner here and the signed-in customer in the request
    // below.
    const QString target = c.rightOwner ? owner.id : stranger.id;
    const HttpResult r = rest("POST", "online_orders", c.signedInCustomer ? stranger.accessToken : QByteArray(),
                              orderRow(target, slug, "ord_1", c.status));
    EXPECT_EQ(r.status, c.expected) << r.body.toStdString();
    const Json seen = rest("GET", "online_orders?select=id,status,customer_name", owner.accessToken).json();
    // The condition groups as (expected is 201 and rightOwner) ? 1 : 0, so the owner must see one
    // order when it was accepted for them and none after a refusal.
    EXPECT_EQ(seen.size(), c.expected == 201 && c.rightOwner ? 1u : 0u);
}

// The first case is the baseline, and each later one changes a single input from it, so a failure
// points at one rule. The refused cases are all anonymous, which is why they expect 401 and not
// the 403 seen for signed-in callers.
INSTANTIATE_TEST_SUITE_P(
    Customers, PublicOrderInsert,
    ::testing::Values(OrderCase{"pending_into_active_store", true, "pending", true, false, 201},
                      OrderCase{"signed_in_customer_of_another_account", true, "pending", true, true, 201},
                      OrderCase{"inactive_store", false, "pending", true, false, 401},
                      OrderCase{"already_accepted_status", true, "accepted", true, false, 401},
                      OrderCase{"owner_not_the_stores", true, "pending", false, false, 401}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Storefront, SameOrderIdTwiceIsRefused) {
    REQUIRE_CLOUD_DEV();
    const Account owner = signUp("dupe");
    const QString slug = uniqueSlug("dupe");
    ASSERT_EQ(upsert("storefronts", "slug", owner.accessToken, Json::array({storefrontRow(owner, slug, true)})).status, 201);
    EXPECT_EQ(rest("POST", "online_orders", {}, orderRow(owner.id, slug, "ord_same")).status, 201);
    // A plain POST asks for no merging, so repeating the same owner and id is a conflict and
    // cannot replace the first order.
    EXPECT_EQ(rest("POST", "online_orders", {}, orderRow(owner.id, slug, "ord_same")).status, 409);
}

TEST(RequestLog, ShowsBatchesRowCountsAndKeySetsButNoValues) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("batches");
    Json all = Json::array();
    for (int i = 0; i < 450; ++i) all.push_back(documentRow(a.id, QStringLiteral("doc_%1").arg(i), Json{{"i", i}}, "2024-01-01"));
    // Splits 450 rows into steps of 200: indexes 0 to 199, 200 to 399 and 400 to 449. The std::min
    // stops the last batch at 50 rows.
    for (int start = 0; start < 450; start += 200) {
        Json batch = Json::array();
        for (int i = start; i < std::min(450, start + 200); ++i) batch.push_back(all[size_t(i)]);
        ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, batch).status, 201);
    }
    const HttpResult log = hook("GET", "log?user=" + a.id);
    ASSERT_EQ(log.status, 200);
    std::vector<qint64> batches, rows;
    for (const Json& e : log.json()) {
        // The log can hold other requests by this user, so only writes to documents are counted.
        if (e["table"] != "documents" || e["method"] != "POST") continue;
        batches.push_back(e["batch"].get<qint64>());
        rows.push_back(e["rows"].get<qint64>());
        // The key list is compared in order and in full, so adding a column to documentRow changes
        // this expectation.
        EXPECT_EQ(e["keys"], Json::array({"data", "doc_date", "firm_id", "id", "owner_id"}));
    }
    // Entries must come back in the order sent, because the short batch of 50 is expected last.
    EXPECT_EQ(batches, (std::vector<qint64>{200, 200, 50}));
    EXPECT_EQ(rows, (std::vector<qint64>{200, 200, 50}));
    // Searches the whole raw log, not just the documents entries, so a token or password in any
    // field would be found.
    EXPECT_FALSE(log.body.contains(a.accessToken));
    EXPECT_FALSE(log.body.contains(a.password.toUtf8()));
}

TEST(TestHooks, FailNextRequestFailsOnceForThatCallerOnly) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("failnext");
    // Arms one failure limited to this path and this user. It has to be set before the read it is
    // meant to hit.
    ASSERT_EQ(hook("POST", "fail-next", Json{{"status", 503}, {"message", "down for a moment"}, {"path", "/rest/v1/documents"},
                                              {"user", a.id.toStdString()}}).status,
              200);
    const HttpResult failed = rest("GET", "documents?select=id", a.accessToken);
    EXPECT_EQ(failed.status, 503);
    EXPECT_EQ(failed.json()["message"], "down for a moment");
    // The identical request now succeeds, which shows that the first read used up the armed
    // failure.
    EXPECT_EQ(rest("GET", "documents?select=id", a.accessToken).status, 200);
}
