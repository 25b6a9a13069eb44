// Accounts: sign-up, password sign-in, refresh-token rotation, password reset, user fetch, sign-out,
// and the "delete-account" function. Bodies and error codes follow the hosted auth service.
#include <QRegularExpression>
#include <QUuid>
#include <cstdio>
#include <variant>

#include "cloud_dev_server.h"
#include "realtime.h"
#include "table_catalog.h"

namespace {
// A UUID in its usual text form, as the auth tables key their rows.
bool isUuidText(const Json& value) {
    // The type is tested first because get<std::string>() throws on a JSON value of another type.
    if (!value.is_string()) return false;
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"));
    return form.match(QString::fromStdString(value.get<std::string>())).hasMatch();
}

// One row of auth.users. A timestamp that is null in the database becomes an invalid QDateTime,
// and timeOrNull() turns that back into a JSON null.
struct UserRow {
    QString id, email, passwordHash, metadataText;
    QDateTime confirmedAt, createdAt, updatedAt, lastSignInAt;
};

// The order of these columns is a contract with readUser(), which reads them by index 0 to 7.
// Timestamps are fetched as whole milliseconds since the epoch, so no date text or time zone has
// to be parsed.
constexpr const char* kUserColumns =
    "id::text, email, password_hash, user_metadata::text, "
    "(extract(epoch from email_confirmed_at) * 1000)::bigint, (extract(epoch from created_at) * 1000)::bigint, "
    "(extract(epoch from updated_at) * 1000)::bigint, (extract(epoch from last_sign_in_at) * 1000)::bigint";

// A null must be caught before the conversion: toLongLong() would give 0, and an unconfirmed
// address would seem confirmed in 1970.
QDateTime fromMillis(const QVariant& v) {
    return v.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(v.toLongLong(), Qt::UTC);
}

// Advances the query by one row and returns nothing if there is none, so a missing user and an
// empty result look the same to callers.
std::optional<UserRow> readUser(QSqlQuery& q) {
    if (!q.next()) return std::nullopt;
    UserRow u;
    u.id = q.value(0).toString();
    u.email = q.value(1).toString();
    u.passwordHash = q.value(2).toString();
    u.metadataText = q.value(3).toString();
    u.confirmedAt = fromMillis(q.value(4));
    u.createdAt = fromMillis(q.value(5));
    u.updatedAt = fromMillis(q.value(6));
    u.lastSignInAt = fromMillis(q.value(7));
    return u;
}

// Callers trim and lower-case the address first, just as signUp() does before it stores one. Only
// the constant column list is formatted into the statement; the address is bound as a parameter.
std::optional<UserRow> userByEmail(Db& db, const QString& email) {
    QSqlQuery q = db.run(QStringLiteral("select %1 from auth.users where email = ?").arg(QLatin1String(kUserColumns)), {email});
    return readUser(q);
}

// The cast to uuid makes the statement fail on text of another form, which is why ids taken from a
// token go through isUuidText() first.
std::optional<UserRow> userById(Db& db, const QString& id) {
    QSqlQuery q = db.run(QStringLiteral("select %1 from auth.users where id = ?::uuid").arg(QLatin1String(kUserColumns)), {id});
    return readUser(q);
}

Json timeOrNull(const QDateTime& t) { return t.isValid() ? Json(JsonIo::str(isoUtc(t))) : Json(nullptr); }

// Metadata that does not parse, or is not an object, becomes an empty object, so clients can rely
// on the type.
Json metadataOf(const UserRow& u) {
    auto parsed = JsonIo::parse(u.metadataText.toStdString());
    return parsed && parsed->is_object() ? *parsed : Json::object();
}

Json appMetadata() {
    Json j = Json::object();
    j["provider"] = "email";
    j["providers"] = Json::array({"email"});
    return j;
}

// Builds the public view of a user. The password hash is left out, and the confirmation time is
// given under two keys with the same value.
Json userJson(const UserRow& u) {
    Json j = Json::object();
    j["id"] = JsonIo::str(u.id);
    j["aud"] = "authenticated";
    j["role"] = "authenticated";
    j["email"] = JsonIo::str(u.email);
    j["email_confirmed_at"] = timeOrNull(u.confirmedAt);
    j["phone"] = "";
    j["confirmed_at"] = timeOrNull(u.confirmedAt);
    j["last_sign_in_at"] = timeOrNull(u.lastSignInAt);
    j["app_metadata"] = appMetadata();
    j["user_metadata"] = metadataOf(u);
    j["identities"] = Json::array();
    j["created_at"] = timeOrNull(u.createdAt);
    j["updated_at"] = timeOrNull(u.updatedAt);
    j["is_anonymous"] = false;
    return j;
}

// Puts together the reply to a successful sign-in or refresh: a signed access token, the refresh
// token in plain text and the user. The clock is read once so that the times agree; with a
// lifetime of 3600 and now = 1000, both exp and expires_at are 4600. The sub and session_id claims
// are what signOut() later uses to find the rows to delete.
Json sessionJson(CloudDevServer& server, const UserRow& u, const QString& sessionId, const QString& refreshToken) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const int lifetime = server.settings().accessTokenSeconds;
    Json amr = Json::array();
    amr.push_back(Json{{"method", "password"}, {"timestamp", now}});
    Json claims = Json::object();
    claims["aud"] = "authenticated";
    claims["exp"] = now + lifetime;
    claims["iat"] = now;
    claims["iss"] = JsonIo::str(server.baseUrl() + QStringLiteral("/auth/v1"));
    claims["sub"] = JsonIo::str(u.id);
    claims["email"] = JsonIo::str(u.email);
    claims["phone"] = "";
    claims["app_metadata"] = appMetadata();
    claims["user_metadata"] = metadataOf(u);
    claims["role"] = "authenticated";
    claims["aal"] = "aal1";
    claims["amr"] = amr;
    claims["session_id"] = JsonIo::str(sessionId);
    claims["is_anonymous"] = false;

    Json s = Json::object();
    s["access_token"] = server.issueAccessToken(claims).toStdString();
    s["token_type"] = "bearer";
    s["expires_in"] = lifetime;
    s["expires_at"] = now + lifetime;
    s["refresh_token"] = JsonIo::str(refreshToken);
    s["user"] = userJson(u);
    return s;
}

// The database keeps only the SHA-256 of the token. The plain text exists in the returned value
// alone, so it has to reach the client in this reply, and refreshGrant() hashes what comes back to
// look it up.
QString newRefreshToken(Db& db, const QString& sessionId) {
    const QString token = RandomText::urlSafe(32);
    db.run(QStringLiteral("insert into auth.refresh_tokens (token_hash, session_id) values (?, ?::uuid)"),
           {sha256Hex(token), sessionId});
    return token;
}

// A fresh session for a user who has just proved who they are.
Json startSession(CloudDevServer& server, const QString& userId) {
    Db& db = server.db();
    return db.asCaller(DbRole::Server, QStringLiteral("{}"), [&] {
        db.run(QStringLiteral("update auth.users set last_sign_in_at = now() where id = ?::uuid"), {userId});
        const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        // The session row comes before its token because the token refers to it, and
        // refreshGrant() finds a token only through a join with its session.
        db.run(QStringLiteral("insert into auth.sessions (id, user_id) values (?::uuid, ?::uuid)"), {sessionId, userId});
        const QString refresh = newRefreshToken(db, sessionId);
        // The user is read again after the update, so the reply carries the new last_sign_in_at.
        // The result is dereferenced unchecked: callers must pass the id of a user they have just
        // inserted or found.
        return sessionJson(server, *userById(db, userId), sessionId, refresh);
    });
}

// Text that does not parse and valid JSON that is not an object, such as an array, both give
// nullopt, so callers may look up keys freely.
std::optional<Json> jsonBody(const Request& request) {
    auto parsed = JsonIo::parse(request.body.toStdString());
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// A missing key and a value of another type both read as empty text. A password sent as the number
// 123456 therefore counts as empty and fails the length check in signUp().
QString textField(const Json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

bool plausibleEmail(const QString& email) {
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(email).hasMatch() && email.size() <= 255;
}

HttpReply badJson() { return Replies::authError(400, QStringLiteral("bad_json"), QStringLiteral("Could not parse request body as JSON")); }

// Validates the body, the address and the password, in that order, before the database is touched.
// Depending on the confirmSignups setting, the reply is either a full session or just the new
// user.
HttpReply signUp(CloudDevServer& server, const Request& request) {
    const auto body = jsonBody(request);
    if (!body) return badJson();
    const QString email = textField(*body, "email").trimmed().toLower();
    // Unlike the address, the password is taken as it stands, since trimming would change what the
    // user typed.
    const QString password = textField(*body, "password");
    if (!plausibleEmail(email))
        return Replies::authError(400, QStringLiteral("validation_failed"),
                                  QStringLiteral("Unable to validate email address: invalid format"));
    if (password.size() < 6) {
        HttpReply r = Replies::authError(422, QStringLiteral("weak_password"),
                                         QStringLiteral("Password should be at least 6 characters."));
        // The standard error body is parsed again so that the weak_password object can be added to
        // its usual fields rather than replace them.
        Json j = Json::parse(r.body.toStdString());
        j["weak_password"] = Json{{"reasons", Json::array({"length"})}};
        return Replies::json(422, j);
    }
    // Metadata of another type than object is ignored, not refused, and the user starts with an
    // empty object.
    Json metadata = Json::object();
    if (const auto it = body->find("data"); it != body->end() && it->is_object()) metadata = *it;

    Db& db = server.db();
    if (userByEmail(db, email))
        return Replies::authError(422, QStringLiteral("user_already_exists"), QStringLiteral("User already registered"));
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // When confirmation is required this is false, the case expression in the insert yields null,
    // and passwordGrant() refuses the user while email_confirmed_at stays null.
    const bool confirmed = !server.settings().confirmSignups;
    db.run(QStringLiteral("insert into auth.users (id, email, password_hash, user_metadata, email_confirmed_at) "
                          "values (?::uuid, ?, ?, ?::json, case when ? then now() end)"),
           {id, email, Passwords::hash(password, server.settings().passwordIterations),
            QString::fromStdString(JsonIo::dump(metadata)), confirmed});
    server.noteUser(id);
    // An unconfirmed user gets no session and no tokens. The reply is the bare user with the time
    // of the mail added.
    if (!confirmed) {
        server.sendMail(email, QStringLiteral("signup"), RandomText::urlSafe(16));
        Json user = userJson(*userById(db, id));
        user["confirmation_sent_at"] = JsonIo::str(isoUtc(QDateTime::currentDateTimeUtc()));
        return Replies::json(200, user);
    }
    return Replies::json(200, startSession(server, id));
}

HttpReply passwordGrant(CloudDevServer& server, const Json& body) {
    // The address is normalised in the same way as at sign-up, so capitals or stray spaces do not
    // hide an existing account.
    const QString email = textField(body, "email").trimmed().toLower();
    const QString password = textField(body, "password");
    const auto user = userByEmail(server.db(), email);
    // One answer for an unknown address and a wrong password, so sign-in cannot probe for accounts.
    if (!user || !Passwords::matches(password, user->passwordHash))
        return Replies::authError(400, QStringLiteral("invalid_credentials"), QStringLiteral("Invalid login credentials"));
    // This comes after the password check on purpose: only someone who knows the password learns
    // that the address is unconfirmed.
    if (!user->confirmedAt.isValid())
        return Replies::authError(400, QStringLiteral("email_not_confirmed"), QStringLiteral("Email not confirmed"));
    server.noteUser(user->id);
    return Replies::json(200, startSession(server, user->id));
}

// Trades a refresh token for a new session reply and uses it up. Say A is presented: A is revoked
// and B is issued. If A then turns up again, the tokens of that session are revoked, B among them,
// and the user has to sign in anew.
HttpReply refreshGrant(CloudDevServer& server, const Json& body) {
    const QString token = textField(body, "refresh_token");
    Db& db = server.db();
    return db.asCaller(DbRole::Server, QStringLiteral("{}"), [&]() -> HttpReply {
        // The row lock lasts until the transaction ends and covers the token but not the joined
        // session. A second request with the same token has to wait for it instead of reading the
        // row at the same moment.
        QSqlQuery q = db.run(QStringLiteral("select t.session_id::text, t.revoked, s.user_id::text from auth.refresh_tokens t "
                                            "join auth.sessions s on s.id = t.session_id where t.token_hash = ? for update of t"),
                             {sha256Hex(token)});
        // q.next() does more than test for a match: it moves to the row that the values below are
        // read from. Because of the join, a token whose session has been deleted is also reported
        // as not found.
        if (token.isEmpty() || !q.next())
            return Replies::authError(400, QStringLiteral("refresh_token_not_found"),
                                      QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
        const QString sessionId = q.value(0).toString();
        const bool revoked = q.value(1).toBool();
        const QString userId = q.value(2).toString();
        server.noteUser(userId);
        if (revoked) {
            // A used token coming back means it leaked: end the whole session.
            db.run(QStringLiteral("update auth.refresh_tokens set revoked = true where session_id = ?::uuid"), {sessionId});
            return Replies::authError(400, QStringLiteral("refresh_token_already_used"),
                                      QStringLiteral("Invalid Refresh Token: Already Used"));
        }
        // The used token is marked, not deleted. If the row were gone, a second use would look
        // like an unknown token and the branch above could not detect it.
        db.run(QStringLiteral("update auth.refresh_tokens set revoked = true where token_hash = ?"), {sha256Hex(token)});
        const QString next = newRefreshToken(db, sessionId);
        return Replies::json(200, sessionJson(server, *userById(db, userId), sessionId, next));
    });
}

HttpReply recover(CloudDevServer& server, const Request& request) {
    const auto body = jsonBody(request);
    if (!body) return badJson();
    const QString email = textField(*body, "email").trimmed().toLower();
    // A malformed address may be refused openly, since its form says nothing about whether an
    // account exists.
    if (!plausibleEmail(email))
        return Replies::authError(400, QStringLiteral("validation_failed"),
                                  QStringLiteral("Unable to validate email address: invalid format"));
    // The answer is the same whether or not the address has an account.
    if (const auto user = userByEmail(server.db(), email)) {
        server.noteUser(user->id);
        server.sendMail(email, QStringLiteral("recovery"), RandomText::urlSafe(16));
    }
    return Replies::json(200, Json::object());
}

// The signed-in user of a bearer token, or the auth service's refusal.
std::variant<Json, HttpReply> bearerClaims(CloudDevServer& server, const Request& request) {
    const QByteArray token = request.bearerToken();
    if (token.isEmpty())
        return Replies::authError(401, QStringLiteral("no_authorization"), QStringLiteral("This endpoint requires a Bearer token"));
    Json claims;
    // An expired token and an invalid one share status and code and differ in the message, while a
    // request without a token was already answered with 401.
    switch (server.checkToken(token, &claims)) {
    case TokenCheck::Expired:
        return Replies::authError(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"));
    case TokenCheck::Invalid:
        return Replies::authError(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid JWT: unable to parse or verify signature"));
    case TokenCheck::Valid: break;
    }
    // A valid signature is not enough, as tokens for other roles can be signed too. The tests run
    // from left to right, so the role is read only once it is known to be present and a string.
    const auto role = claims.find("role");
    if (role == claims.end() || !role->is_string() || role->get<std::string>() != "authenticated" || !claims.contains("sub"))
        return Replies::authError(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid claim: missing sub claim"));
    // A well signed token can still carry anything; ids that are not UUIDs never reach a query.
    if (!isUuidText(claims["sub"]))
        return Replies::authError(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid claim: sub claim must be a UUID"));
    // A token may come without a session_id, but one that is present must have the form of a UUID.
    if (claims.contains("session_id") && !isUuidText(claims["session_id"]))
        return Replies::authError(403, QStringLiteral("bad_jwt"), QStringLiteral("invalid claim: session_id claim must be a UUID"));
    server.noteUser(QString::fromStdString(claims["sub"].get<std::string>()));
    return claims;
}

HttpReply currentUser(CloudDevServer& server, const Request& request) {
    auto checked = bearerClaims(server, request);
    if (auto* refusal = std::get_if<HttpReply>(&checked)) return *refusal;
    const Json& claims = std::get<Json>(checked);
    // A token can outlive its account, so the user is looked up again instead of being rebuilt
    // from the claims. This also returns current data rather than what held when the token was
    // issued.
    const auto user = userById(server.db(), QString::fromStdString(claims["sub"].get<std::string>()));
    if (!user)
        return Replies::authError(403, QStringLiteral("user_not_found"), QStringLiteral("User from sub claim in JWT does not exist"));
    return Replies::json(200, userJson(*user));
}

// Ends sessions by deleting their rows. The refresh tokens of a deleted session stop working with
// it, because refreshGrant() joins through auth.sessions.
HttpReply signOut(CloudDevServer& server, const Request& request) {
    auto checked = bearerClaims(server, request);
    if (auto* refusal = std::get_if<HttpReply>(&checked)) return *refusal;
    const Json& claims = std::get<Json>(checked);
    const QString userId = QString::fromStdString(claims["sub"].get<std::string>());
    const QString sessionId = QString::fromStdString(claims.value("session_id", ""));
    // "local" ends the session of this token, "others" ends the user's remaining ones, and
    // "global" or no scope ends them all. An unknown value is refused before anything is deleted.
    const QString scope = request.query.queryItemValue(QStringLiteral("scope"));
    Db& db = server.db();
    if (scope == QLatin1String("local"))
        db.run(QStringLiteral("delete from auth.sessions where id = ?::uuid"), {sessionId});
    else if (scope == QLatin1String("others"))
        db.run(QStringLiteral("delete from auth.sessions where user_id = ?::uuid and id <> ?::uuid"), {userId, sessionId});
    else if (scope.isEmpty() || scope == QLatin1String("global"))
        db.run(QStringLiteral("delete from auth.sessions where user_id = ?::uuid"), {userId});
    else
        return Replies::authError(400, QStringLiteral("validation_failed"), QStringLiteral("Unsupported logout scope"));
    // The number of deleted rows is not looked at, so signing out of a session that is already
    // gone succeeds too.
    return Replies::empty(204);
}
}  // namespace

// Sends a request to its handler by path and method. The caller must pass only paths that start
// with /auth/v1, because the prefix is cut off by length without being compared: "/auth/v1/token"
// becomes "/token". A known path with the wrong method ends in the 404 at the bottom.
HttpReply handleAuth(CloudDevServer& server, const Request& request) {
    const QString route = request.path.mid(int(qstrlen("/auth/v1")));
    if (route == QLatin1String("/signup") && request.method == "POST") return signUp(server, request);
    if (route == QLatin1String("/token") && request.method == "POST") {
        // The body is parsed before the grant type is looked at, so broken JSON is reported as
        // such even when the grant type is unknown too.
        const auto body = jsonBody(request);
        if (!body) return badJson();
        const QString grant = request.query.queryItemValue(QStringLiteral("grant_type"));
        if (grant == QLatin1String("password")) return passwordGrant(server, *body);
        if (grant == QLatin1String("refresh_token")) return refreshGrant(server, *body);
        return Replies::authError(400, QStringLiteral("unsupported_grant_type"),
                                  QStringLiteral("unsupported_grant_type"));
    }
    if (route == QLatin1String("/recover") && request.method == "POST") return recover(server, request);
    if (route == QLatin1String("/user") && request.method == "GET") return currentUser(server, request);
    if (route == QLatin1String("/logout") && request.method == "POST") return signOut(server, request);
    return Replies::authError(404, QStringLiteral("not_found"), QStringLiteral("Not found"));
}

// "delete-account": every row the caller owns goes, under the caller's own row security, then the login.
HttpReply handleFunction(CloudDevServer& server, const Request& request) {
    // The prefix includes its last slash, so "/functions/v1/delete-account" leaves the bare name.
    const QString name = request.path.mid(int(qstrlen("/functions/v1/")));
    if (name != QLatin1String("delete-account"))
        return Replies::json(404, Json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
    if (request.method != "POST")
        return Replies::json(405, Json{{"code", "METHOD_NOT_ALLOWED"}, {"message", "Method not allowed"}});
    Json claims;
    // These are the conditions bearerClaims() sets for role and sub, but functions answer in
    // another format, so the failures share one plain 401 reply here.
    if (server.checkToken(request.bearerToken(), &claims) != TokenCheck::Valid || !claims.contains("role") ||
        claims["role"] != "authenticated" || !claims.contains("sub") || !isUuidText(claims["sub"]))
        return Replies::json(401, Json{{"code", 401}, {"message", "Invalid JWT"}});
    const QString userId = QString::fromStdString(claims["sub"].get<std::string>());
    server.noteUser(userId);
    Caller caller;
    caller.role = DbRole::Authenticated;
    // The claims travel with the database role so that the row security rules can tell whose rows
    // the statements may touch.
    caller.claims = claims;
    Db& db = server.db();
    qint64 removed = 0;
    try {
        // Rows must pass two filters to be deleted: the owner_id condition in the statement and
        // the row security of the caller. The login is removed after this block, outside the
        // caller's role.
        db.asCaller(DbRole::Authenticated, caller.claimsText(), [&] {
            for (const auto& table : TableCatalog::tables()) {
                // A table name cannot be bound as a parameter, so it is taken from the catalog and
                // quoted; the user id is bound.
                QSqlQuery q = db.run(QStringLiteral("delete from public.%1 where owner_id = ?::uuid")
                                         .arg(TableCatalog::quoted(table.name)),
                                     {userId});
                removed += q.numRowsAffected();
            }
        });
        db.run(QStringLiteral("delete from auth.users where id = ?::uuid"), {userId});
    } catch (const SqlFailure& f) {
        // The database's own words go to the server's error output, while the client gets a
        // general internal error.
        std::fprintf(stderr, "tamberlo-cloud-dev: delete-account failed: %s %s\n", qPrintable(f.sqlState), qPrintable(f.message));
        return Replies::internalError(request.path);
    }
    // Reached only when both steps went through, so a failed deletion is not counted and leaves
    // the user's realtime channels open.
    server.noteRows(removed);
    server.realtime().closeChannelsOf(userId);
    return Replies::json(200, Json{{"deleted", true}});
}
