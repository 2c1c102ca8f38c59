#pragma once

#include "model/launch_schedule.hpp"

#include <memory>

namespace tarvo::test {

// A schedule of that kind at that time of day; the date fields are the
// caller's to fill.
inline std::unique_ptr<LaunchSchedule> scheduleAt(ScheduleKind kind, int hour, int minute,
                                                  bool isAm) {
    auto s = std::make_unique<LaunchSchedule>();
    s->kind = kind;
    s->hour = hour;
    s->minute = minute;
    s->isAm = isAm;
    return s;
}

} // namespace tarvo::test
