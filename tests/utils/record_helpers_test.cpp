/*
 * Pins the exact results of helpers for JSON fields, money rounding, date text and ids. Most tests
 * compare literals; the zone tests compare 20000 generated instants with Qt's own calendar. The
 * clock override and the TZ variable are shared by the whole process, so a test that changes one
 * resets it before it ends. Local-time expectations rely on the process running in a zone at
 * +05:30.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "utils/clock.h"
#include "utils/date_time.h"
#include "utils/id_source.h"
#include "utils/json_io.h"
#include "utils/money.h"

using namespace JsonIo;

TEST(JsonReaders, MissingAndNullTakeTheFallback) {
    const Json j = Json::parse(R"({"a": null})");
    EXPECT_EQ(readText(j, "a", "x"), "x");
    EXPECT_EQ(readText(j, "b", "y"), "y");
    EXPECT_TRUE(readBool(j, "a", true));
    EXPECT_EQ(readNumber(j, "a", 7), 7);
    EXPECT_EQ(readInt(j, "b", 3), 3);
    EXPECT_FALSE(readOptionalDate(j, "a"));
    EXPECT_TRUE(readNumberMap(j, "a").empty());
}

TEST(JsonReaders, IntegersAndRealsAreToldApart) {
    // The kind written in the JSON decides, not the value: 5.0 is a real and is refused as an
    // integer although it is whole. "big" is 2^64 - 1, an unsigned value above the signed 64-bit
    // maximum of 9223372036854775807.
    const Json j = Json::parse(R"({"i": 118, "r": 5.5, "w": 5.0, "big": 18446744073709551615})");
    EXPECT_DOUBLE_EQ(readNumber(j, "i"), 118.0);
    EXPECT_DOUBLE_EQ(readNumber(j, "r"), 5.5);
    EXPECT_EQ(readInt(j, "i"), 118);
    EXPECT_THROW(readInt(j, "r"), RecordReadError);
    EXPECT_THROW(readInt(j, "w"), RecordReadError);
    EXPECT_THROW(readInt(j, "big"), RecordReadError);
}

TEST(JsonReaders, WrongKindNamesTheKey) {
    const Json j = Json::parse(R"({"amount": "118", "flag": "true", "name": 3, "date": 5, "split": {"Cash": "200"}})");
    // Written as try and catch because the key inside the error is inspected as well. FAIL()
    // covers the case where nothing is thrown.
    try {
        readNumber(j, "amount");
        FAIL();
    } catch (const RecordReadError& e) {
        EXPECT_EQ(e.key(), "amount");
    }
    EXPECT_THROW(readBool(j, "flag"), RecordReadError);
    EXPECT_THROW(readText(j, "name"), RecordReadError);
    EXPECT_THROW(readOptionalDate(j, "date"), RecordReadError);
    // "split" itself is an object; the error comes from its entry, whose amount is the string
    // "200".
    EXPECT_THROW(readNumberMap(j, "split"), RecordReadError);
}

TEST(JsonWriting, WholeAmountsKeepTheirPointAndBadTextNeverThrows) {
    Json j;
    j["a"] = 1000.0;
    // Byte 0xFF cannot occur in UTF-8. The writer replaces it with U+FFFD, the bytes EF BF BD
    // below, instead of throwing. The amount is written as 1000.0, so it reads back as a real and
    // not as an integer.
    j["t"] = std::string("bad \xff text");
    EXPECT_EQ(dump(j), "{\"a\":1000.0,\"t\":\"bad \xEF\xBF\xBD text\"}");
}

struct FixedCase { double value; int decimals; const char* text; };
std::ostream& operator<<(std::ostream& os, const FixedCase& c) { return os << c.text; }
class ToFixedHalfAway : public ::testing::TestWithParam<FixedCase> {};
TEST_P(ToFixedHalfAway, RoundsTiesAwayFromZero) {
    EXPECT_EQ(Money::toFixedHalfAway(GetParam().value, GetParam().decimals), GetParam().text);
}
// 0.125, 2.5 and 1.375 are exact in binary and so are true ties; half-to-even would give "0.12"
// and "2" for the first two. Decimals such as 9.995 are stored slightly off, and the stored value
// decides: it lies below the tie for 9.995 and above it for 99.995. A negative value that rounds
// to zero loses its sign, so -0.001 gives "0.00".
INSTANTIATE_TEST_SUITE_P(Money, ToFixedHalfAway, ::testing::Values(
    FixedCase{0.125, 2, "0.13"}, FixedCase{-0.125, 2, "-0.13"}, FixedCase{2.5, 0, "3"}, FixedCase{0.5, 0, "1"},
    FixedCase{1.005, 2, "1.00"},  // binary value lies below the tie
    FixedCase{1.375, 2, "1.38"}, FixedCase{9.995, 2, "9.99"}, FixedCase{99.995, 2, "100.00"},
    FixedCase{0.0, 2, "0.00"}, FixedCase{-0.001, 2, "0.00"}, FixedCase{1234567.891, 1, "1234567.9"},
    FixedCase{std::nan(""), 2, "NaN"}));

TEST(Money, RoundsPaiseHalfAwayFromZero) {
    // The stored value is just under the tie, yet the result goes up, because the scaling by 100
    // is itself rounded. toFixedHalfAway judges the stored value instead, so the two helpers are
    // not interchangeable.
    EXPECT_DOUBLE_EQ(Money::roundPaise(2.675), 2.68);  // 267.49999... * 100 rounds in double to 267.5
    EXPECT_DOUBLE_EQ(Money::roundPaise(-0.125), -0.13);
    EXPECT_DOUBLE_EQ(Money::roundRupees(2.5), 3);
    EXPECT_TRUE(std::isnan(Money::roundPaise(std::nan(""))));
    // The largest signed 64-bit value is about 9.22e18, so 9.3e18 is just outside.
    EXPECT_FALSE(Money::fitsInt64(9.3e18));
    EXPECT_FALSE(Money::fitsInt64(INFINITY));
}

TEST(DateTimeText, RoundTripsMicrosecondsAndZones) {
    // The fraction has three digits when no microseconds are left over and six otherwise; a
    // trailing Z marks UTC and must survive.
    for (const char* text : {"2026-04-01T09:30:00.000", "2026-04-01T09:30:00.000123", "2026-04-01T04:00:00.250Z"}) {
        const auto parsed = DateTime::parse(QString::fromLatin1(text));
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->toIso(), text);
    }
}

TEST(DateTimeText, ReadsTheIsoVariants) {
    EXPECT_EQ(DateTime::parse("2026-04-01")->toIso(), "2026-04-01T00:00:00.000");
    EXPECT_EQ(DateTime::parse("2026-04-01 09:30")->toIso(), "2026-04-01T09:30:00.000");
    EXPECT_EQ(DateTime::parse("20260401T093000")->toIso(), "2026-04-01T09:30:00.000");
    // An offset is folded into UTC: 15:00 less 5:30 is 09:30, written with Z.
    EXPECT_EQ(DateTime::parse("2026-04-01T15:00:00+05:30")->toIso(), "2026-04-01T09:30:00.000Z");
    // Digits after the sixth are cut, not rounded: .1234567 splits into 123 ms and 456 µs, where
    // rounding would give 457.
    EXPECT_EQ(DateTime::parse("2026-04-01T09:30:00.1234567")->microsecond(), 456);
    EXPECT_FALSE(DateTime::parse("01/04/2026"));
    EXPECT_FALSE(DateTime::parse(""));
    EXPECT_EQ(DateTime::parse("2026-02-30")->toIso(), "2026-03-02T00:00:00.000");  // carries over like the writer
}

TEST(DateTimeText, LocalValuesFollowThePinnedZone) {
    const auto utc = *DateTime::parse("2026-04-01T00:00:00Z");
    EXPECT_EQ(utc.toLocal().toIso(), "2026-04-01T05:30:00.000");
    // Month 13 of 2026 carries into January 2027, as an excess day does in parsed text.
    EXPECT_EQ(DateTime::local(2026, 13, 1).toIso(), "2027-01-01T00:00:00.000");
    EXPECT_EQ(DateTime::local(2026, 3, 31).addCalendarDays(1).toIso(), "2026-04-01T00:00:00.000");
}

TEST(IdSource, SameTickNeverRepeats) {
    const auto pinned = DateTime::local(2026, 4, 1, 9, 30);
    // The clock function refers to the local variable pinned, so it must be taken out again before
    // this test returns.
    AppClock::setForTesting([&] { return pinned; });
    const QString a = IdSource::millis("doc_");
    const QString b = IdSource::millis("doc_");
    const QString c = IdSource::micros("line_");
    const QString d = IdSource::micros("line_");
    AppClock::setForTesting({});
    // The clock stands still between the calls, so the ids can differ only if the source itself
    // steps past the last one it gave.
    EXPECT_NE(a, b);
    EXPECT_NE(c, d);
    EXPECT_TRUE(a.startsWith("doc_"));
    EXPECT_EQ(a, "doc_" + QString::number(pinned.millisSinceEpoch()));
}

namespace {
// Compares calendar fields and round trips against the zone rules over two centuries of instants.
void expectAgreesWithZoneRules() {
    // A fixed start gives the same instants in every run, so a failure can be repeated. It must
    // not be zero, since the shifts and xors below would then yield zero for ever.
    std::uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The remainder is taken while the value is still unsigned; converting first could make it
        // negative and leave the intended range.
        const qint64 ms = qint64(state % 6'311'390'400'000ULL) - 2'208'988'800'000LL;  // 1900..2100
        // The extra 123 µs forces the six-digit form and tests rounding down before 1970: -1 ms
        // becomes -877 µs, which must still belong to millisecond -1 and not to 0.
        const auto value = DateTime::fromMicrosSinceEpoch(ms * 1000 + 123, false);
        const QDateTime rules = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
        ASSERT_EQ(value.year(), rules.date().year()) << ms;
        ASSERT_EQ(value.month(), rules.date().month()) << ms;
        ASSERT_EQ(value.day(), rules.date().day()) << ms;
        ASSERT_EQ(value.hour(), rules.time().hour()) << ms;
        ASSERT_EQ(value.minute(), rules.time().minute()) << ms;
        ASSERT_EQ(value.weekday(), rules.date().dayOfWeek()) << ms;
        const auto back = DateTime::parse(value.toIso());
        ASSERT_TRUE(back);
        // Wall times repeated when clocks go back may resolve to either moment; both print the same.
        ASSERT_EQ(back->toIso(), value.toIso()) << ms;
    }
}
}  // namespace

TEST(DateTimeZones, FieldsAgreeWithTheZoneRulesOfThePinnedZone) { expectAgreesWithZoneRules(); }

TEST(DateTimeZones, FieldsAgreeWithTheZoneRulesAcrossSummerTime) {
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Europe/London");
    // Makes the C library read TZ again; changing the variable alone need not affect a zone that
    // is already loaded.
    tzset();
    // A fresh thread starts with no remembered offsets.
    std::thread([] { expectAgreesWithZoneRules(); }).join();
    // Restored after the join, since the worker depends on the London rules until it finishes and
    // later tests depend on the earlier zone.
    qputenv("TZ", saved);
    tzset();
}

// Days and hours carry into the year, so the year range must hold after they have: whatever the
// reader takes, the writer must give back in a form the reader takes again.
TEST(DateTimeText, EverythingReadWritesBackReadably) {
    // Cases sit at the edges of the year range or carry over one: hour 24 on 9999-12-31 reaches
    // year 10000, and 10:00 at -23:59 becomes 09:59 UTC on the next day.
    for (const char* text : {"-271820-01-00T10:00:00Z", "-271820-01-01T00:00:00Z", "275759-12-32T00:00:00Z",
                             "275759-12-31T23:59:59Z", "275759-12-31T47:00:00", "0000-01-00T00:00:00", "9999-12-31T24:00:00Z",
                             "2026-01-01T10:00:00-23:59"}) {
        const auto parsed = DateTime::parse(QString::fromLatin1(text));
        // Refusing an edge case is acceptable here; the two checks after the loop fix one that
        // must be refused and one that must be read.
        if (!parsed) continue;
        const QString written = parsed->toIso();
        const auto again = DateTime::parse(written);
        ASSERT_TRUE(again) << text << " was written as " << written.toStdString();
        EXPECT_EQ(again->toIso(), written) << text;
    }
    // Day 0 of January is 31 December of the year before, which falls below the lowest year.
    EXPECT_FALSE(DateTime::parse("-271820-01-00T10:00:00Z"));
    EXPECT_TRUE(DateTime::parse("275759-12-31T23:59:59Z"));
}

TEST(JsonText, RefusesNestingDeeperThanTheLimitAndCountsOnlyOutsideStrings) {
    // Builds balanced brackets: nested(2) is "[[]]".
    const auto nested = [](int depth) { return std::string(std::size_t(depth), '[') + std::string(std::size_t(depth), ']'); };
    EXPECT_TRUE(JsonIo::parse(nested(JsonIo::kMaxDepth)));
    EXPECT_FALSE(JsonIo::parse(nested(JsonIo::kMaxDepth + 1)));
    // So deep that it must end as a plain refusal and not exhaust the stack.
    EXPECT_FALSE(JsonIo::parse(nested(1'000'000)));
    // The text holds 2000 brackets, an escaped quote and 2000 braces, 4001 characters once read.
    // If the escaped quote were taken as the end of the string, the braces after it would count as
    // depth.
    const std::string brackets = "{\"text\":\"" + std::string(2000, '[') + "\\\"" + std::string(2000, '{') + "\"}";
    const auto parsed = JsonIo::parse(brackets);
    ASSERT_TRUE(parsed);
    EXPECT_EQ((*parsed)["text"].get<std::string>().size(), 4001u);
}
