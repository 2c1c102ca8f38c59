#include "view/ui/icon_provider.hpp"

#include "edit/icon_files.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "platform/linux/qt_text.hpp"
#include "view/button_face.hpp"

#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>

namespace tarvo {

namespace {

// The user's theme first; Qt's own pictures where the theme has none, so a
// bare X server still shows something sensible.
QIcon themed(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback) {
    for (const char* name : names) {
        const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (!icon.isNull()) {
            return icon;
        }
    }
    return QApplication::style()->standardIcon(fallback);
}

QIcon withLetter(const QIcon& base, char letter) {
    QPixmap picture = base.pixmap(32, 32);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect().adjusted(0, 0, -1, -1), Qt::AlignRight | Qt::AlignBottom,
                     QString(QLatin1Char(letter)));
    return QIcon(picture);
}

} // namespace

QIcon IconProvider::iconFor(const IconSource& source) {
    QString key;
    switch (source.kind) {
    case IconSource::Kind::BuiltIn:
        key = QStringLiteral("builtin:%1:%2")
                  .arg(static_cast<int>(source.builtIn))
                  .arg(QLatin1Char(source.driveLetter ? source.driveLetter : '-'));
        break;
    case IconSource::Kind::File:
        key = QStringLiteral("file:%1:").arg(source.index) + toQString(source.file);
        break;
    case IconSource::Kind::Document:
        key = QStringLiteral("document:") + toQString(source.file);
        break;
    }
    const auto cached = cache_.constFind(key);
    if (cached != cache_.constEnd()) {
        return *cached;
    }
    QIcon icon;
    switch (source.kind) {
    case IconSource::Kind::BuiltIn:
        icon = builtIn(source.builtIn, source.driveLetter);
        break;
    case IconSource::Kind::File:
        icon = fromFile(toQString(source.file), source.index);
        break;
    case IconSource::Kind::Document:
        icon = forDocument(toQString(source.file));
        break;
    }
    if (icon.isNull()) {
        icon = builtIn(BuiltInIcon::DefaultButton, 0);
    }
    cache_.insert(key, icon);
    return icon;
}

QIcon IconProvider::emptySlot() {
    return QIcon();
}

QIcon IconProvider::builtIn(BuiltInIcon icon, char driveLetter) {
    switch (icon) {
    case BuiltInIcon::InternetAddress:
        return themed({"applications-internet", "text-html", "web-browser"},
                      QStyle::SP_DriveNetIcon);
    case BuiltInIcon::Folder:
    case BuiltInIcon::WindowsFolder:
    case BuiltInIcon::StartMenuFolder:
    case BuiltInIcon::StartUpFolder:
        return themed({"folder"}, QStyle::SP_DirIcon);
    case BuiltInIcon::GenericDrive:
        return themed({"drive-harddisk"}, QStyle::SP_DriveHDIcon);
    case BuiltInIcon::Drive:
        return withLetter(themed({"drive-harddisk"}, QStyle::SP_DriveHDIcon), driveLetter);
    case BuiltInIcon::ControlPanel:
        return themed({"preferences-system", "preferences-desktop"}, QStyle::SP_ComputerIcon);
    case BuiltInIcon::DialUpNetworking:
        return themed({"network-wired", "network-workgroup"}, QStyle::SP_DriveNetIcon);
    case BuiltInIcon::Printers:
        return themed({"printer"}, QStyle::SP_ComputerIcon);
    case BuiltInIcon::MyComputer:
        return themed({"computer"}, QStyle::SP_ComputerIcon);
    case BuiltInIcon::Program:
        return QIcon(QStringLiteral(":/icons/tarvo.svg"));
    case BuiltInIcon::EmptySlot:
    case BuiltInIcon::Blank:
        return QIcon();
    case BuiltInIcon::DefaultButton:
        break;
    }
    return themed({"application-x-executable"}, QStyle::SP_FileIcon);
}

QIcon IconProvider::fromFile(const QString& file, int index) {
    const std::string path = toBytes(file);
    // Icon files and the icons inside Windows programs and libraries are read
    // by our own checked reader; a damaged file simply has no icon.
    if (icons::kindOf(path) != icons::FileKind::Unknown) {
        if (const auto image = icons::extractIcon(path, index, iconSize)) {
            QImage picture;
            if (image->format == icons::IconImage::Format::Png) {
                picture =
                    QImage::fromData(image->png.data(), static_cast<int>(image->png.size()), "PNG");
            } else {
                picture = QImage(image->rgba.data(), image->width, image->height, image->width * 4,
                                 QImage::Format_RGBA8888)
                              .copy();
            }
            if (!picture.isNull()) {
                return QIcon(QPixmap::fromImage(picture));
            }
        }
        return QIcon();
    }
    // A program of this system carries no icon of its own: the theme's.
    if (files::isExecutableFile(path)) {
        return themed(
            {QFileInfo(file).fileName().toLatin1().constData(), "application-x-executable"},
            QStyle::SP_FileIcon);
    }
    return QIcon();
}

QIcon IconProvider::forDocument(const QString& file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    return icon.isNull() ? QApplication::style()->standardIcon(QStyle::SP_FileIcon) : icon;
}

} // namespace tarvo
