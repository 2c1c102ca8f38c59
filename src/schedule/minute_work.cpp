/*
 * Does the work that falls due each minute: chimes, scheduled launches of buttons, and alarms. A
 * tick reads the clock once, refreshes the stored minutes until due, launches, raises, and then
 * has the indicators and the schedule list updated. The hooks may run further ticks or change the
 * tables while they are open, so due entries are collected first and looked up again around each
 * hook call. A shared list of busy entries keeps a nested tick from handling the same one twice.
 * The remaining functions purge, count or delete schedules and alarms.
 */
#include "schedule/minute_work.hpp"

#include "edit/undo.hpp"
#include "model/text.hpp"
#include "state/sounds.hpp"

#include <algorithm>

namespace tarvo {

namespace {

// Looks up each button afresh and uses nothing of it after the visit, so a visitor may clear the
// schedule it is given.
template <typename Visit> void forEachButtonSchedule(const LaunchModel& model, Visit visit) {
    for (int c = 0; c < model.categoryCount(); ++c) {
        for (int s = 0; s < SLOTS_PER_CATEGORY; ++s) {
            LaunchButton* button = model.buttonAt(c, s);
            if (button && button->schedule()) {
                visit(c, s, *button);
            }
        }
    }
}

// Compares addresses only and never reads the entry, so it can be asked about an alarm that has
// already been removed.
int indexOf(const AlarmTable& alarms, const AlarmEntry* entry) {
    for (int i = 0; i < alarms.count(); ++i) {
        if (alarms.at(i) == entry) {
            return i;
        }
    }
    return -1;
}

// Marks an entry as being handled for as long as it lives.
class BusyScope {
public:
    BusyScope(std::vector<const void*>& busy, const void* entry) : busy_(busy), entry_(entry) {
        busy_.push_back(entry_);
    }
    ~BusyScope() {
        // Found again by value, since scopes opened meanwhile may have changed the list. Only the
        // address is used, so the entry itself may be gone by now.
        const auto found = std::find(busy_.begin(), busy_.end(), entry_);
        if (found != busy_.end()) {
            busy_.erase(found);
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::vector<const void*>& busy_;
    const void* entry_;
};

} // namespace

bool refreshButtonSchedules(AppState& state, const LocalTime& now, bool purge) {
    bool deleted = false;
    forEachButtonSchedule(state.model, [&](int, int, LaunchButton& button) {
        LaunchSchedule& schedule = *button.schedule();
        schedule.minutesUntilDue = computeMinutesUntilDue(schedule, now);
        if (purge && schedule.kind == ScheduleKind::One_Time && schedule.minutesUntilDue < 0) {
            // Must stay the last step for this button: `schedule` refers to what is being cleared
            // here.
            button.setSchedule(nullptr);
            deleted = true;
        }
    });
    return deleted;
}

bool refreshAlarms(AppState& state, const LocalTime& now, bool purge) {
    bool removed = false;
    // The index moves on only when nothing was removed, because after a removal the next alarm
    // stands at the same index.
    for (int i = 0; i < state.alarms.count();) {
        AlarmEntry& alarm = *state.alarms.at(i);
        alarm.minutesUntilDue = computeMinutesUntilDue(alarm, now);
        if (purge && alarm.kind == ScheduleKind::One_Time && alarm.minutesUntilDue < 0) {
            state.alarms.removeAt(i);
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool anyButtonSchedule(const AppState& state) {
    bool found = false;
    forEachButtonSchedule(state.model, [&](int, int, LaunchButton&) { found = true; });
    return found;
}

bool anyAlarm(const AppState& state) {
    return state.alarms.count() > 0;
}

int alarmCount(const AppState& state) {
    return state.alarms.count();
}

// Works from the given time, not from the stored minutes, so no refresh is needed first. Passed
// alarms have negative values and count as well: -5 is within 10.
bool alarmDueWithin(const AppState& state, const LocalTime& now, int minutes) {
    for (int i = 0; i < state.alarms.count(); ++i) {
        if (computeMinutesUntilDue(*state.alarms.at(i), now) <= minutes) {
            return true;
        }
    }
    return false;
}

std::string alarmMessageText(const AlarmEntry& alarm, bool late) {
    if (!late) {
        return alarm.message;
    }
    return alarm.message + "\r\n\r\n" +
           formatText(alarmWasDueText, alarm.hour, alarm.minute, alarm.isAm ? "AM" : "PM",
                      alarm.month, alarm.day, alarm.year);
}

// The current minute counts as already worked, so the first tick that does anything comes in a
// later minute.
MinuteWork::MinuteWork(AppState& state, const Clock& clock, MinuteHooks hooks)
    : state_(state), clock_(clock), hooks_(std::move(hooks)),
      lastMinute_(civilMinutes(clock.now())) {
    // A hook left out does nothing.
    const auto orNothing = [](auto& hook) {
        if (!hook) {
            hook = [](auto&&...) {};
        }
    };
    orNothing(hooks_.launch);
    orNothing(hooks_.raiseAlarm);
    orNothing(hooks_.save);
    orNothing(hooks_.playSound);
    orNothing(hooks_.refreshScheduleList);
    orNothing(hooks_.rebuildIndicators);
}

bool MinuteWork::busy(const void* entry) const {
    return std::find(busy_.begin(), busy_.end(), entry) != busy_.end();
}

void MinuteWork::tick() {
    // One reading for the whole tick.
    const LocalTime now = clock_.now();
    // Leaves before the minute is recorded, so a later tick in the same minute can still do its
    // work.
    if (state_.loadingConfiguration || state_.savingConfiguration || state_.closingMainWindow) {
        return;
    }
    const long long minute = civilMinutes(now);
    // A wall clock turned back a little (daylight saving time ended, or it
    // was put right) shows minutes already worked again: they do not launch
    // or raise twice. A clock turned back further starts afresh.
    constexpr long long repeatedMinutes = 180;
    // With the last minute at 1000, a reading of 940 is 60 back and is skipped, while 800 is 200
    // back and is worked as a new minute.
    if (minute <= lastMinute_ && lastMinute_ - minute <= repeatedMinutes) {
        return;
    }
    // Set first: a tick inside an alarm message of this minute finds it worked.
    lastMinute_ = minute;

    if (state_.settings.PlayChimes) {
        const std::string_view chime = chimeForMinute(now.minute);
        if (!chime.empty()) {
            hooks_.playSound(chime);
        }
    }
    // launchDue() reads the minutes stored here, so this comes first. Nothing is purged, or a
    // one-time launch at -1 would be gone before it could run.
    refreshButtonSchedules(state_, now, false);
    if (launchDue()) {
        state_.model.markModified();
    }
    refreshAlarms(state_, now, false);
    if (raiseAlarms(now, true)) {
        hooks_.save();
    }
    hooks_.rebuildIndicators();
    hooks_.refreshScheduleList();
}

bool MinuteWork::launchDue() {
    if (!state_.settings.EnableScheduledLaunches) {
        // Passed one-time launches wait for the switch to be turned on.
        return false;
    }
    struct Due {
        int category;
        int slot;
        const LaunchSchedule* schedule;
        bool oneTime;
    };
    // Collected before anything is launched, because a launch may change the model while it is
    // being walked.
    std::vector<Due> due;
    // -1: a one-time launch whose minute a late tick skipped still goes.
    forEachButtonSchedule(state_.model, [&](int c, int s, LaunchButton& button) {
        const LaunchSchedule* schedule = button.schedule();
        if ((schedule->minutesUntilDue == 0 || schedule->minutesUntilDue == -1) &&
            !busy(schedule)) {
            due.push_back({c, s, schedule, schedule->kind == ScheduleKind::One_Time});
        }
    });
    // Compares the schedule's address without reading through it, as the schedule may have been
    // deleted; that is also why `oneTime` is copied into the entry.
    const auto stillThere = [this](const Due& d) -> LaunchButton* {
        LaunchButton* button = state_.model.buttonAt(d.category, d.slot);
        return button && button->schedule() == d.schedule ? button : nullptr;
    };
    bool deleted = false;
    for (const Due& d : due) {
        // Checked again for each entry: an earlier launch in this loop may have removed the
        // schedule, or a nested tick may be handling it.
        if (!stillThere(d) || busy(d.schedule)) {
            continue;
        }
        {
            const BusyScope scope(busy_, d.schedule);
            hooks_.launch(d.category, d.slot);
        }
        if (d.oneTime) {
            // Looked up once more, since the launch itself may have removed or replaced the button
            // or its schedule.
            if (LaunchButton* button = stillThere(d)) {
                button->setSchedule(nullptr);
                deleted = true;
            }
        }
    }
    return deleted;
}

// With `recurring` false only one-time alarms are raised. A one-time alarm at -5 is raised as late
// in either case; a recurring one is raised only at 0, and only when asked for. Returns whether an
// alarm was removed, so that the caller knows to save.
bool MinuteWork::raiseAlarms(const LocalTime& now, bool recurring) {
    struct Due {
        const AlarmEntry* alarm;
        bool oneTime;
        bool late;
    };
    std::vector<Due> due;
    for (int i = 0; i < state_.alarms.count(); ++i) {
        const AlarmEntry* alarm = state_.alarms.at(i);
        const int value = computeMinutesUntilDue(*alarm, now);
        const bool oneTime = alarm->kind == ScheduleKind::One_Time;
        // A one-time alarm whose minute went by unseen (the program was not
        // running, asleep, or the clock jumped) is raised late rather than lost.
        if (!busy(alarm) && ((value == 0 && (recurring || oneTime)) || (oneTime && value < 0))) {
            due.push_back({alarm, oneTime, value < 0});
        }
    }
    bool removed = false;
    for (const Due& d : due) {
        // An alarm removed meanwhile, or taken up by a tick inside a message.
        if (indexOf(state_.alarms, d.alarm) < 0 || busy(d.alarm)) {
            continue;
        }
        raise(*d.alarm, d.late);
        if (d.oneTime) {
            // Found again by the entry: the table may have changed while its
            // message was open.
            const int index = indexOf(state_.alarms, d.alarm);
            if (index >= 0) {
                state_.alarms.removeAt(index);
                removed = true;
            }
        }
    }
    return removed;
}

void MinuteWork::raise(const AlarmEntry& alarm, bool late) {
    const BusyScope scope(busy_, &alarm);
    // The text is made before the message opens, so the alarm is not read again if it is removed
    // meanwhile.
    const std::string text = alarmMessageText(alarm, late);
    hooks_.playSound(alarmSoundName);
    const ModalDialogScope modal(state_);
    hooks_.raiseAlarm(text);
}

// Catches up on one-time alarms without waiting for a new minute. The last worked minute is left
// alone, so the next tick still raises the recurring ones.
void MinuteWork::raisePassedAlarms() {
    if (state_.loadingConfiguration || state_.savingConfiguration || state_.closingMainWindow) {
        return;
    }
    const LocalTime now = clock_.now();
    refreshAlarms(state_, now, false);
    if (raiseAlarms(now, false)) {
        hooks_.save();
        hooks_.rebuildIndicators();
        hooks_.refreshScheduleList();
    }
}

void MinuteWork::toggleScheduledLaunches() {
    bool& on = state_.settings.EnableScheduledLaunches;
    on = !on;
    if (on) {
        // One-time launches that passed while the switch was off are dropped here; otherwise one
        // at -1 would start at the next tick.
        refreshButtonSchedules(state_, clock_.now(), true);
        hooks_.refreshScheduleList();
    }
    hooks_.rebuildIndicators();
    state_.model.markModified();
}

void MinuteWork::deleteAllButtonSchedules() {
    if (!anyButtonSchedule(state_)) {
        return;
    }
    // The change is opened once, ahead of the loop, so that the steps recorded for the buttons
    // follow it. Without any schedule the function has already returned, and no empty change is
    // begun.
    beginChange(state_, change::deleteAllButtonSchedules, -1, -1, false);
    forEachButtonSchedule(state_.model, [&](int c, int s, LaunchButton& button) {
        // The step keeps the button with its schedule, so undo brings it back.
        recordStep(state_, UndoStepKind::DeleteButtonSchedule, c, s, true);
        button.setSchedule(nullptr);
    });
    hooks_.rebuildIndicators();
    state_.model.markModified();
}

void MinuteWork::deleteAllAlarms() {
    // With no alarms the model is not marked as modified.
    if (!anyAlarm(state_)) {
        return;
    }
    state_.alarms.clear();
    hooks_.rebuildIndicators();
    state_.model.markModified();
}

} // namespace tarvo
