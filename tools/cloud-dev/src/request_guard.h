#pragma once
#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// Limits on what one caller may make the stand-in hold or send.
namespace Limits {
constexpr qint64 kMaxBodyBytes = 8 * 1024 * 1024;     // a push batch of 200 records is well under 1 MB
constexpr qint64 kMaxHeaderBytes = 64 * 1024;          // request line and headers together
constexpr qint64 kMaxReplyBytes = 64 * 1024 * 1024;    // the rows of one read, as JSON text
constexpr int kLingerMs = 2000;                         // how long a refused upload is drained before the socket is cut
}  // namespace Limits

// Watches the bytes of one HTTP connection as they arrive, ahead of the HTTP server that parses them,
// and refuses a request whose headers or body are too large before the body is read: the HTTP
// server itself would keep the whole body in memory first. It only peeks, so the server sees every
// byte as before; it follows keep-alive requests one after another and steps aside on a WebSocket
// upgrade.
class RequestGuard : public QObject {
    Q_OBJECT
public:
    RequestGuard(QTcpSocket* socket, QObject* httpServer);

private:
    enum class State { Head, Body, ChunkLine, ChunkData, ChunkEnd, Trailer, Refused };
    void onReadyRead();
    // Follows `bytes`; false once the request has been refused.
    bool follow(const QByteArray& bytes);
    bool headComplete(const QByteArray& head);
    void refuse(int status, const QByteArray& reason, const QString& message);

    QTcpSocket* socket_;
    QObject* httpServer_;
    State state_ = State::Head;
    QByteArray line_;       // the head or the chunk line gathered so far
    qint64 remaining_ = 0;  // body or chunk bytes still to come
    qint64 bodySoFar_ = 0;  // chunked body bytes of this request
};

// A listening socket whose connections each get a RequestGuard before the HTTP server reads them.
class GuardedTcpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit GuardedTcpServer(QObject* httpServer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QObject* httpServer_;
};
