/*
 * Keeps one Phoenix channel joined over a WebSocket and turns its row changes into signals.
 * Starting asks the token source for a token, opens the socket and sends the join once connected;
 * an ok reply marks the channel joined. Drops and refusals end in `onDropped`, which schedules the
 * next attempt, and `refreshNext_` tells that attempt whether to demand a new token. The cycle
 * runs until `stop` clears `running_`, which every step of it checks.
 */
#include "services/cloud/realtime_socket.h"

#include <QPointer>
#include <algorithm>

namespace {
// A missing or non-text value reads as empty, so it matches none of the event names.
QString textOf(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}
}  // namespace

RealtimeSocket::RealtimeSocket(QUrl socketUrl, QString topic, Json postgresChanges, TokenSource tokens, QObject* parent)
    : QObject(parent), url_(std::move(socketUrl)), topic_(std::move(topic)), postgresChanges_(std::move(postgresChanges)),
      tokens_(std::move(tokens)) {
    heartbeat_.setInterval(25000);
    // The heartbeat belongs to the connection, not the channel, so it uses the topic "phoenix" and
    // carries no join reference.
    connect(&heartbeat_, &QTimer::timeout, this, [this] { send(QStringLiteral("phoenix"), QStringLiteral("heartbeat"), Json::object(), false); });
    reconnect_.setSingleShot(true);
    // The flag is cleared as it is read, so one refusal forces one refresh.
    connect(&reconnect_, &QTimer::timeout, this, [this] { connectSocket(std::exchange(refreshNext_, false)); });
    connect(&socket_, &QWebSocket::connected, this, [this] {
        // The join's own number serves as both `ref` and `join_ref`. `onText` recognises the reply
        // by it, and later channel messages repeat it as `join_ref`.
        joinRef_ = nextRef();
        Json payload = Json::object();
        Json config = Json::object();
        config["broadcast"] = Json{{"ack", false}, {"self", false}};
        config["presence"] = Json{{"key", ""}};
        config["postgres_changes"] = postgresChanges_;
        payload["config"] = config;
        payload["access_token"] = JsonIo::str(token_);
        send(topic_, QStringLiteral("phx_join"), payload, true, joinRef_);
        heartbeat_.start();
    });
    connect(&socket_, &QWebSocket::textMessageReceived, this, &RealtimeSocket::onText);
    connect(&socket_, &QWebSocket::disconnected, this, [this] { onDropped(false); });
}

RealtimeSocket::~RealtimeSocket() { stop(); }

void RealtimeSocket::start() {
    if (running_) return;
    running_ = true;
    failures_ = 0;
    connectSocket(false);
}

void RealtimeSocket::stop() {
    if (!running_) return;
    // Cleared before the abort, so a disconnect it triggers does not schedule a reconnect.
    running_ = false;
    joined_ = false;
    reconnect_.stop();
    heartbeat_.stop();
    if (socket_.state() == QAbstractSocket::ConnectedState) send(topic_, QStringLiteral("phx_leave"), Json::object());
    socket_.abort();
}

void RealtimeSocket::renewToken(const QString& token) {
    if (token.isEmpty() || token == token_) return;
    token_ = token;
    // Before the join is confirmed the token is just stored.
    if (joined_) send(topic_, QStringLiteral("access_token"), Json{{"access_token", JsonIo::str(token)}});
}

void RealtimeSocket::connectSocket(bool forceRefresh) {
    if (!running_) return;
    // The token may arrive after this object is gone or stopped. The guard has to be tested first,
    // since `running_` is a member.
    tokens_(forceRefresh, [this, guard = QPointer<RealtimeSocket>(this)](const QString& token) {
        if (!guard || !running_) return;
        if (token.isEmpty()) {
            stop();
            return;
        }
        token_ = token;
        socket_.open(url_);
    });
}

void RealtimeSocket::onDropped(bool tokenRefused) {
    heartbeat_.stop();
    joined_ = false;
    refreshNext_ = refreshNext_ || tokenRefused;
    // One drop can get here twice, from the socket's disconnect and from `onText`. The running
    // timer stops the second call, so the failure is counted once.
    if (!running_ || reconnect_.isActive()) return;
    // Quick at first, then backing off so an unreachable backend is not hammered.
    const int delay = std::min(500 << std::min(failures_, 5), 15000);
    // Waits grow through 500, 1000, 2000, 4000 and 8000 ms, then stay at 15000, since 500 << 5 is
    // 16000. A successful join starts over at 500.
    ++failures_;
    reconnect_.start(delay);
}

void RealtimeSocket::onText(const QString& text) {
    const auto message = JsonIo::parse(text.toStdString());
    if (!message || !message->is_object()) return;
    const QString topic = textOf(*message, "topic");
    const QString event = textOf(*message, "event");
    // Heartbeat replies come on the topic "phoenix" and end here.
    if (topic != topic_) return;
    const Json payload = message->value("payload", Json::object());
    if (event == QLatin1String("phx_reply") && textOf(*message, "ref") == joinRef_) {
        if (textOf(payload, "status") == QLatin1String("ok")) {
            joined_ = true;
            failures_ = 0;
            emit joined();
        } else {
            const QString reason = payload.contains("response") ? textOf(payload["response"], "reason") : QString();
            // Set before the abort, so the flag is in place whichever call to `onDropped` starts
            // the timer.
            refreshNext_ = reason.contains(QLatin1String("expired"), Qt::CaseInsensitive) ||
                           reason.contains(QLatin1String("JWT"), Qt::CaseInsensitive);
            socket_.abort();
            onDropped(false);
        }
        return;
    }
    if (event == QLatin1String("system") && textOf(payload, "status") == QLatin1String("error")) {
        // The channel is closed right after; remember why, so the rejoin brings a new token.
        if (textOf(payload, "message").contains(QLatin1String("oken"))) refreshNext_ = true;
        return;
    }
    // A closed channel drops the whole socket, so rejoining takes the same path as a lost
    // connection.
    if (event == QLatin1String("phx_close") || event == QLatin1String("phx_error")) {
        socket_.abort();
        onDropped(false);
        return;
    }
    if (event == QLatin1String("postgres_changes")) {
        const Json data = payload.value("data", Json::object());
        if (!data.is_object()) return;
        // A change without a record is still signalled, with an empty object.
        const auto record = data.find("record");
        emit change(textOf(data, "table"), textOf(data, "type"),
                    record != data.end() && record->is_object() ? *record : Json::object());
    }
}

// Messages sent while disconnected are dropped, not queued.
void RealtimeSocket::send(const QString& topic, const QString& event, const Json& payload, bool withJoinRef,
                          const QString& ref) {
    if (socket_.state() != QAbstractSocket::ConnectedState) return;
    Json message = Json::object();
    message["topic"] = JsonIo::str(topic);
    message["event"] = JsonIo::str(event);
    message["payload"] = payload;
    message["ref"] = JsonIo::str(ref.isEmpty() ? nextRef() : ref);
    if (withJoinRef) message["join_ref"] = JsonIo::str(joinRef_);
    socket_.sendTextMessage(QString::fromStdString(JsonIo::dump(message)));
}
