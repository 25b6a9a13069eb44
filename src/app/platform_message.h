#pragma once

// How a platform message and its reply travel through the C boundary between the
// application and the host's native plug-ins: Qt's own data stream, so values such
// as PDF bytes and file paths cross without a second encoding.

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QVariant>

#include <optional>

struct PlatformMessage {
    QString method;
    QVariant arguments;
};

struct PlatformReply {
    enum class Status : qint32 { Ok = 0, Error = 1, NotImplemented = 2 };
    Status status = Status::Ok;
    QVariant value;
    QString error;

    static PlatformReply ok(const QVariant& value = {}) { return {Status::Ok, value, {}}; }
    static PlatformReply failure(const QString& error) { return {Status::Error, {}, error}; }
    static PlatformReply notImplemented() { return {Status::NotImplemented, {}, {}}; }
};

namespace platform_message {

inline constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

inline QByteArray encode(const PlatformMessage& message) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << message.method << message.arguments;
    return bytes;
}

inline std::optional<PlatformMessage> decodeMessage(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    PlatformMessage message;
    in >> message.method >> message.arguments;
    if (in.status() != QDataStream::Ok) return std::nullopt;
    return message;
}

inline QByteArray encode(const PlatformReply& reply) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << static_cast<qint32>(reply.status) << reply.value << reply.error;
    return bytes;
}

inline std::optional<PlatformReply> decodeReply(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(streamVersion);
    qint32 status = 0;
    PlatformReply reply;
    in >> status >> reply.value >> reply.error;
    if (in.status() != QDataStream::Ok || status < 0 || status > 2) return std::nullopt;
    reply.status = static_cast<PlatformReply::Status>(status);
    return reply;
}

}  // namespace platform_message
