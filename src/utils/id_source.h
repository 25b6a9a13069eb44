#pragma once
#include <QString>

// Identifiers are a prefix and the creation time. Two asked for in the same tick get consecutive
// values rather than the same one, so no two records ever share an id.
namespace IdSource {
QString millis(const QString& prefix);   // prefix + milliseconds since the epoch
QString micros(const QString& prefix);   // prefix + microseconds since the epoch (document and cart lines)
qint64 nextMillis();
qint64 nextMicros();
}  // namespace IdSource
