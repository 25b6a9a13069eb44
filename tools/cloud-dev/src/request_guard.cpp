/*
 * Follows the framing of HTTP/1.1 requests on a socket another reader consumes, and cuts off
 * requests whose head or body passes the limits. Each accepted socket gets its own guard, whose
 * state machine goes from head to body or chunks and back to head for the next keep-alive request.
 * Large body parts are merely counted; other bytes are peeked at and copied into a small bounded
 * buffer. Because nothing is taken from the socket, the guard has to be told of new bytes before
 * the HTTP server reads them.
 */
#include "request_guard.h"

#include <QTimer>
#include <algorithm>

#include "utils/json_io.h"

namespace {
// Bounds one chunk size line, including any extension after the semicolon, so a line without an
// end cannot grow the buffer.
constexpr qint64 kMaxChunkLine = 1024;

// Expects `name` in lower case, since the header name is lowered before comparing. A header that
// is absent and one with an empty value both give an empty result; `many` tells whether the name
// occurred more than once.
QByteArray lowerHeaderValue(const QList<QByteArray>& lines, const QByteArray& name, bool* many = nullptr) {
    QByteArray found;
    int count = 0;
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        // Skips lines without a name before the colon, such as a plain request line or the blank
        // line ending the head.
        if (colon <= 0) continue;
        if (line.left(colon).trimmed().toLower() != name) continue;
        found = line.mid(colon + 1).trimmed().toLower();
        ++count;
    }
    if (many) *many = count > 1;
    return found;
}

// Compares whole comma-separated items, so `keep-alive, upgrade` contains `upgrade` but
// `upgrade-x` does not.
bool hasToken(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(','))
        if (part.trimmed() == token) return true;
    return false;
}
}  // namespace

RequestGuard::RequestGuard(QTcpSocket* socket, QObject* httpServer)
    : QObject(socket), socket_(socket), httpServer_(httpServer) {
    connect(socket_, &QTcpSocket::readyRead, this, &RequestGuard::onReadyRead);
}

void RequestGuard::onReadyRead() {
    if (state_ == State::Refused) {
        socket_->readAll();  // drained and dropped until the socket is cut
        return;
    }
    const qint64 available = socket_->bytesAvailable();
    if (available <= 0) return;
    // Body bytes are only counted; the rest is looked at without taking it from the HTTP server.
    if ((state_ == State::Body || state_ == State::ChunkData) && remaining_ >= available) {
        remaining_ -= available;
        // The part ended exactly with these bytes: a plain body is followed by a new head, chunk
        // data by its CRLF.
        if (remaining_ == 0) state_ = state_ == State::Body ? State::Head : State::ChunkEnd;
        if (state_ == State::ChunkEnd) remaining_ = 2;
        return;
    }
    // Reached when the bytes include some framing, or when a body ends inside them and something
    // else follows. Peeking leaves them in the socket for the HTTP server.
    follow(socket_->peek(available));
}

// Several states may be passed in one call, as when a head, its body and the next request arrive
// together. State, `line_` and `remaining_` carry over, so any element may also be split between
// calls.
bool RequestGuard::follow(const QByteArray& bytes) {
    const char* p = bytes.constData();
    const qint64 n = bytes.size();
    qint64 i = 0;
    while (i < n) {
        switch (state_) {
        case State::Refused: return false;
        case State::Body:
        case State::ChunkData:
        case State::ChunkEnd: {
            const qint64 step = std::min(remaining_, n - i);
            i += step;
            remaining_ -= step;
            // More is still to come, which means this call's bytes are used up and the loop ends.
            if (remaining_ > 0) break;
            if (state_ == State::Body) state_ = State::Head;
            else if (state_ == State::ChunkData) {
                state_ = State::ChunkEnd;
                remaining_ = 2;  // the CRLF after the chunk
            } else
                state_ = State::ChunkLine;
            break;
        }
        case State::Head: {
            if (line_.isEmpty()) {
                while (i < n && (p[i] == '\r' || p[i] == '\n')) ++i;  // blank lines between requests
                if (i == n) break;
            }
            const qint64 before = line_.size();
            // Takes at most what fits the limit plus the four bytes of the terminator, so `line_`
            // stays bounded however much has arrived.
            const qint64 take = std::min(n - i, Limits::kMaxHeaderBytes + 4 - before);
            line_.append(p + i, take);
            // Starts three bytes back because the blank line may be split between calls. With 10
            // bytes held and the terminator at 8, the search starts at 7 and finds it.
            const qint64 end = line_.indexOf("\r\n\r\n", std::max<qint64>(0, before - 3));
            if (end < 0) {
                i += take;
                if (line_.size() > Limits::kMaxHeaderBytes) {
                    refuse(431, "Request Header Fields Too Large", QStringLiteral("The request's headers are too large."));
                    return false;
                }
                break;
            }
            // Advances just past the part of the head that came in this call: with 10 bytes held
            // and `end` at 8, that is 2 bytes. Whatever follows belongs to the body or the next
            // request.
            i += end + 4 - before;
            const QByteArray head = line_.left(end + 4);
            line_.clear();
            if (!headComplete(head)) return false;
            break;
        }
        case State::Trailer: {
            // Trailer lines after the last chunk, up to an empty line.
            const qint64 before = line_.size();
            const qint64 take = std::min(n - i, Limits::kMaxHeaderBytes + 2 - before);
            line_.append(p + i, take);
            const qint64 end = line_.indexOf("\r\n", std::max<qint64>(0, before - 1));
            if (end < 0) {
                i += take;
                if (line_.size() > Limits::kMaxHeaderBytes) {
                    refuse(431, "Request Header Fields Too Large", QStringLiteral("The request's trailer is too large."));
                    return false;
                }
                break;
            }
            i += end + 2 - before;
            line_.clear();
            // An empty line ends the trailer and with it the request; a non-empty one is dropped
            // and the next is gathered.
            if (end == 0) state_ = State::Head;
            break;
        }
        case State::ChunkLine: {
            const qint64 before = line_.size();
            const qint64 take = std::min(n - i, kMaxChunkLine + 2 - before);
            line_.append(p + i, take);
            const qint64 end = line_.indexOf("\r\n", std::max<qint64>(0, before - 1));
            if (end < 0) {
                i += take;
                if (line_.size() > kMaxChunkLine) {
                    refuse(400, "Bad Request", QStringLiteral("A chunk size line is too long."));
                    return false;
                }
                break;
            }
            i += end + 2 - before;
            // Drops a chunk extension: `1a;name=x` leaves `1a`, which is 26 bytes.
            const QByteArray sizeText = line_.left(end).split(';').first().trimmed();
            line_.clear();
            bool ok = false;
            // Fifteen hexadecimal digits are at most 60 bits, so the number fits and the sum below
            // cannot overflow.
            const qint64 size = sizeText.size() <= 15 ? sizeText.toLongLong(&ok, 16) : -1;
            if (!ok || size < 0) {
                refuse(400, "Bad Request", QStringLiteral("A chunk size is not a hexadecimal number."));
                return false;
            }
            if (size == 0) {
                state_ = State::Trailer;
                break;
            }
            // Adds the announced size before its data is awaited: after a 5 MB chunk, a 4 MB one
            // is refused on its size line.
            bodySoFar_ += size;
            if (bodySoFar_ > Limits::kMaxBodyBytes) {
                refuse(413, "Payload Too Large", QStringLiteral("The request body is larger than %1 MB.").arg(Limits::kMaxBodyBytes >> 20));
                return false;
            }
            remaining_ = size;
            state_ = State::ChunkData;
            break;
        }
        }
    }
    return state_ != State::Refused;
}

// Chooses how the bytes after the head are framed. False means the guard must stop following,
// either because it refused the request or because it handed the socket over.
bool RequestGuard::headComplete(const QByteArray& head) {
    const QList<QByteArray> lines = head.split('\n');
    const QByteArray requestLine = lines.isEmpty() ? QByteArray() : lines.first().trimmed();
    const QByteArray upgrade = lowerHeaderValue(lines, "upgrade");
    const QByteArray connection = lowerHeaderValue(lines, "connection");
    if (requestLine.startsWith("CONNECT ") || (!upgrade.isEmpty() && hasToken(connection, "upgrade"))) {
        // The socket now belongs to the WebSocket side, whose frames are bounded there.
        disconnect(socket_, nullptr, this, nullptr);
        // Deletion waits for the event loop, as `follow` is still running on this object. The
        // Refused state only stops that loop here; no answer is written.
        deleteLater();
        state_ = State::Refused;
        return false;
    }
    bodySoFar_ = 0;
    if (hasToken(lowerHeaderValue(lines, "transfer-encoding"), "chunked")) {
        state_ = State::ChunkLine;
        return true;
    }
    bool many = false;
    const QByteArray lengthText = lowerHeaderValue(lines, "content-length", &many);
    if (lengthText.isEmpty()) return true;  // a request without a length has no body
    bool ok = false;
    // Eighteen decimal digits always fit in a signed 64-bit integer; anything longer is refused
    // unparsed.
    const qint64 length = lengthText.size() <= 18 ? lengthText.toLongLong(&ok) : -1;
    if (!ok || length < 0 || many) {
        refuse(400, "Bad Request", QStringLiteral("The request's Content-Length is not one whole number."));
        return false;
    }
    if (length > Limits::kMaxBodyBytes) {
        refuse(413, "Payload Too Large", QStringLiteral("The request body is larger than %1 MB.").arg(Limits::kMaxBodyBytes >> 20));
        return false;
    }
    remaining_ = length;
    if (remaining_ > 0) state_ = State::Body;
    return true;
}

void RequestGuard::refuse(int status, const QByteArray& reason, const QString& message) {
    state_ = State::Refused;
    // The HTTP server never sees the rest of this connection, so it never holds the body.
    disconnect(socket_, &QTcpSocket::readyRead, httpServer_, nullptr);
    // While a transaction is open, Qt keeps bytes that were read so they can be rolled back.
    // Committing it first lets the next read really discard them.
    if (socket_->isTransactionStarted()) socket_->commitTransaction();
    socket_->readAll();
    Json body = Json::object();
    body["message"] = JsonIo::str(message);
    body["hint"] = JsonIo::str(QStringLiteral("Send less in one request."));
    const QByteArray text = QByteArray::fromStdString(JsonIo::dump(body));
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
                   "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " + QByteArray::number(text.size()) +
                   "\r\nConnection: close\r\n\r\n" + text);
    // The caller may still be sending: what arrives is dropped for a moment so that it can read the
    // answer, then the connection is cut.
    QTimer::singleShot(Limits::kLingerMs, socket_, [s = socket_] { s->abort(); });
}

GuardedTcpServer::GuardedTcpServer(QObject* httpServer) : QTcpServer(httpServer), httpServer_(httpServer) {}

void GuardedTcpServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The guard is a child of the socket and is deleted with it.
    new RequestGuard(socket, httpServer_);  // connected before the HTTP server's reader, so it sees each byte first
    addPendingConnection(socket);
}
