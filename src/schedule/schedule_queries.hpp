#pragma once

#include "platform/clock.hpp"
#include "schedule/launch_schedule.hpp"

namespace tarvo {

class LaunchModel;

// What the menu bar's indicators ask of the schedules and alarms.
bool anyButtonSchedule(const LaunchModel& model);
bool anyAlarm(const AlarmTable& alarms);
// Whether some alarm falls due within `minutes` of the current minute (one
// already past counts).
bool alarmDueWithin(const AlarmTable& alarms, const Clock& clock, int minutes);

// Minutes from `now` (its minute) to the schedule's next occurrence;
// negative only for a one-time schedule whose time has passed.
long long minutesUntilNext(const LaunchSchedule& schedule, const LocalTime& now);

} // namespace tarvo
