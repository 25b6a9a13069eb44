#pragma once
#include <QObject>
#include <QTimer>
#include <QWebSocket>
#include <map>
#include <memory>
#include <vector>

#include "db.h"
#include "utils/json_io.h"

class CloudDevServer;

// The realtime channel protocol over /realtime/v1/websocket: join with postgres_changes bindings,
// heartbeat, access-token renewal, leave; row changes announced by PostgreSQL are read back as each
// listening account, so row-level security decides who hears of a row.
class Realtime : public QObject {
    Q_OBJECT
public:
    explicit Realtime(CloudDevServer& server);
    ~Realtime() override;

    bool start(QString* error);
    void accept(std::unique_ptr<QWebSocket> socket);
    // Ends every channel whose token is no longer valid (used after a test hook expired tokens).
    void recheckTokens();
    void closeChannelsOf(const QString& userId);
    void closeAll();

private:
    struct Binding {
        qint64 id = 0;
        QString event, schema, table;
        QString filter;        // as the client sent it; empty when none
        QString ownerFilter;   // the owner id the filter names; empty when none
    };
    struct Channel {
        QString topic;
        Json joinRef;
        Json claims;
        QString claimsText;
        QByteArray token;
        QString userId;
        std::vector<Binding> bindings;
        std::unique_ptr<QTimer> expiry;
    };
    struct Connection {
        std::unique_ptr<QWebSocket> socket;
        std::map<QString, std::unique_ptr<Channel>> channels;
    };

    void onMessage(Connection& c, const QString& text);
    void dispatch(Connection& c, const QString& topic, const QString& event, const Json& payload, const Json& ref,
                  const Json& joinRef);
    void join(Connection& c, const QString& topic, const Json& payload, const Json& ref, const Json& joinRef);
    void renewToken(Connection& c, Channel& channel, const Json& payload);
    void closeChannel(Connection& c, const QString& topic, const QString& reason);
    void armExpiry(Connection& c, Channel& channel);
    void onChange(const QString& payload);
    void send(Connection& c, const QString& topic, const QString& event, const Json& payload, const Json& ref,
              const Json& joinRef = nullptr);
    DbRole roleOf(const Channel& channel) const;

    CloudDevServer& server_;
    Db listener_;
    std::vector<std::unique_ptr<Connection>> connections_;
    qint64 nextBindingId_ = 1;
};
