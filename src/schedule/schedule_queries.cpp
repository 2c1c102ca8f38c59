/*
 * Answers yes-or-no questions about button schedules and alarms, and works out how many minutes
 * remain until a schedule next comes round. The alarm check reads the clock once, then puts every
 * alarm it tests through the same calculation, stopping at the first that is close enough. That
 * calculation turns dates into minute counts and subtracts, and repeating kinds whose time has
 * passed move on to their next day, week or month.
 */
#include "schedule/schedule_queries.hpp"

#include "model/launch_model.hpp"

namespace tarvo {

bool anyButtonSchedule(const LaunchModel& model) {
    for (int category = 0; category < MAX_CATEGORIES; ++category) {
        if (!model.category(category)) {
            continue;
        }
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            if (const LaunchButton* button = model.buttonAt(category, slot);
                button && button->schedule()) {
                return true;
            }
        }
    }
    return false;
}

bool anyAlarm(const AlarmTable& alarms) {
    return alarms.count() > 0;
}

bool alarmDueWithin(const AlarmTable& alarms, const Clock& clock, int minutes) {
    // Worked out from the clock here rather than read from the alarms'
    // stored values, which only the minute timer's refresh keeps current.
    const LocalTime now = currentMinute(clock);
    for (int index = 0; index < alarms.count(); ++index) {
        if (minutesUntilNext(*alarms.at(index), now) <= minutes) {
            return true;
        }
    }
    return false;
}

long long minutesUntilNext(const LaunchSchedule& s, const LocalTime& nowTime) {
    const long long now =
        civilMinutes(nowTime.year, nowTime.month, nowTime.day, nowTime.hour, nowTime.minute);
    const int hour = hour24(s.hour, s.isAm);
    const auto at = [&](int year, int month, int day) {
        return civilMinutes(year, month, day, hour, s.minute) - now;
    };
    const int y = nowTime.year;
    const int m = nowTime.month;
    const int d = nowTime.day;
    constexpr long long day = 1440;
    switch (s.kind) {
    case ScheduleKind::One_Time:
        return at(s.year, s.month, s.day);
    case ScheduleKind::Daily: {
        // At 14:00 a 09:30 entry gives -270, so a day is added and the answer is 1170. Exactly now
        // gives 0 and stays today.
        const long long x = at(y, m, d);
        return x >= 0 ? x : x + day;
    }
    case ScheduleKind::Weekly: {
        // 1970-01-01 was a Thursday (5, counting Sunday as 1).
        const long long days = civilMinutes(y, m, d, 0, 0) / day;
        const int weekday = static_cast<int>((days % 7 + 7 + 4) % 7) + 1;
        const long long x = at(y, m, d);
        if (s.weekday > weekday) {
            return x + (s.weekday - weekday) * day;
        }
        if (s.weekday < weekday) {
            // Seen on Friday (6), a Monday (2) entry is 2 - 6 + 7 = 3 days ahead.
            return x + (s.weekday - weekday + 7) * day;
        }
        return x >= 0 ? x : x + 7 * day;
    }
    case ScheduleKind::Monthly: {
        const int nextYear = m == 12 ? y + 1 : y;
        const int nextMonth = m == 12 ? 1 : m + 1;
        // A negative day stands for the month's last day, so it is worked out afresh for the next
        // month: once 31 January has passed, 28 or 29 February follows.
        if (s.dayOfMonth < 0) {
            const long long x = at(y, m, daysInMonth(m, y));
            return x >= 0 ? x : at(nextYear, nextMonth, daysInMonth(nextMonth, nextYear));
        }
        const long long x = at(y, m, s.dayOfMonth);
        return x >= 0 ? x : at(nextYear, nextMonth, s.dayOfMonth);
    }
    }
    return 0;
}

} // namespace tarvo
