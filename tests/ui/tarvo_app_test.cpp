// The application object as a user meets it: started in a program folder,
// answering its questions, choosing from its menus, closed.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "platform/linux/help_viewer.hpp"
#include "platform/linux/module_sound_player.hpp"
#include "state/commands.hpp"
#include "state/pending_edit.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHelpEvent>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

using tarvo::test::Program;

// Answers the next message boxes in turn, recording their captions; an
// answer of NoButton presses Return. The context object, declared last, ends
// the pending timer before the rest goes.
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
                if (answer == QMessageBox::NoButton) {
                    QTest::keyClick(box, Qt::Key_Return);
                } else if (QAbstractButton* button = box->button(answer)) {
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

using tarvo::test::findAction;

// A click as the window system delivers it: to the window, at the point
// of `widget`, for whatever is there.
void clickAt(QWidget* widget, const QPoint& point, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, point));
}

// Where the window shows the picture of `file` whole inside its menu bar
// (every opaque pixel of it at its place), in the window's coordinates;
// nothing when it is not there or only in part.
std::optional<QPoint> pictureInMenuBar(QMainWindow* frame, const QString& file) {
    const QImage shown = frame->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage picture =
        QIcon(file).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect bar = frame->menuBar()->isVisible() ? frame->menuBar()->geometry() : QRect();
    for (int y = bar.top(); y + picture.height() - 1 <= bar.bottom(); ++y) {
        for (int x = bar.left(); x + picture.width() - 1 <= bar.right(); ++x) {
            bool same = true;
            for (int py = 0; same && py < picture.height(); ++py) {
                for (int px = 0; same && px < picture.width(); ++px) {
                    const QRgb want = picture.pixel(px, py);
                    same = qAlpha(want) < 255 || shown.pixel(x + px, y + py) == want;
                }
            }
            if (same) {
                return QPoint(x + picture.width() / 2, y + picture.height() / 2);
            }
        }
    }
    return std::nullopt;
}

// The tool tip shown for a point of the window.
QString tipAt(QMainWindow* frame, const QPoint& point) {
    QWidget* under = frame->childAt(point);
    if (!under) {
        return {};
    }
    QHelpEvent help(QEvent::ToolTip, under->mapFrom(frame, point), frame->mapToGlobal(point));
    QApplication::sendEvent(under, &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
}

// A configuration file with these SETTINGS lines and a button in each of
// the slots (1-100) of one category.
QByteArray configurationText(const QStringList& settings, const std::vector<int>& slots) {
    QByteArray text = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nSETTINGS\r\n";
    for (const QString& line : settings) {
        text += line.toLatin1() + "\r\n";
    }
    text += "BUTTONS\r\nCATEGORY Main\r\n";
    for (int slot : slots) {
        text += "BUTTON " + QByteArray::number(slot) + " /bin/sh\r\nNAME Shell\r\nend\r\n";
    }
    return text;
}

bool writeFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

const char* workConfiguration = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
                                "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\n"
                                "end\r\n";

// The program on the Linux services, without a help window.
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
                tarvo::test::startLoaded(app);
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
        tarvo::test::startLoaded(again);
        QCOMPARE(again.state().currentConfigurationName, std::string("Work"));
        QVERIFY(none.captions.isEmpty());
        again.mainFrame()->close();
    }

    // Create, Load and a switch each draw every slot of the grid they show:
    // a new configuration its one empty category, not the buttons before it.
    void createLoadAndSwitchDrawEverySlot() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, configurationText({}, {1, 2, 3, 4, 5, 6})));
        QVERIFY(
            writeFile(folder.filePath(QStringLiteral("Other.cfg")), configurationText({}, {7})));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        const tarvo::CTarvoView* view = app.mainFrame()->view();
        const auto occupied = [view] {
            std::vector<int> slots;
            for (int slot = 0; slot < tarvo::SLOTS_PER_CATEGORY; ++slot) {
                if (view->face(slot).occupied) {
                    slots.push_back(slot + 1);
                }
            }
            return slots;
        };
        QCOMPARE(occupied(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        const auto chooseFile = [&folder](const QString& name) {
            return [&folder, name](QWidget* window) {
                auto* dialog = qobject_cast<QFileDialog*>(window);
                QVERIFY(dialog);
                dialog->setDirectory(folder.path());
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit);
                edit->setText(name);
                static_cast<QDialog*>(dialog)->accept();
            };
        };
        const auto press = [](QMessageBox::StandardButton button) {
            return [button](QWidget* window) {
                auto* box = qobject_cast<QMessageBox*>(window);
                QVERIFY(box);
                box->button(button)->click();
            };
        };

        {
            // The current settings kept, no starter buttons.
            tarvo::test::Steps steps({chooseFile(QStringLiteral("Work.cfg")),
                                      press(QMessageBox::Yes), press(QMessageBox::No)});
            app.controller().execute(tarvo::command::configurationCreate);
            QVERIFY(steps.done());
        }
        QCOMPARE(app.state().currentConfigurationName, std::string("Work"));
        QCOMPARE(occupied(), std::vector<int>{});
        {
            tarvo::test::Steps steps({chooseFile(QStringLiteral("Other.cfg"))});
            app.controller().execute(tarvo::command::configurationLoad);
            QVERIFY(steps.done());
        }
        QCOMPARE(app.state().currentConfigurationName, std::string("Other"));
        QCOMPARE(occupied(), std::vector<int>{7});
        app.controller().execute(tarvo::command::firstConfiguration + 2);
        QCOMPARE(app.state().currentConfigurationName, std::string("Work"));
        QCOMPARE(occupied(), std::vector<int>{});
        app.mainFrame()->close();
    }

    void losingTheFocusRollsTheWindowUp() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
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
        // The strip: as high as a caption bar at least, all of it the strip's.
        const int caption = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        QTRY_VERIFY(frame->height() >= caption && frame->height() < full.height());
        QVERIFY(frame->rollUpStrip());
        const QPoint onStrip(frame->width() / 4, frame->height() / 2);
        QCOMPARE(frame->childAt(onStrip), frame->rollUpStrip());
        QVERIFY(!app.state().model.modified());

        frame->activateWindow();
        QTRY_VERIFY(!frame->rolledUp());
        QCOMPARE(frame->size(), full);
        QVERIFY(!frame->rollUpStrip()->isVisible());

        // A click on the strip brings the window back, and stays the
        // strip's: the button beneath neither launches nor is pressed.
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(frame->rolledUp());
        const tarvo::LaunchButton* button = app.state().model.buttonAt(0, 0);
        QVERIFY(button);
        const QPoint onButton =
            app.view()->mapTo(frame, app.view()->button(0)->geometry().center());
        QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {}, QPoint(onButton.x(), 1));
        QVERIFY(!frame->rolledUp());
        QCOMPARE(frame->size(), full);
        QTest::mouseRelease(frame->windowHandle(), Qt::LeftButton, {}, onButton);
        QCOMPARE(app.view()->pressedSlot(), -1);
        QCOMPARE(button->launchCount(), 0);
        QVERIFY(!frame->rollUpStrip()->isVisible());

        // The strip shows the caption when the settings ask for it, and is
        // a bare bar otherwise.
        const auto colours = [frame] {
            const QImage shown = frame->rollUpStrip()->grab().toImage();
            QSet<QRgb> seen;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    seen.insert(shown.pixel(x, y));
                }
            }
            return seen.size();
        };
        for (const bool caption : {false, true}) {
            app.state().settings.AutoHideShowCaptionBar = caption;
            frame->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(frame));
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            QTRY_VERIFY(frame->rolledUp());
            QVERIFY2(caption ? colours() > 2 : colours() == 1, caption ? "caption" : "bare");
        }
        app.state().settings.AutoHideShowCaptionBar = false;
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QTRY_VERIFY(!frame->rolledUp());
        app.state().model.setModified(false);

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
        QByteArrayList dropped;
        tarvo::CMainFrame frame(state);
        connect(&frame, &tarvo::CMainFrame::fileDropped, this,
                [&](const QByteArray& path, int) { dropped.push_back(path); });
        QVERIFY(frame.acceptDrops());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QMimeData data;
        // The address keeps the bytes of a name that is not text.
        data.setUrls({QUrl::fromEncoded("file:///tmp/caf%E9%20first.txt"),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/second.txt")),
                      QUrl::fromLocalFile(QStringLiteral("/tmp/third.txt"))});
        // A drop comes after the drag entered the window.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drop);
        QCOMPARE(dropped, QByteArrayList{"/tmp/caf\xe9 first.txt"});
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
        tarvo::test::startLoaded(app);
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

    // A key reaches its command by the rules that hold when it is pressed,
    // not by those read when its menu last opened: Ctrl+U, disabled in the
    // Setup menu while nothing was done, undoes an edit made after.
    void keysFollowTheRulesOfTheirMoment() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QMenu* setup = app.menuBarPopup(QStringLiteral("&Setup"));
        QVERIFY(setup);
        Q_EMIT setup->aboutToShow();
        QAction* undo = findAction(setup, QStringLiteral("&Undo Changes..."));
        QVERIFY(undo && !undo->isEnabled());
        Q_EMIT setup->aboutToHide();
        QVERIFY(undo->isEnabled());
        undo->trigger(); // refused by the controller: nothing to undo
        QVERIFY(!app.state().modalDialogOpen);

        QVERIFY(app.controller().edits().shiftRight(0));
        QVERIFY(app.state().model.buttonAt(0, 1));
        QString title;
        const QObject context;
        QTimer::singleShot(50, &context, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                title = dialog->windowTitle();
                dialog->close();
            }
        });
        app.mainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.mainFrame()));
        QTest::keyClick(app.mainFrame(), Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(title, QStringLiteral(" Undo Changes (1 change remains)"));

        // Ctrl+Z, beside it in the Setup menu, takes the change back at once.
        Q_EMIT setup->aboutToShow();
        QAction* undoLast = findAction(setup, QStringLiteral("Undo &Last Change"));
        QVERIFY(undoLast && undoLast->isEnabled());
        QCOMPARE(undoLast->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
        Q_EMIT setup->aboutToHide();
        QString told;
        QTimer::singleShot(50, &context, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told = box->windowTitle();
                box->accept();
            }
        });
        app.mainFrame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.mainFrame()));
        QTest::keyClick(app.mainFrame(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(app.state().model.buttonAt(0, 0));
        QVERIFY(!app.state().model.buttonAt(0, 1));
        QVERIFY(app.state().undoLog.empty());
        QCOMPARE(told, QStringLiteral("No More Changes to Undo"));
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
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        app.state().model.setModified(false);
        QVERIFY(!app.controller().configurations().canSave());

        const auto picture = [&](int id) { return frame->menuBarPicture(id); };
        QVERIFY(picture(219) && picture(232));
        const QImage pinIn = picture(219)->icon().pixmap(16, 16).toImage();
        clickAt(frame->menuBar(), frame->menuBar()->actionGeometry(picture(219)).center());
        QVERIFY(!app.state().settings.AutoHide);
        QVERIFY(!app.state().model.modified());
        QVERIFY(app.controller().configurations().canSave());
        QVERIFY(picture(219)->icon().pixmap(16, 16).toImage() != pinIn);
        clickAt(frame->menuBar(), frame->menuBar()->actionGeometry(picture(232)).center());
        QVERIFY(!app.state().settings.LockWindowPosition);
        app.state().settings.MenuShowLock = false;
        app.controller().execute(tarvo::command::autoHidePicture);
        QVERIFY(picture(219) && !picture(232));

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
                                    QStringLiteral("Tarvo"), QStringLiteral("Favorites"),
                                    QStringLiteral("Settings...")}));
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
        QCOMPARE(title, QStringLiteral(" Tarvo Settings"));
        QVERIFY(!app.state().modalDialogOpen);

        // The Open menu's last item opens the backup utility over the window.
        title.clear();
        QTimer::singleShot(50, &dialogWatch, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                title = dialog->windowTitle();
                dialog->close();
            }
        });
        app.controller().execute(tarvo::command::fileBackupUtility);
        QCOMPARE(title, QStringLiteral(" File Backup"));
        QVERIFY(!app.state().modalDialogOpen);
        frame->close();
    }

    // With a config home that is a file, the profile cannot be written: the
    // start says so, once, before the first-use question that would come back.
    void aProfileThatCannotBeWrittenIsToldAtTheStart() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile notAFolder(folder.filePath(QStringLiteral("config")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(notAFolder.fileName()));
        Program program(folder.path());
        BoxAnswerer answers({QMessageBox::No, QMessageBox::Ok, QMessageBox::No});
        tarvo::test::startLoaded(program.app);
        QCOMPARE(answers.captions, (QStringList{QStringLiteral("Want Some Buttons?"),
                                                QStringLiteral("Settings Can't Be Saved"),
                                                QStringLiteral("Use TARVO Tutorial?")}));
    }

    // The save on close fails: the user is told and chooses to stay, and the
    // window stays open; the next close, answered the other way, closes it.
    void aFailedSaveOnCloseLetsTheUserStay() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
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
        // Return, as a user typing on, stays too.
        {
            BoxAnswerer answers({QMessageBox::Ok, QMessageBox::NoButton});
            QVERIFY(!frame->close());
            QCOMPARE(answers.captions, asked);
        }
        QVERIFY(frame->isVisible());
        QVERIFY(app.state().model.modified());
        {
            BoxAnswerer answers({QMessageBox::Ok, QMessageBox::Yes});
            QVERIFY(frame->close());
            QCOMPARE(answers.captions, asked);
        }
        QVERIFY(!frame->isVisible());
    }

    // The menu bar is there as the configuration says: at the start, after a
    // roll-up and back, and after another configuration is loaded. The
    // window is as high as the grid and the bar.
    void menuBarAsTheConfigurationSays() {
        QTemporaryDir folder;
        const QStringList grid = {QStringLiteral("SpecialWindowLayout 0"),
                                  QStringLiteral("LayoutRowType 2"),
                                  QStringLiteral("NRowsConstant 2"),
                                  QStringLiteral("LayoutColType 2"),
                                  QStringLiteral("NColsConstant 3"),
                                  QStringLiteral("ButtonWidth 54"),
                                  QStringLiteral("ButtonHeight 64"),
                                  QStringLiteral("ButtonSpacing 1"),
                                  QStringLiteral("AutoHide 1")};
        const std::vector<int> six = {1, 2, 3, 4, 5, 6};
        QVERIFY(prepareKnownUser(
            folder, configurationText(grid + QStringList{QStringLiteral("MenuVisible 0")}, six)));
        QVERIFY(
            writeFile(folder.filePath(QStringLiteral("Shown.cfg")),
                      configurationText(grid + QStringList{QStringLiteral("MenuVisible 1")}, six)));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Three buttons of 54 and four gaps of 1 across, two of 64 and three
        // gaps down.
        const QSize twoByThree(166, 131);
        QVERIFY(frame->menuBar()->isHidden());
        QCOMPARE(frame->size(), twoByThree);

        app.controller().activationChanged(false, true);
        QVERIFY(frame->rolledUp());
        app.controller().activationChanged(true, true);
        QVERIFY(!frame->rolledUp());
        QVERIFY(frame->menuBar()->isHidden());
        QCOMPARE(frame->size(), twoByThree);

        QMenu* configurations = app.menuBarPopup(QStringLiteral("Confi&gurations"));
        QVERIFY(configurations);
        Q_EMIT configurations->aboutToShow();
        findAction(configurations, QStringLiteral("&2 Shown"))->trigger();
        QCOMPARE(app.state().currentConfigurationName, std::string("Shown"));
        QVERIFY(!frame->menuBar()->isHidden());
        QCOMPARE(app.view()->size(), twoByThree);
        QCOMPARE(frame->size(), QSize(166, 131 + frame->menuBar()->height()));
        frame->close();
    }

    // Docked at the left with the menu bar shown, the grid is laid out
    // under the bar: every row it shows is whole.
    void dockedAtASideShowsWholeRows() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(
            folder, configurationText(
                        {QStringLiteral("SpecialWindowLayout 2"), QStringLiteral("FrameY 20"),
                         QStringLiteral("FrameH 400"), QStringLiteral("WindowHeightToScreen 0"),
                         QStringLiteral("MenuVisible 1"), QStringLiteral("ButtonWidth 54"),
                         QStringLiteral("ButtonHeight 64"), QStringLiteral("ButtonSpacing 1"),
                         QStringLiteral("AutoHide 0")},
                        {1, 7})));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(!frame->menuBar()->isHidden());
        QVERIFY(app.state().settings.MenuVisible);
        QCOMPARE(frame->height(), 400);
        tarvo::CTarvoView* view = app.view();
        int shown = 0;
        for (int slot = 0; slot < tarvo::SLOTS_PER_CATEGORY; ++slot) {
            if (view->button(slot)->isVisible()) {
                ++shown;
                QVERIFY2(view->rect().contains(view->button(slot)->geometry()),
                         qPrintable(QStringLiteral("slot %1 is cut off").arg(slot)));
            }
        }
        QVERIFY(shown >= 7);
        frame->close();
    }

    // The push-pin and the lock show the switches of the configuration
    // loaded, whole in the menu bar whatever happens to the window, and
    // say in their tips what they show.
    void menuBarPicturesStayWholeAndTrue() {
        QTemporaryDir folder;
        QTemporaryDir data; // no applications folder: View Apps In opens nothing
        QVERIFY(data.isValid());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const QStringList window = {QStringLiteral("SpecialWindowLayout 0"),
                                    QStringLiteral("LayoutRowType 1"),
                                    QStringLiteral("LayoutColType 3"), QStringLiteral("FrameW 400"),
                                    QStringLiteral("MenuColorBitmaps 1")};
        QVERIFY(prepareKnownUser(
            folder, configurationText(window + QStringList{QStringLiteral("AutoHide 1"),
                                                           QStringLiteral("LockWindowPosition 0")},
                                      {1, 2})));
        QVERIFY(writeFile(
            folder.filePath(QStringLiteral("Quiet.cfg")),
            configurationText(window + QStringList{QStringLiteral("AutoHide 0"),
                                                   QStringLiteral("LockWindowPosition 1")},
                              {1})));
        const QString pinIn = QStringLiteral(":/icons/menubar/pin-in.svg");
        const QString pinOut = QStringLiteral(":/icons/menubar/pin-out.svg");
        const QString locked = QStringLiteral(":/icons/menubar/lock-closed.svg");
        const QString unlocked = QStringLiteral(":/icons/menubar/lock-open.svg");
        {
            Program program(folder.path());
            tarvo::CTarvoApp& app = program.app;
            tarvo::test::startLoaded(app);
            tarvo::CMainFrame* frame = app.mainFrame();
            QVERIFY(QTest::qWaitForWindowExposed(frame));
            const auto shows = [&](const QString& pin, const QString& lock) {
                return pictureInMenuBar(frame, pin) && pictureInMenuBar(frame, lock);
            };
            QVERIFY(shows(pinIn, unlocked));
            QCOMPARE(tipAt(frame, *pictureInMenuBar(frame, unlocked)),
                     QStringLiteral("The Window's Position Is Not Locked"));

            // The push-pin's own clicks turn auto-hide off and on.
            clickAt(frame, *pictureInMenuBar(frame, pinIn));
            QVERIFY(!app.state().settings.AutoHide);
            QVERIFY(shows(pinOut, unlocked));
            clickAt(frame, *pictureInMenuBar(frame, pinOut));
            QVERIFY(app.state().settings.AutoHide);
            QVERIFY(shows(pinIn, unlocked));

            // A layout of another shape.
            app.state().settings.LayoutColType = 2;
            app.state().settings.NColsConstant = 2;
            app.controller().layoutGrid();
            QCOMPARE(app.view()->gridLayout().columns, 2);
            QVERIFY(shows(pinIn, unlocked));

            // Rolled up and back.
            app.controller().activationChanged(false, true);
            QVERIFY(frame->rolledUp());
            app.controller().activationChanged(true, true);
            QVERIFY(!frame->rolledUp());
            QVERIFY(shows(pinIn, unlocked));

            // Another configuration, with its own switches. (The narrow bar
            // shows the short titles.)
            QMenu* configurations = app.menuBarPopup(QStringLiteral("Confi&gs"));
            QVERIFY(configurations);
            Q_EMIT configurations->aboutToShow();
            findAction(configurations, QStringLiteral("&2 Quiet"))->trigger();
            QCOMPARE(app.state().currentConfigurationName, std::string("Quiet"));
            QVERIFY(shows(pinOut, locked));
            QCOMPARE(tipAt(frame, *pictureInMenuBar(frame, pinOut)),
                     QStringLiteral("Auto-Hide Is Off"));
            frame->close();
        }
        // A new start loads the last one used, and shows its switches.
        Program again(folder.path());
        tarvo::test::startLoaded(again.app);
        QCOMPARE(again.app.state().currentConfigurationName, std::string("Quiet"));
        QVERIFY(QTest::qWaitForWindowExposed(again.app.mainFrame()));
        QVERIFY(pictureInMenuBar(again.app.mainFrame(), pinOut));
        QVERIFY(pictureInMenuBar(again.app.mainFrame(), locked));
        QCOMPARE(tipAt(again.app.mainFrame(), *pictureInMenuBar(again.app.mainFrame(), locked)),
                 QStringLiteral("The Window's Position Is Locked"));
        again.app.mainFrame()->close();
        qunsetenv("XDG_DATA_HOME");
    }

    // The window menu opens from a right click on the menu bar's empty
    // part, and from the Menu key and Shift+F10 on the grid; not from a
    // right click on a picture.
    void windowMenuFromTheMenuBarAndTheKeyboard() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(
            folder,
            configurationText({QStringLiteral("SpecialWindowLayout 0"),
                               QStringLiteral("LayoutRowType 1"), QStringLiteral("LayoutColType 3"),
                               QStringLiteral("FrameW 500"), QStringLiteral("AutoHide 0")},
                              {1})));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Each opening shows the one window menu, made once, with nothing old in it.
        QPointer<QMenu> windowMenu;
        qsizetype windowMenuItems = 0;
        const auto opensWindowMenu = [&](const std::function<void()>& ask) {
            bool opened = false;
            QObject menuWatch; // the timer must not outlive what it captures
            QTimer::singleShot(50, &menuWatch, [&] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    opened = findAction(menu, QStringLiteral("Settings...")) != nullptr;
                    if (windowMenuItems == 0) {
                        windowMenu = menu;
                        windowMenuItems = menu->actions().size();
                    }
                    opened =
                        opened && menu == windowMenu && menu->actions().size() == windowMenuItems;
                    menu->close();
                }
            });
            ask();
            QTest::qWait(100);
            return opened;
        };
        QMenuBar* bar = frame->menuBar();
        // Past the last item (pictures may follow Help, as the machine has
        // a medium or a screen saver).
        int end = 0;
        for (QAction* action : bar->actions()) {
            end = std::max(end, bar->actionGeometry(action).right());
        }
        const QPoint empty(end + 20, bar->height() / 2);
        QVERIFY(empty.x() < bar->width());
        QVERIFY(!bar->actionAt(empty));
        QVERIFY(opensWindowMenu([&] { clickAt(bar, empty, Qt::RightButton); }));
        const QPoint pin = bar->actionGeometry(frame->menuBarPicture(219)).center();
        QVERIFY(!opensWindowMenu([&] { clickAt(bar, pin, Qt::RightButton); }));
        app.view()->setFocus();
        QVERIFY(opensWindowMenu([&] { QTest::keyClick(app.view(), Qt::Key_Menu); }));
        QVERIFY(
            opensWindowMenu([&] { QTest::keyClick(app.view(), Qt::Key_F10, Qt::ShiftModifier); }));
        QVERIFY(!opensWindowMenu([&] { QTest::keyClick(app.view(), Qt::Key_F10); }));
        frame->close();
    }

    // The window's icon is the program's drawing at every size a window
    // manager or tray asks for, each a picture of its own.
    void theWindowIconHasEverySize() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        tarvo::test::startLoaded(program.app);
        // Set once the window is painted.
        QVERIFY(QTest::qWaitForWindowExposed(program.app.mainFrame()));
        QTRY_VERIFY(program.app.mainFrame()->windowIcon().availableSizes().size() == 5);
        const QIcon icon = program.app.mainFrame()->windowIcon();
        for (const int size : {16, 24, 32, 48, 64}) {
            QVERIFY2(icon.availableSizes().contains(QSize(size, size)),
                     qPrintable(QString::number(size)));
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, not blank: the corner is clear and the middle is not.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(size / 2, size / 2)) > 0);
        }
        program.app.mainFrame()->close();
    }

    // The sound module and the device get ready once the window is painted,
    // not during the start.
    void theSoundPlayerGetsReadyOnceTheWindowIsPainted() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        Program program(folder.path());
        auto* player = dynamic_cast<tarvo::ModuleSoundPlayer*>(
            program.services->services(program.app.ui()).sounds);
        QVERIFY(player);
        program.app.start();
        QVERIFY(!player->wasTried());
        QVERIFY(QTest::qWaitForWindowExposed(program.app.mainFrame()));
        QTRY_VERIFY(player->wasTried());
        player->waitUntilReady();
        program.app.mainFrame()->close();
    }

    // A bar too narrow for its long titles takes the short ones first: every
    // picture stays on the bar, none goes into its overflow menu. A bar wide
    // enough for them shows the long titles again.
    void aNarrowMenuBarKeepsItsPictures() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(
            folder,
            configurationText(
                {QStringLiteral("SpecialWindowLayout 0"), QStringLiteral("LayoutRowType 1"),
                 QStringLiteral("LayoutColType 2"), QStringLiteral("NColsConstant 10"),
                 QStringLiteral("AutoHide 0"), QStringLiteral("ShortMenuCaptions 0"),
                 QStringLiteral("MenuColorBitmaps 1"), QStringLiteral("LockWindowPosition 0"),
                 QStringLiteral("MenuShowPushpin 1"), QStringLiteral("MenuShowLock 1"),
                 QStringLiteral("MenuShowHome 1"), QStringLiteral("MenuShowCategoryUpDown 1"),
                 QStringLiteral("CategoryOnEntry Main")},
                {1, 2}) +
                "CATEGORY Second\r\nALARMS\r\nALARM Tea\r\nSCHEDULE Daily 9 31 am\r\n"));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const auto shown = [frame](const char* name) {
            return pictureInMenuBar(
                       frame, QStringLiteral(":/icons/menubar/%1.svg").arg(QLatin1String(name)))
                .has_value();
        };
        const char* pictures[] = {"pin-out",      "lock-open",         "home",         "alarm",
                                  "screen-saver", "previous-category", "next-category"};
        QTRY_VERIFY(app.menuBarPopup(QStringLiteral("Confi&gs")));
        for (const char* picture : pictures) {
            QVERIFY2(shown(picture), picture);
        }
        QVERIFY(app.menuBarPopup(QStringLiteral("&Cats")));
        QVERIFY(app.menuBarPopup(QStringLiteral("&Favs")));
        QVERIFY(!app.state().settings.ShortMenuCaptions);

        frame->resize(900, frame->height());
        QTRY_VERIFY(app.menuBarPopup(QStringLiteral("Confi&gurations")));
        QVERIFY(app.menuBarPopup(QStringLiteral("&Categories")));
        for (const char* picture : pictures) {
            QVERIFY2(shown(picture), picture);
        }
        frame->close();
    }

    // The pictures after Help are in the bar, whole, with their tips and
    // commands: home, the alarm (due soon, in colour), the schedule, the
    // category steps. During an edit the bar greys Setup, Configurations,
    // Open and Favorites; with the bar hidden, the window menu's copy does.
    void menuBarPicturesAfterHelpAndTheGreyingDuringAnEdit() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(
            folder, configurationText(
                        {QStringLiteral("SpecialWindowLayout 0"), QStringLiteral("LayoutRowType 1"),
                         QStringLiteral("LayoutColType 3"), QStringLiteral("FrameW 900"),
                         QStringLiteral("AutoHide 0"), QStringLiteral("MenuColorBitmaps 1"),
                         QStringLiteral("CategoryOnEntry Main")},
                        {1, 2}) +
                        "CATEGORY Second\r\n"));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const auto file = [](const char* name) {
            return QStringLiteral(":/icons/menubar/%1.svg").arg(QLatin1String(name));
        };
        QMenuBar* bar = frame->menuBar();
        QAction* help = app.menuBarPopup(QStringLiteral("&Help"))->menuAction();
        const int helpEnd = bar->mapTo(frame, bar->actionGeometry(help).topRight()).x();
        const auto afterHelp = [&](const char* name) {
            const std::optional<QPoint> at = pictureInMenuBar(frame, file(name));
            return at && at->x() > helpEnd;
        };
        QVERIFY(afterHelp("home"));
        QVERIFY(afterHelp("previous-category"));
        QVERIFY(afterHelp("next-category"));
        QVERIFY(!pictureInMenuBar(frame, file("alarm")));
        QVERIFY(!pictureInMenuBar(frame, file("schedule")));
        QVERIFY(pictureInMenuBar(frame, file("pin-out"))->x() < helpEnd);
        QCOMPARE(tipAt(frame, *pictureInMenuBar(frame, file("home"))),
                 QStringLiteral("Show the Start-Up Category"));

        // A schedule, and an alarm some minutes from now: the minute's tick
        // shows them, the alarm due soon.
        tarvo::AppState& state = app.state();
        state.model.buttonAt(0, 0)->setSchedule(std::make_unique<tarvo::LaunchSchedule>());
        auto alarm = std::make_unique<tarvo::AlarmEntry>();
        const QTime soon = QTime::currentTime().addSecs(180);
        alarm->hour = soon.hour() % 12 == 0 ? 12 : soon.hour() % 12;
        alarm->isAm = soon.hour() < 12;
        alarm->minute = soon.minute();
        state.alarms.add(std::move(alarm));
        Q_EMIT frame->clockTicked();
        QVERIFY(afterHelp("alarm-due"));
        QVERIFY(afterHelp("schedule"));
        QCOMPARE(tipAt(frame, *pictureInMenuBar(frame, file("alarm-due"))),
                 QStringLiteral("An Alarm Is Due Within 5 Minutes"));

        // The steps and home.
        clickAt(frame, *pictureInMenuBar(frame, file("next-category")));
        QCOMPARE(state.model.currentCategoryIndex(), 1);
        clickAt(frame, *pictureInMenuBar(frame, file("next-category")));
        QCOMPARE(state.model.currentCategoryIndex(), 0);
        clickAt(frame, *pictureInMenuBar(frame, file("previous-category")));
        QCOMPARE(state.model.currentCategoryIndex(), 1);
        clickAt(frame, *pictureInMenuBar(frame, file("home")));
        QCOMPARE(state.model.currentCategoryIndex(), 0);

        // An edit greys four of the popups, as the bar shows them.
        const auto popup = [&](const char* title) {
            return app.menuBarPopup(QLatin1String(title))->menuAction();
        };
        const auto looks = [&](const char* title) {
            return bar->grab(bar->actionGeometry(popup(title))).toImage();
        };
        const QImage setupBefore = looks("&Setup");
        app.controller().edits().startEdit(tarvo::EditMode::Move, 0);
        QVERIFY(app.controller().pendingEdit().active());
        for (const char* title : {"&Setup", "Confi&gurations", "&Open", "&Favorites"}) {
            QVERIFY2(!popup(title)->isEnabled(), title);
        }
        QVERIFY(popup("&Categories")->isEnabled());
        QVERIFY(popup("&Help")->isEnabled());
        QVERIFY(looks("&Setup") != setupBefore);
        app.controller().navigationKey(tarvo::NavigationKey::Escape);
        QVERIFY(popup("&Setup")->isEnabled());
        QCOMPARE(looks("&Setup"), setupBefore);

        // Short titles.
        state.settings.ShortMenuCaptions = true;
        Q_EMIT frame->clockTicked();
        QVERIFY(app.menuBarPopup(QStringLiteral("Confi&gs")));
        QVERIFY(app.menuBarPopup(QStringLiteral("&Cats")));
        QVERIFY(app.menuBarPopup(QStringLiteral("&Favs")));
        QVERIFY(!app.menuBarPopup(QStringLiteral("Confi&gurations")));

        // With the bar hidden the copy in the window menu is greyed instead.
        app.controller().setMenuBarVisible(true, true);
        QVERIFY(bar->isHidden());
        app.controller().edits().startEdit(tarvo::EditMode::Copy, 0);
        QVERIFY(popup("&Setup")->isEnabled());
        QStringList copy;
        QObject menuWatch; // the timer must not outlive what it captures
        QTimer::singleShot(50, &menuWatch, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QMenu* tarvo = findAction(menu, QStringLiteral("Tarvo"))->menu();
            Q_EMIT tarvo->aboutToShow();
            for (QAction* action : tarvo->actions()) {
                copy.push_back(action->text() +
                               (action->isEnabled() ? QString() : QStringLiteral("-")));
            }
            menu->close();
        });
        Q_EMIT app.view()->backgroundRightClicked(frame->mapToGlobal(QPoint(5, 5)));
        QCOMPARE(copy, (QStringList{QStringLiteral("&Setup-"), QStringLiteral("Confi&gurations-"),
                                    QStringLiteral("&Open-"), QStringLiteral("&Help")}));
        app.controller().navigationKey(tarvo::NavigationKey::Escape);
        frame->close();
    }

    // The help a dialog opens works beside it: its buttons take clicks
    // while the dialog is still open, and the dialog keeps the main window
    // blocked and the auto-hide rules off.
    void helpWorksBesideTheDialogThatOpenedIt() {
        QTemporaryDir folder;
        QVERIFY(prepareKnownUser(folder, workConfiguration));
        const std::unique_ptr<tarvo::LinuxServices> services = tarvo::makeLinuxServices(true);
        tarvo::CTarvoApp app(folder.path().toStdString(),
                             [&services](tarvo::Ui& ui) { return services->services(ui); });
        tarvo::test::startLoaded(app);
        auto* viewer = dynamic_cast<tarvo::HelpViewer*>(services->services(app.ui()).help);
        QVERIFY(viewer);
        bool usable = false;
        bool modalMeanwhile = false;
        QObject dialogWatch;
        QTimer::singleShot(50, &dialogWatch, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) {
                return;
            }
            modalMeanwhile = app.state().modalDialogOpen;
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == QStringLiteral("&Help")) {
                    button->click();
                }
            }
            if (viewer->window() && QTest::qWaitForWindowExposed(viewer->window()) &&
                viewer->browser()->source() != tarvo::HelpViewer::contentsUrl()) {
                for (auto* button : viewer->window()->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("&Contents")) {
                        clickAt(button, button->rect().center());
                    }
                }
                usable = viewer->browser()->source() == tarvo::HelpViewer::contentsUrl();
            }
            dialog->close();
        });
        app.controller().execute(tarvo::command::actionSounds);
        QVERIFY(modalMeanwhile);
        QVERIFY(usable);
        QVERIFY(!app.state().modalDialogOpen);
        app.mainFrame()->close();
    }

private:
    bool prepareKnownUser(const QTemporaryDir& folder, const QByteArray& configuration) {
        return tarvo::test::prepareKnownUser(folder.path(), profileHome_.path(), configuration);
    }

    QTemporaryDir profileHome_;
};

QTEST_MAIN(TarvoAppTest)
#include "tarvo_app_test.moc"
