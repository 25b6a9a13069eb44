#include "utils/date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>

namespace {
constexpr qint64 kMicrosPerDay = 86'400'000'000LL;

qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

// Proleptic Gregorian calendar arithmetic on day numbers (day 0 is 1970-01-01).
qint64 daysFromCivil(qint64 y, qint64 m, qint64 d) {
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    qint64 year;
    int month, day, hour, minute, second, millisecond, microsecond;
};

Civil civilFromWallMicros(qint64 wall) {
    const qint64 days = floorDiv(wall, kMicrosPerDay);
    qint64 rem = floorMod(wall, kMicrosPerDay);
    const qint64 z = days + 719468;
    const qint64 era = floorDiv(z, 146097);
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    Civil c{yoe + era * 400 + (m <= 2), m, d, 0, 0, 0, 0, 0};
    c.microsecond = int(rem % 1000);
    rem /= 1000;
    c.millisecond = int(rem % 1000);
    rem /= 1000;
    c.second = int(rem % 60);
    rem /= 60;
    c.minute = int(rem % 60);
    c.hour = int(rem / 60);
    return c;
}

// The local zone's offset at a moment, in microseconds. Asking the zone rules costs microseconds a
// call and takes a lock the whole process shares, while opening the books reads dates of every
// record on every core. So each thread remembers the spans between the zone's transitions in
// which the offset stays the same (for most zones a handful cover all stored dates), and asks
// the rules only for a moment outside them.
struct OffsetSpan {
    qint64 from;  // inclusive, microseconds since the epoch
    qint64 to;    // exclusive
    qint64 offset;
};

qint64 zoneOffsetAt(qint64 utcMicros) {
    const qint64 millis = floorDiv(utcMicros, 1000);
    return qint64(QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime).offsetFromUtc()) * 1'000'000;
}

// The span of constant offset around a moment: from the zone's transitions, checked against the
// local-time rules at both ends; a quarter hour when they disagree or are not known.
OffsetSpan spanAround(qint64 utcMicros) {
    constexpr qint64 kBucket = 15LL * 60 * 1'000'000;
    const qint64 offset = zoneOffsetAt(utcMicros);
    const qint64 bucket = floorDiv(utcMicros, kBucket);
    OffsetSpan fallback{bucket * kBucket, (bucket + 1) * kBucket, offset};
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid() || !zone.hasTransitions()) return fallback;
    const qint64 millis = floorDiv(utcMicros, 1000);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(millis, QTimeZone::utc());
    constexpr qint64 kFar = std::numeric_limits<qint64>::max() / 4;
    const QTimeZone::OffsetData previous = zone.previousTransition(at.addMSecs(1));
    const QTimeZone::OffsetData next = zone.nextTransition(at);
    const qint64 from = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch() * 1000 : -kFar;
    const qint64 to = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() * 1000 : kFar;
    if (from > utcMicros || to <= utcMicros) return fallback;
    // The rules the other readers use must agree at both ends, or the span is not trusted.
    const qint64 firstChecked = std::max(from, utcMicros - 400LL * 86'400'000'000LL);
    const qint64 lastChecked = std::min(to - 1000, utcMicros + 400LL * 86'400'000'000LL);
    if (zoneOffsetAt(firstChecked) != offset || zoneOffsetAt(lastChecked) != offset) return fallback;
    return {firstChecked, lastChecked + 1000, offset};
}

qint64 localOffsetMicros(qint64 utcMicros) {
    constexpr std::size_t kSpans = 16;
    thread_local OffsetSpan spans[kSpans] = {};
    thread_local std::size_t used = 0, next = 0, last = 0;
    // A zone set after a span was remembered (as a test does at its start) makes them all stale.
    thread_local const char* zoneSetting = nullptr;
    if (const char* now = std::getenv("TZ"); now != zoneSetting) {
        zoneSetting = now;
        used = next = last = 0;
    }
    if (used > 0 && utcMicros >= spans[last].from && utcMicros < spans[last].to) return spans[last].offset;
    for (std::size_t i = 0; i < used; ++i)
        if (utcMicros >= spans[i].from && utcMicros < spans[i].to) {
            last = i;
            return spans[i].offset;
        }
    // The zone rules are asked one thread at a time: this is rare, and keeps their own caches
    // out of races while every core opens the books.
    static std::mutex rules;
    const OffsetSpan span = [&] {
        std::lock_guard<std::mutex> lock(rules);
        return spanAround(utcMicros);
    }();
    spans[next] = span;
    last = next;
    next = (next + 1) % kSpans;
    used = std::min(used + 1, kSpans);
    return span.offset;
}

qint64 wallMicrosOf(qint64 micros, bool isUtc) { return isUtc ? micros : micros + localOffsetMicros(micros); }

// Calendar values with carry-over, as micros since the epoch in the given zone.
qint64 composeMicros(bool isUtc, qint64 year, qint64 month, qint64 day, qint64 hour, qint64 minute, qint64 second,
                     qint64 millisecond, qint64 microsecond) {
    const qint64 monthIndex = month - 1;
    year += floorDiv(monthIndex, 12);
    month = floorMod(monthIndex, 12) + 1;
    const qint64 wall = (daysFromCivil(year, month, 1) + day - 1) * kMicrosPerDay +
                        ((hour * 60 + minute) * 60 + second) * 1'000'000LL + millisecond * 1000 + microsecond;
    if (isUtc) return wall;
    // The offset at the wall time read as UTC is close; one more step finds the offset in force.
    const qint64 guess = wall - localOffsetMicros(wall);
    const qint64 offset = localOffsetMicros(guess);
    const qint64 result = wall - offset;
    if (localOffsetMicros(result) == offset) return result;
    // A wall time inside a zone change: let the zone rules decide, as they do for every other reader.
    const Civil c = civilFromWallMicros(wall);
    const QDateTime resolved(QDate(int(c.year), c.month, c.day), QTime(c.hour, c.minute, c.second, c.millisecond),
                             Qt::LocalTime);
    return resolved.toMSecsSinceEpoch() * 1000 + c.microsecond;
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
QDate DateTime::date() const {
    const Civil c = civilFromWallMicros(wallMicrosOf(micros_, utc_));
    return QDate(int(c.year), c.month, c.day);
}
int DateTime::year() const { return int(civilFromWallMicros(wallMicrosOf(micros_, utc_)).year); }
int DateTime::month() const { return civilFromWallMicros(wallMicrosOf(micros_, utc_)).month; }
int DateTime::day() const { return civilFromWallMicros(wallMicrosOf(micros_, utc_)).day; }
int DateTime::hour() const { return civilFromWallMicros(wallMicrosOf(micros_, utc_)).hour; }
int DateTime::minute() const { return civilFromWallMicros(wallMicrosOf(micros_, utc_)).minute; }
int DateTime::second() const { return civilFromWallMicros(wallMicrosOf(micros_, utc_)).second; }
int DateTime::millisecond() const { return civilFromWallMicros(wallMicrosOf(micros_, utc_)).millisecond; }
int DateTime::microsecond() const { return int(floorMod(micros_, 1000)); }
int DateTime::weekday() const {
    const qint64 days = floorDiv(wallMicrosOf(micros_, utc_), kMicrosPerDay);
    return int(floorMod(days + 3, 7)) + 1;  // 1970-01-01 was a Thursday
}

DateTime DateTime::addCalendarDays(int days) const {
    const Civil c = civilFromWallMicros(wallMicrosOf(micros_, utc_));
    return DateTime(composeMicros(utc_, c.year, c.month, qint64(c.day) + days, c.hour, c.minute, c.second,
                                  c.millisecond, c.microsecond),
                    utc_);
}

DateTime DateTime::startOfDay() const {
    const Civil c = civilFromWallMicros(wallMicrosOf(micros_, utc_));
    return DateTime(composeMicros(utc_, c.year, c.month, c.day, 0, 0, 0, 0, 0), utc_);
}

QString DateTime::toIso() const {
    // Written by hand: every date of every record passes through here on each save.
    const Civil c = civilFromWallMicros(wallMicrosOf(micros_, utc_));
    char buf[40];
    char* p = buf;
    auto digits = [&p](qint64 value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            p[i] = char('0' + value % 10);
            value /= 10;
        }
        p += width;
    };
    if (c.year >= 0 && c.year <= 9999) {
        digits(c.year, 4);
    } else {
        *p++ = c.year < 0 ? '-' : '+';
        digits(c.year < 0 ? -c.year : c.year, 6);
    }
    *p++ = '-';
    digits(c.month, 2);
    *p++ = '-';
    digits(c.day, 2);
    *p++ = 'T';
    digits(c.hour, 2);
    *p++ = ':';
    digits(c.minute, 2);
    *p++ = ':';
    digits(c.second, 2);
    *p++ = '.';
    digits(c.millisecond, 3);
    if (c.microsecond != 0) digits(c.microsecond, 3);
    if (utc_) *p++ = 'Z';
    return QString::fromLatin1(buf, int(p - buf));
}

namespace {
// The form every record writes ("2026-04-01T09:30:00.000", optional microseconds and "Z"), read
// without the general pattern: loading a large book reads hundreds of thousands of these.
// Over the UTF-16 of a QString or the UTF-8 bytes of a stored text alike: the form is ASCII.
template <class Char>
std::optional<DateTime> parseStoredForm(const Char* c, qsizetype n, qint64 (*compose)(bool, qint64, qint64, qint64, qint64,
                                                                                    qint64, qint64, qint64, qint64)) {
    if (n != 23 && n != 24 && n != 26 && n != 27) return std::nullopt;
    auto num = [&](int from, int count, qint64& out) {
        out = 0;
        for (int i = from; i < from + count; ++i) {
            const char16_t ch = char16_t(c[i]);
            if (ch < u'0' || ch > u'9') return false;
            out = out * 10 + (ch - u'0');
        }
        return true;
    };
    if (c[4] != u'-' || c[7] != u'-' || c[10] != u'T' || c[13] != u':' || c[16] != u':' || c[19] != u'.')
        return std::nullopt;
    const bool zoned = c[n - 1] == u'Z';
    const qsizetype fractionDigits = n - 20 - (zoned ? 1 : 0);
    if (fractionDigits != 3 && fractionDigits != 6) return std::nullopt;
    qint64 y, mo, d, h, mi, sec, ms, us = 0;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) || !num(17, 2, sec) ||
        !num(20, 3, ms) || (fractionDigits == 6 && !num(23, 3, us)))
        return std::nullopt;
    return DateTime::fromMicrosSinceEpoch(compose(zoned, y, mo, d, h, mi, sec, ms, us), zoned);
}
}  // namespace

std::optional<DateTime> DateTime::parseUtf8(std::string_view utf8) {
    if (auto fast = parseStoredForm(reinterpret_cast<const unsigned char*>(utf8.data()), qsizetype(utf8.size()), composeMicros))
        return fast;
    return parse(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

std::optional<DateTime> DateTime::parse(const QString& text) {
    if (auto fast = parseStoredForm(reinterpret_cast<const char16_t*>(text.utf16()), text.size(), composeMicros)) return fast;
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
    const qint64 at = composeMicros(zoned, year, num(2), num(3), num(4), minute, num(6), millis, micros);
    // Days, hours and minutes carry over into the year, so the range holds only once they have.
    const qint64 carried = civilFromWallMicros(wallMicrosOf(at, zoned)).year;
    if (carried < -271820 || carried > 275759) return std::nullopt;
    return DateTime(at, zoned);
}
