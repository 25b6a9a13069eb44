/*
 * Drives SupabaseSyncService through sign-in, snapshot push and pull, realtime delivery and
 * account deletion, mostly against a development cloud stack. Calls complete through callbacks,
 * which the tests wait for before going on. Outcomes are checked from several sides: what the
 * callback delivered, the request log kept by the stack, and row counts read by SQL without going
 * through the service. Realtime tests subscribe before they write, and two of them pin AppClock so
 * that the echo window can be crossed at exact moments.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

#include "cloud_test_support.h"
#include "services/cloud/cloud_rows.h"
#include "utils/clock.h"

namespace {

// Opens the connection once and finds it again by name on later calls, since adding a second
// connection under the same name would replace the first. A failed open is not reported here; it
// surfaces as a failed query in ownedRows.
QSqlDatabase adminDb() {
    const QString name = QStringLiteral("cloud-service-admin");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // The Postgres driver treats a host that begins with a slash as the directory of a Unix
    // socket, so this connects locally and not over TCP.
    db.setHostName(CloudDevEnv::get().stateDir + QStringLiteral("/sock"));
    db.setPort(5432);
    db.setDatabaseName(QStringLiteral("tamberlo"));
    db.setUserName(QStringLiteral("postgres"));
    db.open();
    return db;
}

// Counts rows in the database itself, so the result does not depend on the service under test. A
// query that fails gives -1, which keeps an unreachable database from passing a check that expects
// 0 rows.
qint64 ownedRows(const QString& table, const QString& owner) {
    QSqlQuery q(adminDb());
    // An identifier cannot be a bound parameter, so the table name is spliced into the text and
    // must be a plain table name. The owner is bound and cast to uuid.
    q.prepare(QStringLiteral("select count(*) from public.%1 where owner_id = ?::uuid").arg(table));
    q.addBindValue(owner);
    if (!q.exec() || !q.next()) return -1;
    return q.value(0).toLongLong();
}

// Undoes percent encoding so that tests can search for plain text: on_conflict=owner_id%2Cid
// becomes on_conflict=owner_id,id. An entry without a query gives an empty string.
QString decodedQuery(const Json& entry) {
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(entry.value("query", std::string())));
}

// Keeps the order of the log, so index 0 is the earliest logged write to the table. Other methods
// are left out, which means reads and deletes on the same path do not count.
std::vector<Json> writesTo(const Json& log, const QString& table) {
    std::vector<Json> out;
    for (const Json& e : log)
        if (e["method"] == "POST" && e["path"] == ("/rest/v1/" + table).toStdString()) out.push_back(e);
    return out;
}

// Holds its own copies of what a realtime callback was given, so the tests can examine them after
// the callback has returned.
struct Received {
    QString table;
    RealtimeChange kind;
    Json row;
};

// Pins the clock for the echo window; restores the system clock afterwards.
struct PinnedClock {
    // Initialized before the constructor body installs the override, so it starts from the time
    // AppClock gave until then. Assigning to it later moves the time the service sees.
    DateTime at = AppClock::now();
    PinnedClock() {
        // The callback holds this object's address, so a PinnedClock has to stay where it was
        // built for as long as it is installed.
        AppClock::setForTesting([this] { return at; });
    }
    ~PinnedClock() { AppClock::setForTesting({}); }
};

}  // namespace

TEST(CloudService, BeforeTheStartNobodyIsSignedInAndSignInSaysNotInitialized) {
    QTemporaryDir dir;
    SupabaseSyncService::Options o;  // no endpoint in this build
    o.vault = std::make_unique<FileSessionVault>(dir.filePath("s"));
    SupabaseSyncService service(std::move(o));
    bool started = false;
    service.ensureInitialized([&] { started = true; });
    // No event loop runs between the call and this check, so the callback must fire before
    // ensureInitialized returns, even when there is no endpoint to connect to.
    ASSERT_TRUE(started);
    EXPECT_FALSE(service.isInitialized());
    EXPECT_EQ(service.currentUserId(), "");
    EXPECT_EQ(service.currentEmail(), "");
    AwaitedDone done;
    service.signInWithEmail("a@b.in", "secret1", done.callback());
    // The result has two layers: the outer one is empty if the callback never came, the inner one
    // is empty on success and holds the error on failure. Waiting again after completion gives the
    // same result.
    ASSERT_TRUE(done.wait() && *done.wait());
    EXPECT_EQ((*done.wait())->printed().toStdString(),
              "Bad state: Supabase is not initialized yet. Check your internet connection and restart.");
}

TEST(CloudService, SignUpSignInAndTheWrongPasswordText) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const QString email = uniqueEmail("svc-signup");

    Awaited<SyncResult<AuthResponse>> up;
    // The padding around the address must be trimmed, because currentEmail is compared below with
    // the bare address in lower case.
    service->signUpWithEmail("  Sri Balaji Books ", "  " + email + " ", "secret12", up.callback());
    const auto response = up.wait();
    ASSERT_TRUE(response && response->ok()) << (response && response->error ? response->error->printed().toStdString() : "");
    EXPECT_TRUE(response->value->hasSession);
    EXPECT_EQ(service->currentEmail(), email.toLower());
    // In Qt's permission bits the two low hex digits are group and other, each with 4 for read, 2
    // for write and 1 for execute. The mask 0x0077 therefore covers all six of those rights.
    EXPECT_EQ(QFileInfo(dir.filePath("session")).permissions() & 0x0077, 0) << "the kept session is the user's alone";

    AwaitedDone out;
    service->signOut(out.callback());
    ASSERT_TRUE(out.wait());
    EXPECT_FALSE(service->isSignedIn());
    // Signing out has to remove the stored session as well as the one in memory; otherwise the
    // next start would sign the user in again.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("session")));

    AwaitedDone wrong;
    service->signInWithEmail(email, "not-the-password", wrong.callback());
    const auto refused = wrong.wait();
    ASSERT_TRUE(refused && *refused);
    EXPECT_EQ((*refused)->printed().toStdString(), "Invalid login credentials");
    EXPECT_FALSE(service->isSignedIn());

    AwaitedDone right;
    service->signInWithEmail(email, "secret12", right.callback());
    ASSERT_TRUE(right.wait());
    EXPECT_FALSE(*right.wait());
    EXPECT_TRUE(service->isSignedIn());
}

TEST(CloudService, SignUpAwaitingConfirmationHasNoSession) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir, "s", CloudDevEnv::get().confirmUrl);
    Awaited<SyncResult<AuthResponse>> up;
    service->signUpWithEmail("", uniqueEmail("svc-confirm"), "secret12", up.callback());
    const auto response = up.wait();
    // Waiting for confirmation counts as success: the response is ok and carries no session, so
    // callers must look at hasSession before treating the user as signed in.
    ASSERT_TRUE(response && response->ok());
    EXPECT_FALSE(response->value->hasSession);
    EXPECT_FALSE(service->isSignedIn());
}

TEST(CloudService, ASessionSurvivesARestart) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    QString id;
    {
        // The inner scope destroys the first service before the second is built on the same
        // directory, so the user id can reach the second one only through what was stored there.
        auto first = cloudService(dir);
        id = signedIn(*first, "svc-restart").id;
    }
    auto second = cloudService(dir);
    EXPECT_EQ(second->currentUserId(), id);
}

TEST(CloudService, PushesFourHundredFiftyDocumentsInBatchesWithTheirConflictTargets) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const Account a = signedIn(*service, "svc-push");
    Json docs = Json::array();
    // The ids run from doc_0 to doc_449 and are all distinct, so no row overwrites another and the
    // final count must be 450. The dates repeat over the 30 days of April.
    for (int i = 0; i < 450; ++i) docs.push_back(documentJson(QStringLiteral("doc_%1").arg(i), DateTime::local(2026, 4, 1).addDays(i % 30)));
    AwaitedDone push;
    service->pushSnapshot(snapshotWith(Json::array({firmJson("firm_1", "Sri Balaji Books")}), docs), push.callback());
    ASSERT_TRUE(push.wait(30000));
    // GoogleTest evaluates the streamed text only when the assertion fails, so the empty error is
    // not dereferenced on success.
    ASSERT_FALSE(*push.wait()) << (*push.wait())->printed().toStdString();

    const Json log = requestLog(a.id);
    const auto documents = writesTo(log, "documents");
    // 450 rows in batches of at most 200 make three requests: 200, 200 and the remaining 50.
    ASSERT_EQ(documents.size(), 3u);
    EXPECT_EQ(documents[0]["batch"], 200);
    EXPECT_EQ(documents[1]["batch"], 200);
    EXPECT_EQ(documents[2]["batch"], 50);
    for (const Json& e : documents) {
        EXPECT_TRUE(decodedQuery(e).contains("on_conflict=owner_id,id")) << decodedQuery(e).toStdString();
        // Array equality takes length and order into account, so a column added to or missing from
        // the upload fails here. Every batch is checked, including the short last one.
        EXPECT_EQ(e["keys"], Json::array({"data", "doc_date", "doc_number", "doc_type", "firm_id", "grand_total", "id", "owner_id",
                                           "paid_amount", "party_id", "party_name", "payment_mode", "status"}));
    }
    // Settings and storefront go up as one write each, with conflict targets of their own: the
    // owner for settings, the slug for the storefront.
    const auto settings = writesTo(log, "user_settings");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_TRUE(decodedQuery(settings[0]).contains("on_conflict=owner_id"));
    const auto storefronts = writesTo(log, "storefronts");
    ASSERT_EQ(storefronts.size(), 1u);
    EXPECT_TRUE(decodedQuery(storefronts[0]).contains("on_conflict=slug"));
    EXPECT_TRUE(writesTo(log, "inventory_items").empty()) << "a table with nothing to write is not touched";
    EXPECT_TRUE(writesTo(log, "storefront_items").empty());
    EXPECT_TRUE(writesTo(log, "online_orders").empty());
    EXPECT_EQ(ownedRows("documents", a.id), 450);
}

TEST(CloudService, PullGivesTheSnapshotShapeWithRecordKeysInTheirOrder) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir);
    signedIn(*service, "svc-pull");

    Awaited<SyncResult<std::optional<Json>>> empty;
    service->pullSnapshot(empty.callback());
    // An account with nothing stored is a successful pull whose value is empty, not an error.
    // Callers have to tell the two apart, because only the second means that the cloud state is
    // unknown.
    ASSERT_TRUE(empty.wait() && empty.wait()->ok());
    EXPECT_FALSE(empty.wait()->value->has_value()) << "an account without a firm row pulls as none";

    const Json older = documentJson("doc_old", DateTime::local(2026, 4, 1, 9, 30));
    const Json newer = documentJson("doc_new", DateTime::local(2026, 5, 2, 10, 0));
    const Json firm = firmJson("firm_1", "Sri Balaji Books");
    AwaitedDone push;
    // The older document is pushed first and expected second, so handing the rows back in the
    // order they were sent would fail the checks below.
    service->pushSnapshot(snapshotWith(Json::array({firm}), Json::array({older, newer})), push.callback());
    ASSERT_TRUE(push.wait() && !*push.wait());

    Awaited<SyncResult<std::optional<Json>>> pulled;
    service->pullSnapshot(pulled.callback());
    const auto result = pulled.wait();
    ASSERT_TRUE(result && result->ok() && result->value->has_value());
    // The first dereference reaches the optional snapshot, the second the Json inside it. The
    // reference points into result, which lives until the end of the test.
    const Json& snapshot = **result->value;
    std::vector<std::string> keys;
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "needsOnboarding", "settings", "firms", "staff", "godowns", "parties",
                                               "items", "stockAdjustments", "documents", "payments", "bankAccounts", "cheques",
                                               "loans", "cashAdjustments", "bankTransfers", "onlineOrders"}));
    EXPECT_EQ(snapshot["version"], 2);
    EXPECT_EQ(snapshot["needsOnboarding"], false);
    ASSERT_EQ(snapshot["documents"].size(), 2u);
    // Comparing the dumped text makes the order of keys and the form of numbers count, along with
    // the values.
    EXPECT_EQ(JsonIo::dump(snapshot["documents"][0]), JsonIo::dump(newer)) << "newest first, every key in its order";
    EXPECT_EQ(JsonIo::dump(snapshot["documents"][1]), JsonIo::dump(older));
    EXPECT_EQ(JsonIo::dump(snapshot["firms"][0]), JsonIo::dump(firm));
}

TEST(CloudService, ASecondDeviceHearsOfAChangeAndItsOwnEchoIsDropped) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto first = cloudService(dir, "one");
    const Account a = signedIn(*first, "svc-rt");
    // Each service gets its own vault name, so the two hold separate sessions of one account, as
    // two devices would.
    auto second = cloudService(dir, "two");
    AwaitedDone in;
    second->signInWithEmail(a.email, a.password, in.callback());
    ASSERT_TRUE(in.wait() && !*in.wait());

    std::vector<Received> heardByFirst, heardBySecond;
    AwaitedDone sub1, sub2;
    first->subscribeRealtime([&](const QString& t, RealtimeChange k, const Json& r) { heardByFirst.push_back({t, k, r}); }, sub1.callback());
    second->subscribeRealtime([&](const QString& t, RealtimeChange k, const Json& r) { heardBySecond.push_back({t, k, r}); }, sub2.callback());
    ASSERT_TRUE(sub1.wait() && sub2.wait());
    ASSERT_TRUE(first->isRealtimeJoined() && second->isRealtimeJoined());

    AwaitedDone push;
    first->pushSnapshot(snapshotWith(Json::array({firmJson("firm_1", "Shop")}), Json::array({documentJson("doc_1", DateTime::local(2026, 4, 1))})),
                        push.callback());
    ASSERT_TRUE(push.wait() && !*push.wait());
    // Hearing the document on the second device shows that the change has been broadcast. The
    // pause that follows gives the first device's copy time to arrive, so that its empty list
    // means dropped and not merely late.
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(heardBySecond.begin(), heardBySecond.end(), [](const Received& r) { return r.table == "documents"; });
    }));
    settle(300);
    EXPECT_TRUE(heardByFirst.empty()) << "the pushing device's own changes come back inside its echo window";
}

TEST(CloudService, EchoWindowDropsAChangeTwoSecondsIntoAPushAndForwardsOneAtFiveAndEveryNewOrder) {
    REQUIRE_CLOUD_DEV();
    // Declared before the service, so it is destroyed after it and the service runs on pinned time
    // for its whole life.
    PinnedClock clock;
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const Account a = signedIn(*service, "svc-echo");
    std::vector<Received> heard;
    AwaitedDone sub;
    service->subscribeRealtime([&](const QString& t, RealtimeChange k, const Json& r) { heard.push_back({t, k, r}); }, sub.callback());
    ASSERT_TRUE(sub.wait() && service->isRealtimeJoined());
    AwaitedDone push;
    // Time stands still during the push, so the echo window is measured from exactly this moment
    // however long the requests take.
    const DateTime start = clock.at;
    service->pushSnapshot(snapshotWith(Json::array({firmJson("firm_1", "Shop")}), Json::array()), push.callback());
    ASSERT_TRUE(push.wait() && !*push.wait());
    // Lets changes caused by the push itself arrive while the window is open, then empties the
    // list so that the count below starts from nothing.
    settle(300);
    heard.clear();

    // Writes straight to the REST endpoint with the account's token. The service takes no part in
    // it, so the change looks as if another device had made it.
    auto otherDeviceWrites = [&](const QString& table, const Json& row) {
        ASSERT_EQ(upsert(table, "owner_id,id", a.accessToken, Json::array({row})).status, 201);
    };
    Json order = Json{{"owner_id", a.id.toStdString()}, {"id", "ord_1"}, {"firm_id", "firm_1"}, {"customer_name", "Meera"},
                      {"grand_total", 1180}, {"data", Json{{"id", "ord_1"}}}};
    // Two seconds in, the window is still open. Of the three writes that follow, the document and
    // the order update must be dropped and the order insert must get through, which leaves exactly
    // one event.
    clock.at = start.addMicros(2'000'000);
    otherDeviceWrites("documents", documentRow(a.id, "doc_at_2s", Json{{"id", "doc_at_2s"}}));
    otherDeviceWrites("online_orders", order);  // an insert passes whatever the window
    // The row keeps its owner and id, so the second upsert hits the conflict target and reaches
    // the channel as an update.
    order["status"] = "accepted";
    otherDeviceWrites("online_orders", order);  // an update of an order does not
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    // The insert alone ends the wait above. This pause gives the document and the order update
    // time to show up if they were wrongly forwarded.
    settle(300);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].table, "online_orders");
    EXPECT_EQ(heard[0].kind, RealtimeChange::Insert);
    EXPECT_EQ(heard[0].row["customer_name"], "Meera");

    // Five seconds after the start the window has passed, so the same kind of document write that
    // was dropped at two seconds must now be forwarded.
    clock.at = start.addMicros(5'000'000);
    otherDeviceWrites("documents", documentRow(a.id, "doc_at_5s", Json{{"id", "doc_at_5s"}}));
    // On a loaded machine the push's own echo may only now arrive, past its window, and be forwarded
    // too: what matters is that the change at five seconds is, and the one at two never was.
    const auto heardDocument = [&](const char* id) {
        return std::any_of(heard.begin(), heard.end(), [&](const Received& r) {
            return r.table == "documents" && r.row.value("id", std::string()) == id;
        });
    };
    ASSERT_TRUE(waitUntil([&] { return heardDocument("doc_at_5s"); }));
    EXPECT_FALSE(heardDocument("doc_at_2s"));
}

TEST(CloudService, RowDeleteOfAnItemTakesItsStorefrontRowAndMovesTheEchoWindow) {
    REQUIRE_CLOUD_DEV();
    PinnedClock clock;
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const Account a = signedIn(*service, "svc-delete");
    Json item = Json{{"id", "it_1"}, {"firmId", "firm_1"}, {"name", "Pen"}, {"onlineVisible", true}, {"salePrice", 10.0}};
    Json s = snapshotWith(Json::array({firmJson("firm_1", "Shop")}), Json::array({documentJson("doc_1", clock.at)}));
    s["items"] = Json::array({item});
    AwaitedDone push;
    service->pushSnapshot(s, push.callback());
    ASSERT_TRUE(push.wait() && !*push.wait());
    // Pushing one visible item also creates its storefront row. Checking this first gives the
    // later count of 0 a meaning.
    ASSERT_EQ(ownedRows("storefront_items", a.id), 1);

    // Ten seconds take the clock past the window left by the push, so the value checked below can
    // come only from the delete.
    clock.at = clock.at.addMicros(10'000'000);
    bool deleted = false;
    service->deleteRemoteRow("inventory_items", "it_1", [&] { deleted = true; });
    // Checked before waiting for completion: the window has to be set as the call is made, since
    // the echo may arrive before the reply. With the push at T, the delete happens at T+10 s and
    // the window ends at T+13 s.
    EXPECT_EQ(service->echoSuppressUntil(), clock.at.addMicros(3'000'000));
    ASSERT_TRUE(waitUntil([&] { return deleted; }));
    EXPECT_EQ(ownedRows("inventory_items", a.id), 0);
    EXPECT_EQ(ownedRows("storefront_items", a.id), 0);
    // Both callbacks set the same flag, so it has to be reset or the second wait would end at
    // once.
    deleted = false;
    service->deleteRemoteRow("documents", "doc_1", [&] { deleted = true; });
    ASSERT_TRUE(waitUntil([&] { return deleted; }));
    EXPECT_EQ(ownedRows("documents", a.id), 0);
}

TEST(CloudService, AccountDeletionLeavesNoRowsAndSignsOut) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const Account a = signedIn(*service, "svc-gone");
    AwaitedDone push;
    service->pushSnapshot(snapshotWith(Json::array({firmJson("firm_1", "Shop")}), Json::array({documentJson("doc_1", DateTime::local(2026, 4, 1))})),
                          push.callback());
    ASSERT_TRUE(push.wait() && !*push.wait());
    AwaitedDone sub;
    // An open channel is part of the setup, because deleting the account must also leave realtime,
    // as checked below.
    service->subscribeRealtime([](const QString&, RealtimeChange, const Json&) {}, sub.callback());
    ASSERT_TRUE(sub.wait());

    AwaitedDone gone;
    service->deleteAccount(gone.callback());
    ASSERT_TRUE(gone.wait());
    ASSERT_FALSE(*gone.wait()) << (*gone.wait())->printed().toStdString();
    EXPECT_FALSE(service->isSignedIn());
    EXPECT_FALSE(service->isRealtimeJoined());
    // A failed count gives -1, so each of these checks needs a query that worked as well as an
    // empty table.
    for (const QString& table : CloudRows::ownerTables()) EXPECT_EQ(ownedRows(table, a.id), 0) << table.toStdString();
    EXPECT_EQ(ownedRows("storefronts", a.id), 0);
    EXPECT_EQ(ownedRows("storefront_items", a.id), 0);
}

TEST(CloudService, AFailedAccountDeletionKeepsTheUserAndTheChannel) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const Account a = signedIn(*service, "svc-keep");
    AwaitedDone sub;
    service->subscribeRealtime([](const QString&, RealtimeChange, const Json&) {}, sub.callback());
    ASSERT_TRUE(sub.wait());
    // Arms the stack to answer this user's next account deletion request with status 500. Naming
    // the user and the path keeps other requests from using up the failure.
    ASSERT_EQ(hook("POST", "fail-next", Json{{"status", 500}, {"path", "/functions/v1/delete-account"}, {"user", a.id.toStdString()}}).status, 200);
    AwaitedDone gone;
    service->deleteAccount(gone.callback());
    ASSERT_TRUE(gone.wait() && *gone.wait());
    EXPECT_TRUE((*gone.wait())->message.contains("500"));
    // After a failed deletion the account still exists, so the service must not sign out or leave
    // the channel before the server has confirmed.
    EXPECT_EQ(service->currentUserId(), a.id);
    EXPECT_TRUE(service->isRealtimeJoined());
}

TEST(CloudService, AnExpiredTokenIsRefreshedAndTheChannelRenewed) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto service = cloudService(dir);
    const Account a = signedIn(*service, "svc-expire");
    std::vector<Received> heard;
    AwaitedDone sub;
    service->subscribeRealtime([&](const QString& t, RealtimeChange k, const Json& r) { heard.push_back({t, k, r}); }, sub.callback());
    ASSERT_TRUE(sub.wait() && service->isRealtimeJoined());
    int joins = 0;
    // Connected after the first join has completed, so the counter sees only joins that follow the
    // expiry.
    QObject::connect(service.get(), &SupabaseSyncService::realtimeJoined, [&] { ++joins; });

    ASSERT_EQ(hook("POST", "expire-tokens", Json{{"user", a.id.toStdString()}}).status, 200);
    ASSERT_TRUE(waitUntil([&] { return joins >= 1; }, 15000)) << "the channel closed for its expired token joins again";

    AwaitedDone push;
    service->pushSnapshot(snapshotWith(Json::array({firmJson("firm_1", "Shop")}), Json::array()), push.callback());
    ASSERT_TRUE(push.wait());
    EXPECT_FALSE(*push.wait()) << "a request refused for an expired token is sent again with a new one: "
                               << (*push.wait())->printed().toStdString();

    // The push above opened an echo window that would swallow the coming change. Zero closes it,
    // so the test need not wait for it to run out.
    service->suppressRealtimeEcho(0);  // what follows comes from another device
    // Signs in afresh because the token held in the account record was expired above. The
    // temporary string behind c_str() lives until the end of the full expression, which covers the
    // call to upsert.
    ASSERT_EQ(upsert("documents", "owner_id,id", signIn(a.email, a.password).json()["access_token"].get<std::string>().c_str(),
                     Json::array({documentRow(a.id, "doc_after", Json{{"id", "doc_after"}})}))
                  .status,
              201);
    EXPECT_TRUE(waitUntil([&] { return !heard.empty(); })) << "the renewed channel keeps delivering";
}

TEST(CloudService, APublishedStorefrontIsFoundBySlugAndTakesAPublicOrder) {
    REQUIRE_CLOUD_DEV();
    QTemporaryDir dir;
    auto owner = cloudService(dir, "owner");
    const Account a = signedIn(*owner, "svc-store");
    // The two firms differ in the store switch, so a single push sets up both a shop that can be
    // found and one that cannot.
    Json open = firmJson("firm_1", "Meera Stores");
    open["enableOnlineStore"] = true;
    Json closed = firmJson("firm_2", "Closed Shop");
    closed["enableOnlineStore"] = false;
    Json s = snapshotWith(Json::array({open, closed}), Json::array());
    s["items"] = Json::array({Json{{"id", "it_1"}, {"firmId", "firm_1"}, {"name", "Pen"}, {"onlineVisible", true}, {"salePrice", 100.0},
                                   {"gstRate", 18.0}, {"baseUnit", "PCS"}, {"category", "Stationery"}}});
    AwaitedDone push;
    owner->pushSnapshot(s, push.callback());
    ASSERT_TRUE(push.wait() && !*push.wait());

    auto customer = cloudService(dir, "customer");  // nobody signed in
    const QString slug = CloudRows::storeSlug("", "Meera Stores", a.id);
    Awaited<SyncResult<std::optional<PublicStorefront>>> fetched;
    // Upper case and surrounding spaces stand for a slug typed by hand; the lookup has to
    // normalize it before comparing.
    customer->fetchPublicStorefront("  " + slug.toUpper() + " ", fetched.callback());
    const auto front = fetched.wait();
    ASSERT_TRUE(front && front->ok() && front->value->has_value());
    EXPECT_EQ((*front->value)->businessName, "Meera Stores");
    ASSERT_EQ((*front->value)->items.size(), 1u);
    EXPECT_EQ((*front->value)->items[0].salePrice, 100.0);

    Awaited<SyncResult<std::optional<PublicStorefront>>> missing;
    customer->fetchPublicStorefront(CloudRows::storeSlug("", "Closed Shop", a.id), missing.callback());
    // A shop that is not live is a successful answer without a value, so callers can tell it from
    // a failed request.
    ASSERT_TRUE(missing.wait() && missing.wait()->ok());
    EXPECT_FALSE(missing.wait()->value->has_value()) << "a shop switched off is not live";

    OnlineOrder order;
    order.id = "ord_public";
    order.orderNumber = "WEB-12345";
    order.customerName = "Meera";
    order.grandTotal = 276;
    order.status = "converted";
    AwaitedDone placed;
    customer->submitPublicOnlineOrder(order, **front->value, placed.callback());
    ASSERT_TRUE(placed.wait());
    ASSERT_FALSE(*placed.wait()) << (*placed.wait())->printed().toStdString();
    // The order is counted under the owner's id although the customer service has no session, so
    // it reached the shop's account.
    EXPECT_EQ(ownedRows("online_orders", a.id), 1);
}
