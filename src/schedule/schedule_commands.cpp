/*
 * Builds the menu and picture commands for scheduled launches and alarms, and opens their dialogs.
 * Each command row pairs an id with a handler and, where given, a test for being enabled or
 * checked. The handlers capture the context, the scheduler and the button edits by reference, so
 * these three must outlive the rows returned.
 */
#include "schedule/schedule_commands.hpp"

#include "schedule/schedule_list_form.hpp"
#include "state/commands.hpp"
#include "state/sounds.hpp"

namespace tarvo {

// The form is local to this call, and its hook for opening the schedule dialog has to be set
// before the list is shown.
void showScheduleList(CommandContext& c, MinuteWork& work, ScheduleMode mode) {
    ScheduleListForm form(c.state(), c.services(), c.sounds(), work, mode);
    form.runSchedule = [&c](ScheduleForm& schedule) { c.showForm(schedule); };
    c.showForm(form);
}

CommandRows scheduleCommands(CommandContext& c, MinuteWork& work, ButtonEdits& edits) {
    MinuteWork& w = work;
    // Shared by the list and the switch: without a button schedule there is nothing for either to
    // act on.
    auto hasSchedules = [&c](MenuPlace) {
        return c.noEditPending() && anyButtonSchedule(c.state());
    };
    CommandRows rows;
    rows.commands = {
        {.id = command::showSchedule,
         .run = [&c, &w] { showScheduleList(c, w, ScheduleMode::Launch); },
         .enabled = hasSchedules},
        {.id = command::enableScheduledLaunches,
         .run = [&w] { w.toggleScheduledLaunches(); },
         .enabled = hasSchedules,
         .checked = [&c] { return c.state().settings.EnableScheduledLaunches; }},
        {.id = command::alarms,
         .run = [&c, &w] { showScheduleList(c, w, ScheduleMode::Alarm); },
         .enabled = [&c](MenuPlace) { return c.noEditPending(); }},
        {.id = command::alarmsPicture,
         .run =
             [&c, &w] {
                 // The pictures play the click sound themselves; the menu commands for the same
                 // lists do not.
                 c.sounds().playActionSound(buttonClickSoundName);
                 showScheduleList(c, w, ScheduleMode::Alarm);
             }},
        {.id = command::schedulePicture,
         .run =
             [&c, &w] {
                 c.sounds().playActionSound(buttonClickSoundName);
                 showScheduleList(c, w, ScheduleMode::Launch);
             }},
        // The button menu's item schedules the right-clicked button, or
        // cancels its schedule at once when it has one.
        {.id = command::buttonScheduleLaunch,
         .run =
             [&c, &edits] {
                 const LaunchButton* button = c.contextButton();
                 if (!button) {
                     return;
                 }
                 if (button->schedule()) {
                     edits.cancelScheduledLaunch(c.contextSlot());
                     return;
                 }
                 // With category -1 the form takes the current category, so the context slot is
                 // looked up there.
                 ScheduleForm form = ScheduleForm::forLaunch(c.state(), c.services(), c.sounds(),
                                                             -1, c.contextSlot());
                 c.showForm(form);
             },
         .enabled =
             [&c](MenuPlace) {
                 const LaunchButton* b = c.menuButton();
                 return b && b->isExe();
             }},
    };
    return rows;
}

} // namespace tarvo
