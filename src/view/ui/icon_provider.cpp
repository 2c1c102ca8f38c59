#include "view/ui/icon_provider.hpp"

#include "icons/icon_files.hpp"
#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "qt/prerendered_picture.hpp"
#include "qt/qt_text.hpp"
#include "view/button_face.hpp"
#include "view/theme_answers.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtMath>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

// What is drawn for a picture that cannot be read.
enum class StandIn { Nothing, Outline, Tile };

// A picture among the program's resources. Should Qt's SVG support be
// missing, a plain stand-in still gives every button a picture of the right
// size.
QIcon resourcePicture(const QString& file, StandIn standIn, const QList<int>& rendered) {
    const QIcon icon = prerenderedPicture(file, rendered);
    if (!icon.isNull() && !icon.pixmap(iconSize, iconSize).isNull()) {
        return icon;
    }
    QPixmap picture(iconSize, iconSize);
    picture.fill(Qt::transparent);
    if (standIn != StandIn::Nothing) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(4.5, 4.5, 23, 23);
        if (standIn == StandIn::Outline) {
            painter.setPen(QPen(QColor(0x9a, 0xa3, 0xac), 1.5, Qt::DashLine));
        } else {
            painter.setPen(QPen(QColor(0x4a, 0x56, 0x63), 1.5));
            painter.setBrush(QColor(0xc5, 0xcc, 0xd3));
        }
        painter.drawRoundedRect(square, 3, 3);
    }
    return QIcon(picture);
}

// The sizes our pictures come rendered at (src/CMakeLists.txt renders
// them): a button's at scales 1 and 2, and those a label is written on at
// each size withLabel draws.
const QList<int> buttonSizes{iconSize, 2 * iconSize};
const QList<int> labelledSizes{16, 24, 32, 48, 64, 96, 128};

// Our own picture of a role, drawn in res/icons/builtin.
QIcon ownPicture(const char* name) {
    const std::string_view role = name;
    return resourcePicture(QStringLiteral(":/icons/builtin/%1.svg").arg(QLatin1String(name)),
                           role == "blank"        ? StandIn::Nothing
                           : role == "empty_slot" ? StandIn::Outline
                                                  : StandIn::Tile,
                           role == "document" || role == "drive" ? labelledSizes : buttonSizes);
}

// The theme's first picture of the names, separated by commas in `key`.
QIcon askTheme(const std::string& key) {
    for (const QString& name : QString::fromLatin1(key).split(QLatin1Char(','))) {
        QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull()) {
            return icon;
        }
    }
    return QIcon();
}

QImage imageAt(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The theme's answers to the built-in roles' look-ups, remembered from the
// last start: the first look-up reads the whole theme index, which the
// first screen should not wait for. What was served from memory is asked
// of the theme once the screen is drawn, and a different answer redraws
// the pictures and is remembered instead.
class ThemeMemory {
public:
    static ThemeMemory& get() {
        static ThemeMemory memory;
        return memory;
    }

    void rememberIn(const QString& folder) {
        folder_ = folder;
        loadedFor_.reset();
        served_.clear();
    }

    int generation() const { return generation_; }

    QIcon lookUp(const std::string& key) {
        if (folder_.isEmpty()) {
            return askTheme(key);
        }
        load();
        const auto known = memory_.answers.find(key);
        if (known != memory_.answers.end()) {
            QIcon icon = picturesOf(known->second);
            if (known->second.empty() || !icon.isNull()) {
                served_.push_back(key);
                checkLater();
                return icon;
            }
        }
        QIcon icon = askTheme(key);
        remember(key, icon);
        return icon;
    }

private:
    QString file() const { return folder_ + QStringLiteral("/theme-answers"); }

    std::vector<std::string> searchFolders() const {
        std::vector<std::string> folders;
        for (const QString& folder : QIcon::themeSearchPaths()) {
            folders.push_back(toBytes(folder));
        }
        return folders;
    }

    // The file's answers while they hold for the theme as it is now; none
    // otherwise. Asked again when another theme is chosen.
    void load() {
        const std::string theme = toBytes(QIcon::themeName());
        if (loadedFor_ == theme) {
            return;
        }
        loadedFor_ = theme;
        served_.clear();
        const auto stamps = themeStamps(searchFolders(), theme);
        QFile in(file());
        std::optional<ThemeAnswers> read;
        if (in.open(QIODevice::ReadOnly)) {
            const QByteArray text = in.read(1 << 20);
            read =
                validThemeAnswers(std::string_view(text.constData(), text.size()), theme, stamps);
        }
        if (read) {
            memory_ = std::move(*read);
        } else {
            memory_ = ThemeAnswers{theme, stamps, {}};
            dirty_ = true;
        }
    }

    static QIcon picturesOf(const std::string& answer) {
        if (answer.empty()) {
            return QIcon();
        }
        const QString one = toQString(answer);
        QString two = one;
        two.replace(QStringLiteral("-32.png"), QStringLiteral("-64.png"));
        if (!QFileInfo::exists(one) || !QFileInfo::exists(two)) {
            return QIcon();
        }
        QIcon icon;
        icon.addFile(one, QSize(iconSize, iconSize));
        icon.addFile(two, QSize(2 * iconSize, 2 * iconSize));
        return icon;
    }

    // The theme's picture kept beside the answers, at 1 x and 2 x. A
    // picture that cannot be written is simply asked of the theme again.
    void remember(const std::string& key, const QIcon& icon) {
        std::string answer;
        if (!icon.isNull()) {
            const QString base = folder_ + QStringLiteral("/theme-") + QString::fromLatin1(key);
            if (QDir().mkpath(folder_) &&
                imageAt(icon, iconSize).save(base + QStringLiteral("-32.png"), "PNG") &&
                imageAt(icon, 2 * iconSize).save(base + QStringLiteral("-64.png"), "PNG")) {
                answer = toBytes(base + QStringLiteral("-32.png"));
            } else {
                memory_.answers.erase(key);
                return;
            }
        }
        const auto known = memory_.answers.find(key);
        if (known == memory_.answers.end() || known->second != answer) {
            memory_.answers[key] = answer;
            dirty_ = true;
            later();
        }
    }

    // New answers are written once the event loop turns.
    void later() {
        if (!writeDue_) {
            writeDue_ = true;
            QTimer::singleShot(0, [this] {
                writeDue_ = false;
                settle(false);
            });
        }
    }

    // What memory answered is asked of the theme again a while after the
    // start, out of the way of its paints: the first look-up reads the
    // whole theme index, the cost the memory spared the start.
    void checkLater() {
        if (!checkDue_) {
            checkDue_ = true;
            QTimer::singleShot(checkDelayMs, [this] {
                checkDue_ = false;
                settle(true);
            });
        }
    }

    // With `recheck`, what memory answered is asked of the theme; the
    // answers are written should they have changed.
    void settle(bool recheck) {
        bool changed = false;
        for (const std::string& key :
             recheck ? std::exchange(served_, {}) : std::vector<std::string>()) {
            const QIcon now = askTheme(key);
            const auto known = memory_.answers.find(key);
            const QIcon then = known == memory_.answers.end() ? QIcon() : picturesOf(known->second);
            if (now.isNull() != then.isNull() ||
                (!now.isNull() && imageAt(now, iconSize) != imageAt(then, iconSize))) {
                remember(key, now);
                changed = true;
            }
        }
        if (dirty_ && QDir().mkpath(folder_)) {
            // Written aside and put in place, so that a start never reads half
            // a file; a failure leaves the last answers, checked again next time.
            QSaveFile out(file());
            const std::string text = writeThemeAnswers(memory_);
            if (out.open(QIODevice::WriteOnly) &&
                out.write(text.data(), static_cast<qint64>(text.size())) ==
                    static_cast<qint64>(text.size()) &&
                out.commit()) {
                dirty_ = false;
            }
        }
        if (changed) {
            ++generation_;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                widget->update();
                for (QWidget* child : widget->findChildren<QWidget*>()) {
                    child->update();
                }
            }
        }
    }

    QString folder_;
    std::optional<std::string> loadedFor_;
    ThemeAnswers memory_;
    std::vector<std::string> served_;
    bool dirty_ = false;
    bool writeDue_ = false;
    bool checkDue_ = false;
    int generation_ = 0;
    static constexpr int checkDelayMs = 1000;
};

// The user's theme first, by the names of the freedesktop icon naming
// rules; our own picture where the theme has none.
QIcon themed(std::initializer_list<const char*> names, const char* own) {
    std::string key;
    for (const char* name : names) {
        key += (key.empty() ? "" : ",") + std::string(name);
    }
    const QIcon icon = ThemeMemory::get().lookUp(key);
    return icon.isNull() ? ownPicture(own) : icon;
}

// Where a label goes on a picture.
enum class LabelPlace {
    LowerRight, // a drive's letter, in the corner
    PageFoot,   // a document's extension, across the foot of the page
};

// The picture with a short text written on it, in a light rim so that it
// reads on a dark picture as well; drawn for each size the icon may be
// asked for, so that the text stays sharp. A size the text does not fit
// keeps the plain picture.
QIcon withLabel(const QIcon& base, const QString& text, LabelPlace place) {
    QIcon labelled;
    for (const int size : {16, 24, iconSize, 48, 64}) {
        QPixmap picture = base.pixmap(size, size);
        if (picture.isNull()) {
            picture = QPixmap(size, size);
            picture.fill(Qt::transparent);
        }
        const QRectF area(QPointF(), picture.deviceIndependentSize());
        const qreal scale = area.width() / iconSize;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QFont font = painter.font();
        font.setBold(true);
        QPointF origin;
        if (place == LabelPlace::LowerRight) {
            font.setPixelSize(std::max(8, size * 13 / iconSize));
            const QRectF box = QFontMetricsF(font).tightBoundingRect(text);
            origin =
                QPointF(area.right() - scale - box.right(), area.bottom() - scale - box.bottom());
        } else {
            // Within the page's margins, no smaller than can be read.
            int pixels = std::max(6, size * 8 / iconSize);
            font.setPixelSize(pixels);
            QRectF box = QFontMetricsF(font).tightBoundingRect(text);
            while (box.width() > 18 * scale && pixels > 6) {
                font.setPixelSize(--pixels);
                box = QFontMetricsF(font).tightBoundingRect(text);
            }
            if (box.width() > 18 * scale) {
                painter.end();
                labelled.addPixmap(picture);
                continue;
            }
            origin = QPointF(area.center().x() - box.center().x(), 26.5 * scale - box.bottom());
        }
        QPainterPath path;
        path.addText(origin, font, text);
        painter.strokePath(path, QPen(QColor(255, 255, 255, 220), 2.5 * scale, Qt::SolidLine,
                                      Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, Qt::black);
        painter.end();
        labelled.addPixmap(picture);
    }
    return labelled;
}

// An Icon value of a desktop entry: a file when it is a full path, else a
// name in the icon theme or a picture in a "pixmaps" data folder.
QIcon namedIcon(const std::string& value) {
    const QString name = toQString(value);
    if (name.startsWith(QLatin1Char('/'))) {
        return QFileInfo(name).isFile() ? QIcon(name) : QIcon();
    }
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        return QIcon();
    }
    // Many entries write the name with the file's extension, which the
    // theme lookup does not take.
    QString bare = name;
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        if (bare.endsWith(QLatin1String(extension))) {
            bare.chop(4);
            break;
        }
    }
    for (const QString& candidate : {name, bare}) {
        const QIcon icon = QIcon::fromTheme(candidate);
        if (!icon.isNull()) {
            return icon;
        }
    }
    QStringList names{name};
    if (bare == name) {
        names = QStringList{name + QStringLiteral(".png"), name + QStringLiteral(".svg"),
                            name + QStringLiteral(".xpm")};
    }
    const std::string dataDirs = desktop::environment("XDG_DATA_DIRS", desktop::defaultDataDirs);
    for (const QString& folder : toQString(dataDirs).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        for (const QString& file : names) {
            const QString path = folder + QStringLiteral("/pixmaps/") + file;
            if (QFileInfo(path).isFile()) {
                const QIcon icon(path);
                if (!icon.isNull()) {
                    return icon;
                }
            }
        }
    }
    return QIcon();
}

// The theme's picture of the file's type; none when the theme has none.
QIcon themedDocument(const QString& file) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) {
        icon = QIcon::fromTheme(type.genericIconName());
    }
    return icon;
}

} // namespace

void IconProvider::rememberThemeAnswersIn(const QString& folder) {
    ThemeMemory::get().rememberIn(folder);
}

QIcon IconProvider::iconFor(const IconSource& source) {
    // The theme answered otherwise than remembered: the pictures are drawn anew.
    if (generation_ != ThemeMemory::get().generation()) {
        generation_ = ThemeMemory::get().generation();
        clear();
    }
    QString key;
    switch (source.kind) {
    case IconSource::Kind::BuiltIn:
        key = QStringLiteral("builtin:%1:%2")
                  .arg(static_cast<int>(source.builtIn))
                  .arg(QLatin1Char(source.driveLetter ? source.driveLetter : '-'));
        break;
    case IconSource::Kind::File:
        key = QStringLiteral("file:%1:").arg(source.index) + QString::fromLatin1(source.file);
        break;
    case IconSource::Kind::Document:
        key = QStringLiteral("document:") + QString::fromLatin1(source.file);
        break;
    case IconSource::Kind::DesktopEntry:
        key = QStringLiteral("entry:") + QString::fromLatin1(source.file);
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
        icon = fromFile(source.file, source.index);
        break;
    case IconSource::Kind::Document:
        icon = forDocument(toQString(source.file));
        break;
    case IconSource::Kind::DesktopEntry:
        icon = forEntry(source.file);
        break;
    }
    if (icon.isNull()) {
        // The default button's icon, built once and shared by every button
        // whose own picture is missing.
        icon = iconFor(IconSource{});
    }
    cache_.insert(key, icon);
    return icon;
}

QIcon IconProvider::emptySlot() {
    // Asked for at every paint of every empty slot.
    if (emptySlot_.isNull()) {
        emptySlot_ = builtIn(BuiltInIcon::EmptySlot, 0);
    }
    return emptySlot_;
}

QIcon IconProvider::builtIn(BuiltInIcon icon, char driveLetter) {
    switch (icon) {
    case BuiltInIcon::InternetAddress:
        return themed({"applications-internet", "text-html", "web-browser"}, "internet");
    case BuiltInIcon::Folder:
        return themed({"folder"}, "folder");
    // The theme has no pictures for these folders; ours tell them apart.
    case BuiltInIcon::WindowsFolder:
        return ownPicture("windows_folder");
    case BuiltInIcon::StartMenuFolder:
        return ownPicture("start_menu_folder");
    case BuiltInIcon::StartUpFolder:
        return ownPicture("startup_folder");
    case BuiltInIcon::GenericDrive:
        return themed({"drive-harddisk"}, "drive");
    case BuiltInIcon::Drive:
        return withLabel(themed({"drive-harddisk"}, "drive"),
                         QString(QLatin1Char(driveLetter ? driveLetter : '?')),
                         LabelPlace::LowerRight);
    case BuiltInIcon::ControlPanel:
        return themed({"preferences-system", "preferences-desktop"}, "control_panel");
    case BuiltInIcon::DialUpNetworking:
        return themed({"modem", "network-wired"}, "dial_up");
    case BuiltInIcon::Printers:
        return themed({"printer"}, "printers");
    case BuiltInIcon::MyComputer:
        return themed({"computer"}, "computer");
    case BuiltInIcon::Program:
        return resourcePicture(QStringLiteral(":/icons/tarvo.svg"), StandIn::Tile, buttonSizes);
    case BuiltInIcon::EmptySlot:
        return ownPicture("empty_slot");
    case BuiltInIcon::Blank:
        return ownPicture("blank");
    case BuiltInIcon::DefaultButton:
        break;
    }
    return themed({"application-x-executable"}, "default");
}

QIcon IconProvider::fromFile(const std::string& path, int index) {
    // Icon files and the icons inside Windows programs and libraries are read
    // by our own checked reader; a damaged file simply has no icon.
    if (icons::kindOf(path) != icons::FileKind::Unknown) {
        // The image for each scale of the screens there are, so a screen at a
        // scale of 2 draws from the one chosen for twice the size.
        std::vector<int> sizes{iconSize};
        for (const QScreen* screen : QGuiApplication::screens()) {
            sizes.push_back(qCeil(iconSize * screen->devicePixelRatio()));
        }
        QIcon icon;
        for (const icons::IconImage& image : icons::extractIconImages(path, index, sizes)) {
            QImage picture;
            if (image.format == icons::IconImage::Format::Png) {
                picture =
                    readPng(QByteArray::fromRawData(reinterpret_cast<const char*>(image.png.data()),
                                                    static_cast<qsizetype>(image.png.size())));
            } else {
                picture = QImage(image.rgba.data(), image.width, image.height, image.width * 4,
                                 QImage::Format_RGBA8888)
                              .copy();
            }
            if (!picture.isNull()) {
                icon.addPixmap(QPixmap::fromImage(picture));
            }
        }
        return icon;
    }
    // A name of the icon theme, kept as a desktop entry keeps its Icon: the
    // theme's own icon, which draws each size and scale from the theme's
    // best picture for it.
    if (isIconThemeName(path)) {
        return namedIcon(path);
    }
    if (files::isExecutableFile(path)) {
        return programIcon(path);
    }
    return QIcon();
}

QIcon IconProvider::programIcon(const std::string& program) {
    // A program of this system carries no icon of its own: the icon of the
    // desktop entry that runs it, when there is one.
    const std::optional<std::string> icon =
        programIcons_.iconOf(program, desktop::applicationFolders(), desktop::programPathList());
    return icon ? namedIcon(*icon) : QIcon();
}

QIcon IconProvider::forEntry(const std::string& file) {
    if (const std::optional<std::string> text =
            files::readAll(file, files::desktopEntryFileLimit)) {
        const QIcon icon = namedIcon(desktop::parseDesktopEntry(*text).icon);
        if (!icon.isNull()) {
            return icon;
        }
    }
    // The theme's picture of a desktop entry file; without one the entry is
    // drawn as the program it runs.
    return themedDocument(toQString(file));
}

QIcon IconProvider::forDocument(const QString& file) {
    const QIcon themedIcon = themedDocument(file);
    if (!themedIcon.isNull()) {
        return themedIcon;
    }
    // Our own page, never the program picture, with an extension of up to
    // four letters or digits written on it; one page per extension.
    QString extension = QFileInfo(file).suffix().toUpper();
    const bool labelled = !extension.isEmpty() && extension.size() <= 4 &&
                          std::all_of(extension.cbegin(), extension.cend(), [](QChar c) {
                              return c.unicode() < 128 && c.isLetterOrNumber();
                          });
    if (!labelled) {
        extension.clear();
    }
    const QString key = QStringLiteral("own-document:") + extension;
    const auto cached = cache_.constFind(key);
    if (cached != cache_.constEnd()) {
        return *cached;
    }
    QIcon icon = ownPicture("document");
    if (labelled) {
        icon = withLabel(icon, extension, LabelPlace::PageFoot);
    }
    cache_.insert(key, icon);
    return icon;
}

} // namespace tarvo
