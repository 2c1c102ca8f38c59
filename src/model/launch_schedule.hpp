#pragma once

#include "platform/clock.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum class ScheduleKind { One_Time = 1, Daily = 2, Weekly = 3, Monthly = 4 };

// When a button launches by itself, or an alarm goes off.
class LaunchSchedule {
public:
    LaunchSchedule() = default;
    LaunchSchedule(const LaunchSchedule&) = default;
    LaunchSchedule& operator=(const LaunchSchedule&) = default;
    virtual ~LaunchSchedule() = default;

    // A copy of the record as a copied button gets it: `listed` starts cleared.
    std::unique_ptr<LaunchSchedule> clone() const;

    ScheduleKind kind = ScheduleKind::Daily;
    int month = 0;      // 1-12, One_Time only
    int day = 0;        // 1-31, One_Time only
    int year = 0;       // four digits, One_Time only
    int weekday = 0;    // 1 = Sunday ... 7 = Saturday, Weekly only
    int dayOfMonth = 0; // 1-28 or -1 for the last day, Monthly only
    int hour = 12;      // 1-12
    int minute = 0;     // 0-59
    bool isAm = true;

    int minutesUntilDue = 0; // derived, never stored
    bool listed = false;     // derived, never stored
};

class AlarmEntry : public LaunchSchedule {
public:
    std::string message;
};

inline constexpr std::array<std::string_view, 8> WeekdayNames = {
    "Unspecified", "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The alarms of a configuration, in creation order, at most 50.
class AlarmTable {
public:
    static constexpr int capacity = 50;

    int count() const { return static_cast<int>(alarms_.size()); }
    bool full() const { return count() >= capacity; }
    AlarmEntry* at(int index) const;
    // Puts the alarm in the first free slot; false when the table is full.
    bool add(std::unique_ptr<AlarmEntry> alarm);
    // Removes the alarm and closes the gap.
    void removeAt(int index);
    void clear() { alarms_.clear(); }

private:
    std::vector<std::unique_ptr<AlarmEntry>> alarms_;
};

// Local minutes since 1970-01-01 00:00 on the calendar, whatever the time
// zone: the scale on which schedule times are compared. Out-of-range months
// and days carry over as in mktime.
long long civilMinutes(int year, int month, int day, int hour, int minute);
long long civilMinutes(const LocalTime& t);

LocalTime currentMinute(const Clock& clock);
int hour24(int hour, bool isAm);
// The years a dated entry may fall in.
inline constexpr int firstScheduleYear = 1970;
inline constexpr int lastScheduleYear = 9999;
// 0 for a month outside 1-12 or a year outside the years above.
int daysInMonth(int month, int year);
// 1 = Sunday ... 7 = Saturday.
int weekdayOf(int year, int month, int day);
// Minutes from `now` (its seconds ignored) to the schedule's next time, on
// the wall clock: a daily 8:15 is 8:15 on the days the clocks change too.
// Negative only for a one-time entry whose time has passed.
int computeMinutesUntilDue(const LaunchSchedule& schedule, const LocalTime& now);
bool isTimePassed(const Clock& clock, int month, int day, int year, int hour, int minute,
                  bool isAm);

} // namespace tarvo
