#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "utils/json_io.h"

// Where the fixture started the stand-in (the file the fixture wrote, or the one TAMBERLO_CLOUD_DEV_ENV names).
struct CloudDevEnv {
    QString url, confirmUrl, anonKey, stateDir;
    bool present = false;
    static const CloudDevEnv& get();
};

// Skips the test when the stand-in is not running (the binary was started outside ctest).
#define REQUIRE_CLOUD_DEV()                                                                      \
    do {                                                                                         \
        if (!CloudDevEnv::get().present) GTEST_SKIP() << "cloud stand-in not running; use ctest"; \
    } while (0)

struct HttpResult {
    int status = 0;  // 0: no answer in time
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    Json json() const;
    QByteArray header(const QByteArray& name) const;
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// One request, waited for at most `timeoutMs`.
HttpResult httpSend(const QByteArray& method, const QString& url, const Headers& headers = {},
                    const QByteArray& body = {}, int timeoutMs = 10000);

struct Account {
    QString id, email, password;
    QByteArray accessToken, refreshToken;
};

QString uniqueEmail(const QString& tag);
// A new confirmed account on the main stand-in.
Account signUp(const QString& tag, const Json& metadata = Json::object());
HttpResult signIn(const QString& email, const QString& password, const QString& base = {});

// REST with the publishable key and, when given, a user's bearer token.
HttpResult rest(const QByteArray& method, const QString& pathAndQuery, const QByteArray& token = {},
                const Json& body = nullptr, const Headers& extra = {});
HttpResult upsert(const QString& table, const QString& onConflict, const QByteArray& token, const Json& rows);
HttpResult hook(const QByteArray& method, const QString& path, const Json& body = nullptr);

// A realtime socket with bounded waits for messages.
class RealtimeClient {
public:
    RealtimeClient();
    ~RealtimeClient();
    bool open(int timeoutMs = 5000, const QString& base = {});
    void send(const Json& message);
    void sendText(const QString& text);
    // The first message (received earlier or within the time) that `match` accepts; it is consumed.
    std::optional<Json> waitFor(const std::function<bool(const Json&)>& match, int timeoutMs = 5000);
    // Joins "realtime:<name>" with one owner-filtered binding per table; gives the join's reply.
    std::optional<Json> join(const QString& name, const QByteArray& token, const QStringList& tables, const QString& owner);

private:
    std::unique_ptr<QWebSocket> socket_;
    std::vector<Json> received_;
    int nextRef_ = 1;
};

Json documentRow(const QString& owner, const QString& id, const Json& data, const QString& date = {});
