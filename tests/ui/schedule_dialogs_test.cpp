// The schedule dialogs, offscreen, wired to their rules: filling in and
// setting an entry, a refused field selected, the calendar, the list and
// its clicks, the alarm's window; and the button menu's item opening the
// schedule dialog in the running program.

#include "app/ui/main_frame.hpp"
#include "platform/help.hpp"
#include "schedule/minute_work.hpp"
#include "schedule/ui/schedule_dialogs.hpp"
#include "state/commands.hpp"
#include "support/fakes.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

using tarvo::test::pushButton;
using tarvo::test::Steps;

// Looks through the whole tree of children, not just the direct ones, by object name and type. It
// gives null when the name is unknown or belongs to a widget of another class, and the tests use
// the result unchecked, so an object renamed in a dialog has to be renamed here too.
template <typename T> T* child(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QString::fromLatin1(name));
}

// Every control explains itself on F1, by its own text or its group's.
void checkPopupHelp(QWidget& dialog) {
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        // Only what the user can operate has to be explained; labels and frames are passed over.
        // The search goes down into compound widgets, so the buttons inside a calendar are looked
        // at as well and are covered by the calendar's own text.
        const bool isControl =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
            qobject_cast<QTreeWidget*>(control) || qobject_cast<QCalendarWidget*>(control) ||
            qobject_cast<QPlainTextEdit*>(control);
        // A child that is a window of its own, such as a popup menu, belongs to the dialog's tree
        // but not to its face, so it is left out.
        if (!isControl || control->window() != &dialog) {
            continue;
        }
        // The walk starts at the control and goes up through its parents, stopping at the first
        // text found. It ends before the dialog itself: a text set on the dialog would cover
        // everything and so does not count.
        bool explained = false;
        for (QWidget* w = control; w && w != &dialog && !explained; w = w->parentWidget()) {
            explained = !w->whatsThis().isEmpty();
        }
        // A failed check returns from this helper only; it marks the running test as failed and
        // names the control by object name and class, which helps when a control has no name.
        QVERIFY2(explained, qPrintable(control->objectName() + QLatin1Char(' ') +
                                       QString::fromLatin1(control->metaObject()->className())));
    }
}

// Keeps the topics asked for.
struct RecordingHelp final : tarvo::Help {
    // The contents page is kept as topic 0, so comparing the whole list of topics also shows that
    // a Help button did not ask for the contents instead.
    void showContents() override { topics.push_back(0); }
    void showTopic(int context) override { topics.push_back(context); }
    std::vector<int> topics;
};

// The clock stands at Friday 12/18/2026 9:30:15 a.m.
struct Model : tarvo::test::Fixture {
    // Both members hold on to the state and the clock of the base class, which is built before
    // them and destroyed after them.
    tarvo::ActionSounds sounds{state, nullptr};
    tarvo::MinuteWork work{state, clock, {}};
    // One category at index 0 with Editor in slot 2 and Mail in slot 5; the tests find the buttons
    // by these numbers.
    Model() {
        state.model.newCategory(-1, "Tools");
        state.model.setCurrentCategoryIndex(0);
        state.model.placeButton(
            0, 2, tarvo::LaunchButton::create(services, "Editor", "/bin/sh", "", 0, 1));
        state.model.placeButton(0, 5,
                                tarvo::LaunchButton::create(services, "Mail", "/bin/sh", "", 0, 1));
        // Placing the buttons is a change like any other. The undo log and the modified mark are
        // reset last, so that a test counts only what it did itself.
        state.undoLog.restart();
        state.model.setModified(false);
    }
};

} // namespace

// Most tests build one dialog on a Model, whose fake Ui answers message boxes at once, and read
// the result from the state. The two at the end run the whole program and reach the dialogs
// through its menus and commands.
class ScheduleDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one entry through its life: the kind chosen, a refused attempt, the entry made, its
    // fields locked, the entry cancelled. Each part starts from the fields as the one before left
    // them.
    void fillsInAndSchedulesALaunch() {
        Model m;
        // The dialog works on this form, and the form on the model, so they are declared in that
        // order and go away in reverse.
        tarvo::ScheduleForm form =
            tarvo::ScheduleForm::forLaunch(m.state, m.services, m.sounds, 0, 2);
        RecordingHelp help;
        tarvo::CScheduleDlg dialog(form, nullptr, &help, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Schedule an Application Launch"));
        pushButton(dialog, QStringLiteral("&Help"))->click();
        QCOMPARE(help.topics, std::vector<int>{0x10000 + 32817});
        auto* name = child<QLineEdit>(dialog, "name");
        QCOMPARE(name->text(), QStringLiteral("Editor"));
        QVERIFY(name->isReadOnly());
        QCOMPARE(child<QLineEdit>(dialog, "year")->text(), QStringLiteral("2026"));
        QVERIFY(child<QRadioButton>(dialog, "oneTime")->isChecked());
        // A one-time launch is given by its date, so the weekday and last-day choices are off
        // until another kind is picked.
        QVERIFY(!child<QRadioButton>(dialog, "Mon")->isEnabled());
        QVERIFY(!child<QCheckBox>(dialog, "lastDay")->isEnabled());

        // Weekly turns this round: the weekdays come on, the month goes off and the year that was
        // filled in is emptied.
        child<QRadioButton>(dialog, "weekly")->click();
        QVERIFY(child<QRadioButton>(dialog, "Mon")->isEnabled());
        QVERIFY(!child<QLineEdit>(dialog, "month")->isEnabled());
        QCOMPARE(child<QLineEdit>(dialog, "year")->text(), QString());
        child<QRadioButton>(dialog, "Mon")->click();
        child<QRadioButton>(dialog, "pm")->click();

        // A refused minute is selected, blanked when it read as nothing.
        QTest::keyClicks(child<QLineEdit>(dialog, "hour"), QStringLiteral("7"));
        // Only the hour is filled in so far, so this first click has to be refused because of the
        // minute.
        auto* schedule = child<QPushButton>(dialog, "schedule");
        QCOMPARE(schedule->text(), QStringLiteral("Schedule"));
        schedule->click();
        QCOMPARE(m.ui.shown.size(), std::size_t(1));
        QCOMPARE(m.ui.shown[0].message.text,
                 std::string("Please enter a number between 0 and 59 for the minute"));
        auto* minute = child<QLineEdit>(dialog, "minute");
        // The field holds blanks rather than nothing, because an empty field would have no text to
        // show as selected.
        QCOMPARE(minute->text(), QStringLiteral("         "));
        QCOMPARE(minute->selectedText(), minute->text());
        // This asks for the dialog's own focus child, which is known even when the window is not
        // the active one; the test waited only for it to be exposed.
        QCOMPARE(dialog.focusWidget(), minute);

        // Emptied first, so that the digits do not depend on the blanks still being selected.
        minute->clear();
        QTest::keyClicks(minute, QStringLiteral("45"));
        schedule->click();
        const tarvo::LaunchSchedule* made = m.state.model.buttonAt(0, 2)->schedule();
        QVERIFY(made);
        QCOMPARE(made->kind, tarvo::ScheduleKind::Weekly);
        // The stored weekdays do not count as Qt's do: Monday is 2 here, while Qt::Monday is 1.
        QCOMPARE(made->weekday, 2);
        QCOMPARE(made->hour, 7);
        QCOMPARE(made->minute, 45);
        // The hour stays on the twelve-hour clock with the half of the day beside it: 7:45 p.m. is
        // kept as 7, 45 and not a.m., not as 19.
        QVERIFY(!made->isAm);
        QVERIFY(child<QCheckBox>(dialog, "scheduled")->isChecked());
        QVERIFY(!schedule->isEnabled());
        QVERIFY(child<QPushButton>(dialog, "cancelEntry")->isEnabled());
        QVERIFY(child<QLineEdit>(dialog, "hour")->isReadOnly());
        // While scheduled the radios keep the stored values.
        child<QRadioButton>(dialog, "daily")->click();
        QVERIFY(child<QRadioButton>(dialog, "weekly")->isChecked());
        child<QRadioButton>(dialog, "Fri")->click();
        QVERIFY(child<QRadioButton>(dialog, "Mon")->isChecked());
        // The box only reports whether an entry exists. A click on it is taken back; the entry
        // goes away through the cancel button.
        child<QCheckBox>(dialog, "scheduled")->click();
        QVERIFY(child<QCheckBox>(dialog, "scheduled")->isChecked());

        child<QPushButton>(dialog, "cancelEntry")->click();
        QVERIFY(!m.state.model.buttonAt(0, 2)->schedule());
        QVERIFY(schedule->isEnabled());
        // One step for making the entry and one for cancelling it. The refused minute and the
        // clicks that were taken back left no step behind.
        QCOMPARE(m.state.undoLog.size(), 2);
        checkPopupHelp(dialog);
    }

    // An alarm's form differs from a launch's: its name is the message, so it can be edited and is
    // offered already selected.
    void picksADateOnTheCalendarAndTakesTodayAndNow() {
        Model m;
        tarvo::ScheduleForm form = tarvo::ScheduleForm::forAlarm(m.state, m.services, m.sounds, 0);
        tarvo::CScheduleDlg dialog(form, nullptr, nullptr, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Set an Alarm"));
        auto* name = child<QLineEdit>(dialog, "name");
        QCOMPARE(name->text(), QStringLiteral("Alarm # 1"));
        QCOMPARE(name->selectedText(), name->text());
        QVERIFY(!name->isReadOnly());
        QCOMPARE(dialog.focusWidget(), name);
        // Typed without clearing the field: the selected proposal is replaced by the first key,
        // which is why the stored message below has no trace of it.
        QTest::keyClicks(name, QStringLiteral("Go to Airport"));

        pushButton(dialog, QStringLiteral("&Today"))->click();
        QCOMPARE(child<QLineEdit>(dialog, "month")->text(), QStringLiteral("12"));
        QCOMPARE(child<QLineEdit>(dialog, "day")->text(), QStringLiteral("18"));

        QDate openedOn;
        QString title;
        // Set up before the click that opens the calendar, because the click may not return until
        // the calendar is closed; the step then runs from inside the calendar's own loop.
        Steps steps({[&](QWidget* up) {
            title = up->windowTitle();
            auto* calendar = up->findChild<QCalendarWidget*>();
            QVERIFY(calendar);
            openedOn = calendar->selectedDate();
            // A date that differs from 12/18/2026 in month, day and year, so each of the three
            // fields has to be written again.
            calendar->setSelectedDate(QDate(2027, 2, 28));
            pushButton(*up, QStringLiteral("&OK"))->click();
        }});
        child<QToolButton>(dialog, "calendar")->click();
        QTRY_VERIFY(steps.done());
        QCOMPARE(title, QStringLiteral(" Select a Date"));
        QCOMPARE(openedOn, QDate(2026, 12, 18));
        QCOMPARE(child<QLineEdit>(dialog, "month")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLineEdit>(dialog, "day")->text(), QStringLiteral("28"));
        QCOMPARE(child<QLineEdit>(dialog, "year")->text(), QStringLiteral("2027"));

        pushButton(dialog, QStringLiteral("&Now"))->click();
        // Now takes 9:30 from the clock's 9:30:15; the seconds have no field.
        QCOMPARE(child<QLineEdit>(dialog, "hour")->text(), QStringLiteral("9"));
        QCOMPARE(child<QLineEdit>(dialog, "minute")->text(), QStringLiteral("30"));
        QVERIFY(child<QRadioButton>(dialog, "am")->isChecked());

        auto* set = child<QPushButton>(dialog, "schedule");
        QCOMPARE(set->text(), QStringLiteral("Set Alarm"));
        set->click();
        QCOMPARE(m.state.alarms.count(), 1);
        QCOMPARE(m.state.alarms.at(0)->message, std::string("Go to Airport"));
        // The year picked on the calendar is still there, so Now changed the time and left the
        // date alone.
        QCOMPARE(m.state.alarms.at(0)->year, 2027);
        QVERIFY(m.ui.shown.empty());
    }

    // Neither the form nor the dialog needs to be shown for this: the calendar starts on the
    // form's date, and Today moves both to the fake clock's day, not the machine's.
    void theCalendarDialogExplainsItsControls() {
        tarvo::test::FakeClock clock;
        tarvo::SelectDateForm form(clock, {2027, 5, 9});
        tarvo::CSelectDateDlg dialog(form, nullptr);
        auto* calendar = dialog.findChild<QCalendarWidget*>();
        QCOMPARE(calendar->selectedDate(), QDate(2027, 5, 9));
        pushButton(dialog, QStringLiteral("&Today"))->click();
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 18));
        QCOMPARE(form.accept(), (tarvo::CalendarDate{2026, 12, 18}));
        checkPopupHelp(dialog);
    }

    void listsRefillsAndOpensTheScheduleDialog() {
        Model m;
        for (int slot : {2, 5}) {
            auto daily = std::make_unique<tarvo::LaunchSchedule>();
            daily->kind = tarvo::ScheduleKind::Daily;
            // Editor in slot 2 is due at 11 and Mail in slot 5 at 10, so the order by time is the
            // reverse of the order by slot and the list shows which one it uses.
            daily->hour = slot == 2 ? 11 : 10;
            m.state.model.buttonAt(0, slot)->setSchedule(std::move(daily));
        }
        tarvo::ScheduleListForm form(m.state, m.services, m.sounds, m.work,
                                     tarvo::ScheduleMode::Launch);
        tarvo::CScheduleListDlg dialog(form, nullptr, nullptr);
        QStringList opened;
        // The form asks for the schedule dialog through this hook. The dialog built here is not
        // shown and runs no loop; it notes the entry's name and cancels the entry, so every row
        // clicked below also removes itself.
        form.runSchedule = [&](tarvo::ScheduleForm& schedule) {
            tarvo::CScheduleDlg shown(schedule, nullptr, nullptr, &dialog);
            opened.push_back(child<QLineEdit>(shown, "name")->text());
            child<QPushButton>(shown, "cancelEntry")->click();
        };
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Schedule of Applications to Launch"));
        auto* list = child<QTreeWidget>(dialog, "entries");
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("# Min."));
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Mail"));
        // From 9:30 to 10:00 is 30 minutes, the clock's 15 seconds not counted; at 9:40 the same
        // row says 20.
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("30"));
        QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("10:00 AM"));
        QCOMPARE(child<QLabel>(dialog, "note")->text(),
                 QStringLiteral("Left-click on an application name to display the scheduling "
                                "dialog."));

        // The tick refills the list.
        m.clock.time.minute = 40;
        form.refill();
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("20"));

        auto* first = child<QPushButton>(dialog, "first");
        QCOMPARE(first->text(), QStringLiteral("Disable"));
        first->click();
        QCOMPARE(first->text(), QStringLiteral("Enable"));
        QCOMPARE(child<QLabel>(dialog, "note")->text(),
                 QStringLiteral("Scheduled application launches are currently DISABLED!"));
        // Switched back on, so the rows are clicked with launches enabled.
        first->click();

        // The item is looked up again at each click, since a refill may have replaced it. The
        // click goes to the viewport, which receives an item view's mouse events and whose
        // coordinates visualItemRect uses.
        const auto clickRow = [&](int row) {
            QTreeWidgetItem* item = list->topLevelItem(row);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
        };
        clickRow(1);
        // Row 1 is Editor, the later of the two. Its entry is cancelled in the hook, which leaves
        // Mail as the only row.
        QTRY_COMPARE(opened, QStringList{QStringLiteral("Editor")});
        QCOMPARE(list->topLevelItemCount(), 1);
        QVERIFY(dialog.isVisible());
        // Cancelling the last one closes the list.
        clickRow(0);
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(opened, (QStringList{QStringLiteral("Editor"), QStringLiteral("Mail")}));
        checkPopupHelp(dialog);
    }

    // The dialog is not shown here; click() works on a hidden button as long as it is enabled.
    void clearsTheAlarmsAfterAsking() {
        Model m;
        auto alarm = std::make_unique<tarvo::AlarmEntry>();
        alarm->message = "Tea";
        alarm->kind = tarvo::ScheduleKind::Daily;
        m.state.alarms.add(std::move(alarm));
        tarvo::ScheduleListForm form(m.state, m.services, m.sounds, m.work,
                                     tarvo::ScheduleMode::Alarm);
        RecordingHelp help;
        tarvo::CScheduleListDlg dialog(form, &help, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Schedule of Alarms"));
        pushButton(dialog, QStringLiteral("&Help"))->click();
        QCOMPARE(help.topics, std::vector<int>{0x10000 + 32865});
        auto* list = child<QTreeWidget>(dialog, "entries");
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Alarm Message"));
        QCOMPARE(list->topLevelItemCount(), 1);
        auto* clear = pushButton(dialog, QStringLiteral("&Clear"));
        QVERIFY(clear->isEnabled());
        // The answer has to stand before the click, as the fake Ui gives it as soon as the
        // question comes.
        m.ui.answer = tarvo::MessageResult::Yes;
        clear->click();
        QCOMPARE(m.ui.shown.back().message.caption, std::string("Delete All Scheduled Alarms?"));
        QCOMPARE(list->topLevelItemCount(), 0);
        QVERIFY(!clear->isEnabled());
        // The same button has another task in each mode: it disables launches in the launch list
        // and makes a new alarm here.
        QCOMPARE(child<QPushButton>(dialog, "first")->text(), QStringLiteral("New Alarm"));
    }

    // Offscreen every window shown becomes active: that the keyboard stays
    // with the user's window is checked under a window manager
    // (tests/wm/alarm_window_wm_test.sh).
    void theAlarmAsksToStayAboveWithoutTakingTheKeyboard() {
        const tarvo::AlarmMessage message =
            tarvo::alarmMessage("Go to Airport", {2026, 12, 18, 9, 5, 0});
        tarvo::CAlarmMessageDlg dialog(message, nullptr);
        // These are read before show(): the dialog has to carry them from its construction, since
        // changing the window flags of a visible widget hides it.
        QVERIFY(dialog.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(dialog.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" TARVO Alarm Message"));
        QCOMPARE(child<QLabel>(dialog, "dateLine")->text(),
                 QStringLiteral("Friday, December 18, 2026  09:05 AM"));
        auto* text = child<QPlainTextEdit>(dialog, "message");
        QCOMPARE(text->toPlainText(), QStringLiteral("Go to Airport"));
        QVERIFY(text->isReadOnly());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        checkPopupHelp(dialog);
        pushButton(dialog, QStringLiteral("&OK"))->click();
        QVERIFY(!dialog.isVisible());
    }

    // The whole way on a clock the test sets: a button scheduled through its
    // menu and the dialog starts its program at its minute, and an alarm set
    // from the alarm list shows its message at its own.
    void aScheduledLaunchAndAnAlarmGoOffAtTheirMinute() {
        // Both folders, and the clock further down, are declared before the program, so they are
        // still there while it shuts down.
        QTemporaryDir profileHome;
        QTemporaryDir folder;
        const QString probe = folder.filePath(QStringLiteral("probe"));
        QVERIFY(QFile::copy(QStringLiteral(TARVO_PROBE), probe));
        QFile::setPermissions(probe, QFile::permissions(probe) | QFileDevice::ExeOwner);
        const QString probeOut = folder.filePath(QStringLiteral("probe.out"));
        // Set before the program runs, so that the probe inherits it; the file's appearing is how
        // the test learns that the probe was started.
        qputenv("TARVO_PROBE_OUT", probeOut.toLocal8Bit());
        QVERIFY(tarvo::test::useKnownUser(
            folder, profileHome,
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 " +
                probe.toLocal8Bit() + "\r\nNAME Probe\r\nPARAMETERS on-schedule\r\nend\r\n"));
        tarvo::test::FakeClock clock;
        clock.time = {2026, 12, 18, 9, 30, 15};
        tarvo::test::Program program(folder.path(), &clock);
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));

        // The menu is closed before its item is triggered. An open popup comes first in Steps, so
        // with the menu still up each poll would find that same menu again and the dialog's step
        // would not get its turn.
        Steps schedule(Steps::Windows::PopupsFirst,
                       {[](QWidget* up) {
                            for (QAction* action : up->actions()) {
                                if (action->text() == QStringLiteral("&Schedule Launch...")) {
                                    up->close();
                                    action->trigger();
                                    return;
                                }
                            }
                            QFAIL("no Schedule Launch item");
                        },
                        [](QWidget* up) {
                            // Daily needs no date, and at 9:30:15 its next time is today's 9:31.
                            child<QRadioButton>(*up, "daily")->click();
                            QTest::keyClicks(child<QLineEdit>(*up, "hour"), QStringLiteral("9"));
                            QTest::keyClicks(child<QLineEdit>(*up, "minute"), QStringLiteral("31"));
                            child<QRadioButton>(*up, "am")->click();
                            child<QPushButton>(*up, "schedule")->click();
                            // Leaving the dialog ends its loop and lets the menu's step, which is
                            // still waiting in trigger(), return.
                            pushButton(*up, QStringLiteral("E&xit"))->click();
                        }});
        QTest::mouseClick(app.view()->button(0), Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(schedule.done());
        QVERIFY(app.state().model.buttonAt(-1, 0)->schedule());

        // Nothing before its minute; the probe at it.
        clock.time.second = 59;
        // The test sends the tick itself instead of waiting for a real one. At 9:30:59 the entry
        // is one second short of due, and the pause after it gives a launch made too early time to
        // show.
        Q_EMIT app.mainFrame()->clockTicked();
        QTest::qWait(200);
        QVERIFY(!QFile::exists(probeOut));
        clock.time = {2026, 12, 18, 9, 31, 0};
        Q_EMIT app.mainFrame()->clockTicked();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probeOut), 10000);
        QFile out(probeOut);
        QVERIFY(out.open(QIODevice::ReadOnly));
        QVERIFY(out.readAll().contains("on-schedule"));

        // An alarm for 9:32 from Setup > Alarms..., New Alarm; then the list closes.
        QPointer<QWidget> list;
        // The second step runs nested in the first: the click on New Alarm opens the alarm's
        // dialog, whose loop goes on polling.
        Steps alarm({[&](QWidget* up) {
                         list = up;
                         pushButton(*up, QStringLiteral("New Alarm"))->click();
                     },
                     [&](QWidget* up) {
                         QLineEdit* text = child<QLineEdit>(*up, "name");
                         // The proposed name is replaced, not added to.
                         text->selectAll();
                         QTest::keyClicks(text, QStringLiteral("Stand up"));
                         child<QRadioButton>(*up, "daily")->click();
                         QTest::keyClicks(child<QLineEdit>(*up, "hour"), QStringLiteral("9"));
                         QTest::keyClicks(child<QLineEdit>(*up, "minute"), QStringLiteral("32"));
                         child<QPushButton>(*up, "schedule")->click();
                         pushButton(*up, QStringLiteral("E&xit"))->click();
                         // Queued, so that the list is not closed from within this step, while its
                         // New Alarm click is still under way. With the list as context, the click
                         // is dropped if the list is gone by then.
                         QTimer::singleShot(0, list, [&list] {
                             pushButton(*list, QStringLiteral("E&xit"))->click();
                         });
                     }});
        app.controller().execute(tarvo::command::alarms);
        // Checked without waiting: the command returns only after the list is closed, and by then
        // both steps have run.
        QVERIFY(alarm.done());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(app.state().alarms.count(), 1);

        QString shown;
        Steps raised({[&](QWidget* up) {
            shown = child<QPlainTextEdit>(*up, "message")->toPlainText();
            up->close();
        }});
        clock.time = {2026, 12, 18, 9, 32, 0};
        // The tick is queued rather than sent from here, because the alarm's window may hold the
        // call that raises it; this way it comes from the loop that waits for the step.
        QTimer::singleShot(0, app.mainFrame(), [&app] { Q_EMIT app.mainFrame()->clockTicked(); });
        QTRY_VERIFY(raised.done());
        QCOMPARE(shown, QStringLiteral("Stand up"));
        app.mainFrame()->close();
    }

    // Runs on the system's clock, so it checks what is stored and how the dialog is shown, not a
    // launch.
    void theButtonMenuOpensTheScheduleDialogInTheProgram() {
        QTemporaryDir profileHome;
        QTemporaryDir folder;
        QVERIFY(tarvo::test::useKnownUser(
            folder, profileHome,
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n"));
        tarvo::test::Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        QString title;
        bool modal = false;
        Qt::WindowModality modality = Qt::NonModal;
        Steps steps(Steps::Windows::PopupsFirst,
                    {[](QWidget* up) {
                         QAction* item = nullptr;
                         for (QAction* action : up->actions()) {
                             if (action->text() == QStringLiteral("&Schedule Launch...")) {
                                 item = action;
                             }
                         }
                         QVERIFY(item);
                         up->close();
                         item->trigger();
                     },
                     [&](QWidget* up) {
                         title = up->windowTitle();
                         modality = up->windowModality();
                         // Read while the dialog is up. The mark has to be set now and cleared
                         // again once the dialog has closed, which is checked after the steps.
                         modal = app.state().modalDialogOpen;
                         child<QRadioButton>(*up, "daily")->click();
                         QTest::keyClicks(child<QLineEdit>(*up, "hour"), QStringLiteral("11"));
                         QTest::keyClicks(child<QLineEdit>(*up, "minute"), QStringLiteral("05"));
                         child<QPushButton>(*up, "schedule")->click();
                         pushButton(*up, QStringLiteral("E&xit"))->click();
                     }});
        QTest::mouseClick(app.view()->button(0), Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(steps.done());
        QCOMPARE(title, QStringLiteral(" Schedule an Application Launch"));
        // Modal to its parent window only; Qt still counts such a dialog as the active modal
        // widget, which is how Steps finds it.
        QCOMPARE(modality, Qt::WindowModal);
        QVERIFY(modal);
        QVERIFY(!app.state().modalDialogOpen);
        const tarvo::LaunchSchedule* made = app.state().model.buttonAt(-1, 0)->schedule();
        QVERIFY(made);
        QCOMPARE(made->hour, 11);
        // Typed as 05 and stored as the number 5.
        QCOMPARE(made->minute, 5);
        app.mainFrame()->close();
    }
};

// Makes the QApplication and runs the private slots in their order. The class with Q_OBJECT is
// defined in a source file, so its generated moc code has to be included after it.
QTEST_MAIN(ScheduleDialogsTest)
#include "schedule_dialogs_test.moc"
