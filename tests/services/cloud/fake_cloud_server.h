/*
 * Speaks just enough HTTP over a local TCP socket to hand a client any reply a test wants,
 * including ones that break off or never end. Bytes are gathered per connection until a request is
 * complete, then an answer is chosen and written out by hand. It all runs in the event loop of the
 * thread that made the server, so a test must keep that loop turning while it waits.
 */
#pragma once
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

// A deliberately misbehaving backend on loopback: it signs anyone in and answers every other
// request with whatever `answer` gives, so tests can feed the client broken replies the real
// backend (or a proxy in front of it) might send.
class FakeCloudServer : public QObject {
public:
    // The order of the first three fields matters, since the 404 for realtime is built by
    // position.
    struct Answer {
        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        qint64 declaredLength = -1;  // above body.size(): the connection closes early, cutting the reply short
        int trickleMs = 0;           // above 0: one byte every trickleMs milliseconds, for ever
    };
    // Asked once for each request read, and may be replaced between requests. When it is unset,
    // the reply is an empty list.
    std::function<Answer(const QByteArray& method, const QByteArray& path)> answer;

    FakeCloudServer() {
        // With no port given the system picks a free one, and url() reports it.
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onData(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

    static QByteArray session() {
        return R"({"access_token":"a","refresh_token":"r","expires_in":3600,"user":{"id":"11111111-1111-1111-1111-111111111111","email":"o@example.com"}})";
    }

private:
    void onData(QTcpSocket* s) {
        QByteArray& buffer = pending_[s];
        buffer += s->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        // A request may come in pieces; what has arrived stays in the buffer until the next
        // readyRead.
        if (headerEnd < 0) return;
        const QByteArray head = buffer.left(headerEnd);
        qint64 length = 0;
        // The name takes up 15 characters, and trimmed() drops the carriage return left by
        // splitting at the line feed. Without this header the body counts as empty.
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < headerEnd + 4 + length) return;
        // Leaves the bytes of a following request on the same connection in place.
        buffer.remove(0, headerEnd + 4 + length);
        const QList<QByteArray> first = head.left(head.indexOf('\r')).split(' ');
        const QByteArray method = first.value(0), path = first.value(1);
        Answer a;
        // Token and realtime paths come first, so a test's answer function cannot disturb them.
        if (path.startsWith("/auth/v1/token")) a.body = session();
        else if (path.startsWith("/realtime/")) a = Answer{404, "text/plain", "no realtime here"};
        else if (answer) a = answer(method, path);
        else a.body = "[]";
        reply(s, a);
    }

    void reply(QTcpSocket* s, const Answer& a) {
        const qint64 declared = a.declaredLength >= 0 ? a.declaredLength : a.body.size();
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\nContent-Type: " + a.contentType +
                         "\r\nContent-Length: " + QByteArray::number(declared) + "\r\n\r\n";
        if (a.trickleMs > 0) {
            s->write(out);
            // The socket owns the timer, so the trickle ends when the connection is deleted. The
            // answer's body is not sent in this mode.
            auto* timer = new QTimer(s);
            connect(timer, &QTimer::timeout, s, [s] { s->write(" "); });
            timer->start(a.trickleMs);
            return;
        }
        s->write(out + a.body);
        // Without closing, the client would go on waiting for the missing bytes instead of seeing
        // a reply cut short.
        if (declared > a.body.size()) {
            s->flush();
            s->disconnectFromHost();
        }
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
};
