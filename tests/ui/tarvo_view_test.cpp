// The grid as a user meets it: a configuration loaded, buttons pressed with
// the mouse, categories stepped with the keys, cells drawn where the layout
// puts them.

#include "app/configuration_file.hpp"
#include "support/fakes.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QMainWindow>
#include <QtTest>

class TarvoViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pressesStepsAndDraws() {
        tarvo::test::Fixture f;
        const std::string path = f.dir.write(
            "Test.cfg", "TARVO CONFIGURATION FILE v9.0\r\nx\r\nSETTINGS\r\nLayoutRowType 1\r\n"
                        "LayoutColType 2\r\nNColsConstant 4\r\nBUTTONS\r\nCATEGORY One\r\n"
                        "BUTTON 1 /bin/sh\r\nNAME Shell\r\nTEXT Run\\nShell\r\nend\r\n"
                        "BUTTON 2 /bin/sh\r\nNAME Other\r\nend\r\n"
                        "BUTTON 6 /bin/sh\r\nend\r\nCATEGORY Two\r\nCATEGORY Three\r\n");
        tarvo::loadConfiguration(f.state, f.services, path);

        std::vector<int> clicks;
        std::vector<std::string> sounds;
        QMainWindow window;
        auto* view = new tarvo::CTarvoView(
            f.state,
            tarvo::CTarvoView::Handlers{[&](int slot) { clicks.push_back(slot); },
                                        [&](std::string_view s) { sounds.emplace_back(s); },
                                        {},
                                        {},
                                        {}},
            &window);
        window.setCentralWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(view->showCategory(0));

        // Four columns, rows for the six slots in use.
        QCOMPARE(view->gridLayout().columns, 4);
        QCOMPARE(view->gridLayout().rows, 2);
        QVERIFY(view->button(5)->isVisible());
        QVERIFY(!view->button(8)->isVisible());

        // Press and release on one button presses it; moving off abandons it.
        QWidget* first = view->button(0);
        QTest::mousePress(first, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks, std::vector<int>{0});
        QTest::mousePress(first, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent away(QEvent::MouseMove, QPointF(first->width() + 20, 10),
                         first->mapToGlobal(QPointF(first->width() + 20, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &away);
        QCOMPARE(view->pressedSlot(), -1);
        QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(first->width() + 20, 10));
        QCOMPARE(clicks, std::vector<int>{0});

        // The keys step through the categories, round the ends.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(f.state.model.currentCategoryIndex(), 2);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(f.state.model.currentCategoryIndex(), 1);
        QCOMPARE(sounds.size(), 3u);
        QCOMPARE(sounds.front(), std::string("Change Category"));

        // The cells are drawn where the layout says.
        view->showCategory(0);
        const QImage picture = view->grab().toImage();
        for (int slot : {0, 1, 5}) {
            const auto cell = tarvo::cellOf(view->gridLayout(), f.state.settings, slot);
            QVERIFY(cell);
            QCOMPARE(view->button(slot)->geometry(),
                     QRect(cell->x, cell->y, cell->width, cell->height));
            // The view's picture holds the button's own drawing at that place.
            const QImage own =
                view->button(slot)->grab().toImage().convertToFormat(picture.format());
            QCOMPARE(picture.copy(cell->x, cell->y, cell->width, cell->height), own);
        }
    }

    // Esc and Home end a pending edit and are used only then; a right click
    // between the buttons asks for the background menu.
    void cancelsEditsAndOffersTheBackgroundMenu() {
        tarvo::test::Fixture f;
        const std::string path = f.dir.write(
            "Test.cfg", "TARVO CONFIGURATION FILE v9.0\r\nx\r\nSETTINGS\r\nLayoutRowType 2\r\n"
                        "NRowsConstant 3\r\nLayoutColType 2\r\nNColsConstant 3\r\nBUTTONS\r\n"
                        "CATEGORY One\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n"
                        "BUTTON 3 /bin/sh\r\nNAME Other\r\nend\r\nCATEGORY Two\r\n");
        tarvo::loadConfiguration(f.state, f.services, path);

        int cancelled = 0;
        std::vector<QPoint> menus;
        QMainWindow window;
        auto* view = new tarvo::CTarvoView(
            f.state,
            tarvo::CTarvoView::Handlers{{}, {}, {}, [&] { ++cancelled; },
                                        [&](const QPoint& at) { menus.push_back(at); }},
            &window);
        window.setCentralWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->showCategory(0);
        view->setFocus();

        // Without an edit the keys pass on; the category stays.
        QTest::keyClick(view, Qt::Key_Home);
        QTest::keyClick(view, Qt::Key_Escape);
        QCOMPARE(cancelled, 0);

        const tarvo::LaunchButton* source = f.state.model.buttonAt(0, 2);
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Home}) {
            view->setPendingEdit({tarvo::EditMode::Move, 2, source, 0});
            view->setSlotEnabled(2, false);
            QTest::keyClick(view, key);
            QCOMPARE(view->pendingEdit().mode, tarvo::EditMode::None);
            QVERIFY(view->slotEnabled(2));
        }
        QCOMPARE(cancelled, 2);

        // The source is shown disabled in its own category only, as the
        // categories change under a pending edit.
        view->setPendingEdit({tarvo::EditMode::Copy, 2, source, 0});
        view->setSlotEnabled(2, false);
        view->showCategory(1);
        QVERIFY(view->slotEnabled(2));
        view->showCategory(0);
        QVERIFY(!view->slotEnabled(2));
        view->showCategory(1);
        // Cancelled in another category, the source's slot there stays as it is.
        view->setSlotEnabled(2, false);
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!view->slotEnabled(2));
        QCOMPARE(cancelled, 3);
        view->setSlotEnabled(2, true);
        view->showCategory(0);

        // Right clicks: on a button nothing, on the gap between buttons the menu.
        QTest::mouseClick(view->button(0), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(menus.empty());
        const QRect first = view->button(0)->geometry();
        const QRect second = view->button(1)->geometry();
        QVERIFY(second.left() > first.right() + 1);
        const QPoint gap((first.right() + second.left()) / 2, first.center().y());
        QCOMPARE(view->slotAt(gap), -1);
        QTest::mouseClick(view, Qt::RightButton, {}, gap);
        QCOMPARE(menus.size(), 1u);
        QCOMPARE(menus.front(), view->mapToGlobal(gap));
    }
};

QTEST_MAIN(TarvoViewTest)
#include "tarvo_view_test.moc"
