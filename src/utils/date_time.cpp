#include "utils/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Calendar values with carry-over, as micros since the epoch in the given zone.
qint64 composeMicros(bool isUtc, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                     qint64 millisecond, qint64 microsecond) {
    const qint64 monthIndex = month - 1;
    year += floorDiv(monthIndex, 12);
    month = floorMod(monthIndex, 12) + 1;
    const QDate first(static_cast<int>(year), static_cast<int>(month), 1);
    const qint64 timeMicros =
        ((hour * 60 + minute) * 60 + second) * 1'000'000LL + millisecond * 1000 + microsecond;
    const qint64 extraDays = floorDiv(timeMicros, 86'400'000'000LL);
    const qint64 remMicros = floorMod(timeMicros, 86'400'000'000LL);
    const QDate date = first.addDays(day - 1 + extraDays);
    const QTime midnight(0, 0);
    if (isUtc) {
        const QDateTime start(date, midnight, QTimeZone::utc());
        return start.toMSecsSinceEpoch() * 1000 + remMicros;
    }
    // Local wall time: resolve the whole-millisecond part through the zone rules, keep the rest.
    const qint64 remMillis = remMicros / 1000;
    const QTime t = midnight.addMSecs(static_cast<int>(remMillis));
    const QDateTime wallTime(date, t, Qt::LocalTime);
    return wallTime.toMSecsSinceEpoch() * 1000 + (remMicros % 1000);
}
}  // namespace

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         int microsecond) {
    return DateTime(composeMicros(false, year, month, day, hour, minute, second, millisecond, microsecond), false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second, int millisecond,
                       int microsecond) {
    return DateTime(composeMicros(true, year, month, day, hour, minute, second, millisecond, microsecond), true);
}

DateTime DateTime::fromMicrosSinceEpoch(qint64 micros, bool isUtc) { return DateTime(micros, isUtc); }

DateTime DateTime::fromQDateTime(const QDateTime& value) {
    return DateTime(value.toMSecsSinceEpoch() * 1000, value.timeSpec() == Qt::UTC);
}

qint64 DateTime::millisSinceEpoch() const { return floorDiv(micros_, 1000); }

QDateTime DateTime::wall() const {
    return utc_ ? QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), QTimeZone::utc())
                : QDateTime::fromMSecsSinceEpoch(millisSinceEpoch(), Qt::LocalTime);
}

QDateTime DateTime::toQDateTime() const { return wall(); }
QDate DateTime::date() const { return wall().date(); }
int DateTime::year() const { return wall().date().year(); }
int DateTime::month() const { return wall().date().month(); }
int DateTime::day() const { return wall().date().day(); }
int DateTime::hour() const { return wall().time().hour(); }
int DateTime::minute() const { return wall().time().minute(); }
int DateTime::second() const { return wall().time().second(); }
int DateTime::millisecond() const { return wall().time().msec(); }
int DateTime::microsecond() const { return static_cast<int>(floorMod(micros_, 1000)); }
int DateTime::weekday() const { return wall().date().dayOfWeek(); }

DateTime DateTime::addCalendarDays(int days) const {
    const QDateTime w = wall();
    return DateTime(composeMicros(utc_, w.date().year(), w.date().month(), w.date().day() + days, w.time().hour(),
                                  w.time().minute(), w.time().second(), w.time().msec(), microsecond()),
                    utc_);
}

DateTime DateTime::startOfDay() const {
    const QDate d = date();
    return DateTime(composeMicros(utc_, d.year(), d.month(), d.day(), 0, 0, 0, 0, 0), utc_);
}

QString DateTime::toIso() const {
    const QDateTime w = wall();
    const QDate d = w.date();
    const QTime t = w.time();
    const int y = d.year();
    QString yearText;
    if (y >= 0 && y <= 9999) yearText = QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
    else yearText = (y < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QStringLiteral("%1").arg(std::abs(y), 6, 10, QLatin1Char('0'));
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(yearText)
                       .arg(d.month(), 2, 10, QLatin1Char('0'))
                       .arg(d.day(), 2, 10, QLatin1Char('0'))
                       .arg(t.hour(), 2, 10, QLatin1Char('0'))
                       .arg(t.minute(), 2, 10, QLatin1Char('0'))
                       .arg(t.second(), 2, 10, QLatin1Char('0'))
                       .arg(t.msec(), 3, 10, QLatin1Char('0'));
    if (microsecond() != 0) text += QStringLiteral("%1").arg(microsecond(), 3, 10, QLatin1Char('0'));
    if (utc_) text += u'Z';
    return text;
}

std::optional<DateTime> DateTime::parse(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    auto num = [&](int group) { return m.captured(group).isEmpty() ? 0LL : m.captured(group).toLongLong(); };
    const qint64 year = m.captured(1).toLongLong();
    qint64 millis = 0, micros = 0;
    const QString fraction = m.captured(7);
    if (!fraction.isEmpty()) {
        const QString six = (fraction.left(6) + QStringLiteral("000000")).left(6);  // digits past six are dropped
        const qint64 all = six.toLongLong();
        millis = all / 1000;
        micros = all % 1000;
    }
    const bool zoned = !m.captured(8).isEmpty();
    qint64 minute = num(5);
    if (zoned && !m.captured(9).isEmpty()) {
        const qint64 offset = num(10) * 60 + num(11);
        minute += m.captured(9) == QStringLiteral("-") ? offset : -offset;
    }
    if (year < -271820 || year > 275759) return std::nullopt;
    return DateTime(composeMicros(zoned, year, num(2), num(3), num(4), minute, num(6), millis, micros), zoned);
}
