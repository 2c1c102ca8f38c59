/*
 * Checks the date arithmetic and the small containers that timed launches and alarms rest on. The
 * time tests feed fixed dates to free functions, with a fake clock where the current time matters,
 * so results don't depend on the machine's clock. The remaining tests cover the alarm table's
 * limit and the copying of a schedule.
 */
#include "schedule/launch_schedule.hpp"
#include "support/fakes.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(ScheduleTime, TwelveOClockRules) {
    struct Case {
        int hour;
        bool am;
        int h24;
    } cases[] = {{12, true, 0},   {1, true, 1},   {11, true, 11},
                 {12, false, 12}, {1, false, 13}, {11, false, 23}};
    for (const Case& c : cases) {
        EXPECT_EQ(hour24(c.hour, c.am), c.h24) << c.hour << (c.am ? " am" : " pm");
    }
}

// Zero marks an invalid month or a year out of range, as 1969 and 2038 are; 2000 is a leap year
// because 400 divides it.
TEST(ScheduleTime, DaysInMonth) {
    struct Case {
        int month;
        int year;
        int days;
    } cases[] = {{1, 2026, 31},  {2, 2026, 28}, {2, 2024, 29}, {2, 2000, 29}, {4, 2030, 30},
                 {12, 2037, 31}, {2, 1969, 0},  {1, 2038, 0},  {0, 2026, 0},  {13, 2026, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

TEST(ScheduleTime, PassedMeansNotLaterThanTheCurrentMinute) {
    test::FakeClock clock;
    clock.time = {2026, 3, 10, 0, 30, 59}; // 12:30 a.m.
    // The 59 seconds are dropped, so an entry for 12:30 already counts as passed during that
    // minute.
    EXPECT_EQ(currentMinute(clock).second, 0);
    EXPECT_TRUE(isTimePassed(clock, 3, 10, 2026, 12, 30, true));
    EXPECT_FALSE(isTimePassed(clock, 3, 10, 2026, 12, 31, true));
    EXPECT_TRUE(isTimePassed(clock, 3, 9, 2026, 11, 59, false));
    EXPECT_FALSE(isTimePassed(clock, 3, 10, 2026, 12, 0, false)); // noon is later
    EXPECT_FALSE(isTimePassed(clock, 1, 1, 2027, 12, 0, true));
}

TEST(ScheduleTime, CivilMinutesCarryLikeTheCalendar) {
    EXPECT_EQ(civilMinutes(1970, 1, 1, 0, 0), 0);
    EXPECT_EQ(civilMinutes(2026, 13, 1, 0, 0), civilMinutes(2027, 1, 1, 0, 0));
    // 2026 has no 29 February, so the extra day carries into 1 March.
    EXPECT_EQ(civilMinutes(2026, 2, 29, 0, 0), civilMinutes(2026, 3, 1, 0, 0));
    EXPECT_EQ(civilMinutes(2024, 3, 1, 0, 0) - civilMinutes(2024, 2, 28, 0, 0), 2 * 1440);
}

TEST(AlarmTable, HoldsFiftyInOrderAndClosesGaps) {
    AlarmTable table;
    for (int i = 0; i < AlarmTable::capacity; ++i) {
        auto alarm = std::make_unique<AlarmEntry>();
        alarm->message = std::to_string(i);
        ASSERT_TRUE(table.add(std::move(alarm)));
    }
    EXPECT_TRUE(table.full());
    EXPECT_FALSE(table.add(std::make_unique<AlarmEntry>()));
    // Later entries move down one: "1" lands at index 0, the last at 48, and index 49 yields null.
    table.removeAt(0);
    EXPECT_EQ(table.count(), 49);
    EXPECT_EQ(table.at(0)->message, "1");
    EXPECT_EQ(table.at(49), nullptr);
}

TEST(LaunchSchedule, CopiesStartUnlisted) {
    LaunchSchedule s;
    s.kind = ScheduleKind::Monthly;
    s.dayOfMonth = -1;
    s.listed = true;
    const auto copy = s.clone();
    EXPECT_EQ(copy->kind, ScheduleKind::Monthly);
    EXPECT_EQ(copy->dayOfMonth, -1);
    EXPECT_FALSE(copy->listed);
    // Index 0 means no weekday, so days count from 1 and Saturday is 7.
    EXPECT_EQ(WeekdayNames[0], "Unspecified");
    EXPECT_EQ(WeekdayNames[7], "Saturday");
}

} // namespace
} // namespace tarvo
