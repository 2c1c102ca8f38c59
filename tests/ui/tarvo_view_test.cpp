// The grid as a user meets it: the faces it is given drawn where the layout
// puts them, buttons pressed with the mouse, keys and right clicks reported.

#include "state/app_window.hpp"
#include "view/grid_layout.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QMainWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Buttons in slots 1, 2 and 6, the first with two lines of text, the
// second disabled.
std::vector<tarvo::SlotFace> threeButtons() {
    std::vector<tarvo::SlotFace> faces(tarvo::SLOTS_PER_CATEGORY);
    for (int slot : {0, 1, 5}) {
        faces[static_cast<std::size_t>(slot)].occupied = true;
        faces[static_cast<std::size_t>(slot)].tip = "Button " + std::to_string(slot);
    }
    faces[0].line1 = "Run";
    faces[0].line2 = "Shell";
    faces[1].enabled = false;
    return faces;
}

tarvo::GridState fourColumns() {
    tarvo::GridState grid;
    grid.settings.LayoutRowType = 1;
    grid.settings.LayoutColType = 2;
    grid.settings.NColsConstant = 4;
    grid.slotsInUse = 6;
    return grid;
}

// The grid, shown in a main window of its own.
struct ViewWindow {
    ViewWindow() {
        window.setCentralWidget(view);
        window.show();
    }
    QMainWindow window;
    tarvo::CTarvoView* view = new tarvo::CTarvoView(&window);
};

} // namespace

class TarvoViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pressesAndDraws() {
        ViewWindow shown;
        tarvo::CTarvoView* view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        const tarvo::GridState grid = fourColumns();
        view->showSlots(threeButtons(), grid);
        QSignalSpy clicks(view, &tarvo::CTarvoView::slotClicked);

        // Four columns, rows for the six slots in use.
        QCOMPARE(view->gridLayout().columns, 4);
        QCOMPARE(view->gridLayout().rows, 2);
        QVERIFY(view->button(5)->isVisible());
        QVERIFY(!view->button(8)->isVisible());

        // Press and release on one button presses it; moving off abandons it.
        QWidget* first = view->button(0);
        QTest::mousePress(first, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.front().front().toInt(), 0);
        QTest::mousePress(first, Qt::LeftButton, {}, QPoint(10, 10));
        QMouseEvent away(QEvent::MouseMove, QPointF(first->width() + 20, 10),
                         first->mapToGlobal(QPointF(first->width() + 20, 10)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &away);
        QCOMPARE(view->pressedSlot(), -1);
        QTest::mouseRelease(first, Qt::LeftButton, {}, QPoint(first->width() + 20, 10));
        QCOMPARE(clicks.size(), 1);

        // The cells are drawn where the layout says.
        const QImage picture = view->grab().toImage();
        for (int slot : {0, 1, 5}) {
            const auto cell = tarvo::cellOf(view->gridLayout(), grid.settings, slot);
            QVERIFY(cell);
            QCOMPARE(view->button(slot)->geometry(),
                     QRect(cell->x, cell->y, cell->width, cell->height));
            // The view's picture holds the button's own drawing at that place.
            const QImage own =
                view->button(slot)->grab().toImage().convertToFormat(picture.format());
            QCOMPARE(picture.copy(cell->x, cell->y, cell->width, cell->height), own);
        }
        // A disabled button is drawn otherwise than the same button enabled.
        const QImage disabled = view->button(1)->grab().toImage();
        tarvo::SlotFace enabled = view->face(1);
        enabled.enabled = true;
        view->setSlotFace(1, enabled);
        QVERIFY(view->button(1)->grab().toImage() != disabled);
    }

    // A line too wide for its button is cut short with "…", its start kept:
    // drawn as the shortened line itself is.
    void aLongLineEndsInAnEllipsis() {
        ViewWindow shown;
        tarvo::CTarvoView* view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        tarvo::GridState grid = fourColumns();
        grid.settings.TextOnButtons = 2;
        std::vector<tarvo::SlotFace> faces = threeButtons();
        faces[0].line1 = "Image Manipulation Program";
        faces[0].line2 = "Media Player Deluxe Edition";
        view->showSlots(faces, grid);
        const tarvo::SlotButton* button = view->button(0);
        QVERIFY(button);
        const QFontMetrics metrics(tarvo::SlotButton::textFont());
        QVERIFY(button->textWidth() > 0 && button->textWidth() < button->width());
        const auto shortened = [&](const std::string& line) {
            return metrics.elidedText(QString::fromStdString(line), Qt::ElideRight,
                                      button->textWidth());
        };
        QVERIFY(shortened(faces[0].line1).endsWith(QChar(0x2026)));
        QVERIFY(shortened(faces[0].line2).endsWith(QChar(0x2026)));
        const QImage drawn = view->button(0)->grab().toImage();

        tarvo::SlotFace expected = faces[0];
        expected.line1 = shortened(faces[0].line1).toStdString();
        expected.line2 = shortened(faces[0].line2).toStdString();
        view->setSlotFace(0, expected);
        QCOMPARE(view->button(0)->grab().toImage(), drawn);
        // A line that fits is drawn whole.
        QCOMPARE(shortened("Run"), QStringLiteral("Run"));
    }

    // The keys go to whoever listens, and the view keeps them; a right
    // click between the buttons asks for the background menu.
    void reportsKeysAndTheBackgroundMenu() {
        ViewWindow shown;
        tarvo::CTarvoView* view = shown.view;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        tarvo::GridState grid = fourColumns();
        grid.settings.LayoutRowType = 2;
        grid.settings.NRowsConstant = 3;
        grid.settings.NColsConstant = 3;
        view->showSlots(threeButtons(), grid);
        view->setFocus();

        QSignalSpy keys(view, &tarvo::CTarvoView::navigationKey);
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                            Qt::Key_Escape, Qt::Key_Home, Qt::Key_A}) {
            QTest::keyClick(view, key);
        }
        const std::vector<tarvo::NavigationKey> expected = {
            tarvo::NavigationKey::Up,     tarvo::NavigationKey::Down,
            tarvo::NavigationKey::PageUp, tarvo::NavigationKey::PageDown,
            tarvo::NavigationKey::Escape, tarvo::NavigationKey::Home};
        QCOMPARE(keys.size(), static_cast<qsizetype>(expected.size()));
        // The keyboard's way to the window menu, at the grid's corner.
        QSignalSpy menuKeys(view, &tarvo::CTarvoView::menuKeyPressed);
        QTest::keyClick(view, Qt::Key_Menu);
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QTest::keyClick(view, Qt::Key_F10);
        QCOMPARE(menuKeys.size(), 2);
        QCOMPARE(menuKeys.front().front().toPoint(), view->mapToGlobal(QPoint(0, 0)));
        QCOMPARE(keys.size(), static_cast<qsizetype>(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QVERIFY(keys[static_cast<qsizetype>(i)].front().value<tarvo::NavigationKey>() ==
                    expected[i]);
        }

        // Right clicks: on a button its slot, on the gap between buttons the menu.
        QSignalSpy menus(view, &tarvo::CTarvoView::backgroundRightClicked);
        QSignalSpy onSlots(view, &tarvo::CTarvoView::slotRightClicked);
        QTest::mouseClick(view->button(5), Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(menus.isEmpty());
        QCOMPARE(onSlots.size(), 1);
        QCOMPARE(onSlots.front().front().toInt(), 5);
        QCOMPARE(onSlots.front().back().toPoint(), view->button(5)->mapToGlobal(QPoint(5, 5)));
        const QRect first = view->button(0)->geometry();
        const QRect second = view->button(1)->geometry();
        QVERIFY(second.left() > first.right() + 1);
        const QPoint gap((first.right() + second.left()) / 2, first.center().y());
        QCOMPARE(view->slotAt(gap), -1);
        QTest::mouseClick(view, Qt::RightButton, {}, gap);
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.front().front().toPoint(), view->mapToGlobal(gap));
    }
};

QTEST_MAIN(TarvoViewTest)
#include "tarvo_view_test.moc"
