// The schedule list's rules: its rows in order of time to go, its texts,
// the switch, Clear, and the schedule dialog it opens; then the controller
// opening the dialogs and the tick refilling an open list.

#include "edit/edit_fixture.hpp"
#include "schedule/alarm_message.hpp"
#include "schedule/minute_work.hpp"
#include "schedule/schedule_list_form.hpp"
#include "support/platform.hpp"
#include "support/schedules.hpp"

#include <gtest/gtest.h>

namespace tarvo::test {
namespace {

using Names = std::vector<std::string>;
using Columns = std::array<std::string, 5>;

// The clock stands at Friday 12/18/2026 9:30:15 a.m.
struct ListFixture : EditFixture {
    MinuteWork work{state, clock, {}};
    // The button owns the schedule from here on; the caller's unique_ptr is left empty, and the
    // returned pointer is only borrowed. A test that sets a day or a weekday has to do so on the
    // schedule before passing it in.
    LaunchButton* scheduled(int category, int slot, const std::string& name,
                            std::unique_ptr<LaunchSchedule> schedule) {
        LaunchButton* button = put(category, slot, name);
        button->setSchedule(std::move(schedule));
        return button;
    }
    void alarm(const std::string& message, std::unique_ptr<LaunchSchedule> schedule) {
        auto entry = std::make_unique<AlarmEntry>();
        // Assigning through the base reference copies just the schedule part of the entry, which
        // is why the message is set separately. The schedule passed in is dereferenced, so it must
        // not be null; it is freed when this helper returns, while the table takes over the new
        // entry.
        static_cast<LaunchSchedule&>(*entry) = *schedule;
        entry->message = message;
        state.alarms.add(std::move(entry));
    }
    // Flattens the rows to their five texts so that one comparison checks order, count and wording
    // together. The itemData of a row is not part of it and is checked on its own.
    std::vector<Columns> columns(const ScheduleListForm& form) const {
        std::vector<Columns> out;
        for (const auto& row : form.rows()) {
            out.push_back(row.columns);
        }
        return out;
    }
};

TEST(ScheduleListForm, ListsLaunchesByTimeToGoWithTheirTexts) {
    ListFixture f;
    // The last argument of scheduleAt is true for a.m. and false for p.m. This one falls on
    // January 2 at 8:05 a.m., 15 days less 85 minutes ahead of the clock: 21600 - 85 = 21515.
    auto once = scheduleAt(ScheduleKind::One_Time, 8, 5, true);
    once->month = 1;
    once->day = 2;
    once->year = 2027;
    f.scheduled(2, 0, "Backup", std::move(once));
    auto weekly = scheduleAt(ScheduleKind::Weekly, 12, 0, true);
    // Weekdays count from Sunday as 1, so 2 is Monday. Hour 12 with a.m. is midnight: 870 minutes
    // are left of Friday, and Saturday and Sunday add 2880, which gives 3750.
    weekly->weekday = 2;
    f.scheduled(0, 9, "Editor", std::move(weekly));
    auto last = scheduleAt(ScheduleKind::Monthly, 6, 0, false);
    // A day of -1 means the last day of the month, here December 31. From the 18th at 9:30 to the
    // 31st at 18:00 is 13 days and 510 minutes, so 18720 + 510 = 19230.
    last->dayOfMonth = -1;
    f.scheduled(1, 3, "Report", std::move(last));
    auto day5 = scheduleAt(ScheduleKind::Monthly, 7, 0, false);
    // December 5 is already over, so the next run is January 5 at 7 p.m.: 18 days and 570 minutes,
    // or 25920 + 570 = 26490. That puts it last, behind the one-time launch of January 2.
    day5->dayOfMonth = 5;
    f.scheduled(1, 4, "Bills", std::move(day5));
    // Equal times: category and slot order, whatever the slots' kinds.
    f.scheduled(1, 50, "Later", scheduleAt(ScheduleKind::Daily, 10, 0, true));
    // Added after "Later" yet expected before it, so the order of insertion cannot be what settles
    // the tie; category 0 comes before category 1 although its slot number is higher.
    f.scheduled(0, 60, "Sooner", scheduleAt(ScheduleKind::Daily, 10, 0, true));
    // A one-time launch that has passed is not listed.
    auto past = scheduleAt(ScheduleKind::One_Time, 9, 0, true);
    // Today at 9:00, half an hour before the clock. The button keeps this schedule, as the check
    // of its listed flag at the end shows; it just gets no row.
    past->month = 12;
    past->day = 18;
    past->year = 2026;
    f.scheduled(0, 1, "Missed", std::move(past));
    f.put(0, 2, "Unscheduled");

    const ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Launch);
    EXPECT_EQ(form.title(), " Schedule of Applications to Launch");
    EXPECT_EQ(form.columns()[0], "Application");
    // The minutes ignore the seconds of the clock: from 9:30:15 to 10:00 is a little under 30
    // minutes, and the row still says 30.
    EXPECT_EQ(f.columns(form), (std::vector<Columns>{
                                   {"Sooner", "30", "Daily", "-----", "10:00 AM"},
                                   {"Later", "30", "Daily", "-----", "10:00 AM"},
                                   {"Editor", "3750", "Weekly", "Monday", "12:00 AM"},
                                   {"Report", "19230", "Monthly", "Last Day", "06:00 PM"},
                                   {"Backup", "21515", "One-Time", "01/02/2027", "08:05 AM"},
                                   {"Bills", "26490", "Monthly", "Day 5", "07:00 PM"},
                               }));
    // For launches itemData is category * 100 + slot, which identifies the button whatever row the
    // sort gave it: 0 * 100 + 60 = 60, 1 * 100 + 50 = 150 and 2 * 100 + 0 = 200.
    EXPECT_EQ(form.rows()[0].itemData, 60);
    EXPECT_EQ(form.rows()[1].itemData, 150);
    EXPECT_EQ(form.rows()[4].itemData, 200);
    // Building the list also writes to the schedules: listed is set on one that got a row and
    // stays false on the one that had passed.
    EXPECT_TRUE(f.state.model.buttonAt(0, 60)->schedule()->listed);
    EXPECT_FALSE(f.state.model.buttonAt(0, 1)->schedule()->listed);
}

TEST(ScheduleListForm, ListsAlarmsInSlotOrderOnEqualTimes) {
    ListFixture f;
    f.alarm("Stand up", scheduleAt(ScheduleKind::Daily, 11, 0, true));
    f.alarm("Lunch", scheduleAt(ScheduleKind::Daily, 12, 0, false));
    // Third in the table but second in the list: it ties with "Stand up" at 90 minutes and goes
    // ahead of "Lunch", which is at noon because hour 12 with p.m. is 12:00.
    f.alarm("Also at eleven", scheduleAt(ScheduleKind::Daily, 11, 0, true));
    const ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Alarm);
    EXPECT_EQ(form.title(), " Schedule of Alarms");
    EXPECT_EQ(form.columns()[4], "Alarm Time");
    EXPECT_EQ(f.columns(form), (std::vector<Columns>{
                                   {"Stand up", "90", "Daily", "-----", "11:00 AM"},
                                   {"Also at eleven", "90", "Daily", "-----", "11:00 AM"},
                                   {"Lunch", "150", "Daily", "-----", "12:00 PM"},
                               }));
    // For alarms itemData is the zero-based place in the alarm table, so the third alarm added has
    // 2 even though it stands in row 1.
    EXPECT_EQ(form.rows()[1].itemData, 2);
}

TEST(ScheduleListForm, ButtonTextsFollowTheModeTheSwitchAndTheTable) {
    ListFixture f;
    {
        const ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Alarm);
        // With no alarms there is nothing to clear, so the last flag is false, while a new alarm
        // can still be made.
        EXPECT_EQ(form.buttons(),
                  (ScheduleListForm::Buttons{
                      "New Alarm", true,
                      "Left-click on an alarm message to display the scheduling dialog.", false}));
    }
    // Fills the table to one short of its limit. At 49 alarms a new one is still allowed; the
    // 50th, added below, disables the button while the list is otherwise unchanged.
    for (int i = 0; i < 49; ++i) {
        f.alarm("A", scheduleAt(ScheduleKind::Daily, 1, i, true));
    }
    {
        const ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Alarm);
        EXPECT_TRUE(form.buttons().firstEnabled);
        EXPECT_TRUE(form.buttons().clearEnabled);
    }
    f.alarm("A", scheduleAt(ScheduleKind::Daily, 2, 0, true));
    {
        const ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Alarm);
        EXPECT_FALSE(form.buttons().firstEnabled);
    }

    ScheduleListForm launches(f.state, f.services, f.sounds, f.work, ScheduleMode::Launch);
    EXPECT_EQ(launches.buttons(),
              (ScheduleListForm::Buttons{
                  "Disable", true,
                  "Left-click on an application name to display the scheduling dialog.", false}));
    // In launch mode the first button is the switch. It flips the setting, changes its own text to
    // the opposite action, replaces the note with a warning and marks the configuration as
    // modified.
    launches.firstButton();
    EXPECT_FALSE(f.state.settings.EnableScheduledLaunches);
    EXPECT_EQ(launches.buttons().first, "Enable");
    EXPECT_EQ(launches.buttons().note, "Scheduled application launches are currently DISABLED!");
    EXPECT_TRUE(f.state.model.modified());
}

TEST(ScheduleListForm, EnablingAgainDropsTheOneTimeLaunchesThatPassedMeanwhile) {
    ListFixture f;
    // Due at 9:45, a quarter of an hour ahead, so it is still valid when the form is built and
    // when launches are switched off.
    auto soon = scheduleAt(ScheduleKind::One_Time, 9, 45, true);
    soon->month = 12;
    soon->day = 18;
    soon->year = 2026;
    f.scheduled(0, 1, "Soon", std::move(soon));
    f.scheduled(0, 2, "Daily", scheduleAt(ScheduleKind::Daily, 9, 40, true));
    ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Launch);
    form.firstButton();
    ASSERT_FALSE(f.state.settings.EnableScheduledLaunches);
    // The clock now reads 10:30, past both launches. Switching on again removes the one-time
    // schedule from its button altogether, since it can never come due; the daily one stays
    // because it has a next run tomorrow.
    f.clock.time.hour = 10;
    form.firstButton();
    EXPECT_TRUE(f.state.settings.EnableScheduledLaunches);
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->schedule(), nullptr);
    EXPECT_NE(f.state.model.buttonAt(0, 2)->schedule(), nullptr);
    ASSERT_EQ(form.rows().size(), 1u);
    EXPECT_EQ(form.rows()[0].columns[0], "Daily");
}

TEST(ScheduleListForm, ClearAsksThenDeletesEverything) {
    ListFixture f;
    f.scheduled(0, 1, "One", scheduleAt(ScheduleKind::Daily, 9, 40, true));
    f.scheduled(2, 5, "Two", scheduleAt(ScheduleKind::Daily, 9, 50, true));
    ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Launch);
    // The answer is set before the call because the fake replies to the question at once. With No
    // the question is recorded, but the rows stay and the form is not asked to close.
    f.ui.answer = MessageResult::No;
    form.clear();
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& question = f.ui.shown[0].message;
    EXPECT_EQ(question.text,
              "Are you sure that you want to delete all scheduled application launches?");
    EXPECT_EQ(question.caption, "Delete All Scheduled Launches?");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Information);
    EXPECT_EQ(form.rows().size(), 2u);
    EXPECT_FALSE(form.closeRequested());

    f.ui.answer = MessageResult::Yes;
    form.clear();
    EXPECT_TRUE(form.rows().empty());
    EXPECT_TRUE(form.closeRequested());
    EXPECT_EQ(f.playedNames(), Names{"Delete"});
    // Two schedules are deleted under a single undo record with one step for each button, the
    // second step being the one in category 2. One undo therefore brings both back.
    ASSERT_EQ(f.state.undoLog.size(), 1);
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Delete all Button Schedules");
    ASSERT_EQ(record.steps.size(), 2u);
    EXPECT_EQ(record.steps[1].kind, UndoStepKind::DeleteButtonSchedule);
    EXPECT_EQ(record.steps[1].category, 2);
    undoNewest(f.state, f.ui);
    EXPECT_NE(f.state.model.buttonAt(0, 1)->schedule(), nullptr);
    EXPECT_NE(f.state.model.buttonAt(2, 5)->schedule(), nullptr);

    f.alarm("Tea", scheduleAt(ScheduleKind::Daily, 4, 0, false));
    ScheduleListForm alarms(f.state, f.services, f.sounds, f.work, ScheduleMode::Alarm);
    // The answer is still Yes from above. Clearing alarms empties the table and the rows but
    // leaves the form open, unlike the launch list, which asks to close once it is emptied.
    alarms.clear();
    EXPECT_EQ(f.ui.shown.back().message.text,
              "Are you sure that you want to delete all scheduled alarms?");
    EXPECT_EQ(f.ui.shown.back().message.caption, "Delete All Scheduled Alarms?");
    EXPECT_EQ(f.state.alarms.count(), 0);
    EXPECT_TRUE(alarms.rows().empty());
    EXPECT_FALSE(alarms.closeRequested());
}

TEST(ScheduleListForm, ARowOpensTheScheduleDialogOnItsEntry) {
    ListFixture f;
    f.scheduled(0, 1, "One", scheduleAt(ScheduleKind::Daily, 9, 40, true));
    // Due in 5 minutes against 10 for "One", so it takes row 0 although it was added second.
    f.scheduled(2, 5, "Two", scheduleAt(ScheduleKind::Daily, 9, 35, true));
    ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Launch);
    int refills = 0;
    form.refilled = [&] { ++refills; };
    std::vector<std::string> opened;
    // Stands in for showing the dialog: the test does the user's part inside the callback, and
    // clickRow goes on when it returns. The modal flag has to be checked in here, as it is down
    // again afterwards.
    form.runSchedule = [&](ScheduleForm& dialog) {
        opened.push_back(dialog.fields().name);
        EXPECT_TRUE(f.state.modalDialogOpen);
        dialog.cancelEntry();
    };
    form.clickRow(0);
    EXPECT_EQ(opened, Names{"Two"});
    EXPECT_EQ(refills, 2); // the dialog's own refill and the list's
    ASSERT_EQ(form.rows().size(), 1u);
    EXPECT_FALSE(form.closeRequested());
    // "One" has moved up to row 0. Cancelling it empties the list, and it is this, not the click
    // itself, that requests the close; after the first click one row was left and the form stayed
    // open.
    form.clickRow(0);
    EXPECT_TRUE(form.closeRequested());
    EXPECT_FALSE(f.state.modalDialogOpen);
}

TEST(ScheduleListForm, NewAlarmOpensTheDialogOnTheNextSlot) {
    ListFixture f;
    f.alarm("Tea", scheduleAt(ScheduleKind::Daily, 4, 0, false));
    ScheduleListForm form(f.state, f.services, f.sounds, f.work, ScheduleMode::Alarm);
    // The form registers itself in the state when it is built, which is how code outside it can
    // find the open list.
    EXPECT_EQ(f.state.openScheduleList, &form);
    form.runSchedule = [&](ScheduleForm& dialog) {
        // The new alarm goes to index 1, after "Tea", and its name counts from one.
        EXPECT_EQ(dialog.fields().name, "Alarm # 2");
        dialog.selectKind(ScheduleKind::Daily);
        dialog.fields().hour = "9";
        dialog.fields().minute = "35";
        // Field::None means that no field was rejected, so the entry was accepted.
        EXPECT_EQ(dialog.schedule(), ScheduleForm::Field::None);
    };
    form.firstButton();
    ASSERT_EQ(form.rows().size(), 2u);
    // With no message typed, the default name becomes the row's text. At 9:35 a.m. it is 5 minutes
    // away, ahead of "Tea" at 4 p.m. with 390.
    EXPECT_EQ(form.rows()[0].columns[0], "Alarm # 2");
    EXPECT_EQ(form.rows()[0].columns[1], "5");
}

TEST(AlarmMessage, ShowsTheMessageAndWhenItWentOff) {
    // The time is given as year, month, day, hour, minute, second in 24-hour form. The seconds are
    // dropped, and day, hour and minute are padded to two digits.
    EXPECT_EQ(alarmMessage("Go to Airport", {2026, 12, 18, 9, 5, 40}),
              (AlarmMessage{"Go to Airport", "Friday, December 18, 2026  09:05 AM"}));
    // The two ends of the 12-hour clock: hour 0 must print as 12 AM and hour 12 as 12 PM, neither
    // as 00.
    EXPECT_EQ(alarmMessage("x", {2027, 3, 1, 0, 0, 0}).dateLine,
              "Monday, March 01, 2027  12:00 AM");
    EXPECT_EQ(alarmMessage("x", {2027, 3, 1, 12, 30, 0}).dateLine,
              "Monday, March 01, 2027  12:30 PM");
}

TEST(ScheduleDialogsOfTheController, ScheduleLaunchOpensTheDialogOrCancelsAtOnce) {
    ControllerFixture f;
    f.start("TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Tools\r\n");
    AppState& state = f.state();
    const Services services{f.shell, f.clock, f.ui};
    state.model.placeButton(-1, 3,
                            LaunchButton::create(services, "Shell", test::shellProgram, "", 0, 1));
    // The right click chooses the slot that both commands below act on; there is no second click
    // before the second one.
    f.controller.slotRightClicked(3);
    bool modal = false;
    f.window.script<ScheduleForm>([&](ScheduleForm& form) {
        // Kept in a variable because the flag is true only while the dialog runs and has to be
        // compared after execute has returned.
        modal = state.modalDialogOpen;
        EXPECT_EQ(form.mode(), ScheduleMode::Launch);
        form.selectKind(ScheduleKind::Daily);
        form.fields().hour = "10";
        form.fields().minute = "00";
        EXPECT_EQ(form.schedule(), ScheduleForm::Field::None);
    });
    f.controller.execute(33011);
    EXPECT_EQ(f.window.dialogs, Names{"schedule"});
    EXPECT_TRUE(modal);
    EXPECT_FALSE(state.modalDialogOpen);
    ASSERT_NE(state.model.buttonAt(-1, 3)->schedule(), nullptr);

    // The same command on a button that now has a schedule deletes it without asking: the count of
    // dialogs stays at one, and the deletion can be undone.
    f.controller.execute(33011);
    EXPECT_EQ(f.window.dialogs, Names{"schedule"});
    EXPECT_EQ(state.model.buttonAt(-1, 3)->schedule(), nullptr);
    EXPECT_EQ(state.undoLog.newest()->description, "Delete Button Schedule");
}

TEST(ScheduleDialogsOfTheController, TheTickRefillsTheOpenListAndAnEditFromItDoesToo) {
    ControllerFixture f;
    f.start("TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Tools\r\n");
    AppState& state = f.state();
    auto alarm = std::make_unique<AlarmEntry>();
    alarm->kind = ScheduleKind::Daily;
    alarm->hour = 10;
    alarm->message = "Call back";
    state.alarms.add(std::move(alarm));
    std::vector<std::string> minutes;
    // Both scripts are set before showAlarms, because the click on a row inside the list's script
    // opens this dialog while the list is still up.
    f.window.script<ScheduleForm>([&](ScheduleForm& form) {
        EXPECT_EQ(form.mode(), ScheduleMode::Alarm);
        form.cancelEntry();
    });
    f.window.script<ScheduleListForm>([&](ScheduleListForm& list) {
        EXPECT_EQ(list.mode(), ScheduleMode::Alarm);
        minutes.push_back(list.rows().at(0).columns[1]);
        // One minute later the tick alone must bring the open list from 30 to 29. The rows are
        // read from the form again each time, since a refill renews them.
        f.clock.time.minute = 31;
        f.controller.clockTicked();
        minutes.push_back(list.rows().at(0).columns[1]);
        list.clickRow(0);
        // This last entry is a row count, not minutes: cancelling the only alarm leaves 0 rows.
        minutes.push_back(std::to_string(list.rows().size()));
    });
    f.controller.showAlarms();
    EXPECT_EQ(minutes, (Names{"30", "29", "0"}));
    // The registration ends with the dialog, so a later tick finds no list to refill.
    EXPECT_EQ(state.openScheduleList, nullptr);
    EXPECT_EQ(state.alarms.count(), 0);

    f.window.script<ScheduleListForm>(
        [&](ScheduleListForm& list) { EXPECT_EQ(list.mode(), ScheduleMode::Launch); });
    f.controller.showLaunchSchedule();
    EXPECT_EQ(f.window.dialogs, (Names{"schedule list", "schedule", "schedule list"}));
}

} // namespace
} // namespace tarvo::test
