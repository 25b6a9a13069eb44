#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "utils/json_io.h"

// HS256-signed tokens in the usual three-part form. The secret lives only in memory.
class TokenSigner {
public:
    explicit TokenSigner(QByteArray secret) : secret_(std::move(secret)) {}

    QByteArray sign(const Json& claims) const;
    // The claims of a token whose signature holds and whose header is HS256; nothing otherwise.
    // Expiry is the caller's check, so that it can answer "expired" apart from "invalid".
    std::optional<Json> verify(const QByteArray& token) const;

private:
    QByteArray secret_;
};

namespace Passwords {
// "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in base64.
QString hash(const QString& password, int iterations);
bool matches(const QString& password, const QString& stored);
}  // namespace Passwords

namespace RandomText {
// Url-safe text of `bytes` random bytes from the system's secure generator.
QString urlSafe(int bytes);
}  // namespace RandomText

QString sha256Hex(const QString& text);
