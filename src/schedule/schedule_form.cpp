/*
 * Holds the behaviour of the dialog that schedules a launch or sets an alarm, and of its calendar.
 * Constructing a form loads the stored entry into text fields and derives from it which controls
 * are enabled; clicks then change the fields. schedule() checks the text and turns it into an
 * entry, cancelEntry() removes the entry, and both finish a change through entryChanged(), which
 * updates the dialog, an open list and the menus. Whether an entry exists is looked up afresh in
 * the application state, because an alarm can disappear while its dialog is open.
 */
#include "schedule/schedule_form.hpp"

#include "edit/undo.hpp"
#include "model/text.hpp"
#include "platform/help.hpp"
#include "schedule/minute_work.hpp"
#include "schedule/schedule_list_form.hpp"
#include "state/commands.hpp"

namespace tarvo {

namespace {

// A whole signed number filling the field (blanks around it allowed), as
// the dialog reads its number edits; nothing for an empty field or one
// with anything else in it.
std::optional<int> readNumber(std::string_view text) {
    text = trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    // A leading sign is passed over by the digit check, so "-5" counts as a number and is left to
    // the callers' range checks. A sign alone is refused.
    std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
    if (i == text.size()) {
        return std::nullopt;
    }
    for (std::size_t j = i; j < text.size(); ++j) {
        if (text[j] < '0' || text[j] > '9') {
            return std::nullopt;
        }
    }
    // Nine digits at most, leading zeros included: 999999999 fits a 32-bit int, while ten digits
    // could exceed 2147483647.
    if (text.size() - i > 9) {
        return std::nullopt;
    }
    return parseNumber(text);
}

// An unreadable field and a typed 0 come out the same. That suits the date fields, where 0 is out
// of range anyway; the minute, where 0 is valid, is read with readNumber() instead.
int numberOr0(std::string_view text) {
    return readNumber(text).value_or(0);
}

std::string twoDigits(int n) {
    return formatText("%02d", n);
}

// Without a view attached to the model there are no menus to rebuild.
void rebuildMenus(const AppState& state) {
    if (ViewEvents* events = state.model.viewEvents()) {
        events->rebuildMenus();
    }
}

// Equal countdowns mean the same minute only when both were counted from the same time, so
// schedule() refreshes the entries before asking. The kinds may differ: a daily and a one-time
// entry that are both 90 minutes away match. Comparing the addresses keeps an entry from matching
// itself.
bool sameMinute(const LaunchSchedule* a, const LaunchSchedule* b) {
    return a != nullptr && b != nullptr && a != b && a->minutesUntilDue == b->minutesUntilDue;
}

} // namespace

// Compares the button's schedule with that of each slot in every category and stops at the first
// match. A missing button, or one without a schedule, has no duplicate.
bool hasDuplicateLaunchTime(const AppState& state, int category, int slot) {
    const LaunchModel& model = state.model;
    const LaunchButton* button = model.buttonAt(category, slot);
    const LaunchSchedule* mine = button ? button->schedule() : nullptr;
    if (!mine) {
        return false;
    }
    for (int c = 0; c < model.categoryCount(); ++c) {
        for (int s = 0; s < SLOTS_PER_CATEGORY; ++s) {
            const LaunchButton* other = model.buttonAt(c, s);
            if (other && sameMinute(mine, other->schedule())) {
                return true;
            }
        }
    }
    return false;
}

// When the slot holds no alarm, `mine` is null, the loop does not start and the answer is false.
bool hasDuplicateAlarmTime(const AppState& state, int index) {
    const AlarmEntry* mine = state.alarms.at(index);
    for (int i = 0; mine && i < state.alarms.count(); ++i) {
        if (sameMinute(mine, state.alarms.at(i))) {
            return true;
        }
    }
    return false;
}

// --- the calendar ---

SelectDateForm::SelectDateForm(const Clock& clock, const CalendarDate& given) : clock_(clock) {
    // A date the calendar cannot show (April 31, a month 13) would come
    // back unseen on OK: the calendar opens on today instead.
    if (given.given() && given.day <= daysInMonth(given.month, given.year)) {
        shown_ = given;
    } else {
        today();
    }
}

void SelectDateForm::today() {
    const LocalTime now = clock_.now();
    shown_ = CalendarDate{now.year, now.month, now.day};
}

std::string_view SelectDateForm::helpText(Control control) {
    switch (control) {
    case Control::Calendar:
        return "Click the day the entry is for. The arrows above the days step from month to "
               "month.";
    case Control::Today:
        return "Shows today on the calendar.";
    case Control::Ok:
        return "Puts the day chosen on the calendar into the Month, Day and Year fields.";
    case Control::Cancel:
        break;
    }
    return "Closes the calendar and leaves the date fields as they were.";
}

// --- the schedule dialog ---

ScheduleForm::ScheduleForm(AppState& state, const Services& services, ActionSounds& sounds,
                           ScheduleMode mode, int category, int slot, int alarmIndex)
    : state_(state), services_(services), sounds_(sounds), mode_(mode),
      category_(category == -1 ? state.model.currentCategoryIndex() : category), slot_(slot) {
    // The alarm has to be found before loadEntry(), which copies its message and its times.
    if (mode_ == ScheduleMode::Alarm) {
        alarm_ = state_.alarms.at(alarmIndex);
    }
    loadEntry();
    // With no alarm in the slot, a new one is being made. Its default message counts from 1: slot
    // 2 gives "Alarm # 3".
    if (mode_ == ScheduleMode::Alarm && !alarm_) {
        fields_.name = formatText(std::string(newAlarmMessage).c_str(), alarmIndex + 1);
        selectNameAtStart_ = true;
    }
    // Comes last because the enabling depends on the kind that loadEntry() has put into the
    // fields.
    applyRules();
}

// The constructor turns category -1 into the index of the current category once, so the dialog
// stays with its button even if another category becomes current later.
ScheduleForm ScheduleForm::forLaunch(AppState& state, const Services& services,
                                     ActionSounds& sounds, int category, int slot) {
    return ScheduleForm(state, services, sounds, ScheduleMode::Launch, category, slot, -1);
}

ScheduleForm ScheduleForm::forAlarm(AppState& state, const Services& services, ActionSounds& sounds,
                                    int index) {
    return ScheduleForm(state, services, sounds, ScheduleMode::Alarm, -1, -1, index);
}

const LaunchButton* ScheduleForm::button() const {
    return mode_ == ScheduleMode::Launch ? state_.model.buttonAt(category_, slot_) : nullptr;
}

// Compares addresses and does not read through alarm_, which may point to an alarm that has been
// removed. The index is searched for on each call because a removal can shift the slots.
int ScheduleForm::storedAlarmIndex() const {
    for (int i = 0; alarm_ && i < state_.alarms.count(); ++i) {
        if (state_.alarms.at(i) == alarm_) {
            return i;
        }
    }
    return -1;
}

// The single test for whether the entry exists. For an alarm that has left the table it gives null
// instead of the old pointer, so the dialog then counts as unscheduled and can set the alarm
// again.
const LaunchSchedule* ScheduleForm::stored() const {
    if (mode_ == ScheduleMode::Launch) {
        const LaunchButton* b = button();
        return b ? b->schedule() : nullptr;
    }
    return storedAlarmIndex() >= 0 ? alarm_ : nullptr;
}

bool ScheduleForm::scheduled() const {
    return stored() != nullptr;
}

std::string_view ScheduleForm::title() const {
    return mode_ == ScheduleMode::Alarm ? alarmTitle : launchTitle;
}
std::string_view ScheduleForm::nameLabel() const {
    return mode_ == ScheduleMode::Alarm ? alarmNameLabel : launchNameLabel;
}
std::string_view ScheduleForm::scheduledMark() const {
    return mode_ == ScheduleMode::Alarm ? alarmScheduledMark : launchScheduledMark;
}
std::string_view ScheduleForm::scheduleButton() const {
    return mode_ == ScheduleMode::Alarm ? alarmScheduleButton : launchScheduleButton;
}
std::string_view ScheduleForm::cancelButton() const {
    return mode_ == ScheduleMode::Alarm ? alarmCancelButton : launchCancelButton;
}

// Fills the fields from the stored entry. Without one, the name, the one-time kind and the current
// year are set, and the other fields keep their defaults, so the hour and minute start empty.
void ScheduleForm::loadEntry() {
    if (mode_ == ScheduleMode::Launch) {
        const LaunchButton* b = button();
        fields_.name = b ? b->popupText() : std::string();
    } else if (alarm_) {
        fields_.name = alarm_->message;
    }
    const LaunchSchedule* entry = stored();
    if (!entry) {
        fields_.kind = ScheduleKind::One_Time;
        fields_.year = std::to_string(services_.clock.now().year);
        return;
    }
    fields_.hour = std::to_string(entry->hour);
    // A minute below 10 gets a leading zero, so 5 is shown as "05".
    fields_.minute = entry->minute < 10 ? twoDigits(entry->minute) : std::to_string(entry->minute);
    fields_.isAm = entry->isAm;
    fields_.kind = entry->kind;
    switch (entry->kind) {
    case ScheduleKind::One_Time:
        fields_.month = std::to_string(entry->month);
        fields_.day = std::to_string(entry->day);
        fields_.year = std::to_string(entry->year);
        break;
    case ScheduleKind::Daily:
        break;
    case ScheduleKind::Weekly:
        // A stored weekday outside 1 to 7 is shown as 1, so that one of the seven days is chosen.
        fields_.weekday = entry->weekday >= 1 && entry->weekday <= 7 ? entry->weekday : 1;
        break;
    case ScheduleKind::Monthly:
        // A day of -1 stands for the last day of the month: the day edit stays empty and the check
        // box shows it instead.
        fields_.monthDay = entry->dayOfMonth >= 1 ? std::to_string(entry->dayOfMonth) : "";
        fields_.lastDay = entry->dayOfMonth == -1;
        break;
    }
}

// Works out the enabling from two things, whether the entry exists and which kind is chosen, so it
// must run after either changes. A scheduled one-time entry, for example, keeps its date fields
// enabled but read-only, while Today and the calendar are off.
void ScheduleForm::applyRules() {
    const LaunchSchedule* entry = stored();
    const bool s = entry != nullptr;
    const ScheduleKind k = fields_.kind;
    Enabling e;
    e.scheduled = s;
    e.scheduleButton = !s;
    e.cancelButton = s;
    e.oneTimeGroup = k == ScheduleKind::One_Time;
    e.weeklyGroup = k == ScheduleKind::Weekly;
    e.monthlyGroup = k == ScheduleKind::Monthly;
    e.dateFields = k == ScheduleKind::One_Time;
    e.todayAndCalendar = k == ScheduleKind::One_Time && !s;
    e.weekdays = k == ScheduleKind::Weekly;
    e.lastDay = k == ScheduleKind::Monthly;
    // Undoes a click on the check box of a scheduled entry. This has to precede the clearing
    // below: for an entry on day 15 the box goes back to unchecked first, and the "15" survives.
    if (s) {
        fields_.lastDay = entry->dayOfMonth == -1;
    }
    if (fields_.lastDay) {
        fields_.monthDay.clear();
    }
    // Read only after lastDay has settled, since a checked box takes the day edit out of use.
    e.monthDay = k == ScheduleKind::Monthly && !fields_.lastDay;
    e.editsReadOnly = s;
    e.nameReadOnly = mode_ == ScheduleMode::Launch;
    e.now = !s;
    enabling_ = e;
}

// A change of kind empties the date and day fields, so that values typed for one kind do not
// linger under another. The time, a.m. or p.m. and the weekday are kept.
void ScheduleForm::selectKind(ScheduleKind kind) {
    if (scheduled()) {
        return;
    }
    fields_.kind = kind;
    fields_.month.clear();
    fields_.day.clear();
    fields_.year.clear();
    fields_.monthDay.clear();
    fields_.lastDay = false;
    if (kind == ScheduleKind::One_Time) {
        fields_.year = std::to_string(services_.clock.now().year);
    }
    applyRules();
}

void ScheduleForm::selectWeekday(int weekday) {
    if (!scheduled() && weekday >= 1 && weekday <= 7) {
        fields_.weekday = weekday;
    }
}

void ScheduleForm::selectAm(bool isAm) {
    if (!scheduled()) {
        fields_.isAm = isAm;
    }
}

// Needs no test for a scheduled entry, because applyRules() puts the stored value back in that
// case.
void ScheduleForm::setLastDay(bool checked) {
    fields_.lastDay = checked;
    applyRules();
}

void ScheduleForm::today() {
    if (scheduled()) {
        return;
    }
    const LocalTime now = services_.clock.now();
    fields_.month = std::to_string(now.month);
    fields_.day = std::to_string(now.day);
    fields_.year = std::to_string(now.year);
}

void ScheduleForm::now() {
    if (scheduled()) {
        return;
    }
    const LocalTime now = services_.clock.now();
    // Converts the 24-hour clock to the 12-hour one: 0 becomes 12, 12 stays 12 and 15 becomes 3.
    // isAm below tells midnight from noon.
    const int hour12 = now.hour == 0 ? 12 : (now.hour > 12 ? now.hour - 12 : now.hour);
    fields_.hour = std::to_string(hour12);
    fields_.minute = twoDigits(now.minute);
    fields_.isAm = now.hour < 12;
}

// One field that is empty, unreadable or not above 0 voids the whole date: month 4 and day 30
// without a year give all 0.
CalendarDate ScheduleForm::calendarDate() const {
    const CalendarDate date{numberOr0(fields_.year), numberOr0(fields_.month),
                            numberOr0(fields_.day)};
    return date.given() ? date : CalendarDate{};
}

void ScheduleForm::takeCalendarDate(const CalendarDate& date) {
    if (date.given()) {
        fields_.month = std::to_string(date.month);
        fields_.day = std::to_string(date.day);
        fields_.year = std::to_string(date.year);
    }
}

// Field::None has no text, and the null pointer tells refuse() that there is nothing to blank.
std::string* ScheduleForm::fieldText(Field field) {
    switch (field) {
    case Field::Name:
        return &fields_.name;
    case Field::Hour:
        return &fields_.hour;
    case Field::Minute:
        return &fields_.minute;
    case Field::Month:
        return &fields_.month;
    case Field::Day:
        return &fields_.day;
    case Field::Year:
        return &fields_.year;
    case Field::MonthDay:
        return &fields_.monthDay;
    case Field::None:
        break;
    }
    return nullptr;
}

// `value` is the number the field was read as. A month of "abc" reads as 0 and is blanked, while
// 13 stays visible to be corrected; callers pass 1 to keep the text whatever it is.
ScheduleForm::Field ScheduleForm::refuse(std::string_view text, Field field, int value) {
    showMessage(state_, services_.ui,
                message(text, badInputCaption, MessageButtons::Ok, MessageIcon::Exclamation));
    if (std::string* shown = fieldText(field); shown && value == 0) {
        *shown = nineBlanks;
    }
    return field;
}

// The checks stop at the first refusal, and the stored entries are untouched until all have
// passed. Field::None comes back on success, but also for an entry already scheduled, a passed
// time, a full table or a missing button, so it does not prove that an entry was made.
ScheduleForm::Field ScheduleForm::schedule() {
    if (scheduled()) {
        return Field::None;
    }
    const bool alarm = mode_ == ScheduleMode::Alarm;
    // A message of blanks says nothing when the alarm goes off.
    if (alarm && trim(fields_.name).empty()) {
        return refuse(noMessageText, Field::Name, 0);
    }
    const std::optional<int> hour = readNumber(fields_.hour);
    if (!hour || *hour < 1 || *hour > 12) {
        return refuse(hourText, Field::Hour, hour.value_or(0));
    }
    const std::optional<int> minute = readNumber(fields_.minute);
    if (!minute || *minute < 0 || *minute > 59) {
        // An empty or unreadable minute is blanked; a wrong number stays.
        return refuse(minuteText, Field::Minute, minute ? 1 : 0);
    }
    // Both kinds are held as a LaunchSchedule here, so that the time and date are filled in by the
    // same code. A refusal further down returns and drops the unfinished entry.
    auto entry = alarm ? std::make_unique<AlarmEntry>() : std::make_unique<LaunchSchedule>();
    entry->hour = *hour;
    entry->minute = *minute;
    entry->isAm = fields_.isAm;
    entry->kind = fields_.kind;

    const int thisYear = services_.clock.now().year;
    switch (fields_.kind) {
    case ScheduleKind::One_Time: {
        // Month and year are checked before the day because the highest day depends on both:
        // February 2023 allows 28, February 2024 allows 29.
        const int month = numberOr0(fields_.month);
        if (month < 1 || month > 12) {
            return refuse(monthText, Field::Month, month);
        }
        // An empty year reads as 0, so it is refused here as too early and blanked.
        const int year = numberOr0(fields_.year);
        if (year < thisYear) {
            return refuse(formatText(std::string(yearText).c_str(), thisYear), Field::Year, year);
        }
        if (year > lastScheduleYear) {
            return refuse(formatText(std::string(lateYearText).c_str(), lastScheduleYear),
                          Field::Year, year);
        }
        const int days = daysInMonth(month, year);
        const int day = numberOr0(fields_.day);
        if (day < 1 || day > days) {
            return refuse(formatText(std::string(dayText).c_str(), days), Field::Day, day);
        }
        // Asked only once the date is known to exist. No single field is at fault, so none is
        // selected or blanked.
        if (isTimePassed(services_.clock, month, day, year, *hour, *minute, fields_.isAm)) {
            return refuse(passedText, Field::None, 1);
        }
        entry->month = month;
        entry->day = day;
        entry->year = year;
        break;
    }
    case ScheduleKind::Daily:
        break;
    case ScheduleKind::Weekly:
        // Not checked here: loadEntry() and selectWeekday() put only 1 to 7 into this field.
        entry->weekday = fields_.weekday;
        break;
    case ScheduleKind::Monthly: {
        const int day = numberOr0(fields_.monthDay);
        if (fields_.lastDay) {
            if (day > 0) {
                return refuse(bothDaysText, Field::MonthDay, day);
            }
            entry->dayOfMonth = -1;
        } else {
            // 28 is the highest day that occurs in every month; the end of longer months is
            // reached through the check box.
            if (day < 1 || day > 28) {
                return refuse(monthDayText, Field::MonthDay, day);
            }
            entry->dayOfMonth = day;
        }
        break;
    }
    }

    // Tested after the fields, so wrong input is reported before a full table.
    if (alarm && state_.alarms.full()) {
        showMessage(
            state_, services_.ui,
            message(tableFullText, tableFullCaption, MessageButtons::Ok, MessageIcon::Stop));
        return Field::None;
    }
    // The button may have gone while the dialog was open, and then there is nothing to attach the
    // schedule to.
    const LaunchButton* target = button();
    if (!alarm && !target) {
        return Field::None;
    }

    // Set only now, so a refused input does not make the opener refill its lists.
    changed_ = true;
    sounds_.playActionSound(buttonClickSoundName);
    const LocalTime now = currentMinute(services_.clock);
    if (alarm) {
        // The entry was created as an AlarmEntry in this mode, so the cast back is valid.
        // Ownership passes to a pointer of that type, which the message and the alarm table need.
        auto* made = static_cast<AlarmEntry*>(entry.release());
        std::unique_ptr<AlarmEntry> owned(made);
        owned->message = fields_.name;
        // The address is kept before ownership moves into the table; storedAlarmIndex() finds the
        // alarm by it from here on.
        alarm_ = made;
        state_.alarms.add(std::move(owned));
        // The new alarm needs its countdown before the duplicate test, which compares countdowns.
        // A duplicate only brings a warning, and the alarm stays set.
        refreshAlarms(state_, now, false);
        if (hasDuplicateAlarmTime(state_, storedAlarmIndex())) {
            showMessage(state_, services_.ui,
                        message(duplicateAlarmText, duplicateAlarmCaption, MessageButtons::Ok,
                                MessageIcon::Exclamation));
        }
    } else {
        // The undo change is begun before the button gets its schedule. Setting an alarm begins no
        // such change.
        beginChange(state_, change::createButtonSchedule, category_, slot_, true);
        state_.model.buttonAt(category_, slot_)->setSchedule(std::move(entry));
        // As with the alarms, the countdowns are brought up to date before they are compared.
        refreshButtonSchedules(state_, now, false);
        if (hasDuplicateLaunchTime(state_, category_, slot_)) {
            showMessage(state_, services_.ui,
                        message(duplicateLaunchText, duplicateLaunchCaption, MessageButtons::Ok,
                                MessageIcon::Exclamation));
        }
    }
    entryChanged();
    return Field::None;
}

// Removes the entry but leaves the fields as they are, so the same values can be corrected and
// scheduled again.
void ScheduleForm::cancelEntry() {
    if (!scheduled()) {
        return;
    }
    changed_ = true;
    sounds_.playActionSound(fileBoxSoundName);
    if (mode_ == ScheduleMode::Alarm) {
        // scheduled() has just found the alarm in the table, so the index is not -1. alarm_ is
        // cleared afterwards because the dialog no longer shows a set alarm.
        state_.alarms.removeAt(storedAlarmIndex());
        alarm_ = nullptr;
    } else {
        // Begun while the button still has its schedule, ahead of the line that takes it away.
        beginChangeWithStep(state_, change::deleteButtonSchedule,
                            UndoStepKind::DeleteButtonSchedule, category_, slot_, true);
        state_.model.buttonAt(category_, slot_)->setSchedule(nullptr);
    }
    entryChanged();
}

// The common end of making and cancelling an entry. applyRules() looks the entry up again, which
// swaps the Schedule and Cancel buttons and locks or frees the edits.
void ScheduleForm::entryChanged() {
    state_.model.markModified();
    applyRules();
    refillOpenList();
    rebuildMenus(state_);
}

// The pointer is null when no schedule list is open, as when the dialog was opened from the button
// menu alone.
void ScheduleForm::refillOpenList() {
    if (state_.openScheduleList) {
        state_.openScheduleList->refill();
    }
}

int ScheduleForm::helpContext() const {
    // The namespace is spelled out because this method hides the free function of the same name.
    return tarvo::helpContext(mode_ == ScheduleMode::Alarm ? command::alarms
                                                           : command::showSchedule);
}

std::string_view ScheduleForm::helpText(Control control) const {
    const bool alarm = mode_ == ScheduleMode::Alarm;
    switch (control) {
    case Control::Name:
        return alarm ? "The message the alarm shows when it goes off."
                     : "The name of the button whose launch is scheduled.";
    case Control::Picture:
        return alarm ? "The alarm's picture." : "The icon of the button whose launch is scheduled.";
    case Control::ScheduledMark:
        return alarm ? "Checked while this alarm is set. Use Set Alarm and Cancel Alarm to "
                       "change it."
                     : "Checked while this button's launch is scheduled. Use Schedule and "
                       "Cancel Launch to change it.";
    case Control::OneTime:
        return alarm ? "The alarm goes off once, on the date and at the time given."
                     : "The button is launched once, on the date and at the time given.";
    case Control::DateFields:
        return "The date of a one-time entry: the month (1-12), the day of the month and the "
               "four-digit year.";
    case Control::Calendar:
        return "Opens a calendar to pick the date of a one-time entry.";
    case Control::Today:
        return "Puts today's date into the Month, Day and Year fields.";
    case Control::Daily:
        return alarm ? "The alarm goes off every day at the time given."
                     : "The button is launched every day at the time given.";
    case Control::Weekly:
        return alarm ? "The alarm goes off once a week, on the day chosen below."
                     : "The button is launched once a week, on the day chosen below.";
    case Control::Weekdays:
        return "The day of the week of a weekly entry.";
    case Control::Monthly:
        return alarm ? "The alarm goes off once a month, on the day given below."
                     : "The button is launched once a month, on the day given below.";
    case Control::MonthDay:
        return "The day of the month of a monthly entry, 1 to 28. For a later day, check Last "
               "Day of Month instead.";
    case Control::LastDay:
        return "A monthly entry on the last day of each month, whatever its length.";
    case Control::Time:
        return "The time of day: the hour on the 12-hour clock (1-12) and the minute (0-59).";
    case Control::AmPm:
        return "Whether the hour is before noon (a.m.) or after (p.m.). 12 a.m. is midnight, "
               "12 p.m. is noon.";
    case Control::Now:
        return "Puts the current time into the Hour and Minute fields.";
    case Control::Schedule:
        return alarm ? "Sets the alarm as given. Tarvo checks the fields first and tells you "
                       "which one to correct."
                     : "Schedules the launch as given. Tarvo checks the fields first and tells "
                       "you which one to correct.";
    case Control::Cancel:
        return alarm ? "Deletes this alarm." : "Deletes this button's scheduled launch.";
    case Control::Help:
        return "Opens the help topic of this dialog.";
    case Control::Exit:
        // Exit takes the text after the switch, which also gives the function a return value on
        // every path.
        break;
    }
    return "Closes the dialog. What was set or cancelled stays as it is.";
}

} // namespace tarvo
