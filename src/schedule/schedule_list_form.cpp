/*
 * Keeps the rows, buttons and texts of a list of scheduled launches or of alarms, as the mode
 * given at construction decides. A refill refreshes the schedules, gathers the entries, drops
 * those already past, sorts the rest and then tells the dialog through a callback. A click turns a
 * row back into its slot, opens a schedule form on it and refills if that form changed something.
 * While it lives, the object is registered in the shared state as the open list, and its
 * destructor puts the former one back.
 */
#include "schedule/schedule_list_form.hpp"

#include "edit/undo.hpp"
#include "model/text.hpp"
#include "platform/help.hpp"
#include "schedule/minute_work.hpp"
#include "state/commands.hpp"

#include <algorithm>

namespace tarvo {

namespace {

constexpr std::string_view deleteSound = "Delete";

std::string_view kindName(ScheduleKind kind) {
    switch (kind) {
    case ScheduleKind::One_Time:
        return "One-Time";
    case ScheduleKind::Daily:
        return "Daily";
    case ScheduleKind::Weekly:
        return "Weekly";
    case ScheduleKind::Monthly:
        break;
    }
    return "Monthly";
}

std::string details(const LaunchSchedule& s) {
    switch (s.kind) {
    case ScheduleKind::One_Time:
        // Month first, padded with zeros: month 3, day 7, year 2025 reads 03/07/2025.
        return formatText("%02d/%02d/%04d", s.month, s.day, s.year);
    case ScheduleKind::Daily:
        return "-----";
    case ScheduleKind::Weekly:
        // A weekday outside 0 to 7 would index past the names, so it falls back to entry 0.
        return std::string(WeekdayNames[static_cast<std::size_t>(
            s.weekday >= 0 && s.weekday <= 7 ? s.weekday : 0)]);
    case ScheduleKind::Monthly:
        break;
    }
    // A day of -1 means the end of the month, whatever its length; 15 reads "Day 15".
    return s.dayOfMonth == -1 ? std::string("Last Day") : formatText("Day %d", s.dayOfMonth);
}

// "%I:%M %p" of the stored 12-hour time.
std::string timeText(const LaunchSchedule& s) {
    return formatText("%02d:%02d %s", s.hour, s.minute, s.isAm ? "AM" : "PM");
}

ScheduleListForm::Row rowOf(const std::string& name, const LaunchSchedule& s, int itemData) {
    return {{name, std::to_string(s.minutesUntilDue), std::string(kindName(s.kind)), details(s),
             timeText(s)},
            itemData};
}

} // namespace

ScheduleListForm::ScheduleListForm(AppState& state, const Services& services, ActionSounds& sounds,
                                   MinuteWork& work, ScheduleMode mode)
    : state_(state), services_(services), sounds_(sounds), work_(work), mode_(mode),
      previous_(state.openScheduleList) {
    // previous_ took the old pointer in the initializer list, before this line overwrites it. No
    // callback is set yet, so this first refill only builds the rows.
    state_.openScheduleList = this;
    refill();
}

ScheduleListForm::~ScheduleListForm() {
    state_.openScheduleList = previous_;
}

std::string_view ScheduleListForm::title() const {
    return mode_ == ScheduleMode::Alarm ? alarmTitle : launchTitle;
}

const std::array<std::string_view, 5>& ScheduleListForm::columns() const {
    return mode_ == ScheduleMode::Alarm ? alarmColumns : launchColumns;
}

bool ScheduleListForm::anyEntry() const {
    // Asks for entries, not rows: an alarm already past has no row but still counts here, so Clear
    // stays enabled for it.
    return mode_ == ScheduleMode::Alarm ? state_.alarms.count() > 0 : anyButtonSchedule(state_);
}

ScheduleListForm::Buttons ScheduleListForm::buttons() const {
    Buttons b;
    if (mode_ == ScheduleMode::Alarm) {
        b.first = newAlarmButton;
        b.firstEnabled = !state_.alarms.full();
        b.note = alarmNote;
    } else {
        const bool on = state_.settings.EnableScheduledLaunches;
        b.first = on ? disableButton : enableButton;
        b.note = on ? launchNote : disabledNote;
    }
    b.clearEnabled = anyEntry();
    return b;
}

void ScheduleListForm::refill() {
    const LocalTime now = currentMinute(services_.clock);
    // Both kinds are refreshed in either mode, from one reading of the clock, and before
    // minutesUntilDue decides below what is dropped and how the rest is sorted.
    refreshButtonSchedules(state_, now, false);
    refreshAlarms(state_, now, false);
    struct Entry {
        LaunchSchedule* schedule;
        const std::string* name;
        int itemData;
    };
    // The entries only point into the alarm table and the model, so they must not outlive this
    // call; the rows made from them are copies.
    std::vector<Entry> entries;
    if (mode_ == ScheduleMode::Alarm) {
        for (int i = 0; i < state_.alarms.count(); ++i) {
            AlarmEntry* alarm = state_.alarms.at(i);
            entries.push_back({alarm, &alarm->message, i});
        }
    } else {
        const LaunchModel& model = state_.model;
        for (int c = 0; c < model.categoryCount(); ++c) {
            for (int s = 0; s < SLOTS_PER_CATEGORY; ++s) {
                LaunchButton* button = model.buttonAt(c, s);
                if (LaunchSchedule* schedule = button ? button->schedule() : nullptr) {
                    // Category and slot are packed into one number that clickRow splits again:
                    // category 2, slot 3 is stored as 2 * SLOTS_PER_CATEGORY + 3.
                    entries.push_back({schedule, &button->popupText(), c * SLOTS_PER_CATEGORY + s});
                }
            }
        }
    }
    // The flag is cleared on the past entries too, so this has to come before they are dropped;
    // afterwards only those given a row are marked as listed.
    for (Entry& e : entries) {
        e.schedule->listed = false;
    }
    std::erase_if(entries, [](const Entry& e) { return e.schedule->minutesUntilDue < 0; });
    // Equal times keep the order they were met in: categories and slots, or
    // alarm slots.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.schedule->minutesUntilDue < b.schedule->minutesUntilDue;
    });
    rows_.clear();
    for (Entry& e : entries) {
        rows_.push_back(rowOf(*e.name, *e.schedule, e.itemData));
        e.schedule->listed = true;
    }
    if (refilled) {
        refilled();
    }
}

void ScheduleListForm::runScheduleOn(ScheduleForm& form) {
    // Without a callback the form stays untouched, so the callers see no change and skip their
    // refill. The modal scope lasts just as long as the dialog runs.
    if (runSchedule) {
        const ModalDialogScope modal(state_);
        runSchedule(form);
    }
}

void ScheduleListForm::firstButton() {
    if (mode_ == ScheduleMode::Alarm) {
        if (state_.alarms.full()) {
            return;
        }
        // Slots are filled from 0 up, so the count is also the index of the next free one: with 3
        // alarms the new one goes to slot 3. A count that has not grown means the dialog was left
        // without adding an alarm.
        const int before = state_.alarms.count();
        ScheduleForm form = ScheduleForm::forAlarm(state_, services_, sounds_, before);
        runScheduleOn(form);
        if (state_.alarms.count() > before) {
            refill();
        }
    } else {
        work_.toggleScheduledLaunches();
        refill();
    }
}

void ScheduleListForm::clickRow(int row) {
    if (row < 0 || row >= static_cast<int>(rows_.size())) {
        return;
    }
    // Copied out, because a refill while the dialog is open replaces rows_ and would leave a
    // reference dangling.
    const int data = rows_[static_cast<std::size_t>(row)].itemData;
    ScheduleForm form =
        mode_ == ScheduleMode::Alarm
            ? ScheduleForm::forAlarm(state_, services_, sounds_, data)
            : ScheduleForm::forLaunch(state_, services_, sounds_, data / SLOTS_PER_CATEGORY,
                                      data % SLOTS_PER_CATEGORY);
    runScheduleOn(form);
    if (form.changed()) {
        refill();
        // Asks the model rather than rows_, so a launch schedule that is past and has no row still
        // keeps the dialog open.
        if (mode_ == ScheduleMode::Launch && !anyButtonSchedule(state_)) {
            closeRequested_ = true;
        }
    }
}

void ScheduleListForm::clear() {
    const bool alarm = mode_ == ScheduleMode::Alarm;
    if (showMessage(state_, services_.ui,
                    message(alarm ? clearAlarmsText : clearLaunchesText,
                            alarm ? clearAlarmsCaption : clearLaunchesCaption,
                            MessageButtons::YesNo, MessageIcon::Information)) !=
        MessageResult::Yes) {
        return;
    }
    if (alarm) {
        work_.deleteAllAlarms();
    } else {
        work_.deleteAllButtonSchedules();
        // Clearing launches ends the dialog, while a cleared alarm list stays open so that a new
        // alarm can be added.
        closeRequested_ = true;
    }
    sounds_.playActionSound(deleteSound);
    refill();
}

int ScheduleListForm::helpContext() const {
    return tarvo::helpContext(mode_ == ScheduleMode::Alarm ? command::alarms
                                                           : command::showSchedule);
}

std::string_view ScheduleListForm::helpText(Control control) const {
    const bool alarm = mode_ == ScheduleMode::Alarm;
    switch (control) {
    case Control::List:
        return alarm ? "The alarms, the next one due first, with the minutes until each goes "
                       "off. Click an alarm to change or cancel it."
                     : "The scheduled launches, the next one due first, with the minutes until "
                       "each starts. Click an application to change or cancel its schedule.";
    case Control::First:
        return alarm ? "Opens the scheduling dialog for a new alarm. Tarvo keeps up to 50 "
                       "alarms."
                     : "Turns scheduled launches off or back on. While they are off nothing is "
                       "launched; one-time launches that pass meanwhile are deleted when they "
                       "are turned on again.";
    case Control::Note:
        return alarm ? "How to change an alarm." : "Whether scheduled launches are on.";
    case Control::Clear:
        return alarm ? "Deletes every alarm, after asking."
                     : "Deletes every scheduled launch, after asking. Undo Changes can bring "
                       "them back.";
    case Control::Help:
        return "Opens the help topic of this dialog.";
    case Control::Exit:
        break;
    }
    return "Closes the list.";
}

} // namespace tarvo
