/*
 * Builds ids by appending a clock reading to the caller's prefix, raised where needed to exceed
 * the last one given.
 */
#include "utils/id_source.h"

#include "utils/clock.h"

namespace IdSource {
namespace {
qint64 lastMillis = 0;
qint64 lastMicros = 0;
}  // namespace

qint64 nextMillis() {
    const qint64 now = AppClock::now().millisSinceEpoch();
    // With 1000 given last, a clock at 1000 or set back to 990 gives 1001.
    lastMillis = now > lastMillis ? now : lastMillis + 1;
    return lastMillis;
}

qint64 nextMicros() {
    const qint64 now = AppClock::now().microsSinceEpoch();
    lastMicros = now > lastMicros ? now : lastMicros + 1;
    return lastMicros;
}

QString millis(const QString& prefix) { return prefix + QString::number(nextMillis()); }
QString micros(const QString& prefix) { return prefix + QString::number(nextMicros()); }
}  // namespace IdSource
