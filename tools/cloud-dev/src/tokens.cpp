/*
 * Signs and checks HS256 tokens, hashes and checks passwords, and makes random text. A token is
 * signed over its encoded header and claims, and verify() recomputes that signature before it
 * parses either part. Passwords are stored with their own salt and iteration count, so a check
 * needs nothing but the stored text.
 */
#include "tokens.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace {
constexpr auto kB64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// Qt takes the message before the key, the reverse of this helper's order.
QByteArray mac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// Comparison time must not tell how many leading bytes of a guessed signature were right.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray randomBytes(int count) {
    // The bytes start undefined; the loop below sets each one to a value from 0 to 255.
    QByteArray out(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) out[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return out;
}
}  // namespace

QByteArray TokenSigner::sign(const Json& claims) const {
    static const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})").toBase64(kB64);
    const QByteArray body = QByteArray::fromStdString(JsonIo::dump(claims)).toBase64(kB64);
    const QByteArray signingInput = header + '.' + body;
    return signingInput + '.' + mac(secret_, signingInput).toBase64(kB64);
}

std::optional<Json> TokenSigner::verify(const QByteArray& token) const {
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3) return std::nullopt;
    // The signature covers the encoded text as received, so nothing is decoded and encoded again,
    // which could change the bytes. An empty signature fails on length, 0 bytes against 32.
    const QByteArray expected = mac(secret_, parts[0] + '.' + parts[1]);
    const auto signature = QByteArray::fromBase64Encoding(parts[2], QByteArray::Base64UrlEncoding);
    if (!signature || !sameBytes(signature.decoded, expected)) return std::nullopt;
    const auto header = QByteArray::fromBase64Encoding(parts[0], QByteArray::Base64UrlEncoding);
    const auto body = QByteArray::fromBase64Encoding(parts[1], QByteArray::Base64UrlEncoding);
    if (!header || !body) return std::nullopt;
    const auto headerJson = JsonIo::parse(header.decoded.toStdString());
    if (!headerJson || !headerJson->is_object() || headerJson->value("alg", "") != "HS256") return std::nullopt;
    auto claims = JsonIo::parse(body.decoded.toStdString());
    if (!claims || !claims->is_object()) return std::nullopt;
    return claims;
}

namespace Passwords {
// A fresh salt gives the same password a different text each time. Base64 has no '$', so the
// result splits into exactly four parts.
QString hash(const QString& password, int iterations) {
    const QByteArray salt = randomBytes(16);
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool matches(const QString& password, const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    // The count comes from the stored text, so hashes made with an older setting still match after
    // hash() is called with a new one.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray want = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray got = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                                               iterations, static_cast<quint64>(want.size()));
    return sameBytes(got, want);
}
}  // namespace Passwords

namespace RandomText {
// The text is longer than the byte count: 16 bytes give 22 characters, without padding.
QString urlSafe(int bytes) { return QString::fromLatin1(randomBytes(bytes).toBase64(kB64)); }
}  // namespace RandomText

QString sha256Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
