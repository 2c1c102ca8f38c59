// The Categories popup of the menu bar, offscreen: its commands with the
// keys they bind, the list of categories, and the keys reaching the
// commands.

#include "app/menus.hpp"
#include "app/ui/main_frame.hpp"
#include "app/ui/menu_builder.hpp"
#include "ui/program.hpp"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

using tarvo::test::Program;
using tarvo::test::pushButton;
using tarvo::test::Steps;

using tarvo::test::popupOf;

// The text must match with its '&' mnemonic mark. Callers check the result before using it.
QMenu* categoriesMenu(QMenuBar* bar) {
    return popupOf(bar, QStringLiteral("&Categories"));
}

// The menu's items: "text" for a command, "text [x]" for a checked one,
// "text >" for a popup, "" for a separator.
QStringList itemsOf(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions()) {
        // The text is taken raw, so mnemonic marks and doubled ampersands stay in it and expected
        // lists must spell them out. A separator has no text and gives "".
        QString text = action->text();
        // The popup case comes first, so an action that owns a menu gets " >" whatever its checked
        // state.
        if (action->menu()) {
            text += QStringLiteral(" >");
        } else if (action->isChecked()) {
            text += QStringLiteral(" [x]");
        }
        items.push_back(text);
    }
    return items;
}

} // namespace

// Each slot starts a whole program on a configuration file written beforehand, then works the real
// menu bar. One slot follows a category through create, rename and delete by key; one compares the
// bound keys with the menu description; the last looks at names that contain '&'. Menus are
// refreshed by emitting aboutToShow by hand, so no popup has to open, and results are read from
// action texts and from the model.
class CategoriesMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each slot, so each one begins with the file written anew. A failed
    // check here keeps the slot from running.
    void init() {
        QVERIFY(tarvo::test::useKnownUser(
            folder_, profileHome_,
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY One\r\nCATEGORY Two\r\nCATEGORY Three\r\n"));
    }

    void listsTheCategoriesAndItsKeysReachTheCommands() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        // This slot sends key presses to the frame, so it starts with the window active; the
        // others only read menus and start with the program loaded.
        tarvo::CMainFrame* frame = tarvo::test::startActive(app);
        QVERIFY(frame);

        QMenu* menu = categoriesMenu(frame->menuBar());
        QVERIFY(menu);
        // The category list is brought up to date on this signal. Without it the items could lag
        // behind the model.
        Q_EMIT menu->aboutToShow();
        QCOMPARE(itemsOf(menu),
                 (QStringList{QStringLiteral("&Categories >"), QString(), QStringLiteral("One [x]"),
                              QStringLiteral("Two"), QStringLiteral("Three")}));
        // The first item is the popup of commands; the categories themselves follow after the
        // separator.
        QMenu* commands = menu->actions().front()->menu();
        const QList<QAction*> actions = commands->actions();
        // Checking the count first keeps the fixed indexes below in range.
        QCOMPARE(actions.size(), 5);
        // The key an item shows is its first; Create and Organize bind a second.
        QCOMPARE(actions[0]->text(), QStringLiteral("&Create..."));
        QCOMPARE(actions[0]->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_C),
                                      QKeySequence(Qt::SHIFT | Qt::Key_A)}));
        QCOMPARE(actions[1]->text(), QStringLiteral("&Rename..."));
        QCOMPARE(actions[1]->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_R)});
        QCOMPARE(actions[3]->text(), QStringLiteral("&Organize..."));
        QCOMPARE(actions[3]->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::SHIFT | Qt::Key_O),
                                      QKeySequence(Qt::SHIFT | Qt::Key_M)}));
        Q_EMIT menu->aboutToHide();

        // A list item shows its category.
        menu->actions()[4]->trigger();
        // Items 0 and 1 are the popup and the separator, so item 4 is category 4 - 2 = 2, "Three".
        QCOMPARE(app.state().model.currentCategoryIndex(), 2);

        // Shift+A asks for the name of a new category.
        QString title;
        // The step is set up before the key is sent, so it is ready when the dialog comes up. It
        // receives that dialog as its argument. A failing QVERIFY inside it leaves only the
        // lambda, not the test, which is why the outer code goes on to check the outcome.
        Steps create({[&](QWidget* up) {
            title = up->windowTitle();
            auto* edit = up->findChild<QLineEdit*>();
            QVERIFY(edit);
            QTest::keyClicks(edit, QStringLiteral("Four"));
            QPushButton* ok = pushButton(up, QStringLiteral("Create"));
            QVERIFY(ok);
            ok->click();
        }});
        // This is the second key of Create, the one the menu item does not show.
        QTest::keyClick(frame, Qt::Key_A, Qt::ShiftModifier);
        // Runs the event loop until the step has finished or the wait times out, so the title and
        // the model are not compared too early.
        QTRY_VERIFY(create.done());
        QCOMPARE(title, QStringLiteral("Create a New Category"));
        // Three categories came from the file; the fourth is the new one, which also becomes the
        // current one.
        QCOMPARE(app.state().model.categoryCount(), 4);
        QCOMPARE(app.state().model.currentCategory()->name, std::string("Four"));
        Q_EMIT menu->aboutToShow();
        // A new category goes to the end of the list, and the check mark moves to it.
        QCOMPARE(itemsOf(menu).back(), QStringLiteral("Four [x]"));
        Q_EMIT menu->aboutToHide();

        // Shift+R renames it, the current name filled in and selected.
        frame->activateWindow();
        // The dialog took the activation, and a window shortcut fires only while its window is
        // active. Without this wait the next key could be lost.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QString shown;
        Steps rename({[&](QWidget* up) {
            title = up->windowTitle();
            auto* edit = up->findChild<QLineEdit*>();
            QVERIFY(edit);
            // Read before typing, because typing replaces the selection. Getting "Four" back shows
            // that the name is both filled in and wholly selected; were it not selected, the keys
            // would add to the old text instead of giving "Fourth".
            shown = edit->selectedText();
            QTest::keyClicks(edit, QStringLiteral("Fourth"));
            QPushButton* ok = pushButton(up, QStringLiteral("Rename"));
            QVERIFY(ok);
            ok->click();
        }});
        QTest::keyClick(frame, Qt::Key_R, Qt::ShiftModifier);
        QTRY_VERIFY(rename.done());
        QCOMPARE(title, QStringLiteral("Change the Category Name"));
        QCOMPARE(shown, QStringLiteral("Four"));
        QCOMPARE(app.state().model.currentCategory()->name, std::string("Fourth"));
        Q_EMIT menu->aboutToShow();
        QCOMPARE(itemsOf(menu).back(), QStringLiteral("Fourth [x]"));
        Q_EMIT menu->aboutToHide();

        // Shift+D deletes it again after the question.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QString question;
        Steps remove({[&](QWidget* up) {
            // The question is a message box, not a dialog with an edit field. Any other window
            // gives null here and fails the step.
            auto* box = qobject_cast<QMessageBox*>(up);
            QVERIFY(box);
            question = box->text();
            box->button(QMessageBox::Yes)->click();
        }});
        QTest::keyClick(frame, Qt::Key_D, Qt::ShiftModifier);
        QTRY_VERIFY(remove.done());
        QCOMPARE(question,
                 QStringLiteral("Are you sure that you want to delete category \"Fourth\" ?"));
        // Back to the number of categories in the file.
        QCOMPARE(app.state().model.categoryCount(), 3);

        // The keys the texts show do the same: Shift+C creates, Shift+O organizes.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // Only the title matters this time, so the dialog is closed without a name being entered.
        Steps createByC({[&](QWidget* up) {
            title = up->windowTitle();
            up->close();
        }});
        QTest::keyClick(frame, Qt::Key_C, Qt::ShiftModifier);
        QTRY_VERIFY(createByC.done());
        QCOMPARE(title, QStringLiteral("Create a New Category"));
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        Steps organizeByO({[&](QWidget* up) {
            title = up->windowTitle();
            up->close();
        }});
        QTest::keyClick(frame, Qt::Key_O, Qt::ShiftModifier);
        QTRY_VERIFY(organizeByO.done());
        // The leading space is part of the window title.
        QCOMPARE(title, QStringLiteral(" Organize Categories"));
        frame->close();
    }

    // Every key the menu bar's items show is bound, to the item's command,
    // as the menu description says.
    void theMenuBarBindsTheKeysOfItsItems() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        std::vector<tarvo::MenuKey> bound;
        // A lambda cannot name itself, so it is handed to itself as the first argument. The return
        // type is spelled out because the recursive call needs it before it could be deduced.
        const auto collect = [&](const auto& self, const QList<QAction*>& actions) -> void {
            for (QAction* action : actions) {
                // An action with a menu is only a way down: its items are collected, while its own
                // text and keys are not.
                if (action->menu()) {
                    self(self, action->menu()->actions());
                    continue;
                }
                // One entry for each key, in binding order: Create gives Shift+C, then Shift+A.
                // Separators and items without a key add nothing.
                for (const QKeySequence& key : action->shortcuts()) {
                    // Portable text reads the same on each platform and in each language, so it
                    // can be compared with fixed strings.
                    bound.push_back({action->text().toStdString(),
                                     key.toString(QKeySequence::PortableText).toStdString(),
                                     action->data().toInt()});
                }
            }
        };
        collect(collect, app.mainFrame()->menuBar()->actions());
        // Compared first because a mismatch prints both counts, while the check below can only say
        // false. That one also compares the order of the entries.
        QCOMPARE(bound.size(), tarvo::menuBarKeys().size());
        QVERIFY(bound == tarvo::menuBarKeys());
        app.mainFrame()->close();
    }

    // A name with an '&' shows as it is, in every list of names a menu has:
    // the categories of the menu bar and of the window menu, the favorites,
    // the configurations.
    void namesShowTheirAmpersands() {
        // Replaces the file that init() wrote with one that has an '&' in the category, the
        // favorites menu and the favorite.
        QVERIFY(tarvo::test::prepareKnownUser(
            folder_.path(), profileHome_.path(),
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Fun & Games\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n"
            "FAVORITES\r\nMENU Tools & Toys\r\nITEM /bin/sh\r\nNAME Cut & Paste\r\nend\r\n"
            "END_MENU\r\nEND_MENU\r\n"));
        // A second configuration in the same folder, so that the list of configurations has a name
        // with '&' to show.
        QFile other(folder_.filePath(QStringLiteral("R&D.cfg")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nBUTTONS\r\n");
        // Closing flushes the text to disk before the program starts.
        other.close();
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);

        QMenu* menu = categoriesMenu(app.mainFrame()->menuBar());
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        // Qt takes a single '&' in an action's text as a mnemonic mark and draws "&&" as one
        // ampersand. "Fun & Games" must therefore be stored as "Fun && Games".
        QCOMPARE(itemsOf(menu).back(), QStringLiteral("Fun && Games [x]"));
        Q_EMIT menu->aboutToHide();

        // The window menu, as the builder makes it from the controller's lists.
        tarvo::MenuBuilder builder(app.controller(), nullptr);
        QMenu window;
        // Fills a local menu directly, so the window menu can be read without being opened.
        builder.fill(&window, tarvo::windowMenu(), tarvo::MenuPlace::WindowMenu);
        QCOMPARE(window.actions().front()->text(), QStringLiteral("Fun && Games"));
        QMenu* favorites = nullptr;
        QMenu* copy = nullptr;
        for (QAction* action : window.actions()) {
            if (action->text() == QStringLiteral("Favorites")) {
                favorites = action->menu();
            } else if (action->text() == QStringLiteral("Tarvo")) {
                copy = action->menu();
            }
        }
        // Both stay null when their text is not found; stopping here keeps the loops below from
        // using a null menu.
        QVERIFY(favorites && copy);
        QMenu* tools = nullptr;
        for (QAction* action : favorites->actions()) {
            if (action->text() == QStringLiteral("Tools && Toys")) {
                tools = action->menu();
            }
        }
        QVERIFY(tools);
        QCOMPARE(tools->actions().size(), 1);
        QCOMPARE(tools->actions().front()->text(), QStringLiteral("Cut && Paste"));
        QStringList configurations;
        for (QAction* action : copy->actions()) {
            // The single '&' here is a real mnemonic in a fixed text, unlike the doubled ones that
            // come from names.
            if (action->menu() && action->text() == QStringLiteral("Confi&gurations")) {
                // This submenu also gets its list on aboutToShow, so the signal must come before
                // its actions are read.
                Q_EMIT action->menu()->aboutToShow();
                for (QAction* listed : action->menu()->actions()) {
                    configurations.push_back(listed->text());
                }
            }
        }
        // An entry is a numbered mnemonic followed by the file name without its extension:
        // "R&D.cfg" gives "&1 R&&D" or "&2 R&&D". Either place is accepted, since the test does
        // not depend on the order of the configurations. If the submenu was not found, the list is
        // empty and this fails.
        QVERIFY2(configurations.contains(QStringLiteral("&1 R&&D")) ||
                     configurations.contains(QStringLiteral("&2 R&&D")),
                 qPrintable(configurations.join(QLatin1Char(','))));
        app.mainFrame()->close();
    }

private:
    // Both folders live as long as the test object and are shared by its slots. Each slot's
    // program is a local, so it is gone before the folders are removed.
    QTemporaryDir profileHome_;
    QTemporaryDir folder_;
};

QTEST_MAIN(CategoriesMenuTest)
#include "categories_menu_test.moc"
