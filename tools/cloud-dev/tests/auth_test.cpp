/*
 * Exercises the auth endpoints of a running server over HTTP, and looks into its database directly
 * where an API answer cannot prove the point. Most tests sign up an account of their own, act with
 * its access or refresh token, then compare the status and error code. Two parameterised suites
 * send altered, unsigned or oddly filled tokens and expect a refusal, with one valid token as the
 * control. The reset test wipes shared state, so it must run alone.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "cloud_dev_client.h"

namespace {
// Identifies the application but no user, as sign-up, refresh and recovery requests need before
// there is a session.
Headers keyOnly() { return {{"apikey", CloudDevEnv::get().anonKey.toLatin1()}}; }
Headers withBearer(const QByteArray& token) { return {{"apikey", CloudDevEnv::get().anonKey.toLatin1()}, {"Authorization", "Bearer " + token}}; }

HttpResult refresh(const QByteArray& refreshToken) {
    return httpSend("POST", CloudDevEnv::get().url + "/auth/v1/token?grant_type=refresh_token", keyOnly(),
                    QByteArray::fromStdString(Json{{"refresh_token", refreshToken.toStdString()}}.dump()));
}

// Straight to the database, as its owner: for checks no API call can make.
QSqlDatabase adminDb() {
    // The connection is registered under a name, so later calls reuse it instead of opening
    // another one.
    const QString name = QStringLiteral("cloud-dev-admin");
    if (QSqlDatabase::contains(name)) return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    // PostgreSQL's client library reads a host that begins with a slash as the directory of a Unix
    // socket. The port still counts, because it is part of the socket's file name.
    db.setHostName(CloudDevEnv::get().stateDir + QStringLiteral("/sock"));
    db.setPort(5432);
    db.setDatabaseName(QStringLiteral("tamberlo"));
    db.setUserName(QStringLiteral("postgres"));
    db.open();
    return db;
}

// Returns -1 when the query cannot be run. A broken statement or closed connection thus cannot
// pass for the count of 0 that several tests expect.
qint64 countWhere(const QString& sql, const QString& value) {
    QSqlQuery q(adminDb());
    q.prepare(sql);
    q.addBindValue(value);
    if (!q.exec() || !q.next()) return -1;
    return q.value(0).toLongLong();
}

QByteArray tampered(QByteArray token) {
    const int dot = token.indexOf('.');
    // Claims start at dot + 1, so dot + 5 is their fifth base64 character, which lies in the
    // fourth decoded byte. Choosing between 'A' and 'B' makes sure that the character really
    // changes.
    token[dot + 5] = token[dot + 5] == 'A' ? 'B' : 'A';  // a changed claim keeps the old signature
    return token;
}
}  // namespace

TEST(Auth, SignUpGivesASessionWithTheBusinessNameAndUserFetchReturnsIt) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("meta", Json{{"business_name", "Sri Balaji Books"}});
    ASSERT_FALSE(a.accessToken.isEmpty());
    const HttpResult user = httpSend("GET", CloudDevEnv::get().url + "/auth/v1/user", withBearer(a.accessToken));
    ASSERT_EQ(user.status, 200);
    EXPECT_EQ(user.json()["id"], a.id.toStdString());
    // The address comes back in lower case, whatever case was used to sign up.
    EXPECT_EQ(user.json()["email"], a.email.toLower().toStdString());
    EXPECT_EQ(user.json()["user_metadata"], (Json{{"business_name", "Sri Balaji Books"}}));
}

TEST(Auth, PasswordIsStoredOnlyAsASaltedHash) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("hash");
    // Checked first so that a failed connection is reported as such, and not as a missing user
    // row.
    ASSERT_TRUE(adminDb().isOpen());
    QSqlQuery q(adminDb());
    q.prepare(QStringLiteral("select password_hash from auth.users where id = ?::uuid"));
    q.addBindValue(a.id);
    ASSERT_TRUE(q.exec() && q.next());
    const QString stored = q.value(0).toString();
    EXPECT_FALSE(stored.contains(a.password));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // Looks for the raw token in the hash column. Finding 0 rows, not -1, also shows that the
    // query itself ran.
    EXPECT_EQ(countWhere(QStringLiteral("select count(*) from auth.refresh_tokens where token_hash = ?"), a.refreshToken), 0)
        << "refresh tokens are kept hashed too";
}

TEST(Auth, WrongPasswordAndUnknownAccountGiveTheSameRefusal) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("wrongpw");
    const HttpResult wrong = signIn(a.email, "not-the-password");
    const HttpResult unknown = signIn(uniqueEmail("nobody"), "whatever1");
    EXPECT_EQ(wrong.status, 400);
    EXPECT_EQ(wrong.json()["error_code"], "invalid_credentials");
    // The whole bodies must be equal, since any difference would tell a caller which addresses
    // have accounts.
    EXPECT_EQ(wrong.body, unknown.body);
    // Signing in with the address in upper case shows that the lookup ignores case, and that the
    // earlier refusal was about the password.
    EXPECT_EQ(signIn(a.email.toUpper(), a.password).status, 200);
}

TEST(Auth, DuplicateSignUpAndShortPasswordAreRefused) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("dup");
    const Json again{{"email", a.email.toStdString()}, {"password", "another1"}};
    const HttpResult dup = httpSend("POST", CloudDevEnv::get().url + "/auth/v1/signup", keyOnly(), QByteArray::fromStdString(again.dump()));
    EXPECT_EQ(dup.status, 422);
    // Both refusals in this test carry status 422, so the error code is what tells a taken address
    // from a weak password.
    EXPECT_EQ(dup.json()["error_code"], "user_already_exists");
    // A fresh address leaves the five-character password as the reason for the refusal.
    const Json weak{{"email", uniqueEmail("weak").toStdString()}, {"password", "12345"}};
    const HttpResult shortPw = httpSend("POST", CloudDevEnv::get().url + "/auth/v1/signup", keyOnly(), QByteArray::fromStdString(weak.dump()));
    EXPECT_EQ(shortPw.status, 422);
    EXPECT_EQ(shortPw.json()["error_code"], "weak_password");
}

// The order of the three refreshes is the test: the first spends the original token, the second
// presents it again, and the third tries its replacement.
TEST(Auth, RefreshTokenRotatesAndAReusedOneEndsTheSession) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("rotate");
    const HttpResult first = refresh(a.refreshToken);
    ASSERT_EQ(first.status, 200);
    const QByteArray next = QByteArray::fromStdString(first.json()["refresh_token"].get<std::string>());
    EXPECT_NE(next, a.refreshToken);
    EXPECT_EQ(first.json()["user"]["id"], a.id.toStdString());
    const HttpResult reused = refresh(a.refreshToken);
    EXPECT_EQ(reused.status, 400);
    EXPECT_EQ(reused.json()["error_code"], "refresh_token_already_used");
    // This token was never used before, so its refusal can only come from the reuse just above.
    EXPECT_EQ(refresh(next).status, 400) << "a leaked token revokes its whole session";
}

TEST(Auth, SignOutEndsTheSessionsRefreshTokens) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("logout");
    const HttpResult out = httpSend("POST", CloudDevEnv::get().url + "/auth/v1/logout?scope=global", withBearer(a.accessToken));
    EXPECT_EQ(out.status, 204);
    // The refresh token was not spent before the logout, so the logout is what ended it.
    EXPECT_EQ(refresh(a.refreshToken).status, 400);
}

TEST(Auth, PasswordResetGoesToTheOutboxOnlyForAnExistingAccount) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("reset");
    const QString stranger = uniqueEmail("stranger");
    // Both addresses must get the same 200, so the answer does not reveal whether an account
    // exists. The difference shows in the outbox alone.
    for (const QString& email : {a.email, stranger}) {
        const HttpResult r = httpSend("POST", CloudDevEnv::get().url + "/auth/v1/recover", keyOnly(),
                                      QByteArray::fromStdString(Json{{"email", email.toStdString()}}.dump()));
        EXPECT_EQ(r.status, 200);
    }
    const Json mail = hook("GET", "outbox?email=" + a.email).json();
    // Exactly one message is expected; the address is unique to this test, so other tests add
    // nothing to the count.
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0]["kind"], "recovery");
    EXPECT_EQ(hook("GET", "outbox?email=" + stranger).json(), Json::array());
}

// Runs against confirmUrl throughout, because the account, its mail and its confirmation belong to
// the server that took the sign-up.
TEST(Auth, ConfirmModeWithholdsTheSessionUntilConfirmed) {
    REQUIRE_CLOUD_DEV();
    const CloudDevEnv& env = CloudDevEnv::get();
    const QString email = uniqueEmail("confirm");
    const Json body{{"email", email.toStdString()}, {"password", "secret-1"}, {"data", Json::object()}};
    const HttpResult r = httpSend("POST", env.confirmUrl + "/auth/v1/signup", keyOnly(), QByteArray::fromStdString(body.dump()));
    ASSERT_EQ(r.status, 200);
    EXPECT_FALSE(r.json().contains("access_token"));
    EXPECT_EQ(r.json()["email"], email.toLower().toStdString());
    // The password is right, so this shows that the missing confirmation blocks the sign-in. The
    // same call succeeds at the end, after the confirm hook.
    const HttpResult early = signIn(email, "secret-1", env.confirmUrl);
    EXPECT_EQ(early.status, 400);
    EXPECT_EQ(early.json()["error_code"], "email_not_confirmed");
    const Json mail = httpSend("GET", env.confirmUrl + "/_dev/outbox?email=" + email).json();
    ASSERT_EQ(mail.size(), 1u);
    EXPECT_EQ(mail[0]["kind"], "signup");
    ASSERT_EQ(httpSend("POST", env.confirmUrl + "/_dev/confirm", {}, QByteArray::fromStdString(Json{{"email", email.toStdString()}}.dump())).status, 200);
    EXPECT_EQ(signIn(email, "secret-1", env.confirmUrl).status, 200);
}

struct TokenCase {
    const char* name;
    // A function rather than ready headers: the cases are set up before any account exists, and
    // the token is known only once the test body has signed up.
    std::function<Headers(const Account&)> headers;
    int restStatus;
};
// Lets GoogleTest print the case by name in its output instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TokenCase& c) { return os << c.name; }

class TokenChecks : public ::testing::TestWithParam<TokenCase> {};

// Each case signs up anew and sends the same query, so only the headers differ. The new account
// has no documents, yet the valid case still expects 200, as an empty result is not an error.
TEST_P(TokenChecks, RefusedBeforeAnyRowIsRead) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("tokens");
    const HttpResult r = httpSend("GET", CloudDevEnv::get().url + "/rest/v1/documents?select=id", GetParam().headers(a));
    EXPECT_EQ(r.status, GetParam().restStatus) << r.body.toStdString();
}

// The first case is the control: without it, a server that refused everything would pass the rest.
// The user token sent as the API key is correctly signed, so that case shows a good signature is
// not enough to stand in for the key. The last argument names the tests after the cases, which
// limits those names to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenChecks,
    ::testing::Values(
        TokenCase{"valid_token", [](const Account& a) { return withBearer(a.accessToken); }, 200},
        TokenCase{"no_api_key", [](const Account& a) { return Headers{{"Authorization", "Bearer " + a.accessToken}}; }, 401},
        TokenCase{"user_token_as_api_key", [](const Account& a) { return Headers{{"apikey", a.accessToken}}; }, 401},
        TokenCase{"tampered_claims", [](const Account& a) { return withBearer(tampered(a.accessToken)); }, 401},
        TokenCase{"garbage", [](const Account&) { return withBearer("not.a.token"); }, 401},
        TokenCase{"unsigned_none_algorithm",
                  [](const Account& a) {
                      const QList<QByteArray> parts = a.accessToken.split('.');
                      // Keeps the real claims and changes the header to "none". The final dot
                      // leaves an empty signature, so the token still has three parts and is not
                      // refused for its shape alone.
                      return withBearer(QByteArray(R"({"alg":"none","typ":"JWT"})").toBase64(QByteArray::Base64UrlEncoding |
                                                                                            QByteArray::OmitTrailingEquals) +
                                        '.' + parts[1] + '.');
                  },
                  401}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Auth, ExpiredTokenGets401AndRefreshStillWorks) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("expire");
    // Expires the tokens through a hook, so the test need not wait for their real lifetime to run
    // out.
    ASSERT_EQ(hook("POST", "expire-tokens", Json{{"user", a.id.toStdString()}}).status, 200);
    const HttpResult r = rest("GET", "documents?select=id", a.accessToken);
    EXPECT_EQ(r.status, 401);
    EXPECT_EQ(r.json()["code"], "PGRST301");
    // An expired token must be told apart from an invalid one, so that a client knows a refresh
    // can help. This is why TokenSigner::verify leaves expiry to its caller.
    EXPECT_EQ(r.json()["message"], "JWT expired");
    // Expiring the access token must not touch the refresh token, or the user would have to sign
    // in again.
    const HttpResult renewed = refresh(a.refreshToken);
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(rest("GET", "documents?select=id", QByteArray::fromStdString(renewed.json()["access_token"].get<std::string>())).status, 200);
}

TEST(DeleteAccount, RemovesEveryRowOfTheOwnerAndTheLoginOnly) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("leaving"), b = signUp("staying");
    // Both accounts get the same rows, so the second one shows that the deletion stops at the
    // owner. "doc_1" and "it_1" can repeat because their keys include the owner; the storefront
    // key is the slug alone, so the slug carries the account id.
    for (const Account* who : {&a, &b}) {
        const std::string id = who->id.toStdString();
        ASSERT_EQ(upsert("user_settings", "owner_id", who->accessToken, Json::array({Json{{"owner_id", id}, {"settings", Json::object()}}})).status, 201);
        ASSERT_EQ(upsert("documents", "owner_id,id", who->accessToken, Json::array({documentRow(who->id, "doc_1", Json::object())})).status, 201);
        ASSERT_EQ(upsert("storefronts", "slug", who->accessToken,
                         Json::array({Json{{"slug", "del-" + id}, {"owner_id", id}, {"is_active", true}}})).status, 201);
        ASSERT_EQ(upsert("storefront_items", "owner_id,id", who->accessToken,
                         Json::array({Json{{"owner_id", id}, {"id", "it_1"}, {"store_slug", "del-" + id}}})).status, 201);
    }
    // The API key alone names no user, so there is nobody to delete and the call is refused.
    EXPECT_EQ(httpSend("POST", CloudDevEnv::get().url + "/functions/v1/delete-account", keyOnly()).status, 401);
    const HttpResult r = httpSend("POST", CloudDevEnv::get().url + "/functions/v1/delete-account", withBearer(a.accessToken));
    ASSERT_EQ(r.status, 200) << r.body.toStdString();
    for (const char* table : {"user_settings", "documents", "storefronts", "storefront_items"}) {
        // A table name cannot be a bound value, so it is put into the text from the fixed list
        // above; the owner id is bound.
        const QString sql = QStringLiteral("select count(*) from public.%1 where owner_id = ?::uuid").arg(QLatin1String(table));
        EXPECT_EQ(countWhere(sql, a.id), 0) << table;
        // Exactly 1 is required: 0 would mean the other owner lost a row, and -1 that the query
        // failed.
        EXPECT_EQ(countWhere(sql, b.id), 1) << table;
    }
    EXPECT_EQ(signIn(a.email, a.password).status, 400);
    EXPECT_EQ(signIn(b.email, b.password).status, 200);
}

// Empties every account and table, so it never runs beside another test.
TEST(SerialTestHooks, ResetEmptiesAccountsAndTables) {
    REQUIRE_CLOUD_DEV();
    const Account a = signUp("reset-all");
    ASSERT_EQ(upsert("documents", "owner_id,id", a.accessToken, Json::array({documentRow(a.id, "doc_1", Json::object())})).status, 201);
    ASSERT_EQ(hook("POST", "reset").status, 200);
    // The account signed up moments ago with this password, so the refusal shows that the reset
    // removed the login as well as the rows.
    EXPECT_EQ(signIn(a.email, a.password).status, 400);
    EXPECT_EQ(countWhere(QStringLiteral("select count(*) from public.documents where owner_id = ?::uuid"), a.id), 0);
    EXPECT_EQ(hook("GET", "log?user=" + a.id).json(), Json::array());
}

namespace {
// A token signed with the stand-in's own secret, so its signature holds whatever its claims say.
QByteArray signedToken(const Json& claims) {
    QFile secretFile(CloudDevEnv::get().stateDir + QStringLiteral("/jwt-secret"));
    if (!secretFile.open(QIODevice::ReadOnly)) return {};
    // A line break at the end of the file would otherwise become part of the key and change every
    // signature.
    const QByteArray secret = secretFile.readAll().trimmed();
    auto part = [](const QByteArray& raw) { return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); };
    const QByteArray signingInput = part(R"({"alg":"HS256","typ":"JWT"})") + '.' + part(QByteArray::fromStdString(claims.dump()));
    return signingInput + '.' + part(QMessageAuthenticationCode::hash(signingInput, secret, QCryptographicHash::Sha256));
}

struct OddClaim {
    const char* name;
    // Kept as JSON, not text, so that a case can hold a number, an array or an object. A null here
    // is sent as a null claim, unlike a null sessionId.
    Json sub;
    Json sessionId;  // null: left out
};
std::ostream& operator<<(std::ostream& os, const OddClaim& c) { return os << c.name; }

// The signature and expiry of these tokens are good, so a refusal has to come from checking the
// claims themselves.
class WellSignedOddToken : public ::testing::TestWithParam<OddClaim> {};

TEST_P(WellSignedOddToken, IsRefusedInTheAuthShapeWithoutDatabaseText) {
    REQUIRE_CLOUD_DEV();
    const auto& c = GetParam();
    // An expiry ten minutes ahead rules out an expired token as the reason for the refusal.
    Json claims{{"aud", "authenticated"}, {"role", "authenticated"}, {"exp", QDateTime::currentSecsSinceEpoch() + 600},
                {"iat", QDateTime::currentSecsSinceEpoch()}, {"email", "odd@example.test"}, {"sub", c.sub}};
    if (!c.sessionId.is_null()) claims["session_id"] = c.sessionId;
    const QByteArray token = signedToken(claims);
    ASSERT_FALSE(token.isEmpty()) << "the stand-in's secret could not be read";
    const QString base = CloudDevEnv::get().url;
    for (const auto& [method, path] : std::vector<std::pair<QByteArray, QString>>{{"GET", "/auth/v1/user"}, {"POST", "/auth/v1/logout"}}) {
        const HttpResult r = httpSend(method, base + path, withBearer(token), method == "POST" ? QByteArray("{}") : QByteArray());
        EXPECT_TRUE(r.status == 401 || r.status == 403) << path.toStdString() << " " << r.status << " " << r.body.toStdString();
        const Json body = r.json();
        ASSERT_TRUE(body.is_object()) << r.body.toStdString();
        for (const char* key : {"code", "error_code", "msg"}) EXPECT_TRUE(body.contains(key)) << key << " in " << r.body.toStdString();
        // The code in the body is a number equal to the HTTP status. The default of 0 makes a
        // missing code fail here.
        EXPECT_EQ(body.value("code", 0), r.status);
        // Fragments of database and JSON library messages. Finding one would mean an internal
        // error text had reached the client instead of a deliberate refusal.
        for (const char* leak : {"uuid", "syntax", "json.exception", "type_error", "type must be", "SQL", "QPSQL", "22P02", "ERROR"})
            EXPECT_EQ(r.body.indexOf(leak), -1) << leak << " in " << r.body.toStdString();
    }
    if (c.sessionId.is_null()) {  // the function needs only the user
        const HttpResult gone = httpSend("POST", base + "/functions/v1/delete-account", withBearer(token), "{}");
        // Stricter than the loop above, which also accepts 403.
        EXPECT_EQ(gone.status, 401) << gone.body.toStdString();
        EXPECT_EQ(gone.body.indexOf("uuid"), -1) << gone.body.toStdString();
    }
}

// The first nine cases spoil the subject and leave out the session; the last two pair a
// well-formed uuid with a bad session id. Two subjects come close to valid: one has the right
// length of 36 but ends in "g", which is not a hex digit, and the other is a complete uuid
// followed by "-x", which a check of the first 36 characters alone would let through.
INSTANTIATE_TEST_SUITE_P(
    Stand, WellSignedOddToken,
    ::testing::Values(OddClaim{"text_sub", "not-a-uuid", nullptr}, OddClaim{"number_sub", 42, nullptr},
                      OddClaim{"fraction_sub", 4.5, nullptr}, OddClaim{"null_sub", nullptr, nullptr},
                      OddClaim{"array_sub", Json::array({"a"}), nullptr}, OddClaim{"object_sub", Json{{"id", 1}}, nullptr},
                      OddClaim{"quote_sub", "'; select 1; --", nullptr},
                      OddClaim{"almost_uuid_sub", "00000000-0000-0000-0000-00000000000g", nullptr},
                      OddClaim{"uuid_with_tail_sub", "6f1c2d3e-4b5a-4c6d-8e7f-9a0b1c2d3e4f-x", nullptr},
                      OddClaim{"text_session", "6f1c2d3e-4b5a-4c6d-8e7f-9a0b1c2d3e4f", "not-a-session"},
                      OddClaim{"number_session", "6f1c2d3e-4b5a-4c6d-8e7f-9a0b1c2d3e4f", 7}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Auth, AWellSignedTokenOfAnUnknownUuidIsUserNotFound) {
    REQUIRE_CLOUD_DEV();
    const Json claims{{"aud", "authenticated"}, {"role", "authenticated"}, {"exp", QDateTime::currentSecsSinceEpoch() + 600},
                      {"sub", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
    const HttpResult r = httpSend("GET", CloudDevEnv::get().url + "/auth/v1/user", withBearer(signedToken(claims)));
    EXPECT_EQ(r.status, 403);
    EXPECT_EQ(r.json()["error_code"], "user_not_found");
}
}  // namespace
