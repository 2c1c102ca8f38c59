// The application object as a user meets it: started in a program folder,
// answering its questions, choosing from its menus, closed.

#include "app/commands.hpp"
#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "platform/linux/linux_services.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

namespace {

// Answers the next message boxes in turn, recording their captions. The
// context object, declared last, ends the pending timer before the rest goes.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::vector<QMessageBox::StandardButton> answers)
        : answers_(std::move(answers)) {
        poll();
    }

    QStringList captions;

private:
    void poll() {
        QTimer::singleShot(20, &context_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                captions.push_back(box->windowTitle());
                const QMessageBox::StandardButton answer =
                    next_ < answers_.size() ? answers_[next_++] : QMessageBox::Ok;
                if (QAbstractButton* button = box->button(answer)) {
                    button->click();
                } else {
                    box->reject();
                }
            }
            poll();
        });
    }

    std::vector<QMessageBox::StandardButton> answers_;
    std::size_t next_ = 0;
    QObject context_;
};

QAction* findAction(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

const char* workConfiguration = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
                                "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\n"
                                "end\r\n";

// The program on the Linux services, without a help window.
struct Program {
    explicit Program(const QString& folder)
        : services(tarvo::makeLinuxServices(false)),
          app(folder.toStdString(), services->services()) {}
    std::unique_ptr<tarvo::LinuxServices> services;
    tarvo::CTarvoApp app;
};

} // namespace

class TarvoAppTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(profileHome_.isValid());
        qputenv("XDG_CONFIG_HOME", profileHome_.path().toLocal8Bit());
    }

    void firstStartAsksChoosesAndSaves() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile work(folder.filePath(QStringLiteral("Work.cfg")));
        QVERIFY(work.open(QIODevice::WriteOnly));
        work.write(workConfiguration);
        work.close();
        QFile home(folder.filePath(QStringLiteral("Home.cfg")));
        QVERIFY(home.open(QIODevice::WriteOnly));
        home.write(workConfiguration);
        home.close();

        {
            Program program(folder.path());
            tarvo::CTarvoApp& app = program.app;
            {
                // The starter buttons and the tutorial are offered; both declined.
                BoxAnswerer answers({QMessageBox::No, QMessageBox::No});
                app.start();
                QCOMPARE(answers.captions, (QStringList{QStringLiteral("Want Some Buttons?"),
                                                        QStringLiteral("Use TARVO Tutorial?")}));
            }
            QCOMPARE(app.state().currentConfigurationName, std::string("Buttons"));
            QVERIFY(app.mainFrame()->isVisible());

            // The menu lists both configurations; choosing one switches to it
            // and saves the modified one first.
            QMenu* menu = app.menuBarPopup(QStringLiteral("Confi&gurations"));
            QVERIFY(menu);
            Q_EMIT menu->aboutToShow();
            QAction* choice = findAction(menu, QStringLiteral("&2 Work"));
            QVERIFY(choice);
            QVERIFY(findAction(menu, QStringLiteral("&1 Home")));
            choice->trigger();
            QCOMPARE(app.state().currentConfigurationName, std::string("Work"));
            QCOMPARE(app.state().model.buttonCount(0), 1);
            QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Buttons.cfg"))));

            app.mainFrame()->close();
        }

        const QSettings profile(
            profileHome_.filePath(QStringLiteral("Norvane Software/Tarvo/9.0/Tarvo.ini")),
            QSettings::IniFormat);
        QCOMPARE(profile.value(QStringLiteral("Settings/TarvoPath")).toString(), folder.path());
        QCOMPARE(profile.value(QStringLiteral("Settings/TarvoFirstUse")).toInt(), 0);
        QCOMPARE(profile.value(QStringLiteral("Settings/TarvoLastConfig")).toString(),
                 QStringLiteral("Work"));

        // The second start opens the last one used and asks nothing.
        Program second(folder.path());
        tarvo::CTarvoApp& again = second.app;
        BoxAnswerer none({});
        again.start();
        QCOMPARE(again.state().currentConfigurationName, std::string("Work"));
        QVERIFY(none.captions.isEmpty());
        again.mainFrame()->close();
    }

    void losingTheFocusRollsTheWindowUp() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        app.start();
        tarvo::CMainFrame* frame = app.mainFrame();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        const QSize full = frame->size();
        app.state().model.setModified(false);

        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(frame->rolledUp());
        QCOMPARE(frame->height(), 2); // the strip
        QVERIFY(!app.state().model.modified());

        frame->activateWindow();
        QTRY_VERIFY(!frame->rolledUp());
        QCOMPARE(frame->size(), full);

        // A box of the program's own, or the help, never rolls it up.
        app.state().modalDialogOpen = true;
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!frame->rolledUp());
        app.state().modalDialogOpen = false;
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        app.controller().skipNextActivation();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!frame->rolledUp());
        frame->close();
    }

    void aDropHandsOverItsFirstFile() {
        tarvo::AppState state("/tmp");
        QStringList dropped;
        tarvo::CMainFrame frame(state);
        connect(&frame, &tarvo::CMainFrame::fileDropped, this,
                [&](const QString& path, int) { dropped.push_back(path); });
        QVERIFY(frame.acceptDrops());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/first.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/second.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/third.txt"))});
        // A drop comes after the drag entered the window.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drop);
        QCOMPARE(dropped, QStringList{QStringLiteral("/tmp/first.txt")});
    }

    // The menus are made once; opening one again and again refills its
    // lists and keeps nothing of the last time.
    void menusOpenedAgainKeepNothingOld() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        QFile other(folder.filePath(QStringLiteral("Other.cfg")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        app.start();
        QMenu* configurations = app.menuBarPopup(QStringLiteral("Confi&gurations"));
        QVERIFY(configurations);
        const auto count = [&] {
            return std::make_pair(configurations->actions().size(),
                                  configurations->findChildren<QObject*>().size());
        };
        Q_EMIT configurations->aboutToShow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const auto before = count();
        QCOMPARE(before.first, 5); // the submenu, Save, the separator, two configurations
        for (int i = 0; i < 10; ++i) {
            Q_EMIT configurations->aboutToShow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(count(), before);
        QVERIFY(findAction(configurations, QStringLiteral("&1 Buttons"))->isChecked());

        // The enabling is the controller's: Save waits for a change.
        QAction* save = findAction(configurations, QStringLiteral("&Save Current Configuration"));
        QVERIFY(save && !save->isEnabled());
        app.state().model.markModified();
        Q_EMIT configurations->aboutToShow();
        QVERIFY(save->isEnabled());
        app.mainFrame()->close();
    }

    // The push-pin and the lock flip their settings without marking the
    // configuration modified; the background's window menu switches
    // categories; Settings... opens the button layout.
    void menuBarPicturesAndTheWindowMenu() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, QByteArray(workConfiguration) + "CATEGORY Play\r\n"));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        app.start();
        tarvo::CMainFrame* frame = app.mainFrame();
        app.state().model.setModified(false);
        QVERIFY(!app.controller().configurations().canSave());

        const auto picture = [&](const char* id) {
            return frame->menuBarPictures()->findChild<QToolButton*>(QLatin1String(id));
        };
        QVERIFY(picture("219") && picture("232"));
        const QImage pinIn = picture("219")->icon().pixmap(16, 16).toImage();
        picture("219")->click();
        QVERIFY(!app.state().settings.AutoHide);
        QVERIFY(!app.state().model.modified());
        QVERIFY(app.controller().configurations().canSave());
        QVERIFY(picture("219")->icon().pixmap(16, 16).toImage() != pinIn);
        picture("232")->click();
        QVERIFY(!app.state().settings.LockWindowPosition);
        app.state().settings.MenuShowLock = false;
        app.controller().execute(tarvo::command::autoHidePicture);
        QVERIFY(picture("219") && !picture("232"));

        // The window menu lists the categories, the current one checked.
        QStringList seen;
        QObject menuWatch; // the timer must not outlive what it captures
        QTimer::singleShot(50, &menuWatch, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                seen.push_back(action->text() +
                               (action->isChecked() ? QStringLiteral("*") : QString()));
            }
            findAction(menu, QStringLiteral("Play"))->trigger();
            menu->close();
        });
        Q_EMIT app.view()->backgroundRightClicked(frame->mapToGlobal(QPoint(5, 5)));
        QCOMPARE(seen, (QStringList{QStringLiteral("Work*"), QStringLiteral("Play"), QString(),
                                    QStringLiteral("Tarvo"), QStringLiteral("Settings...")}));
        QCOMPARE(app.state().model.currentCategoryIndex(), 1);

        // A size the user gives: the grid fits itself to it and the width is
        // kept, as the buttons per row follow the window.
        QTRY_VERIFY(!frame->settling());
        app.state().model.setModified(false);
        app.state().settings.WindowWidthToScreen = true;
        const QSize wider(frame->width() + 150, frame->height());
        frame->resize(wider);
        QCOMPARE(app.state().settings.FrameW, wider.width());
        QVERIFY(!app.state().settings.WindowWidthToScreen);
        QVERIFY(app.state().model.modified());
        QCOMPARE(app.state().settings.LayoutColType, 3);
        QCOMPARE(app.state().settings.LayoutRowType, 1);
        QVERIFY(app.view()->gridLayout().columns >= 8);

        QString title;
        QObject dialogWatch;
        QTimer::singleShot(50, &dialogWatch, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                title = dialog->windowTitle();
                dialog->close();
            }
        });
        app.controller().execute(tarvo::command::settings);
        QCOMPARE(title, QStringLiteral(" Customize Button Layout"));
        QVERIFY(!app.state().modalDialogOpen);
        frame->close();
    }

    // The save on close fails: the user is told and chooses to stay, and the
    // window stays open; the next close, answered the other way, closes it.
    void aFailedSaveOnCloseLetsTheUserStay() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        app.start();
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        app.state().model.markModified();
        // A folder where the file was: the save cannot replace it.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("Buttons.cfg"))));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Buttons.cfg")));
        const QStringList asked{QStringLiteral("Save Failed"),
                                QStringLiteral("Close Without Saving?")};
        {
            BoxAnswerer answers({QMessageBox::Ok, QMessageBox::No});
            QVERIFY(!frame->close());
            QCOMPARE(answers.captions, asked);
        }
        QVERIFY(frame->isVisible());
        QVERIFY(!app.state().closingMainWindow);
        QVERIFY(app.state().model.modified());
        {
            BoxAnswerer answers({QMessageBox::Ok, QMessageBox::Yes});
            QVERIFY(frame->close());
            QCOMPARE(answers.captions, asked);
        }
        QVERIFY(!frame->isVisible());
    }

private:
    // A program folder whose Buttons.cfg holds the text, for a user who has
    // started the program before (no first-use questions).
    bool prepareKnownUser(const QTemporaryDir& folder, const QByteArray& configuration) {
        QFile buttons(folder.filePath(QStringLiteral("Buttons.cfg")));
        if (!buttons.open(QIODevice::WriteOnly) || buttons.write(configuration) < 0) {
            return false;
        }
        buttons.close();
        QSettings profile(
            profileHome_.filePath(QStringLiteral("Norvane Software/Tarvo/9.0/Tarvo.ini")),
            QSettings::IniFormat);
        profile.setValue(QStringLiteral("Settings/TarvoFirstUse"), 0);
        profile.sync();
        return profile.status() == QSettings::NoError;
    }

    QTemporaryDir profileHome_;
};

QTEST_MAIN(TarvoAppTest)
#include "tarvo_app_test.moc"
