#pragma once
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <functional>

#include "utils/json_io.h"

// One realtime channel over its own socket: joins with the row-change listeners, keeps the socket
// alive, hands the channel each renewed access token, and after a drop (or a refused or expired
// token) reconnects and joins again with a fresh token until it is stopped.
class RealtimeSocket : public QObject {
    Q_OBJECT
public:
    // Gives the access token to join with; `forceRefresh` asks for a new one because the backend
    // refused the last. An empty token means nobody is signed in any more: the channel stops.
    using TokenSource = std::function<void(bool forceRefresh, std::function<void(QString)> done)>;

    RealtimeSocket(QUrl socketUrl, QString topic, Json postgresChanges, TokenSource tokens, QObject* parent = nullptr);
    ~RealtimeSocket() override;

    void start();
    void stop();
    void renewToken(const QString& token);
    bool isJoined() const { return joined_; }

signals:
    void joined();
    void change(const QString& table, const QString& type, const Json& record);

private:
    void connectSocket(bool forceRefresh);
    void onText(const QString& text);
    void onDropped(bool tokenRefused);
    void send(const QString& topic, const QString& event, const Json& payload, bool withJoinRef = true,
              const QString& ref = {});
    QString nextRef() { return QString::number(ref_++); }

    QUrl url_;
    QString topic_;
    Json postgresChanges_;
    TokenSource tokens_;
    QWebSocket socket_;
    QTimer heartbeat_;
    QTimer reconnect_;
    QString token_;
    QString joinRef_;
    qint64 ref_ = 1;
    int failures_ = 0;
    bool running_ = false;
    bool joined_ = false;
    bool refreshNext_ = false;
};
