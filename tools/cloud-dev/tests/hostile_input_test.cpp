/*
 * Sends malformed, oversized and absurdly nested input to the server over the realtime socket and
 * over HTTP, then checks that it is refused where a refusal is expected and that normal requests
 * still work. The realtime cases come from a table of raw texts and end in expectStillServing,
 * which tries both the same socket and a new account. The HTTP tests finish with an ordinary read,
 * so a server that refused the input and then broke would still fail them.
 */
#include <gtest/gtest.h>

#include "cloud_dev_client.h"

// Anyone holding the publishable key can send the stand-in anything; none of it may stop the
// server or cost another caller its connection.
namespace {

// nested(2) gives "[[]]". The depth must not be negative, since the cast would turn it into a huge
// size.
std::string nested(int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); }

// The server still answers: a heartbeat on this socket and a REST read on a fresh request.
void expectStillServing(RealtimeClient& client, const std::string& ref) {
    // The ref has to differ from those already used on this socket, or an earlier reply could be
    // taken for this one.
    client.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", ref}});
    const auto beat = client.waitFor([&](const Json& m) { return m.value("ref", Json()) == ref; });
    // A failed ASSERT leaves just this helper, not the test that called it, so callers use it as
    // their last step.
    ASSERT_TRUE(beat) << "the socket stopped answering";
    EXPECT_EQ((*beat)["payload"]["status"], "ok");
    // A new account makes the server write as well as read, and gives the probe a token unrelated
    // to the hostile socket.
    const Account probe = signUp("alive");
    EXPECT_EQ(rest("GET", "documents?select=id", probe.accessToken).status, 200);
}

struct MessageCase {
    const char* name;
    const char* text;
    // False means no reply is checked for, not that the message must be accepted; the server just
    // has to keep serving.
    bool refused;  // answered with an error reply carrying ref "bad"
};
// Lets gtest show a case by its name instead of dumping the struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const MessageCase& c) { return os << c.name; }

class HostileRealtimeMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(HostileRealtimeMessage, IsRefusedAndTheServerKeepsServing) {
    REQUIRE_CLOUD_DEV();
    const auto& c = GetParam();
    RealtimeClient client;
    ASSERT_TRUE(client.open());
    // The text goes out unparsed, because some cases aren't valid JSON and couldn't be built as a
    // Json value.
    client.sendText(QString::fromUtf8(c.text));
    if (c.refused) {
        // Waiting on the ref ties the error to this message and skips unrelated ones.
        const auto reply = client.waitFor([](const Json& m) { return m.value("ref", Json()) == "bad"; });
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)["payload"]["status"], "error") << reply->dump();
    }
    expectStillServing(client, "after");
}

// The name becomes the test's suffix, so it has to be unique and made of letters, digits and
// underscores. A new case needs ref "bad" if it is marked as refused.
INSTANTIATE_TEST_SUITE_P(
    Stand, HostileRealtimeMessage,
    ::testing::Values(
        MessageCase{"join_payload_array", R"({"topic":"realtime:x","event":"phx_join","payload":[1,2],"ref":"bad"})", true},
        MessageCase{"join_payload_number", R"({"topic":"realtime:x","event":"phx_join","payload":7,"ref":"bad"})", true},
        MessageCase{"join_payload_null", R"({"topic":"realtime:x","event":"phx_join","payload":null,"ref":"bad"})", true},
        MessageCase{"join_config_array", R"({"topic":"realtime:x","event":"phx_join","payload":{"config":[1]},"ref":"bad"})", false},
        MessageCase{"join_changes_object",
                    R"({"topic":"realtime:x","event":"phx_join","payload":{"config":{"postgres_changes":{"a":1}}},"ref":"bad"})", true},
        MessageCase{"join_binding_numbers",
                    R"({"topic":"realtime:x","event":"phx_join","payload":{"config":{"postgres_changes":[{"event":1,"schema":2,"table":3,"filter":4}]}},"ref":"bad"})",
                    true},
        MessageCase{"join_token_number", R"({"topic":"realtime:x","event":"phx_join","payload":{"access_token":5},"ref":"bad"})", false},
        MessageCase{"heartbeat_payload_array", R"({"topic":"phoenix","event":"heartbeat","payload":[],"ref":"bad"})", true},
        MessageCase{"access_token_payload_number", R"({"topic":"realtime:x","event":"access_token","payload":3,"ref":"bad"})", true},
        MessageCase{"leave_payload_string", R"({"topic":"realtime:x","event":"phx_leave","payload":"x","ref":"bad"})", true},
        MessageCase{"topic_number", R"({"topic":12,"event":"phx_join","payload":{},"ref":"bad"})", true},
        MessageCase{"event_array", R"({"topic":"realtime:x","event":["phx_join"],"payload":{},"ref":"bad"})", false},
        MessageCase{"message_array", R"([1,2,3])", false},
        MessageCase{"not_json", "phx_join please", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HostileInput, DeeplyNestedRealtimeMessageIsDropped) {
    REQUIRE_CLOUD_DEV();
    RealtimeClient client;
    ASSERT_TRUE(client.open());
    // The 400,000 brackets sit inside an otherwise ordinary heartbeat, so depth is what sets it
    // apart. It has no ref, so the heartbeat that follows with ref "deep" can't be confused with
    // it.
    client.sendText(QString::fromStdString(R"({"topic":"phoenix","event":"heartbeat","payload":)" + nested(200000) + "}"));
    expectStillServing(client, "deep");
}

TEST(HostileInput, DeeplyNestedBodiesGet400OnEveryPath) {
    REQUIRE_CLOUD_DEV();
    const CloudDevEnv& env = CloudDevEnv::get();
    const Account a = signUp("deep");
    const QByteArray deep = QByteArray::fromStdString(nested(200000));
    // Valid credentials go with the paths that take them, so that a missing key or token isn't
    // what gets the request refused.
    const Headers key{{"apikey", env.anonKey.toLatin1()}, {"Content-Type", "application/json"}};
    Headers user = key;
    user.append({"Authorization", "Bearer " + a.accessToken});
    for (const auto& [path, headers] : std::vector<std::pair<QString, Headers>>{
             {"/rest/v1/documents", user}, {"/auth/v1/signup", key}, {"/functions/v1/delete-account", user}, {"/_dev/fail-next", {}}}) {
        const HttpResult r = httpSend("POST", env.url + path, headers, deep);
        EXPECT_EQ(r.status, 400) << path.toStdString() << ": " << r.body.left(200).toStdString();
        // The message is checked as well as the status, since a 400 alone could come from some
        // other validation step.
        EXPECT_NE(r.body.indexOf("nested too deeply"), -1) << path.toStdString();
    }
    // A little nesting is ordinary JSON and still reaches the handlers.
    const HttpResult shallow = httpSend("POST", env.url + "/rest/v1/documents", user, QByteArray::fromStdString(nested(50)));
    EXPECT_EQ(shallow.body.indexOf("nested too deeply"), -1) << shallow.body.toStdString();
    EXPECT_EQ(rest("GET", "documents?select=id", a.accessToken).status, 200);
}

// The amounts agree (236 + 40 = 276), so a test can start from a good order and spoil a single
// field.
Json publicOrder(const QString& owner, const QString& slug, const QString& id) {
    return Json{{"owner_id", owner.toStdString()}, {"id", id.toStdString()}, {"firm_id", "firm_1"},
                {"store_slug", slug.toStdString()}, {"order_number", "WEB-1"}, {"customer_name", "Meera"},
                {"subtotal", 236.0}, {"delivery_fee", 40}, {"grand_total", 276.0}, {"status", "pending"},
                {"order_date", "2024-03-01T10:00:00.000"}, {"data", Json{{"id", id.toStdString()}}}};
}

TEST(HostileInput, PublicOrdersWithJunkAreRefused) {
    REQUIRE_CLOUD_DEV();
    const Account owner = signUp("junk");
    // Borrows the unique part of an address as a slug: what stands before the '@', in lower case.
    const QString slug = uniqueEmail("junk").section('@', 0, 0).toLower();
    const Json store{{"owner_id", owner.id.toStdString()}, {"slug", slug.toStdString()}, {"firm_id", "firm_1"},
                     {"business_name", "Sri Balaji Books"}, {"is_active", true}};
    ASSERT_EQ(upsert("storefronts", "slug", owner.accessToken, Json::array({store})).status, 201);

    // A good order goes first, posted without a token as a customer would. It shows that the path
    // works, so the later refusals can be put down to the junk.
    EXPECT_EQ(rest("POST", "online_orders", {}, publicOrder(owner.id, slug, "ord_ok")).status, 201);
    Json huge = publicOrder(owner.id, slug, "ord_huge");
    // 5 * 1024 * 1024 is 5,242,880 characters. Any error status will do, but a timeout won't,
    // because that gives 0.
    huge["data"]["note"] = std::string(5 * 1024 * 1024, 'x');
    EXPECT_GE(rest("POST", "online_orders", {}, huge).status, 400);
    Json negative = publicOrder(owner.id, slug, "ord_negative");
    // Still a finite double, so it travels as a valid JSON number and has to be refused for its
    // value.
    negative["grand_total"] = -1e308;
    EXPECT_GE(rest("POST", "online_orders", {}, negative).status, 400);
    Json fee = publicOrder(owner.id, slug, "ord_fee");
    fee["delivery_fee"] = -40;
    EXPECT_GE(rest("POST", "online_orders", {}, fee).status, 400);
    const Json seen = rest("GET", "online_orders?select=id", owner.accessToken).json();
    // Reading as the owner shows that the refused orders weren't stored either. The size must be
    // asserted before seen[0] is touched.
    ASSERT_EQ(seen.size(), 1u) << seen.dump();
    EXPECT_EQ(seen[0]["id"], "ord_ok");
}

}  // namespace
