#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "utils/date_time.h"

namespace {
struct ZoneFor {
    explicit ZoneFor(const char* zone) : saved(std::getenv("TZ") ? std::getenv("TZ") : "") {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneFor() {
        setenv("TZ", saved.c_str(), 1);
        tzset();
    }
    std::string saved;
};
}  // namespace

// Each thread remembers spans of equal offset; a zone set later must not be read with the old ones.
TEST(DateTimeOffsetSpans, AZoneSetLaterIsNotReadWithTheSpansOfTheOldOne) {
    std::thread([] {
        const DateTime kolkata = DateTime::local(2026, 7, 1, 12, 0);
        EXPECT_EQ(kolkata.toUtc().hour(), 6);
        EXPECT_EQ(kolkata.toUtc().minute(), 30);
        ZoneFor london("Europe/London");
        const DateTime summer = DateTime::local(2026, 7, 1, 12, 0);
        EXPECT_EQ(summer.toUtc().hour(), 11);
        EXPECT_EQ(DateTime::local(2026, 1, 10, 12, 0).toUtc().hour(), 12);
        EXPECT_EQ(DateTime::parse("2026-07-01T12:00:00.000")->toIso(), "2026-07-01T12:00:00.000");
    }).join();
}

// Dates on both sides of a change of the clocks, read and written by one thread in any order.
TEST(DateTimeOffsetSpans, SpansEndAtTheZonesChanges) {
    std::thread([] {
        ZoneFor london("Europe/London");
        for (int month = 1; month <= 12; ++month) {
            const DateTime d = DateTime::local(2026, month, 15, 9, 30);
            EXPECT_EQ(d.toUtc().hour(), month >= 4 && month <= 10 ? 8 : 9) << month;
            EXPECT_EQ(DateTime::parse(d.toIso())->microsSinceEpoch(), d.microsSinceEpoch()) << month;
        }
        // Just before and after the spring change (01:00 UTC on 29 March 2026).
        EXPECT_EQ(DateTime::utc(2026, 3, 29, 0, 59).toLocal().hour(), 0);
        EXPECT_EQ(DateTime::utc(2026, 3, 29, 1, 0).toLocal().hour(), 2);
    }).join();
}
