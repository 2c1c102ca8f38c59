// The grid as a user meets it: a configuration loaded, buttons pressed with
// the mouse, categories stepped with the keys, cells drawn where the layout
// puts them.

#include "model/configuration_file.hpp"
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
};

QTEST_MAIN(TarvoViewTest)
#include "tarvo_view_test.moc"
