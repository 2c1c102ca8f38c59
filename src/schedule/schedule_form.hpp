#pragma once

#include "model/launch_schedule.hpp"
#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/form.hpp"
#include "state/sounds.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// A date as the calendar dialog takes and gives it; all 0 for none.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool given() const { return year > 0 && month > 0 && day > 0; }
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

// The rules of the dialog that picks a date on a calendar: it opens on the
// given date when that is a date of the calendar, else on today; "&Today" goes to today; "&OK"
// hands back the date shown.
class SelectDateForm {
public:
    static constexpr std::string_view title = " Select a Date";

    SelectDateForm(const Clock& clock, const CalendarDate& given);
    const CalendarDate& shown() const { return shown_; }
    void show(const CalendarDate& date) { shown_ = date; }
    void today();
    // "&OK": the date the dialog ends with.
    CalendarDate accept() const { return shown_; }

    enum class Control { Calendar, Today, Ok, Cancel };
    static std::string_view helpText(Control control);

private:
    const Clock& clock_;
    CalendarDate shown_;
};

// Whether the schedule dialogs work on a button's launch or on the alarms.
enum class ScheduleMode { Launch, Alarm };

// Another button schedule, in any category, is due in the same minute as the
// schedule of the button at (category, slot); category -1 is the current one.
bool hasDuplicateLaunchTime(const AppState& state, int category, int slot);
// Another alarm is due in the same minute as the alarm in slot `index`.
bool hasDuplicateAlarmTime(const AppState& state, int index);

// The rules of the dialog that schedules one button's launch or sets one
// alarm. The dialog shows `fields()`, writes what the user types into them,
// and reports its clicks; after each click it shows the fields again.
class ScheduleForm final : public Form {
public:
    static constexpr std::string_view launchTitle = " Schedule an Application Launch";
    static constexpr std::string_view alarmTitle = " Set an Alarm";
    static constexpr std::string_view launchNameLabel = "Application Name";
    static constexpr std::string_view alarmNameLabel = "Alarm Message";
    static constexpr std::string_view launchScheduledMark = "Launch Scheduled";
    static constexpr std::string_view alarmScheduledMark = "Alarm Set";
    static constexpr std::string_view launchScheduleButton = "Schedule";
    static constexpr std::string_view alarmScheduleButton = "Set Alarm";
    static constexpr std::string_view launchCancelButton = "Cancel Launch";
    static constexpr std::string_view alarmCancelButton = "Cancel Alarm";
    static constexpr std::string_view newAlarmMessage = "Alarm # %d";

    static constexpr std::string_view badInputCaption = "Bad Input";
    static constexpr std::string_view noMessageText =
        "Please specify a message for the alarm (i.e. \"Go to Airport\")";
    static constexpr std::string_view hourText =
        "Please enter a number between 1 and 12 for the hour";
    static constexpr std::string_view minuteText =
        "Please enter a number between 0 and 59 for the minute";
    static constexpr std::string_view monthText =
        "Please enter a number between 1 and 12 for the month";
    static constexpr std::string_view yearText =
        "Please enter a number for the year that is greater than or equal to %d";
    // A year past the last one a date can have.
    static constexpr std::string_view lateYearText =
        "Please enter a number for the year that is less than or equal to %d";
    static constexpr std::string_view dayText =
        "Please enter a number between 1 and %d for the day";
    static constexpr std::string_view passedText = "The specified time has already passed";
    static constexpr std::string_view bothDaysText = "Please specify either:\r\n\r\n"
                                                     "1) A particular day of the month\r\n\r\n"
                                                     "or\r\n\r\n"
                                                     "2) Check \"Last Day of Month\"";
    static constexpr std::string_view monthDayText =
        "Please enter a number between 1 and 28 for the day";
    static constexpr std::string_view tableFullText =
        "No more alarms can be set: Tarvo keeps at most 50 alarms.";
    static constexpr std::string_view tableFullCaption = "Too Many Alarms";
    static constexpr std::string_view duplicateAlarmText =
        "Warning: The alarm time that you just specified coincides "
        "with the alarm time of at least one other alarm.";
    static constexpr std::string_view duplicateAlarmCaption = "Duplicate Alarm Times";
    static constexpr std::string_view duplicateLaunchText =
        "Warning: The launch time that you just specified coincides "
        "with the launch time of at least one other application.";
    static constexpr std::string_view duplicateLaunchCaption = "Duplicate Launch Times";
    // What a number field that read as 0 is set to before it is selected.
    static constexpr std::string_view nineBlanks = "         ";

    // What the controls hold: the edits as text, the radios and the check box.
    struct Fields {
        std::string name; // the button's name or the alarm message
        std::string month;
        std::string day;
        std::string year;
        std::string monthDay;
        std::string hour;
        std::string minute;
        ScheduleKind kind = ScheduleKind::One_Time;
        int weekday = 1; // 1 = "Sun" ... 7 = "Sat"
        bool isAm = true;
        bool lastDay = false;
        friend bool operator==(const Fields&, const Fields&) = default;
    };

    struct Enabling {
        bool scheduled = false; // the scheduled mark
        bool scheduleButton = false;
        bool cancelButton = false;
        bool oneTimeGroup = false;
        bool weeklyGroup = false;
        bool monthlyGroup = false;
        bool dateFields = false;       // month, day, year edits and labels
        bool todayAndCalendar = false; // "&Today" and the calendar button
        bool weekdays = false;
        bool lastDay = false;
        bool monthDay = false;      // the monthly day edit and its label
        bool editsReadOnly = false; // the six number edits
        bool nameReadOnly = false;  // the name edit
        bool now = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    // The field a refused input selects.
    enum class Field { None, Name, Hour, Minute, Month, Day, Year, MonthDay };

    // Launch mode, on the button at (category, slot); category -1 is the
    // current one.
    static ScheduleForm forLaunch(AppState& state, const Services& services, ActionSounds& sounds,
                                  int category, int slot);
    // Alarm mode, on the alarm in slot `index`, or a new alarm when that slot
    // is empty (`index` is then the slot it will take, or -1).
    static ScheduleForm forAlarm(AppState& state, const Services& services, ActionSounds& sounds,
                                 int index);

    ScheduleMode mode() const { return mode_; }
    const Clock& clock() const { return services_.clock; }
    // The button shown in launch mode; null in alarm mode or once it is gone.
    const LaunchButton* button() const;
    int category() const { return category_; }
    int slot() const { return slot_; }
    // The alarm's slot; -1 when the dialog shows no set alarm.
    int alarmIndex() const { return storedAlarmIndex(); }

    std::string_view title() const;
    std::string_view nameLabel() const;
    std::string_view scheduledMark() const;
    std::string_view scheduleButton() const;
    std::string_view cancelButton() const;
    // Whether the name edit starts with its text selected and the focus
    // (a new alarm's default message).
    bool selectNameAtStart() const { return selectNameAtStart_; }

    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }
    // The entry exists: the button has a schedule, or the alarm is set.
    bool scheduled() const;
    Enabling enabling() const { return enabling_; }

    // The clicks. While the entry is scheduled the radios keep the stored
    // values and "&Today" and "&Now" do nothing.
    void selectKind(ScheduleKind kind);
    void selectWeekday(int weekday);
    void selectAm(bool isAm);
    void setLastDay(bool checked);
    void today();
    void now();

    // The date handed to the calendar: the one-time fields when all three
    // read above 0, else all 0 (the calendar then opens on today).
    CalendarDate calendarDate() const;
    // The date the calendar ended on; taken only when all three are above 0.
    void takeCalendarDate(const CalendarDate& date);

    // "Schedule" / "Set Alarm": checks the fields and makes the entry. On a
    // refusal the box has shown and the result names the field to select
    // (None for the passed time); nothing is created.
    Field schedule();
    // "Cancel Launch" / "Cancel Alarm".
    void cancelEntry();
    // The dialog made or cancelled an entry: its opener refills lists.
    bool changed() const { return changed_; }

    // What F1 or a right click on a control explains, per mode.
    enum class Control {
        Name,
        Picture,
        ScheduledMark,
        OneTime,
        DateFields,
        Calendar,
        Today,
        Daily,
        Weekly,
        Weekdays,
        Monthly,
        MonthDay,
        LastDay,
        Time,
        AmPm,
        Now,
        Schedule,
        Cancel,
        Help,
        Exit
    };
    std::string_view helpText(Control control) const;
    // The help topic of the "&Help" button.
    int helpContext() const;

private:
    ScheduleForm(AppState& state, const Services& services, ActionSounds& sounds, ScheduleMode mode,
                 int category, int slot, int alarmIndex);
    void refillOpenList();
    void loadEntry();
    void applyRules();
    const LaunchSchedule* stored() const;
    // The alarm's slot now; -1 once it is gone.
    int storedAlarmIndex() const;
    // A refusal: the box, the field set to blanks when it read as 0.
    Field refuse(std::string_view text, Field field, int value);
    std::string* fieldText(Field field);
    void entryChanged();

    AppState& state_;
    Services services_;
    ActionSounds& sounds_;
    ScheduleMode mode_;
    int category_ = -1;
    int slot_ = -1;
    // The alarm shown, found by the entry itself: the table may close up
    // under the dialog when an alarm goes off.
    const AlarmEntry* alarm_ = nullptr;
    Fields fields_;
    Enabling enabling_;
    bool selectNameAtStart_ = false;
    bool changed_ = false;
};

} // namespace tarvo
