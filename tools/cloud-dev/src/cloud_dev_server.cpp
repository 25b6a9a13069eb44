/*
 * Runs a local HTTP server on the loopback address that answers auth, function, REST and realtime
 * traffic from one database, and keeps a request log and a mail outbox for tests. handleRequest
 * turns an incoming call into a Request, sends it to devHook or dispatch, and writes back the
 * HttpReply. dispatch checks the API key, then route applies queued failures and picks a handler
 * by path prefix. The member current_ is the log entry of the request in progress, filled along
 * the way and stored once the reply is known. start must succeed before requests arrive, since it
 * opens the database and creates realtime_.
 */
#include "cloud_dev_server.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <set>

#include "realtime.h"
#include "request_guard.h"
#include "table_catalog.h"

namespace {
// Caps both log_ and outbox_. Each drops its oldest entry when a new one takes it past this size.
constexpr size_t kLogLimit = 20000;

// Methods without a case of their own are reported as "OTHER", so the name is never empty.
QByteArray methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    default: return "OTHER";
    }
}

// Query text for the log, without anything that could be a credential.
QString loggableQuery(const QUrlQuery& query) {
    // Works on a copy because dispatch still has to read apikey from the request's own query.
    QUrlQuery copy = query;
    for (const char* secret : {"apikey", "access_token", "token", "refresh_token"}) copy.removeAllQueryItems(secret);
    return copy.toString(QUrl::FullyDecoded);
}

// A claim's text; empty when it is absent or not a string (a signed token may carry anything).
QString textClaim(const Json& claims, const char* name) {
    const auto it = claims.find(name);
    return it != claims.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Turns the in-memory "not set" values into JSON null: an empty table or user, and a negative rows
// or batch. Zero stays a number, so a request that touched no rows differs from one where rows
// were never counted.
Json logEntryJson(const LogEntry& e) {
    Json j = Json::object();
    j["seq"] = e.seq;
    j["method"] = JsonIo::str(e.method);
    j["path"] = JsonIo::str(e.path);
    j["query"] = JsonIo::str(e.query);
    j["table"] = e.table.isEmpty() ? Json(nullptr) : Json(JsonIo::str(e.table));
    j["user"] = e.user.isEmpty() ? Json(nullptr) : Json(JsonIo::str(e.user));
    j["status"] = e.status;
    j["rows"] = e.rows < 0 ? Json(nullptr) : Json(e.rows);
    j["batch"] = e.batch < 0 ? Json(nullptr) : Json(e.batch);
    j["keys"] = JsonIo::textList(e.keys);
    return j;
}
}  // namespace

// Returns the first header whose name matches in any letter case. A missing header and one with an
// empty value both give an empty result, and callers treat them alike.
QByteArray Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

QByteArray Request::bearerToken() const {
    const QByteArray value = header("authorization").trimmed();
    // The scheme and its space take 7 characters, so "Bearer abc" yields "abc". A bare "Bearer "
    // is trimmed to 6 characters first, fails the size test and gives an empty token.
    if (value.size() > 7 && value.left(7).compare("bearer ", Qt::CaseInsensitive) == 0) return value.mid(7).trimmed();
    return {};
}

QString isoUtc(const QDateTime& when) { return when.toUTC().toString(Qt::ISODateWithMs); }

// Collects the distinct top-level keys of one object, or of the objects in an array. The set
// removes duplicates and sorts: [{"b":1,"a":2},{"a":3},5] gives a, b and an object count of 2.
// Elements that are not objects are neither counted nor treated as errors, and objects may be null
// when the count is not wanted.
QStringList sortedKeys(const Json& body, qint64* objects) {
    std::set<std::string> keys;
    qint64 count = 0;
    auto take = [&](const Json& o) {
        if (!o.is_object()) return;
        ++count;
        for (auto it = o.begin(); it != o.end(); ++it) keys.insert(it.key());
    };
    if (body.is_array())
        for (const auto& element : body) take(element);
    else
        take(body);
    if (objects) *objects = count;
    QStringList out;
    for (const auto& k : keys) out << QString::fromStdString(k);
    return out;
}

namespace Replies {
HttpReply json(int status, const Json& body) { return raw(status, QByteArray::fromStdString(JsonIo::dump(body))); }

// Leaves contentType as HttpReply initialises it, and json() builds on this, so a caller with
// another kind of body must set the type itself.
HttpReply raw(int status, QByteArray body) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

HttpReply empty(int status) {
    HttpReply r;
    r.status = status;
    // An empty contentType tells handleRequest to leave out the Content-Type header.
    r.contentType.clear();
    return r;
}

// Empty details and hint become JSON null rather than empty strings, so the four fields are
// present in each reply.
HttpReply restError(int status, const QString& code, const QString& message, const QString& details,
                    const QString& hint) {
    Json body = Json::object();
    body["code"] = JsonIo::str(code);
    body["details"] = details.isEmpty() ? Json(nullptr) : Json(JsonIo::str(details));
    body["hint"] = hint.isEmpty() ? Json(nullptr) : Json(JsonIo::str(hint));
    body["message"] = JsonIo::str(message);
    return json(status, body);
}

// Maps an SQLSTATE to an HTTP status. Exact codes are tested before their class prefixes, and that
// order matters: 23505 must give 409 before the "23" prefix gives 400, and 42501 must give 401 or
// 403 before "42" gives 400. So 23502 ends as 400, 08006 as 503, and a code outside the listed
// classes, such as XX000, as 500.
HttpReply restFailure(const SqlFailure& f, bool authenticated) {
    const QString& s = f.sqlState;
    int status = 400;
    if (s == QLatin1String("42501")) status = authenticated ? 403 : 401;
    else if (s == QLatin1String("23505") || s == QLatin1String("23503")) status = 409;
    else if (s.startsWith(QLatin1String("22")) || s.startsWith(QLatin1String("23")) || s.startsWith(QLatin1String("42")) ||
             s == QLatin1String("21000"))
        status = 400;
    else if (s.startsWith(QLatin1String("08")) || s.startsWith(QLatin1String("57")) || s.startsWith(QLatin1String("53")))
        status = 503;
    else
        status = 500;
    // Refusals carry the database's words, as the hosted service's do; breakdowns do not.
    if (status >= 500) {
        // Covers 503 as well as 500. The message goes to stderr only, while the caller still
        // receives the SQLSTATE beside a fixed text.
        std::fprintf(stderr, "tamberlo-cloud-dev: statement failed: %s %s\n", qPrintable(s), qPrintable(f.message));
        return restError(status, s, QStringLiteral("Internal error"));
    }
    return restError(status, s, f.message, f.details, f.hint);
}

HttpReply authError(int status, const QString& errorCode, const QString& message) {
    Json body = Json::object();
    // Here code is the numeric HTTP status and the text code sits in error_code, unlike restError,
    // where code is the text.
    body["code"] = status;
    body["error_code"] = JsonIo::str(errorCode);
    body["msg"] = JsonIo::str(message);
    return json(status, body);
}

// Picks the error shape from the path, so a client gets a body in the form its part of the API
// uses. Paths outside /auth/ and /functions/, test hooks included, get the REST form.
HttpReply internalError(const QString& path) {
    if (path.startsWith(QLatin1String("/auth/")))
        return authError(500, QStringLiteral("unexpected_failure"),
                         QStringLiteral("Unexpected failure, please check server logs for more information"));
    if (path.startsWith(QLatin1String("/functions/")))
        return json(500, Json{{"code", 500}, {"message", "Internal error"}});
    return restError(500, QStringLiteral("XX000"), QStringLiteral("Internal error"));
}

HttpReply gatewayError(const QString& message, const QString& hint) {
    Json body = Json::object();
    body["message"] = JsonIo::str(message);
    body["hint"] = JsonIo::str(hint);
    return json(401, body);
}
}  // namespace Replies

// signer_ reads the secret from settings_, because the parameter has already been moved from. That
// makes settings_ a prerequisite: it has to be declared before signer_ in the class, since members
// are initialised in declaration order.
CloudDevServer::CloudDevServer(ServerSettings settings, QObject* parent)
    : QAbstractHttpServer(parent), settings_(std::move(settings)), signer_(settings_.jwtSecret) {
    Json anon = Json::object();
    anon["iss"] = "tamberlo-cloud-dev";
    anon["role"] = "anon";
    anon["iat"] = 1700000000;
    anon["exp"] = 4102444800LL;  // 2100-01-01: the publishable key does not run out during development
    anonKey_ = signer_.sign(anon);
}

CloudDevServer::~CloudDevServer() = default;

// Brings the parts up in dependency order and stops at the first failure, returning false with a
// message in error when one was passed. Listening comes last, so no request can reach an unopened
// database, an unchecked catalog or a null realtime_.
bool CloudDevServer::start(quint16 port, QString* error) {
    if (!db_.open(settings_.db, QStringLiteral("requests"), error)) return false;
    try {
        verifyCatalog();
    } catch (const SqlFailure& f) {
        if (error) *error = f.message;
        return false;
    }
    // Created before listening starts because the upgrade handler below and the expire-tokens and
    // reset hooks use realtime_ without a null check.
    realtime_ = std::make_unique<Realtime>(*this);
    if (!realtime_->start(error)) return false;
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (hasPendingWebSocketConnections()) realtime_->accept(nextPendingWebSocketConnection());
    });
    // Every connection passes the request guard before the HTTP parser reads it.
    auto* tcp = new GuardedTcpServer(this);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        if (error) *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    bind(tcp);
    // Read back from the socket instead of copied from port, because port 0 lets the system choose
    // a free one. baseUrl then reports the real number.
    port_ = tcp->serverPort();
    return true;
}

QString CloudDevServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

// The allow-list must describe the database exactly, or requests would name columns that are not there.
void CloudDevServer::verifyCatalog() {
    // Ordering by ordinal_position makes the comparison below sensitive to column order as well as
    // to names and types. Tables that exist only in the database are not compared.
    QSqlQuery q = db_.run(QStringLiteral(
        "select table_name::text, column_name::text, udt_name::text from information_schema.columns "
        "where table_schema = 'public' order by table_name, ordinal_position"));
    QHash<QString, QList<QPair<QString, QString>>> found;
    while (q.next()) found[q.value(0).toString()].append({q.value(1).toString(), q.value(2).toString()});
    for (const auto& table : TableCatalog::tables()) {
        QList<QPair<QString, QString>> expected;
        for (const auto& c : table.columns) expected.append({c.name, c.type});
        // A table missing from the database yields an empty list here, which differs from any
        // catalog entry that has columns.
        if (found.value(table.name) != expected)
            throw SqlFailure(QStringLiteral("XX000"),
                             QStringLiteral("table %1 in the database does not match the stand-in's columns").arg(table.name));
    }
}

// Sorts a token into Valid, Expired or Invalid. A token the signer rejects, or one without a
// numeric exp, is Invalid, and an exp equal to the current second already counts as Expired.
// claims is written only for Valid, so callers must not read it otherwise.
TokenCheck CloudDevServer::checkToken(const QByteArray& token, Json* claims) const {
    auto verified = signer_.verify(token);
    if (!verified) return TokenCheck::Invalid;
    const auto exp = verified->find("exp");
    if (exp == verified->end() || !exp->is_number()) return TokenCheck::Invalid;
    if (exp->get<double>() <= double(QDateTime::currentSecsSinceEpoch())) return TokenCheck::Expired;
    if (!issuedTokens_.isEmpty() && !expiredBefore_.isEmpty()) {
        const auto issued = issuedTokens_.constFind(sha256Hex(QString::fromLatin1(token)));
        if (issued != issuedTokens_.constEnd()) {
            // Takes the later of the user's own cutoff and the one stored under the empty user,
            // which applies to everybody. The default of -1 lies before any issue time. A token
            // issued at 5000 with no user cutoff and a general one of 6000 gives max(-1, 6000), so
            // it is Expired. Tokens not recorded by issueAccessToken skip this test and rely on
            // exp alone.
            const qint64 cutoff = std::max(expiredBefore_.value(issued->user, -1), expiredBefore_.value(QString(), -1));
            if (issued->atMs <= cutoff) return TokenCheck::Expired;
        }
    }
    if (claims) *claims = *verified;
    return TokenCheck::Valid;
}

// With test hooks on, also records who the token belongs to and when it was issued, so that
// expire-tokens can end it early. The map is keyed by the token's hash, which checkToken computes
// the same way; both sides must change together.
QByteArray CloudDevServer::issueAccessToken(const Json& claims) {
    const QByteArray token = signer_.sign(claims);
    if (settings_.testHooks)
        issuedTokens_[sha256Hex(QString::fromLatin1(token))] = {QString::fromStdString(claims.value("sub", "")),
                                                                QDateTime::currentMSecsSinceEpoch()};
    return token;
}

// Nothing leaves the process: the message is only queued, and the outbox hook is how a test reads
// its token.
void CloudDevServer::sendMail(const QString& to, const QString& kind, const QString& token) {
    outbox_.push_back({to, kind, token, QDateTime::currentDateTimeUtc()});
    if (outbox_.size() > kLogLimit) outbox_.pop_front();
}

// Has nothing to do because handleRequest returns true on both of its paths, so no request is left
// unhandled.
void CloudDevServer::missingHandler(const QHttpServerRequest&, QTcpSocket*) {}

bool CloudDevServer::handleRequest(const QHttpServerRequest& incoming, QTcpSocket* socket) {
    // Claiming a WebSocket upgrade without answering it lets the server hand the socket to the realtime side.
    if (incoming.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) return true;
    Request request;
    request.method = methodName(incoming.method());
    request.path = incoming.url().path();
    request.query = incoming.query();
    request.headers = incoming.headers();
    request.body = incoming.body();

    const bool hook = request.path.startsWith(QLatin1String("/_dev/"));
    // Starts from a fresh entry so that nothing from the previous request carries over into this
    // one's log line.
    current_ = LogEntry{};
    current_.method = QString::fromLatin1(request.method);
    current_.path = request.path;
    current_.query = loggableQuery(request.query);
    if (!request.body.isEmpty()) {
        // Fills keys and batch together. A body that does not parse leaves both at their initial
        // values, while valid JSON that holds no object sets batch to 0.
        if (auto parsed = JsonIo::parse(request.body.toStdString())) current_.keys = sortedKeys(*parsed, &current_.batch);
    }

    HttpReply reply;
    try {
        if (JsonIo::nestsDeeperThan(std::string_view(request.body.constData(), std::size_t(request.body.size())), JsonIo::kMaxDepth))
            reply = Replies::restError(400, QStringLiteral("PGRST102"), QStringLiteral("JSON nested too deeply"));
        else
            reply = hook ? devHook(request) : dispatch(request);
    } catch (const SqlFailure& f) {
        // What went wrong is for the stand-in's own log; a caller learns only that it did.
        std::fprintf(stderr, "tamberlo-cloud-dev: %s %s failed: %s %s\n", request.method.constData(), qPrintable(request.path),
                     qPrintable(f.sqlState), qPrintable(f.message));
        reply = Replies::internalError(request.path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamberlo-cloud-dev: %s %s failed: %s\n", request.method.constData(), qPrintable(request.path), e.what());
        reply = Replies::internalError(request.path);
    }

    // Hook calls are not logged and use up no sequence number, so a test can read the log without
    // changing it.
    if (!hook) {
        current_.status = reply.status;
        current_.seq = nextSeq_++;
        log_.push_back(current_);
        if (log_.size() > kLogLimit) log_.pop_front();
    }

    QHttpServerResponder responder = makeResponder(incoming, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty()) responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [key, value] : reply.headers) responder.writeHeader(key, value);
    // The responder is driven piece by piece here, so the length has to be written by hand. It
    // counts the bytes of the body, not characters.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    return true;
}

// Finds the first queued failure that fits this request, removes it and returns its reply, so each
// entry fires once. An entry for path "/rest/v1/" and user "u1" stays queued while u2 makes calls.
std::optional<HttpReply> CloudDevServer::forcedFailure(const Request& request) {
    if (failures_.empty()) return std::nullopt;
    QString user;
    Json claims;
    // Without a valid token user stays empty, and then only entries that name no user can match.
    if (checkToken(request.bearerToken(), &claims) == TokenCheck::Valid)
        user = textClaim(claims, "sub");
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (!it->pathPrefix.isEmpty() && !request.path.startsWith(it->pathPrefix)) continue;
        if (!it->user.isEmpty() && it->user != user) continue;
        // Copied before the erase, which invalidates the iterator and destroys the entry it points
        // to.
        const ForcedFailure f = *it;
        failures_.erase(it);
        if (request.path.startsWith(QLatin1String("/auth/")))
            return Replies::authError(f.status, QStringLiteral("forced_failure"), f.message);
        return Replies::restError(f.status, QStringLiteral("PGRST000"), f.message);
    }
    return std::nullopt;
}

// Admits a request only if it carries an API key that verifies and has the role "anon". The header
// wins over the query parameter, which is read only when the header is empty. Signed-in users send
// this same key and identify themselves with a separate bearer token.
HttpReply CloudDevServer::dispatch(const Request& request) {
    QByteArray apiKey = request.header("apikey");
    if (apiKey.isEmpty()) apiKey = request.query.queryItemValue(QStringLiteral("apikey")).toLatin1();
    if (apiKey.isEmpty())
        return Replies::gatewayError(QStringLiteral("No API key found in request"),
                                     QStringLiteral("No `apikey` request header or url param was found."));
    const auto keyClaims = signer_.verify(apiKey);
    if (!keyClaims || keyClaims->value("role", "") != "anon")
        return Replies::gatewayError(QStringLiteral("Invalid API key"),
                                     QStringLiteral("Double check your `anon` API key."));

    // The key may come in the query, as the hosted gateway takes it; it is never a filter.
    Request stripped = request;
    stripped.query.removeAllQueryItems(QStringLiteral("apikey"));
    return route(stripped, apiKey);
}

HttpReply CloudDevServer::route(const Request& request, const QByteArray& apiKey) {
    // Runs before the token check below, so a queued failure also hits requests whose token is
    // expired or invalid.
    if (auto failure = forcedFailure(request)) return *failure;

    if (request.path.startsWith(QLatin1String("/auth/v1/"))) return handleAuth(*this, request);
    if (request.path.startsWith(QLatin1String("/functions/v1/"))) return handleFunction(*this, request);
    if (request.path.startsWith(QLatin1String("/rest/v1/"))) {
        QByteArray token = request.bearerToken();
        // Without a bearer token the API key stands in for it. dispatch has already established
        // that its role is "anon", so the caller ends up as DbRole::Anon.
        if (token.isEmpty()) token = apiKey;
        Json claims;
        switch (checkToken(token, &claims)) {
        case TokenCheck::Expired:
            return Replies::restError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT expired"));
        case TokenCheck::Invalid:
            return Replies::restError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT invalid"));
        case TokenCheck::Valid: break;
        }
        Caller caller;
        const std::string role = textClaim(claims, "role").toStdString();
        caller.claims = claims;
        // The authenticated role needs a text sub, because it becomes the user id. A token with
        // that role but a numeric sub falls through to the 401 below instead of being treated as
        // anonymous.
        if (role == "authenticated" && claims.contains("sub") && claims["sub"].is_string()) {
            caller.role = DbRole::Authenticated;
            caller.userId = QString::fromStdString(claims["sub"].get<std::string>());
            noteUser(caller.userId);
        } else if (role == "anon") {
            caller.role = DbRole::Anon;
        } else {
            return Replies::restError(401, QStringLiteral("PGRST301"), QStringLiteral("JWT role not allowed"));
        }
        return handleRest(*this, request, caller);
    }
    Json body = Json::object();
    body["message"] = "no Route matched with those values";
    return Replies::json(404, body);
}

// Reached straight from handleRequest, without an API key, and answers 404 unless testHooks is
// set. Both the name and the method must match, so a GET on reset also ends in the final 404.
HttpReply CloudDevServer::devHook(const Request& request) {
    if (!settings_.testHooks) return Replies::restError(404, QStringLiteral("PGRST000"), QStringLiteral("test hooks are off"));
    // Drops the six characters of "/_dev/", so "/_dev/log" becomes "log".
    const QString hook = request.path.mid(6);
    Json body = Json::object();
    if (!request.body.isEmpty()) {
        auto parsed = JsonIo::parse(request.body.toStdString());
        if (!parsed || !parsed->is_object())
            return Replies::restError(400, QStringLiteral("PGRST102"), QStringLiteral("body must be a JSON object"));
        body = *parsed;
    }
    auto text = [&](const char* key) { return QString::fromStdString(body.value(key, std::string())); };

    if (hook == QLatin1String("log") && request.method == "GET") {
        const QString user = request.query.queryItemValue(QStringLiteral("user"));
        // A missing or non-numeric value converts to 0. The comparison is strict, so a test passes
        // the last seq it saw: since=41 returns entries from 42 on.
        const qint64 since = request.query.queryItemValue(QStringLiteral("since")).toLongLong();
        Json out = Json::array();
        for (const auto& e : log_)
            if ((user.isEmpty() || e.user == user) && e.seq > since) out.push_back(logEntryJson(e));
        return Replies::json(200, out);
    }
    if (hook == QLatin1String("outbox") && request.method == "GET") {
        const QString to = request.query.queryItemValue(QStringLiteral("email"));
        Json out = Json::array();
        for (const auto& m : outbox_) {
            if (!to.isEmpty() && m.to.compare(to, Qt::CaseInsensitive) != 0) continue;
            Json j = Json::object();
            j["to"] = JsonIo::str(m.to);
            j["kind"] = JsonIo::str(m.kind);
            j["token"] = JsonIo::str(m.token);
            j["sent_at"] = JsonIo::str(isoUtc(m.sentAt));
            out.push_back(j);
        }
        return Replies::json(200, out);
    }
    if (hook == QLatin1String("confirm") && request.method == "POST") {
        // coalesce keeps the first confirmation time, yet the row still counts as affected, so
        // confirming twice succeeds both times. Only the argument is lowercased, so the match
        // relies on addresses being stored in lower case.
        QSqlQuery q = db_.run(QStringLiteral("update auth.users set email_confirmed_at = coalesce(email_confirmed_at, now()) "
                                             "where email = lower(?)"),
                              {text("email")});
        return q.numRowsAffected() > 0 ? Replies::json(200, Json::object())
                                       : Replies::restError(404, QStringLiteral("PGRST116"), QStringLiteral("no such user"));
    }
    if (hook == QLatin1String("fail-next") && request.method == "POST") {
        ForcedFailure f;
        f.status = body.value("status", 500);
        // Tests for the key rather than for empty text, so a test can ask for an empty message on
        // purpose.
        f.message = body.contains("message") ? text("message") : QStringLiteral("Forced failure");
        f.pathPrefix = text("path");
        f.user = text("user");
        failures_.push_back(f);
        return Replies::json(200, Json::object());
    }
    if (hook == QLatin1String("expire-tokens") && request.method == "POST") {
        // Without a user in the body the key is the empty string, which checkToken reads as a
        // cutoff for everybody. It has to be stored before recheckTokens runs, so that the recheck
        // can see it.
        expiredBefore_[text("user")] = QDateTime::currentMSecsSinceEpoch();
        realtime_->recheckTokens();
        return Replies::json(200, Json::object());
    }
    if (hook == QLatin1String("reset") && request.method == "POST") {
        QStringList tables;
        for (const auto& t : TableCatalog::tables()) tables << QStringLiteral("public.") + TableCatalog::quoted(t.name);
        // One statement names the catalog's tables and auth.users together, and cascade extends it
        // to tables that reference them, so foreign keys do not block the truncate.
        db_.runFixed(QStringLiteral("truncate ") + tables.join(QStringLiteral(", ")) + QStringLiteral(", auth.users cascade"));
        // nextSeq_ is not reset, so entries logged afterwards still have a higher seq than any a
        // test remembered. Token cutoffs in expiredBefore_ also stay in force.
        log_.clear();
        outbox_.clear();
        failures_.clear();
        realtime_->closeAll();
        return Replies::json(200, Json::object());
    }
    return Replies::restError(404, QStringLiteral("PGRST000"), QStringLiteral("no such test hook"));
}
