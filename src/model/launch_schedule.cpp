/*
 * Puts calendar times on one scale of minutes since 1970 and subtracts them, so a due time becomes
 * a signed difference. computeMinutesUntilDue gets both ends from civilMinutes and moves a target
 * that lies behind `now` on by a day, a week or a month; isTimePassed compares on the same scale.
 * The alarm table owns its entries and lends plain pointers, which die with the entry.
 */
#include "model/launch_schedule.hpp"

namespace tarvo {

std::unique_ptr<LaunchSchedule> LaunchSchedule::clone() const {
    auto copy = std::make_unique<LaunchSchedule>(*this);
    // The copy constructor carries `listed` over, so it is cleared afterwards; minutesUntilDue
    // keeps the source's value.
    copy->listed = false;
    return copy;
}

AlarmEntry* AlarmTable::at(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return alarms_[static_cast<std::size_t>(index)].get();
}

bool AlarmTable::add(std::unique_ptr<AlarmEntry> alarm) {
    // The table took ownership with the argument, so a refused alarm is destroyed on return.
    if (full() || !alarm) {
        return false;
    }
    alarms_.push_back(std::move(alarm));
    return true;
}

void AlarmTable::removeAt(int index) {
    if (index >= 0 && index < count()) {
        alarms_.erase(alarms_.begin() + index);
    }
}

namespace {
// Days from 1970-01-01 to the given proleptic Gregorian date.
long long daysFromCivil(long long y, long long m, long long d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // Days since 1 March: for 1 May, (153 * 2 + 2) / 5 = 61, the 31 of March and the 30 of April.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long long floorDiv(long long a, long long b) {
    // Division truncates towards zero, so a negative inexact quotient is lowered by one: -1 by 12
    // gives -1, not 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
} // namespace

long long civilMinutes(int year, int month, int day, int hour, int minute) {
    // Carry the month into the year first, as mktime does.
    const long long monthIndex = static_cast<long long>(month) - 1;
    // Month 13 of 1998 becomes month 1 of 1999, and month 0 becomes December of the year before.
    const long long y = year + floorDiv(monthIndex, 12);
    const long long m = monthIndex - floorDiv(monthIndex, 12) * 12 + 1;
    const long long days = daysFromCivil(y, m, 1) + (static_cast<long long>(day) - 1);
    return days * 1440 + static_cast<long long>(hour) * 60 + minute;
}

long long civilMinutes(const LocalTime& t) {
    return civilMinutes(t.year, t.month, t.day, t.hour, t.minute);
}

LocalTime currentMinute(const Clock& clock) {
    LocalTime t = clock.now();
    t.second = 0;
    return t;
}

int hour24(int hour, bool isAm) {
    if (isAm) {
        return hour == 12 ? 0 : hour;
    }
    // 12 PM falls outside 1-11 and stays 12, while 8 PM becomes 20.
    return (hour >= 1 && hour <= 11) ? hour + 12 : hour;
}

int daysInMonth(int month, int year) {
    if (year < firstScheduleYear || year > lastScheduleYear || month < 1 || month > 12) {
        return 0;
    }
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int weekdayOf(int year, int month, int day) {
    // 1970-01-01 was a Thursday (5).
    const long long days = floorDiv(civilMinutes(year, month, day, 0, 0), 1440);
    // Day 0 gives 4 + 1 = 5; the second remainder keeps days before 1970 within 1-7.
    return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

int computeMinutesUntilDue(const LaunchSchedule& schedule, const LocalTime& now) {
    constexpr long long day = 1440;
    const int hour = hour24(schedule.hour, schedule.isAm);
    const long long nowMinutes = civilMinutes(now);
    const auto at = [&](int y, int m, int d) {
        return civilMinutes(y, m, d, hour, schedule.minute) - nowMinutes;
    };
    long long x = 0;
    switch (schedule.kind) {
    case ScheduleKind::One_Time:
        x = at(schedule.year, schedule.month, schedule.day);
        break;
    case ScheduleKind::Daily:
        x = at(now.year, now.month, now.day);
        // A time equal to the present minute stays 0, due now, and does not move to tomorrow.
        if (x < 0) {
            x += day;
        }
        break;
    case ScheduleKind::Weekly: {
        x = at(now.year, now.month, now.day);
        const int today = weekdayOf(now.year, now.month, now.day);
        // The 7 keeps the remainder from going negative: Sunday seen from Friday is (1 - 6 + 7) %
        // 7 = 2 days ahead.
        const int ahead = (schedule.weekday - today + 7) % 7;
        x += ahead * day;
        if (x < 0) {
            x += 7 * day;
        }
        break;
    }
    case ScheduleKind::Monthly:
        if (schedule.dayOfMonth == -1) {
            // The last day is worked out anew for each month: once 31 January has passed, the next
            // is 28 or 29 February.
            x = at(now.year, now.month, daysInMonth(now.month, now.year));
            if (x < 0) {
                const int month = now.month == 12 ? 1 : now.month + 1;
                const int year = now.month == 12 ? now.year + 1 : now.year;
                x = at(year, month, daysInMonth(month, year));
            }
        } else {
            x = at(now.year, now.month, schedule.dayOfMonth);
            if (x < 0) {
                // The day of the next month; civilMinutes carries month 13.
                x = at(now.year, now.month + 1, schedule.dayOfMonth);
            }
        }
        break;
    }
    return static_cast<int>(x);
}

bool isTimePassed(const Clock& clock, int month, int day, int year, int hour, int minute,
                  bool isAm) {
    // The present minute already counts as passed, though computeMinutesUntilDue gives 0 for it.
    return civilMinutes(year, month, day, hour24(hour, isAm), minute) <=
           civilMinutes(currentMinute(clock));
}

} // namespace tarvo
