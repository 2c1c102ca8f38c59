#pragma once

#include "edit/button_edits.hpp"
#include "schedule/minute_work.hpp"
#include "schedule/schedule_form.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The schedule and the alarms: the lists of launches and of alarms, the
// switch for scheduled launches, the menu bar's pictures for them and the
// button menu's Schedule Launch.
CommandRows scheduleCommands(CommandContext& c, MinuteWork& work, ButtonEdits& edits);

// The list of the scheduled launches or of the alarms, which opens the
// schedule dialog itself.
void showScheduleList(CommandContext& c, MinuteWork& work, ScheduleMode mode);

} // namespace tarvo
