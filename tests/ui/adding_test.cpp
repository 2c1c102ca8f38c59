// Adding buttons as a user does it: the Setup menu's file box, a drop of
// files onto the window, a click on an empty button. Offscreen, with Qt's
// own file dialog.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "qt/qt_text.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <string>

namespace {

using tarvo::test::Program;
using tarvo::test::Steps;

// Chooses these files (by name, in `folder`) in the file dialog.
Steps::Step chooseFiles(const QString& folder, const QStringList& names) {
    // The closure copies the folder and the names, since it runs only later, when Steps hands it
    // the open box. A failed QVERIFY in it leaves just the closure, not the test that made it.
    return [folder, names](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        QVERIFY(dialog);
        // The folder goes first, because the names typed below are bare ones and are looked up in
        // the folder the dialog is in.
        dialog->setDirectory(folder);
        QStringList quoted;
        for (const QString& name : names) {
            // Quotes keep a name with a space in one piece: the two files of the Setup menu test
            // are typed as "NOTEPAD.txt" "picture viewer.txt". Joined bare, they would read as one
            // long name.
            quoted.push_back(QLatin1Char('"') + name + QLatin1Char('"'));
        }
        // The object name is the one Qt gives the field in its own dialog, so this step cannot
        // work on a platform's native file box.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        edit->setText(names.size() == 1 ? names.front() : quoted.join(QLatin1Char(' ')));
        // QFileDialog's own accept, which reads the typed names.
        static_cast<QDialog*>(dialog)->accept();
    };
}

Steps::Step press(QMessageBox::StandardButton button) {
    // QMessageBox::button() gives null for a button the box does not have, so a step has to name
    // one that the box offers.
    return [button](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        QVERIFY(box);
        box->button(button)->click();
    };
}

// Takes the dialog as it stands (the Button Text dialog after a single add).
Steps::Step accept() {
    // Calls accept() itself instead of clicking, so it needs no button text and leaves the
    // suggested text as it was.
    return [](QWidget* window) {
        auto* dialog = qobject_cast<QDialog*>(window);
        QVERIFY(dialog);
        dialog->accept();
    };
}

using tarvo::test::findAction;

std::string bytes(const QString& text) {
    // Gives UTF-8. A file name that is no valid UTF-8 cannot come through a QString intact, which
    // is why the look-alike test below builds its paths as plain bytes.
    return text.toStdString();
}

} // namespace

// Qt Test runs all the slots on one object, so both temporary folders last from test to test, with
// whatever files the tests left there. init() runs before each of them and writes the
// configuration anew; each test then starts its own Program on it.
class AddingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(profileHome_.isValid());
        // Set before a test builds its Program, so that settings kept under the user's
        // configuration folder are looked for in the temporary one.
        qputenv("XDG_CONFIG_HOME", profileHome_.path().toLocal8Bit());
        QVERIFY(folder_.isValid());
        for (const char* name : {"NOTEPAD.txt", "picture viewer.txt", "letter.txt"}) {
            // Opening for writing empties a file left by the test before, and leaving the loop's
            // body closes it, so the byte is on disk before a test uses it.
            QFile file(folder_.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        // Documents in slots 1 and 4: slots 2 and 3 are empty ones between.
        const QByteArray document = folder_.filePath(QStringLiteral("letter.txt")).toLocal8Bit();
        // The file counts slots from 1 and the model from 0: BUTTON 1 is buttonAt(0, 0) and BUTTON
        // 4 is buttonAt(0, 3), which leaves the model's slots 1 and 2 free for the tests.
        QVERIFY(writeConfiguration("BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 " + document +
                                   "\r\nend\r\nBUTTON 4 " + document + "\r\nend\r\n"));
    }

    void theSetupMenuAddsTheChosenFiles() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QMenu* setup = app.menuBarPopup(QStringLiteral("&Setup"));
        QVERIFY(setup);
        QAction* buttons = findAction(setup->actions(), QStringLiteral("&Buttons"));
        QVERIFY(buttons && buttons->menu());
        // The menu is not popped up here, so its signal is sent by hand; whatever the application
        // does in answer is done before the row is looked up.
        Q_EMIT buttons->menu()->aboutToShow();
        QAction* add = findAction(buttons->menu()->actions(),
                                  QStringLiteral("Add &Application or Document..."));
        QVERIFY(add);
        QCOMPARE(add->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
        QVERIFY(add->isEnabled());

        // The answers have to be in place before the trigger, because the box opens and closes
        // inside it: its title is compared as soon as trigger() returns. With two files chosen no
        // Button Text dialog follows, so one step is enough.
        Steps answers({chooseFiles(folder_.path(), {QStringLiteral("NOTEPAD.txt"),
                                                    QStringLiteral("picture viewer.txt")})});
        add->trigger();
        QCOMPARE(answers.titles, QStringList{QStringLiteral("Select Files for Buttons")});
        const tarvo::LaunchModel& model = app.state().model;
        QVERIFY(model.buttonAt(0, 1) && model.buttonAt(0, 2));
        // The text comes from the file name without its extension: "NOTEPAD.txt" gives "Notepad",
        // and "picture viewer.txt" breaks at the space into two lines, parted by a backslash and
        // an n as two plain characters.
        QCOMPARE(model.buttonAt(0, 1)->buttonText(), std::string("Notepad"));
        QCOMPARE(model.buttonAt(0, 2)->buttonText(), std::string("Picture\\nViewer"));
        // Both files went into the gap before the occupied slot 3, so nothing was put behind it.
        // Each file has its own entry in the undo log.
        QVERIFY(model.isSlotEmpty(0, 4));
        QCOMPARE(app.state().undoLog.size(), 2);
        // The grid shows them, and the box remembers where it was left.
        QCOMPARE(app.view()->face(1).line1, std::string("Notepad"));
        QCOMPARE(app.state().fileDialogs.place(0).folder, bytes(folder_.path()));
        app.mainFrame()->close();
    }

    void aDropAddsOnAnEmptySlotAndAsksOnAnOccupiedOne() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        // dropData() insists on a visible button and works out its place in the window, so the
        // window has to be up first.
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const tarvo::LaunchModel& model = app.state().model;

        const QString notepad = folder_.filePath(QStringLiteral("NOTEPAD.txt"));
        // An empty slot, with an empty one before it: that slot; the new
        // button's text is offered for editing.
        Steps texts({accept()});
        drop(app, 2, {notepad, folder_.filePath(QStringLiteral("letter.txt"))});
        QCOMPARE(texts.titles, QStringList{QStringLiteral(" Button Text")});
        QVERIFY(model.buttonAt(0, 2));
        QCOMPARE(model.buttonAt(0, 2)->target(), bytes(notepad));
        // The other files of the drop are ignored.
        QCOMPARE(model.buttonCount(0), 3);

        // An occupied document: asked, and placed on the first empty button.
        Steps answers({press(QMessageBox::Yes), accept()});
        // Slot 0 holds letter.txt. The first drop took slot 2 as aimed and left slot 1 free, so
        // slot 1 is now the first empty one and Yes leads there.
        drop(app, 0, {folder_.filePath(QStringLiteral("picture viewer.txt"))});
        QCOMPARE(answers.titles, (QStringList{QStringLiteral("Drop onto First Empty Button?"),
                                              QStringLiteral(" Button Text")}));
        QVERIFY(model.buttonAt(0, 1));
        QCOMPARE(model.buttonAt(0, 1)->buttonText(), std::string("Picture\\nViewer"));
        QCOMPARE(app.state().undoLog.size(), 2);
        frame->close();
    }

    void aClickOnAnEmptyButtonAddsThere() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        Steps answers({chooseFiles(folder_.path(), {QStringLiteral("NOTEPAD.txt")}), accept()});
        // Slot 1 is empty as well, so the checks below tell the clicked slot from merely the first
        // free one.
        QTest::mouseClick(app.view()->button(2), Qt::LeftButton);
        QCOMPARE(answers.titles, (QStringList{QStringLiteral("Select Files for Buttons"),
                                              QStringLiteral(" Button Text")}));
        QVERIFY(app.state().model.buttonAt(0, 2));
        QVERIFY(app.state().model.isSlotEmpty(0, 1));
        QCOMPARE(app.view()->face(2).line1, std::string("Notepad"));
        app.mainFrame()->close();
    }

    // The file box gives names as text, and "caf\xe9.txt" reads as its
    // look-alike "caf\xef\xbf\xbd.txt" does: with both there, the choice is
    // refused rather than taken for the other file. A drop carries the bytes.
    void aNameThatIsNoTextIsNeverTakenForItsLookAlike() {
        const std::string folder = bytes(folder_.path());
        // A lone E9 byte begins a UTF-8 sequence that the dot cannot continue, so decoding puts
        // U+FFFD in its place. Written as UTF-8 that character is EF BF BD, just the bytes of the
        // other name.
        const std::string real = folder + "/caf\xe9.txt";
        const std::string lookAlike = folder + "/caf\xef\xbf\xbd.txt";
        for (const std::string& file : {real, lookAlike}) {
            // The C library takes the path as bytes; a QFile would need a QString, which cannot
            // carry the E9.
            std::FILE* created = std::fopen(file.c_str(), "wb");
            QVERIFY(created);
            std::fclose(created);
        }
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        const tarvo::LaunchModel& model = app.state().model;

        QString shownText;
        Steps answers({chooseFiles(folder_.path(), {QStringLiteral("caf\uFFFD.txt")}),
                       [&shownText](QWidget* window) {
                           auto* box = qobject_cast<QMessageBox*>(window);
                           QVERIFY(box);
                           shownText = box->text();
                           box->button(QMessageBox::Ok)->click();
                       }});
        QTest::mouseClick(app.view()->button(2), Qt::LeftButton);
        // Waits for both steps, as the refusal may come up after the click has returned.
        QTRY_VERIFY(answers.done());
        QCOMPARE(answers.titles, (QStringList{QStringLiteral("Select Files for Buttons"),
                                              QStringLiteral("Name Cannot Be Used")}));
        QVERIFY(shownText.contains(QStringLiteral("caf\uFFFD.txt")));
        QVERIFY(model.isSlotEmpty(0, 2));

        Steps texts({accept()});
        QMimeData data;
        // The path is encoded byte by byte, E9 becoming %E9 and the slashes staying as they are.
        // QUrl::fromLocalFile() takes a QString and would have lost the byte.
        data.setUrls({QUrl::fromEncoded(QByteArray("file://") +
                                        QByteArray::fromStdString(real).toPercentEncoding("/"))});
        dropData(app, 2, data);
        QVERIFY(model.buttonAt(0, 2));
        QCOMPARE(model.buttonAt(0, 2)->target(), real);
        // Shown with the byte that is no text written out.
        QCOMPARE(app.view()->face(2).line1, std::string("Caf\xe9"));
        // The face itself keeps the raw byte; toQString() turns it into the four characters \xE9
        // for display.
        QCOMPARE(tarvo::toQString(app.view()->face(2).line1), QStringLiteral("Caf\\xE9"));
        app.mainFrame()->close();
    }

private:
    // Files dragged onto the window and dropped on the button of a slot.
    void drop(tarvo::CTarvoApp& app, int slot, const QStringList& files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files) {
            urls.push_back(QUrl::fromLocalFile(file));
        }
        data.setUrls(urls);
        dropData(app, slot, data);
    }
    // Plays the drag as two events sent straight to the main window. sendEvent() returns once an
    // event is handled, so the data may live on the caller's stack, and the steps for any dialog
    // must exist before the call.
    void dropData(tarvo::CTarvoApp& app, int slot, QMimeData& data) {
        QWidget* button = app.view()->button(slot);
        QVERIFY(button->isVisible());
        // The events go to the window and not to the button, so the button's centre is given in
        // the window's coordinates; that point alone says which slot is meant.
        const QPoint at = button->mapTo(app.mainFrame(), button->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.mainFrame(), &enter);
        // In a real drag no drop follows an enter that was refused, so the drop is sent only after
        // this check.
        QVERIFY(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(app.mainFrame(), &dropped);
    }

    // Puts the header lines before the buttons, so a caller passes the text from BUTTONS on. False
    // means the preparation failed, and init() then fails the test.
    bool writeConfiguration(const QByteArray& buttons) {
        return tarvo::test::prepareKnownUser(
            folder_.path(), profileHome_.path(),
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n" + buttons);
    }

    // A QTemporaryDir reports a failed creation only through isValid(), which init() asks before
    // it uses either path. Both folders are removed with the test object.
    QTemporaryDir profileHome_;
    QTemporaryDir folder_;
};

// Makes the QApplication the widgets need and runs the slots. The include after it brings in the
// meta-object code of a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(AddingTest)
#include "adding_test.moc"
