// The first start as a user with a few desktop programs installed meets
// it: "Want Some Buttons?" answered Yes makes the starter categories from
// the installed desktop entries, and their buttons start the programs.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using tarvo::test::Program;

// Makes the missing folders, writes the text and, when asked, adds the owner's right to run the
// file. The result is false when the file cannot be opened, the write falls short or the
// permissions cannot be set.
bool writeFile(const QString& path, const QByteArray& text, bool executable = false) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
        return false;
    }
    file.close();
    return !executable ||
           file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

// The extra text follows Exec as further lines of the same group, so it has to bring its own line
// ends.
QByteArray entry(const QByteArray& name, const QByteArray& exec, const QByteArray& more = {}) {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + more;
}

} // namespace

class StarterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Builds a small machine in a temporary folder: programs in bin, desktop entries in share, the
    // choice of file manager in config. The program meets it through the environment, the handlers
    // answer its two questions, and then the model, the grid and a real launch are checked.
    void yesMakesTheCategoriesOfTheInstalledPrograms() {
        QTemporaryDir folder;
        QTemporaryDir home;
        QVERIFY(folder.isValid() && home.isValid());
        const QString root = home.path();
        const QString bin = root + QStringLiteral("/bin");
        const QString share = root + QStringLiteral("/share/applications");
        const QByteArray game = (bin + QStringLiteral("/tarvo-game")).toLocal8Bit();
        // Not there yet: the game's script creates it, so finding it at the end proves that the
        // button ran the program.
        const QString started = root + QStringLiteral("/started.txt");
        // A game that says it started; a calculator known by its program
        // only; a file manager the desktop opens folders with.
        QVERIFY(writeFile(QString::fromLocal8Bit(game),
                          "#!/bin/sh\necho started > \"$TARVO_STARTED\"\n", true));
        QVERIFY(writeFile(bin + QStringLiteral("/gnome-calculator"), "#!/bin/sh\n", true));
        QVERIFY(writeFile(bin + QStringLiteral("/tarvo-files"), "#!/bin/sh\n", true));
        QVERIFY(writeFile(bin + QStringLiteral("/nm-connection-editor"), "#!/bin/sh\n", true));
        QVERIFY(writeFile(share + QStringLiteral("/org.gnome.Mines.desktop"),
                          entry("Mines", game, "Icon=org.gnome.Mines\n")));
        // Hidden=true makes an entry count as deleted in the desktop entry standard; Games is
        // expected to hold Mines alone.
        QVERIFY(writeFile(share + QStringLiteral("/org.kde.kpat.desktop"),
                          entry("KPatience", "true", "Hidden=true\n")));
        QVERIFY(writeFile(share + QStringLiteral("/org.gnome.TextEditor.desktop"),
                          entry("Text Editor", "true %U")));
        QVERIFY(writeFile(share + QStringLiteral("/vendor/calculator.desktop"),
                          entry("Calculator", "gnome-calculator")));
        QVERIFY(writeFile(share + QStringLiteral("/tarvo-files.desktop"),
                          entry("Files", (bin + QStringLiteral("/tarvo-files %U")).toLocal8Bit())));
        // inode/directory is the type of folders, so this line makes tarvo-files the program that
        // opens them.
        QVERIFY(writeFile(root + QStringLiteral("/config/mimeapps.list"),
                          "[Default Applications]\ninode/directory=tarvo-files.desktop\n"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/data/applications")));
        // Set before the Program is made, so that its lookups meet this folder and not the entries
        // and settings of the machine the test runs on. PATH keeps the system folders for sh and
        // true.
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/share")).toLocal8Bit());
        qputenv("PATH", bin.toLocal8Bit() + ":/usr/bin:/bin");
        qputenv("TARVO_STARTED", started.toLocal8Bit());
        // With a desktop named, that desktop's own list of default programs could come ahead of
        // mimeapps.list.
        unsetenv("XDG_CURRENT_DESKTOP");

        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        QStringList captions;
        QString question;
        // Yes to the buttons, No to the tutorial.
        tarvo::test::Steps answers({[&](QWidget* up) {
                                        auto* box = qobject_cast<QMessageBox*>(up);
                                        QVERIFY(box);
                                        question = box->text();
                                        box->button(QMessageBox::Yes)->click();
                                    },
                                    [&](QWidget* up) {
                                        auto* box = qobject_cast<QMessageBox*>(up);
                                        QVERIFY(box);
                                        box->button(QMessageBox::No)->click();
                                    }});
        // The handlers above have to be in place before this call, since the questions belong to
        // the start.
        tarvo::test::startLoaded(app);
        QTRY_VERIFY(answers.done());
        QCOMPARE(answers.titles, (QStringList{QStringLiteral("Want Some Buttons?"),
                                              QStringLiteral("Use TARVO Tutorial?")}));
        QVERIFY2(question.endsWith(QStringLiteral("(Mines, Text Editor, Calculator, etc.)?")),
                 qPrintable(question));

        const tarvo::LaunchModel& model = app.state().model;
        QStringList names;
        for (int i = 0; i < model.categoryCount(); ++i) {
            names << QString::fromStdString(model.category(i)->name);
        }
        // The positions matter below: 0 is Games, 2 is Folders and 3 is Utilities.
        QCOMPARE(names, (QStringList{QStringLiteral("Games"), QStringLiteral("Editors"),
                                     QStringLiteral("Folders"), QStringLiteral("Utilities")}));
        QCOMPARE(model.buttonCount(0), 1);
        // The target is the desktop entry itself, not the program in its Exec line.
        QCOMPARE(model.buttonAt(0, 0)->target(),
                 (share + QStringLiteral("/org.gnome.Mines.desktop")).toStdString());
        QCOMPARE(model.buttonAt(3, 0)->target(),
                 (share + QStringLiteral("/vendor/calculator.desktop")).toStdString());
        QCOMPARE(model.buttonAt(3, 0)->popupText(), std::string("Calculator"));
        // The special buttons this machine has: the file manager, the
        // network tool, the applications folders; no autostart folder.
        const auto has = [&](const char* popup) {
            // Looks in category 2, Folders; a negative result means that no button there has this
            // text.
            return model.findButtonByPopupText(2, popup) >= 0;
        };
        QVERIFY(has("My Computer"));
        QVERIFY(has("Windows Explorer"));
        QVERIFY(has("Dial-Up Networking"));
        QVERIFY(has("Start Menu Folder"));
        QVERIFY(!has("Start-Up Folder"));
        // Here the target is the program itself, with the %U of its Exec line gone.
        QCOMPARE(model.buttonAt(2, 0)->target(),
                 (bin + QStringLiteral("/tarvo-files")).toStdString());
        // Making the starter buttons leaves nothing to undo, yet the configuration counts as
        // changed.
        QVERIFY(app.state().undoLog.empty());
        QVERIFY(model.modified());

        // The grid shows the games, and the game's button starts it.
        QCOMPARE(model.currentCategoryIndex(), 0);
        tarvo::CTarvoView* view = app.view();
        QCOMPARE(view->face(0).line1, std::string("Mines"));
        QVERIFY(view->face(0).occupied);
        QWidget* frame = app.mainFrame();
        // Worked out in the window's coordinates, as the click goes to the window and reaches
        // whatever lies at that point.
        const QPoint onButton = view->mapTo(frame, view->button(0)->geometry().center());
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, onButton);
        // The game runs as a process of its own, so its file may appear some time after the click.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 10000);
        QTRY_COMPARE(model.buttonAt(0, 0)->launchCount(), 1);
    }
};

// QTEST_MAIN supplies main() with an application object. The .moc file has to follow because a
// class with Q_OBJECT is defined in this .cpp itself.
QTEST_MAIN(StarterTest)
#include "starter_test.moc"
