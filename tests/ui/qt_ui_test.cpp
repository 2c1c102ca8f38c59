// The Qt boxes once no one is left to answer them: the ones open are closed
// with the answer that keeps things as they are, later ones answer at once.

#include "app/ui/qt_ui.hpp"
#include "qt/qt_text.hpp"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using tarvo::MessageButtons;
using tarvo::MessageResult;

// Runs `step` once the event loop that is about to start is running, and not
// at all once `context` is gone: declared after what the step captures, it
// keeps a step that never ran from running in a later test.
void once(const QObject& context, const std::function<void()>& step) {
    QTimer::singleShot(0, &context, step);
}

// Should a box show after all, the test closes it and says so rather than
// hang.
class ShownGuard {
public:
    ShownGuard() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
                shown_ = true;
                tarvo::QtUi::closeModalWindows();
            }
        });
        timer_.start(100);
    }
    bool shown() const { return shown_; }

private:
    QTimer timer_;
    bool shown_ = false;
};

} // namespace

class QtUiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A path Qt gives as text is found on the disk by the names Qt reads:
    // the one entry that reads so, the text itself when none does, nothing
    // when two do.
    void aChosenPathIsTheBytesOfTheOneNameThatReadsAsIt() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string root = dir.path().toStdString();
        for (const std::string& folder :
             {root + "/only-\xff", root + "/two-\xe9", root + "/two-\xef\xbf\xbd"}) {
            QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        }
        const QString replaced(QChar::ReplacementCharacter);
        const struct {
            QString chosen;
            std::optional<std::string> bytes;
        } cases[] = {
            {dir.path() + QStringLiteral("/plain name"), root + "/plain name"},
            {dir.path() + QStringLiteral("/only-") + replaced + QStringLiteral("/x.cfg"),
             root + "/only-\xff/x.cfg"},
            {dir.path() + QStringLiteral("/new-") + replaced, root + "/new-\xef\xbf\xbd"},
            {dir.path() + QStringLiteral("/two-") + replaced, std::nullopt},
            {dir.path() + QStringLiteral("/two-") + replaced + QStringLiteral("/x.cfg"),
             std::nullopt},
        };
        for (const auto& c : cases) {
            QCOMPARE(tarvo::chosenPath(c.chosen), c.bytes);
        }
        QCOMPARE(tarvo::droppedPath(QUrl::fromEncoded("file:///a/caf%E9%20b.txt")),
                 std::optional<std::string>("/a/caf\xe9 b.txt"));
        QCOMPARE(tarvo::droppedPath(QUrl(QStringLiteral("https://example.org/a"))), std::nullopt);
        QCOMPARE(tarvo::toQString("caf\xe9 \xc3\xa9"), QStringLiteral("caf\\xE9 \u00e9"));
    }

    void boxesUpWhenNoOneIsLeftCloseWithTheAnswerThatKeeps() {
        const struct {
            MessageButtons buttons;
            MessageResult answer;
        } cases[] = {
            {MessageButtons::Ok, MessageResult::Ok},
            {MessageButtons::OkCancel, MessageResult::Cancel},
            {MessageButtons::YesNo, MessageResult::No},
            {MessageButtons::YesNoCancel, MessageResult::Cancel},
        };
        for (const auto& c : cases) {
            tarvo::QtUi ui;
            bool wasUp = false;
            const QObject steps;
            once(steps, [&] {
                wasUp = QApplication::activeModalWidget() != nullptr;
                ui.setUnattended();
            });
            QCOMPARE(ui.showMessage({"Delete it?", "Delete", c.buttons}), c.answer);
            QVERIFY(wasUp);

            // Later boxes do not show at all.
            const ShownGuard guard;
            QCOMPARE(ui.showMessage({"Delete it?", "Delete", c.buttons}), c.answer);
            QVERIFY(!guard.shown());
        }
    }

    void inputsUpWhenNoOneIsLeftAreCancelled() {
        tarvo::QtUi ui;
        const QObject steps;
        once(steps, [&] {
            if (auto* edit = QApplication::activeModalWidget()->findChild<QLineEdit*>()) {
                edit->setText(QStringLiteral("typed, never confirmed"));
            }
            ui.setUnattended();
        });
        QVERIFY(!ui.askValue({"Name", "A name:", "Name", "old"}));

        const ShownGuard guard;
        QVERIFY(!ui.askValue({"Name", "A name:", "Name", "old"}));
        tarvo::FileBox open;
        open.title = "Open";
        QVERIFY(!ui.chooseFile(open));
        open.filterIndex = 3;
        const tarvo::FilesChoice several = ui.chooseFiles(open);
        QVERIFY(several.files.empty());
        QCOMPARE(several.filterIndex, 3);
        QVERIFY(!ui.chooseFolder({"Folder", {}}));
        QVERIFY(!guard.shown());
    }

    // A question of the rule's own answers: a click gives that answer's
    // index, Escape the escape answer, and no one left the unattended one.
    void choicesAnswerWithTheirOwnButtons() {
        tarvo::Choice choice;
        choice.text = "Changed elsewhere.";
        choice.caption = "Changed";
        choice.answers = {"Save Mine as \"A & B (2)\"", "Save Mine Over It", "Cancel"};
        choice.escapeAnswer = 2;
        choice.unattendedAnswer = 0;
        // As the buttons show them: an ampersand of a name is itself, not a
        // shortcut mark.
        const QStringList shown = {QStringLiteral("Save Mine as \"A && B (2)\""),
                                   QStringLiteral("Save Mine Over It"), QStringLiteral("Cancel")};
        for (int clicked = 0; clicked < 3; ++clicked) {
            tarvo::QtUi ui;
            QStringList texts;
            QString defaultText;
            const QObject steps;
            once(steps, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                QAbstractButton* wanted = nullptr;
                for (QAbstractButton* button : box->buttons()) {
                    texts << button->text();
                    if (button->text() == shown[clicked]) {
                        wanted = button;
                    }
                }
                defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
                QVERIFY(wanted);
                wanted->click();
            });
            QCOMPARE(ui.choose(choice), clicked);
            texts.sort();
            QStringList expected = shown;
            expected.sort();
            QCOMPARE(texts, expected);
            QCOMPARE(defaultText, shown[0]);
        }

        tarvo::QtUi escaped;
        const QObject steps;
        once(steps, [&] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        QCOMPARE(escaped.choose(choice), 2);

        tarvo::QtUi ending;
        once(steps, [&] { ending.setUnattended(); });
        choice.escapeAnswer = 1;
        QCOMPARE(ending.choose(choice), 0);
        const ShownGuard guard;
        QCOMPARE(ending.choose(choice), 0);
        QVERIFY(!guard.shown());
    }

    // A box over a dialog of the program's own with a menu open in it: each
    // runs a loop of its own, and every one of them ends.
    void everyNestedLoopEnds() {
        tarvo::QtUi ui;
        QDialog dialog;
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        int dialogResult = -1;
        QAction* chosen = menu.actions().front();
        const QObject steps;
        once(steps, [&] {
            once(steps, [&] {
                once(steps, [&] { ui.setUnattended(); });
                chosen = menu.exec(QPoint(10, 10));
            });
            dialogResult = dialog.exec();
        });
        QCOMPARE(ui.showMessage({"Keep going?", "Question", MessageButtons::YesNoCancel}),
                 MessageResult::Cancel);
        QCOMPARE(dialogResult, int(QDialog::Rejected));
        QCOMPARE(chosen, nullptr);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(!QApplication::activePopupWidget());
    }

    // The program's own dialogs and menus shown after that close as they
    // show, each from the loop it runs; once the Ui is gone, they stay.
    void dialogsAndMenusShownLaterClose() {
        bool timedOut = false;
        QDialog dialog;
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        const QObject context;
        // What the test would otherwise wait for forever.
        QTimer::singleShot(5000, &context, [&] {
            timedOut = true;
            dialog.reject();
            menu.close();
        });
        {
            tarvo::QtUi ui;
            ui.setUnattended();
            QCOMPARE(dialog.exec(), int(QDialog::Rejected));
            QCOMPARE(menu.exec(QPoint(10, 10)), nullptr);
            QVERIFY(!timedOut);
        }
        tarvo::QtUi attended;
        QTimer::singleShot(50, &context, [&] {
            QVERIFY(dialog.isVisible());
            dialog.accept();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(!timedOut);
    }
};

QTEST_MAIN(QtUiTest)
#include "qt_ui_test.moc"
