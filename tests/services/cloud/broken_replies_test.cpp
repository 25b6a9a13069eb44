/*
 * Checks that a bad answer from the cloud ends as a reported failure and not as data. The
 * parameterised tests go through a whole AppStore: it signs in against a readable cloud, then one
 * table turns bad, and the books must read the same after the failed pull as before it. The later
 * tests drive the sync service directly, to pin down the error message for a pull or a push. In
 * each test the fake server gets its answer function before sign-in, and waiting on a callback is
 * what runs the event loop that serves both ends.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/memory_preferences_store.h"
#include "services/cloud/cloud_test_support.h"
#include "services/cloud/fake_cloud_server.h"
#include "services/cloud/supabase_sync_service.h"
#include "state/app_store.h"
#include "state/doubles/manual_timers.h"

namespace {

using Answer = FakeCloudServer::Answer;

// The books as a backup holds them, without the moment of the export.
std::string booksOf(const AppStore& store) {
    Json j = store.toBackupJson();
    j.erase("exportedAt");
    return JsonIo::dump(j);
}

// A pull that finds one firm and nothing else: a readable cloud.
Answer readable(const QByteArray& path) {
    // Status 200 and the JSON content type come from the defaults of Answer. The path is matched
    // by prefix because it still carries its query string.
    Answer a;
    a.body = path.startsWith("/rest/v1/firms")
                 ? QByteArray::fromStdString(Json::array({Json{{"data", firmJson("firm_1", "Cloud Traders")}}}).dump())
                 : QByteArray("[]");
    return a;
}

// Returns a service that has already been started, so a test can sign in straight away. Options
// holds a unique_ptr to the vault, which is why it has to be moved into the service.
std::unique_ptr<SupabaseSyncService> serviceFor(const FakeCloudServer& server, const QTemporaryDir& dir, int deadlineMs = 60000) {
    SupabaseSyncService::Options o;
    o.url = server.url();
    o.key = QStringLiteral("publishable");
    o.vault = std::make_unique<FileSessionVault>(dir.filePath("session"));
    o.requestDeadlineMs = deadlineMs;
    o.realtimeJoinWaitMs = 100;  // the fake speaks no realtime
    auto service = std::make_unique<SupabaseSyncService>(std::move(o));
    bool started = false;
    service->ensureInitialized([&] { started = true; });
    waitUntil([&] { return started; });
    return service;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must differ from case to case. The reason is looked for as a substring of the message.
struct BrokenCase {
    const char* name;
    Answer answer;
    const char* reason;  // what the failure must say
};
// GoogleTest finds this through the namespace of BrokenCase and prints the name; without it a
// failing case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }

// Leaving declared at -1 makes the server announce the true body length. A larger value promises
// bytes that are not sent.
Answer with(int status, QByteArray type, QByteArray body, qint64 declared = -1) {
    Answer a;
    a.status = status;
    a.contentType = std::move(type);
    a.body = std::move(body);
    a.declaredLength = declared;
    return a;
}

class BrokenCloudReply : public ::testing::TestWithParam<BrokenCase> {};

// The local books must survive whatever a pull brings back: a broken answer is a failed pull.
TEST_P(BrokenCloudReply, FailsThePullAndLeavesTheLocalBooksAsTheyWere) {
    const auto& c = GetParam();
    FakeCloudServer server;
    server.answer = [](const QByteArray&, const QByteArray& path) { return readable(path); };
    QTemporaryDir dir;
    auto timers = std::make_unique<ManualTimerFactory>();
    AppStoreServices services;
    services.preferences = std::make_unique<MemoryPreferencesStore>();
    services.sync = serviceFor(server, dir);
    services.timers = std::move(timers);
    AppStore store(std::move(services));
    store.setSafetyBackupFolder(dir.filePath("backups"));
    bool started = false;
    store.bootstrapWithCloud([&] { started = true; });
    ASSERT_TRUE(waitUntil([&] { return started; }));
    AwaitedDone signedIn;
    store.signInSupabase("o@example.com", "secret-password", signedIn.callback());
    const auto signInResult = signedIn.wait();
    // Two optionals are nested here: an empty outer one means the wait ran out, an empty inner one
    // means sign-in ended without an error.
    ASSERT_TRUE(signInResult && !*signInResult);
    const std::string before = booksOf(store);
    // Proves that the books already hold the cloud's firm. Without this, the comparison at the end
    // could pass on two empty stores.
    ASSERT_NE(before.find("Cloud Traders"), std::string::npos);

    // Only documents turns bad; the other tables stay readable, so the failure can be traced to
    // that one answer. The lambda refers to the test's parameter, which outlives the server.
    server.answer = [&](const QByteArray&, const QByteArray& path) {
        return path.startsWith("/rest/v1/documents") ? c.answer : readable(path);
    };
    Awaited<SyncResult<bool>> pulled;
    store.pullAllFromSupabase(false, pulled.callback());
    const auto result = pulled.wait();
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->ok());
    EXPECT_NE(result->error->message.indexOf(QLatin1String(c.reason)), -1) << result->error->message.toStdString();
    // The store has to keep the failure as well as hand it to the callback, so both places are
    // checked for the same reason.
    ASSERT_TRUE(store.syncError());
    EXPECT_NE(store.syncError()->indexOf(QLatin1String(c.reason)), -1) << store.syncError()->toStdString();
    EXPECT_EQ(booksOf(store), before);
}

// Two cases look alike but fail at different stages. The body of truncated_json arrives complete
// by its declared length and fails when it is parsed, while reply_cut_short sends 9 bytes of a
// declared 4096, so the connection drops and the error is one of transport.
INSTANTIATE_TEST_SUITE_P(
    Pull, BrokenCloudReply,
    ::testing::Values(
        BrokenCase{"truncated_json", with(200, "application/json", R"([{"data":{"id":"doc_1")"), "unreadable answer for documents"},
        BrokenCase{"html_error_page_with_200", with(200, "text/html", "<html><body>Bad gateway</body></html>"),
                   "unreadable answer for documents"},
        BrokenCase{"object_instead_of_array", with(200, "application/json", R"({"rows":[]})"), "unreadable answer for documents"},
        BrokenCase{"wrong_content_type", with(200, "text/plain", "OK"), "unreadable answer for documents"},
        BrokenCase{"reply_cut_short", with(200, "application/json", R"([{"data":)", 4096), "Could not reach the cloud"},
        BrokenCase{"server_error_text", with(502, "text/plain", "upstream down"), "upstream down"}),
    [](const auto& info) { return std::string(info.param.name); });

// The text null is valid JSON, so a parse check alone would let it through. The pull has to insist
// on an array, or this answer would pass for a cloud without firms.
TEST(BrokenCloudReplies, AnEmptyFirmsAnswerThatIsNotAListIsNotAnEmptyCloud) {
    FakeCloudServer server;
    server.answer = [](const QByteArray&, const QByteArray& path) {
        return path.startsWith("/rest/v1/firms") ? with(200, "application/json", "null") : readable(path);
    };
    QTemporaryDir dir;
    auto service = serviceFor(server, dir);
    AwaitedDone in;
    service->signInWithEmail("o@example.com", "pw", in.callback());
    // wait() must come first, since it runs the loop until the slot is filled. If it times out,
    // the && stops before the empty slot is dereferenced.
    ASSERT_TRUE(in.wait() && !**in.slot);
    Awaited<SyncResult<std::optional<Json>>> pulled;
    service->pullSnapshot(pulled.callback());
    const auto result = pulled.wait();
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->ok());
    EXPECT_NE(result->error->message.indexOf(QLatin1String("unreadable answer for firms")), -1);
}

// Bytes keep arriving every 50 ms, so a limit on idle time would not fire; only a limit on the
// whole request ends this. At that pace the declared 1048576 bytes would take over fourteen hours,
// and the 1500 ms deadline falls after about thirty of them.
TEST(BrokenCloudReplies, AServerThatTricklesBytesIsCutOffAtTheDeadline) {
    FakeCloudServer server;
    server.answer = [](const QByteArray&, const QByteArray& path) {
        Answer a = readable(path);
        if (path.startsWith("/rest/v1/documents")) {
            a.declaredLength = 1 << 20;
            a.trickleMs = 50;
        }
        return a;
    };
    QTemporaryDir dir;
    auto service = serviceFor(server, dir, 1500);
    AwaitedDone in;
    service->signInWithEmail("o@example.com", "pw", in.callback());
    ASSERT_TRUE(in.wait() && !**in.slot);
    Awaited<SyncResult<std::optional<Json>>> pulled;
    service->pullSnapshot(pulled.callback());
    // The wait must be longer than the service's own deadline, so that the service ends the pull
    // and not the test.
    const auto result = pulled.wait(8000);
    ASSERT_TRUE(result) << "the pull never ended";
    ASSERT_FALSE(result->ok());
    EXPECT_NE(result->error->message.indexOf(QLatin1String("did not answer within")), -1) << result->error->message.toStdString();
}

TEST(BrokenCloudReplies, AFailedUpsertReportsTheBackendsMessageAsItCame) {
    FakeCloudServer server;
    server.answer = [](const QByteArray& method, const QByteArray& path) {
        // Sign-in is not caught by this, because the server answers the token path itself before
        // it asks this function.
        if (method == "POST") return with(400, "application/json", R"({"message":"column \"colour\" does not exist"})");
        return readable(path);
    };
    QTemporaryDir dir;
    auto service = serviceFor(server, dir);
    AwaitedDone in;
    service->signInWithEmail("o@example.com", "pw", in.callback());
    ASSERT_TRUE(in.wait() && !**in.slot);
    Json snapshot = Json::object();
    snapshot["firms"] = Json::array({firmJson("firm_1", "Cloud Traders")});
    AwaitedDone pushed;
    service->pushSnapshot(snapshot, pushed.callback());
    const auto result = pushed.wait();
    // Here an error is wanted, so the inner optional must be filled, the reverse of the sign-in
    // check.
    ASSERT_TRUE(result && *result);
    // Compares the whole message, so a prefix added by the client would fail the test. The quotes
    // are escaped in the JSON body and plain once it is parsed.
    EXPECT_EQ((*result)->message.toStdString(), "column \"colour\" does not exist");
}

}  // namespace
