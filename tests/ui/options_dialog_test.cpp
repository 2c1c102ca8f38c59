// The settings sheet in the real program window, offscreen: opened with
// Ctrl+S, a change on each page applied and seen in the window, Cancel, the
// page it reopens on, its popup help and the page topics, its accelerators.

#include "app/ui/main_frame.hpp"
#include "model/key_chord.hpp"
#include "options/options_help.hpp"
#include "options/ui/options_dialog.hpp"
#include "platform/linux/help_viewer.hpp"
#include "qt/qt_text.hpp"
#include "support/fakes.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QWhatsThis>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

using tarvo::COptions;
using tarvo::OptionsForm;
using tarvo::test::Steps;

const QByteArray configuration =
    "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nSETTINGS\r\n"
    "AutoHide 0\r\nMenuVisible 1\r\nMenuColorBitmaps 1\r\nTopMost 0\r\nPlayChimes 0\r\n"
    "SpecialWindowLayout 0\r\nTextOnButtons 1\r\nButtonWidth 54\r\nButtonHeight 54\r\n"
    "CatNameFormat 4\r\nShowCategoryName 1\r\nShowConfigName 0\r\n"
    "ShowTimeWeekday 0\r\nShowTimeDate 0\r\nShowTimeTime 1\r\n"
    "BUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n";

// The control of type T with that text (its "&" included) on a page.
template <typename T> T* on(QWidget* page, const char* text) {
    return tarvo::test::find<T>(*page, QString::fromUtf8(text));
}

// Keeps the popup help texts the controls were asked for.
class WhatsThisRecorder final : public QObject {
public:
    WhatsThisRecorder() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WhatsThis) {
            if (auto* widget = qobject_cast<QWidget*>(watched)) {
                shown.push_back(widget->whatsThis());
            }
        }
        return false;
    }
    QStringList shown;
};

QString helpOf(int page, const char* label) {
    return tarvo::toQString(tarvo::optionsHelpText(page, label));
}

} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT
private:
    // Opens the sheet with Ctrl+S on the main window and runs `sheet` on
    // it, then `after` on each window that comes up over it in turn.
    void throughCtrlS(tarvo::CTarvoApp& app, const std::function<void(COptions&)>& sheet,
                      std::vector<Steps::Step> after = {}) {
        tarvo::CMainFrame* frame = app.mainFrame();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        std::vector<Steps::Step> steps = {[&](QWidget* up) {
            auto* options = qobject_cast<COptions*>(up);
            QVERIFY2(options, qPrintable(up->windowTitle()));
            sheet(*options);
            if (QTest::currentTestFailed()) {
                // Not left open over the next test.
                options->reject();
            }
        }};
        steps.insert(steps.end(), after.begin(), after.end());
        Steps run(std::move(steps));
        QTest::keyClick(frame, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(run.done());
        QCOMPARE(run.titles.front(), QStringLiteral(" Tarvo Settings"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(!app.state().modalDialogOpen);
    }

    QTemporaryDir folder_;
    QTemporaryDir profileHome_;

private Q_SLOTS:
    void init() { QVERIFY(tarvo::test::useKnownUser(folder_, profileHome_, configuration)); }
    void cleanup() { QWhatsThis::hideText(); }

    // One change on every page; Apply makes the pending ones take effect in
    // the window, the Button Properties page and the placement buttons act
    // at once.
    void aChangeOnEachPageTakesEffectInTheWindow() {
        tarvo::test::FakeClock clock;
        clock.time = {2026, 12, 18, 15, 30, 15};
        tarvo::test::Program program(folder_.path(), &clock);
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        const tarvo::AppSettings& s = app.state().settings;
        QVERIFY(frame->menuBar()->isVisible());
        QCOMPARE(app.view()->button(0)->size(), QSize(54, 54));
        QVERIFY2(frame->windowTitle().endsWith(QStringLiteral("03:30 PM")),
                 qPrintable(frame->windowTitle()));
        app.state().model.setModified(false);
        const QString entry = profileHome_.path() + QStringLiteral("/autostart/Tarvo 9.desktop");

        QString preview;
        throughCtrlS(
            app,
            [&](COptions& sheet) {
                QTabWidget* tabs = sheet.tabs();
                QCOMPARE(tabs->count(), OptionsForm::pageCount);
                for (int i = 0; i < tabs->count(); ++i) {
                    QCOMPARE(tabs->tabText(i), tarvo::toQString(OptionsForm::tabTexts[i]));
                }
                QCOMPARE(tabs->currentIndex(), 0);
                auto* apply = tarvo::test::pushButton(sheet, QStringLiteral("&Apply"));
                QVERIFY(apply);
                QVERIFY(!apply->isEnabled());

                // Window Placement: Left docks at once and greys what does
                // not fit a side dock; the Menu Bar page's Hide is checked.
                QWidget* page = tabs->widget(OptionsForm::WindowPlacement);
                on<QPushButton>(page, "&Left")->click();
                QCOMPARE(s.SpecialWindowLayout, 2);
                QVERIFY(app.state().model.modified());
                QVERIFY(!on<QPushButton>(page, "Ce&nter Horizontally in Screen")->isEnabled());
                QVERIFY(!on<QPushButton>(page, "Set &Width to Screen Width")->isEnabled());
                QVERIFY(on<QPushButton>(page, "Center &Vertically in Screen")->isEnabled());
                QVERIFY(on<QPushButton>(page, "Set H&eight to Screen Height")->isEnabled());
                QCheckBox* hide = on<QCheckBox>(tabs->widget(OptionsForm::MenuBar), "H&ide");
                QVERIFY(hide->isChecked());
                QVERIFY(apply->isEnabled());

                page = tabs->widget(OptionsForm::WindowOptions);
                on<QCheckBox>(page, "&Keep on Top")->click();
                QCOMPARE(s.TopMost, false);

                // Screen Saver is greyed unless the desktop has one to start.
                page = tabs->widget(OptionsForm::MenuBar);
                on<QCheckBox>(page, "C&olor Graphics")->click();
                QCOMPARE(on<QCheckBox>(page, "Screen Sa&ver")->isEnabled(),
                         program.services->services(app.ui()).shell.screenSaverAvailable());

                page = tabs->widget(OptionsForm::Sounds);
                on<QCheckBox>(page, "Play &Chimes")->click();

                // Button Properties: a step of the width spin is a new
                // width at once, the grid laid out with it.
                tabs->setCurrentIndex(OptionsForm::ButtonProperties);
                page = tabs->currentWidget();
                auto* width = page->findChildren<QSpinBox*>().front();
                QCOMPARE(width->accessibleName(), QStringLiteral("Button Width"));
                width->setFocus();
                QTest::keyClick(width, Qt::Key_Up);
                QCOMPARE(width->value(), 55);
                QCOMPARE(s.ButtonWidth, 55);
                QTRY_COMPARE(app.view()->button(0)->size(), QSize(55, 54));

                // Date and Time: the preview follows the radios; the
                // caption waits for Apply.
                page = tabs->widget(OptionsForm::DateAndTime);
                auto* field = page->findChild<QLineEdit*>();
                QVERIFY(field->isReadOnly());
                const QString before = field->text();
                on<QRadioButton>(page, "&24-hour time")->click();
                QCOMPARE(before.trimmed(), QStringLiteral("03:30 PM"));
                preview = field->text();
                QCOMPARE(preview.trimmed(), QStringLiteral("15:30"));
                QVERIFY(frame->windowTitle().endsWith(QStringLiteral("03:30 PM")));

                page = tabs->widget(OptionsForm::CategoryNameFormat);
                on<QRadioButton>(page, "&n: xxxxx")->click();

                // Miscellaneous: the question answered No leaves no entry
                // and the box cleared again.
                tabs->setCurrentIndex(OptionsForm::Miscellaneous);
                QCheckBox* start =
                    on<QCheckBox>(tabs->currentWidget(), "&Start Tarvo when I log in");
                start->click();
                QVERIFY(start->isChecked());

                apply->click();
                QVERIFY(!apply->isEnabled());
                QVERIFY(!start->isChecked());
                QVERIFY(!QFile::exists(entry));
                QVERIFY(hide->isChecked());
                tarvo::test::pushButton(sheet, QStringLiteral("OK"))->click();
            },
            {[](QWidget* box) {
                QCOMPARE(box->windowTitle(), QStringLiteral("Create Link?"));
                auto* question = qobject_cast<QMessageBox*>(box);
                QVERIFY(question);
                question->button(QMessageBox::No)->click();
            }});

        QVERIFY(!frame->menuBar()->isVisible());
        QVERIFY(!s.MenuVisible);
        QVERIFY(s.TopMost);
        QVERIFY(!s.MenuColorBitmaps);
        QVERIFY(s.PlayChimes);
        QCOMPARE(s.ButtonWidth, 55);
        QCOMPARE(s.ShowTimeTime, 2);
        QCOMPARE(s.CatNameFormat, 5);
        QCOMPARE(app.view()->button(0)->size(), QSize(55, 54));
        const QString caption = frame->windowTitle();
        QVERIFY2(caption.contains(QStringLiteral("1: Main")), qPrintable(caption));
        QVERIFY2(caption.endsWith(preview.trimmed()), qPrintable(caption));
        QVERIFY(app.state().model.modified());
        // Closed from the Miscellaneous page, where it opens next time.
        QCOMPARE(s.ActiveOptionsPropPage, static_cast<int>(OptionsForm::Miscellaneous));

        // Ctrl+S still opens it with the menu bar hidden.
        throughCtrlS(app, [](COptions& sheet) {
            QCOMPARE(sheet.tabs()->currentIndex(), static_cast<int>(OptionsForm::Miscellaneous));
            sheet.reject();
        });
    }

    // The toggle key on the Miscellaneous page: off at first, the editor
    // greyed; with the box checked, Ctrl+Alt+K pressed in the editor and
    // Apply, the setting names it, the configuration is modified and the
    // key is taken.
    void theToggleKeyIsPressedInItsEditorAndApplied() {
        tarvo::test::Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        QStringList taken;
        app.setToggleKeyGrabber([&taken](const std::optional<tarvo::KeyChord>& chord) {
            taken.append(chord ? tarvo::toQString(tarvo::keyChordText(*chord)) : QString());
            return tarvo::KeyGrab::Taken;
        });
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        app.state().model.setModified(false);
        const tarvo::AppSettings& s = app.state().settings;

        throughCtrlS(app, [&](COptions& sheet) {
            QTabWidget* tabs = sheet.tabs();
            tabs->setCurrentIndex(OptionsForm::Miscellaneous);
            QWidget* page = tabs->currentWidget();
            QCheckBox* toggle = on<QCheckBox>(page, "Sho&w and hide Tarvo with a key");
            auto* editor = page->findChild<QKeySequenceEdit*>();
            QVERIFY(toggle && editor);
            QCOMPARE(editor->accessibleName(), QStringLiteral("Key that shows and hides Tarvo"));
            QLabel* label = on<QLabel>(page, "&Key:");
            QCOMPARE(label->buddy(), editor);
            QVERIFY(toggle->isEnabled());
            QVERIFY(!toggle->isChecked());
            QVERIFY(!editor->isEnabled());

            toggle->click();
            QVERIFY(editor->isEnabled());
            editor->setFocus();
            QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
            QCOMPARE(editor->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
            QVERIFY(s.GlobalToggleKey.empty());
            tarvo::test::pushButton(sheet, QStringLiteral("&Apply"))->click();
            QCOMPARE(tarvo::toQString(s.GlobalToggleKey), QStringLiteral("Ctrl+Alt+K"));
            QVERIFY(app.state().model.modified());
            QCOMPARE(taken, QStringList{QStringLiteral("Ctrl+Alt+K")});

            // Clear and Apply give the key back.
            on<QPushButton>(page, "C&lear")->click();
            QVERIFY(editor->keySequence().isEmpty());
            tarvo::test::pushButton(sheet, QStringLiteral("&Apply"))->click();
            QVERIFY(s.GlobalToggleKey.empty());
            QCOMPARE(taken.size(), 2);
            QVERIFY(taken.back().isEmpty());
            QVERIFY(!toggle->isChecked());
            sheet.reject();
        });
    }

    // Without a grab (Wayland, offscreen) the box and the editor are greyed
    // and a note says what to do instead.
    void theToggleKeyIsGreyedWithoutAGrab() {
        tarvo::test::Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        throughCtrlS(app, [&](COptions& sheet) {
            QWidget* page = sheet.tabs()->widget(OptionsForm::Miscellaneous);
            QVERIFY(!on<QCheckBox>(page, "Sho&w and hide Tarvo with a key")->isEnabled());
            QVERIFY(!page->findChild<QKeySequenceEdit*>()->isEnabled());
            QLabel* note = on<QLabel>(page, tarvo::MiscellaneousPage::noGrabNote.data());
            QVERIFY(note && !note->isHidden());
            sheet.reject();
        });
    }

    // Cancel takes back nothing that took effect, applies nothing pending;
    // the sheet opens on the page it closed on, Cancel or OK.
    void cancelKeepsTheSettingsAndTheSheetReopensWhereItClosed() {
        tarvo::test::Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        const tarvo::AppSettings& s = app.state().settings;
        app.state().model.setModified(false);

        throughCtrlS(app, [&](COptions& sheet) {
            QTabWidget* tabs = sheet.tabs();
            on<QCheckBox>(tabs->widget(OptionsForm::WindowOptions), "&Keep on Top")->click();
            on<QCheckBox>(tabs->widget(OptionsForm::Sounds), "Play &Chimes")->click();
            tabs->setCurrentIndex(OptionsForm::Sounds);
            tarvo::test::pushButton(sheet, QStringLiteral("Cancel"))->click();
        });
        QVERIFY(!s.TopMost);
        QVERIFY(!s.PlayChimes);
        QVERIFY(!app.state().model.modified());
        QCOMPARE(s.ActiveOptionsPropPage, static_cast<int>(OptionsForm::Sounds));

        throughCtrlS(app, [&](COptions& sheet) {
            QCOMPARE(sheet.tabs()->currentIndex(), static_cast<int>(OptionsForm::Sounds));
            sheet.tabs()->setCurrentIndex(OptionsForm::DateAndTime);
            // The window's close box is Cancel too.
            sheet.close();
        });
        throughCtrlS(app, [&](COptions& sheet) {
            QCOMPARE(sheet.tabs()->currentIndex(), static_cast<int>(OptionsForm::DateAndTime));
            tarvo::test::pushButton(sheet, QStringLiteral("OK"))->click();
        });
        QVERIFY(!app.state().model.modified());
    }

    // F1 on a control and the What's This button show the control's popup
    // help; F1 elsewhere and the Help button open the page's topic.
    void popupHelpAndThePagesTopics() {
        const std::unique_ptr<tarvo::LinuxServices> services = tarvo::makeLinuxServices(true);
        tarvo::CTarvoApp app(folder_.path().toStdString(),
                             [&services](tarvo::Ui& ui) { return services->services(ui); });
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        auto* viewer = dynamic_cast<tarvo::HelpViewer*>(services->services(app.ui()).help);
        QVERIFY(viewer);
        const auto topicShown = [viewer] {
            return viewer->browser() ? viewer->browser()->source().fileName() : QString();
        };

        throughCtrlS(app, [&](COptions& sheet) {
            QVERIFY(QTest::qWaitForWindowActive(&sheet));
            QTabWidget* tabs = sheet.tabs();
            WhatsThisRecorder recorder;

            tabs->setCurrentIndex(OptionsForm::WindowOptions);
            QCheckBox* top = on<QCheckBox>(tabs->currentWidget(), "&Keep on Top");
            top->setFocus();
            QTest::keyClick(top, Qt::Key_F1);
            QCOMPARE(recorder.shown,
                     QStringList{helpOf(OptionsForm::WindowOptions, "Keep on Top")});
            QWhatsThis::hideText();
            QVERIFY(topicShown().isEmpty());

            // A radio button explains its group.
            tabs->setCurrentIndex(OptionsForm::DateAndTime);
            QRadioButton* hours = on<QRadioButton>(tabs->currentWidget(), "&12-hour time");
            hours->setFocus();
            QTest::keyClick(hours, Qt::Key_F1);
            QCOMPARE(recorder.shown.back(), helpOf(OptionsForm::DateAndTime, "Time"));
            QWhatsThis::hideText();

            // The What's This button, then a click on a control.
            tabs->setCurrentIndex(OptionsForm::ButtonProperties);
            QPushButton* defaults = on<QPushButton>(tabs->currentWidget(), "Use &Defaults");
            QToolButton* whatsThis = nullptr;
            for (QToolButton* b : sheet.findChildren<QToolButton*>()) {
                if (b->defaultAction() != nullptr) {
                    whatsThis = b;
                }
            }
            QVERIFY(whatsThis);
            whatsThis->click();
            QVERIFY(QWhatsThis::inWhatsThisMode());
            QTest::mouseClick(defaults, Qt::LeftButton);
            QVERIFY(!QWhatsThis::inWhatsThisMode());
            QCOMPARE(recorder.shown.back(), helpOf(OptionsForm::ButtonProperties, "Use &Defaults"));
            QCOMPARE(app.state().settings.ButtonSpacing, 1);
            QWhatsThis::hideText();

            // F1 on a control without a text of its own: the page's topic.
            QPushButton* ok = tarvo::test::pushButton(sheet, QStringLiteral("OK"));
            ok->setFocus();
            QTest::keyClick(ok, Qt::Key_F1);
            QCOMPARE(topicShown(), QStringLiteral("settings-buttons.html"));
            tabs->setCurrentIndex(OptionsForm::Miscellaneous);
            tarvo::test::pushButton(sheet, QStringLiteral("&Help"))->click();
            QCOMPARE(topicShown(), QStringLiteral("settings-misc.html"));
            sheet.reject();
        });
        app.mainFrame()->close();
    }

    // Each page's controls have an accelerator of their own (none taken by
    // the sheet's buttons), and Alt with it reaches the control; every box
    // and radio is named by its text, a spin by its label; every control
    // the page's help knows shows its text.
    void everyControlHasItsAcceleratorAndName() {
        tarvo::test::Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));

        throughCtrlS(app, [&](COptions& sheet) {
            QVERIFY(QTest::qWaitForWindowActive(&sheet));
            QTabWidget* tabs = sheet.tabs();
            const QSet<QChar> sheetKeys = {QLatin1Char('a'), QLatin1Char('h')};
            for (int index = 0; index < tabs->count(); ++index) {
                QWidget* page = tabs->widget(index);
                QSet<QChar> keys = sheetKeys;
                const auto take = [&](const QString& text) {
                    const qsizetype at = text.indexOf(QLatin1Char('&'));
                    QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
                    const QChar key = text.at(at + 1).toLower();
                    QVERIFY2(!keys.contains(key), qPrintable(text));
                    keys.insert(key);
                };
                for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
                    take(b->text());
                    QVERIFY(!b->accessibleName().isEmpty() ||
                            !QString(b->text()).remove(QLatin1Char('&')).isEmpty());
                }
                for (QSpinBox* spin : page->findChildren<QSpinBox*>()) {
                    QVERIFY(!spin->accessibleName().isEmpty());
                }
                for (QLabel* label : page->findChildren<QLabel*>()) {
                    if (label->buddy()) {
                        take(label->text());
                    }
                }
                QCOMPARE(page->accessibleName(), tabs->tabText(index));
                // Each control the page's help names has its text.
                QSet<QString> explained;
                for (QWidget* w : page->findChildren<QWidget*>()) {
                    explained.insert(w->whatsThis());
                }
                for (const tarvo::ControlHelp& help : tarvo::optionsPageHelp(index)) {
                    QVERIFY2(explained.contains(tarvo::toQString(help.text)), help.label.data());
                }
            }

            // Alt+K on the Window Options page checks Keep on Top (a moment
            // later: the button shows itself pressed first).
            tabs->setCurrentIndex(OptionsForm::WindowOptions);
            QCheckBox* top = on<QCheckBox>(tabs->currentWidget(), "&Keep on Top");
            QVERIFY(!top->isChecked());
            QTest::keyClick(&sheet, Qt::Key_K, Qt::AltModifier);
            QTRY_VERIFY(top->isChecked());
            // Alt+W on the Button Properties page reaches the width spin.
            tabs->setCurrentIndex(OptionsForm::ButtonProperties);
            QTest::keyClick(&sheet, Qt::Key_W, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(),
                     tabs->currentWidget()->findChildren<QSpinBox*>().front());
            sheet.reject();
        });
    }
};

QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
