#pragma once
#include <string_view>
#include <QDateTime>
#include <QString>
#include <compare>
#include <optional>

// A point in time to the microsecond, held as local time or as UTC, like the stored forms write it.
// QDateTime keeps only milliseconds, so stored microseconds would be lost through it.
class DateTime {
public:
    DateTime() = default;

    // Local calendar values; out-of-range values carry over (month 13 is January of the next year).
    static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                          int millisecond = 0, int microsecond = 0);
    static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0,
                        int millisecond = 0, int microsecond = 0);
    static DateTime fromMicrosSinceEpoch(qint64 micros, bool isUtc = false);
    static DateTime fromQDateTime(const QDateTime& value);

    // Any ISO-8601 date or date and time ("2026-04-01", "2026-04-01 09:30", "2026-04-01T09:30:00.000123Z",
    // "+05:30" offsets); a zone or offset gives a UTC value. Nothing when the text does not parse.
    static std::optional<DateTime> parse(const QString& text);
    static std::optional<DateTime> parseUtf8(std::string_view utf8);

    // Extended ISO text with milliseconds, microseconds when not zero, "Z" for UTC values.
    QString toIso() const;

    qint64 microsSinceEpoch() const { return micros_; }
    qint64 millisSinceEpoch() const;
    bool isUtc() const { return utc_; }
    DateTime toLocal() const { return fromMicrosSinceEpoch(micros_, false); }
    DateTime toUtc() const { return fromMicrosSinceEpoch(micros_, true); }
    QDateTime toQDateTime() const;
    QDate date() const;  // calendar date in this value's own zone

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int millisecond() const;
    int microsecond() const;
    int weekday() const;  // 1 Monday .. 7 Sunday

    DateTime addMicros(qint64 micros) const { return fromMicrosSinceEpoch(micros_ + micros, utc_); }
    DateTime addDays(qint64 days) const { return addMicros(days * 86'400'000'000LL); }  // whole 24-hour days
    // The same wall-clock time on a calendar date that many days away (keeps the hour across DST).
    DateTime addCalendarDays(int days) const;
    DateTime startOfDay() const;

    // Same moment in time, whatever the zone it is held in.
    bool operator==(const DateTime& other) const { return micros_ == other.micros_; }
    std::strong_ordering operator<=>(const DateTime& other) const { return micros_ <=> other.micros_; }
    bool isBefore(const DateTime& other) const { return micros_ < other.micros_; }
    bool isAfter(const DateTime& other) const { return micros_ > other.micros_; }
    // Field-wise identity, for round trips: the moment and the zone it is held in.
    bool sameAs(const DateTime& other) const { return micros_ == other.micros_ && utc_ == other.utc_; }

private:
    DateTime(qint64 micros, bool isUtc) : micros_(micros), utc_(isUtc) {}
    QDateTime wall() const;  // to the millisecond, in this value's own zone

    qint64 micros_ = 0;
    bool utc_ = false;
};
