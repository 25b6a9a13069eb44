/*
 * Blocking helpers that let a test talk to a local HTTP and realtime server in straight-line code.
 * The HTTP helpers all end in httpSend, which runs a local event loop until the reply finishes or
 * the time is up, and they take the address and key from CloudDevEnv::get. RealtimeClient collects
 * incoming messages in received_, and waitFor takes them out again; join is a send followed by a
 * waitFor. Both halves depend on Qt's event loop, so a QCoreApplication has to exist first, and
 * open has to succeed before a client sends.
 */
#include "cloud_dev_client.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUuid>
#include <atomic>

// The file is read on the first call and the result kept for the life of the process, so later
// changes to it or to the variable have no effect. If it can't be opened, the result keeps present
// == false, which makes REQUIRE_CLOUD_DEV skip.
const CloudDevEnv& CloudDevEnv::get() {
    static const CloudDevEnv env = [] {
        CloudDevEnv e;
        QFile file(qEnvironmentVariable("TAMBERLO_CLOUD_DEV_ENV", QStringLiteral(TAMBERLO_CLOUD_DEV_ENV_FILE)));
        if (!file.open(QIODevice::ReadOnly)) return e;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Splitting at the first '=' lets a value contain more of them: "STATE_DIR=/tmp/a=b"
            // gives "/tmp/a=b". Lines without '=' are ignored, and trimming the value also drops a
            // trailing carriage return. The key is compared untrimmed.
            const int eq = line.indexOf('=');
            if (eq < 0) continue;
            const QByteArray key = line.left(eq);
            const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
            if (key == "SUPABASE_URL") e.url = value;
            else if (key == "SUPABASE_CONFIRM_URL") e.confirmUrl = value;
            else if (key == "SUPABASE_ANON_KEY") e.anonKey = value;
            else if (key == "STATE_DIR") e.stateDir = value;
        }
        // Just the main address and the key decide this; confirmUrl and stateDir can be empty even
        // when present is true.
        e.present = !e.url.isEmpty() && !e.anonKey.isEmpty();
        return e;
    }();
    return env;
}

Json HttpResult::json() const {
    // A body that isn't JSON gives a null Json, not an error, so a caller who must tell the two
    // apart has to look at status or body.
    auto parsed = JsonIo::parse(body.toStdString());
    return parsed ? *parsed : Json();
}

QByteArray HttpResult::header(const QByteArray& name) const {
    // The first match wins if a name is repeated. An empty result can mean a missing header or an
    // empty one.
    for (const auto& [k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

HttpResult httpSend(const QByteArray& method, const QString& url, const Headers& headers, const QByteArray& body,
                    int timeoutMs) {
    // One manager serves the whole process, so connections can be reused. The application object
    // owns it, which is why the first request must come after that object is created.
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request{QUrl(url)};
    for (const auto& [k, v] : headers) request.setRawHeader(k, v);
    // A content type given by the caller wins; the JSON default is for requests that have a body
    // but no type.
    if (!body.isEmpty() && !request.hasRawHeader("Content-Type")) request.setRawHeader("Content-Type", "application/json");
    QNetworkReply* reply = manager->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // A reply that has already finished won't signal again, so entering the loop then would wait
    // for the whole timeout.
    if (!reply->isFinished()) loop.exec();
    HttpResult result;
    if (reply->isFinished()) {
        // A failed connection also counts as finished but has no status attribute, so it gives 0,
        // the same as a timeout.
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        result.body = reply->readAll();
        result.headers = reply->rawHeaderPairs();
    } else {
        reply->abort();
    }
    reply->deleteLater();
    return result;
}

QString uniqueEmail(const QString& tag) {
    // The UUID part keeps separate runs apart and the counter separates calls within one run. Tag
    // "junk" gives a local part such as "junk-0123456789ab-1".
    static std::atomic<int> counter{0};
    return QStringLiteral("%1-%2-%3@example.test")
        .arg(tag)
        .arg(QUuid::createUuid().toString(QUuid::Id128).left(12))
        .arg(++counter);
}

// An empty base means the main server. The raw result is returned, so the caller checks the status
// and picks the tokens out of the body.
HttpResult signIn(const QString& email, const QString& password, const QString& base) {
    const CloudDevEnv& env = CloudDevEnv::get();
    Json body{{"email", email.toStdString()}, {"password", password.toStdString()}};
    return httpSend("POST", (base.isEmpty() ? env.url : base) + QStringLiteral("/auth/v1/token?grant_type=password"),
                    {{"apikey", env.anonKey.toLatin1()}}, QByteArray::fromStdString(body.dump()));
}

// Failure isn't reported directly: the Account then has its email and password but an empty id and
// empty tokens. The password follows from the tag, so "deep" gives "pass-deep".
Account signUp(const QString& tag, const Json& metadata) {
    const CloudDevEnv& env = CloudDevEnv::get();
    Account a;
    a.email = uniqueEmail(tag);
    a.password = QStringLiteral("pass-") + tag;
    Json body{{"email", a.email.toStdString()}, {"password", a.password.toStdString()}, {"data", metadata}};
    const HttpResult r = httpSend("POST", env.url + QStringLiteral("/auth/v1/signup"), {{"apikey", env.anonKey.toLatin1()}},
                                  QByteArray::fromStdString(body.dump()));
    const Json j = r.json();
    if (r.status == 200 && j.is_object() && j.contains("access_token")) {
        a.id = QString::fromStdString(j["user"]["id"].get<std::string>());
        a.accessToken = QByteArray::fromStdString(j["access_token"].get<std::string>());
        a.refreshToken = QByteArray::fromStdString(j["refresh_token"].get<std::string>());
    }
    return a;
}

HttpResult rest(const QByteArray& method, const QString& pathAndQuery, const QByteArray& token, const Json& body,
                const Headers& extra) {
    const CloudDevEnv& env = CloudDevEnv::get();
    Headers headers{{"apikey", env.anonKey.toLatin1()}};
    // With an empty token the request carries just the key, which is how tests act as the public.
    if (!token.isEmpty()) headers.append({"Authorization", "Bearer " + token});
    headers.append(extra);
    return httpSend(method, env.url + QStringLiteral("/rest/v1/") + pathAndQuery, headers,
                    body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
}

// onConflict names the columns that identify an existing row, and the Prefer header turns a clash
// into an update. "documents" with "owner_id,id" posts to "documents?on_conflict=owner_id,id".
HttpResult upsert(const QString& table, const QString& onConflict, const QByteArray& token, const Json& rows) {
    return rest("POST", table + QStringLiteral("?on_conflict=") + onConflict, token, rows,
                {{"Prefer", "resolution=merge-duplicates"}});
}

// Control calls under /_dev/ go out with neither key nor token.
HttpResult hook(const QByteArray& method, const QString& path, const Json& body) {
    return httpSend(method, CloudDevEnv::get().url + QStringLiteral("/_dev/") + path, {},
                    body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
}

RealtimeClient::RealtimeClient() : socket_(std::make_unique<QWebSocket>()) {
    // This handler is connected before the one waitFor adds, and Qt runs slots in connection
    // order, so a message is already stored when that loop wakes. Text that doesn't parse is
    // dropped.
    QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, socket_.get(), [this](const QString& text) {
        if (auto j = JsonIo::parse(text.toStdString())) received_.push_back(*j);
    });
}

// Aborting here, while received_ still exists, matters because members are destroyed in reverse
// order and received_ goes before socket_.
RealtimeClient::~RealtimeClient() { socket_->abort(); }

bool RealtimeClient::open(int timeoutMs, const QString& base) {
    const CloudDevEnv& env = CloudDevEnv::get();
    QString ws = base.isEmpty() ? env.url : base;
    ws.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
    socket_->open(QUrl(ws + QStringLiteral("/realtime/v1/websocket?apikey=") + env.anonKey + QStringLiteral("&vsn=1.0.0")));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(socket_.get(), &QWebSocket::connected, &loop, &QEventLoop::quit);
    // A disconnect ends the wait early, so the result is read from the socket's state and not from
    // which signal fired.
    QObject::connect(socket_.get(), &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    return socket_->state() == QAbstractSocket::ConnectedState;
}

void RealtimeClient::send(const Json& message) { socket_->sendTextMessage(QString::fromStdString(message.dump())); }

void RealtimeClient::sendText(const QString& text) { socket_->sendTextMessage(text); }

std::optional<Json> RealtimeClient::waitFor(const std::function<bool(const Json&)>& match, int timeoutMs) {
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
    while (true) {
        // Stored messages are searched before waiting, oldest first. Those that don't match stay
        // in place, so a later call can still find them.
        for (auto it = received_.begin(); it != received_.end(); ++it) {
            if (!match(*it)) continue;
            Json found = *it;
            received_.erase(it);
            return found;
        }
        const qint64 left = deadline - QDateTime::currentMSecsSinceEpoch();
        if (left <= 0) return std::nullopt;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(socket_.get(), &QWebSocket::textMessageReceived, &loop, &QEventLoop::quit);
        // A new message wakes the loop, otherwise it rescans after at most 200 ms. The deadline is
        // tested after the scan, so even a timeout of 0 looks at what has already arrived.
        timer.start(int(std::min<qint64>(left, 200)));
        loop.exec();
    }
}

std::optional<Json> RealtimeClient::join(const QString& name, const QByteArray& token, const QStringList& tables,
                                         const QString& owner) {
    Json changes = Json::array();
    for (const QString& t : tables)
        changes.push_back(Json{{"event", "*"}, {"schema", "public"}, {"table", t.toStdString()},
                               {"filter", ("owner_id=eq." + owner).toStdString()}});
    // Refs count up per client, so two joins on one socket can't be mistaken for each other.
    const std::string ref = std::to_string(nextRef_++);
    Json payload{{"config", Json{{"broadcast", Json{{"ack", false}, {"self", false}}},
                                 {"presence", Json{{"key", ""}}},
                                 {"postgres_changes", changes},
                                 {"private", false}}}};
    // Leaving the field out makes this an anonymous join.
    if (!token.isEmpty()) payload["access_token"] = token.toStdString();
    const std::string topic = "realtime:" + name.toStdString();
    send(Json{{"topic", topic}, {"event", "phx_join"}, {"payload", payload}, {"ref", ref}, {"join_ref", ref}});
    // The null default lets a message without a ref compare unequal instead of throwing.
    return waitFor([&](const Json& m) { return m.value("event", "") == "phx_reply" && m.value("ref", Json()) == ref; });
}

Json documentRow(const QString& owner, const QString& id, const Json& data, const QString& date) {
    Json row = Json::object();
    row["owner_id"] = owner.toStdString();
    row["id"] = id.toStdString();
    row["firm_id"] = "firm_1";
    // A missing date is sent as an explicit null, not as an empty string.
    row["doc_date"] = date.isEmpty() ? Json(nullptr) : Json(date.toStdString());
    row["data"] = data;
    return row;
}
