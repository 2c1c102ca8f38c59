#include "edit/undo.hpp"
#include "platform/system_clock.hpp"
#include "schedule/minute_work.hpp"
#include "support/fakes.hpp"
#include "support/schedules.hpp"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace tarvo {
namespace {

using Launch = std::pair<int, int>;
using test::scheduleAt;

std::unique_ptr<LaunchSchedule> onDay(int month, int day, int year, int hour, int minute, bool am) {
    auto s = scheduleAt(ScheduleKind::One_Time, hour, minute, am);
    s->month = month;
    s->day = day;
    s->year = year;
    return s;
}

std::unique_ptr<AlarmEntry> alarm(std::string message, const LaunchSchedule& when) {
    auto a = std::make_unique<AlarmEntry>();
    static_cast<LaunchSchedule&>(*a) = when;
    a->message = std::move(message);
    return a;
}

// A program folder with its state, the minute's work on it, and what the
// work asked of the program.
struct Scene {
    test::Fixture f;
    std::vector<Launch> launches;
    std::vector<std::string> alarms;
    std::vector<std::string> sounds;
    int saves = 0;
    int listRefills = 0;
    int indicatorRebuilds = 0;
    std::function<void(const std::string&)> onAlarm;
    std::unique_ptr<MinuteWork> work;

    MinuteHooks hooks() {
        MinuteHooks h;
        h.launch = [this](int c, int s) { launches.emplace_back(c, s); };
        h.raiseAlarm = [this](const std::string& text) {
            alarms.push_back(text);
            EXPECT_TRUE(f.state.modalDialogOpen) << text;
            if (onAlarm) {
                onAlarm(text);
            }
        };
        h.save = [this] { ++saves; };
        h.playSound = [this](std::string_view name) { sounds.emplace_back(name); };
        h.refreshScheduleList = [this] { ++listRefills; };
        h.rebuildIndicators = [this] { ++indicatorRebuilds; };
        return h;
    }

    // The program starts at that time.
    void startAt(const LocalTime& t) {
        f.clock.time = t;
        work = std::make_unique<MinuteWork>(f.state, f.clock, hooks());
    }
    void tickAt(const LocalTime& t) {
        f.clock.time = t;
        work->tick();
    }
    LaunchButton* button(int category, int slot, std::unique_ptr<LaunchSchedule> s) {
        while (f.state.model.categoryCount() <= category) {
            f.state.model.newCategory(-1, "C" + std::to_string(f.state.model.categoryCount()));
        }
        LaunchButton* b = f.state.model.placeButton(
            category, slot, LaunchButton::create(f.services, "Shell", "/bin/sh", "", 0));
        b->setSchedule(std::move(s));
        return b;
    }
    void addAlarm(std::string message, std::unique_ptr<LaunchSchedule> when) {
        f.state.alarms.add(alarm(std::move(message), *when));
    }
    std::vector<std::string> alarmMessages() const {
        std::vector<std::string> messages;
        for (int i = 0; i < f.state.alarms.count(); ++i) {
            messages.push_back(f.state.alarms.at(i)->message);
        }
        return messages;
    }
};

const std::string callLate = "Call\r\n\r\nThis alarm was due at 8:15 AM on 12/18/2026.";

// Friday, 18 December 2026: a daily and a one-time launch at 8:15 a.m. in
// the first category, a weekly Friday 8:16 a.m. launch in the second, a
// daily alarm and a one-time alarm at 8:15 a.m. The program started at 8:10.
TEST(MinuteWork, WhatATickBringsByTimeAndState) {
    struct Case {
        const char* name;
        LocalTime time;
        bool switchOn;
        bool chimes;
        std::vector<Launch> launches;
        std::vector<std::string> alarms;
        std::vector<std::string> sounds;
        int saves;
        bool oneTimeLaunchLeft;
        std::vector<std::string> alarmsLeft;
    };
    const Case cases[] = {
        {"a minute before",
         {2026, 12, 18, 8, 14, 0},
         true,
         true,
         {},
         {},
         {},
         0,
         true,
         {"Stand up", "Call"}},
        {"on the minute",
         {2026, 12, 18, 8, 15, 0},
         true,
         true,
         {{0, 0}, {0, 1}},
         {"Stand up", "Call"},
         {"Chime (1/4 hr.)", "Alarm Clock", "Alarm Clock"},
         1,
         false,
         {"Stand up"}},
        {"late in the minute, no chimes",
         {2026, 12, 18, 8, 15, 42},
         true,
         false,
         {{0, 0}, {0, 1}},
         {"Stand up", "Call"},
         {"Alarm Clock", "Alarm Clock"},
         1,
         false,
         {"Stand up"}},
        {"launches switched off",
         {2026, 12, 18, 8, 15, 0},
         false,
         false,
         {},
         {"Stand up", "Call"},
         {"Alarm Clock", "Alarm Clock"},
         1,
         true,
         {"Stand up"}},
        // The 8:15 tick never came: the one-time launch still goes, the
        // one-time alarm comes late, the daily ones wait for tomorrow.
        {"the minute skipped",
         {2026, 12, 18, 8, 16, 0},
         true,
         false,
         {{0, 1}, {1, 5}},
         {callLate},
         {"Alarm Clock"},
         1,
         false,
         {"Stand up"}},
        {"after a suspend",
         {2026, 12, 18, 10, 30, 0},
         true,
         true,
         {},
         {callLate},
         {"Chime (1/2 hr.)", "Alarm Clock"},
         1,
         true,
         {"Stand up"}},
        {"on the hour",
         {2026, 12, 18, 9, 0, 0},
         true,
         true,
         {},
         {callLate},
         {"Chime (1 hr.)", "Alarm Clock"},
         1,
         true,
         {"Stand up"}},
        {"the next day, a Saturday",
         {2026, 12, 19, 8, 15, 0},
         true,
         false,
         {{0, 0}},
         {"Stand up", callLate},
         {"Alarm Clock", "Alarm Clock"},
         1,
         true,
         {"Stand up"}},
    };
    for (const Case& c : cases) {
        Scene s;
        s.button(0, 0, scheduleAt(ScheduleKind::Daily, 8, 15, true));
        LaunchButton* once = s.button(0, 1, onDay(12, 18, 2026, 8, 15, true));
        auto weekly = scheduleAt(ScheduleKind::Weekly, 8, 16, true);
        weekly->weekday = 6;
        s.button(1, 5, std::move(weekly));
        s.addAlarm("Stand up", scheduleAt(ScheduleKind::Daily, 8, 15, true));
        s.addAlarm("Call", onDay(12, 18, 2026, 8, 15, true));
        s.f.state.settings.EnableScheduledLaunches = c.switchOn;
        s.f.state.settings.PlayChimes = c.chimes;
        s.startAt({2026, 12, 18, 8, 10, 30});
        s.f.state.model.setModified(false);

        s.tickAt(c.time);
        EXPECT_EQ(s.launches, c.launches) << c.name;
        EXPECT_EQ(s.alarms, c.alarms) << c.name;
        EXPECT_EQ(s.sounds, c.sounds) << c.name;
        EXPECT_EQ(s.saves, c.saves) << c.name;
        EXPECT_EQ(once->schedule() != nullptr, c.oneTimeLaunchLeft) << c.name;
        EXPECT_EQ(s.alarmMessages(), c.alarmsLeft) << c.name;
        // A used-up one-time launch is a change to save; the alarm's save
        // is the program's, not counted here.
        EXPECT_EQ(s.f.state.model.modified(), !c.oneTimeLaunchLeft) << c.name;
        EXPECT_EQ(s.indicatorRebuilds, 1) << c.name;
        EXPECT_EQ(s.listRefills, 1) << c.name;
        EXPECT_FALSE(s.f.state.modalDialogOpen) << c.name;
    }
}

// The minute's work is done once per minute of the wall clock, not once per
// tick, and not for the minute the program started in.
TEST(MinuteWork, EachMinuteIsWorkedOnce) {
    Scene s;
    s.button(0, 0, scheduleAt(ScheduleKind::Daily, 8, 15, true));
    s.button(0, 1, scheduleAt(ScheduleKind::Daily, 8, 16, true));
    s.startAt({2026, 12, 18, 8, 15, 20});
    s.tickAt({2026, 12, 18, 8, 15, 59});
    EXPECT_TRUE(s.launches.empty());
    EXPECT_EQ(s.indicatorRebuilds, 0);
    s.tickAt({2026, 12, 18, 8, 16, 0});
    s.tickAt({2026, 12, 18, 8, 16, 0});
    s.tickAt({2026, 12, 18, 8, 16, 31});
    EXPECT_EQ(s.launches, (std::vector<Launch>{{0, 1}}));
    // Nothing is worked while a configuration is being read or written.
    s.f.state.loadingConfiguration = true;
    s.tickAt({2026, 12, 19, 8, 15, 0});
    s.f.state.loadingConfiguration = false;
    EXPECT_EQ(s.launches, (std::vector<Launch>{{0, 1}}));
    s.tickAt({2026, 12, 19, 8, 15, 1});
    EXPECT_EQ(s.launches, (std::vector<Launch>{{0, 1}, {0, 0}}));

    // The clock turned back an hour shows 8:15 again: not launched twice;
    // the minutes after those already worked are.
    s.tickAt({2026, 12, 19, 7, 16, 0});
    s.tickAt({2026, 12, 19, 8, 15, 0});
    s.tickAt({2026, 12, 19, 8, 16, 0});
    EXPECT_EQ(s.launches, (std::vector<Launch>{{0, 1}, {0, 0}, {0, 1}}));
    // A clock put back by days works its minutes again.
    s.tickAt({2026, 12, 18, 8, 15, 0});
    EXPECT_EQ(s.launches, (std::vector<Launch>{{0, 1}, {0, 0}, {0, 1}, {0, 0}}));
}

// A tick that comes while an alarm message is open raises what is due in
// its own minute, not the alarm being shown; the one shown is removed when
// it is dismissed, by the entry, wherever it then stands.
TEST(MinuteWork, ATickInsideAnAlarmMessage) {
    Scene s;
    s.addAlarm("First", onDay(12, 18, 2026, 8, 15, true));
    s.addAlarm("Daily", scheduleAt(ScheduleKind::Daily, 8, 15, true));
    s.addAlarm("Second", onDay(12, 18, 2026, 8, 16, true));
    s.startAt({2026, 12, 18, 8, 0, 0});
    int savesInside = -1;
    s.onAlarm = [&](const std::string& text) {
        if (text == "First") {
            s.tickAt({2026, 12, 18, 8, 16, 0});
            savesInside = s.saves;
            EXPECT_TRUE(s.f.state.modalDialogOpen);
        }
    };
    s.tickAt({2026, 12, 18, 8, 15, 0});
    EXPECT_EQ(s.alarms, (std::vector<std::string>{"First", "Second", "Daily"}));
    EXPECT_EQ(savesInside, 1);
    EXPECT_EQ(s.saves, 2);
    EXPECT_EQ(s.alarmMessages(), std::vector<std::string>{"Daily"});
    EXPECT_FALSE(s.f.state.modalDialogOpen);
    // Not raised again, late or otherwise, once it is gone.
    s.tickAt({2026, 12, 18, 8, 17, 0});
    EXPECT_EQ(s.alarms.size(), 3u);
}

TEST(MinuteWork, TheDismissedAlarmIsRemovedByItsEntry) {
    Scene s;
    s.addAlarm("Other", scheduleAt(ScheduleKind::Daily, 9, 0, true));
    s.addAlarm("Shown", onDay(12, 18, 2026, 8, 15, true));
    s.addAlarm("Stays", scheduleAt(ScheduleKind::Daily, 10, 0, true));
    s.startAt({2026, 12, 18, 8, 0, 0});
    // The user deletes an earlier alarm while the message is open.
    s.onAlarm = [&](const std::string&) { s.f.state.alarms.removeAt(0); };
    s.tickAt({2026, 12, 18, 8, 15, 0});
    EXPECT_EQ(s.alarmMessages(), std::vector<std::string>{"Stays"});
    EXPECT_EQ(s.saves, 1);
}

// Two one-time alarms of one minute: both raised, both gone, one save; a
// late one-time alarm of an earlier day says when it was due.
TEST(MinuteWork, OneTimeAlarmsAreRaisedOnTimeOrLateAndThenRemoved) {
    Scene s;
    s.addAlarm("A", onDay(12, 18, 2026, 8, 15, true));
    s.addAlarm("B", onDay(12, 18, 2026, 8, 15, true));
    s.addAlarm("Old", onDay(1, 5, 2026, 12, 5, false));
    s.startAt({2026, 12, 18, 8, 0, 0});
    s.tickAt({2026, 12, 18, 8, 15, 0});
    EXPECT_EQ(s.alarms, (std::vector<std::string>{
                            "A", "B", "Old\r\n\r\nThis alarm was due at 12:05 PM on 01/05/2026."}));
    EXPECT_EQ(s.f.state.alarms.count(), 0);
    EXPECT_EQ(s.saves, 1);
}

// After a load: the one-time alarms whose time has come or gone are raised
// at once (on time in the load's own minute, late before it), removed and
// saved; recurring alarms are not caught up.
TEST(MinuteWork, PassedAlarmsAreRaisedAfterALoad) {
    Scene s;
    s.startAt({2026, 12, 18, 8, 15, 30});
    s.addAlarm("Now", onDay(12, 18, 2026, 8, 15, true));
    s.addAlarm("Daily", scheduleAt(ScheduleKind::Daily, 8, 15, true));
    s.addAlarm("Yesterday", onDay(12, 17, 2026, 11, 0, false));
    s.addAlarm("Tomorrow", onDay(12, 19, 2026, 8, 15, true));
    s.work->raisePassedAlarms();
    EXPECT_EQ(s.alarms,
              (std::vector<std::string>{
                  "Now", "Yesterday\r\n\r\nThis alarm was due at 11:00 PM on 12/17/2026."}));
    EXPECT_EQ(s.sounds, (std::vector<std::string>{"Alarm Clock", "Alarm Clock"}));
    EXPECT_EQ(s.alarmMessages(), (std::vector<std::string>{"Daily", "Tomorrow"}));
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.indicatorRebuilds, 1);
    // Nothing left to raise: nothing happens.
    s.work->raisePassedAlarms();
    EXPECT_EQ(s.alarms.size(), 2u);
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.indicatorRebuilds, 1);
}

// A one-time launch whose minute comes while the switch is off is not
// launched; turning the switch on deletes it, and leaves the others.
TEST(MinuteWork, TheScheduledLaunchSwitchPurgesWhenTurnedOn) {
    Scene s;
    LaunchButton* once = s.button(0, 0, onDay(12, 18, 2026, 8, 15, true));
    LaunchButton* later = s.button(0, 1, onDay(12, 18, 2026, 9, 0, true));
    LaunchButton* daily = s.button(0, 2, scheduleAt(ScheduleKind::Daily, 8, 15, true));
    s.startAt({2026, 12, 18, 8, 0, 0});
    s.work->toggleScheduledLaunches();
    EXPECT_FALSE(s.f.state.settings.EnableScheduledLaunches);
    EXPECT_EQ(s.listRefills, 0);
    s.tickAt({2026, 12, 18, 8, 15, 0});
    s.tickAt({2026, 12, 18, 8, 16, 0});
    EXPECT_TRUE(s.launches.empty());
    ASSERT_NE(once->schedule(), nullptr);

    s.f.state.model.setModified(false);
    s.f.clock.time = {2026, 12, 18, 8, 20, 0};
    s.work->toggleScheduledLaunches();
    EXPECT_TRUE(s.f.state.settings.EnableScheduledLaunches);
    EXPECT_EQ(once->schedule(), nullptr);
    EXPECT_NE(later->schedule(), nullptr);
    EXPECT_NE(daily->schedule(), nullptr);
    EXPECT_TRUE(s.f.state.model.modified());
    EXPECT_EQ(s.listRefills, 3); // two ticks, then the switch
    EXPECT_TRUE(s.launches.empty());
}

TEST(MinuteWork, DeletingAllButtonSchedulesIsOneChangeToUndo) {
    Scene s;
    s.startAt({2026, 12, 18, 8, 0, 0});
    s.f.state.undoLog.restart();
    // Nothing to delete: nothing happens.
    s.f.state.model.newCategory(-1, "A");
    s.f.state.model.placeButton(0, 3, LaunchButton::create(s.f.services, "x", "/bin/sh", "", 0));
    s.f.state.model.setModified(false);
    s.work->deleteAllButtonSchedules();
    EXPECT_TRUE(s.f.state.undoLog.empty());
    EXPECT_FALSE(s.f.state.model.modified());

    s.button(0, 7, scheduleAt(ScheduleKind::Daily, 8, 15, true));
    s.button(2, 1, onDay(12, 24, 2026, 6, 0, false));
    s.work->deleteAllButtonSchedules();
    EXPECT_FALSE(anyButtonSchedule(s.f.state));
    EXPECT_TRUE(s.f.state.model.modified());
    EXPECT_EQ(s.indicatorRebuilds, 1);
    ASSERT_EQ(s.f.state.undoLog.size(), 1);
    const UndoRecord& record = *s.f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Delete all Button Schedules");
    ASSERT_EQ(record.steps.size(), 2u);
    for (const UndoStep& step : record.steps) {
        EXPECT_EQ(stepKindName(step.kind), "Delete Button Schedule");
    }
    EXPECT_EQ(record.steps[0].category, 0);
    EXPECT_EQ(record.steps[1].category, 2);

    undoChange(s.f.state, record);
    ASSERT_NE(s.f.state.model.buttonAt(0, 7)->schedule(), nullptr);
    ASSERT_NE(s.f.state.model.buttonAt(2, 1)->schedule(), nullptr);
    EXPECT_EQ(s.f.state.model.buttonAt(2, 1)->schedule()->day, 24);
    EXPECT_EQ(s.f.state.model.buttonAt(0, 3)->schedule(), nullptr);
}

TEST(MinuteWork, DeletingAllAlarms) {
    Scene s;
    s.startAt({2026, 12, 18, 8, 0, 0});
    s.f.state.model.setModified(false);
    s.work->deleteAllAlarms();
    EXPECT_FALSE(s.f.state.model.modified());
    EXPECT_EQ(s.indicatorRebuilds, 0);
    s.addAlarm("a", scheduleAt(ScheduleKind::Daily, 8, 15, true));
    s.addAlarm("b", onDay(12, 24, 2026, 6, 0, false));
    s.work->deleteAllAlarms();
    EXPECT_FALSE(anyAlarm(s.f.state));
    EXPECT_EQ(alarmCount(s.f.state), 0);
    EXPECT_TRUE(s.f.state.model.modified());
    EXPECT_EQ(s.indicatorRebuilds, 1);
}

TEST(MinuteWork, AlarmDueWithin) {
    test::Fixture f;
    const LocalTime now{2026, 12, 18, 9, 30, 45};
    EXPECT_FALSE(alarmDueWithin(f.state, now, 5));
    f.state.alarms.add(alarm("soon", *scheduleAt(ScheduleKind::Daily, 9, 35, true)));
    EXPECT_TRUE(alarmDueWithin(f.state, now, 5));
    EXPECT_FALSE(alarmDueWithin(f.state, now, 4));
    // A one-time alarm already passed counts as due.
    f.state.alarms.add(alarm("gone", *onDay(12, 18, 2026, 9, 0, true)));
    EXPECT_TRUE(alarmDueWithin(f.state, now, -30));
    EXPECT_FALSE(alarmDueWithin(f.state, now, -31));
    EXPECT_TRUE(anyAlarm(f.state));
    EXPECT_EQ(alarmCount(f.state), 2);
}

TEST(MinuteWork, AnyScheduleAnyAlarmAndDueSoon) {
    test::FakeClock clock; // 9:30 a.m.
    AppState state("/");
    LaunchModel& model = state.model;
    model.newCategory(0, "One");
    model.newCategory(1, "Two");
    model.placeButton(1, 40, std::make_unique<LaunchButton>());
    EXPECT_FALSE(anyButtonSchedule(state));
    model.buttonAt(1, 40)->setSchedule(std::make_unique<LaunchSchedule>());
    EXPECT_TRUE(anyButtonSchedule(state)) << "in another category than the current one";

    AlarmTable& alarms = state.alarms;
    EXPECT_FALSE(anyAlarm(state));
    EXPECT_FALSE(alarmDueWithin(state, clock.now(), 5));
    auto alarm = std::make_unique<AlarmEntry>();
    alarm->kind = ScheduleKind::Daily;
    alarm->hour = 9;
    alarm->minute = 36;
    alarms.add(std::move(alarm));
    EXPECT_TRUE(anyAlarm(state));
    EXPECT_FALSE(alarmDueWithin(state, clock.now(), 5));
    clock.time.minute = 31;
    EXPECT_TRUE(alarmDueWithin(state, clock.now(), 5));
    clock.time.minute = 37;
    EXPECT_FALSE(alarmDueWithin(state, clock.now(), 5)) << "due again tomorrow";

    // A one-time alarm whose minute has passed counts as due.
    auto passed = std::make_unique<AlarmEntry>();
    passed->kind = ScheduleKind::One_Time;
    passed->month = 12;
    passed->day = 18;
    passed->year = 2026;
    passed->hour = 8;
    alarms.add(std::move(passed));
    EXPECT_TRUE(alarmDueWithin(state, clock.now(), 5));
}

// The machine's clock across the changes of daylight-saving time, minute by
// real minute: a daily 8:15 a.m. launch goes once, when the wall clock says
// 8:15, and a 1:30 a.m. one goes once on the night the clocks go back and
// 1:30 comes twice.
TEST(MinuteWork, DaylightSavingDaysLaunchByTheWallClock) {
    struct Day {
        const char* zone;
        int year, month, day;
        // The instant the day's walk starts: its local midnight, in UTC.
        std::time_t midnight;
        // What the wall clock reads an hour and a half, and three hours, later.
        LocalTime at90, at180;
    } days[] = {
        // Clocks forward at 2:00 CET, back at 3:00 CEST; forward at 2:00
        // EST, back at 2:00 EDT.
        {"Europe/Berlin", 2026, 3, 29, 1774738800, {2026, 3, 29, 1, 30, 0}, {2026, 3, 29, 4, 0, 0}},
        {"Europe/Berlin",
         2026,
         10,
         25,
         1792879200,
         {2026, 10, 25, 1, 30, 0},
         {2026, 10, 25, 2, 0, 0}},
        {"America/New_York", 2026, 3, 8, 1772946000, {2026, 3, 8, 1, 30, 0}, {2026, 3, 8, 4, 0, 0}},
        {"America/New_York",
         2026,
         11,
         1,
         1793505600,
         {2026, 11, 1, 1, 30, 0},
         {2026, 11, 1, 2, 0, 0}},
    };
#if defined(_WIN32)
    // The C runtime knows no zones by name, and gets the rules of its own
    // TZ forms wrong: the walk is on the machine's time zone (under Wine the
    // one the host's TZ names: the suite runs it once for each zone), and
    // walks the days of that zone alone.
    const test::ScopedVariable noVariable("TZ", nullptr);
    tzset();
    int walked = 0;
#endif
    for (const Day& d : days) {
#if defined(_WIN32)
        if (SystemClock::localTimeAt(d.midnight) != LocalTime{d.year, d.month, d.day, 0, 0, 0}) {
            continue; // another zone's day
        }
        ++walked;
#else
        const test::ScopedVariable zone("TZ", d.zone);
        tzset();
        ASSERT_EQ(SystemClock::localTimeAt(d.midnight),
                  (LocalTime{d.year, d.month, d.day, 0, 0, 0}))
            << d.zone << ": no time zone data?";
#endif
        EXPECT_EQ(SystemClock::localTimeAt(d.midnight + 90 * 60), d.at90) << d.zone;
        EXPECT_EQ(SystemClock::localTimeAt(d.midnight + 180 * 60), d.at180) << d.zone;

        Scene scene;
        scene.button(0, 0, scheduleAt(ScheduleKind::Daily, 8, 15, true));
        scene.button(0, 1, scheduleAt(ScheduleKind::Daily, 1, 30, true));
        scene.startAt(SystemClock::localTimeAt(d.midnight - 60));
        std::vector<LocalTime> launchedAt;
        for (std::time_t t = d.midnight; t < d.midnight + 12 * 3600; t += 60) {
            const std::size_t before = scene.launches.size();
            scene.tickAt(SystemClock::localTimeAt(t));
            for (std::size_t i = before; i < scene.launches.size(); ++i) {
                launchedAt.push_back(scene.f.clock.time);
            }
        }
        EXPECT_EQ(launchedAt, (std::vector<LocalTime>{{d.year, d.month, d.day, 1, 30, 0},
                                                      {d.year, d.month, d.day, 8, 15, 0}}))
            << d.zone << " " << d.month << "/" << d.day;
    }
    tzset();
#if defined(_WIN32)
    if (walked == 0) {
        GTEST_SKIP() << "the machine's time zone is neither Europe/Berlin's nor America/New_York's "
                        "(the suite walks each in a run of its own)";
    }
#endif
}

} // namespace
} // namespace tarvo
