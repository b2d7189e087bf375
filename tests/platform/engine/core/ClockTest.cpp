/*
 * Tests date arithmetic and text conversion on LocalDateTime, then the hand-driven clock built on
 * it. Times go out to ISO 8601 text and back, are refused when malformed, and are compared through
 * second counts, with no time zone involved. ManualClock moves only when told to, so its results
 * are exact.
 */
#include "platform/engine/core/Clock.h"

#include <gtest/gtest.h>

namespace {

using engine::LocalDateTime;

TEST(LocalDateTimeTest, WritesAndReadsBackIso8601) {
    // Chosen for their edges: a leap day, the last second of a day, midnight on the first of
    // January, and the last day of 2100.
    const LocalDateTime times[] = {{2026, 12, 23, 14, 5, 9},
                                   {2024, 2, 29, 23, 59, 59},
                                   {1999, 1, 1, 0, 0, 0},
                                   {2100, 12, 31, 12, 30, 0}};
    for (const LocalDateTime& t : times) {
        const std::string text = t.ToIso8601();
        const auto back = LocalDateTime::ParseIso8601(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, t) << text;
    }
    EXPECT_EQ((LocalDateTime{2026, 3, 7, 8, 9, 1}).ToIso8601(), "2026-03-07T08:09:01");
}

TEST(LocalDateTimeTest, AcceptsCommonVariantsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Only whether parsing succeeds is checked here. Fractions, a Z and an offset may follow the
    // seconds, but other trailing text may not; 29 February is refused in 2025, and a one-digit
    // month is refused too.
    const Case cases[] = {
        {"2026-12-23 14:05:09", true},
        {"2026-12-23T14:05:09.123", true},
        {"2026-12-23T14:05:09Z", true},
        {"2026-12-23T14:05:09+01:00", true},
        {"", false},
        {"2026-12-23", false},
        {"2026-02-30T10:00:00", false},
        {"2025-02-29T10:00:00", false},
        {"2026-13-01T10:00:00", false},
        {"2026-12-23T24:00:00", false},
        {"2026-12-23T14:05:09junk", false},
        {"12/23/2026 14:05", false},
        {"2026-1-23T14:05:09", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalDateTime::ParseIso8601(c.text).has_value(), c.valid) << c.text;
    }
}

TEST(LocalDateTimeTest, DifferencesCrossMonthsYearsAndLeapDays) {
    const LocalDateTime claim{2026, 12, 31, 20, 0, 0};
    EXPECT_EQ((LocalDateTime{2027, 1, 1, 20, 0, 0}).SecondsSince(claim), 86400);
    EXPECT_EQ((LocalDateTime{2027, 1, 1, 19, 59, 59}).SecondsSince(claim), 86399);
    // 2024 has a 29 February, so 28 February to 1 March is two days.
    EXPECT_EQ((LocalDateTime{2024, 3, 1, 0, 0, 0}).SecondsSince({2024, 2, 28, 0, 0, 0}), 2 * 86400);
    EXPECT_EQ(claim.PlusSeconds(86400 * 365), (LocalDateTime{2027, 12, 31, 20, 0, 0}));
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}).ToSecondsSinceEpoch(), 0);
    EXPECT_EQ(LocalDateTime::FromSecondsSinceEpoch(-1), (LocalDateTime{1969, 12, 31, 23, 59, 59}));
}

TEST(ManualClockTest, AdvancesBothClocksKeepingFractions) {
    engine::ManualClock clock({2026, 12, 23, 23, 59, 59});
    clock.Advance(0.6);
    EXPECT_EQ(clock.LocalNow(), (LocalDateTime{2026, 12, 23, 23, 59, 59}));
    // The two steps add up to 1.2 seconds: the first 0.6 is kept although the local time shows no
    // change, and the second carries it over midnight.
    clock.Advance(0.6);
    EXPECT_EQ(clock.LocalNow(), (LocalDateTime{2026, 12, 24, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(clock.MonotonicSeconds(), 1.2);
}

}  // namespace
