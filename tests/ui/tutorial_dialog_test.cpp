// The tutorial as a user meets it: a first start on a fresh profile answers
// No to the starter buttons and Yes to the tutorial, walks its steps and
// closes it, offscreen.

#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "qt/qt_text.hpp"
#include "state/commands.hpp"
#include "tutorial/tutorial_form.hpp"
#include "tutorial/ui/tutorial_dialog.hpp"
#include "ui/program.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The help topics are in a static library: the test registers them itself.
static void initHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace {

using tarvo::CTutorialDlg;
using tarvo::TutorialForm;
using tarvo::test::findAction;

// Answers each message box by its caption, recording the captions; the
// context object, declared last, ends the pending timer first.
class BoxAnswerer {
public:
    explicit BoxAnswerer(QMap<QString, QMessageBox::StandardButton> answers)
        : answers_(std::move(answers)) {
        poll();
    }
    QStringList captions;

private:
    void poll() {
        QTimer::singleShot(20, &context_, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                captions.push_back(box->windowTitle());
                QAbstractButton* button =
                    box->button(answers_.value(box->windowTitle(), QMessageBox::Ok));
                if (button) {
                    button->click();
                } else {
                    box->reject();
                }
            }
            poll();
        });
    }
    QMap<QString, QMessageBox::StandardButton> answers_;
    QObject context_;
};

// The tutorial's window up now, if any.
CTutorialDlg* shownTutorial() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* tutorial = qobject_cast<CTutorialDlg*>(window);
            tutorial && tutorial->isVisible()) {
            return tutorial;
        }
    }
    return nullptr;
}

QString stepTitle(int step) {
    return QStringLiteral(" TARVO Tutorial -- Step %1 of 19").arg(step);
}

} // namespace

class TutorialDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstUseOpensTheTutorialWhichWalksAndCloses() {
        QTemporaryDir folder;
        QTemporaryDir profileHome;
        QTemporaryDir dataHome;
        QVERIFY(folder.isValid() && profileHome.isValid() && dataHome.isValid());
        qputenv("XDG_CONFIG_HOME", profileHome.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());

        tarvo::test::Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::CMainFrame* frame = app.mainFrame();
        {
            BoxAnswerer answers({{QStringLiteral("Want Some Buttons?"), QMessageBox::No},
                                 {QStringLiteral("Use TARVO Tutorial?"), QMessageBox::Yes}});
            tarvo::test::startLoaded(app);
            QCOMPARE(answers.captions, (QStringList{QStringLiteral("Want Some Buttons?"),
                                                    QStringLiteral("Use TARVO Tutorial?")}));
        }
        QVERIFY(app.state().settings.AutoHide);

        // Beside the main window, not over it: the window stays usable.
        CTutorialDlg* tutorial = shownTutorial();
        QVERIFY(tutorial);
        QVERIFY(!tutorial->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(tutorial->parentWidget(), frame);
        QCOMPARE(tutorial->windowTitle(), stepTitle(1));

        auto* lesson = tutorial->findChild<QLineEdit*>(QStringLiteral("lesson"));
        auto* action = tutorial->findChild<QPlainTextEdit*>(QStringLiteral("action"));
        QPushButton* previous = tarvo::test::pushButton(tutorial, QStringLiteral("<-- &Previous"));
        QPushButton* next = tarvo::test::pushButton(tutorial, QStringLiteral("&Next  -->"));
        QPushButton* cancel = tarvo::test::pushButton(tutorial, QStringLiteral("&Cancel"));
        QVERIFY(lesson && action && previous && next && cancel);
        QVERIFY(lesson->isReadOnly() && action->isReadOnly());
        QCOMPARE(lesson->text(), QStringLiteral("Create a Button to Launch an Application"));
        QVERIFY(action->toPlainText().startsWith(QStringLiteral("Left-click an empty button")));
        QVERIFY(!action->toPlainText().contains(QLatin1Char('\r')));

        // A screen reader names the fields by their labels; F1 has a text
        // for every control.
        QCOMPARE(lesson->accessibleName(), QStringLiteral("Lesson"));
        QCOMPARE(action->accessibleName(), QStringLiteral("Action"));
        for (QWidget* control : {static_cast<QWidget*>(lesson), static_cast<QWidget*>(action),
                                 static_cast<QWidget*>(previous), static_cast<QWidget*>(next),
                                 static_cast<QWidget*>(cancel)}) {
            QVERIFY2(!control->whatsThis().isEmpty(), qPrintable(control->objectName()));
        }

        // The window does not roll up while the tutorial is open, and the
        // Help menu's Tutorial is greyed, as is the tray menu's copy.
        const auto tutorialItemEnabled = [&app] {
            QMenu* help = app.menuBarPopup(QStringLiteral("&Help"));
            Q_EMIT help->aboutToShow();
            QAction* item = findAction(help, QStringLiteral("&Tutorial..."));
            return item && item->isEnabled();
        };
        Q_EMIT frame->activationChanged(false, true);
        QVERIFY(!frame->rolledUp());
        QVERIFY(!tutorialItemEnabled());
        QVERIFY(!app.controller().enabled(tarvo::command::tutorial, tarvo::MenuPlace::Tray));

        // Next to the last step, Previous back to the first.
        for (int step = 2; step <= TutorialForm::steps; ++step) {
            QVERIFY(next->isEnabled());
            QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(tutorial->windowTitle(), stepTitle(step));
            QCOMPARE(lesson->text(), tarvo::toQString(TutorialForm::lessons()[step - 1].title));
            QVERIFY(previous->isEnabled());
        }
        QVERIFY(!next->isEnabled());
        QCOMPARE(lesson->text(), QStringLiteral("There's More that You Can Do with TARVO"));
        for (int step = TutorialForm::steps - 1; step >= 1; --step) {
            QTest::mouseClick(previous, Qt::LeftButton);
            QCOMPARE(tutorial->windowTitle(), stepTitle(step));
        }
        QVERIFY(!previous->isEnabled());
        QVERIFY(next->isEnabled());

        // Cancel closes it, and auto-hide is back.
        const QPointer<CTutorialDlg> closing = tutorial;
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!closing);
        QVERIFY(!shownTutorial());
        QVERIFY(!app.state().autoHideHeld);
        QVERIFY(app.state().settings.AutoHide);
        QVERIFY(tutorialItemEnabled());
        Q_EMIT frame->activationChanged(false, true);
        QVERIFY(frame->rolledUp());
        Q_EMIT frame->activationChanged(true, true);
        QVERIFY(!frame->rolledUp());

        // From the Help menu it opens again at the first step; the window's
        // close box ends it as Cancel does.
        QMenu* help = app.menuBarPopup(QStringLiteral("&Help"));
        Q_EMIT help->aboutToShow();
        findAction(help, QStringLiteral("&Tutorial..."))->trigger();
        tutorial = shownTutorial();
        QVERIFY(tutorial);
        QCOMPARE(tutorial->windowTitle(), stepTitle(1));
        QVERIFY(app.state().autoHideHeld);
        QVERIFY(tutorial->close());
        QTRY_VERIFY(!shownTutorial());
        QVERIFY(!app.state().autoHideHeld);
        QVERIFY(tutorialItemEnabled());

        frame->close();
    }

    // Escape closes it too, and the help topic it belongs to is in the
    // program's help, linked from the contents.
    void escapeClosesItAndItsTopicIsInTheHelp() {
        tarvo::AppState state(QDir::tempPath().toStdString());
        TutorialForm form(state);
        form.open();
        QWidget owner;
        tarvo::showTutorialDialog(form, &owner);
        CTutorialDlg* tutorial = shownTutorial();
        QVERIFY(tutorial);
        QTest::keyClick(tutorial, Qt::Key_Escape);
        QTRY_VERIFY(!shownTutorial());
        QVERIFY(!form.isOpen());
        QVERIFY(!state.autoHideHeld);

        initHelpResources();
        QFile topic(QStringLiteral(":/help/18050.html"));
        QVERIFY(topic.open(QIODevice::ReadOnly));
        QVERIFY(topic.readAll().contains("Tutorial"));
        QFile contents(QStringLiteral(":/help/index.html"));
        QVERIFY(contents.open(QIODevice::ReadOnly));
        QVERIFY(contents.readAll().contains("href=\"18050.html\""));
    }
};

QTEST_MAIN(TutorialDialogTest)
#include "tutorial_dialog_test.moc"
