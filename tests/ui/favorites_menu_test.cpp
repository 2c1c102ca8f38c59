// The Favorites popup of the menu bar and the Organize Favorites dialog,
// offscreen: the tree as nested menus, a move saved from the dialog, and an
// item chosen from the menu starting the probe program.

#include "app/ui/main_frame.hpp"
#include "ui/program.hpp"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

namespace {

using tarvo::test::linesOf;
using tarvo::test::Program;
using tarvo::test::pushButton;
using tarvo::test::Steps;

using tarvo::test::findAction;
using tarvo::test::popupOf;

// Follows the favorites from the configuration file into nested menus, through the organizing
// dialog, back into the file and on to a started process. A menu is filled when it is about to
// show, so the tests emit aboutToShow before they look for an action, and aboutToHide when they
// are done with it. The first test builds on its own earlier steps: the order saved in the dialog
// is the one the menu must show afterwards. The second prepares a configuration of its own and
// changes the disk between two openings.
QMenu* favoritesPopup(QMenuBar* bar) {
    return popupOf(bar, QStringLiteral("&Favorites"));
}

// What a menu shows as it opens: its entries, submenus in brackets.
QString shown(QMenu* menu) {
    // Emitting the signal by hand lets the program fill the menu without a popup on screen.
    // Submenus go through the same steps by recursion, so Tools, holding Inner and an empty
    // submenu Empty, comes out as "Tools[Inner,Empty[]]".
    Q_EMIT menu->aboutToShow();
    QStringList entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            entries.push_back(QStringLiteral("-"));
        } else if (action->menu()) {
            entries.push_back(action->text() + QLatin1Char('[') + shown(action->menu()) +
                              QLatin1Char(']'));
        } else {
            entries.push_back(action->text());
        }
    }
    // Sent after the texts have been copied, so nothing done on hiding can change the result.
    Q_EMIT menu->aboutToHide();
    return entries.join(QLatin1Char(','));
}

} // namespace

class FavoritesMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(profileHome_.isValid() && folder_.isValid());
        probe_ = folder_.filePath(QStringLiteral("probe"));
        // Qt Test calls init before each test function, so the second call finds the copy left by
        // the first. Without overwrite_existing, copy_file would throw there.
        std::filesystem::copy_file(TARVO_PROBE, probe_.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        probeOut_ = folder_.filePath(QStringLiteral("probe.out"));
        // Set before the program starts anything, so that the probe can inherit it. The test reads
        // the probe's output from this path.
        qputenv("TARVO_PROBE_OUT", probeOut_.toLocal8Bit());
        const QByteArray probe = probe_.toLocal8Bit();
        // The favorites are First, the submenu Tools with Inner and the empty submenu Empty, then
        // Last. Each MENU has its own END_MENU, and the final END_MENU closes the FAVORITES list
        // itself.
        QVERIFY(tarvo::test::useKnownUser(
            folder_, profileHome_,
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
            "BUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n"
            "FAVORITES\r\nITEM " +
                probe +
                "\r\nNAME First\r\nPARAMETERS from-favorites\r\nend\r\n"
                "MENU Tools\r\nITEM " +
                probe +
                "\r\nNAME Inner\r\nend\r\nMENU Empty\r\nEND_MENU\r\nEND_MENU\r\n"
                "ITEM /bin/sh\r\nNAME Last\r\nend\r\nEND_MENU\r\n"));
    }

    void organizesAndLaunchesFromTheMenu() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        QMenu* favorites = favoritesPopup(app.mainFrame()->menuBar());
        QVERIFY(favorites);
        // These two commands and the separator stay the same at each opening; only the part after
        // them follows the favorites.
        const QString fixed = QStringLiteral("&Organize...,&Add Current Category,-,");
        QCOMPARE(shown(favorites), fixed + QStringLiteral("First,Tools[Inner,Empty[]],Last"));

        // Each opening makes the list anew: the old submenus go.
        Q_EMIT favorites->aboutToShow();
        // A QPointer turns null when its object is destroyed, which is how the test notices that
        // the old submenu has gone.
        QPointer<QMenu> oldTools = findAction(favorites, QStringLiteral("Tools"))->menu();
        Q_EMIT favorites->aboutToShow();
        // An object passed to deleteLater is destroyed by a posted event. Sending those events
        // here carries that out at once, where otherwise the pointer could still be set at the
        // next line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(oldTools.isNull());
        Q_EMIT favorites->aboutToHide();
        QCOMPARE(shown(favorites), fixed + QStringLiteral("First,Tools[Inner,Empty[]],Last"));

        QString title;
        QStringList opened;
        QStringList moved;
        bool saveBefore = true;
        bool saveAfter = true;
        bool modalFlag = false;
        // This pointer and the next are kept only to be compared after both dialogs have closed.
        // They must not be dereferenced by then.
        QWidget* organizeDialog = nullptr;
        QWidget* propertiesParent = nullptr;
        QString propertiesTitle;
        Steps steps({[&](QWidget* up) {
                         title = up->windowTitle();
                         modalFlag = app.state().modalDialogOpen;
                         auto* list = up->findChild<QListWidget*>(QStringLiteral("favorites"));
                         QVERIFY(list);
                         opened = linesOf(list);
                         QPushButton* down = pushButton(up, QStringLiteral("Move &Down"));
                         QPushButton* save = pushButton(up, QStringLiteral("&Save"));
                         QVERIFY(down && save);
                         // Move Down is disabled as the dialog opens and becomes enabled once row
                         // 0 is chosen.
                         QVERIFY(!down->isEnabled());
                         list->setCurrentRow(0);
                         QVERIFY(down->isEnabled());
                         saveBefore = save->isEnabled();
                         down->click();
                         moved = linesOf(list);
                         // One move takes First past the whole of Tools, not into it. Tools and
                         // its two inner lines now fill rows 0 to 2, so First lands on row 3 and
                         // stays the current row.
                         QCOMPARE(list->currentRow(), 3);
                         save->click();
                         saveAfter = save->isEnabled();
                         // An item's properties open over the dialog (the next step).
                         organizeDialog = up;
                         list->setCurrentRow(4);
                         // Row 4 is Last. The second step takes over the dialog opened by this
                         // click and cancels it; the Cancel below belongs to the organizing dialog
                         // underneath.
                         pushButton(up, QStringLiteral("&Properties"))->click();
                         // Saved: Cancel closes without a question.
                         pushButton(up, QStringLiteral("&Cancel"))->click();
                     },
                     [&](QWidget* up) {
                         propertiesTitle = up->windowTitle();
                         propertiesParent = up->parentWidget();
                         pushButton(up, QStringLiteral("&Cancel"))->click();
                     }});
        QAction* organize = findAction(favorites, QStringLiteral("&Organize..."));
        QVERIFY(organize && organize->isEnabled());
        // The steps are already in place, since this call may not return until the dialog has
        // closed.
        organize->trigger();
        QTRY_VERIFY(steps.done());
        QCOMPARE(title, QStringLiteral(" Organize Favorites Menu"));
        QVERIFY(modalFlag);
        const QString indent(8, QLatin1Char(' '));
        QCOMPARE(opened,
                 (QStringList{QStringLiteral("First"), QStringLiteral("Tools -->"),
                              indent + QStringLiteral("Inner"),
                              indent + QStringLiteral("Empty -->"), QStringLiteral("Last")}));
        QCOMPARE(moved, (QStringList{QStringLiteral("Tools -->"), indent + QStringLiteral("Inner"),
                                     indent + QStringLiteral("Empty -->"), QStringLiteral("First"),
                                     QStringLiteral("Last")}));
        QCOMPARE(propertiesTitle, QStringLiteral(" Button Properties"));
        QVERIFY(propertiesParent && propertiesParent == organizeDialog);
        QVERIFY(!saveBefore);
        QVERIFY(!saveAfter);
        QVERIFY(!app.state().modalDialogOpen);
        QFile file(folder_.filePath(QStringLiteral("Buttons.cfg")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // Tools must now stand before First in the file. The main window is still open here, so
        // the order was written by the dialog's own Save and not on closing.
        QVERIFY(written.indexOf("MENU Tools") < written.indexOf("NAME First"));
        QCOMPARE(shown(favorites), fixed + QStringLiteral("Tools[Inner,Empty[]],First,Last"));

        // The moved item, chosen from the menu, starts its program.
        Q_EMIT favorites->aboutToShow();
        // Looked up after aboutToShow, because each opening makes new entries and an action found
        // earlier may be gone.
        QAction* first = findAction(favorites, QStringLiteral("First"));
        QVERIFY(first && first->isEnabled());
        first->trigger();
        Q_EMIT favorites->aboutToHide();
        // The probe is a process of its own, so its output file is awaited.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probeOut_), 10000);
        QFile out(probeOut_);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = out.readAll().split('\n');
        // Keeps lines[1] within range. The second line of the output holds the item's PARAMETERS
        // text.
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[1], QByteArray("from-favorites"));
        app.mainFrame()->close();
    }

    // An item whose file is missing shows greyed while it is missing; each
    // opening of the menu looks again.
    void anItemWhoseFileIsMissingShowsGreyed() {
        // Only the path is made up here. The folder does not exist until mkpath below, so
        // Report.odt is missing at the first opening.
        const QString stick = folder_.filePath(QStringLiteral("stick"));
        QVERIFY(tarvo::test::prepareKnownUser(
            folder_.path(), profileHome_.path(),
            "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nBUTTONS\r\n"
            "CATEGORY Main\r\nBUTTON 1 /bin/sh\r\nend\r\nFAVORITES\r\nITEM " +
                stick.toLocal8Bit() +
                "/Report.odt\r\nNAME Report\r\nend\r\nITEM /bin/sh\r\nNAME Shell\r\nend\r\n"
                "END_MENU\r\n"));
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QMenu* favorites = favoritesPopup(app.mainFrame()->menuBar());
        QVERIFY(favorites);
        Q_EMIT favorites->aboutToShow();
        QAction* report = findAction(favorites, QStringLiteral("Report"));
        QAction* shell = findAction(favorites, QStringLiteral("Shell"));
        QVERIFY(report && shell);
        QVERIFY(!report->isEnabled());
        QVERIFY(shell->isEnabled());
        Q_EMIT favorites->aboutToHide();

        QVERIFY(QDir().mkpath(stick));
        QFile file(stick + QStringLiteral("/Report.odt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Q_EMIT favorites->aboutToShow();
        // The file exists now, but the entry is brought up to date by opening the menu again, and
        // the action has to be found anew for the same reason.
        report = findAction(favorites, QStringLiteral("Report"));
        QVERIFY(report && report->isEnabled());
        Q_EMIT favorites->aboutToHide();
        app.mainFrame()->close();
    }

private:
    // Both folders are members so that they outlast the single tests; QTemporaryDir removes its
    // folder when it is destroyed.
    QTemporaryDir profileHome_;
    QTemporaryDir folder_;
    QString probe_;
    QString probeOut_;
};

QTEST_MAIN(FavoritesMenuTest)
#include "favorites_menu_test.moc"
