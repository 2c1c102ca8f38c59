// What the start puts off until the window is painted and the load is over
// (the menus' items, the tray's icon) is still there for the user: the bar's
// titles at the first paint, its popups and keys from the first moment, every
// command enabled once the load is over.

#include "app/menus.hpp"
#include "app/ui/main_frame.hpp"
#include "app/ui/tarvo_app.hpp"
#include "options/options_sheet.hpp"
#include "qt/qt_text.hpp"
#include "ui/program.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <string_view>

namespace {

using tarvo::test::Program;

// Three categories, so that the load goes on after the first is shown.
const QByteArray configuration = "TARVO CONFIGURATION FILE v9.0\r\n"
                                 "Start order\r\n"
                                 "BUTTONS\r\n"
                                 "CATEGORY One\r\n"
                                 "BUTTON 1 /bin/sh\r\n"
                                 "CATEGORY Two\r\n"
                                 "BUTTON 1 /bin/sh\r\n"
                                 "CATEGORY Three\r\n"
                                 "BUTTON 1 /bin/sh\r\n"
                                 "end\r\n";

QList<QMenu*> barPopups(const tarvo::CTarvoApp& app) {
    QList<QMenu*> popups;
    for (QAction* action : app.mainFrame()->menuBar()->actions()) {
        if (action->menu()) {
            popups.push_back(action->menu());
        }
    }
    return popups;
}

QAction* findAction(const QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

void runUntilMenusComplete(tarvo::CTarvoApp& app) {
    QTRY_VERIFY_WITH_TIMEOUT(app.menusComplete() && !app.controller().loading(), 30000);
}

} // namespace

class StartOrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(tarvo::test::useKnownUser(folder_, profileHome_, configuration));
        QApplication::setActiveWindow(nullptr);
    }

    // The first paint shows the bar's titles; the popups' items and the
    // tray's menu are made after it, complete and enabled as the load left
    // them.
    void theBarHasItsTitlesFirstAndItsItemsOnceTheStartHasSettled() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        app.start();
        QList<QMenu*> popups = barPopups(app);
        QStringList titles;
        for (const QMenu* popup : popups) {
            titles.push_back(popup->title());
            QVERIFY2(popup->actions().isEmpty(), qPrintable(popup->title()));
        }
        QStringList expected;
        for (std::string_view title : tarvo::mainMenuTitles) {
            expected.push_back(tarvo::toQString(title));
        }
        QCOMPARE(titles, expected);
        QVERIFY(app.mainFrame()->trayMenu()->actions().isEmpty());
        QVERIFY(!app.menusComplete());
        // The favorites are read at the load's end: greyed until then.
        QVERIFY(!popups[4]->menuAction()->isEnabled());

        runUntilMenusComplete(app);
        for (QMenu* popup : barPopups(app)) {
            QVERIFY2(!popup->actions().isEmpty(), qPrintable(popup->title()));
            QVERIFY2(popup->menuAction()->isEnabled(), qPrintable(popup->title()));
        }
        QVERIFY(!app.mainFrame()->trayMenu()->actions().isEmpty());
        // The commands the load held back are enabled now, and the list of
        // categories has every one.
        QMenu* categories = app.menuBarPopup(QStringLiteral("&Categories"));
        QVERIFY(categories);
        Q_EMIT categories->aboutToShow();
        QAction* edits = findAction(categories, QStringLiteral("&Categories"));
        QVERIFY(edits && edits->menu());
        Q_EMIT edits->menu()->aboutToShow();
        QAction* organize = findAction(edits->menu(), QStringLiteral("&Organize..."));
        QVERIFY(organize);
        QVERIFY(organize->isEnabled());
        const QList<QAction*> items = categories->actions();
        QVERIFY(std::any_of(items.begin(), items.end(), [](const QAction* item) {
            return item->text().contains(QStringLiteral("Three"));
        }));
        app.mainFrame()->close();
    }

    // A popup opened before its items were made shows them all.
    void aPopupOpenedAtOnceHasItsItems() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        app.start();
        QMenu* setup = app.menuBarPopup(QStringLiteral("&Setup"));
        QVERIFY(setup);
        QVERIFY(setup->actions().isEmpty());
        setup->popup(app.mainFrame()->mapToGlobal(QPoint(10, 10)));
        QVERIFY(app.menusComplete());
        QVERIFY(findAction(setup, QStringLiteral("Se&ttings...")));
        QVERIFY(!app.mainFrame()->trayMenu()->actions().isEmpty());
        setup->hide();
        runUntilMenusComplete(app);
        app.mainFrame()->close();
    }

    // A key of the menus pressed before their items were made runs its
    // command: the items are made before the key is looked up.
    void aMenuKeyPressedAtOnceRunsItsCommand() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        int shown = 0;
        app.showFormsBy<tarvo::OptionsForm>([&shown](tarvo::OptionsForm&) { ++shown; });
        app.start();
        QVERIFY(!app.menusComplete());
        QApplication::setActiveWindow(app.mainFrame());
        QTest::keyClick(app.mainFrame(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(app.menusComplete());
        QCOMPARE(shown, 1);
        // The load was finished first: the sheet works on the whole model.
        QVERIFY(!app.controller().loading());
        runUntilMenusComplete(app);
        app.mainFrame()->close();
    }

private:
    QTemporaryDir folder_;
    QTemporaryDir profileHome_;
};

QTEST_MAIN(StartOrderTest)
#include "start_order_test.moc"
