// A build step: renders the program's SVG pictures to PNG files at the pixel
// sizes the start draws them at, through the same engine that would draw
// them at run time, so that the start reads small images and loads no SVG
// code at all.
//
//     tarvo_render_pictures SOURCE_ROOT OUTPUT_ROOT SIZE,SIZE,... FILE.svg...
//
// Each FILE (relative to SOURCE_ROOT) becomes OUTPUT_ROOT/FILE without .svg,
// with -SIZE.png, for every SIZE. Runs on the offscreen platform.

#include "qt/prerendered_picture.hpp"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5) {
        std::fputs("usage: tarvo_render_pictures SOURCE_ROOT OUTPUT_ROOT SIZES FILE.svg...\n",
                   stderr);
        return 2;
    }
    const QDir source(arguments[1]);
    const QDir output(arguments[2]);
    QList<int> sizes;
    for (const QString& size : arguments[3].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool number = false;
        sizes.push_back(size.toInt(&number));
        if (!number || sizes.back() <= 0) {
            std::fprintf(stderr, "tarvo_render_pictures: not a size: %s\n", qPrintable(size));
            return 2;
        }
    }
    for (qsizetype i = 4; i < arguments.size(); ++i) {
        const QString file = arguments[i];
        const QIcon drawing(source.filePath(file));
        for (const int size : sizes) {
            const QImage image = drawing.pixmap(QSize(size, size), 1.0).toImage();
            const QString target = output.filePath(tarvo::prerenderedFile(file, size));
            if (image.isNull() || image.size() != QSize(size, size)) {
                std::fprintf(stderr, "tarvo_render_pictures: cannot render %s at %d pixels\n",
                             qPrintable(file), size);
                return 1;
            }
            if (!QDir().mkpath(QFileInfo(target).path()) || !image.save(target, "PNG")) {
                std::fprintf(stderr, "tarvo_render_pictures: cannot write %s\n",
                             qPrintable(target));
                return 1;
            }
        }
    }
    return 0;
}
