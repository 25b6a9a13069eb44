/*
 * Tests the realtime channel from join to close: who may join, which changes are delivered and to
 * whom, and what ends a channel. A typical test signs up an account, opens a socket, joins with
 * that account's token, then changes rows over REST and waits for the matching message. The join
 * comes before the write, so that the channel is there to hear it. Checks that nothing arrives
 * wait out their full time when they pass, which is why those waits are short.
 */
#include <gtest/gtest.h>

#include "cloud_dev_client.h"

namespace {
// The order counts: the join test compares the reply's bindings with this list position by
// position.
const QStringList kOwnerTables{"user_settings", "firms", "staff_members", "godowns", "parties", "inventory_items",
                               "stock_adjustments", "documents", "payments", "bank_accounts", "cheques", "loans",
                               "cash_adjustments", "bank_transfers", "online_orders"};

auto changeOn(const std::string& table, const std::string& type) {
    // The names are captured by copy, so the predicate can outlive the arguments. The event is
    // tested first because [] on a const Json needs the key to exist, and other messages may have
    // no payload data.
    return [=](const Json& m) {
        return m.value("event", "") == "postgres_changes" && m["payload"]["data"]["table"] == table &&
               m["payload"]["data"]["type"] == type;
    };
}

auto eventIs(const std::string& event) {
    // Matches on the event alone, whichever table or channel it belongs to, which suits checks
    // that nothing at all arrives.
    return [=](const Json& m) { return m.value("event", "") == event; };
}

// The bare name; join puts "realtime:" in front, and messages sent by hand have to do the same.
QString channelOf(const Account& a) { return QStringLiteral("tamberlo_sync_") + a.id; }
}  // namespace

TEST(Realtime, JoinEchoesEveryBindingWithAnId) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("rt-join");
    RealtimeClient client;
    ASSERT_TRUE(client.open());
    const auto reply = client.join(channelOf(a), a.accessToken, kOwnerTables, a.id);
    ASSERT_TRUE(reply);
    const Json& payload = (*reply)["payload"];
    ASSERT_EQ(payload["status"], "ok") << reply->dump();
    const Json& bindings = payload["response"]["postgres_changes"];
    // Asserted before the loop, so that a longer reply can't index past the end of kOwnerTables.
    ASSERT_EQ(bindings.size(), size_t(kOwnerTables.size()));
    for (size_t i = 0; i < bindings.size(); ++i) {
        EXPECT_EQ(bindings[i]["table"], kOwnerTables[int(i)].toStdString());
        EXPECT_EQ(bindings[i]["filter"], ("owner_id=eq." + a.id).toStdString());
        // The id is the server's own choice, so its type is checked but not its value.
        EXPECT_TRUE(bindings[i]["id"].is_number_integer());
    }
}

TEST(Realtime, DeliversAnOwnersChangesToThatOwnerOnly) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("rt-a"), b = signUp("rt-b");
    RealtimeClient mine, theirs;
    ASSERT_TRUE(mine.open() && theirs.open());
    // Both owners are listening before the write, so silence on the second socket means something.
    ASSERT_EQ((*mine.join(channelOf(a), a.accessToken, kOwnerTables, a.id))["payload"]["status"], "ok");
    ASSERT_EQ((*theirs.join(channelOf(b), b.accessToken, kOwnerTables, b.id))["payload"]["status"], "ok");

    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_rt", Json{{"grandTotal", 1180}})})).status, 201);
    const auto change = mine.waitFor(changeOn("documents", "INSERT"));
    ASSERT_TRUE(change);
    const Json& data = (*change)["payload"]["data"];
    EXPECT_EQ(data["record"]["id"], "doc_rt");
    EXPECT_EQ(data["record"]["data"], (Json{{"grandTotal", 1180}}));
    EXPECT_TRUE(data["columns"].is_array());
    EXPECT_FALSE((*change)["payload"]["ids"].empty());
    // The first owner has already been told by now, so this gives a stray copy for the second
    // another 1.5 seconds to turn up.
    EXPECT_FALSE(theirs.waitFor(eventIs("postgres_changes"), 1500)) << "another owner heard of the change";

    // The same owner_id and id clash with the stored row, so this write is an update. The INSERT
    // message was consumed above and can't satisfy the next wait.
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_rt", Json{{"grandTotal", 1}})})).status, 201);
    EXPECT_TRUE(mine.waitFor(changeOn("documents", "UPDATE")));
    ASSERT_EQ(rest("DELETE", "documents?owner_id=eq." + a.id + "&id=eq.doc_rt", a.accessToken).status, 204);
    const auto gone = mine.waitFor(changeOn("documents", "DELETE"));
    ASSERT_TRUE(gone);
    // A deleted row is described in old_record, where an insert uses record.
    EXPECT_EQ((*gone)["payload"]["data"]["old_record"]["id"], "doc_rt");
}

TEST(Realtime, RefusesAJoinNamingSomeoneElse) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("rt-victim"), b = signUp("rt-snoop");
    RealtimeClient snoop;
    ASSERT_TRUE(snoop.open());
    // The token is valid but belongs to the other account, so it is the owner filter and the
    // channel name that don't fit it.
    const auto reply = snoop.join(channelOf(a), b.accessToken, {"documents"}, a.id);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["payload"]["status"], "error");
    // The second attempt has no token and uses another channel name, so the first refusal can't be
    // the cause of this one.
    const auto anonymous = snoop.join(QStringLiteral("anon_") + a.id, {}, {"documents"}, a.id);
    ASSERT_TRUE(anonymous);
    EXPECT_EQ((*anonymous)["payload"]["status"], "error");
    // A refusal could still leave a working subscription behind, so a real change is made and the
    // socket must stay quiet.
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_secret", Json::object())})).status, 201);
    EXPECT_FALSE(snoop.waitFor(eventIs("postgres_changes"), 1000));
}

TEST(Realtime, CustomerOrderReachesTheStoreOwner) {
    REQUIRE_CLOUD_DEV();
    const Account owner = signUp("rt-shop");
    // The account id makes the slug unique, so repeated runs don't collide on it.
    const std::string slug = ("rt-shop-" + owner.id).toStdString();
    ASSERT_EQ(upsert("storefronts", "slug", owner.accessToken,
                     Json::array({Json{{"slug", slug}, {"owner_id", owner.id.toStdString()}, {"firm_id", "firm_1"}, {"is_active", true}}})).status,
              201);
    RealtimeClient client;
    ASSERT_TRUE(client.open());
    ASSERT_EQ((*client.join(channelOf(owner), owner.accessToken, kOwnerTables, owner.id))["payload"]["status"], "ok");
    const Json order{{"owner_id", owner.id.toStdString()}, {"id", "ord_1"}, {"firm_id", "firm_1"}, {"store_slug", slug},
                     {"customer_name", "Meera"}, {"grand_total", 1180.5}, {"status", "pending"}, {"data", Json{{"id", "ord_1"}}}};
    // Posted without a token, as a customer would, while the owner listens with theirs.
    ASSERT_EQ(rest("POST", "online_orders", {}, order).status, 201);
    const auto change = client.waitFor(changeOn("online_orders", "INSERT"));
    ASSERT_TRUE(change);
    EXPECT_EQ((*change)["payload"]["data"]["record"]["customer_name"], "Meera");
    // 1180.5 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ((*change)["payload"]["data"]["record"]["grand_total"], 1180.5);
}

TEST(Realtime, HeartbeatIsAnswered) {
    REQUIRE_CLOUD_DEV();
    RealtimeClient client;
    ASSERT_TRUE(client.open());
    // Heartbeats go to the "phoenix" topic and need no join first.
    client.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "hb1"}});
    const auto reply = client.waitFor([](const Json& m) { return m.value("ref", Json()) == "hb1"; });
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["payload"]["status"], "ok");
}

TEST(Realtime, ExpiredTokenClosesTheChannelAndRenewalKeepsIt) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("rt-expire"), b = signUp("rt-renew");
    RealtimeClient expiring, renewing;
    ASSERT_TRUE(expiring.open() && renewing.open());
    ASSERT_EQ((*expiring.join(channelOf(a), a.accessToken, {"documents"}, a.id))["payload"]["status"], "ok");
    ASSERT_EQ((*renewing.join(channelOf(b), b.accessToken, {"documents"}, b.id))["payload"]["status"], "ok");

    // The refresh token is exchanged over HTTP for a new access token; the open channel learns of
    // it through the message sent below.
    const HttpResult fresh = httpSend("POST", CloudDevEnv::get().url + "/auth/v1/token?grant_type=refresh_token",
                                      {{"apikey", CloudDevEnv::get().anonKey.toLatin1()}},
                                      QByteArray::fromStdString(Json{{"refresh_token", b.refreshToken.toStdString()}}.dump()));
    ASSERT_EQ(fresh.status, 200);
    const std::string newToken = fresh.json()["access_token"].get<std::string>();
    renewing.send(Json{{"topic", ("realtime:" + channelOf(b)).toStdString()}, {"event", "access_token"},
                       {"payload", Json{{"access_token", newToken}}}, {"ref", "9"}});
    // Used as a barrier: a socket keeps messages in order, so an answer to this one means the
    // server has already received the token message before it.
    renewing.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "sync"}});
    ASSERT_TRUE(renewing.waitFor([](const Json& m) { return m.value("ref", Json()) == "sync"; }));

    // Written with the new token, so this shows that REST accepts it as well as the channel.
    ASSERT_EQ(upsert("documents", "owner_id,id", QByteArray::fromStdString(newToken),
                     Json::array({documentRow(b.id, "doc_after", Json::object())})).status, 201);
    EXPECT_TRUE(renewing.waitFor(changeOn("documents", "INSERT"))) << "a renewed channel keeps delivering";

    // Expires the first account's tokens on demand, so the test needn't wait for them to run out.
    // The hook is given the user id, not the token.
    ASSERT_EQ(hook("POST", "expire-tokens", Json{{"user", a.id.toStdString()}}).status, 200);
    EXPECT_TRUE(expiring.waitFor(eventIs("phx_close")));
    // Both sides have to agree: the channel is closed and REST refuses the same token.
    EXPECT_EQ(rest("GET", "documents?select=id", a.accessToken).status, 401);
}

TEST(Realtime, LeaveIsAnsweredAndClosesTheChannel) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("rt-leave");
    RealtimeClient client;
    ASSERT_TRUE(client.open());
    ASSERT_EQ((*client.join(channelOf(a), a.accessToken, {"documents"}, a.id))["payload"]["status"], "ok");
    // Leaving is addressed to the full topic, and its own ref "l1" keeps the answer apart from the
    // join's reply.
    client.send(Json{{"topic", ("realtime:" + channelOf(a)).toStdString()}, {"event", "phx_leave"}, {"payload", Json::object()}, {"ref", "l1"}});
    const auto reply = client.waitFor([](const Json& m) { return m.value("ref", Json()) == "l1"; });
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["payload"]["status"], "ok");
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_l", Json::object())})).status, 201);
    // An ok reply alone wouldn't prove the channel is gone, so a change is made and must not be
    // delivered.
    EXPECT_FALSE(client.waitFor(eventIs("postgres_changes"), 1000));
}

TEST(Realtime, ChannelClosesWhenItsTokenRunsOut) {
    REQUIRE_CLOUD_DEV();
    const CloudDevEnv& env = CloudDevEnv::get();  // the confirm-mode stand-in gives 3-second tokens
    const QString email = uniqueEmail("rt-short");
    const Json body{{"email", email.toStdString()}, {"password", "secret-1"}};
    // Sign-up here doesn't go through the signUp helper, which talks to the main server. The order
    // is fixed: sign up, confirm through the hook, then sign in for a session.
    ASSERT_EQ(httpSend("POST", env.confirmUrl + "/auth/v1/signup", {{"apikey", env.anonKey.toLatin1()}},
                       QByteArray::fromStdString(body.dump())).status, 200);
    ASSERT_EQ(httpSend("POST", env.confirmUrl + "/_dev/confirm", {}, QByteArray::fromStdString(Json{{"email", email.toStdString()}}.dump())).status, 200);
    const HttpResult session = signIn(email, "secret-1", env.confirmUrl);
    ASSERT_EQ(session.status, 200);
    EXPECT_EQ(session.json()["expires_in"], 3);
    const QByteArray token = QByteArray::fromStdString(session.json()["access_token"].get<std::string>());
    const QString id = QString::fromStdString(session.json()["user"]["id"].get<std::string>());

    RealtimeClient client;
    ASSERT_TRUE(client.open(5000, env.confirmUrl));
    // The token's three seconds are already running since sign-in, so the join has to follow
    // promptly.
    ASSERT_EQ((*client.join(QStringLiteral("tamberlo_sync_") + id, token, {"documents"}, id))["payload"]["status"], "ok");
    const auto notice = client.waitFor(eventIs("system"), 1000);  // "Subscribed to PostgreSQL"
    ASSERT_TRUE(notice);
    // Eight seconds leave about five beyond the token's life for the server to notice and close
    // the channel.
    const auto closed = client.waitFor(eventIs("phx_close"), 8000);
    ASSERT_TRUE(closed) << "the channel outlived its token";
    // Asked straight after the close, this rules out a channel that ended too early: REST must
    // already refuse the token, and for having expired.
    const HttpResult late = httpSend("GET", env.confirmUrl + "/rest/v1/documents?select=id",
                                     {{"apikey", env.anonKey.toLatin1()}, {"Authorization", "Bearer " + token}});
    ASSERT_EQ(late.status, 401) << "the channel closed while REST still took the token";
    EXPECT_EQ(late.json()["message"], "JWT expired");
}
