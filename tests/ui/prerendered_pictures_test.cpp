// The pictures the first screen shows (the menu bar's, the grid's own) come
// from images rendered at build time at scales 1 and 2: they are the SVG's
// own pixels, drawn without the SVG engine; any other size still comes from
// the SVG. Run at a scale of 1 and (QT_SCALE_FACTOR=2) of 2.

#include "app/ui/main_frame.hpp"
#include "qt/prerendered_picture.hpp"
#include "state/app_state.hpp"
#include "view/button_face.hpp"
#include "view/grid_layout.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QDirIterator>
#include <QFile>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Whether the SVG icon engine is in the process.
bool svgEngineLoaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqsvgicon");
}

QImage argb(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// The same picture: every pixel within one step of each channel (a PNG
// keeps colours unpremultiplied, so a pixel that is partly transparent may
// round once).
bool samePicture(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                std::abs(qBlue(p) - qBlue(q)) > 1 || std::abs(qAlpha(p) - qAlpha(q)) > 1) {
                return false;
            }
        }
    }
    return true;
}

// Every rendered image among the resources: its SVG and its size.
QList<std::pair<QString, int>> renderedImages() {
    QList<std::pair<QString, int>> found;
    static const QRegularExpression sized(QStringLiteral("^(.*)-(\\d+)\\.png$"));
    QDirIterator it(QStringLiteral(":/icons"), QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QRegularExpressionMatch match = sized.match(file);
        const QString svg = match.captured(1) + QStringLiteral(".svg");
        if (match.hasMatch() && QFile::exists(svg)) {
            found.push_back({svg, match.captured(2).toInt()});
        }
    }
    return found;
}

} // namespace

class PrerenderedPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // First, while no SVG has been read in this process.
    void theFirstScreenIsDrawnWithoutTheSvgEngine() {
        QVERIFY(!svgEngineLoaded());
        tarvo::AppState state("/tmp");
        tarvo::CMainFrame frame(state);
        auto* view = new tarvo::CTarvoView(&frame);
        frame.setCentralWidget(view);
        frame.setMenuBarPictures({{1, tarvo::MenuPicture::PinIn},
                                  {2, tarvo::MenuPicture::Unlocked},
                                  {3, tarvo::MenuPicture::Home},
                                  {4, tarvo::MenuPicture::NextCategory}},
                                 true);
        // The default button's picture, the program's, and empty slots.
        std::vector<tarvo::SlotFace> faces(tarvo::SLOTS_PER_CATEGORY);
        faces[0].occupied = true;
        faces[1].occupied = true;
        faces[1].icon.builtIn = tarvo::BuiltInIcon::Program;
        tarvo::GridState grid;
        grid.settings.TextOnButtons = 0;
        grid.slotsInUse = 3;
        view->showSlots(faces, grid);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QImage shown = argb(frame.grab());
        QVERIFY(!svgEngineLoaded());

        // What was drawn is the SVG's own picture at the screen's scale: each
        // of its opaque pixels where it was painted.
        const qreal scale = frame.devicePixelRatioF();
        const auto svgPicture = [scale](const char* svg, int size) {
            return argb(QIcon(QString::fromLatin1(svg)).pixmap(QSize(size, size) * scale, 1.0));
        };
        const auto drawnAt = [&shown](const QImage& picture, const QPoint& at) {
            int opaque = 0;
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const QRgb want = picture.pixel(x, y);
                    if (qAlpha(want) == 255) {
                        ++opaque;
                        if (shown.pixel(at.x() + x, at.y() + y) != want) {
                            return false;
                        }
                    }
                }
            }
            return opaque > 0;
        };
        const struct {
            int slot;
            const char* svg;
        } buttons[] = {{0, ":/icons/builtin/default.svg"}, {1, ":/icons/tarvo.svg"}};
        for (const auto& button : buttons) {
            QWidget* widget = view->button(button.slot);
            const QPoint corner((widget->width() - tarvo::iconSize) / 2,
                                (widget->height() - tarvo::iconSize) / 2);
            QVERIFY2(drawnAt(svgPicture(button.svg, tarvo::iconSize),
                             widget->mapTo(&frame, corner) * scale),
                     button.svg);
        }
        // The menu bar's first picture, somewhere on the bar.
        const QImage pin = svgPicture(":/icons/menubar/pin-in.svg", 16);
        const QRect bar(frame.menuBar()->mapTo(&frame, QPoint()) * scale,
                        frame.menuBar()->size() * scale);
        bool found = false;
        for (int y = bar.top(); !found && y + pin.height() <= bar.bottom() + 1; ++y) {
            for (int x = bar.left(); !found && x + pin.width() <= bar.right() + 1; ++x) {
                found = drawnAt(pin, QPoint(x, y));
            }
        }
        QVERIFY(found);
    }

    // Each image is its SVG rendered at that size, and is what the picture
    // gives for it at a scale of 1 and of 2.
    void theImagesAreTheirSvgRendered() {
        const QList<std::pair<QString, int>> images = renderedImages();
        // The menu bar's 12 at 16 and 32 pixels, the program's and 12 roles'
        // at 32 and 64, the 2 a label is written on at 7 sizes.
        QCOMPARE(images.size(), 2 * 12 + 2 * 13 + 7 * 2);
        for (const auto& [svg, size] : images) {
            const QIcon picture = tarvo::prerenderedPicture(svg, {size});
            const QImage want = argb(QIcon(svg).pixmap(QSize(size, size), 1.0));
            QVERIFY2(samePicture(argb(picture.pixmap(QSize(size, size), 1.0)), want),
                     qPrintable(tarvo::prerenderedFile(svg, size)));
            if (size % 2 == 0) {
                const QPixmap sharp = picture.pixmap(QSize(size / 2, size / 2), 2.0);
                QCOMPARE(sharp.devicePixelRatio(), 2.0);
                QVERIFY2(samePicture(argb(sharp), want),
                         qPrintable(tarvo::prerenderedFile(svg, size)));
            }
        }
    }

    // A size no image was rendered for is the SVG drawn at it, not an image
    // scaled; the screen's own scale comes rendered.
    void otherSizesComeFromTheSvg() {
        const QString svg = QStringLiteral(":/icons/builtin/folder.svg");
        const QIcon picture = tarvo::prerenderedPicture(svg, {32, 64});
        for (const int size : {20, 40, 48}) {
            QVERIFY(samePicture(argb(picture.pixmap(QSize(size, size), 1.0)),
                                argb(QIcon(svg).pixmap(QSize(size, size), 1.0))));
        }
        const QPixmap onScreen = picture.pixmap(tarvo::iconSize, tarvo::iconSize);
        QCOMPARE(onScreen.devicePixelRatio(), qApp->devicePixelRatio());
        QCOMPARE(onScreen.size(),
                 QSize(tarvo::iconSize, tarvo::iconSize) * qApp->devicePixelRatio());
        QVERIFY(!picture.isNull());
    }
};

QTEST_MAIN(PrerenderedPicturesTest)
#include "prerendered_pictures_test.moc"
