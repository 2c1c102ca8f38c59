/*
 * Checks how many minutes remain until a schedule's next occurrence, and the yes-or-no queries
 * about schedules and alarms. The first test runs a table of schedules against one fixed time. The
 * second keeps a single model and alarm table and changes them and the clock step by step, so its
 * expectations depend on their order.
 */
#include "model/launch_model.hpp"
#include "schedule/schedule_queries.hpp"
#include "support/fakes.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

LaunchSchedule at(ScheduleKind kind, int hour, int minute, bool am) {
    LaunchSchedule s;
    s.kind = kind;
    s.hour = hour;
    s.minute = minute;
    s.isAm = am;
    return s;
}

// From Friday, December 18, 2026, 9:30 a.m.
TEST(ScheduleQueries, MinutesUntilTheNextOccurrence) {
    // The 15 seconds must not count: a one-time schedule at 9:30 is 0 minutes away, not passed,
    // and one at 9:29 gives -1.
    const LocalTime now{2026, 12, 18, 9, 30, 15};
    const auto oneTime = [](int month, int day, int year, int hour, int minute, bool am) {
        LaunchSchedule s = at(ScheduleKind::One_Time, hour, minute, am);
        s.month = month;
        s.day = day;
        s.year = year;
        return s;
    };
    // Weekdays run from 1 for Sunday to 7 for Saturday, so 6 is today. A time already passed today
    // moves on a full week: 9:29 gives 10080 - 1.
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
    // Repeating schedules roll forward and stay at 0 or above; only a passed one-time schedule
    // gives -1. For January 1 at midnight, 14 days less 570 minutes equals 13 * 1440 + 870.
    for (const Case& c : cases) {
        EXPECT_EQ(minutesUntilNext(c.schedule, now), c.minutes) << c.what;
    }

    // The last day of a month that has passed is the next month's last day.
    EXPECT_EQ(minutesUntilNext(monthly(-1, 9, 29, true), {2026, 11, 30, 9, 30, 0}), 31 * 1440 - 1);
}

TEST(ScheduleQueries, AnyScheduleAnyAlarmAndDueSoon) {
    test::FakeClock clock; // 9:30 a.m.
    LaunchModel model;
    model.newCategory(0, "One");
    model.newCategory(1, "Two");
    model.placeButton(1, 40, std::make_unique<LaunchButton>());
    EXPECT_FALSE(anyButtonSchedule(model));
    // An empty schedule is enough, as the query asks whether one exists and not when it is due.
    model.buttonAt(1, 40)->setSchedule(std::make_unique<LaunchSchedule>());
    EXPECT_TRUE(anyButtonSchedule(model)) << "in another category than the current one";

    AlarmTable alarms;
    EXPECT_FALSE(anyAlarm(alarms));
    EXPECT_FALSE(alarmDueWithin(alarms, clock, 5));
    auto alarm = std::make_unique<AlarmEntry>();
    alarm->kind = ScheduleKind::Daily;
    alarm->hour = 9;
    alarm->minute = 36;
    alarms.add(std::move(alarm));
    EXPECT_TRUE(anyAlarm(alarms));
    EXPECT_FALSE(alarmDueWithin(alarms, clock, 5));
    // At 9:30 the 9:36 alarm was 6 minutes off and outside the limit. At 9:31 it is exactly 5, and
    // the limit itself counts as due.
    clock.time.minute = 31;
    EXPECT_TRUE(alarmDueWithin(alarms, clock, 5));
    clock.time.minute = 37;
    EXPECT_FALSE(alarmDueWithin(alarms, clock, 5)) << "due again tomorrow";

    // A one-time alarm whose minute has passed counts as due.
    auto passed = std::make_unique<AlarmEntry>();
    passed->kind = ScheduleKind::One_Time;
    passed->month = 12;
    passed->day = 18;
    passed->year = 2026;
    passed->hour = 8;
    alarms.add(std::move(passed));
    // The daily alarm is still 1439 minutes away, so this result comes from the passed one alone.
    EXPECT_TRUE(alarmDueWithin(alarms, clock, 5));
}

} // namespace
} // namespace tarvo
