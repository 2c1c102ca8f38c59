// The grid's pictures on a screen at a scale of 2 (the test runs with
// QT_SCALE_FACTOR=2): drawn in the screen's pixels, from the image of a
// program's icon made for that many pixels rather than from the small one
// scaled up.

#include "view/button_face.hpp"
#include "view/grid_layout.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QMainWindow>
#include <QtTest>

namespace {

tarvo::IconSource builtIn(tarvo::BuiltInIcon role, char letter = 0) {
    tarvo::IconSource source;
    source.builtIn = role;
    source.driveLetter = letter;
    return source;
}

} // namespace

class ScaledIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aButtonDrawsTheImageForItsPixels() {
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QMainWindow window;
        auto* view = new tarvo::CTarvoView(&window);
        window.setCentralWidget(view);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A program whose one icon holds a red 32 by 32 image and a green 64 by 64 one.
        std::vector<tarvo::SlotFace> faces(tarvo::SLOTS_PER_CATEGORY);
        faces[0].occupied = true;
        faces[0].icon.kind = tarvo::IconSource::Kind::File;
        faces[0].icon.file = TARVO_FIXTURES "/icons/two_scales.exe";
        tarvo::GridState grid;
        grid.settings.TextOnButtons = 0;
        grid.slotsInUse = 1;
        view->showSlots(faces, grid);

        QWidget* button = view->button(0);
        const QPixmap drawn = button->grab();
        QCOMPARE(drawn.devicePixelRatio(), 2.0);
        QCOMPARE(drawn.size(), button->size() * 2);
        // The icon's middle, in the screen's pixels: the 64-pixel image's green.
        const QImage image = drawn.toImage();
        const QPoint middle(button->width(), button->height());
        QCOMPARE(QColor(image.pixel(middle)), QColor(0x10, 0xC0, 0x20));
        // Each of its pixels is the image's own: no edge blurred by scaling
        // runs into the icon's 64 by 64 square.
        const QRect square(middle - QPoint(tarvo::iconSize, tarvo::iconSize),
                           QSize(2 * tarvo::iconSize, 2 * tarvo::iconSize));
        for (const QPoint corner :
             {square.topLeft() + QPoint(1, 1), square.bottomRight() - QPoint(1, 1)}) {
            QCOMPARE(QColor(image.pixel(corner)), QColor(0x10, 0xC0, 0x20));
        }
    }

    // Our own pictures and those written on (a drive's letter) come in the
    // screen's pixels as well.
    void drawnPicturesComeAtTheScale() {
        tarvo::IconProvider icons;
        for (const tarvo::IconSource& source :
             {builtIn(tarvo::BuiltInIcon::Program), builtIn(tarvo::BuiltInIcon::Drive, 'C'),
              builtIn(tarvo::BuiltInIcon::EmptySlot)}) {
            const QPixmap picture = icons.iconFor(source).pixmap(tarvo::iconSize, tarvo::iconSize);
            QCOMPARE(picture.devicePixelRatio(), 2.0);
            QCOMPARE(picture.size(), QSize(2 * tarvo::iconSize, 2 * tarvo::iconSize));
        }
    }
};

QTEST_MAIN(ScaledIconsTest)
#include "scaled_icons_test.moc"
