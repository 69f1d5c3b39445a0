/*
 * Checks that TimeText, IsoTimeText and DateText write a count of seconds since 1970 as a UTC
 * breakdown, both before 1970 and beyond the 32-bit signed range. It also checks that 0 means no
 * time. Where gmtime_r exists, thousands of random times are compared with the C library's own
 * formatting.
 */
#include "history/ShownTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace {

struct TimeCase {
    std::int64_t time;
    const char* text;
    const char* iso;
};

TEST(ShownTime, WritesTheUtcBreakdown) {
    // Negative times and 4294967295, past the largest 32-bit signed value, both appear, so the
    // breakdown cannot rest on a 32-bit time.
    const TimeCase cases[] = {
        {1, "1970-01-01 00:00:01", "1970-01-01T00:00:01Z"},
        {-1, "1969-12-31 23:59:59", "1969-12-31T23:59:59Z"},
        {951782400, "2000-02-29 00:00:00", "2000-02-29T00:00:00Z"},
        {946684799, "1999-12-31 23:59:59", "1999-12-31T23:59:59Z"},
        {4294967295, "2106-02-07 06:28:15", "2106-02-07T06:28:15Z"},
        {-2208988800, "1900-01-01 00:00:00", "1900-01-01T00:00:00Z"},
    };
    for (const TimeCase& test : cases) {
        EXPECT_EQ(TimeText(test.time), test.text);
        EXPECT_EQ(IsoTimeText(test.time), test.iso);
        // DateText must equal the first ten characters of TimeText, the date part.
        EXPECT_EQ(DateText(test.time), std::string(test.text).substr(0, 10));
    }
}

TEST(ShownTime, NoTimeIsUnknown) {
    EXPECT_EQ(TimeText(0), "time unknown");
    EXPECT_EQ(DateText(0), "date unknown");
    // Only the ISO form has no "unknown" wording: there, 0 is written as the epoch itself.
    EXPECT_EQ(IsoTimeText(0), "1970-01-01T00:00:00Z");
}

#ifndef _WIN32
// The C library's own breakdown, on this system, for many times either side of 1970.
TEST(ShownTime, AgreesWithTheCLibrary) {
    std::mt19937_64 random(20240601);
    // The range reaches well below zero and well above the 32-bit signed limit, so both sides of
    // 1970 are covered.
    std::uniform_int_distribution<std::int64_t> times(-4000000000LL, 8000000000LL);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t time = times(random);
        // Zero is skipped because TimeText writes "time unknown" for it, which no strftime output
        // would match.
        if (time == 0) continue;
        const std::time_t asTimeT = static_cast<std::time_t>(time);
        std::tm utc{};
        ASSERT_NE(gmtime_r(&asTimeT, &utc), nullptr);
        char expected[32];
        std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M:%S", &utc);
        ASSERT_EQ(TimeText(time), expected) << time;
    }
}
#endif

}  // namespace
