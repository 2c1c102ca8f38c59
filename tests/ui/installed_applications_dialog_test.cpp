// Add Installed Applications in the real program, offscreen: opened from the
// Setup menu over application folders of the test's own (XDG_DATA_HOME and
// XDG_DATA_DIRS), two applications found by searching, chosen and added, and
// both taken back by one Undo Last Change.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "starter/ui/installed_applications_dialog.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using tarvo::test::findAction;
using tarvo::test::Program;
using tarvo::test::Steps;

// One button, in slot 1.
QByteArray configuration() {
    // BUTTON counts from 1 while the model and the view count from 0, so this button is at index 0
    // and the first empty slot is index 1.
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
           "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n";
}

// Returns its result so that the caller can check it; a QVERIFY in here would only leave this
// function. A folder that could not be made shows up as a failed open.
bool writeText(const QString& file, const QByteArray& text) {
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

// The extra text lands in the same group, after Exec, so each line in it must end with its own
// newline.
QByteArray application(const QByteArray& name, const QByteArray& more = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=true %U\n" + more;
}

// Clicks the list's row of that text.
void clickRow(QListWidget* list, const QString& text) {
    // Exactly one match is required, so a missing or doubled name fails here with its text, before
    // front() is reached.
    const QList<QListWidgetItem*> rows = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(rows.size() == 1, qPrintable(text));
    // Item rectangles are in the viewport's coordinates, so the click goes there and not to the
    // list. It uses no modifier key: a plain click must add to what is chosen already.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(rows.front()).center());
}

} // namespace

class InstalledApplicationsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(data_.isValid());
        // "share" plays the system's folder and "home" the user's own. The program looks for
        // entries in the "applications" folder below each.
        const QString system = data_.filePath(QStringLiteral("share/applications/"));
        const QString home = data_.filePath(QStringLiteral("home/applications/"));
        // The word "plain" is in the comment but not in the name, so that a search can show that
        // comments are searched too.
        QVERIFY(writeText(system + QStringLiteral("editor.desktop"),
                          application("Text Editor", "Comment=Edits plain text\n")));
        QVERIFY(writeText(system + QStringLiteral("paint.desktop"), application("Paint")));
        QVERIFY(writeText(system + QStringLiteral("calc.desktop"), application("Calculator")));
        // Two entries that must not become rows: this one asks not to be shown, and the broken one
        // must be reported as unlisted instead.
        QVERIFY(writeText(system + QStringLiteral("hidden.desktop"),
                          application("Hidden Editor", "NoDisplay=true\n")));
        QVERIFY(writeText(system + QStringLiteral("broken.desktop"), "not an entry"));
        // The user's own Paint stands in for the system's.
        QVERIFY(writeText(home + QStringLiteral("paint.desktop"), application("My Paint")));
        // Set before any Program is built, so that the dialog lists these five system entries and
        // one user entry, and nothing installed on the machine.
        qputenv("XDG_DATA_DIRS", data_.filePath(QStringLiteral("share")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", data_.filePath(QStringLiteral("home")).toLocal8Bit());
        // Keeps the desktop the test happens to run under from having a say in which entries are
        // shown.
        qunsetenv("XDG_CURRENT_DESKTOP");
    }

    void twoFoundBySearchingAreAddedAndOneUndoTakesBothBack() {
        QTemporaryDir folder;
        QTemporaryDir profile;
        QVERIFY(tarvo::test::useKnownUser(folder, profile, configuration()));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        // A reference to the live model, so the checks after adding and after undoing both see its
        // state at that moment.
        const tarvo::LaunchModel& model = app.state().model;

        QMenu* setup = tarvo::test::popupOf(app.mainFrame()->menuBar(), QStringLiteral("&Setup"));
        QVERIFY(setup);
        QAction* buttons = findAction(setup, QStringLiteral("&Buttons"));
        QVERIFY(buttons && buttons->menu());
        QAction* add =
            findAction(buttons->menu(), QStringLiteral("Add &Installed Applications..."));
        QVERIFY(add);

        // A failed check inside the step leaves only the step, not the test. This flag is set at
        // its end, so it shows that everything before it passed.
        bool checked = false;
        // Handed over before the action is triggered, because the trigger does not return until
        // the dialog has closed; the step has to work the dialog from inside that call.
        Steps steps({[&](QWidget* up) {
            auto* dialog = qobject_cast<tarvo::CInstalledApplicationsDlg*>(up);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Installed Applications"));
            auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("search"));
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("applications"));
            auto* chosen = dialog->findChild<QLabel*>(QStringLiteral("chosen"));
            auto* unlisted = dialog->findChild<QPlainTextEdit*>(QStringLiteral("unlisted"));
            auto* addButton = dialog->findChild<QPushButton*>(QStringLiteral("add"));
            QVERIFY(search && list && chosen && unlisted && addButton);
            // Every control is named for a screen reader and has its popup help.
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                // Only direct children are looked at, since a list or text box has inner widgets,
                // such as its viewport and scroll bars, that a user does not meet as controls.
                if (control->parentWidget() != dialog ||
                    (!qobject_cast<QAbstractButton*>(control) &&
                     !qobject_cast<QLineEdit*>(control) && !qobject_cast<QListWidget*>(control) &&
                     !qobject_cast<QPlainTextEdit*>(control))) {
                    continue;
                }
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
                QVERIFY(reader);
                QVERIFY2(!reader->text(QAccessible::Name).isEmpty(),
                         qPrintable(control->objectName()));
                QVERIFY2(!control->whatsThis().isEmpty(),
                         qPrintable(reader->text(QAccessible::Name)));
            }
            // The rows are sorted by name, not by file or folder. There is one Paint, under the
            // user's name for it, because both files are called paint.desktop.
            QCOMPARE(tarvo::test::linesOf(list),
                     (QStringList{QStringLiteral("Calculator"), QStringLiteral("My Paint"),
                                  QStringLiteral("Text Editor")}));
            // The note on what was left out names the broken file, so the user can see why it has
            // no row.
            QVERIFY(unlisted->isVisibleTo(dialog));
            QVERIFY(unlisted->toPlainText().contains(QStringLiteral("broken.desktop")));
            QVERIFY(!addButton->isEnabled());

            QTest::keyClicks(search, QStringLiteral("plain"));
            QCOMPARE(tarvo::test::linesOf(list), QStringList{QStringLiteral("Text Editor")});
            QCOMPARE(list->item(0)->toolTip(), QStringLiteral("Edits plain text"));
            clickRow(list, QStringLiteral("Text Editor"));
            search->clear();
            // Typed in capitals to show that case does not matter. The Text Editor chosen before
            // is filtered out at this point, and must keep its choice.
            QTest::keyClicks(search, QStringLiteral("PAINT"));
            QCOMPARE(tarvo::test::linesOf(list), QStringList{QStringLiteral("My Paint")});
            clickRow(list, QStringLiteral("My Paint"));
            search->clear();
            // Both stay chosen once the search no longer hides the first.
            QCOMPARE(list->selectedItems().size(), 2);
            // The 99 are the slots free before anything is added: the configuration fills one, and
            // the two chosen are not yet taken off.
            QCOMPARE(chosen->text(), QStringLiteral("Chosen: 2    Empty slots: 99"));
            QVERIFY(addButton->isEnabled());
            // Set before the click, as the click ends the dialog.
            checked = true;
            QTest::mouseClick(addButton, Qt::LeftButton);
        }});
        // As the menu opens, it asks what is enabled now.
        Q_EMIT buttons->menu()->aboutToShow();
        QVERIFY(add->isEnabled());
        add->trigger();
        QVERIFY(steps.done());
        QVERIFY(checked);

        // In list order, into the first empty slots, their entries the targets.
        const QString system = data_.filePath(QStringLiteral("share/applications/"));
        const QString home = data_.filePath(QStringLiteral("home/applications/"));
        // The editor was clicked first but goes into index 2, after My Paint at index 1: the order
        // of the list decides, not the order of choosing.
        const tarvo::LaunchButton* paint = model.buttonAt(0, 1);
        const tarvo::LaunchButton* editor = model.buttonAt(0, 2);
        QVERIFY(paint && editor);
        QCOMPARE(QString::fromStdString(paint->target()), home + QStringLiteral("paint.desktop"));
        QCOMPARE(paint->popupText(), std::string("My Paint"));
        QCOMPARE(QString::fromStdString(editor->target()),
                 system + QStringLiteral("editor.desktop"));
        QCOMPARE(editor->popupText(), std::string("Text Editor"));
        // The view is checked apart from the model, as it must have drawn the change as well.
        // Index 3 staying empty shows that nothing more was added.
        QVERIFY(app.view()->face(1).occupied);
        QVERIFY(app.view()->face(2).occupied);
        QVERIFY(!app.view()->face(3).occupied);

        // One change: one Undo Last Change takes both back, and says none is left.
        QAction* undo = findAction(setup, QStringLiteral("Undo &Last Change"));
        QVERIFY(undo);
        // The message appears while the undo is still running and holds it up until closed, so
        // this step too must be ready before the trigger.
        Steps told({[](QWidget* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("No More Changes to Undo"));
            qobject_cast<QDialog*>(box)->accept();
        }});
        // Whether undo is enabled is worked out as the menu opens, and the test never opens it
        // with the mouse.
        Q_EMIT setup->aboutToShow();
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QVERIFY(told.done());
        QVERIFY(model.isSlotEmpty(0, 1));
        QVERIFY(model.isSlotEmpty(0, 2));
        // The one left is the Shell button from the configuration, which the undo must not touch.
        QCOMPARE(model.buttonCount(0), 1);
        QVERIFY(!app.view()->face(1).occupied);
        QVERIFY(!app.view()->face(2).occupied);
    }

private:
    // A member, so the folders last as long as the environment variables set in initTestCase are
    // in use.
    QTemporaryDir data_;
};

QTEST_MAIN(InstalledApplicationsDialogTest)
#include "installed_applications_dialog_test.moc"
