#pragma once
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrlQuery>
#include <deque>
#include <memory>
#include <optional>

#include "db.h"
#include "tokens.h"
#include "utils/json_io.h"

class Realtime;

struct ServerSettings {
    DbSettings db;
    QByteArray jwtSecret;
    int accessTokenSeconds = 3600;
    int passwordIterations = 100000;
    bool confirmSignups = false;  // sign-ups wait for a confirmation instead of getting a session at once
    bool testHooks = false;       // the /_dev/ endpoints
};

struct HttpReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
};

// One incoming request, with the parts every handler needs.
struct Request {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& name) const;  // case-insensitive; empty when absent
    QByteArray bearerToken() const;                   // from "Authorization: Bearer ..."
};

// Who is calling: the role the statements run as, and the claims auth.uid() reads.
struct Caller {
    DbRole role = DbRole::Anon;
    Json claims = Json::object();
    QString userId;         // empty for the public
    QString claimsText() const { return QString::fromStdString(JsonIo::dump(claims)); }
};

// What the request log keeps of one request: never a token, a password or a row's values.
struct LogEntry {
    qint64 seq = 0;
    QString method, path, query, table, user;
    int status = 0;
    qint64 rows = -1;   // rows read or written, -1 when the request touched none
    qint64 batch = -1;  // objects in the request body, -1 without a body
    QStringList keys;   // the union of the body objects' keys, sorted
};

struct MailMessage {
    QString to, kind, token;
    QDateTime sentAt;
};

struct ForcedFailure {
    int status = 500;
    QString message;
    QString pathPrefix;  // empty: any path
    QString user;        // empty: any caller
};

enum class TokenCheck { Valid, Invalid, Expired };

class CloudDevServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit CloudDevServer(ServerSettings settings, QObject* parent = nullptr);
    ~CloudDevServer() override;

    bool start(quint16 port, QString* error);
    quint16 port() const { return port_; }
    QString baseUrl() const;
    QByteArray anonKey() const { return anonKey_; }

    // Shared by the parts of the server.
    Db& db() { return db_; }
    const ServerSettings& settings() const { return settings_; }
    const TokenSigner& signer() const { return signer_; }
    TokenCheck checkToken(const QByteArray& token, Json* claims) const;
    QByteArray issueAccessToken(const Json& claims);
    void noteRows(qint64 rows) { current_.rows = rows; }
    void noteTable(const QString& table) { current_.table = table; }
    void noteUser(const QString& user) { current_.user = user; }
    void sendMail(const QString& to, const QString& kind, const QString& token);
    Realtime& realtime() { return *realtime_; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    HttpReply dispatch(const Request& request);
    HttpReply route(const Request& request, const QByteArray& apiKey);
    HttpReply devHook(const Request& request);
    std::optional<HttpReply> forcedFailure(const Request& request);
    void verifyCatalog();

    ServerSettings settings_;
    TokenSigner signer_;
    Db db_;
    std::unique_ptr<Realtime> realtime_;
    QByteArray anonKey_;
    quint16 port_ = 0;

    LogEntry current_;
    std::deque<LogEntry> log_;
    qint64 nextSeq_ = 1;
    std::deque<MailMessage> outbox_;
    std::deque<ForcedFailure> failures_;
    struct Issued {
        QString user;
        qint64 atMs = 0;
    };
    QHash<QString, Issued> issuedTokens_;   // hash of each access token given out -> to whom, when (test hooks only)
    QHash<QString, qint64> expiredBefore_;  // user id ("" for everyone) -> tokens issued until then count as expired
};

// Reply bodies in the shapes the hosted services use.
namespace Replies {
HttpReply json(int status, const Json& body);
HttpReply raw(int status, QByteArray body);
HttpReply empty(int status);
// REST: {"code","details","hint","message"}.
HttpReply restError(int status, const QString& code, const QString& message, const QString& details = {},
                    const QString& hint = {});
HttpReply restFailure(const SqlFailure& failure, bool authenticated);
// Auth: {"code": status, "error_code", "msg"}.
HttpReply authError(int status, const QString& errorCode, const QString& message);
// An unexpected failure, in the shape of the service the path belongs to, without its details.
HttpReply internalError(const QString& path);
// The gateway in front of every service.
HttpReply gatewayError(const QString& message, const QString& hint);
}  // namespace Replies

QString isoUtc(const QDateTime& when);
QStringList sortedKeys(const Json& body, qint64* objects);

HttpReply handleAuth(CloudDevServer& server, const Request& request);
HttpReply handleRest(CloudDevServer& server, const Request& request, const Caller& caller);
HttpReply handleFunction(CloudDevServer& server, const Request& request);
