// The Select Icons dialog of the real program, offscreen: an icon from a
// dropped fixture program and one from a small icon theme of the test's own
// (on XDG_DATA_DIRS), each given to a button and taken back by undo.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "icons/ui/select_icons_dialog.hpp"
#include "state/commands.hpp"
#include "ui/program.hpp"
#include "view/ui/icon_provider.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace {

using tarvo::test::Program;
using tarvo::test::pushButton;
using tarvo::test::Steps;

// TARVO_FIXTURES is joined to its neighbour at compile time, so it must be defined as a string
// literal.
QString fixture(const char* name) {
    return QStringLiteral(TARVO_FIXTURES "/icons/") + QLatin1String(name);
}

// Buttons in slots 1 and 6 (0 and 5 in memory), each with an icon file.
QByteArray configuration() {
    // Both buttons start with the same file and index 0, so one remembered path serves for
    // checking either after an undo.
    const QByteArray ico = fixture("two_sizes.ico").toLocal8Bit();
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
           "BUTTONS\r\nCATEGORY Work\r\n"
           "BUTTON 1 /bin/sh\r\nNAME Shell\r\nICON 0 " +
           ico +
           "\r\nend\r\n"
           "BUTTON 6 /bin/true\r\nNAME True\r\nICON 0 " +
           ico + "\r\nend\r\n";
}

// One flat colour fills the square, so any single pixel tells which picture was drawn. A folder
// that could not be made shows up as a failed save.
bool writePicture(const QString& file, int size, Qt::GlobalColor colour) {
    QDir().mkpath(QFileInfo(file).path());
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture.save(file, "PNG");
}

// True only if the file opened and took every byte; it is closed when `out` goes out of scope.
bool writeText(const QString& file, const QByteArray& text) {
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

} // namespace

class SelectIconsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the test function, so the theme is in place before a Program
    // is made.
    void initTestCase() {
        QVERIFY(data_.isValid());
        // The theme: an application icon drawn in blue at 32 pixels and in
        // green at 64, so the picture shows which size was drawn.
        const QString theme = data_.filePath(QStringLiteral("share/icons/tarvo-test"));
        // Type=Fixed makes each directory fit only its own size, which keeps the two colours
        // apart: 32 is blue, 64 is green.
        QVERIFY(writeText(theme + QStringLiteral("/index.theme"),
                          "[Icon Theme]\nName=tarvo-test\nDirectories=32x32/apps,64x64/apps\n\n"
                          "[32x32/apps]\nSize=32\nContext=Applications\nType=Fixed\n\n"
                          "[64x64/apps]\nSize=64\nContext=Applications\nType=Fixed\n"));
        QVERIFY(
            writePicture(theme + QStringLiteral("/32x32/apps/tarvo-test-app.png"), 32, Qt::blue));
        QVERIFY(
            writePicture(theme + QStringLiteral("/64x64/apps/tarvo-test-app.png"), 64, Qt::green));
        qputenv("XDG_DATA_DIRS", data_.filePath(QStringLiteral("share")).toLocal8Bit());
        // Nothing is created under this folder, so icons installed for the real user stay out of
        // the test.
        qputenv("XDG_DATA_HOME", data_.filePath(QStringLiteral("home")).toLocal8Bit());
        // QTEST_MAIN has already made the application object by now, so Qt is given the path and
        // theme name directly as well.
        QIcon::setThemeSearchPaths({data_.filePath(QStringLiteral("share/icons"))});
        QIcon::setThemeName(QStringLiteral("tarvo-test"));
    }

    // Slot 5 gets its icon first and slot 0 second. The undo checks at the end rely on this order.
    void anIconFromAProgramAndOneFromTheThemeAreGivenAndUndone() {
        // Both folders are declared before the Program, so they are removed only after it is
        // destroyed.
        QTemporaryDir folder;
        QTemporaryDir profile;
        QVERIFY(tarvo::test::useKnownUser(folder, profile, configuration()));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        // A reference, so the checks below read the model as the dialog and the undo commands
        // leave it.
        const tarvo::LaunchModel& model = app.state().model;
        const std::string before = fixture("two_sizes.ico").toStdString();
        QCOMPARE(model.buttonAt(0, 5)->iconFile(), before);

        const std::string exe = fixture("three_groups.exe").toStdString();
        // A failing QVERIFY inside the lambda leaves only the lambda. This flag, set after its
        // last check, lets the outer function notice that.
        bool checked = false;
        // The step is prepared before the command that opens the dialog, because the test checks
        // that it is done as soon as the command returns.
        Steps steps({[&](QWidget* up) {
            auto* dialog = qobject_cast<tarvo::CSelectIconsDlg*>(up);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Select Icons"));
            auto* icons = dialog->findChild<QListWidget*>(QStringLiteral("icons"));
            auto* buttons = dialog->findChild<QListWidget*>(QStringLiteral("buttons"));
            auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("apply"));
            QVERIFY(icons && buttons && apply);
            QCOMPARE(icons->accessibleName(),
                     QStringLiteral("Select an Icon to Apply to a Button"));
            // Every control is named for a screen reader and has its popup help.
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                // Labels, frames and other plain widgets are passed over; only buttons, line edits
                // and lists must have a name and help.
                if (!qobject_cast<QAbstractButton*>(control) &&
                    !qobject_cast<QLineEdit*>(control) && !qobject_cast<QListWidget*>(control)) {
                    continue;
                }
                if (control->parentWidget() != dialog) {
                    continue; // a part of another control (the search field's clear button)
                }
                // Qt keeps the interface in its own cache, so it is not deleted here.
                QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(control);
                QVERIFY(reader);
                QVERIFY2(!reader->text(QAccessible::Name).isEmpty(),
                         qPrintable(control->objectName()));
                QVERIFY2(!control->whatsThis().isEmpty(),
                         qPrintable(reader->text(QAccessible::Name)));
            }
            // Slots 0 to 5: four blanks between the two buttons.
            QCOMPARE(buttons->count(), 6);
            // Apply needs both an icon and a button selected: it is still off after the icon alone
            // is chosen, and on once row 5 is chosen too.
            QVERIFY(!apply->isEnabled());

            // The program dropped on the dialog: its three icons.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(exe))});
            // Both events only point to `data`, which must outlive them. sendEvent returns after
            // delivery, so the acceptance can be read at once.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(dialog, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &drop);
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Icons in \"three_groups.exe\""));
            QCOMPARE(icons->count(), 3);
            // Row 2 is the third icon, and that row number is what the button stores as its icon
            // index.
            icons->setCurrentRow(2);
            QVERIFY(!apply->isEnabled());
            buttons->setCurrentRow(5);
            QVERIFY(apply->isEnabled());
            QTest::mouseClick(apply, Qt::LeftButton);
            QCOMPARE(model.buttonAt(0, 5)->iconFile(), exe);
            QCOMPARE(model.buttonAt(0, 5)->iconIndex(), 2);
            // Applying clears both selections, so a second click cannot give the same icon again
            // by accident.
            QVERIFY(!apply->isEnabled());
            QVERIFY(icons->selectedItems().isEmpty());
            QVERIFY(buttons->selectedItems().isEmpty());

            // The theme's icons, narrowed by the search field.
            auto* search = dialog->findChild<QLineEdit*>(QStringLiteral("search"));
            // The search field is off while a file's icons are listed and comes on with the theme.
            QVERIFY(search && !search->isEnabled());
            QTest::mouseClick(pushButton(dialog, QStringLiteral("&Theme...")), Qt::LeftButton);
            QCOMPARE(dialog->windowTitle(), QStringLiteral(" Icons in Theme tarvo-test"));
            QVERIFY(search->isEnabled());
            // Typed in capitals to show that case is ignored. The icon exists in two sizes but is
            // listed once, by name.
            QTest::keyClicks(search, QStringLiteral("TARVO-TEST"));
            QCOMPARE(icons->count(), 1);
            QCOMPARE(icons->item(0)->text(), QStringLiteral("tarvo-test-app"));
            icons->setCurrentRow(0);
            buttons->setCurrentRow(0);
            QTest::mouseClick(apply, Qt::LeftButton);
            // A theme icon is stored by its name with index 0, where an icon from a file is stored
            // by path and index.
            QCOMPARE(model.buttonAt(0, 0)->iconFile(), std::string("tarvo-test-app"));
            QCOMPARE(model.buttonAt(0, 0)->iconIndex(), 0);
            // Both previews are cleared for the next choice.
            for (const char* preview : {"Selected Icon", "Selected Button's Icon"}) {
                auto* shown = dialog->findChild<QToolButton*>(QLatin1String(preview));
                QVERIFY(shown);
                QVERIFY2(shown->icon().isNull(), preview);
            }
            checked = true;
            // Cancel only closes the dialog; the icons already applied stay in the model, as the
            // checks after it show.
            QTest::mouseClick(pushButton(dialog, QStringLiteral("&Cancel")), Qt::LeftButton);
        }});
        app.controller().execute(tarvo::command::setIcons);
        QVERIFY(steps.done());
        QVERIFY(checked);

        // The grid draws the theme's icon, from the picture that fits each scale.
        const QIcon themed = app.view()->icons().iconFor(model.buttonAt(0, 0)->icon());
        QCOMPARE(themed.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(16, 16), QColor(Qt::blue));
        // 32 logical pixels at ratio 2.0 make 64 device pixels. Green in the middle proves the 64
        // picture was used, not the blue one enlarged.
        const QPixmap sharp = themed.pixmap(QSize(32, 32), 2.0);
        QCOMPARE(sharp.size(), QSize(64, 64));
        QCOMPARE(sharp.toImage().pixelColor(32, 32), QColor(Qt::green));

        // Each icon given is one change: undone newest first.
        app.controller().execute(tarvo::command::undoLastChange);
        // The first undo takes back slot 0 only; slot 5 still has the program's icon.
        QCOMPARE(model.buttonAt(0, 0)->iconFile(), before);
        QCOMPARE(model.buttonAt(0, 5)->iconFile(), exe);
        // The last one says that all are undone.
        Steps told({[](QWidget* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("No More Changes to Undo"));
            qobject_cast<QDialog*>(box)->accept();
        }});
        // This undo restores slot 5 and also brings up the message, so the step that accepts the
        // box has to be ready beforehand.
        app.controller().execute(tarvo::command::undoLastChange);
        QVERIFY(told.done());
        QCOMPARE(model.buttonAt(0, 5)->iconFile(), before);
        // The index goes back from 2 to 0 together with the file.
        QCOMPARE(model.buttonAt(0, 5)->iconIndex(), 0);
    }

private:
    // A member, so the theme's files exist until the test object is destroyed.
    QTemporaryDir data_;
};

QTEST_MAIN(SelectIconsDialogTest)
#include "select_icons_dialog_test.moc"
