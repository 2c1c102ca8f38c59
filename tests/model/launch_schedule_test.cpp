/*
 * Checks the calendar arithmetic behind scheduled launches, then the alarm table and the copying
 * of schedules. The time is always handed in, as a LocalTime or through a FakeClock, so no result
 * depends on when the tests run. The small functions for hours, month lengths, minutes and
 * weekdays are tested first, and the tables for computeMinutesUntilDue then combine such rules for
 * each kind of schedule. The helper at() builds the schedules those tables start from.
 */
#include "model/launch_schedule.hpp"
#include "support/fakes.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Twelve is the odd hour: 12 a.m. becomes 0 and 12 p.m. stays 12, while 1 p.m. becomes 13.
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

// A result of 0 marks a month or year that is not accepted: months 0 and 13, and the years 1969
// and 10000. Of the century years, 2000 is a leap year because 400 divides it, and 2100 is not.
TEST(ScheduleTime, DaysInMonth) {
    struct Case {
        int month;
        int year;
        int days;
    } cases[] = {{1, 2026, 31},  {2, 2026, 28}, {2, 2024, 29}, {2, 2000, 29}, {4, 2030, 30},
                 {12, 2037, 31}, {2, 1969, 0},  {1, 2038, 31}, {2, 2100, 28}, {2, 9996, 29},
                 {12, 9999, 31}, {1, 10000, 0}, {0, 2026, 0},  {13, 2026, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(daysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
}

TEST(ScheduleTime, PassedMeansNotLaterThanTheCurrentMinute) {
    test::FakeClock clock;
    clock.time = {2026, 3, 10, 0, 30, 59}; // 12:30 a.m.
    EXPECT_EQ(currentMinute(clock).second, 0);
    // The clock stands at 0:30:59, but seconds are dropped before comparing, so 12:30 a.m. counts
    // as passed and 12:31 does not.
    EXPECT_TRUE(isTimePassed(clock, 3, 10, 2026, 12, 30, true));
    EXPECT_FALSE(isTimePassed(clock, 3, 10, 2026, 12, 31, true));
    EXPECT_TRUE(isTimePassed(clock, 3, 9, 2026, 11, 59, false));
    EXPECT_FALSE(isTimePassed(clock, 3, 10, 2026, 12, 0, false)); // noon is later
    EXPECT_FALSE(isTimePassed(clock, 1, 1, 2027, 12, 0, true));
}

// Values past the end of their unit carry over: month 13 of 2026 is January 2027, and February 29
// in a common year is March 1. In 2024 that day exists, so February 28 to March 1 is two days.
TEST(ScheduleTime, CivilMinutesCarryLikeTheCalendar) {
    EXPECT_EQ(civilMinutes(1970, 1, 1, 0, 0), 0);
    EXPECT_EQ(civilMinutes(2026, 13, 1, 0, 0), civilMinutes(2027, 1, 1, 0, 0));
    EXPECT_EQ(civilMinutes(2026, 2, 29, 0, 0), civilMinutes(2026, 3, 1, 0, 0));
    EXPECT_EQ(civilMinutes(2024, 3, 1, 0, 0) - civilMinutes(2024, 2, 28, 0, 0), 2 * 1440);
}

// Sets only the kind and the time of day. The caller must still fill in the weekday, day of month
// or date that the kind needs.
LaunchSchedule at(ScheduleKind kind, int hour, int minute, bool am) {
    LaunchSchedule s;
    s.kind = kind;
    s.hour = hour;
    s.minute = minute;
    s.isAm = am;
    return s;
}

// Weekdays run from 1 for Sunday to 7 for Saturday. The last check lies before 1970, where a count
// of days from the epoch is negative and must still land in that range.
TEST(ScheduleTime, WeekdaysFromTheCalendar) {
    EXPECT_EQ(weekdayOf(1970, 1, 1), 5);   // Thursday
    EXPECT_EQ(weekdayOf(2026, 12, 18), 6); // Friday
    EXPECT_EQ(weekdayOf(2027, 1, 3), 1);   // Sunday
    EXPECT_EQ(weekdayOf(1969, 12, 31), 4);
}

TEST(ScheduleTime, MinutesUntilDue) {
    const auto daily = at(ScheduleKind::Daily, 8, 15, true);
    auto weekly = at(ScheduleKind::Weekly, 8, 0, true);
    weekly.weekday = 6; // Friday
    auto weeklySunday = weekly;
    weeklySunday.weekday = 1;
    auto lastDay = at(ScheduleKind::Monthly, 6, 0, false);
    // A day of -1 stands for the last day of whichever month is due, so the date shifts with the
    // month's length.
    lastDay.dayOfMonth = -1;
    auto fifth = at(ScheduleKind::Monthly, 12, 0, false);
    fifth.dayOfMonth = 5;
    // 12:30 a.m. is 0:30. A one-time schedule does not roll over to a later date as the repeating
    // kinds do: at 0:31 it gives -1.
    auto once = at(ScheduleKind::One_Time, 12, 30, true);
    once.year = 2026;
    once.month = 12;
    once.day = 18;
    auto future = once;
    future.year = 2040;
    // Each expected value is a difference in wall-clock minutes with seconds ignored. From 1:59 to
    // 8:15 is 6 hours 16 minutes, or 376, even on the night the clocks change. On January 31 at 7
    // p.m. the 6 p.m. launch has passed, so the next is February 28 at 6 p.m.: 28 days less 60
    // minutes.
    struct Case {
        const char* what;
        LaunchSchedule schedule;
        LocalTime now;
        int minutes;
    } cases[] = {
        {"daily, its minute", daily, {2026, 12, 18, 8, 15, 42}, 0},
        {"daily, a minute on", daily, {2026, 12, 18, 8, 16, 0}, 1439},
        {"daily, before", daily, {2026, 12, 18, 7, 0, 0}, 75},
        // The clocks go forward at 2:00 (EU 29 March 2026): still 8:15 by the wall.
        {"daily, spring forward", daily, {2026, 3, 29, 1, 59, 0}, 376},
        {"daily, fall back", daily, {2026, 10, 25, 8, 14, 0}, 1},
        {"weekly, today later", weekly, {2026, 12, 18, 7, 0, 0}, 60},
        {"weekly, today earlier", weekly, {2026, 12, 18, 9, 0, 0}, 7 * 1440 - 60},
        {"weekly, Sunday from Friday", weeklySunday, {2026, 12, 18, 9, 0, 0}, 2 * 1440 - 60},
        {"last day, 31 Jan 7 p.m.", lastDay, {2027, 1, 31, 19, 0, 0}, 28 * 1440 - 60},
        {"last day, leap year", lastDay, {2028, 1, 31, 19, 0, 0}, 29 * 1440 - 60},
        {"last day, December", lastDay, {2026, 12, 31, 19, 0, 0}, 31 * 1440 - 60},
        {"day 5, passed", fifth, {2026, 12, 5, 13, 0, 0}, 31 * 1440 - 60},
        {"day 5, to come", fifth, {2026, 12, 4, 12, 0, 0}, 1440},
        {"once, a minute ago", once, {2026, 12, 18, 0, 31, 0}, -1},
        {"once, after 2037",
         future,
         {2026, 12, 18, 0, 30, 0},
         static_cast<int>(civilMinutes(2040, 12, 18, 0, 0) - civilMinutes(2026, 12, 18, 0, 0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(computeMinutesUntilDue(c.schedule, c.now), c.minutes) << c.what;
    }
}

// From Friday, December 18, 2026, 9:30 a.m.
TEST(ScheduleTime, MinutesUntilDueFromFridayMorning) {
    // 9:30 is minute 570 of the day, which gives the expected numbers below: noon is 720 - 570 =
    // 150 minutes away and the next midnight 1440 - 570 = 870. The 15 seconds must not turn a
    // launch due this minute into a passed one.
    const LocalTime now{2026, 12, 18, 9, 30, 15};
    const auto oneTime = [](int month, int day, int year, int hour, int minute, bool am) {
        LaunchSchedule s = at(ScheduleKind::One_Time, hour, minute, am);
        s.month = month;
        s.day = day;
        s.year = year;
        return s;
    };
    // Hours given here are morning hours, as a.m. is fixed.
    const auto weekly = [](int weekday, int hour, int minute) {
        LaunchSchedule s = at(ScheduleKind::Weekly, hour, minute, true);
        s.weekday = weekday;
        return s;
    };
    const auto monthly = [](int day, int hour, int minute, bool am) {
        LaunchSchedule s = at(ScheduleKind::Monthly, hour, minute, am);
        s.dayOfMonth = day;
        return s;
    };
    struct Case {
        const char* what;
        LaunchSchedule schedule;
        long long minutes;
    } cases[] = {
        {"one time, later", oneTime(12, 18, 2026, 9, 35, true), 5},
        {"one time, this minute", oneTime(12, 18, 2026, 9, 30, true), 0},
        {"one time, passed", oneTime(12, 18, 2026, 9, 29, true), -1},
        {"one time, next year", oneTime(1, 1, 2027, 12, 0, true), 13 * 1440 + 870},
        {"daily, later", at(ScheduleKind::Daily, 9, 35, true), 5},
        {"daily, passed", at(ScheduleKind::Daily, 9, 29, true), 1439},
        {"daily, noon", at(ScheduleKind::Daily, 12, 0, false), 150},
        {"daily, midnight", at(ScheduleKind::Daily, 12, 0, true), 870},
        {"weekly, today now", weekly(6, 9, 30), 0},
        {"weekly, today passed", weekly(6, 9, 29), 7 * 1440 - 1},
        {"weekly, tomorrow", weekly(7, 9, 30), 1440},
        {"weekly, yesterday", weekly(5, 9, 30), 6 * 1440},
        {"weekly, Sunday", weekly(1, 9, 30), 2 * 1440},
        {"monthly, last day", monthly(-1, 9, 30, true), 13 * 1440},
        {"monthly, today later", monthly(18, 12, 0, false), 150},
        {"monthly, today passed", monthly(18, 9, 29, true), 31 * 1440 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(computeMinutesUntilDue(c.schedule, now), c.minutes) << c.what;
    }

    // The last day of a month that has passed is the next month's last day.
    EXPECT_EQ(computeMinutesUntilDue(monthly(-1, 9, 29, true), {2026, 11, 30, 9, 30, 0}),
              31 * 1440 - 1);
}

// The table takes over each entry it accepts and refuses one more when full. Removing the first
// moves the others down, so message "1" is now at 0, and position 49, just past the new end, gives
// null.
TEST(AlarmTable, HoldsFiftyInOrderAndClosesGaps) {
    AlarmTable table;
    for (int i = 0; i < AlarmTable::capacity; ++i) {
        auto alarm = std::make_unique<AlarmEntry>();
        alarm->message = std::to_string(i);
        ASSERT_TRUE(table.add(std::move(alarm)));
    }
    EXPECT_TRUE(table.full());
    EXPECT_FALSE(table.add(std::make_unique<AlarmEntry>()));
    table.removeAt(0);
    EXPECT_EQ(table.count(), 49);
    EXPECT_EQ(table.at(0)->message, "1");
    EXPECT_EQ(table.at(49), nullptr);
}

// A clone keeps the kind and the day but not the listed mark, which belongs to the original alone.
// The names are indexed by the weekday numbers used above, with 0 for no day chosen.
TEST(LaunchSchedule, CopiesStartUnlisted) {
    LaunchSchedule s;
    s.kind = ScheduleKind::Monthly;
    s.dayOfMonth = -1;
    s.listed = true;
    const auto copy = s.clone();
    EXPECT_EQ(copy->kind, ScheduleKind::Monthly);
    EXPECT_EQ(copy->dayOfMonth, -1);
    EXPECT_FALSE(copy->listed);
    EXPECT_EQ(WeekdayNames[0], "Unspecified");
    EXPECT_EQ(WeekdayNames[7], "Saturday");
}

} // namespace
} // namespace tarvo
