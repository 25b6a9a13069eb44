/*
 * Lets websocket clients subscribe to row changes and sends them only what their token may read. A
 * socket that passes accept has its texts parsed by onMessage and routed by dispatch to joining,
 * token renewal or leaving; a join stores a channel with its bindings, claims and expiry timer on
 * the connection. Independently, a PostgreSQL notification reaches onChange, which matches it
 * against the bindings and reads the row back under each channel's role before sending.
 * Notifications arrive on a database connection of their own, opened by start, while the reads use
 * the server's.
 */
#include "realtime.h"

#include <QSqlDriver>
#include <QUrlQuery>

#include "cloud_dev_server.h"
#include "table_catalog.h"

namespace {
const QString kChangesChannel = QStringLiteral("tamberlo_changes");

Json columnsOf(const TableSpec& table) {
    Json out = Json::array();
    for (const auto& c : table.columns) out.push_back(Json{{"name", JsonIo::str(c.name)}, {"type", JsonIo::str(c.type)}});
    return out;
}

// A missing key, a value of another type and an empty string all come back as an empty string, so
// callers test only for emptiness.
QString str(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

Realtime::Realtime(CloudDevServer& server) : server_(server) {}
Realtime::~Realtime() = default;

bool Realtime::start(QString* error) {
    if (!listener_.open(server_.settings().db, QStringLiteral("realtime"), error)) return false;
    QSqlDriver* driver = listener_.handle().driver();
    if (!driver->subscribeToNotification(kChangesChannel)) {
        if (error) *error = QStringLiteral("cannot listen for row changes");
        return false;
    }
    // The payload arrives through Qt's event loop, so onChange runs between other handlers and not
    // in the middle of one.
    connect(driver, &QSqlDriver::notification, this,
            [this](const QString& name, QSqlDriver::NotificationSource, const QVariant& payload) {
                if (name == kChangesChannel) onChange(payload.toString());
            });
    return true;
}

// Takes ownership of the socket. The API key only admits the connection and must carry the anon
// role; who the user is comes later, with the token of each join.
void Realtime::accept(std::unique_ptr<QWebSocket> socket) {
    const QUrl url = socket->requestUrl();
    const QUrlQuery query(url);
    const QByteArray apiKey = query.queryItemValue(QStringLiteral("apikey")).toLatin1();
    const auto keyClaims = server_.signer().verify(apiKey);
    if (url.path() != QLatin1String("/realtime/v1/websocket") || !keyClaims || keyClaims->value("role", "") != "anon") {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Invalid API key"));
        // Deletion is left to the event loop, since the socket has only just been told to close.
        socket.release()->deleteLater();
        return;
    }
    auto connection = std::make_unique<Connection>();
    connection->socket = std::move(socket);
    // The handlers below keep this raw pointer. It stays valid when the unique_ptr moves into
    // connections_, because the Connection itself does not move on the heap.
    Connection* c = connection.get();
    connect(c->socket.get(), &QWebSocket::textMessageReceived, this, [this, c](const QString& text) { onMessage(*c, text); });
    // The socket is the sender of this signal and must not be destroyed inside its own handler, so
    // it is released to deleteLater before the erase destroys the Connection and its channels. The
    // erase invalidates the iterator, hence the immediate return.
    connect(c->socket.get(), &QWebSocket::disconnected, this, [this, c] {
        for (auto it = connections_.begin(); it != connections_.end(); ++it) {
            if (it->get() != c) continue;
            (*it)->socket.release()->deleteLater();
            connections_.erase(it);
            return;
        }
    });
    connections_.push_back(std::move(connection));
}

void Realtime::send(Connection& c, const QString& topic, const QString& event, const Json& payload, const Json& ref,
                    const Json& joinRef) {
    Json message = Json::object();
    message["topic"] = JsonIo::str(topic);
    message["event"] = JsonIo::str(event);
    message["payload"] = payload;
    message["ref"] = ref;
    // ref is written even when null, whereas join_ref is left out when there is none.
    if (!joinRef.is_null()) message["join_ref"] = joinRef;
    c.socket->sendTextMessage(QString::fromStdString(JsonIo::dump(message)));
}

void Realtime::onMessage(Connection& c, const QString& text) {
    const auto message = JsonIo::parse(text.toStdString());
    // Text that is not a JSON object has no topic or ref to answer under, so it is dropped without
    // a reply.
    if (!message || !message->is_object()) return;
    const QString topic = str(*message, "topic");
    const QString event = str(*message, "event");
    // Kept as raw JSON so the reply echoes the same type the client sent, be it a string, a number
    // or null.
    const Json ref = message->value("ref", Json(nullptr));
    const Json joinRef = message->value("join_ref", Json(nullptr));
    const Json payload = message->value("payload", Json::object());
    // One unreadable message must cost its sender a refusal, never the connection or the server.
    if (!payload.is_object()) {
        send(c, topic, QStringLiteral("phx_reply"),
             Json{{"status", "error"}, {"response", Json{{"reason", "payload must be an object"}}}}, ref, joinRef);
        return;
    }
    // Json access throws when a field has an unexpected type, and SqlFailure is a std::exception
    // too, so both end as an error reply here.
    try {
        dispatch(c, topic, event, payload, ref, joinRef);
    } catch (const std::exception&) {
        send(c, topic, QStringLiteral("phx_reply"),
             Json{{"status", "error"}, {"response", Json{{"reason", "malformed message"}}}}, ref, joinRef);
    }
}

void Realtime::dispatch(Connection& c, const QString& topic, const QString& event, const Json& payload, const Json& ref,
                        const Json& joinRef) {
    // Heartbeat and join come before the channel lookup because neither needs a joined topic.
    // Other events on a topic that is not joined are ignored without a reply.
    if (topic == QLatin1String("phoenix") && event == QLatin1String("heartbeat")) {
        send(c, topic, QStringLiteral("phx_reply"), Json{{"status", "ok"}, {"response", Json::object()}}, ref);
        return;
    }
    if (event == QLatin1String("phx_join")) {
        join(c, topic, payload, ref, joinRef);
        return;
    }
    const auto it = c.channels.find(topic);
    if (it == c.channels.end()) return;
    if (event == QLatin1String("access_token")) {
        renewToken(c, *it->second, payload);
    } else if (event == QLatin1String("phx_leave")) {
        // Copied because the erase below destroys the channel, and phx_close still needs the value
        // afterwards.
        const Json channelJoinRef = it->second->joinRef;
        send(c, topic, QStringLiteral("phx_reply"), Json{{"status", "ok"}, {"response", Json::object()}}, ref, channelJoinRef);
        c.channels.erase(it);
        send(c, topic, QStringLiteral("phx_close"), Json::object(), channelJoinRef, channelJoinRef);
    }
}

DbRole Realtime::roleOf(const Channel& channel) const {
    return channel.userId.isEmpty() ? DbRole::Anon : DbRole::Authenticated;
}

// Builds the whole channel locally and stores it only once every check has passed, so a refused
// join leaves an earlier channel on the same topic as it was.
void Realtime::join(Connection& c, const QString& topic, const Json& payload, const Json& ref, const Json& joinRef) {
    auto refuse = [&](const QString& reason) {
        send(c, topic, QStringLiteral("phx_reply"),
             Json{{"status", "error"}, {"response", Json{{"reason", JsonIo::str(reason)}}}}, ref, joinRef);
    };
    if (!topic.startsWith(QLatin1String("realtime:"))) return refuse(QStringLiteral("Unknown topic"));

    auto channel = std::make_unique<Channel>();
    channel->topic = topic;
    // A client that sends ref "1" without a join_ref gets "1" as the join_ref of its later
    // phx_close.
    channel->joinRef = joinRef.is_null() ? ref : joinRef;
    const QString token = str(payload, "access_token");
    if (!token.isEmpty()) {
        Json claims;
        switch (server_.checkToken(token.toLatin1(), &claims)) {
        case TokenCheck::Expired: return refuse(QStringLiteral("Token has expired"));
        case TokenCheck::Invalid: return refuse(QStringLiteral("Invalid JWT Token"));
        case TokenCheck::Valid: break;
        }
        const std::string role = claims.value("role", "");
        if (role == "authenticated") channel->userId = str(claims, "sub");
        else if (role != "anon") return refuse(QStringLiteral("Invalid JWT Token"));
        channel->claims = claims;
        channel->token = token.toLatin1();
    } else {
        // These claims have no exp and the token stays empty, so such a channel gets no expiry
        // timer and recheckTokens skips it.
        channel->claims = Json{{"role", "anon"}};
    }
    channel->claimsText = QString::fromStdString(JsonIo::dump(channel->claims));

    // A config that is not an object counts as an empty list, and the join succeeds without
    // bindings; a postgres_changes that is not an array is refused.
    const Json config = payload.value("config", Json::object());
    const Json wanted = config.is_object() ? config.value("postgres_changes", Json::array()) : Json::array();
    if (!wanted.is_array()) return refuse(QStringLiteral("Invalid postgres_changes config"));
    Json accepted = Json::array();
    for (const Json& w : wanted) {
        if (!w.is_object()) return refuse(QStringLiteral("Invalid postgres_changes config"));
        Binding b;
        b.event = str(w, "event");
        b.schema = str(w, "schema");
        b.table = str(w, "table");
        b.filter = str(w, "filter");
        // Only owner-scoped tables can be subscribed to, because onChange decides who hears of a
        // change by its owner_id.
        const TableSpec* table = TableCatalog::find(b.table);
        if (b.schema != QLatin1String("public") || !table || !table->ownerScoped)
            return refuse(QStringLiteral("Unable to subscribe to changes of %1.%2").arg(b.schema, b.table));
        if (!QStringList{"*", "INSERT", "UPDATE", "DELETE"}.contains(b.event))
            return refuse(QStringLiteral("Invalid event %1").arg(b.event));
        if (!b.filter.isEmpty()) {
            if (!b.filter.startsWith(QLatin1String("owner_id=eq.")))
                return refuse(QStringLiteral("Unsupported filter %1").arg(b.filter));
            // The prefix "owner_id=eq." has 12 characters, so "owner_id=eq.abc" leaves "abc".
            b.ownerFilter = b.filter.mid(12);
            // The database decides whether this caller may hear about that owner's rows.
            bool allowed = false;
            // Text that is no uuid fails the cast in the database, and that failure counts as a
            // refusal. A binding without a filter skips this query; the read-back in onChange
            // still limits what it hears.
            try {
                allowed = server_.db().asCaller(roleOf(*channel), channel->claimsText, [&] {
                    QSqlQuery q = server_.db().run(QStringLiteral("select auth.may_hear(?::uuid)"), {b.ownerFilter});
                    return q.next() && q.value(0).toBool();
                });
            } catch (const SqlFailure&) {
                allowed = false;
            }
            if (!allowed) return refuse(QStringLiteral("Unauthorized: filter %1 names rows this token cannot read").arg(b.filter));
        }
        // The client gets this id in the join reply and finds it again in the ids of each change
        // message. A join refused further on leaves gaps in the numbering, which does no harm as
        // ids only need to differ.
        b.id = nextBindingId_++;
        Json echo = Json::object();
        echo["id"] = b.id;
        echo["event"] = JsonIo::str(b.event);
        echo["schema"] = JsonIo::str(b.schema);
        echo["table"] = JsonIo::str(b.table);
        if (w.contains("filter")) echo["filter"] = w["filter"];
        accepted.push_back(echo);
        channel->bindings.push_back(b);
    }
    // emplace would keep an existing entry, so a second join on a topic must remove the old
    // channel first. The old one goes without a phx_close.
    c.channels.erase(topic);
    Channel& joined = *c.channels.emplace(topic, std::move(channel)).first->second;
    armExpiry(c, joined);
    send(c, topic, QStringLiteral("phx_reply"),
         Json{{"status", "ok"}, {"response", Json{{"postgres_changes", accepted}}}}, ref, joined.joinRef);
    // Cuts the 9 characters of "realtime:", so "realtime:rows" is reported as channel "rows".
    send(c, topic, QStringLiteral("system"),
         Json{{"channel", JsonIo::str(topic.mid(9))}, {"extension", "postgres_changes"},
              {"message", "Subscribed to PostgreSQL"}, {"status", "ok"}},
         nullptr);
}

// Called on join and again on each renewal. Dropping the old timer first keeps the previous
// token's expiry from closing a renewed channel. Claims without a numeric exp get no timer at all.
void Realtime::armExpiry(Connection& c, Channel& channel) {
    channel.expiry.reset();
    const auto exp = channel.claims.find("exp");
    if (exp == channel.claims.end() || !exp->is_number()) return;
    // exp counts seconds since the epoch: a token with 90 seconds left gives 90000 ms, and one
    // already past gives a negative value that the clamp at the end turns into 0.
    const qint64 ms = qint64(exp->get<double>() * 1000) - QDateTime::currentMSecsSinceEpoch();
    channel.expiry = std::make_unique<QTimer>();
    channel.expiry->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; REST refuses the token only from `exp` on, and the
    // channel must not close before REST would.
    channel.expiry->setTimerType(Qt::PreciseTimer);
    // The handler holds the topic and looks the channel up again when it fires, instead of relying
    // on the reference passed in here.
    const QString topic = channel.topic;
    connect(channel.expiry.get(), &QTimer::timeout, this, [this, &c, topic] {
        const auto it = c.channels.find(topic);
        if (it == c.channels.end()) return;
        Channel& ch = *it->second;
        if (!ch.token.isEmpty() && server_.checkToken(ch.token, nullptr) == TokenCheck::Valid) {
            // Fired before the token stopped being accepted: wait for the rest.
            const auto e = ch.claims.find("exp");
            const qint64 left = e != ch.claims.end() && e->is_number()
                                    ? qint64(e->get<double>() * 1000) - QDateTime::currentMSecsSinceEpoch()
                                    : 0;
            // At least 1 ms, so a token still accepted at its very end is checked again after a
            // short wait and not in a busy loop.
            ch.expiry->start(int(std::clamp<qint64>(left, 1, 24LL * 3600 * 1000)));
            return;
        }
        closeChannel(c, topic, QStringLiteral("Token has expired"));
    });
    // QTimer takes an int of milliseconds, and 30 days would be 2592000000, above its limit of
    // 2147483647. Capped at 24 hours, such a timer fires after a day, finds the token still valid
    // and starts again for the rest.
    channel.expiry->start(int(std::clamp<qint64>(ms, 0, 24LL * 3600 * 1000)));
}

// A token that fails any check closes the channel; it does not fall back to the old one.
// closeChannel destroys the channel, so nothing may touch the reference after it, hence the
// returns.
void Realtime::renewToken(Connection& c, Channel& channel, const Json& payload) {
    const QString token = str(payload, "access_token");
    Json claims;
    const TokenCheck check = server_.checkToken(token.toLatin1(), &claims);
    if (check != TokenCheck::Valid)
        return closeChannel(c, channel.topic, check == TokenCheck::Expired ? QStringLiteral("Token has expired")
                                                                           : QStringLiteral("Invalid JWT Token"));
    // A channel stays with the account that joined it.
    const QString user = claims.value("role", "") == "authenticated" ? str(claims, "sub") : QString();
    // An anon token has an empty user, so a channel joined without an account cannot be turned
    // into a signed-in one; the client has to join again.
    if (user != channel.userId) return closeChannel(c, channel.topic, QStringLiteral("Token belongs to another user"));
    channel.claims = claims;
    channel.claimsText = QString::fromStdString(JsonIo::dump(claims));
    channel.token = token.toLatin1();
    armExpiry(c, channel);
}

void Realtime::closeChannel(Connection& c, const QString& topic, const QString& reason) {
    const auto it = c.channels.find(topic);
    // Closing a topic that is already gone does nothing, so callers need not check first.
    if (it == c.channels.end()) return;
    const Json joinRef = it->second->joinRef;
    // Keeps the channel alive until this function returns: renewToken passes the channel's own
    // topic by reference, and the messages below still read it.
    std::unique_ptr<Channel> gone = std::move(it->second);
    c.channels.erase(it);
    send(c, topic, QStringLiteral("system"),
         Json{{"channel", JsonIo::str(topic.mid(9))}, {"extension", "system"}, {"message", JsonIo::str(reason)},
              {"status", "error"}},
         nullptr);
    send(c, topic, QStringLiteral("phx_close"), Json::object(), joinRef, joinRef);
    if (gone->expiry) gone->expiry.release()->deleteLater();  // may be the timer that fired
}

void Realtime::recheckTokens() {
    for (auto& c : connections_) {
        // Topics are collected first and closed afterwards, because closeChannel erases from the
        // map this loop walks. The two methods below do the same.
        QStringList stale;
        for (auto& [topic, channel] : c->channels)
            if (!channel->token.isEmpty() && server_.checkToken(channel->token, nullptr) != TokenCheck::Valid) stale << topic;
        for (const auto& topic : stale) closeChannel(*c, topic, QStringLiteral("Token has expired"));
    }
}

// An empty userId would match the channels joined without an account.
void Realtime::closeChannelsOf(const QString& userId) {
    for (auto& c : connections_) {
        QStringList mine;
        for (auto& [topic, channel] : c->channels)
            if (channel->userId == userId) mine << topic;
        for (const auto& topic : mine) closeChannel(*c, topic, QStringLiteral("User deleted"));
    }
}

// Ends the channels but leaves the sockets open, so clients can join again on the same connection.
void Realtime::closeAll() {
    for (auto& c : connections_) {
        QStringList all;
        for (auto& [topic, channel] : c->channels) all << topic;
        for (const auto& topic : all) closeChannel(*c, topic, QStringLiteral("Server reset"));
    }
}

// The notification only names the row by table, owner and id; the values sent out come from the
// database. Anything malformed or about a table that is not owner-scoped is dropped.
void Realtime::onChange(const QString& payloadText) {
    const auto change = JsonIo::parse(payloadText.toStdString());
    if (!change || !change->is_object()) return;
    const QString tableName = str(*change, "table");
    const QString type = str(*change, "type");
    const QString owner = str(*change, "owner_id");
    const QString id = str(*change, "id");
    const TableSpec* table = TableCatalog::find(tableName);
    if (!table || !table->ownerScoped) return;

    for (auto& c : connections_) {
        for (auto& [topic, channel] : c->channels) {
            // Each channel gets one message per change, listing all its matching bindings. With
            // binding 4 on "*" and binding 5 on "UPDATE", an update sends ids 4 and 5, an insert
            // only 4.
            Json ids = Json::array();
            for (const auto& b : channel->bindings) {
                if (b.table != tableName) continue;
                if (b.event != QLatin1String("*") && b.event != type) continue;
                if (!b.ownerFilter.isEmpty() && b.ownerFilter != owner) continue;
                ids.push_back(b.id);
            }
            // Checked before the read-back, so channels without a matching binding cost no query.
            if (ids.empty()) continue;

            // Read back as the listener: a row it may not read is a change it does not hear of.
            std::optional<Json> record;
            try {
                // One transaction per channel, since role and claims differ between listeners.
                record = server_.db().asCaller(roleOf(*channel), channel->claimsText, [&]() -> std::optional<Json> {
                    Db& db = server_.db();
                    // A deleted row cannot be read back, so the database is asked about its owner
                    // instead. The empty object only means "allowed" and is not sent as a record.
                    if (type == QLatin1String("DELETE")) {
                        QSqlQuery q = db.run(QStringLiteral("select auth.may_hear(?::uuid)"), {owner});
                        if (!q.next() || !q.value(0).toBool()) return std::nullopt;
                        return Json::object();
                    }
                    // The owner is bound first and the id second, in the order of the question
                    // marks. Tables without an id column are looked up by owner alone.
                    QVariantList binds{owner};
                    QString where = QStringLiteral("owner_id = ?::uuid");
                    if (table->hasColumn(QStringLiteral("id"))) {
                        where += QStringLiteral(" and id = ?");
                        binds << id;
                    }
                    QStringList columns;
                    // Identifiers cannot be bound as values, so they are quoted, and they come
                    // from the catalog rather than from the notification.
                    for (const auto& col : table->columnNames()) columns << TableCatalog::quoted(col);
                    QSqlQuery q = db.run(QStringLiteral("select row_to_json(r)::text from (select ") + columns.join(QStringLiteral(", ")) +
                                             QStringLiteral(" from public.") + TableCatalog::quoted(table->name) +
                                             QStringLiteral(" where ") + where + QStringLiteral(") r"),
                                         binds);
                    // No row means the listener may not see it or it has gone since. The read
                    // shows the row as it is now, so two quick updates may both deliver the later
                    // values.
                    if (!q.next()) return std::nullopt;
                    return JsonIo::parse(q.value(0).toString().toStdString());
                });
            } catch (const SqlFailure&) {
                // A failed query costs only this channel the change; the loop goes on with the
                // others.
                record.reset();
            }
            if (!record) continue;

            // The old values are not available here, so old_record holds just the key.
            Json keyOnly = Json::object();
            keyOnly["owner_id"] = JsonIo::str(owner);
            if (table->hasColumn(QStringLiteral("id"))) keyOnly["id"] = JsonIo::str(id);
            Json data = Json::object();
            data["schema"] = "public";
            data["table"] = JsonIo::str(tableName);
            data["commit_timestamp"] = JsonIo::str(str(*change, "commit_timestamp"));
            data["type"] = JsonIo::str(type);
            data["columns"] = columnsOf(*table);
            // An insert carries record, a delete old_record, and an update both.
            if (type != QLatin1String("DELETE")) data["record"] = *record;
            if (type != QLatin1String("INSERT")) data["old_record"] = keyOnly;
            data["errors"] = nullptr;
            send(*c, topic, QStringLiteral("postgres_changes"), Json{{"data", data}, {"ids", ids}}, nullptr);
        }
    }
}
