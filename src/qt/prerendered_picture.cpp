/*
 * Makes icons that take their pixels from PNG files rendered beforehand and turn to the SVG for
 * other sizes. prerenderedPicture gives an engine the path and the sizes; paint converts its
 * rectangle to device pixels and asks pixmap, which reads files only when a request needs them.
 * What was read sits in one PictureSource shared by the engine's clones, so a file read for one
 * copy of the icon serves the others.
 */
#include "qt/prerendered_picture.hpp"

#include <QBuffer>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <algorithm>
#include <memory>

namespace tarvo {

namespace {

// What the images and the drawing share between the copies of one picture.
struct PictureSource {
    QString svg;
    QList<int> rendered;
    QIcon images; // the rendered sizes read so far, each on its first request
    // The sizes tried, readable or not, so a missing file is not looked for again at each request.
    QList<int> read;
    QIcon drawing; // the SVG, read on the first other size
    bool drawingRead = false;
};

class PrerenderedEngine final : public QIconEngine {
public:
    explicit PrerenderedEngine(std::shared_ptr<PictureSource> source)
        : source_(std::move(source)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // A 24-pixel rectangle at a ratio of 1.5 asks for 36 pixels.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        const QSize pixels(qRound(rect.width() * scale), qRound(rect.height() * scale));
        painter->drawPixmap(rect, pixmap(pixels, mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    // `size` is in the device's pixels: a rendered image where there is one
    // for it, the SVG drawn at that size otherwise, and should the SVG not be
    // readable (no SVG support) the nearest image scaled.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        if (size.width() == size.height() && source_->rendered.contains(size.width())) {
            const QPixmap ready = image(size.width()).pixmap(size, 1.0, mode, state);
            // QIcon scales a larger image down but none up: with only 32 read and the file for 48
            // unreadable, a request for 48 comes back as 32 and goes on to the SVG.
            if (ready.size() == size) {
                return ready;
            }
        }
        if (!source_->drawingRead) {
            // Set whatever the outcome, so an SVG that cannot be read is tried once.
            source_->drawingRead = true;
            source_->drawing = QIcon(source_->svg);
        }
        QPixmap drawn =
            source_->drawing.isNull() ? QPixmap() : source_->drawing.pixmap(size, 1.0, mode, state);
        if (drawn.isNull() && !source_->rendered.isEmpty()) {
            const int wanted = std::max(size.width(), size.height());
            int nearest = source_->rendered.front();
            for (const int pixels : source_->rendered) {
                // A tie keeps the size listed first: 40 wanted between 32 and 48, in that order,
                // takes 32.
                if (std::abs(pixels - wanted) < std::abs(nearest - wanted)) {
                    nearest = pixels;
                }
            }
            drawn = image(nearest)
                        .pixmap(QSize(nearest, nearest), 1.0, mode, state)
                        .scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return drawn;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pixmap(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int pixels : source_->rendered) {
            sizes.push_back(QSize(pixels, pixels));
        }
        return sizes;
    }

    // Judged by the path and sizes alone; no file is opened to find out.
    bool isNull() override { return source_->rendered.isEmpty() && source_->svg.isEmpty(); }
    QString key() const override { return QStringLiteral("tarvo-prerendered"); }
    QIconEngine* clone() const override { return new PrerenderedEngine(source_); }

private:
    // The images with the one for `pixels` among them.
    const QIcon& image(int pixels) {
        if (!source_->read.contains(pixels)) {
            source_->read.push_back(pixels);
            const QImage read = readPng(prerenderedFile(source_->svg, pixels));
            if (!read.isNull()) {
                source_->images.addPixmap(QPixmap::fromImage(read));
            }
        }
        return source_->images;
    }

    std::shared_ptr<PictureSource> source_;
};

QImage readFrom(QImageReader& reader) {
    // Only the format named to the reader's constructor is tried; other contents give a null
    // image.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage readPng(const QString& file) {
    QImageReader reader(file, "png");
    return readFrom(reader);
}

QImage readPng(const QByteArray& data) {
    // Declared before the reader, which keeps a pointer to it, so that it is destroyed after it.
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "png");
    return readFrom(reader);
}

QString prerenderedFile(const QString& svg, int pixels) {
    QString base = svg;
    // "a.svg" at 32 pixels becomes "a-32.png"; a name without that ending keeps all of itself
    // before the size.
    if (base.endsWith(QLatin1String(".svg"))) {
        base.chop(4);
    }
    return base + QStringLiteral("-%1.png").arg(pixels);
}

QIcon prerenderedPicture(const QString& svg, const QList<int>& rendered) {
    auto source = std::make_shared<PictureSource>();
    source->svg = svg;
    source->rendered = rendered;
    // The icon owns the engine.
    return QIcon(new PrerenderedEngine(std::move(source)));
}

} // namespace tarvo
