// The schedule dialog's rules over a loaded model: what it starts with,
// what it enables, what it refuses and with which field, and what it makes.

#include "edit/edit_fixture.hpp"
#include "edit/undo.hpp"
#include "schedule/schedule_form.hpp"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using Field = ScheduleForm::Field;
using Names = std::vector<std::string>;

// The clock stands at Friday 12/18/2026 9:30:15 a.m.
struct ScheduleFixture : EditFixture {
    // The two buttons sit in different categories, so a mixed-up category or slot shows. Placing
    // them is only preparation; the modified flag is cleared afterwards so that a later true comes
    // from what the test does.
    ScheduleFixture() {
        put(0, 4, "Editor");
        put(1, 7, "Mail");
        state.model.setModified(false);
    }
    ScheduleForm launchForm(int category = 0, int slot = 4) {
        return ScheduleForm::forLaunch(state, services, sounds, category, slot);
    }
    // An index equal to the number of alarms asks for a new one, as alarmForm(0) does on an empty
    // table; a smaller index opens the stored alarm.
    ScheduleForm alarmForm(int index) {
        return ScheduleForm::forAlarm(state, services, sounds, index);
    }
    // Puts the entry straight into the table, without the form's checks, messages or sounds. The
    // minute keeps its default, which the form shows as "00".
    void addAlarm(const std::string& message, ScheduleKind kind, int hour, bool isAm) {
        auto alarm = std::make_unique<AlarmEntry>();
        alarm->message = message;
        alarm->kind = kind;
        alarm->hour = hour;
        alarm->isAm = isAm;
        // Weekdays count from 1 for Sunday, so 6 is Friday, the day the clock stands on. The other
        // kinds leave the weekday at 0.
        alarm->weekday = kind == ScheduleKind::Weekly ? 6 : 0;
        state.alarms.add(std::move(alarm));
    }
    // Points into the list of shown messages, so read it before another message is added. It is
    // null while nothing has been shown, and callers that dereference it must know that a message
    // came up.
    const Message* lastMessage() const {
        return ui.shown.empty() ? nullptr : &ui.shown.back().message;
    }
};

// The texts typed into a form's date and time fields.
void typeDateAndTime(ScheduleForm& form, const char* month, const char* day, const char* year,
                     const char* monthDay, const char* hour, const char* minute) {
    // Writes to the fields directly, as typing does, so none of the clearing done by selectKind or
    // setLastDay happens here. Call those first, or they may wipe what was typed.
    auto& f = form.fields();
    f.month = month;
    f.day = day;
    f.year = year;
    f.monthDay = monthDay;
    f.hour = hour;
    f.minute = minute;
}

// A form's fields for a one-time entry.
void fillOneTime(ScheduleForm& form, const char* month, const char* day, const char* year,
                 const char* hour, const char* minute, bool isAm) {
    // All six texts are rewritten below, so the day of the month is copied first and put back
    // unchanged. The copy also keeps the pointer passed on apart from the string being assigned.
    const std::string monthDay = form.fields().monthDay;
    typeDateAndTime(form, month, day, year, monthDay.c_str(), hour, minute);
    // The kind is set without selectKind, because changing to one-time from another kind would
    // empty the month and day just typed.
    form.fields().kind = ScheduleKind::One_Time;
    form.fields().isAm = isAm;
}

TEST(ScheduleForm, RefusesBadInputNamingTheFieldAndCreatesNothing) {
    // One refused input: what is typed, the exact message, and the field that schedule() must
    // return. Texts that a kind does not use are left empty.
    struct Case {
        const char* what;
        ScheduleKind kind;
        const char* month;
        const char* day;
        const char* year;
        const char* monthDay;
        const char* hour;
        const char* minute;
        bool isAm;
        std::string text;
        Field field;
        // The selected field's text afterwards: blanks when it read as 0.
        const char* fieldAfter;
    };
    const std::string blanks(ScheduleForm::nineBlanks);
    // The cases use this as a C string, so the blanks must be followed by a terminating null.
    const char* const b = ScheduleForm::nineBlanks.data();
    const std::string hourText(ScheduleForm::hourText);
    const std::string minuteText(ScheduleForm::minuteText);
    const std::string monthDayText(ScheduleForm::monthDayText);
    // The upper bound is the length of the typed month in the typed year: 28 for February 2027 and
    // 2100, 30 for April.
    const auto day = [](int n) {
        return "Please enter a number between 1 and " + std::to_string(n) + " for the day";
    };
    using K = ScheduleKind;
    // Text that does not read as a number counts as 0 and is replaced by blanks: "", "0" and "8am"
    // all end that way. A number out of range, such as hour 13 or minute 60, stays for the user to
    // correct. At 9:30:15 the minute 9:30 has already begun, so it counts as passed; 12:45 a.m. is
    // 0:45 and passed long ago. Neither blames a single field, hence Field::None and a null
    // fieldAfter. Day 29 is refused for a monthly entry even though many months have it.
    const std::vector<Case> cases = {
        {"empty hour", K::Daily, "", "", "", "", "", "15", true, hourText, Field::Hour, b},
        {"hour 0", K::Daily, "", "", "", "", "0", "15", true, hourText, Field::Hour, b},
        {"hour 13 stays", K::Daily, "", "", "", "", "13", "15", true, hourText, Field::Hour, "13"},
        {"hour with letters", K::Daily, "", "", "", "", "8am", "15", true, hourText, Field::Hour,
         b},
        {"minute 60", K::Daily, "", "", "", "", "8", "60", true, minuteText, Field::Minute, "60"},
        {"empty minute", K::Daily, "", "", "", "", "8", "", true, minuteText, Field::Minute, b},
        {"month 13", K::One_Time, "13", "1", "2027", "", "8", "00", true,
         std::string(ScheduleForm::monthText), Field::Month, "13"},
        {"last year", K::One_Time, "6", "1", "2025", "", "8", "00", true,
         "Please enter a number for the year that is greater than or equal to 2026", Field::Year,
         "2025"},
        {"year 10000", K::One_Time, "6", "1", "10000", "", "8", "00", true,
         "Please enter a number for the year that is less than or equal to 9999", Field::Year,
         "10000"},
        {"Feb 29 of a common year", K::One_Time, "2", "29", "2027", "", "8", "00", true, day(28),
         Field::Day, "29"},
        {"Feb 29 of a century not divisible by 400", K::One_Time, "2", "29", "2100", "", "8", "00",
         true, day(28), Field::Day, "29"},
        {"April 31", K::One_Time, "4", "31", "2027", "", "8", "00", true, day(30), Field::Day,
         "31"},
        {"empty day", K::One_Time, "4", "", "2027", "", "8", "00", true, day(30), Field::Day, b},
        {"this very minute", K::One_Time, "12", "18", "2026", "", "9", "30", true,
         std::string(ScheduleForm::passedText), Field::None, nullptr},
        {"12 a.m. today is past midnight", K::One_Time, "12", "18", "2026", "", "12", "45", true,
         std::string(ScheduleForm::passedText), Field::None, nullptr},
        {"monthly without a day", K::Monthly, "", "", "", "", "8", "00", true, monthDayText,
         Field::MonthDay, b},
        {"monthly day 29", K::Monthly, "", "", "", "29", "8", "00", true, monthDayText,
         Field::MonthDay, "29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case keeps the message count at exactly one and lets the checks
        // below see only this attempt.
        ScheduleFixture f;
        ScheduleForm form = f.launchForm();
        // The kind is chosen before typing, since a change of kind can clear or refill the date
        // fields.
        form.selectKind(c.kind);
        typeDateAndTime(form, c.month, c.day, c.year, c.monthDay, c.hour, c.minute);
        auto& fields = form.fields();
        fields.isAm = c.isAm;
        EXPECT_EQ(form.schedule(), c.field);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(f.lastMessage()->text, c.text);
        EXPECT_EQ(f.lastMessage()->caption, "Bad Input");
        EXPECT_EQ(f.lastMessage()->icon, MessageIcon::Exclamation);
        if (c.fieldAfter) {
            // Picks the text of the field the case names. The empty string at the end is not
            // reached, because the cases with Field::None have no fieldAfter.
            const std::string after = c.field == Field::Hour       ? fields.hour
                                      : c.field == Field::Minute   ? fields.minute
                                      : c.field == Field::Month    ? fields.month
                                      : c.field == Field::Day      ? fields.day
                                      : c.field == Field::Year     ? fields.year
                                      : c.field == Field::MonthDay ? fields.monthDay
                                                                   : std::string();
            EXPECT_EQ(after, c.fieldAfter);
        }
        // A refusal leaves no trace: no schedule on the button, no undo record, no modified flag
        // and no sound.
        EXPECT_FALSE(form.scheduled());
        EXPECT_FALSE(form.changed());
        EXPECT_EQ(f.state.model.buttonAt(0, 4)->schedule(), nullptr);
        EXPECT_TRUE(f.state.undoLog.empty());
        EXPECT_FALSE(f.state.model.modified());
        EXPECT_TRUE(f.player.played.empty());
    }
}

TEST(ScheduleForm, RefusesALastDayWithADayAndAnAlarmWithoutAMessage) {
    ScheduleFixture f;
    ScheduleForm monthly = f.launchForm();
    monthly.selectKind(ScheduleKind::Monthly);
    monthly.fields().hour = "8";
    monthly.fields().minute = "0";
    // The check box empties the day edit; a day typed after it is refused.
    monthly.setLastDay(true);
    // Written directly into the field, so the last-day check stays set and the form holds two
    // contradicting answers. The 5 is a valid day in itself; only the combination is refused, and
    // the text is kept.
    monthly.fields().monthDay = "5";
    EXPECT_EQ(monthly.schedule(), Field::MonthDay);
    EXPECT_EQ(f.lastMessage()->text, "Please specify either:\r\n\r\n"
                                     "1) A particular day of the month\r\n\r\n"
                                     "or\r\n\r\n"
                                     "2) Check \"Last Day of Month\"");
    EXPECT_EQ(monthly.fields().monthDay, "5");

    // A message of blanks counts as empty. The table is still empty on the second pass, so index 0
    // asks for a new alarm both times.
    for (const char* message : {"", "   "}) {
        ScheduleForm alarm = f.alarmForm(0);
        alarm.fields().name = message;
        alarm.fields().kind = ScheduleKind::Daily;
        alarm.fields().hour = "8";
        alarm.fields().minute = "00";
        EXPECT_EQ(alarm.schedule(), Field::Name);
        EXPECT_EQ(f.lastMessage()->text,
                  "Please specify a message for the alarm (i.e. \"Go to Airport\")");
        EXPECT_EQ(alarm.fields().name, ScheduleForm::nineBlanks);
    }
    EXPECT_EQ(f.state.alarms.count(), 0);
}

TEST(ScheduleForm, StoresWhatItAcceptsWithUnusedFieldsAtZero) {
    // One accepted input and the schedule it must become. A weekday is selected in every case, but
    // only the weekly one may store it: the others select 1 and expect 0.
    struct Case {
        const char* what;
        ScheduleKind kind;
        const char* month;
        const char* day;
        const char* year;
        const char* monthDay;
        bool lastDay;
        int weekday;
        const char* hour;
        const char* minute;
        bool isAm;
        LaunchSchedule expected;
    };
    // Builds the expected schedule with every number given, so that fields a kind does not use are
    // checked as 0 too. A dayOfMonth of -1 stands for the last day of the month.
    const auto expect = [](ScheduleKind kind, int month, int day, int year, int weekday,
                           int dayOfMonth, int hour, int minute, bool isAm) {
        LaunchSchedule s;
        s.kind = kind;
        s.month = month;
        s.day = day;
        s.year = year;
        s.weekday = weekday;
        s.dayOfMonth = dayOfMonth;
        s.hour = hour;
        s.minute = minute;
        s.isAm = isAm;
        return s;
    };
    using K = ScheduleKind;
    // The clock reads 9:30:15, so 9:31 is the earliest minute today that is accepted. Hours are
    // stored as on a 12-hour clock: noon stays 12 with isAm false and is not turned into 0 or
    // 24-hour form. Blanks around a number are ignored, so " 8 " gives 8, and "5" and "05" are the
    // same minute. February 29 passes in 2028, a leap year.
    const std::vector<Case> cases = {
        {"the next minute", K::One_Time, "12", "18", "2026", "", false, 1, "9", "31", true,
         expect(K::One_Time, 12, 18, 2026, 0, 0, 9, 31, true)},
        {"12 p.m. today is noon", K::One_Time, "12", "18", "2026", "", false, 1, "12", "00", false,
         expect(K::One_Time, 12, 18, 2026, 0, 0, 12, 0, false)},
        {"Feb 29 of a leap year", K::One_Time, "2", "29", "2028", "", false, 1, "7", "5", false,
         expect(K::One_Time, 2, 29, 2028, 0, 0, 7, 5, false)},
        {"year 2040", K::One_Time, "1", "31", "2040", "", false, 1, "11", "59", true,
         expect(K::One_Time, 1, 31, 2040, 0, 0, 11, 59, true)},
        {"daily, blanks around", K::Daily, "", "", "", "", false, 1, " 8 ", "05", true,
         expect(K::Daily, 0, 0, 0, 0, 0, 8, 5, true)},
        {"weekly on Saturday", K::Weekly, "", "", "", "", false, 7, "6", "45", false,
         expect(K::Weekly, 0, 0, 0, 7, 0, 6, 45, false)},
        {"monthly on the 28th", K::Monthly, "", "", "", "28", false, 1, "10", "0", true,
         expect(K::Monthly, 0, 0, 0, 0, 28, 10, 0, true)},
        {"monthly on the last day", K::Monthly, "", "", "", "", true, 1, "6", "00", false,
         expect(K::Monthly, 0, 0, 0, 0, -1, 6, 0, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScheduleFixture f;
        ScheduleForm form = f.launchForm();
        form.selectKind(c.kind);
        form.selectWeekday(c.weekday);
        // Comes before typing because setting the last day empties the day edit.
        form.setLastDay(c.lastDay);
        typeDateAndTime(form, c.month, c.day, c.year, c.monthDay, c.hour, c.minute);
        form.selectAm(c.isAm);
        EXPECT_EQ(form.schedule(), Field::None);
        EXPECT_TRUE(f.ui.shown.empty());
        const LaunchSchedule* made = f.state.model.buttonAt(0, 4)->schedule();
        // Stops the test here if nothing was made, since the pointer is dereferenced below.
        ASSERT_NE(made, nullptr);
        const LaunchSchedule& e = c.expected;
        EXPECT_EQ(made->kind, e.kind);
        // Comparing the seven numbers as lists prints them all together when one is wrong.
        EXPECT_EQ(
            (std::vector<int>{made->month, made->day, made->year, made->weekday, made->dayOfMonth,
                              made->hour, made->minute}),
            (std::vector<int>{e.month, e.day, e.year, e.weekday, e.dayOfMonth, e.hour, e.minute}));
        EXPECT_EQ(made->isAm, e.isAm);
    }
}

TEST(ScheduleForm, ASchedulingIsOneUndoableChangeAndTheDialogThenShowsItScheduled) {
    ScheduleFixture f;
    f.state.model.setCurrentCategoryIndex(1);
    // Category -1 is resolved through the current category, set to 1 above. The undo record must
    // hold that 1 and not -1, or undoing after a change of category would reach another button.
    ScheduleForm form = f.launchForm(-1, 7);
    EXPECT_EQ(form.fields().name, "Mail");
    form.selectKind(ScheduleKind::Daily);
    form.fields().hour = "8";
    form.fields().minute = "15";
    ASSERT_EQ(form.schedule(), Field::None);
    EXPECT_TRUE(form.changed());
    EXPECT_TRUE(form.scheduled());
    EXPECT_TRUE(form.enabling().cancelButton);
    // Once scheduled, the two buttons swap: only cancelling is offered until the entry is gone.
    EXPECT_FALSE(form.enabling().scheduleButton);
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.playedNames(), Names{"Generic Button Click"});
    EXPECT_GT(f.events.menusRebuilt, 0);
    ASSERT_EQ(f.state.undoLog.size(), 1);
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Create Button Schedule");
    EXPECT_EQ(record.category, 1);
    EXPECT_EQ(record.slot, 7);

    // Undoing the creation takes the schedule off the button again, leaving it with none, as
    // before.
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.state.model.buttonAt(1, 7)->schedule(), nullptr);
}

TEST(ScheduleForm, CancellingALaunchIsUndoable) {
    ScheduleFixture f;
    ScheduleForm form = f.launchForm();
    form.selectKind(ScheduleKind::Weekly);
    form.selectWeekday(3);
    form.fields().hour = "4";
    form.fields().minute = "20";
    form.selectAm(false);
    ASSERT_EQ(form.schedule(), Field::None);
    // Drops the sound made by scheduling, so the check below sees only the one from cancelling.
    f.player.played.clear();

    form.cancelEntry();
    EXPECT_FALSE(form.scheduled());
    EXPECT_EQ(f.state.model.buttonAt(0, 4)->schedule(), nullptr);
    EXPECT_EQ(f.playedNames(), Names{"Open File Selection Box"});
    // Creating and deleting each leave a record. Undoing the newest reverses only the deletion, so
    // the schedule comes back instead of vanishing a second time.
    ASSERT_EQ(f.state.undoLog.size(), 2);
    EXPECT_EQ(f.state.undoLog.newest()->description, "Delete Button Schedule");

    undoNewest(f.state, f.ui);
    const LaunchSchedule* back = f.state.model.buttonAt(0, 4)->schedule();
    ASSERT_NE(back, nullptr);
    // The restored entry must be the one deleted, with its weekday and 4:20 p.m., and not a fresh
    // one with defaults.
    EXPECT_EQ(back->weekday, 3);
    EXPECT_EQ(back->hour, 4);
    EXPECT_FALSE(back->isAm);
}

TEST(ScheduleForm, WarnsOfAnotherEntryDueInTheSameMinuteAndKeepsBoth) {
    ScheduleFixture f;
    // 12/18/2026 is a Friday: a daily 10:00 a.m. and a weekly Friday 10:00
    // a.m. are both due this morning.
    ScheduleForm daily = f.launchForm(1, 7);
    daily.selectKind(ScheduleKind::Daily);
    daily.fields().hour = "10";
    daily.fields().minute = "00";
    ASSERT_EQ(daily.schedule(), Field::None);
    EXPECT_TRUE(f.ui.shown.empty());

    ScheduleForm weekly = f.launchForm();
    weekly.selectKind(ScheduleKind::Weekly);
    weekly.selectWeekday(6);
    weekly.fields().hour = "10";
    weekly.fields().minute = "00";
    // The warning does not refuse anything: schedule() still returns None, and both buttons end up
    // with their schedules.
    ASSERT_EQ(weekly.schedule(), Field::None);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.lastMessage()->text, "Warning: The launch time that you just specified coincides "
                                     "with the launch time of at least one other application.");
    EXPECT_EQ(f.lastMessage()->caption, "Duplicate Launch Times");
    EXPECT_EQ(f.lastMessage()->icon, MessageIcon::Exclamation);
    EXPECT_NE(f.state.model.buttonAt(1, 7)->schedule(), nullptr);
    EXPECT_NE(f.state.model.buttonAt(0, 4)->schedule(), nullptr);

    // A Thursday at the same time is a week away: no warning.
    f.state.alarms.add(std::make_unique<AlarmEntry>());
    // Only kind, hour and message are set; the default minute and half of the day make this 10:00
    // a.m., which the Friday alarm below runs into.
    f.state.alarms.at(0)->kind = ScheduleKind::Daily;
    f.state.alarms.at(0)->hour = 10;
    f.state.alarms.at(0)->message = "Coffee";
    // One alarm is stored, so index 1 asks for a new one; index 2 does the same below, after this
    // one has been added.
    ScheduleForm thursday = f.alarmForm(1);
    thursday.selectKind(ScheduleKind::Weekly);
    thursday.selectWeekday(5);
    thursday.fields().hour = "10";
    thursday.fields().minute = "0";
    // Next due times are compared, not every later one. The daily alarm is next due on 12/18 and
    // this one on 12/24, so they do not clash, although both will ring on the 24th.
    ASSERT_EQ(thursday.schedule(), Field::None);
    EXPECT_EQ(f.ui.shown.size(), 1u);
    ScheduleForm friday = f.alarmForm(2);
    friday.selectKind(ScheduleKind::Weekly);
    friday.selectWeekday(6);
    friday.fields().hour = "10";
    friday.fields().minute = "0";
    // Friday is today and 10:00 is still ahead, so both alarms are next due this morning. The text
    // and caption now speak of alarms, not launches.
    ASSERT_EQ(friday.schedule(), Field::None);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.lastMessage()->caption, "Duplicate Alarm Times");
    EXPECT_EQ(f.lastMessage()->text, "Warning: The alarm time that you just specified coincides "
                                     "with the alarm time of at least one other alarm.");
    EXPECT_EQ(f.state.alarms.count(), 3);
}

TEST(ScheduleForm, StartsFromTheStoredEntryOrFromDefaults) {
    ScheduleFixture f;
    auto monthly = std::make_unique<LaunchSchedule>();
    monthly->kind = ScheduleKind::Monthly;
    monthly->dayOfMonth = -1;
    monthly->hour = 6;
    monthly->minute = 5;
    monthly->isAm = false;
    // Set on the button directly, so the form has to find it and turn it back into texts.
    f.state.model.buttonAt(0, 4)->setSchedule(std::move(monthly));
    const ScheduleForm stored = f.launchForm();
    // Only what differs from an empty set of fields is filled in, and the whole is compared. The
    // month, day, year and day of the month must therefore stay empty. The stored -1 becomes the
    // check box and not a text, and minute 5 is shown as "05" while the hour gets no leading zero.
    ScheduleForm::Fields expected;
    expected.name = "Editor";
    expected.kind = ScheduleKind::Monthly;
    expected.hour = "6";
    expected.minute = "05";
    expected.isAm = false;
    expected.lastDay = true;
    EXPECT_EQ(stored.fields(), expected);
    EXPECT_EQ(stored.title(), " Schedule an Application Launch");
    EXPECT_FALSE(stored.selectNameAtStart());

    // A button without a schedule gets its name and the clock's year; the rest stays at the
    // defaults.
    const ScheduleForm fresh = f.launchForm(1, 7);
    ScheduleForm::Fields defaults;
    defaults.name = "Mail";
    defaults.year = "2026";
    EXPECT_EQ(fresh.fields(), defaults);

    for (int i = 0; i < 49; ++i) {
        // The remainder keeps the hour within 1 to 12: i = 11 gives 12, and i = 12 starts again at
        // 1.
        f.addAlarm("Alarm " + std::to_string(i), ScheduleKind::Daily, 1 + i % 12, true);
    }
    // With 49 alarms stored, index 49 is a new one. Its suggested name counts from 1, hence 50,
    // and is selected at the start so that typing replaces it.
    const ScheduleForm newAlarm = f.alarmForm(49);
    EXPECT_EQ(newAlarm.fields().name, "Alarm # 50");
    EXPECT_TRUE(newAlarm.selectNameAtStart());
    EXPECT_FALSE(newAlarm.scheduled());
    EXPECT_EQ(newAlarm.title(), " Set an Alarm");
    EXPECT_EQ(newAlarm.scheduleButton(), "Set Alarm");
    const ScheduleForm existing = f.alarmForm(10);
    // This name is the stored message of the alarm at index 10, not a suggestion made from its
    // position.
    EXPECT_EQ(existing.fields().name, "Alarm 10");
    EXPECT_EQ(existing.fields().minute, "00");
    EXPECT_TRUE(existing.scheduled());
}

TEST(ScheduleForm, EnablesByKindAndByWhetherTheEntryIsScheduled) {
    ScheduleFixture f;
    ScheduleForm form = f.alarmForm(0);
    using E = ScheduleForm::Enabling;
    // A new alarm starts as a one-time entry. Each expected set begins with all flags off and is
    // compared whole, so a flag that is on by mistake fails as well as one that is missing.
    E oneTime;
    oneTime.scheduleButton = true;
    oneTime.oneTimeGroup = oneTime.dateFields = oneTime.todayAndCalendar = true;
    oneTime.now = true;
    EXPECT_EQ(form.enabling(), oneTime);

    form.selectKind(ScheduleKind::Daily);
    E daily;
    daily.scheduleButton = daily.now = true;
    EXPECT_EQ(form.enabling(), daily);

    form.selectKind(ScheduleKind::Weekly);
    E weekly = daily;
    weekly.weeklyGroup = weekly.weekdays = true;
    EXPECT_EQ(form.enabling(), weekly);

    form.selectKind(ScheduleKind::Monthly);
    // Typed so that the check box has something to empty further down.
    form.fields().monthDay = "12";
    E monthly = daily;
    monthly.monthlyGroup = monthly.lastDay = monthly.monthDay = true;
    EXPECT_EQ(form.enabling(), monthly);
    form.setLastDay(true);
    E lastDay = monthly;
    // With the last day checked, the day edit goes off but the rest of the monthly group stays on,
    // so the box can be cleared again.
    lastDay.monthDay = false;
    EXPECT_EQ(form.enabling(), lastDay);
    EXPECT_EQ(form.fields().monthDay, "");

    form.fields().hour = "3";
    form.fields().minute = "00";
    ASSERT_EQ(form.schedule(), Field::None);
    // Scheduling does not turn the monthly group off: it stays enabled, the edits become
    // read-only, and Schedule and Now give way to Cancel.
    E scheduled = lastDay;
    scheduled.scheduled = scheduled.cancelButton = scheduled.editsReadOnly = true;
    scheduled.scheduleButton = scheduled.now = false;
    EXPECT_EQ(form.enabling(), scheduled);
    // While set, the check box goes back to the stored day and the radios
    // keep the stored values.
    form.setLastDay(false);
    EXPECT_TRUE(form.fields().lastDay);
    form.selectKind(ScheduleKind::Daily);
    form.selectAm(false);
    EXPECT_EQ(form.fields().kind, ScheduleKind::Monthly);
    EXPECT_TRUE(form.fields().isAm);

    // The launch dialog's name edit is read-only; scheduled one-time entries
    // have no Today and calendar.
    ScheduleForm launch = f.launchForm();
    EXPECT_TRUE(launch.enabling().nameReadOnly);
    EXPECT_FALSE(form.enabling().nameReadOnly);
    // January 2, 2027 lies ahead of the clock, so the one-time entry is accepted. Its date fields
    // stay enabled while Today and the calendar go off.
    fillOneTime(launch, "1", "2", "2027", "1", "00", true);
    ASSERT_EQ(launch.schedule(), Field::None);
    EXPECT_TRUE(launch.enabling().dateFields);
    EXPECT_FALSE(launch.enabling().todayAndCalendar);
}

TEST(ScheduleForm, KindTodayAndNowFillTheFieldsOnlyWhileNotScheduled) {
    ScheduleFixture f;
    ScheduleForm form = f.launchForm();
    form.fields().month = "3";
    form.fields().day = "4";
    // Leaving the one-time kind and returning to it empties the month and day, puts the clock's
    // year back, and clears the last-day check made in between.
    form.selectKind(ScheduleKind::Monthly);
    form.fields().monthDay = "9";
    form.setLastDay(true);
    form.selectKind(ScheduleKind::One_Time);
    EXPECT_EQ(form.fields().month, "");
    EXPECT_EQ(form.fields().day, "");
    EXPECT_EQ(form.fields().year, "2026");
    EXPECT_FALSE(form.fields().lastDay);
    form.selectKind(ScheduleKind::Weekly);
    EXPECT_EQ(form.fields().year, "");

    // Today fills the date even though the weekly kind is selected and has just emptied the year.
    form.today();
    EXPECT_EQ(form.fields().month + "/" + form.fields().day + "/" + form.fields().year,
              "12/18/2026");

    // A clock time on the 24-hour clock and how Now must show it: 0:05 becomes 12:05 a.m., 12:00
    // stays 12 but is p.m., and 13:07 becomes 1:07 p.m. The hour has no leading zero; the minute
    // has two digits.
    struct Case {
        int hour;
        int minute;
        const char* shownHour;
        const char* shownMinute;
        bool isAm;
    };
    for (const Case& c : {Case{0, 5, "12", "05", true}, Case{9, 30, "9", "30", true},
                          Case{12, 0, "12", "00", false}, Case{13, 7, "1", "07", false},
                          Case{23, 59, "11", "59", false}}) {
        f.clock.time.hour = c.hour;
        f.clock.time.minute = c.minute;
        form.now();
        EXPECT_EQ(form.fields().hour, c.shownHour) << c.hour;
        EXPECT_EQ(form.fields().minute, c.shownMinute) << c.hour;
        EXPECT_EQ(form.fields().isAm, c.isAm) << c.hour;
    }

    form.selectKind(ScheduleKind::Daily);
    // The loop leaves the clock at 23:59, which Now would show as hour 11, the same as the text
    // typed below. At 9 the final check can tell an ignored Now from one that ran.
    f.clock.time.hour = 9;
    form.fields().hour = "11";
    form.fields().minute = "11";
    ASSERT_EQ(form.schedule(), Field::None);
    form.now();
    EXPECT_EQ(form.fields().hour, "11");
}

TEST(ScheduleForm, CancellingTheSecondOfThreeAlarmsLeavesTheThirdAndANewSetAddsOne) {
    ScheduleFixture f;
    f.addAlarm("First", ScheduleKind::Daily, 7, true);
    f.addAlarm("Second", ScheduleKind::Daily, 8, true);
    f.addAlarm("Third", ScheduleKind::Weekly, 9, false);
    ScheduleForm form = f.alarmForm(1);
    ASSERT_TRUE(form.scheduled());
    // Removes the entry but keeps the dialog open with its texts, which is why the later
    // schedule() needs only a new name.
    form.cancelEntry();
    EXPECT_FALSE(form.scheduled());
    // With -1 the form is tied to no alarm. Had it kept index 1, the second cancel would delete
    // "Third", which has moved into that place.
    EXPECT_EQ(form.alarmIndex(), -1);
    EXPECT_TRUE(form.enabling().scheduleButton);
    EXPECT_TRUE(f.state.model.modified());
    ASSERT_EQ(f.state.alarms.count(), 2);
    EXPECT_EQ(f.state.alarms.at(1)->message, "Third");
    // Cancelling again does nothing to the alarm now in slot 1.
    form.cancelEntry();
    EXPECT_EQ(f.state.alarms.count(), 2);

    form.fields().name = "Second again";
    ASSERT_EQ(form.schedule(), Field::None);
    ASSERT_EQ(f.state.alarms.count(), 3);
    // The new alarm goes to the end of the table, not back to the place of the cancelled one, and
    // the form now follows it at index 2.
    EXPECT_EQ(f.state.alarms.at(2)->message, "Second again");
    EXPECT_EQ(form.alarmIndex(), 2);
    // Alarms are not part of undo: neither the cancelling nor the new setting leaves a record,
    // unlike the same steps on a button.
    EXPECT_TRUE(f.state.undoLog.empty());
}

TEST(ScheduleForm, TheAlarmShownIsFollowedWhenTheTableClosesUpUnderIt) {
    ScheduleFixture f;
    f.addAlarm("First", ScheduleKind::Daily, 7, true);
    f.addAlarm("Second", ScheduleKind::Daily, 8, true);
    ScheduleForm form = f.alarmForm(1);
    // The first one went off as a one-time alarm while the dialog was open.
    f.state.alarms.removeAt(0);
    // The form keeps hold of the alarm itself and works out its index when asked, so "Second" is
    // found at 0 after the removal. With a fixed index of 1, cancelling would miss it.
    EXPECT_EQ(form.alarmIndex(), 0);
    form.cancelEntry();
    EXPECT_EQ(f.state.alarms.count(), 0);
}

TEST(ScheduleForm, TheCalendarGetsAndGivesCompleteDatesOnly) {
    ScheduleFixture f;
    ScheduleForm form = f.launchForm();
    // The year is already filled in, but without month and day the date is incomplete, and an
    // empty CalendarDate is given instead of a partial one.
    EXPECT_EQ(form.calendarDate(), CalendarDate{});
    form.fields().month = "2";
    form.fields().day = "14";
    EXPECT_EQ(form.calendarDate(), (CalendarDate{2026, 2, 14}));
    // One unreadable part makes the whole date empty, although the month and year are still good.
    form.fields().day = "x";
    EXPECT_EQ(form.calendarDate(), CalendarDate{});

    // Month 0 makes the date incomplete, so it is ignored as a whole: not even its valid day 5
    // replaces the "x".
    form.takeCalendarDate({2027, 0, 5});
    EXPECT_EQ(form.fields().day, "x");
    form.takeCalendarDate({2027, 3, 5});
    EXPECT_EQ(form.fields().month + "/" + form.fields().day + "/" + form.fields().year, "3/5/2027");

    // Dates the calendar cannot show: no day, April 31, month 13, and a year past 9999. Each makes
    // it open on the clock's date.
    for (const CalendarDate& none : {CalendarDate{2027, 3, 0}, CalendarDate{2027, 4, 31},
                                     CalendarDate{2027, 13, 1}, CalendarDate{10000, 1, 1}}) {
        const SelectDateForm onToday(f.clock, none);
        EXPECT_EQ(onToday.shown(), (CalendarDate{2026, 12, 18})) << none.month << "/" << none.day;
    }
    SelectDateForm onGiven(f.clock, {2027, 3, 5});
    EXPECT_EQ(onGiven.shown(), (CalendarDate{2027, 3, 5}));
    // Accepting returns whatever is shown at that moment, so a date picked with show() or today()
    // replaces the one the form was opened with.
    onGiven.show({2027, 4, 1});
    EXPECT_EQ(onGiven.accept(), (CalendarDate{2027, 4, 1}));
    onGiven.today();
    EXPECT_EQ(onGiven.accept(), (CalendarDate{2026, 12, 18}));
}

TEST(ScheduleForm, HelpGoesToTheTopicOfItsMode) {
    ScheduleFixture f;
    EXPECT_EQ(f.launchForm().helpContext(), 0x10000 + 32817);
    // No alarm is stored, so index 0 is a new one: the topic depends on the mode and needs no
    // existing entry.
    EXPECT_EQ(f.alarmForm(0).helpContext(), 0x10000 + 32865);
}

} // namespace
} // namespace tarvo::test
