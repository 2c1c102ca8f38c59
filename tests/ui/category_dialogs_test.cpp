// The two category dialogs, offscreen, opened from the Categories menu:
// choosing the start-up category, and moving and sorting in Organize
// Categories, checked on the model.

#include "app/ui/main_frame.hpp"
#include "ui/program.hpp"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

using tarvo::test::linesOf;
using tarvo::test::Program;
using tarvo::test::pushButton;
using tarvo::test::Steps;

// The item of Categories > Categories with that text.
QAction* categoryCommand(QMenuBar* bar, const QString& text) {
    for (QAction* top : bar->actions()) {
        // The match is exact, '&' included. An entry with the right text but no popup is skipped
        // as well.
        if (top->text() != QStringLiteral("&Categories") || !top->menu()) {
            continue;
        }
        // Emitted so that the popup has its items before front() is called, which needs a list
        // that is not empty.
        Q_EMIT top->menu()->aboutToShow();
        QMenu* commands = top->menu()->actions().front()->menu();
        Q_EMIT top->menu()->aboutToHide();
        // If the first item is no popup, an empty list stands in and the search simply finds
        // nothing.
        for (QAction* action : commands ? commands->actions() : QList<QAction*>()) {
            if (action->text() == text) {
                return action;
            }
        }
    }
    // Callers check for null before they trigger the command.
    return nullptr;
}

// Lists the names in the model's own order, to be compared with the lines a dialog shows.
QStringList namesOf(const tarvo::LaunchModel& model) {
    QStringList names;
    for (int i = 0; i < model.categoryCount(); ++i) {
        names.push_back(QString::fromStdString(model.category(i)->name));
    }
    return names;
}

} // namespace

// Each slot starts the program, finds a command in the menu bar and triggers it, while prepared
// steps act on the windows that come up. The steps copy what they see into locals, and the
// comparisons follow once the steps are done. The file's order, Beta, Gamma, Alpha, is unsorted on
// purpose of the checks: both a move and a sort change it visibly.
class CategoryDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Written again before each slot, so the order or start-up category set by one slot is not the
    // next one's starting point.
    void init() {
        QVERIFY(tarvo::test::useKnownUser(
            folder_, profileHome_,
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Beta\r\nCATEGORY Gamma\r\nCATEGORY Alpha\r\n"));
    }

    void choosesTheStartupCategory() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        QAction* command = categoryCommand(
            app.mainFrame()->menuBar(), QStringLiteral("Set Category to Display at Start&Up..."));
        QVERIFY(command);

        QString title;
        QStringList lines;
        // No list reports -2: rows start at 0 and -1 means no current row. If the step never gets
        // this far, the comparison fails.
        int openedOn = -2;
        bool modalFlag = false;
        QString message;
        // Two windows come up in turn, so there are two steps: the first works the dialog, the
        // second answers the message that its OK button leads to.
        Steps steps({[&](QWidget* up) {
                         title = up->windowTitle();
                         // Read while the dialog is open; the same flag must be down again at the
                         // end.
                         modalFlag = app.state().modalDialogOpen;
                         auto* list = up->findChild<QListWidget*>(QStringLiteral("categories"));
                         QVERIFY(list);
                         lines = linesOf(list);
                         openedOn = list->currentRow();
                         // Row 2 is "Alpha", the last category in the file.
                         list->setCurrentRow(2);
                         pushButton(up, QStringLiteral("&OK"))->click();
                     },
                     [&](QWidget* up) {
                         auto* box = qobject_cast<QMessageBox*>(up);
                         QVERIFY(box);
                         message = box->text();
                         box->button(QMessageBox::Ok)->click();
                     }});
        command->trigger();
        // Waits for both steps, so no local is compared before it has been filled.
        QTRY_VERIFY(steps.done());
        QCOMPARE(title, QStringLiteral(" Category Displayed at StartUp"));
        QVERIFY(modalFlag);
        QCOMPARE(lines, (QStringList{QStringLiteral("Beta"), QStringLiteral("Gamma"),
                                     QStringLiteral("Alpha")}));
        // No start-up category yet: the first line.
        QCOMPARE(openedOn, 0);
        QCOMPARE(message,
                 QStringLiteral("The category \"Alpha\" will be displayed whenever Tarvo is "
                                "started."));
        // The choice is kept as a name, not as a position in the list.
        QCOMPARE(app.state().settings.CategoryOnEntry, std::string("Alpha"));
        QVERIFY(app.state().model.modified());
        // The flag must not stay set after the dialog has gone.
        QVERIFY(!app.state().modalDialogOpen);
        app.mainFrame()->close();
    }

    void movesAndSortsTheCategories() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        QAction* command =
            categoryCommand(app.mainFrame()->menuBar(), QStringLiteral("&Organize..."));
        QVERIFY(command);

        QString title;
        QStringList afterMove;
        QStringList modelAfterMove;
        // The starting values of these three locals are the opposite of what is expected, or
        // impossible, so a step that stops early cannot pass the checks below.
        int selectedAfterMove = -2;
        bool upAfterMove = false;
        bool sortAfterSort = true;
        QStringList afterSort;
        QString question;
        Steps steps({[&](QWidget* up) {
                         title = up->windowTitle();
                         auto* list = up->findChild<QListWidget*>(QStringLiteral("categories"));
                         QVERIFY(list);
                         QPushButton* moveUp = pushButton(up, QStringLiteral("Move &Up"));
                         QPushButton* sort = pushButton(up, QStringLiteral("&Sort"));
                         QVERIFY(moveUp && sort);
                         // Nothing selected on opening: only Sort can act.
                         QVERIFY(!moveUp->isEnabled() && sort->isEnabled());
                         // Selects "Alpha" in the last row, which has lines above it, so Move Up
                         // becomes available.
                         list->setCurrentRow(2);
                         QVERIFY(moveUp->isEnabled());
                         // Swaps the line with the one above: Beta, Gamma, Alpha becomes Beta,
                         // Alpha, Gamma.
                         moveUp->click();
                         afterMove = linesOf(list);
                         // Taken while the dialog is still open, which shows that a move reaches
                         // the model at once and does not wait for Exit.
                         modelAfterMove = namesOf(app.state().model);
                         selectedAfterMove = list->currentRow();
                         upAfterMove = moveUp->isEnabled();
                         sort->click(); // asks first: the next step answers
                         // The click above returns only after the question has been answered, so
                         // the list is already sorted here.
                         afterSort = linesOf(list);
                         // With the names in order there is nothing left to sort, and the button
                         // is expected to be disabled.
                         sortAfterSort = sort->isEnabled();
                         pushButton(up, QStringLiteral("E&xit"))->click();
                     },
                     [&](QWidget* up) {
                         auto* box = qobject_cast<QMessageBox*>(up);
                         QVERIFY(box);
                         question = box->text();
                         // Yes lets the sort go ahead; the first step then continues after its
                         // click.
                         box->button(QMessageBox::Yes)->click();
                     }});
        command->trigger();
        QTRY_VERIFY(steps.done());
        QCOMPARE(title, QStringLiteral(" Organize Categories"));
        const QStringList moved{QStringLiteral("Beta"), QStringLiteral("Alpha"),
                                QStringLiteral("Gamma")};
        // Dialog and model are checked against the same list, so they cannot drift apart
        // unnoticed.
        QCOMPARE(afterMove, moved);
        QCOMPARE(modelAfterMove, moved);
        // Not at the top yet: the moved line stays selected and can go on.
        QCOMPARE(selectedAfterMove, 1);
        QVERIFY(upAfterMove);
        QCOMPARE(question,
                 QStringLiteral("Are you sure that you want to alphabetically sort the category "
                                "names?"));
        const QStringList sorted{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                 QStringLiteral("Gamma")};
        QCOMPARE(afterSort, sorted);
        QVERIFY(!sortAfterSort);
        // Read after the dialog has closed: leaving through Exit keeps the sorted order.
        QCOMPARE(namesOf(app.state().model), sorted);
        QVERIFY(app.state().model.modified());
        app.mainFrame()->close();
    }

private:
    // Declared as members so that the folders outlast the program each slot creates.
    QTemporaryDir profileHome_;
    QTemporaryDir folder_;
};

QTEST_MAIN(CategoryDialogsTest)
#include "category_dialogs_test.moc"
