// Find by typing and the grid for a screen reader and the keyboard, in the
// program, offscreen: a letter opens the field, Up and Down choose, Enter
// starts the probe program as a click would, Alt+Enter shows the button in
// its category; the grid's buttons read back through Qt's accessibility.

#include "app/ui/main_frame.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAccessible>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWhatsThis>
#include <QtTest>
#include <filesystem>

namespace {

using tarvo::test::Program;

QStringList rowsOf(const QTreeWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        rows.push_back(list->topLevelItem(i)->text(0) + QLatin1Char('@') +
                       list->topLevelItem(i)->text(1));
    }
    return rows;
}

int currentRow(const QTreeWidget* list) {
    return list->indexOfTopLevelItem(list->currentItem());
}

} // namespace

class SearchFieldTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        QVERIFY(profileHome_.isValid() && folder_.isValid());
        probe_ = folder_.filePath(QStringLiteral("probe"));
        // Copied once: a probe an earlier test started may still be running it.
        std::filesystem::copy_file(TARVO_PROBE, probe_.toStdString(),
                                   std::filesystem::copy_options::skip_existing);
        probeOut_ = folder_.filePath(QStringLiteral("probe.out"));
        qputenv("TARVO_PROBE_OUT", probeOut_.toLocal8Bit());
        QVERIFY(tarvo::test::useKnownUser(folder_, profileHome_, configuration({})));
    }

    // The closed field costs the start no font: its list is laid out at the
    // first search (sizing a column to its contents measures the hidden
    // header in bold). The list, opened, still gives the category column
    // its contents' width and the name the rest.
    void theStartLoadsNoFontForTheClosedField() {
        const auto boldLoaded = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("Bold");
        };
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        tarvo::CMainFrame* frame = app.mainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QTest::qWait(50);
        QVERIFY(!boldLoaded());

        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        tarvo::CTarvoView* view = app.view();
        view->setFocus();
        // The field is made by the first letter, not by the start.
        QVERIFY(!view->findChild<tarvo::SearchField*>());
        QTest::keyClick(view, Qt::Key_P);
        QVERIFY(view->findChild<tarvo::SearchField*>());
        tarvo::SearchField& search = view->searchField();
        QVERIFY(search.isOpen());
        QTreeWidget* list = search.results();
        QTRY_VERIFY(list->topLevelItemCount() > 0);
        QHeaderView* header = list->header();
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(header->sectionResizeMode(1), QHeaderView::ResizeToContents);
        QTRY_COMPARE(header->sectionSize(0) + header->sectionSize(1), list->viewport()->width());
        QVERIFY(header->sectionSize(1) >=
                list->fontMetrics().horizontalAdvance(list->topLevelItem(0)->text(1)));
        frame->close();
    }

    void typingFindsChoosesAndLaunches() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::CMainFrame* frame = tarvo::test::startActive(app);
        QVERIFY(frame);
        tarvo::CTarvoView* view = app.view();
        tarvo::SearchField& search = view->searchField();
        view->setFocus();

        // Closed, the keys of the grid keep their meaning: Down steps to
        // the next category and back; Shift+letter opens nothing.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(app.state().model.currentCategoryIndex(), 1);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(app.state().model.currentCategoryIndex(), 0);
        QTest::keyClick(view, Qt::Key_Q, Qt::ShiftModifier);
        QVERIFY(!search.isOpen());

        // A letter opens the field with it; typing narrows the list.
        QTest::keyClick(view, Qt::Key_P);
        QVERIFY(search.isOpen());
        QCOMPARE(search.text()->text(), QStringLiteral("p"));
        QVERIFY(search.text()->hasFocus());
        QTest::keyClicks(search.text(), QStringLiteral("RO"));
        QCOMPARE(rowsOf(search.results()),
                 (QStringList{QStringLiteral("Probe@Tools"), QStringLiteral("Prompt@Tools")}));
        QVERIFY(!search.results()->topLevelItem(0)->icon(0).isNull());
        QCOMPARE(currentRow(search.results()), 0);
        QTest::keyClick(search.text(), Qt::Key_Down);
        QCOMPARE(currentRow(search.results()), 1);
        QTest::keyClick(search.text(), Qt::Key_Down);
        QCOMPARE(currentRow(search.results()), 1);
        QTest::keyClick(search.text(), Qt::Key_Up);
        QCOMPARE(currentRow(search.results()), 0);

        // Esc closes it; the grid has the keys again.
        QTest::keyClick(search.text(), Qt::Key_Escape);
        QVERIFY(!search.isOpen());
        QVERIFY(view->hasFocus());
        QCOMPARE(app.state().model.currentCategoryIndex(), 0);

        // The mouse on the grid closes it too (a press let go off the button).
        QTest::keyClick(view, Qt::Key_X);
        QVERIFY(search.isOpen());
        QTest::mousePress(view->button(3), Qt::LeftButton);
        QVERIFY(!search.isOpen());
        QTest::mouseRelease(view->button(3), Qt::LeftButton, {}, QPoint(-5, -5));

        // From a button with the focus too; Enter launches the chosen one.
        view->focusSlot(0);
        QTest::keyClick(view->button(0), Qt::Key_P);
        QVERIFY(search.isOpen());
        QTest::keyClicks(search.text(), QStringLiteral("robe"));
        QCOMPARE(rowsOf(search.results()), QStringList{QStringLiteral("Probe@Tools")});
        QTest::keyClick(search.text(), Qt::Key_Return);
        QVERIFY(!search.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probeOut_), 10000);
        QFile out(probeOut_);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = out.readAll().split('\n');
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines[1], QByteArray("from-search"));
        // Its usage counts as a click's; the category shown stays.
        QCOMPARE(app.state().model.buttonAt(1, 2)->launchCount(), 1);
        QCOMPARE(app.state().model.currentCategoryIndex(), 0);

        // Alt+Enter shows the button in its category, with the focus.
        QTest::keyClick(view, Qt::Key_P);
        QTest::keyClicks(search.text(), QStringLiteral("rom"));
        QTest::keyClick(search.text(), Qt::Key_Return, Qt::AltModifier);
        QVERIFY(!search.isOpen());
        QCOMPARE(app.state().model.currentCategoryIndex(), 1);
        QVERIFY(view->button(5)->hasFocus());
        frame->close();
    }

    // `tarvo --search TEXT` to the running program opens the field with it.
    void aSearchFromTheCommandLineOpensTheFieldWithItsText() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        QVERIFY(!app.view()->findChild<tarvo::SearchField*>());
        app.controller().remoteRequest({tarvo::RemoteRequest::Action::Search, "pro"});
        tarvo::SearchField& search = app.view()->searchField();
        QVERIFY(search.isOpen());
        QCOMPARE(search.text()->text(), QStringLiteral("pro"));
        QCOMPARE(rowsOf(search.results()),
                 (QStringList{QStringLiteral("Probe@Tools"), QStringLiteral("Prompt@Tools")}));
        app.mainFrame()->close();
    }

    // Docked at a side edge the window is two buttons wide; the field is
    // wide enough for a name all the same, on the screen, opening toward its
    // inside, and the window keeps its activation (no roll-up) while it is
    // open and after it closes.
    void aNarrowDockedWindowHasAWideField_data() {
        QTest::addColumn<int>("side");
        QTest::newRow("left") << 2;
        QTest::newRow("right") << 4;
    }
    void aNarrowDockedWindowHasAWideField() {
        QFETCH(int, side);
        QVERIFY(tarvo::test::useKnownUser(
            folder_, profileHome_,
            configuration({"SpecialWindowLayout " + QByteArray::number(side), "LayoutColType 2",
                           "NColsConstant 2", "LayoutRowType 3", "WindowHeightToScreen 1",
                           "ButtonWidth 42", "ButtonHeight 42", "TextOnButtons 0", "AutoHide 1",
                           "AutoHideShowCaptionBar 0"})));
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::CMainFrame* frame = tarvo::test::startActive(app);
        QVERIFY(frame);
        tarvo::CTarvoView* view = app.view();
        QVERIFY2(view->width() < 120, qPrintable(QString::number(view->width())));
        view->setFocus();

        tarvo::SearchField& search = view->searchField();
        QSignalSpy activation(frame, &tarvo::CMainFrame::activationChanged);
        const auto deactivations = [&activation] {
            int count = 0;
            for (const QList<QVariant>& change : activation) {
                count += change.at(0).toBool() ? 0 : 1;
            }
            return count;
        };
        QTest::keyClick(view, Qt::Key_P);
        QVERIFY(search.isOpen());
        const QRect field = search.frameGeometry();
        const QRect screen = frame->screen()->availableGeometry();
        const int thirtyCharacters = search.results()->fontMetrics().averageCharWidth() * 30;
        QVERIFY2(field.width() >= thirtyCharacters + 100,
                 qPrintable(QString::number(field.width())));
        QVERIFY(field.width() >= search.smallest().width());
        QVERIFY(screen.contains(field));
        const QRect grid(view->mapToGlobal(QPoint(0, 0)), view->size());
        QVERIFY(field.intersects(grid));
        if (side == 2) {
            QCOMPARE(field.left(), grid.left() + 2);
        } else {
            QCOMPARE(field.right(), grid.right() - 2);
        }
        // The name column shows a name whole.
        QTest::keyClicks(search.text(), QStringLiteral("rob"));
        QCOMPARE(rowsOf(search.results()), QStringList{QStringLiteral("Probe@Tools")});
        QVERIFY(search.results()->columnWidth(0) >= thirtyCharacters);

        // Whatever the platform made of the field's window, the window did
        // not roll up; closed, it is active again.
        QTest::qWait(200);
        QVERIFY(!frame->rolledUp());
        QTest::keyClick(search.text(), Qt::Key_Escape);
        QVERIFY(!search.isOpen());
        QTRY_VERIFY(frame->isActiveWindow());
        QTest::qWait(200);
        QVERIFY(frame->isActiveWindow());
        QVERIFY(!frame->rolledUp());
        QVERIFY(view->hasFocus());
        QCOMPARE(deactivations(), 0);

        // Typing goes on into the field; Enter launches the probe.
        QTest::keyClick(view, Qt::Key_P);
        QTest::keyClicks(search.text(), QStringLiteral("robe"));
        QTest::keyClick(search.text(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(probeOut_), 10000);
        QTRY_VERIFY(frame->isActiveWindow());
        QVERIFY(!frame->rolledUp());
        QCOMPARE(deactivations(), 0);

        // F1 shows the field's own help, and the field stays open under it
        // (last: the offscreen platform takes the activation away with it).
        QTest::keyClick(view, Qt::Key_P);
        QTest::keyClick(search.text(), Qt::Key_F1);
        const auto whatsThisShown = [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && QByteArray(w->metaObject()->className()) == "QWhatsThat") {
                    return true;
                }
            }
            return false;
        };
        QTRY_VERIFY(whatsThisShown());
        QWhatsThis::hideText();
        QTRY_VERIFY(!whatsThisShown());
        QVERIFY(search.isOpen());

        frame->close();
    }

    void noFieldWhileAnEditIsPending() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        tarvo::CTarvoView* view = app.view();
        app.controller().setPendingEdit(tarvo::PendingEdit{tarvo::EditMode::Move, -1, nullptr});
        QVERIFY(app.controller().pendingEdit().active());
        QTest::keyClick(view, Qt::Key_S);
        QVERIFY(!view->searchField().isOpen());
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!app.controller().pendingEdit().active());
        QTest::keyClick(view, Qt::Key_S);
        QVERIFY(view->searchField().isOpen());
        app.mainFrame()->close();
    }

    void theGridReadsAsPushButtonsAndTakesTheKeys() {
        Program program(folder_.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::CMainFrame* frame = tarvo::test::startActive(app);
        QVERIFY(frame);
        tarvo::CTarvoView* view = app.view();

        struct Expected {
            int slot;
            QString name;
            QString description;
        };
        const Expected expected[] = {
            {0, QStringLiteral("Shell"), QStringLiteral("Run Shell")},
            {1, QStringLiteral("Empty slot 2"), QString()},
            {3, QStringLiteral("Other"), QString()},
        };
        for (const Expected& e : expected) {
            QAccessibleInterface* button =
                QAccessible::queryAccessibleInterface(view->button(e.slot));
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), e.name);
            QCOMPARE(button->text(QAccessible::Description), e.description);
            QVERIFY(button->actionInterface());
            QVERIFY(button->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        // The names follow the category shown.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(QAccessible::queryAccessibleInterface(view->button(2))->text(QAccessible::Name),
                 QStringLiteral("Probe"));
        QTest::keyClick(view, Qt::Key_Up);

        // The menu bar's pictures are named by their tips.
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(frame->menuBar());
        QVERIFY(bar);
        int pictures = 0;
        for (QAction* action : frame->menuBar()->actions()) {
            if (action->menu() || action->icon().isNull() || !action->isVisible()) {
                continue;
            }
            ++pictures;
            bool named = false;
            for (int i = 0; i < bar->childCount(); ++i) {
                named = named || bar->child(i)->text(QAccessible::Name) == action->toolTip();
            }
            QVERIFY2(named, qPrintable(action->toolTip()));
        }
        QVERIFY(pictures > 0);

        // Tab and the arrows across go from button to button, the focus shown.
        view->focusSlot(0);
        QVERIFY(view->button(0)->hasFocus());
        QTest::keyClick(view->button(0), Qt::Key_Tab);
        QVERIFY(view->button(1)->hasFocus());
        QTest::keyClick(view->button(1), Qt::Key_Right);
        QVERIFY(view->button(2)->hasFocus());
        QTest::keyClick(view->button(2), Qt::Key_Left);
        QTest::keyClick(view->button(1), Qt::Key_Left);
        QVERIFY(view->button(0)->hasFocus());
        QTest::keyClick(view->button(0), Qt::Key_Left);
        QVERIFY(view->button(0)->hasFocus());
        const QImage focused = view->button(0)->grab().toImage();
        view->focusSlot(3);
        const QImage unfocused = view->button(0)->grab().toImage();
        QVERIFY(focused != unfocused);
        frame->close();
    }

private:
    // Two categories of buttons, the probe among them, with `settings`.
    QByteArray configuration(const QList<QByteArray>& settings) const {
        QByteArray text = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n";
        if (!settings.isEmpty()) {
            text += "SETTINGS\r\n" + settings.join("\r\n") + "\r\n";
        }
        return text +
               "BUTTONS\r\nCATEGORY Main\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nTEXT "
               "Run\\nShell\r\n"
               "end\r\nBUTTON 4 /bin/sh\r\nNAME Other\r\nend\r\n"
               "CATEGORY Tools\r\nBUTTON 3 " +
               probe_.toLocal8Bit() +
               "\r\nNAME Probe\r\nPARAMETERS from-search\r\nend\r\n"
               "BUTTON 6 /bin/sh\r\nNAME Prompt\r\nend\r\n";
    }

    QTemporaryDir profileHome_;
    QTemporaryDir folder_;
    QString probe_;
    QString probeOut_;
};

QTEST_MAIN(SearchFieldTest)
#include "search_field_test.moc"
