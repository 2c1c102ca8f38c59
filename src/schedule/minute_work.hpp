#pragma once

#include "model/launch_schedule.hpp"
#include "platform/clock.hpp"
#include "state/app_state.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Recomputes `minutesUntilDue` of every button schedule for `now`; with
// `purge`, a one-time schedule whose time has passed is deleted. True when
// one was deleted.
bool refreshButtonSchedules(AppState& state, const LocalTime& now, bool purge);
// The same for the alarms. Purging drops a passed one-time alarm unseen, so
// only a caller that has shown it purges; the minute's work raises them.
bool refreshAlarms(AppState& state, const LocalTime& now, bool purge);

bool anyButtonSchedule(const AppState& state);
bool anyAlarm(const AppState& state);
int alarmCount(const AppState& state);
// Some alarm is due within `minutes` of `now` (one already passed counts).
bool alarmDueWithin(const AppState& state, const LocalTime& now, int minutes);

// The line an alarm raised late carries below its message.
inline constexpr const char* alarmWasDueText =
    "This alarm was due at %d:%02d %s on %02d/%02d/%04d.";
// The text of the alarm message: the alarm's own, and for a one-time alarm
// raised after its minute, when it was due.
std::string alarmMessageText(const AlarmEntry& alarm, bool late);

// What the minute's work asks of the program around it; a hook left empty
// does nothing.
struct MinuteHooks {
    // A scheduled launch of the button in (category, slot): its sound and
    // its usage as a click has them, and no message when it fails.
    std::function<void(int category, int slot)> launch;
    // Shows an alarm's message until the user dismisses it. The clock keeps
    // ticking meanwhile, so the minute's work can run again inside.
    std::function<void(const std::string& message)> raiseAlarm;
    // Saves the configuration in use at once, without asking.
    std::function<void()> save;
    // Plays an action sound by name, asynchronously.
    std::function<void(std::string_view name)> playSound;
    // Empties and refills the schedule list when it is open.
    std::function<void()> refreshScheduleList;
    // The menu bar's alarm and schedule pictures, drawn again.
    std::function<void()> rebuildIndicators;
};

// The scheduler: what each minute of the wall clock brings (chimes, due
// launches, alarms), the scheduled-launch switch and the bulk deletions.
class MinuteWork {
public:
    // The minute the program starts in is not worked: its launches and
    // alarms were due before the program could see them.
    MinuteWork(AppState& state, const Clock& clock, MinuteHooks hooks);

    // A tick of the clock. The time is read afresh; a minute of the wall
    // clock not yet worked is worked, whatever its second and however many
    // minutes passed since the last tick (a suspend, a clock change), and a
    // minute already worked is not worked again, also when the clock was
    // turned back by up to three hours.
    void tick();
    // Raises the one-time alarms whose time has come or passed (those a
    // load kept), then removes them and saves. Nothing when there are none.
    void raisePassedAlarms();

    // "&Enable Scheduled Launches": flips the switch; switched on, passed
    // one-time launches are deleted.
    void toggleScheduledLaunches();
    // Every button schedule deleted, as one change of the undo log.
    void deleteAllButtonSchedules();
    void deleteAllAlarms();

private:
    // The due launches; true when a one-time schedule was used up.
    bool launchDue();
    // Raises the alarms due now (recurring ones too with `recurring`) and the
    // passed one-time ones; true when a one-time alarm was removed.
    bool raiseAlarms(const LocalTime& now, bool recurring);
    void raise(const AlarmEntry& alarm, bool late);
    bool busy(const void* entry) const;

    AppState& state_;
    const Clock& clock_;
    MinuteHooks hooks_;
    long long lastMinute_;
    // The launches and alarms being handled by a tick that a later one
    // interrupted: they are not taken up again.
    std::vector<const void*> busy_;
};

} // namespace tarvo
