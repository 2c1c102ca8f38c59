/*
 * Checks a launch button from the choice of its kind to its copies, mostly against real files in
 * the fixture's folder. A button's kind follows from its target, its popup text and what the disk
 * holds; its name and icon are then derived from these where none are given. Setters may refuse a
 * value, and some work out the kind again, so the order of calls in a test matters. Shortcuts and
 * desktop entries are read only on request, and that reading may replace the target, the name and
 * the icon. Dates come from the fixture's clock, which a test sets before the call that uses it.
 */
#include "model/files.hpp"
#include "model/launch_button.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::Fixture;

// Makes a button through the same create call for the tests that need services. With no icon
// given, the button chooses one from its popup text and target.
std::unique_ptr<LaunchButton> make(Fixture& f, std::string_view popup, std::string_view target,
                                   std::string_view icon = {}, int index = 0) {
    return LaunchButton::create(f.services, popup, target, icon, index);
}

TEST(DetermineKind, FollowsTheTargetAndTheSpecialNames) {
    Fixture f;
    const std::string folder = f.dir.makeFolder("Music");
    const std::string doc = f.dir.write("notes.txt", "x");
    const std::string script = f.dir.write(test::programName("run-me"), "#!/bin/sh\n");
    // The add option keeps the rights the file has; the default would replace them all and leave
    // only the execute bit.
    fs::permissions(script, fs::perms::owner_exec, fs::perm_options::add);
    const std::string plain = f.dir.write("plain", "data");
    const std::string entry = f.dir.write("viewer.desktop", "[Desktop Entry]\nExec=view\n");
    // A folder with the ending of a desktop entry, to show that the ending does not outweigh what
    // is on the disk.
    const std::string entryFolder = f.dir.makeFolder("apps.desktop");

    // An empty target has no kind, whatever the popup text. Next come the special names, matched
    // in any case: "whatever" is a folder when the popup text is "Control Panel", though no such
    // path exists. A drive is a letter and a colon with at most a backslash after it, so "C:x" is
    // a document. A missing file still counts as an exe by its .EXE ending, but a missing desktop
    // entry is only a document.
    struct Case {
        std::string target;
        std::string popup;
        std::string kind;
    } cases[] = {
        {"", "Anything", ""},
        {"/no/such/file", "printers", "folder"},
        {"whatever", "Control Panel", "folder"},
        {"whatever", "DIAL-UP NETWORKING", "folder"},
        {"whatever", "Dial-up Networking", "folder"},
        {"whatever", "My Computer", "document"}, // a special folder with a path
        {"C:", "", "drive"},
        {"c:\\", "", "drive"},
        {"C:x", "", "document"},
        {folder, "", "folder"},
        {"/no/such/PROGRAM.EXE", "", "exe"},
        {doc, "", "document"},
        {"/no/such/noext", "", "document"},
        {script, "", "exe"},
        {plain, "", "document"},
        // A desktop entry is an application by its name alone, where it
        // is the desktop's.
        {entry, "", desktop::entriesHere ? "exe" : "document"},
        {f.dir.file("gone.desktop"), "", "document"},
        {entryFolder, "", "folder"},
        {f.dir.file("link.lnk"), "", "document"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(determineKind(c.target, c.popup), c.kind) << c.target << " / " << c.popup;
        // A load asks through a cache of statuses; it must answer alike.
        files::StatusCache known;
        EXPECT_EQ(determineKind(c.target, c.popup, &known), c.kind) << c.target << " (cached)";
        // The cache now holds what the call before it learned, so this answer can come from memory
        // and must still be the same.
        EXPECT_EQ(determineKind(c.target, c.popup, &known), c.kind) << c.target << " (again)";
    }
}

TEST(StatusCache, AnswersAsTheFileSystemDoesForManyPathsAndLongOnes) {
    Fixture f;
    const std::string folder = f.dir.makeFolder("Many");
    // More paths than the cache first has room for, so it grows while
    // holding answers, and a path longer than any short buffer.
    std::vector<std::string> paths;
    // Every third file is really written, from 0 to 1497, which makes 500 that exist and 1000 that
    // do not. Both answers are thus held while the cache grows.
    for (int i = 0; i < 1500; ++i) {
        const std::string name = "file_" + std::to_string(i) + ".txt";
        paths.push_back(i % 3 == 0 ? f.dir.write("Many/" + name, "x")
                                   : (fs::path(folder) / name).string());
    }
    paths.push_back(folder);
    // A name of 600 letters is beyond what common file systems allow, so the system may report an
    // error instead of a plain absence. The cache has to answer as the direct question does even
    // then.
    paths.push_back(folder + "/" + std::string(600, 'a'));
    paths.push_back("");
    files::StatusCache known;
    // The first round fills the cache, and the second asks again once it has grown and holds an
    // answer for each path.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& p : paths) {
            EXPECT_EQ(known.exists(p), files::exists(p)) << p;
            EXPECT_EQ(known.isFolder(p), files::isFolder(p)) << p;
            EXPECT_EQ(known.isExecutableFile(p), files::isExecutableFile(p)) << p;
        }
    }
    // The loop only compares two ways of asking, which would also agree if both were wrong. These
    // lines pin known answers: file 0 was written, file 1 was not.
    EXPECT_TRUE(known.exists(paths[0]));
    EXPECT_FALSE(known.exists(paths[1]));
    EXPECT_TRUE(known.isFolder(folder));
}

TEST(LaunchButton, AFolderIsAFolderOnlyWhileItExists) {
    Fixture f;
    const std::string folder = f.dir.makeFolder("Projects");
    auto button = make(f, "Projects", folder);
    EXPECT_TRUE(button->isFolder());
    fs::remove(folder);
    // The text is the same as before, but setting it makes the button work out its kind again.
    // With the folder gone, the target falls back to a document.
    button->setPopupText("Projects");
    EXPECT_TRUE(button->isDocument());
}

// With no popup text given, a file lends its name without the last ending, so "Report.final.txt"
// becomes "Report.final". A folder or a drive root lends its whole path, and a missing file leaves
// the name empty. A given text is kept as it is.
TEST(LaunchButton, DerivesItsNameFromTheTarget) {
    Fixture f;
    const std::string folder = f.dir.makeFolder("Photos");
    const std::string doc = f.dir.write("Report.final.txt", "x");
    struct Case {
        std::string target;
        std::string popup;
    } cases[] = {
        {doc, "Report.final"},
        {folder, folder},
        {"C:\\", "C:\\"},
        {f.dir.file("missing.txt"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make(f, "", c.target)->popupText(), c.popup) << c.target;
    }
    EXPECT_EQ(make(f, "Given", doc)->popupText(), "Given");
}

// The separator is the two characters backslash and n, not a line break. Only the first one
// splits, so "a\nb\nc" gives "a" and "b\nc"; with none, the whole text is the first line.
TEST(LaunchButton, SplitsItsTextAtBackslashN) {
    struct Case {
        const char* text;
        const char* line1;
        const char* line2;
    } cases[] = {
        {"Word\\nPad", "Word", "Pad"},
        {"\\nPad", "", "Pad"},
        {"WordPad", "WordPad", ""},
        {"a\\nb\\nc", "a", "b\\nc"},
    };
    for (const Case& c : cases) {
        LaunchButton b;
        b.setButtonText(c.text);
        EXPECT_EQ(b.buttonTextLine1(), c.line1) << c.text;
        EXPECT_EQ(b.buttonTextLine2(), c.line2) << c.text;
    }
}

// A good value is stored before each bad file or folder, so the checks show that a refused value
// empties the field and does not leave the earlier one in place.
TEST(LaunchButton, SettersThatCheckTheDiskStoreNothingForMissingFiles) {
    Fixture f;
    const std::string wav = f.dir.write("ding.WAV", "RIFF");
    const std::string mp3 = f.dir.write("ding.mp3", "ID3");
    const std::string ico = f.dir.write("app.ico", "ico");
    const std::string png = f.dir.write("app.png", "png");
    LaunchButton b;

    b.setSoundFile(wav);
    EXPECT_EQ(b.soundFile(), wav);
    // The file exists but is no .wav, so existence alone is not enough. The ending is matched in
    // any case, as "ding.WAV" above shows.
    b.setSoundFile(mp3);
    EXPECT_EQ(b.soundFile(), "");
    b.setSoundFile(f.dir.file("gone.wav"));
    EXPECT_EQ(b.soundFile(), "");

    b.setIconFile(ico);
    EXPECT_EQ(b.iconFile(), ico);
    b.setIconFile(png);
    EXPECT_EQ(b.iconFile(), "");

    b.setDirectory(f.dir.path());
    EXPECT_EQ(b.directory(), f.dir.path());
    b.setDirectory(f.dir.file("nowhere"));
    EXPECT_EQ(b.directory(), "");

    // A negative index is raised to 0.
    b.setIconIndex(-5);
    EXPECT_EQ(b.iconIndex(), 0);
    // Modes outside 1 to 3 become 1, the mode a cleared button has as well.
    for (int mode : {0, 4, 7, -1}) {
        b.setOpenMode(mode);
        EXPECT_EQ(b.openMode(), 1) << mode;
    }
    b.setOpenMode(3);
    EXPECT_EQ(b.openMode(), 3);
}

// The two ways to copy differ in the history. A fresh copy takes today's date as its creation date
// and drops the launch count, the last launch date and the favorites number, while a duplicate
// keeps all four. Both carry over what the user set up, and each gets a schedule of its own.
TEST(LaunchButton, AFreshCopyStartsItsHistoryAndADuplicateKeepsIt) {
    Fixture f;
    const std::string wav = f.dir.write("go.wav", "RIFF");
    auto source = make(f, "Editor", "/usr/bin/env");
    source->setButtonText("Edit\\nNow");
    source->setParameters("-i");
    source->setDirectory(f.dir.path());
    source->setSoundFile(wav);
    source->setOpenMode(2);
    source->setIncludeInBackup(false);
    source->setCreatedDate("01/02/2020");
    source->setUsage(7, "03/04/2021");
    source->setFavoritesItemNumber(34007);
    source->setSchedule(std::make_unique<LaunchSchedule>());
    // Set on the source so that the check on the fresh copy shows the mark being dropped and not
    // merely absent.
    source->schedule()->listed = true;
    DownloadInfo info;
    info.author = "Someone";
    source->setDownloadInfo(info);

    // The clock must be set before the copy is made. Dates are written month first, so May 6
    // becomes "05/06/2026".
    f.clock.time = {2026, 5, 6, 10, 0, 0};
    const auto copy = source->freshCopy(f.clock);
    EXPECT_EQ(copy->createdDate(), "05/06/2026");
    EXPECT_EQ(copy->launchCount(), 0);
    EXPECT_EQ(copy->lastLaunchDate(), "");
    EXPECT_EQ(copy->favoritesItemNumber(), 0);
    EXPECT_EQ(copy->popupText(), "Editor");
    EXPECT_EQ(copy->buttonText(), "Edit\\nNow");
    EXPECT_EQ(copy->icon(), source->icon());
    EXPECT_EQ(copy->soundFile(), wav);
    EXPECT_EQ(copy->parameters(), "-i");
    EXPECT_EQ(copy->directory(), f.dir.path());
    EXPECT_EQ(copy->openMode(), 2);
    EXPECT_FALSE(copy->includeInBackup());
    ASSERT_NE(copy->schedule(), nullptr);
    // Different pointers: a button owns its schedule, so a copy must not share it, or a change to
    // one would reach the other.
    EXPECT_NE(copy->schedule(), source->schedule());
    EXPECT_FALSE(copy->schedule()->listed);
    EXPECT_EQ(copy->downloadInfo(), info);

    // Passing false leaves the schedule out of the fresh copy.
    EXPECT_EQ(source->freshCopy(f.clock, false)->schedule(), nullptr);

    const auto same = source->duplicate();
    EXPECT_EQ(same->createdDate(), "01/02/2020");
    EXPECT_EQ(same->launchCount(), 7);
    EXPECT_EQ(same->lastLaunchDate(), "03/04/2021");
    EXPECT_EQ(same->favoritesItemNumber(), 34007);
    ASSERT_NE(same->schedule(), nullptr);
    EXPECT_NE(same->schedule(), source->schedule());

    // Done last, as it empties the source the copies were compared with. Clearing goes back to
    // defaults, which are not all empty: the button is included in the backup again and its open
    // mode is 1.
    source->clear();
    EXPECT_EQ(source->target(), "");
    EXPECT_EQ(source->createdDate(), "");
    EXPECT_EQ(source->schedule(), nullptr);
    EXPECT_FALSE(source->hasDownloadInfo());
    EXPECT_TRUE(source->includeInBackup());
    EXPECT_EQ(source->openMode(), 1);
}

// What the file holds comes back as it was, however little of it fits the
// usual forms, and a duplicate carries it on.
TEST(LaunchButton, KeepsOddTextsAndNumbersExactly) {
    // The first row has the form of two digits, two digits and four digits between slashes; the
    // others miss it by a blank, a letter, a length or a separator. No date is checked against the
    // calendar or trimmed, so "13/45/2020" and " 01/02/2020" come back unchanged.
    const char* dates[] = {
        "01/02/2020", "12/31/9999", "00/00/0000", "13/45/2020", // the usual form, any digits
        "",           "1/2/2020",   "2020-01-02", "01/02/20",   " 01/02/2020", "01/02/2020 ",
        "0a/02/2020", "01-02-2020", "01/02/202x",
    };
    for (const char* date : dates) {
        LaunchButton b;
        b.setCreatedDate(date);
        EXPECT_EQ(b.createdDate(), date);
        EXPECT_EQ(b.duplicate()->createdDate(), date);
        // A usual date after an odd one (and back) leaves nothing of the other.
        b.setCreatedDate("03/04/2025");
        EXPECT_EQ(b.createdDate(), "03/04/2025") << date;
        b.setCreatedDate(date);
        EXPECT_EQ(b.createdDate(), date);

        // The last launch date keeps the same promise as the creation date. It is switched from
        // odd to usual and back, with the count rising from 2 to 4 so that the final check belongs
        // to the last call.
        b.setUsage(2, date);
        EXPECT_EQ(b.lastLaunchDate(), date);
        EXPECT_EQ(b.duplicate()->lastLaunchDate(), date);
        b.setUsage(3, "03/04/2025");
        EXPECT_EQ(b.lastLaunchDate(), "03/04/2025") << date;
        b.setUsage(4, date);
        EXPECT_EQ(b.lastLaunchDate(), date);
        EXPECT_EQ(b.launchCount(), 4);
    }

    // The kind is compared without regard to case but kept as spelled: "URL" is an address and
    // still reads "URL". A trailing blank, as in "Url ", makes it another kind.
    struct KindCase {
        const char* kind;
        bool url;
    } kinds[] = {{"url", true}, {"URL", true}, {"Url ", false}, {"script", false}, {"", false}};
    for (const KindCase& c : kinds) {
        LaunchButton b;
        b.setKind(c.kind);
        EXPECT_EQ(b.kind(), c.kind);
        EXPECT_EQ(b.isUrl(), c.url) << c.kind;
        EXPECT_EQ(b.duplicate()->kind(), c.kind);
    }
    LaunchButton odd;
    odd.setKind("script");
    // Setting an address replaces whatever kind was there with "url", even an unknown one.
    odd.setUrlTarget("https://example.org/");
    EXPECT_EQ(odd.kind(), "url");

    // The values lie on both sides of what 16 bits can hold. Cut to that size, 70000 would come
    // back as 4464 and -1 as 65535, so these cases catch a narrower field that loses the rest.
    for (int number : {0, 34000, 65534, 65535, 70000, -1}) {
        LaunchButton b;
        b.setFavoritesItemNumber(number);
        EXPECT_EQ(b.favoritesItemNumber(), number);
        EXPECT_EQ(b.duplicate()->favoritesItemNumber(), number);
        // An ordinary number after an unusual one must replace it fully.
        b.setFavoritesItemNumber(7);
        EXPECT_EQ(b.favoritesItemNumber(), 7) << number;
    }
}

// Fields are filled and then set back, which must read the same as never having been set. The
// popup text is left alone and must survive.
TEST(LaunchButton, FieldsSetBackToNothingReadAsNothing) {
    Fixture f;
    auto b = make(f, "Notes", f.dir.write("notes.txt", "x"));
    b->setParameters("-v");
    b->setButtonText("Notes");
    b->setUsage(3, "01/01/2026");
    b->setSchedule(std::make_unique<LaunchSchedule>());
    b->setParameters("");
    b->setButtonText("");
    b->setUsage(0, "");
    b->setSchedule(nullptr);
    // No download info was set before, so this also shows that taking away nothing is allowed.
    b->setDownloadInfo(std::nullopt);
    const auto same = b->duplicate();
    // The duplicate is checked too, so that nothing of the emptied fields comes back through
    // copying. The pointers only borrow; b and same own the buttons until the test ends.
    for (const LaunchButton* button : {b.get(), same.get()}) {
        EXPECT_EQ(button->parameters(), "");
        EXPECT_EQ(button->buttonText(), "");
        EXPECT_EQ(button->buttonTextLine1(), "");
        EXPECT_EQ(button->launchCount(), 0);
        EXPECT_EQ(button->lastLaunchDate(), "");
        EXPECT_EQ(button->schedule(), nullptr);
        EXPECT_FALSE(button->hasDownloadInfo());
        EXPECT_EQ(button->popupText(), "Notes");
    }
}

// The icon is what the last choice made: a target set alone does not change
// it until the icon is chosen again.
TEST(LaunchButton, TheIconStaysWithTheTargetItWasChosenFor) {
    Fixture f;
    const std::string first = f.dir.write("first.txt", "x");
    const std::string second = f.dir.write("second.txt", "x");
    auto b = make(f, "Doc", first);
    // From here the target is the second file while the icon is still the first one's.
    b->setTarget(second);
    EXPECT_EQ(b->icon().kind, IconSource::Kind::Document);
    EXPECT_EQ(b->icon().file, first);
    // A duplicate takes the icon as it stands. Choosing it anew from the target would give the
    // second file here.
    EXPECT_EQ(b->duplicate()->icon().file, first);
    b->setTarget(first);
    EXPECT_EQ(b->icon().file, first);
    b->setTarget(second);
    b->refreshIcon();
    EXPECT_EQ(b->icon().file, second);
    // Unlike a plain target, an address brings its icon with it, without a call to refreshIcon.
    b->setUrlTarget("https://example.org/");
    IconSource address;
    address.builtIn = BuiltInIcon::InternetAddress;
    // The whole icon is compared, so no file from the earlier document icon may be left in it.
    EXPECT_EQ(b->icon(), address);
}

// Each call adds one to the count and takes the date from the clock without the time: 23:59 on
// January 9, 2027 gives "01/09/2027".
TEST(LaunchButton, RecordsLaunches) {
    Fixture f;
    LaunchButton b;
    f.clock.time = {2027, 1, 9, 23, 59, 0};
    b.recordLaunch(f.clock);
    b.recordLaunch(f.clock);
    EXPECT_EQ(b.launchCount(), 2);
    EXPECT_EQ(b.lastLaunchDate(), "01/09/2027");
}

TEST(LaunchButton, ReadsTheAddressOfAnInternetShortcut) {
    Fixture f;
    struct Case {
        const char* name;
        const char* content;
        bool found;
        const char* address;
    } cases[] = {
        {"plain.url", "[InternetShortcut]\r\nURL=http://example.com/\r\n", true,
         "http://example.com/"},
        {"base.url",
         "[DEFAULT]\nBASEURL=http://base/\n[InternetShortcut]\nBASEURL = "
         "http://first/\nURL=http://second/\n",
         true, "http://first/"},
        {"nosection.url", "URL=http://example.com/\n", false, ""},
        {"nokey.url", "[InternetShortcut]\nIconIndex=0\n", false, ""},
        {"equalsfirst.url", "[InternetShortcut]\nName=URL\nURL= http://late/ \n", true,
         "http://late/"},
        // A document like any other where desktop entries are not the desktop's.
        {"link.desktop", "[Desktop Entry]\nType=Link\nName=Docs\nURL=https://docs.example/\n",
         desktop::entriesHere, "https://docs.example/"},
        {"notes.txt", "[InternetShortcut]\nURL=http://x/\n", false, ""},
    };
    for (const Case& c : cases) {
        const std::string file = f.dir.write(c.name, c.content);
        auto b = make(f, "Site", file);
        EXPECT_EQ(b->readInternetShortcut(), c.found) << c.name;
        if (c.found) {
            // A successful reading replaces the target with the address and turns the button into
            // an address with the matching icon.
            EXPECT_EQ(b->target(), c.address) << c.name;
            EXPECT_TRUE(b->isUrl());
            EXPECT_EQ(b->icon().builtIn, BuiltInIcon::InternetAddress);
        } else {
            // A reading that finds nothing must leave the button pointing at the file itself.
            EXPECT_EQ(b->target(), file) << c.name;
        }
    }
    auto missing = make(f, "Gone", f.dir.file("gone.url"));
    EXPECT_FALSE(missing->readInternetShortcut());
}

// Making a button from a desktop entry takes nothing from inside the entry: the target stays the
// file, the given popup text stays, and the Exec line does not become parameters.
TEST(LaunchButton, ADesktopEntryStaysTheTargetAsTheConfigurationHoldsIt) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    Fixture f;
    const std::string entry =
        f.dir.write("Viewer.desktop", "[Desktop Entry]\nName=Picture Viewer\nExec=view %f\n"
                                      "Icon=viewer\nTerminal=true\n");
    auto b = make(f, "My viewer", entry);
    EXPECT_EQ(b->target(), entry);
    EXPECT_EQ(b->popupText(), "My viewer");
    EXPECT_EQ(b->parameters(), "");
    EXPECT_TRUE(b->isExe());
    EXPECT_TRUE(b->isDesktopEntry());
    // Drawn with the entry's Icon; no icon file to save or copy.
    EXPECT_EQ(b->iconFile(), "");
    EXPECT_EQ(b->icon().kind, IconSource::Kind::DesktopEntry);
    EXPECT_EQ(b->icon().file, entry);
    EXPECT_TRUE(b->iconFromShell());
    // Making the button must not open anything through the shell.
    EXPECT_TRUE(f.shell.opened.empty());

    // With no text given, the name comes from the file, "Viewer", and not from the entry's Name,
    // "Picture Viewer".
    EXPECT_EQ(make(f, "", entry)->popupText(), "Viewer");
    // An icon file of its own still wins.
    const std::string ico = f.dir.write("mine.ico", "ico");
    auto own = make(f, "Mine", entry, ico, 1);
    EXPECT_EQ(own->icon().kind, IconSource::Kind::File);
    EXPECT_EQ(own->iconFile(), ico);
    EXPECT_FALSE(own->iconFromShell());

    // A shortcut of the other desktop is a document, as is an entry that is
    // gone.
    const std::string link = f.dir.write("Broken.lnk", "L\0\0\0");
    auto shortcut = make(f, "Broken", link);
    EXPECT_EQ(shortcut->target(), link);
    EXPECT_TRUE(shortcut->isDocument());
    EXPECT_FALSE(make(f, "Gone", f.dir.file("gone.desktop"))->isDesktopEntry());
}

// Here the entry is read on request, so its Name may replace the given popup text, which it does
// not do when a button is merely made.
TEST(LaunchButton, ReadsADesktopEntryWhenItIsAdded) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    Fixture f;
    const std::string ico = f.dir.write("icons/app.ico", "ico");
    // An entry without a Name keeps "Given". An Icon that names an existing .ico file becomes the
    // button's own icon file, while the one naming a .png leaves the icon to the entry. A Link
    // turns the button into its address but does not pass on its Name. A Directory, and a file
    // without the .desktop ending, are refused and change nothing.
    const struct {
        const char* name;
        std::string content;
        bool read;
        std::string popup;  // after reading
        std::string target; // empty: the entry itself
        IconSource::Kind icon;
        std::string iconFile;
    } cases[] = {
        {"named.desktop", "[Desktop Entry]\nName=Picture Viewer\nExec=view\nIcon=viewer\n", true,
         "Picture Viewer", "", IconSource::Kind::DesktopEntry, ""},
        {"untyped.desktop", "[Desktop Entry]\nExec=view\n", true, "Given", "",
         IconSource::Kind::DesktopEntry, ""},
        {"ico.desktop",
         "[Desktop Entry]\nType=Application\nName=Tool\nExec=tool\nIcon=" + ico + "\n", true,
         "Tool", "", IconSource::Kind::File, ico},
        {"png.desktop", "[Desktop Entry]\nName=Tool\nExec=tool\nIcon=" + f.dir.file("x.png") + "\n",
         true, "Tool", "", IconSource::Kind::DesktopEntry, ""},
        {"link.desktop", "[Desktop Entry]\nType=Link\nName=Docs\nURL=https://docs.example/\n", true,
         "Given", "https://docs.example/", IconSource::Kind::BuiltIn, ""},
        {"menu.desktop", "[Desktop Entry]\nType=Directory\nName=Games\n", false, "Given", "",
         IconSource::Kind::DesktopEntry, ""},
        {"notes.txt", "[Desktop Entry]\nName=Notes\nExec=view\n", false, "Given", "",
         IconSource::Kind::Document, ""},
    };
    for (const auto& c : cases) {
        const std::string file = f.dir.write(c.name, c.content);
        auto b = make(f, "Given", file);
        EXPECT_EQ(b->readDesktopEntry(), c.read) << c.name;
        EXPECT_EQ(b->popupText(), c.popup) << c.name;
        EXPECT_EQ(b->target(), c.target.empty() ? file : c.target) << c.name;
        EXPECT_EQ(b->icon().kind, c.icon) << c.name;
        EXPECT_EQ(b->iconFile(), c.iconFile) << c.name;
    }
    auto gone = make(f, "Gone", f.dir.file("gone.desktop"));
    EXPECT_FALSE(gone->readDesktopEntry());
    // A failed reading leaves the popup text as given.
    EXPECT_EQ(gone->popupText(), "Gone");
}

// An icon file given by the caller comes first, even where the target has an icon of its own.
// Without one, the choice follows the kind of the target, and a special popup text can select a
// built-in icon.
TEST(LaunchButton, ChoosesItsIconFromItsFields) {
    Fixture f;
    const std::string ico = f.dir.write("tools.ico", "ico");
    const std::string folder = f.dir.makeFolder("Docs");
    const std::string doc = f.dir.write("letter.odt", "x");

    auto withFile = make(f, "Tools", doc, ico, 3);
    EXPECT_EQ(withFile->icon().kind, IconSource::Kind::File);
    EXPECT_EQ(withFile->icon().file, ico);
    EXPECT_EQ(withFile->icon().index, 3);

    // The index 4 counts only together with an icon file. None is given, so the index reads 0.
    auto document = make(f, "Letter", doc, {}, 4);
    EXPECT_EQ(document->icon().kind, IconSource::Kind::Document);
    EXPECT_EQ(document->icon().file, doc);
    EXPECT_TRUE(document->iconFromShell());
    EXPECT_EQ(document->iconIndex(), 0);

    // A program serves as its own icon file, and its path is kept though nothing exists there.
    auto program = make(f, "Env", "/no/such/tool.exe");
    EXPECT_EQ(program->icon().kind, IconSource::Kind::File);
    EXPECT_EQ(program->iconFile(), "/no/such/tool.exe");
    EXPECT_FALSE(program->iconFromShell());

    // The popup text can outweigh the target: the same folder gets the plain folder icon as "Docs"
    // but another one as "My Computer". A drive also carries its letter in upper case, so "d:"
    // gives 'D'; for the other icons the letter is 0.
    struct BuiltIn {
        std::string popup;
        std::string target;
        BuiltInIcon icon;
        char letter;
    } builtIns[] = {
        {"Docs", folder, BuiltInIcon::Folder, 0},
        {"Printers", "::printers", BuiltInIcon::Printers, 0},
        {"control panel", "::panel", BuiltInIcon::ControlPanel, 0},
        {"My Computer", folder, BuiltInIcon::MyComputer, 0},
        {"Start-Up Folder", folder, BuiltInIcon::StartUpFolder, 0},
        {"Drive", "d:", BuiltInIcon::Drive, 'D'},
        {"Drive", "Q:\\", BuiltInIcon::Drive, 'Q'},
        {"Nothing", "", BuiltInIcon::DefaultButton, 0},
    };
    for (const BuiltIn& c : builtIns) {
        auto b = make(f, c.popup, c.target);
        EXPECT_EQ(b->icon().kind, IconSource::Kind::BuiltIn) << c.popup;
        EXPECT_EQ(b->icon().builtIn, c.icon) << c.popup;
        EXPECT_EQ(b->icon().driveLetter, c.letter) << c.popup;
    }
}

} // namespace
} // namespace tarvo
