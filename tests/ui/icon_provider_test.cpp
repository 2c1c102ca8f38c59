// The pictures buttons are drawn with: the program's own for every built-in
// role when the theme has none, the theme's when it has one, and for a
// program the icon of the desktop entry that runs it.

#include "qt/qt_text.hpp"
#include "support/address_limit.hpp"
#include "view/ui/icon_provider.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using tarvo::BuiltInIcon;
using tarvo::IconProvider;
using tarvo::IconSource;
using tarvo::test::AddressLimit;

namespace {

// Wraps a built-in role as the request iconFor takes. The letter matters to Drive, so the other
// roles are mostly asked for with 0, meaning none.
IconSource builtIn(BuiltInIcon role, char letter = 0) {
    IconSource source;
    source.builtIn = role;
    source.driveLetter = letter;
    return source;
}

// The source's index keeps its default here; missingPicturesShareTheDefaultIcon sets it afterwards
// to ask for another picture in the same file.
IconSource program(const QString& file) {
    IconSource source;
    source.kind = IconSource::Kind::File;
    source.file = tarvo::toBytes(file);
    return source;
}

// The conversion to one fixed format lets two icons be compared with ==, since QImage takes images
// of different formats as unequal even when their pixels look alike.
QImage imageOf(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// True at the first pixel that is not fully transparent. The colour plays no part, and a null
// image has no rows to walk, so it counts as having no ink.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

// Fills the whole picture with one colour, so a single pixel read back later tells which file an
// icon came from. The folder is made first because QImage::save does not create it. It returns
// nothing because QVERIFY leaves the function with a bare return.
void writePicture(const QString& file, QColor colour) {
    QDir().mkpath(QFileInfo(file).path());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(file, "PNG"));
}

// Replaces the file if it exists. The text may hold zero bytes, as a QByteArray carries its own
// length. The execute bit is added to the permissions the file already has, once it is written and
// closed.
void writeText(const QString& file, const QByteArray& text, bool executable = false) {
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    if (executable) {
        QVERIFY(out.setPermissions(out.permissions() | QFileDevice::ExeOwner));
    }
}

} // namespace

// Qt Test runs initTestCase once and init before each test. The theme name, the search paths and
// the environment belong to the whole process, so a test that changes one of them affects those
// after it unless init or the test itself sets it back.
class IconProviderTest : public QObject {
    Q_OBJECT
private:
    // Shared by all the tests and removed with the object. Tests that write files here use a
    // subfolder of their own, such as "programs" or "documents", so that their files do not meet.
    QTemporaryDir temp_;
    QString themes() const { return temp_.filePath(QStringLiteral("icons")); }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(temp_.isValid());
        // A small theme of our own, in a search path that holds nothing else.
        const QString theme = themes() + QStringLiteral("/tarvo-test");
        // Qt takes a folder for a theme only when it holds an index.theme, and looks for pictures
        // only in the directories listed there. A new subfolder must be added both to Directories
        // and as a section of its own.
        writeText(theme + QStringLiteral("/index.theme"),
                  "[Icon Theme]\nName=tarvo-test\n"
                  "Directories=32x32/places,32x32/apps,32x32/mimetypes\n\n"
                  "[32x32/places]\nSize=32\nType=Fixed\n\n[32x32/apps]\nSize=32\nType=Fixed\n\n"
                  "[32x32/mimetypes]\nSize=32\nType=Fixed\n");
        // The colours tell the directories apart: red for places, blue for apps, magenta for
        // mimetypes. A test that reads blue therefore knows that the app icon was used.
        writePicture(theme + QStringLiteral("/32x32/places/folder.png"), Qt::red);
        writePicture(theme + QStringLiteral("/32x32/places/drive-harddisk.png"), Qt::red);
        writePicture(theme + QStringLiteral("/32x32/apps/tarvo-test-app.png"), Qt::blue);
        writePicture(theme + QStringLiteral("/32x32/mimetypes/text-plain.png"), Qt::magenta);
        // Replacing both lists keeps the icons installed on the machine out of the results.
        // Otherwise a role meant to have no theme picture might find one there.
        QIcon::setThemeSearchPaths({themes()});
        QIcon::setFallbackSearchPaths({});
    }

    // Each test starts with a theme that has no files. A test that wants the small theme names it
    // before building the IconProvider it checks.
    void init() { QIcon::setThemeName(QStringLiteral("tarvo-no-such-theme")); }

    void everyRoleHasAPictureOfItsOwnWithoutATheme() {
        // Checks first that the pictures are compiled into this binary as resources, so that a
        // build without them stops here and not at some role further down.
        QVERIFY(QFile::exists(QStringLiteral(":/icons/builtin/folder.svg")));
        // Three letters, one at each end of the alphabet and one between, stand for all the
        // drives. Blank is left out because it must have no ink, and is checked after the loop.
        const struct {
            const char* name;
            IconSource source;
        } roles[] = {
            {"default", builtIn(BuiltInIcon::DefaultButton)},
            {"internet address", builtIn(BuiltInIcon::InternetAddress)},
            {"folder", builtIn(BuiltInIcon::Folder)},
            {"generic drive", builtIn(BuiltInIcon::GenericDrive)},
            {"drive A", builtIn(BuiltInIcon::Drive, 'A')},
            {"drive W", builtIn(BuiltInIcon::Drive, 'W')},
            {"drive Z", builtIn(BuiltInIcon::Drive, 'Z')},
            {"control panel", builtIn(BuiltInIcon::ControlPanel)},
            {"dial-up networking", builtIn(BuiltInIcon::DialUpNetworking)},
            {"printers", builtIn(BuiltInIcon::Printers)},
            {"my computer", builtIn(BuiltInIcon::MyComputer)},
            {"system folder", builtIn(BuiltInIcon::WindowsFolder)},
            {"start menu folder", builtIn(BuiltInIcon::StartMenuFolder)},
            {"start-up folder", builtIn(BuiltInIcon::StartUpFolder)},
            {"empty slot", builtIn(BuiltInIcon::EmptySlot)},
            {"program", builtIn(BuiltInIcon::Program)},
        };
        IconProvider icons;
        std::vector<std::pair<const char*, QImage>> seen;
        for (const auto& role : roles) {
            const QIcon icon = icons.iconFor(role.source);
            QVERIFY2(!icon.isNull(), role.name);
            const QImage image = imageOf(icon);
            QVERIFY2(!image.isNull(), role.name);
            // The size is compared because a pixmap smaller than the one asked for would still be
            // non-null and have ink.
            QCOMPARE(image.size(), QSize(32, 32));
            QVERIFY2(hasInk(image), role.name);
            // Every role is told apart from every other.
            for (const auto& [other, picture] : seen) {
                QVERIFY2(picture != image,
                         qPrintable(QStringLiteral("%1 looks like %2")
                                        .arg(QLatin1String(role.name), QLatin1String(other))));
            }
            // Added only after the comparisons, so a picture never meets itself. The 16 entries
            // make 16 * 15 / 2 = 120 pairs, the three lettered drives among them.
            seen.emplace_back(role.name, image);
        }
        QCOMPARE(imageOf(icons.emptySlot()),
                 imageOf(icons.iconFor(builtIn(BuiltInIcon::EmptySlot))));

        // The blank icon is a picture of nothing, of the same size.
        const QIcon blank = icons.iconFor(builtIn(BuiltInIcon::Blank));
        QVERIFY(!blank.isNull());
        QCOMPARE(imageOf(blank).size(), QSize(32, 32));
        QVERIFY(!hasInk(imageOf(blank)));
    }

    // Both the folder and the hard disk of the test theme are plain red, so the centre pixel shows
    // whether the theme answered, and any other colour on a drive must come from the letter.
    void theThemeComesFirst() {
        QIcon::setThemeName(QStringLiteral("tarvo-test"));
        IconProvider icons;
        const QImage folder = imageOf(icons.iconFor(builtIn(BuiltInIcon::Folder)));
        QCOMPARE(folder.pixelColor(16, 16), QColor(Qt::red));
        // The letter goes on the theme's drive.
        const QImage plain = imageOf(icons.iconFor(builtIn(BuiltInIcon::GenericDrive)));
        const QImage lettered = imageOf(icons.iconFor(builtIn(BuiltInIcon::Drive, 'C')));
        QCOMPARE(plain.pixelColor(16, 16), QColor(Qt::red));
        // A pixel near the corner is read because the letter may cover the centre. Red there shows
        // that the theme's drive lies underneath.
        QCOMPARE(lettered.pixelColor(2, 2), QColor(Qt::red));
        QVERIFY(lettered != plain);
        // Comparing C with D shows that the letter itself is drawn, and not one mark shared by all
        // drives.
        QVERIFY(lettered != imageOf(icons.iconFor(builtIn(BuiltInIcon::Drive, 'D'))));
        // Roles the theme has no picture for keep ours.
        QVERIFY(imageOf(icons.iconFor(builtIn(BuiltInIcon::WindowsFolder))).pixelColor(16, 16) !=
                QColor(Qt::red));
        QVERIFY(hasInk(imageOf(icons.iconFor(builtIn(BuiltInIcon::Printers)))));
    }

    void theThemesAnswersAreKeptFromOneStartToTheNext() {
        QIcon::setThemeName(QStringLiteral("tarvo-test"));
        QTemporaryDir cache;
        const QString answers = cache.filePath(QStringLiteral("theme-answers"));
        const QString folderPicture = cache.filePath(QStringLiteral("theme-folder-32.png"));
        const auto colourAt = [](const QIcon& icon) { return imageOf(icon).pixelColor(16, 16); };
        // Naming the folder again plays the part of a new program start: the setting is static, so
        // it is shared by the providers built after it and not held by any one of them.
        const auto start = [&] { IconProvider::rememberThemeAnswersIn(cache.path()); };
        // Gives an empty array while the file cannot be opened, so the waiting checks below can
        // ask repeatedly until it has been written.
        const auto remembered = [&] {
            QFile in(answers);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
        };

        // The first start asks the theme, and keeps its answers once drawn.
        start();
        {
            // The block ends this provider before the next start, as the end of the program would.
            IconProvider icons;
            QCOMPARE(colourAt(icons.iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::red));
            QVERIFY(hasInk(imageOf(icons.iconFor(builtIn(BuiltInIcon::Printers)))));
        }
        // The file is written some time after the pictures are drawn, so the check repeats while
        // events are handled. Each answer is a line of its own with tab-separated fields; the
        // leading newline in the pattern ties the match to the start of a line.
        QTRY_VERIFY(remembered().contains("\nanswer\tfolder\t"));
        // That the theme has no picture is an answer too: the printer's line is kept with nothing
        // after its last tab.
        QVERIFY(remembered().contains("\nanswer\tprinter\t\n"));

        // The next start draws what was kept, without the theme; once drawn,
        // the theme is asked, and its picture replaces one kept otherwise.
        writePicture(folderPicture, Qt::blue);
        start();
        {
            IconProvider icons;
            QCOMPARE(colourAt(icons.iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::blue));
            // What was not kept is still asked of the theme.
            QCOMPARE(colourAt(icons.iconFor(builtIn(BuiltInIcon::GenericDrive))), QColor(Qt::red));
            // Asks for the icon anew at each try, because the icon handed out before stays blue;
            // it is the provider's later answer that turns red once the theme has been asked.
            QTRY_COMPARE(colourAt(icons.iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::red));
        }
        // The kept file was blue before this start, so red here shows that the correction reached
        // the disk as well as the provider.
        QCOMPARE(QImage(folderPicture).pixelColor(16, 16), QColor(Qt::red));

        // A theme changed since: nothing kept is used.
        writePicture(folderPicture, Qt::blue);
        QFile index(themes() + QStringLiteral("/tarvo-test/index.theme"));
        QVERIFY(index.open(QIODevice::ReadWrite));
        // Moves the time an hour back, which surely differs from the time the answers were kept
        // with. An older time must count as a change just as a newer one does. The file is opened
        // first because setFileTime works on an open file.
        QVERIFY(index.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                  QFileDevice::FileModificationTime));
        index.close();
        start();
        QCOMPARE(colourAt(IconProvider().iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::red));

        // A damaged file is no answers, and is written anew.
        writeText(answers, QByteArray("tarvo theme answers 1\n\0\xff", 24));
        start();
        QCOMPARE(colourAt(IconProvider().iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::red));
        // The whole beginning is compared, so the bad bytes after the first line must be gone and
        // the theme's name must follow it directly.
        QTRY_VERIFY(remembered().startsWith("tarvo theme answers 1\ntheme\ttarvo-test\n"));

        // A folder that cannot be made: the pictures are the theme's as ever.
        IconProvider::rememberThemeAnswersIn(answers + QStringLiteral("/below-a-file"));
        {
            IconProvider icons;
            QCOMPARE(colourAt(icons.iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::red));
            // Lets the event loop run for a while, so that work put off until after the drawing
            // gets its chance to fail before the icon is asked for again.
            QTest::qWait(20);
            QCOMPARE(colourAt(icons.iconFor(builtIn(BuiltInIcon::Folder))), QColor(Qt::red));
        }
        // The setting outlives the providers, while the cache folder is deleted as this test
        // returns; the later tests must not be left with a path inside it.
        IconProvider::rememberThemeAnswersIn(QString());
    }

    void aProgramTakesTheIconOfItsDesktopEntry() {
        QIcon::setThemeName(QStringLiteral("tarvo-test"));
        const QString root = temp_.filePath(QStringLiteral("programs"));
        const QString bin = root + QStringLiteral("/bin/");
        const QString share = root + QStringLiteral("/share");
        // Green is reached by a full path, yellow through the pixmaps folder and blue through the
        // theme, so the colour names the way an icon was found.
        writePicture(root + QStringLiteral("/green.png"), Qt::green);
        writePicture(share + QStringLiteral("/pixmaps/tarvo-test-pixmap.png"), Qt::yellow);
        // An @ in the icon stands for the test's root folder, which is known only at run time. For
        // example "@/green.png" becomes the full path of the green picture, while
        // "tarvo-test-app.png" has none and must lead to the theme's blue icon in spite of its
        // extension.
        const struct {
            const char* program;
            const char* icon; // of its entry; none without one
            bool executable;
            QColor colour; // invalid: the default button icon
        } cases[] = {
            {"full-path", "@/green.png", true, Qt::green},
            {"theme-name", "tarvo-test-app", true, Qt::blue},
            {"with-extension", "tarvo-test-app.png", true, Qt::blue},
            {"pixmaps-folder", "tarvo-test-pixmap", true, Qt::yellow},
            {"missing-file", "@/missing.png", true, QColor()},
            {"unknown-name", "tarvo-no-such-icon", true, QColor()},
            {"no-entry", nullptr, true, QColor()},
            {"not-executable", "@/green.png", false, QColor()},
        };
        for (const auto& c : cases) {
            const QString file = bin + QLatin1String(c.program);
            writeText(file, "#!/bin/sh\nexit 0\n", c.executable);
            if (c.icon) {
                QString icon = QLatin1String(c.icon);
                icon.replace(QLatin1Char('@'), root);
                // Exec holds the program's full path, which ties the entry to it; the entry's file
                // name has a prefix and so differs from the program's. All three values go into
                // one arg call, so a percent sign inside a path is not taken for a place marker,
                // and %U stays as it is.
                writeText(root + QStringLiteral("/data/applications/tarvo-%1.desktop")
                                     .arg(QLatin1String(c.program)),
                          (QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n"
                                          "Exec=%2 %U\nIcon=%3\n")
                               .arg(QLatin1String(c.program), file, icon))
                              .toUtf8());
            }
        }
        // Set before the provider is built, so that it looks for entries and pixmaps in the test's
        // folders and not in those of the user running it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(share));

        IconProvider icons;
        const QImage fallback = imageOf(icons.iconFor(builtIn(BuiltInIcon::DefaultButton)));
        for (const auto& c : cases) {
            const QImage image = imageOf(icons.iconFor(program(bin + QLatin1String(c.program))));
            if (c.colour.isValid()) {
                QCOMPARE(image.pixelColor(16, 16), c.colour);
            } else {
                // Compared with the whole default picture, not one pixel, because its colours are
                // not fixed by this test.
                QVERIFY2(image == fallback, c.program);
            }
        }
        // The environment belongs to the process, so the later tests would otherwise still find
        // these entries.
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }

    void aDesktopEntryIsDrawnWithTheIconItNames() {
        QIcon::setThemeName(QStringLiteral("tarvo-test"));
        const QString root = temp_.filePath(QStringLiteral("entries"));
        writePicture(root + QStringLiteral("/green.png"), Qt::green);
        const struct {
            const char* file;
            QByteArray icon; // the Icon line's value; null: no Icon line
            QColor colour;   // invalid: the default button icon
        } cases[] = {
            {"theme.desktop", "tarvo-test-app", Qt::blue},
            {"with-extension.desktop", "tarvo-test-app.png", Qt::blue},
            {"full-path.desktop", QFile::encodeName(root + QStringLiteral("/green.png")),
             Qt::green},
            {"unknown.desktop", "tarvo-no-such-icon", QColor()},
            {"none.desktop", QByteArray(), QColor()},
        };
        IconProvider icons;
        const QImage fallback = imageOf(icons.iconFor(builtIn(BuiltInIcon::DefaultButton)));
        for (const auto& c : cases) {
            const QString file = root + QLatin1Char('/') + QLatin1String(c.file);
            QByteArray text = "[Desktop Entry]\nType=Application\nName=Entry\nExec=true\n";
            // A null array leaves the Icon line out altogether, which is not the same as a line
            // with an empty value.
            if (!c.icon.isNull()) {
                text += "Icon=" + c.icon + "\n";
            }
            writeText(file, text);
            IconSource source;
            // With this kind the file is the entry itself, so its icon is read from it directly.
            // No program is looked up, which is why the test needs no XDG folders and the entries
            // can all run "true".
            source.kind = IconSource::Kind::DesktopEntry;
            source.file = tarvo::toBytes(file);
            const QImage image = imageOf(icons.iconFor(source));
            if (c.colour.isValid()) {
                QCOMPARE(image.pixelColor(16, 16), c.colour);
            } else {
                QVERIFY2(image == fallback, c.file);
            }
        }
    }

    // A desktop entry that is a FIFO, a link to /dev/zero or a sparse file
    // of 4 GiB is not read for its icon: the button is drawn at once, with
    // little memory, as one whose entry names no icon.
    void aFileThatIsNoDesktopEntryIsNotReadForItsIcon() {
        const QString root = temp_.filePath(QStringLiteral("not-entries"));
        QVERIFY(QDir().mkpath(root));
        const QByteArray fifo = QFile::encodeName(root + QStringLiteral("/pipe.desktop"));
        // Nothing ever writes to this pipe, so opening it for reading in the usual way would wait
        // for ever and hang the test.
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), root + QStringLiteral("/zero.desktop")));
        const QString sparse = root + QStringLiteral("/big.desktop");
        // The text at the start is a proper entry that names the blue icon. Reading even just the
        // beginning of the big file would therefore turn the button blue, which the loop below
        // checks for.
        writeText(sparse, "[Desktop Entry]\nName=Big\nExec=true\nIcon=tarvo-test-app\n");
        // Growing the file adds no data, so on a file system with sparse files it takes almost no
        // disk space. The 4 is made 64 bits wide before the shift, as 4 << 30 is 4294967296 and
        // does not fit in an int.
        QVERIFY(QFile::resize(sparse, qint64{4} << 30));

        QIcon::setThemeName(QStringLiteral("tarvo-test"));
        IconProvider icons;
        const AddressLimit limit;
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        for (const char* name : {"/pipe.desktop", "/zero.desktop", "/big.desktop"}) {
            IconSource source;
            source.kind = IconSource::Kind::DesktopEntry;
            source.file = tarvo::toBytes(root + QLatin1String(name));
            const QIcon icon = icons.iconFor(source);
            QVERIFY2(!icon.isNull(), name);
            QVERIFY2(imageOf(icon).pixelColor(16, 16) != QColor(Qt::blue), name);
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // On Linux ru_maxrss is the highest memory use so far, in KiB, so the bound is 256 MiB.
        // Being a peak, it also shows memory that was taken for a while and given back before the
        // second reading.
        QCOMPARE_LT(after.ru_maxrss - before.ru_maxrss, 256L * 1024);
    }

    // Without a theme picture for its type a document is a page of ours,
    // told apart by its extension, and never the program picture.
    void aDocumentWithoutAThemePictureIsAPage() {
        const QString folder = temp_.filePath(QStringLiteral("documents"));
        // Writes the file and returns the request for it. Calling it again with the same name
        // writes the same text again, so a name can be asked for as often as needed.
        const auto document = [&](const char* name) {
            const QString file = folder + QLatin1Char('/') + QLatin1String(name);
            writeText(file, "Dear reader\n");
            IconSource source;
            source.kind = IconSource::Kind::Document;
            source.file = tarvo::toBytes(file);
            return source;
        };
        IconProvider icons;
        const QImage programs[] = {imageOf(icons.iconFor(builtIn(BuiltInIcon::DefaultButton))),
                                   imageOf(icons.iconFor(builtIn(BuiltInIcon::Program)))};
        // README has no extension, so its picture is the plain page that the name with a long
        // extension is compared with further down.
        const QImage page = imageOf(icons.iconFor(document("README")));
        QVERIFY(hasInk(page));
        std::vector<std::pair<const char*, QImage>> seen;
        for (const char* name : {"letter.txt", "table.csv", "paper.pdf", "notes.md", "README"}) {
            const QImage image = imageOf(icons.iconFor(document(name)));
            QCOMPARE(image.size(), QSize(32, 32));
            for (const QImage& program : programs) {
                QVERIFY2(image != program, name);
            }
            for (const auto& [other, picture] : seen) {
                QVERIFY2(picture != image,
                         qPrintable(QStringLiteral("%1 looks like %2")
                                        .arg(QLatin1String(name), QLatin1String(other))));
            }
            seen.emplace_back(name, image);
        }
        // The same extension in any case is the same picture; one too long
        // to write is the plain page.
        QCOMPARE(icons.iconFor(document("other.TXT")).cacheKey(),
                 icons.iconFor(document("letter.txt")).cacheKey());
        // "markdown" has eight letters and gives the plain page, while "md" above has a picture of
        // its own.
        QCOMPARE(imageOf(icons.iconFor(document("notes.markdown"))), page);

        // The theme's picture comes first.
        QIcon::setThemeName(QStringLiteral("tarvo-test"));
        // A new provider is used because the first has already drawn letter.txt without the theme
        // and may go on giving that picture.
        IconProvider themed;
        QCOMPARE(imageOf(themed.iconFor(document("letter.txt"))).pixelColor(16, 16),
                 QColor(Qt::magenta));
    }

    // Every button whose own picture is missing shares the one default icon,
    // built once, rather than a copy of it drawn for each.
    void missingPicturesShareTheDefaultIcon() {
        const QString folder = temp_.filePath(QStringLiteral("missing"));
        // The length is given because the data has zero bytes in it, the first at its very start,
        // and would otherwise be taken as empty.
        writeText(folder + QStringLiteral("/damaged.ico"), QByteArray("\0\0\1\0\5\0garbage", 12));
        writeText(folder + QStringLiteral("/notes.txt"), "not a picture\n");
        writeText(folder + QStringLiteral("/bare-program"), "#!/bin/sh\nexit 0\n", true);
        // Neither folder exists, so no entry installed on the machine can give bare-program an
        // icon of its own.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder + QStringLiteral("/no-data")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(folder + QStringLiteral("/no-data")));
        // The damaged file is asked for with two indexes, since a request for a later picture must
        // end at the same default as one for the first.
        const struct {
            const char* file;
            int index;
        } cases[] = {
            {"/no-such.ico", 0}, {"/damaged.ico", 0},  {"/damaged.ico", 3},
            {"/notes.txt", 0},   {"/bare-program", 0}, {"/no-such-folder/x.exe", 1},
        };
        IconProvider icons;
        const qint64 fallback = icons.iconFor(builtIn(BuiltInIcon::DefaultButton)).cacheKey();
        for (const auto& c : cases) {
            IconSource source = program(folder + QLatin1String(c.file));
            source.index = c.index;
            const QIcon first = icons.iconFor(source);
            QVERIFY2(first.cacheKey() == fallback, c.file);
            // Asked twice because the second answer may come from the cache, and must be the same
            // shared icon as the first.
            QVERIFY2(icons.iconFor(source).cacheKey() == fallback, c.file);
        }
        // After the cache is emptied the default is built anew, and once.
        icons.clear();
        // A file without a picture is asked for first, so the default is built on its behalf; the
        // default role and another missing file must then share that one.
        const qint64 rebuilt =
            icons.iconFor(program(folder + QStringLiteral("/notes.txt"))).cacheKey();
        QVERIFY(rebuilt != fallback);
        QCOMPARE(icons.iconFor(builtIn(BuiltInIcon::DefaultButton)).cacheKey(), rebuilt);
        QCOMPARE(icons.iconFor(program(folder + QStringLiteral("/no-such.ico"))).cacheKey(),
                 rebuilt);
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_DATA_DIRS");
    }
};

// Built a second time with TARVO_WITHOUT_PLUGINS: Qt finds none of its
// plugins, so the SVG pictures cannot be read.
class IconProviderWithoutSvgTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // With no library paths Qt has nowhere to look for plugins. This must come before the
        // first picture is loaded, as a plugin already loaded would stay in use.
        QCoreApplication::setLibraryPaths({});
        QIcon::setThemeSearchPaths({});
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName(QStringLiteral("tarvo-no-such-theme"));
        // Proves that the SVG really cannot be drawn here. If it could, the test below would pass
        // without ever needing the other pictures.
        QVERIFY(QIcon(QStringLiteral(":/icons/builtin/folder.svg")).pixmap(32, 32).isNull());
    }

    void everyRoleStillHasAPicture() {
        IconProvider icons;
        // Walks the roles by number, which relies on their values running without gaps from 0 to
        // Program. A role added after Program would not be covered until this bound is moved.
        for (int role = 0; role <= static_cast<int>(BuiltInIcon::Program); ++role) {
            const BuiltInIcon builtInRole = static_cast<BuiltInIcon>(role);
            const QIcon icon = icons.iconFor(builtIn(builtInRole, 'K'));
            QVERIFY(!icon.isNull());
            const QImage image = imageOf(icon);
            QCOMPARE(image.size(), QSize(32, 32));
            // Checks both ways at once: Blank must stay without ink, and each other role must have
            // some.
            QCOMPARE(hasInk(image), builtInRole != BuiltInIcon::Blank);
        }
        QVERIFY(!icons.emptySlot().isNull());
        // A size no image was rendered for, which the SVG would draw: the
        // nearest image, scaled.
        const QPixmap odd =
            icons.iconFor(builtIn(BuiltInIcon::Printers)).pixmap(QSize(20, 20), 1.0);
        QCOMPARE(odd.size(), QSize(20, 20));
        QVERIFY(hasInk(odd.toImage()));
    }
};

#ifdef TARVO_WITHOUT_PLUGINS
// One source file serves two test programs, and the macro picks which class gets the main
// function. They are kept apart because the library paths and loaded plugins belong to the whole
// process.
QTEST_MAIN(IconProviderWithoutSvgTest)
#else
QTEST_MAIN(IconProviderTest)
#endif
#include "icon_provider_test.moc"
