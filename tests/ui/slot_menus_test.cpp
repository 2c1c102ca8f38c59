// The grid's context menus on real right clicks, a move made with two
// clicks, and edits taken back in the Undo Changes dialog.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "edit/ui/undo_changes_dialog.hpp"
#include "state/commands.hpp"
#include "support/fakes.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>

namespace {

using tarvo::test::Program;
using tarvo::test::pushButton;
using tarvo::test::Steps;

// The menu's items as "text" for an enabled one and "text -" for a
// disabled one; separators as empty texts.
QStringList itemsOf(QWidget* popup) {
    QStringList items;
    auto* menu = qobject_cast<QMenu*>(popup);
    // A null popup and a widget that is no menu both end here; the marker makes the caller's list
    // comparison fail readably.
    if (!menu) {
        return {QStringLiteral("no menu")};
    }
    for (QAction* action : menu->actions()) {
        // The separator is asked for first, so a disabled one keeps its empty text and gets no
        // mark.
        items.push_back(action->isSeparator() || action->isEnabled()
                            ? action->text()
                            : action->text() + QStringLiteral(" -"));
    }
    return items;
}

using tarvo::test::findAction;

QString iconFile() {
    return QStringLiteral(TARVO_FIXTURES "/icons/two_sizes.ico");
}

// A program with an icon file in slot 1 and a folder, which has none, in
// slot 3; four buttons per row, so slot 4 shows.
QByteArray configuration() {
    // Slots count from 1 in the file and from 0 in the model and the view: BUTTON 1 is slot 0 and
    // BUTTON 3 is slot 2, which leaves slot 1 as a gap. NColsConstant 4 makes the row reach slot
    // 3, an empty one after the last button.
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
           "SETTINGS\r\nLayoutRowType 1\r\nLayoutColType 2\r\nNColsConstant 4\r\nend\r\n"
           "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nICON 0 " +
           iconFile().toLocal8Bit() +
           "\r\nend\r\n"
           "BUTTON 3 " TARVO_FIXTURES "\r\nNAME Fixtures\r\nend\r\n";
}

// What the button menu shows with its enabling: for the program in the
// first slot (no room on its left), or for the folder.
QStringList buttonMenu(bool program) {
    // Copy Icon, Show Icon Info, Download Data and Schedule Launch are off for the folder. Shift
    // Left goes the other way: slot 0 has nothing to its left, while slot 2 has the gap in slot 1.
    const QString off = QStringLiteral(" -");
    return {QStringLiteral("&Delete"),
            QStringLiteral("&Copy"),
            QStringLiteral("Copy &Icon") + (program ? QString() : off),
            QStringLiteral("&Move"),
            QStringLiteral("Shift &Right"),
            QStringLiteral("Shift &Left") + (program ? off : QString()),
            QString(),
            QStringLiteral("&Properties..."),
            QStringLiteral("Show Icon Info...") + (program ? QString() : off),
            QStringLiteral("&Popup Text"),
            QStringLiteral("&Button Text"),
            QStringLiteral("Change &Icon..."),
            QStringLiteral("Dow&nload Data...") + (program ? QString() : off),
            QString(),
            QStringLiteral("&Schedule Launch...") + (program ? QString() : off),
            QStringLiteral("Launch Ma&ximized"),
            QStringLiteral("&Add to Favorites"),
            QString(),
            program ? QStringLiteral("&Find Application...") : QStringLiteral("&Find Folder..."),
            QStringLiteral("Show &Usage..."),
            QString(),
            QStringLiteral("Backup")};
}

} // namespace

// Qt Test calls init() before each test slot, so a test that starts the program finds its profile
// and Buttons.cfg written anew, whatever the test before it saved there. The folders themselves
// last as long as the test object.
class SlotMenusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(profileHome_.isValid());
        // Has to be set before a Program is made, as the profile is looked for under this folder;
        // otherwise the start would meet the settings of the user running the test.
        qputenv("XDG_CONFIG_HOME", profileHome_.path().toLocal8Bit());
        QSettings profile(
            profileHome_.filePath(QStringLiteral("Norvane Software/Tarvo/9.0/Tarvo.ini")),
            QSettings::IniFormat);
        // Without this 0 the start counts as a first one, whose questions would come up as modal
        // boxes in the middle of a test.
        profile.setValue(QStringLiteral("Settings/TarvoFirstUse"), 0);
        profile.sync();
        QVERIFY(folder_.isValid());
        QFile buttons(folder_.filePath(QStringLiteral("Buttons.cfg")));
        QVERIFY(buttons.open(QIODevice::WriteOnly));
        QVERIFY(buttons.write(configuration()) > 0);
    }

    // Right clicks four slots in turn and compares three things each time: the menu's items with
    // their enabling, the place it opened at, and the controller's context slot.
    void eachSlotOpensItsMenu() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        tarvo::CTarvoView* view = app.view();
        const tarvo::LaunchButton* first = app.state().model.buttonAt(0, 0);
        QVERIFY(first && first->iconFile() == iconFile().toStdString());
        QVERIFY(!first->iconFromShell());
        QVERIFY(app.state().model.buttonAt(0, 2)->iconFile().empty());

        // This is the menu of slot 1, where Remove Gap has a button to close up to, the one in
        // slot 2. Slot 3 has no button after it, so its list differs in that last entry.
        const QStringList emptyBefore = {QStringLiteral("Add &Application or Document..."),
                                         QStringLiteral("Add &Folder..."),
                                         QStringLiteral("Add &Internet Address..."),
                                         QStringLiteral("Add &Installed Applications..."),
                                         QString(),
                                         QStringLiteral("&Remove Gap")};
        QStringList emptyAfter = emptyBefore;
        emptyAfter.back() += QStringLiteral(" -");
        const struct {
            int slot;
            QStringList items;
        } cases[] = {
            {0, buttonMenu(true)}, {2, buttonMenu(false)}, {1, emptyBefore}, {3, emptyAfter}};
        for (const auto& c : cases) {
            QWidget* button = view->button(c.slot);
            QVERIFY(button->isVisible());
            // Fresh in each round, so a menu that does not open cannot pass with the list of the
            // round before.
            QStringList seen;
            QPoint at;
            // The handler has to be in place before the click opens the menu. It copies what the
            // checks need while the menu is up, then closes it so that the next round starts
            // without one.
            Steps steps(Steps::Windows::PopupsFirst, {[&](QWidget* up) {
                            seen = itemsOf(up);
                            at = up->pos();
                            up->close();
                        }});
            QTest::mouseClick(button, Qt::RightButton, {}, QPoint(6, 7));
            QTRY_VERIFY(steps.done());
            QCOMPARE(seen, c.items);
            QCOMPARE(at, button->mapToGlobal(QPoint(6, 7)));
            QCOMPARE(app.controller().contextSlot(), c.slot);
        }
        app.mainFrame()->close();
    }

    // Move from the button menu, Esc on the focused button cancels; Move
    // again and a click elsewhere moves it; Undo Changes takes it back.
    void movesWithTwoClicksAndUndoesInTheDialog() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        tarvo::CTarvoView* view = app.view();
        const tarvo::LaunchModel& model = app.state().model;
        // Opens the menu of slot 0 and picks Move from it. Afterwards the menu is gone and the
        // edit waits for its second click or for Esc.
        const auto chooseMove = [&] {
            Steps steps(Steps::Windows::PopupsFirst, {[](QWidget* up) {
                            QAction* move = findAction(up, QStringLiteral("&Move"));
                            QVERIFY(move);
                            move->trigger();
                            // Triggering an action from code does not take the menu down as a
                            // user's click would.
                            up->close();
                        }});
            QTest::mouseClick(view->button(0), Qt::RightButton, {}, QPoint(5, 5));
            QTRY_VERIFY(steps.done());
        };

        chooseMove();
        QVERIFY(app.controller().pendingEdit().active());
        QVERIFY(!view->face(0).enabled);
        // Slot 0 is disabled while it waits to be moved, and the focus has gone to slot 1; Esc is
        // sent there because a user's key would arrive there.
        QCOMPARE(frame->focusWidget(), view->button(1));
        QTest::keyClick(view->button(1), Qt::Key_Escape);
        QVERIFY(!app.controller().pendingEdit().active());
        QVERIFY(view->face(0).enabled);

        chooseMove();
        QTest::mouseClick(view->button(3), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!app.controller().pendingEdit().active());
        QVERIFY(model.isSlotEmpty(0, 0));
        QCOMPARE(model.buttonAt(0, 3)->popupText(), std::string("Shell"));
        QVERIFY(view->face(3).occupied && !view->face(0).occupied);
        // Copied before the dialog opens, so the comparison does not depend on a record that the
        // undo removes.
        const tarvo::IconSource movedIcon = *app.state().undoLog.newest()->buttonIcon;

        QMenu* setup = app.menuBarPopup(QStringLiteral("&Setup"));
        QVERIFY(setup);
        // Sent by hand: the items' enabling is worked out when the menu is about to show, and the
        // test reads it without opening the menu.
        Q_EMIT setup->aboutToShow();
        QAction* undoChanges = findAction(setup, QStringLiteral("&Undo Changes..."));
        QVERIFY(undoChanges && undoChanges->isEnabled());
        QCOMPARE(undoChanges->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));

        QString title;
        QStringList fields;
        bool sameIcon = false;
        QString box;
        QPointer<tarvo::CUndoChangesDlg> undoDialog;
        QString titleBehindBox;
        // Two windows are expected in this order: the dialog, then the box that its Undo button
        // brings up once the last change is taken back. The handlers fill the variables above,
        // which are checked after both have run.
        Steps steps(Steps::Windows::PopupsFirst,
                    {[&](QWidget* up) {
                         auto* dialog = qobject_cast<tarvo::CUndoChangesDlg*>(up);
                         QVERIFY(dialog);
                         undoDialog = dialog;
                         title = dialog->windowTitle();
                         fields.push_back(
                             dialog->findChild<QLabel*>(QStringLiteral("description"))->text());
                         for (const char* name : {"category", "buttonNumber", "buttonText"}) {
                             fields.push_back(
                                 dialog->findChild<QLineEdit*>(QLatin1String(name))->text());
                         }
                         const QIcon shown =
                             dialog->findChild<QToolButton*>(QStringLiteral("buttonIcon"))->icon();
                         // QIcon has no comparison of its own, so both icons are drawn at 32
                         // pixels and compared as images.
                         sameIcon = shown.pixmap(32).toImage() ==
                                    view->icons().iconFor(movedIcon).pixmap(32).toImage();
                         QVERIFY(!dialog->windowIcon().isNull());
                         pushButton(*dialog, QStringLiteral("&Undo"))->click();
                     },
                     [&](QWidget* up) {
                         box = up->windowTitle();
                         // The dialog behind the box shows the log as it now is.
                         if (undoDialog) {
                             titleBehindBox = undoDialog->windowTitle();
                         }
                         if (auto* message = qobject_cast<QMessageBox*>(up)) {
                             message->button(QMessageBox::Ok)->click();
                         }
                     }});
        // The dialog is modal and is over when this call returns, so a plain check of the steps is
        // enough, without waiting.
        undoChanges->trigger();
        QVERIFY(steps.done());
        // One change, although Move was chosen twice: the move given up with Esc left no record.
        QCOMPARE(title, QStringLiteral(" Undo Changes (1 change remains)"));
        // The number is the place the button had before the move, counted from 1: slot 0 reads as
        // 1, where the new place, slot 3, would read as 4.
        QCOMPARE(fields, (QStringList{QStringLiteral("Move Button"), QStringLiteral("Work"),
                                      QStringLiteral("1"), QStringLiteral("Shell")}));
        QVERIFY(sameIcon);
        QCOMPARE(box, QStringLiteral("No More Changes to Undo"));
        QCOMPARE(titleBehindBox, QStringLiteral(" Undo Changes (no changes remain)"));
        // With nothing left to undo the dialog has gone by itself; the test did not press Exit.
        QVERIFY(!QApplication::activeModalWidget());

        // The grid and the menu follow the undo.
        QCOMPARE(model.buttonAt(0, 0)->popupText(), std::string("Shell"));
        QVERIFY(model.isSlotEmpty(0, 3));
        QVERIFY(view->face(0).occupied && !view->face(3).occupied);
        QVERIFY(app.state().undoLog.empty());
        QVERIFY(!app.state().modalDialogOpen);
        Q_EMIT setup->aboutToShow();
        QVERIFY(!undoChanges->isEnabled());
        frame->close();
    }

    // A change without a button shows the blank icon; every control
    // explains itself; Exit leaves the log as it is.
    void theDialogOverAChangeWithoutAButton() {
        tarvo::test::Fixture f;
        tarvo::AppState& state = f.state;
        state.model.newCategory(0, "Work");
        state.undoLog.restart();
        // Each record stands for a rename of category 0, with slot -1 for no button, and savedText
        // is the name its undo puts back. The model itself still says Work; the newest record,
        // Third, is the first to be undone.
        for (const char* name : {"First", "Second", "Third"}) {
            tarvo::UndoRecord* record =
                tarvo::beginChange(state, tarvo::change::renameCategory, 0, -1, false);
            QVERIFY(record);
            record->savedText = name;
        }
        tarvo::IconProvider icons;
        {
            // Recording is off while the form is in use and on again after this block, so the
            // check there comes once both objects are gone.
            tarvo::UndoChangesForm form(state, f.ui);
            tarvo::CUndoChangesDlg dialog(form, icons, nullptr, nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral(" Undo Changes (3 changes remain)"));
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("category"))->text(),
                     QStringLiteral("Third"));
            QVERIFY(dialog.findChild<QLineEdit*>(QStringLiteral("buttonNumber"))->text().isEmpty());
            tarvo::IconSource blank;
            blank.builtIn = tarvo::BuiltInIcon::Blank;
            QCOMPARE(dialog.findChild<QToolButton*>(QStringLiteral("buttonIcon"))
                         ->icon()
                         .pixmap(32)
                         .toImage(),
                     icons.iconFor(blank).pixmap(32).toImage());
            // findChildren goes through nested widgets too, so a button, line edit or label added
            // to the dialog later needs its own help text to pass.
            for (QWidget* control : dialog.findChildren<QWidget*>()) {
                if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                    qobject_cast<QLabel*>(control)) {
                    QVERIFY2(!control->whatsThis().isEmpty(), qPrintable(control->objectName()));
                }
            }
            QPushButton* undo = pushButton(dialog, QStringLiteral("&Undo"));
            QPushButton* exit = pushButton(dialog, QStringLiteral("E&xit"));
            QVERIFY(undo && exit);
            undo->click();
            // The undo replaces Work with the newest saved name, and the dialog moves on to the
            // record beneath it.
            QCOMPARE(state.model.category(0)->name, std::string("Third"));
            QCOMPARE(dialog.windowTitle(), QStringLiteral(" Undo Changes (2 changes remain)"));
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("category"))->text(),
                     QStringLiteral("Second"));
            QVERIFY(!tarvo::undoRecording(state));
            exit->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        // Three records less the one undone; Exit throws none away.
        QCOMPARE(state.undoLog.size(), 2);
        QVERIFY(tarvo::undoRecording(state));
    }

private:
    QTemporaryDir profileHome_;
    QTemporaryDir folder_;
};

QTEST_MAIN(SlotMenusTest)
#include "slot_menus_test.moc"
