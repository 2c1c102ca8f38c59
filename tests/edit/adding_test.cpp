/*
 * Tests how new launch buttons come into being from the file box, the folder box, an address typed
 * in and a file dropped on the window, and which default text they get. The first tests call the
 * text and drive functions directly with tables of cases. The next ones drive ButtonAdding over
 * real files, with the answers of the boxes queued beforehand in the fake ui, and then look at the
 * slots, the undo log, the sounds and the messages. The last group runs the same paths through the
 * controller's commands, clicks and drops, where the context slot or the first empty slot decides
 * the place.
 */
#include "edit/adding.hpp"
#include "edit/undo.hpp"
#include "edit_fixture.hpp"
#include "state/commands.hpp"
#include "support/platform.hpp"
#include "view/launching.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using Names = std::vector<std::string>;

// The launcher is handed to the adding, so it has to be declared first. It is what opens a dropped
// file with the program of the button it lands on.
struct AddingFixture : test::EditFixture {
    Launcher launcher{state, services, sounds};
    ButtonAdding adding{state, services, sounds, launcher};

    // Each change's description and the slots of its steps.
    std::vector<std::string> changes() const {
        // An add to slot 4 gives "Add Button via File Selection Dialog @4: add4": the description,
        // the slot of the record, then each step with its own slot. A step of another kind shows
        // as "other", so a record that did more than add a button fails the comparison.
        std::vector<std::string> out;
        for (const UndoRecord& r : state.undoLog.records()) {
            std::string line = r.description + " @" + std::to_string(r.slot) + ":";
            for (const UndoStep& s : r.steps) {
                line += s.kind == UndoStepKind::AddButton ? " add" : " other";
                line += std::to_string(s.slot);
            }
            out.push_back(line);
        }
        return out;
    }
    // Needs at least one message shown, as back() on an empty list is undefined.
    const Message& lastMessage() const { return ui.shown.back().message; }
};

// A button of a kind, named and aimed as given, without the file system.
LaunchButton button(const std::string& kind, const std::string& popup, const std::string& target) {
    LaunchButton b;
    b.setTarget(target);
    b.setPopupText(popup);
    b.setKind(kind);
    return b;
}

TEST(DefaultButtonText, OfNames) {
    // The two characters \n in a text, a backslash and an n, part the lines of a button; they are
    // not a line feed. A line holds up to 9 characters. A first word of 10 gives no text at all,
    // while a rest of 10 is just left out: PHOTO GALLERY VIEWER has a rest of 14 and becomes
    // Photo. Each line gets one capital and goes on in small letters.
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"NOTEPAD", "Notepad"},
        {"PICTURE VIEWER", "Picture\\nViewer"},
        {"PHOTO GALLERY VIEWER", "Photo"},
        {"CALCULATORS", ""},
        {"", ""},
        {"a", "a"}, // one character stays as it is
        {"ABCDEFGHI", "Abcdefghi"},
        {"ABCDEFGHIJ K", ""},                   // a first word of 10
        {"ABCDEFGHIJK L", ""},                  // a first word of 11
        {" LEADING BLANK", ""},                 // the space first
        {"TEN CHARS LONGER TAIL", "Ten"},       // the rest is dropped
        {"WORD       PAD", "Word\\nPad"},       // the rest is trimmed
        {"WORD ABCDEFGHIJ", "Word"},            // a rest of 10
        {"WORD ABCDEFGHI", "Word\\nAbcdefghi"}, // a rest of 9
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultButtonTextOfName(c.name), c.text) << c.name;
    }
}

TEST(DefaultButtonText, OfButtons) {
    // The kind decides where the name comes from. Programs and documents use the popup text, or
    // the file name of the target when it is empty, cut at the first dot: picture viewer.v2.doc
    // gives picture viewer. Folders use the last component of the target and ignore the popup
    // text. Addresses, drives and buttons without a kind get no text.
    struct Case {
        const char* kind;
        const char* popup;
        const char* target;
        const char* text;
    } cases[] = {
        {"exe", "NOTEPAD.EXE", "/opt/notepad", "Notepad"},
        {"document", "picture viewer.v2.doc", "/d/x.doc", "Picture\\nViewer"},
        {"document", ".profile", "/home/me/.profile", ".profile"}, // a dot first keeps it
        {"exe", "  Shortcut to  Notepad  ", "/x", "Notepad"},
        {"exe", "Old Shortcut to Paint", "/x", "t\\nTo paint"}, // 11 characters off the front
        {"document", "", "/home/me/Letters/budget report.txt", "Budget\\nReport"},
        {"folder", "/home/me/Holiday Photos", "/home/me/Holiday Photos", "Holiday\\nPhotos"},
        {"folder", "x", "Projects", ""},         // no separator: no component
        {"folder", "x", "/home/me/", ""},        // nothing after the separator
        {"folder", "x", "/srv/ music", "Music"}, // not trimmed, then capitalised
        {"url", "NEWS", "https://example.org", ""},
        {"drive", "C:", "C:\\", ""},
        {"", "NAME", "/x", ""},
    };
    for (const Case& c : cases) {
        // The Shortcut to cases fix an order. Blanks are trimmed first, then 11 characters come
        // off the front, the length of "Shortcut to". Old Shortcut to Paint loses "Old Shortcu"
        // and leaves "t to Paint": the one-letter word t stays small and the rest becomes To
        // paint.
        EXPECT_EQ(defaultButtonText(button(c.kind, c.popup, c.target)), c.text)
            << c.kind << " " << c.popup << " " << c.target;
    }
    // Only a text replaces what the button has.
    LaunchButton kept = button("exe", "CALCULATORS", "/x");
    // CALCULATORS has 11 letters and gives an empty text, which must not wipe out a text that is
    // already there.
    kept.setButtonText("Mine");
    applyDefaultButtonText(kept);
    EXPECT_EQ(kept.buttonText(), "Mine");
}

TEST(DriveRoots, AreTheRootAndMountPointsUnderTheMountFolders) {
    // The input has the form of the Linux mount table, and the second field of a line is the
    // folder. A blank inside a field is written there as \040, octal for 32, and has to be turned
    // back, or the folder would never match a real path. The empty last line adds no entry.
    const std::vector<std::string> mounts =
        mountPointsOf("/dev/sda1 / ext4 rw 0 0\n"
                      "/dev/sdb1 /media/me/USB\\040STICK vfat rw 0 0\n"
                      "/dev/sdc1 /run/media/me/CARD exfat rw 0 0\n"
                      "/dev/sdd1 /mnt/backup ext4 rw 0 0\n"
                      "tmpfs /run tmpfs rw 0 0\n"
                      "\n");
    EXPECT_EQ(mounts,
              (Names{"/", "/media/me/USB STICK", "/run/media/me/CARD", "/mnt/backup", "/run"}));
    // Two things make a drive: the folder is itself a mount point, and it is the root or lies
    // under one of the mount folders. /run fails the second although it is mounted, /media/me
    // fails the first. A slash at the end makes no difference.
    struct Case {
        const char* folder;
        std::optional<std::string> popup;
    } cases[] = {
        {"/", "Drive /"},
        {"/media/me/USB STICK", "Drive USB STICK"},
        {"/media/me/USB STICK/", "Drive USB STICK"},
        {"/run/media/me/CARD", "Drive CARD"},
        {"/mnt/backup", "Drive backup"},
        {"/media/me", std::nullopt},                // a folder, not mounted
        {"/media/me/USB STICK/docs", std::nullopt}, // inside a drive
        {"/run", std::nullopt},                     // mounted, not a drive
        {"/mnt", std::nullopt},
        {"/home/me", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drivePopupText(c.folder, mounts), c.popup) << c.folder;
    }
}

TEST(AddButtonsFromFiles, FillsTheSlotAndTheEmptyOnesAfterItSkippingMissingFiles) {
    AddingFixture f;
    // One character for each slot from 0 on, a dot for an empty one. Slot 4 is free and slot 5 is
    // taken, so the files have to go round it.
    f.fill(0, 0, "ABCD.F");
    const std::string one = f.dir.write("apps/NOTEPAD.txt", "x");
    const std::string two = f.dir.write("apps/picture viewer.txt", "x");
    const std::string three = f.dir.write("apps/calculators.txt", "x");
    f.ui.fileChoices.push_back({{f.dir.file("apps/gone.txt"), one, two, three}, 3});

    // The missing file uses up no slot, so the three others go to 4, 6 and 7. row() shows slots 0
    // to 8, both included, each by the first letter of its button's name: N, p and c are the new
    // ones.
    EXPECT_EQ(f.adding.addButtonsFromFiles(4), 3);
    EXPECT_EQ(f.row(0, 0, 8), "ABCDNFpc.");
    const LaunchButton* first = f.state.model.buttonAt(0, 4);
    EXPECT_EQ(first->target(), one);
    EXPECT_EQ(first->popupText(), "NOTEPAD");
    EXPECT_EQ(first->buttonText(), "Notepad");
    EXPECT_EQ(first->openMode(), 1);
    EXPECT_EQ(first->createdDate(), "12/18/2026");
    EXPECT_EQ(f.state.model.buttonAt(0, 6)->buttonText(), "Picture\\nViewer");
    // The title calculators is longer than 9 letters, so the button is added without a text.
    EXPECT_EQ(f.state.model.buttonAt(0, 7)->buttonText(), "");
    // Each file is a change of its own rather than one change for the whole choice, which is why a
    // single undo below takes away just the button in slot 7.
    EXPECT_EQ(f.changes(), (Names{"Add Button via File Selection Dialog @4: add4",
                                  "Add Button via File Selection Dialog @6: add6",
                                  "Add Button via File Selection Dialog @7: add7"}));
    EXPECT_EQ(f.playedNames(), (Names{"Open File Selection Box", "Add", "Add", "Add"}));
    EXPECT_EQ(f.events.redrawn, (std::vector<int>{4, 6, 7}));
    EXPECT_TRUE(f.state.model.modified());
    // The folder of the first file that exists, and the filter left on.
    EXPECT_EQ(f.state.fileDialogs.place(0).folder, f.dir.file("apps"));
    EXPECT_EQ(f.state.fileDialogs.place(0).filterIndex, 3);

    // Undone, each change takes its own button.
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.row(0, 0, 8), "ABCDNFp..");
}

// The configuration file cannot hold a name with a line feed or a Ctrl-Z:
// such a file or folder gets no button, and the user is told which one,
// from the file box (and View Apps In, which opens it), the folder box
// and a drop alike.
TEST(AddingButtons, ANameWithAControlCharacterIsRefused) {
    if (test::windows) {
        GTEST_SKIP() << "Windows file names hold no control characters";
    }
    AddingFixture f;
    // The hex escape ends before the z, as z is no hex digit. A letter from a to f there would be
    // read as part of the number.
    const std::string bad = f.dir.write("apps/ctrl\x1az.txt", "x");
    const std::string good = f.dir.write("apps/NOTEPAD.txt", "x");
    const std::string folder = f.dir.makeFolder("line\nfeed");
    // The message shows each control character as \x and two capital hex digits, so a Ctrl-Z
    // appears as \x1A and a line feed as \x0A. The name can then be read without breaking the
    // message's lines.
    const auto refusal = [](const std::string& shown) {
        return "The configuration file cannot hold the name\r\n\r\n" + shown +
               "\r\n\r\nas it holds a control character. Rename the file or folder to make a "
               "button for it.";
    };

    f.ui.fileChoices.push_back({{bad, good}, 1});
    // The refused file takes no slot: the good one, second in the list, lands in the slot asked
    // for and not in the one after it.
    EXPECT_EQ(f.adding.addButtonsFromFiles(0), 1);
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->target(), good);
    EXPECT_FALSE(f.state.model.buttonAt(0, 1));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.lastMessage().caption, "Name Not Allowed");
    EXPECT_EQ(f.lastMessage().text, refusal(f.dir.file("apps/ctrl\\x1Az.txt")));
    EXPECT_EQ(f.lastMessage().icon, MessageIcon::Stop);

    f.ui.folders.push_back(folder);
    EXPECT_FALSE(f.adding.addFolderButton(1));
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.lastMessage().text, refusal(f.dir.file("line\\x0Afeed")));

    const ButtonAdding::DropResult dropped = f.adding.addDroppedFile(bad, 1, false);
    // Handled but not added: the user has been told about the drop, so the caller has nothing more
    // to do with it, and no slot is reported.
    EXPECT_TRUE(dropped.handled);
    EXPECT_FALSE(dropped.addedAt);
    ASSERT_EQ(f.ui.shown.size(), 3u);
    EXPECT_EQ(f.lastMessage().text, refusal(f.dir.file("apps/ctrl\\x1Az.txt")));

    EXPECT_EQ(f.row(0, 0, 2), "N..");
    EXPECT_EQ(f.changes(), Names{"Add Button via File Selection Dialog @0: add0"});
}

TEST(AddButtonsFromFiles, StopsWhenNoEmptySlotIsLeft) {
    AddingFixture f;
    // Slots 0 to 96 are taken, which leaves 97, 98 and 99 for four files. The fourth is dropped
    // and the count returned is 3.
    f.fill(0, 0, std::string(97, 'A'));
    Names chosen;
    for (const char* name : {"a", "b", "c", "d"}) {
        chosen.push_back(f.dir.write(std::string("files/") + name + ".txt", "x"));
    }
    f.ui.fileChoices.push_back({chosen, 1});
    EXPECT_EQ(f.adding.addButtonsFromFiles(97), 3);
    EXPECT_EQ(f.row(0, 97, 99), "abc");
    EXPECT_EQ(f.state.undoLog.size(), 3);
}

TEST(AddButtonsFromFiles, TheBoxStartsWhereItWasLeft) {
    AddingFixture f;
    f.shell.folders[SpecialFolder::SystemApplications] = "/usr/share/applications";
    struct Case {
        // A remembered filter is brought into the range 1 to 8: 0 becomes 1 and 12 becomes 8. An
        // empty remembered folder gives way to the system's applications folder.
        int rememberedFilter;
        const char* rememberedFolder;
        int filter;
        const char* folder;
    } cases[] = {{0, "", 1, "/usr/share/applications"},
                 {5, "/opt/tools", 5, "/opt/tools"},
                 {12, "/opt", 8, "/opt"}};
    for (const Case& c : cases) {
        f.state.fileDialogs.place(0) = {c.rememberedFilter, c.rememberedFolder};
        f.state.model.setModified(false);
        f.ui.fileBoxes.clear();
        // Cancelled: nothing is added, the filter the box was left on is kept.
        EXPECT_EQ(f.adding.addButtonsFromFiles(0), 0);
        ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
        const FileBox& box = f.ui.fileBoxes.front();
        EXPECT_EQ(box.title, "Select Files for Buttons");
        EXPECT_EQ(box.filter, adding::filesBoxFilter);
        EXPECT_TRUE(box.fileMustExist);
        EXPECT_EQ(box.filterIndex, c.filter);
        EXPECT_EQ(box.startFolder, c.folder);
        EXPECT_TRUE(f.ui.boxesModal.back());
        EXPECT_EQ(f.state.fileDialogs.place(0).filterIndex, c.filter);
        // The filter kept belongs to what is saved, so the configuration counts as modified when
        // the box corrected it (0 to 1, 12 to 8) and stays unmodified when 5 stays 5.
        EXPECT_EQ(f.state.model.modified(), c.filter != c.rememberedFilter) << c.rememberedFilter;
    }
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_TRUE(f.state.model.isSlotEmpty(0, 0));

    // The Windows Folder command: that folder, and the first filter.
    f.adding.addButtonsFromFiles(0, std::string("/usr/share/applications"));
    EXPECT_EQ(f.ui.fileBoxes.back().startFolder, "/usr/share/applications");
    EXPECT_EQ(f.ui.fileBoxes.back().filterIndex, 1);
}

TEST(AddButtonsFromFiles, ADesktopEntryGivesItsNameAndIcon) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    AddingFixture f;
    const std::string entry = f.dir.write("apps/viewer.desktop",
                                          "[Desktop Entry]\nType=Application\nName=Picture Viewer\n"
                                          "Exec=viewer %f\nIcon=" +
                                              f.icon + "\n");
    f.ui.fileChoices.push_back({{entry}, 1});
    EXPECT_EQ(f.adding.addButtonsFromFiles(0), 1);
    const LaunchButton* b = f.state.model.buttonAt(0, 0);
    // The button points at the entry file itself and not at the program in its Exec line; just the
    // name and the icon are taken out of the entry.
    EXPECT_EQ(b->target(), entry);
    EXPECT_EQ(b->popupText(), "Picture Viewer");
    EXPECT_EQ(b->iconFile(), f.icon);
    EXPECT_EQ(b->buttonText(), "Picture\\nViewer");
    EXPECT_TRUE(b->isDesktopEntry());
}

// An entry's Name is the text as its makers spell it, not a file name to
// capitalise and cut; an entry without one has its file's title.
TEST(AddButtonsFromFiles, ADesktopEntrysNameIsItsTextAsItStands) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    // The limit of 9 letters and the change of capitals don't apply here. The name is only parted
    // at its first blank, so GNU Image Manipulation Program keeps all of its rest on the second
    // line. With an empty Name the file's title htop is used, and as a file name it does get its
    // capital: Htop.
    struct Case {
        const char* file;
        const char* name;
        const char* text;
    } cases[] = {
        {"debian-xterm.desktop", "XTerm", "XTerm"},
        {"mpv.desktop", "mpv Media Player", "mpv\\nMedia Player"},
        {"calc.desktop", "LibreOffice Calc", "LibreOffice\\nCalc"},
        {"gimp.desktop", "GNU Image Manipulation Program", "GNU\\nImage Manipulation Program"},
        {"sysmon.desktop", "SystemMonitor", "SystemMonitor"},
        {"htop.desktop", "", "Htop"},
    };
    for (const Case& c : cases) {
        AddingFixture f;
        const std::string entry = f.dir.write(
            std::string("apps/") + c.file,
            std::string("[Desktop Entry]\nType=Application\nName=") + c.name + "\nExec=x\n");
        f.ui.fileChoices.push_back({{entry}, 1});
        ASSERT_EQ(f.adding.addButtonsFromFiles(0), 1) << c.file;
        EXPECT_EQ(f.state.model.buttonAt(0, 0)->buttonText(), c.text) << c.file;
        // Dropped, the same.
        EXPECT_TRUE(f.adding.addDroppedFile(entry, 1, false).handled) << c.file;
        EXPECT_EQ(f.state.model.buttonAt(0, 1)->buttonText(), c.text) << c.file;
    }
}

TEST(AddButtonsFromFiles, EachButtonGoesToTheIconsFolderHook) {
    AddingFixture f;
    std::vector<int> consolidated;
    // The hook is called once for each button, with the category and the slot the button went to.
    // Both files go in from slot 2 on, so 2 and 3 are expected in that order.
    f.adding.consolidateButtonIcon = [&](int category, int slot) {
        EXPECT_EQ(category, 0);
        consolidated.push_back(slot);
    };
    f.ui.fileChoices.push_back({{f.dir.write("a.txt", "x"), f.dir.write("b.txt", "x")}, 1});
    f.adding.addButtonsFromFiles(2);
    EXPECT_EQ(consolidated, (std::vector<int>{2, 3}));
}

TEST(AddFolderButton, AddsTheFolderMaximizedWithItsNameAsText) {
    AddingFixture f;
    const std::string folder = f.dir.makeFolder("Holiday Photos");
    // An empty optional is a cancelled box: nothing is added and no change is recorded.
    f.ui.folders.push_back(std::nullopt);
    EXPECT_FALSE(f.adding.addFolderButton(3));
    EXPECT_TRUE(f.state.undoLog.empty());
    ASSERT_EQ(f.ui.folderBoxes.size(), 1u);
    EXPECT_EQ(f.ui.folderBoxes[0].title, "Select a Folder for the Button");

    f.ui.folders.push_back(folder);
    EXPECT_TRUE(f.adding.addFolderButton(3));
    const LaunchButton* b = f.state.model.buttonAt(0, 3);
    EXPECT_TRUE(b->isFolder());
    EXPECT_EQ(b->popupText(), folder);
    EXPECT_EQ(b->openMode(), 2);
    EXPECT_EQ(b->buttonText(), "Holiday\\nPhotos");
    EXPECT_EQ(f.changes(), Names{"Add Folder via Folder Selection Dialog @3: add3"});
    // The sound for the box comes before the answer is known, so the cancelled try has played it
    // too. Add is heard only for the folder that became a button.
    EXPECT_EQ(f.playedNames(),
              (Names{"Open File Selection Box", "Open File Selection Box", "Add"}));
    EXPECT_TRUE(f.state.model.modified());
}

TEST(AddFolderButton, ADriveRootIsNamedAsADrive) {
    AddingFixture f;
    const std::string stick = f.dir.makeFolder("media/STICK");
    // The mount points are given by the test, so the result doesn't depend on what is mounted on
    // the machine that runs it.
    f.adding.mountPoints = [] { return Names{"/"}; };
    f.ui.folders.push_back(std::string("/"));
    EXPECT_TRUE(f.adding.addFolderButton(0));
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->popupText(), "Drive /");
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->openMode(), 2);
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->buttonText(), "");

    // A folder of that name that is no mount point is a folder.
    f.ui.folders.push_back(stick);
    EXPECT_TRUE(f.adding.addFolderButton(1));
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->popupText(), stick);
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->buttonText(), "Stick");
}

TEST(AddInternetAddressButton, AsksForTheAddressAndAddsIt) {
    AddingFixture f;
    // The three answers are used in turn: a cancelled box, an empty address and a real one. The
    // first two end alike, without a button, a change or a sound.
    f.ui.values = {std::nullopt, std::string(), std::string("https://example.org/news")};
    EXPECT_FALSE(f.adding.addInternetAddressButton(5));
    EXPECT_FALSE(f.adding.addInternetAddressButton(5));
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_TRUE(f.playedNames().empty());
    ASSERT_EQ(f.ui.valueInputs.size(), 2u);
    const ValueInput& input = f.ui.valueInputs[0];
    EXPECT_EQ(input.title, "Button to Internet Site");
    EXPECT_EQ(input.message, "Please enter the Internet address that you want to go to when "
                             "the button is pressed.");
    EXPECT_EQ(input.label, "Address");
    EXPECT_EQ(input.okText, "Create");

    EXPECT_TRUE(f.adding.addInternetAddressButton(5));
    const LaunchButton* b = f.state.model.buttonAt(0, 5);
    EXPECT_TRUE(b->isUrl());
    EXPECT_EQ(b->target(), "https://example.org/news");
    EXPECT_EQ(b->buttonText(), "");
    EXPECT_EQ(b->openMode(), 1);
    EXPECT_EQ(b->icon().builtIn, BuiltInIcon::InternetAddress);
    EXPECT_EQ(f.changes(), Names{"Add Button for Internet Address @5: add5"});
    // Unlike the file and folder boxes, the address box opens without a sound.
    EXPECT_EQ(f.playedNames(), Names{"Add"});
    // Named by its address wherever its name shows: the tip, the favorites,
    // the change the Undo Changes dialog shows.
    EXPECT_EQ(b->popupText(), "https://example.org/news");
    EXPECT_EQ(f.state.undoLog.newest()->savedText, "https://example.org/news");
}

TEST(FirstEmptySlot, AFullCategoryIsReported) {
    AddingFixture f;
    f.fill(0, 0, "AB.D");
    EXPECT_EQ(f.adding.firstEmptySlotOrReport(), 2);
    EXPECT_TRUE(f.ui.shown.empty());
    // All 100 slots of the category are filled now, so there is no slot to return and the empty
    // optional goes with the message.
    f.fill(0, 0, std::string(100, 'A'));
    EXPECT_EQ(f.adding.firstEmptySlotOrReport(), std::nullopt);
    // This text ends without a full stop, while the one after a drop in a full category, checked
    // further down, has one. The comparison is exact, so the two must not be merged without
    // changing a test.
    EXPECT_EQ(f.lastMessage().text, "All buttons are in use in the current category");
    EXPECT_EQ(f.lastMessage().caption, "Category is Full");
    EXPECT_EQ(f.lastMessage().icon, MessageIcon::Stop);
    EXPECT_TRUE(f.ui.shown.back().modalFlagSet);
}

TEST(AddDroppedFile, GoesToTheSlotUnderThePointOrTheFirstEmptyOne) {
    struct Case {
        const char* why;
        // -1 is a drop over no button, which goes to the first empty slot, here 2. A drop on an
        // empty slot stays where it fell: 6 is used although 2 is free as well.
        int dropSlot;
        int addedAt;
    } cases[] = {{"an empty slot, with a lower one empty", 6, 6}, {"over no button", -1, 2}};
    for (const Case& c : cases) {
        AddingFixture f;
        f.fill(0, 0, "AB.D");
        const std::string file = f.dir.write("docs/NOTEPAD.txt", "x");
        const ButtonAdding::DropResult result = f.adding.addDroppedFile(file, c.dropSlot, false);
        EXPECT_TRUE(result.handled) << c.why;
        EXPECT_EQ(result.addedAt, c.addedAt) << c.why;
        const LaunchButton* b = f.state.model.buttonAt(0, c.addedAt);
        ASSERT_TRUE(b) << c.why;
        EXPECT_EQ(b->target(), file);
        EXPECT_EQ(b->buttonText(), "Notepad");
        EXPECT_EQ(b->openMode(), 1);
        EXPECT_EQ(f.changes(), Names{"Add Button via Drag-and-Drop @" + std::to_string(c.addedAt) +
                                     ": add" + std::to_string(c.addedAt)});
        EXPECT_EQ(f.playedNames(), Names{"Add"});
        EXPECT_EQ(f.events.categoriesShown, 1);
        EXPECT_TRUE(f.state.model.modified());
        EXPECT_TRUE(f.ui.shown.empty());
    }
}

TEST(AddDroppedFile, OnAnOccupiedButtonAsksForTheFirstEmptyOne) {
    struct Case {
        MessageResult answer;
        bool handled;
        const char* row;
    } cases[] = {{MessageResult::Yes, true, "ABND"}, {MessageResult::No, false, "AB.D"}};
    for (const Case& c : cases) {
        AddingFixture f;
        f.fill(0, 0, "AB.D");
        // A document button, which opens nothing dropped on it.
        f.state.model.newButtonInSlot(f.services, 0, 1, "B", f.dir.write("b.txt", "x"), {}, 0, 1);
        f.ui.answers.push_back(c.answer);
        const auto result = f.adding.addDroppedFile(f.dir.write("NOTEPAD.txt", "x"), 1, false);
        // Declined, the drop counts as not handled and leaves neither a button nor a change
        // behind.
        EXPECT_EQ(result.handled, c.handled);
        EXPECT_EQ(f.row(0, 0, 3), c.row);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        const Message& m = f.lastMessage();
        EXPECT_EQ(m.text, "The button on which you dropped the file is occupied.\r\n\r\n"
                          "Would you like the file placed on the first empty button?");
        EXPECT_EQ(m.caption, "Drop onto First Empty Button?");
        EXPECT_EQ(m.buttons, MessageButtons::YesNo);
        EXPECT_EQ(m.icon, MessageIcon::Question);
        EXPECT_EQ(f.state.undoLog.size(), c.handled ? 1 : 0);
    }
}

TEST(AddDroppedFile, OnADocumentInAFullCategoryReportsItFull) {
    AddingFixture f;
    const std::string document = f.dir.write("d.txt", "x");
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        f.state.model.newButtonInSlot(f.services, 0, slot, "D", document, {}, 0, 1);
    }
    // Filling the slots may have marked the model, so it is set back here; the last check can then
    // tell that the drop itself changed nothing.
    f.state.model.setModified(false);
    const auto result = f.adding.addDroppedFile(f.dir.write("new.txt", "x"), 4, false);
    // With no empty slot to offer, the question is skipped and the message that the category is
    // full takes its place.
    EXPECT_FALSE(result.handled);
    EXPECT_EQ(f.lastMessage().text, "All buttons are in use in the current category.");
    EXPECT_EQ(f.lastMessage().caption, "Category is Full");
    EXPECT_EQ(f.lastMessage().icon, MessageIcon::Stop);
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_FALSE(f.state.model.modified());
}

TEST(AddDroppedFile, OnAnApplicationOpensTheFileWithIt) {
    AddingFixture f;
    f.fill(0, 0, "AB.D"); // programs, test::shellProgram
    f.state.model.buttonAt(0, 1)->setParameters("-x");
    const std::string file = f.dir.write("letter.txt", "x");
    const auto opened = f.adding.addDroppedFile(file, 1, false);
    EXPECT_TRUE(opened.handled);
    EXPECT_EQ(opened.addedAt, std::nullopt);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, test::shellProgram);
    // The dropped file goes before the button's own parameters.
    EXPECT_EQ(f.shell.opened[0].arguments, (Names{file, "-x"}));
    EXPECT_EQ(f.row(0, 0, 3), "AB.D");
    EXPECT_TRUE(f.state.undoLog.empty());

    // When the program does not start, the file is offered a slot instead.
    f.shell.answer = OpenResult::FileNotFound;
    f.ui.answers.push_back(MessageResult::Yes);
    const auto placed = f.adding.addDroppedFile(file, 1, false);
    EXPECT_TRUE(placed.handled);
    EXPECT_EQ(placed.addedAt, 2);
    EXPECT_EQ(f.ui.shown.back().message.caption, "Drop onto First Empty Button?");
}

TEST(AddDroppedFile, AnInternetShortcutBecomesAnAddressButton) {
    AddingFixture f;
    const std::string shortcut =
        f.dir.write("News Site.url", "[InternetShortcut]\r\nURL=https://example.org/\r\n");
    const auto result = f.adding.addDroppedFile(shortcut, 0, false);
    EXPECT_TRUE(result.handled);
    const LaunchButton* b = f.state.model.buttonAt(0, 0);
    EXPECT_TRUE(b->isUrl());
    // The target is the address read from the URL line, without its line end, and not the path of
    // the shortcut file.
    EXPECT_EQ(b->target(), "https://example.org/");
    EXPECT_EQ(b->buttonText(), "") << "no default text for an address";
    EXPECT_EQ(f.changes(), Names{"Add Button via Drag-and-Drop @0: add0"});
}

TEST(AddDroppedFile, OnTheRolledUpWindowGoesToTheBackupOnly) {
    for (bool backups : {true, false}) {
        AddingFixture f;
        Names backedUp;
        // The hook takes the place of a real backup and notes the path it is given. With backups
        // turned off it must not be called, yet the drop still counts as handled, so it is not
        // tried in another way.
        f.adding.startFileBackup = [&](const std::string& path) { backedUp.push_back(path); };
        f.state.settings.FileBackupEnabled = backups;
        const std::string file = f.dir.write("report.txt", "x");
        const auto result = f.adding.addDroppedFile(file, 0, true);
        EXPECT_TRUE(result.handled);
        EXPECT_EQ(result.addedAt, std::nullopt);
        EXPECT_EQ(backedUp, backups ? Names{file} : Names{});
        EXPECT_TRUE(f.state.model.isSlotEmpty(0, 0));
        EXPECT_TRUE(f.state.undoLog.empty());
    }
}

// --- the commands ---

std::string configuration(int buttons) {
    // The file counts buttons from 1 and the model counts slots from 0, so BUTTON 1 is slot 0.
    // With 3 buttons the first empty slot of category One is 3, and with 100 there is none.
    // Category Two stays empty.
    std::string text = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nBUTTONS\r\n"
                       "CATEGORY One\r\n";
    for (int slot = 1; slot <= buttons; ++slot) {
        text += "BUTTON " + std::to_string(slot) + " /bin/sh\r\nend\r\n";
    }
    return text + "CATEGORY Two\r\n";
}

TEST(AddCommands, LeadTheButtonsMenu) {
    const std::vector<MenuItem> menu = mainMenu();
    const MenuItem& setup = menu[0];
    ASSERT_EQ(setup.submenu[0].text, "&Buttons");
    const std::vector<MenuItem>& items = setup.submenu[0].submenu;
    ASSERT_GE(items.size(), 4u);
    // The whole item is compared, so a changed shortcut, check mark or mnemonic letter fails here
    // and not just a changed command.
    EXPECT_EQ(items[0], (MenuItem{command::addApplication,
                                  "Add &Application or Document...",
                                  "Ctrl+A",
                                  false,
                                  MenuList::None,
                                  {}}));
    EXPECT_EQ(items[1], (MenuItem{command::addInternetAddress,
                                  "Add &Internet Address...",
                                  "",
                                  false,
                                  MenuList::None,
                                  {}}));
    EXPECT_EQ(
        items[2],
        (MenuItem{command::addFolder, "Add &Folder...", "Ctrl+F", false, MenuList::None, {}}));
    EXPECT_EQ(items[3].text, "Add Special Buttons");
    EXPECT_EQ(items[4].text, "&View Apps In");
}

TEST(AddCommands, AreEnabledWithAnEmptySlotAndNoEditPending) {
    struct Case {
        int buttons;
        bool pending;
        // A pending edit turns all three off. A full category turns off files and folders but not
        // the address, whose command opens no box then and reports the full category itself.
        bool files; // and folders
        bool address;
    } cases[] = {{3, false, true, true}, {3, true, false, false}, {100, false, false, true}};
    for (const Case& c : cases) {
        test::ControllerFixture f;
        f.start(configuration(c.buttons));
        if (c.pending) {
            // Any pending edit would do for this; a move of the button in slot 0 is simply one
            // that the loaded configuration allows.
            f.controller.setPendingEdit({EditMode::Move, 0, f.state().model.buttonAt(0, 0), 0});
        }
        const auto on = [&](int id) { return f.controller.enabled(id, MenuPlace::MenuBar); };
        EXPECT_EQ(on(command::addApplication), c.files) << c.buttons << c.pending;
        EXPECT_EQ(on(command::addFolder), c.files) << c.buttons << c.pending;
        EXPECT_EQ(on(command::addInternetAddress), c.address) << c.buttons << c.pending;
    }
}

TEST(AddCommands, TheSetupMenuAddsAtTheFirstEmptySlot) {
    test::ControllerFixture f;
    f.start(configuration(3));
    // At 0 a new button doesn't become the context slot, as the test of the context slot below
    // shows, so the three commands differ only in what they add.
    f.state().settings.TextOnButtons = 0;
    f.ui.values.push_back(std::string("https://example.org"));
    f.controller.execute(command::addInternetAddress);
    // Slots 0 to 2 are loaded, so the address goes to 3. Each later command looks for the first
    // empty slot again and finds 4, then 5.
    EXPECT_TRUE(f.state().model.buttonAt(0, 3)->isUrl());
    f.ui.folders.push_back(f.dir.makeFolder("Music"));
    f.controller.execute(command::addFolder);
    EXPECT_TRUE(f.state().model.buttonAt(0, 4)->isFolder());
    f.ui.fileChoices.push_back({{f.dir.write("a.txt", "x")}, 1});
    f.controller.execute(command::addApplication);
    EXPECT_TRUE(f.state().model.buttonAt(0, 5)->isDocument());
    EXPECT_EQ(f.state().undoLog.size(), 3);

    // Full: the address command says so, and asks for nothing.
    test::ControllerFixture full;
    full.start(configuration(100));
    full.controller.execute(command::addInternetAddress);
    ASSERT_EQ(full.ui.shown.size(), 1u);
    EXPECT_EQ(full.ui.shown[0].message.text, "All buttons are in use in the current category");
    // The check for room comes before the box, so the user doesn't type an address that has
    // nowhere to go.
    EXPECT_TRUE(full.ui.valueInputs.empty());
}

TEST(AddCommands, TheEmptySlotMenuAndAClickAddAtTheirSlot) {
    test::ControllerFixture f;
    f.start(configuration(3));
    // The right click sets the context slot, and the slot commands add there even though slot 3 is
    // the first empty one. It has to come before each command.
    f.controller.slotRightClicked(7);
    f.ui.values.push_back(std::string("https://example.org"));
    f.controller.execute(command::slotAddInternetAddress);
    EXPECT_TRUE(f.state().model.buttonAt(0, 7)->isUrl());
    f.controller.slotRightClicked(8);
    f.ui.folders.push_back(f.dir.makeFolder("Music"));
    f.controller.execute(command::slotAddFolder);
    EXPECT_TRUE(f.state().model.buttonAt(0, 8)->isFolder());
    f.controller.slotRightClicked(9);
    f.ui.fileChoices.push_back({{f.dir.write("a.txt", "x")}, 1});
    f.controller.execute(command::slotAddApplication);
    EXPECT_TRUE(f.state().model.buttonAt(0, 9)->isDocument());

    // A click on an empty slot opens the file box for it.
    f.ui.fileChoices.push_back({{f.dir.write("b.txt", "x"), f.dir.write("c.txt", "x")}, 1});
    f.controller.slotClicked(20);
    // One box came from the command for slot 9 and one from this click. The click's two files fill
    // slot 20 and the one after it.
    EXPECT_EQ(f.ui.fileBoxes.size(), 2u);
    EXPECT_EQ(f.state().model.buttonAt(0, 20)->target(), f.dir.file("b.txt"));
    EXPECT_EQ(f.state().model.buttonAt(0, 21)->target(), f.dir.file("c.txt"));
    // An occupied one launches.
    f.controller.slotClicked(0);
    // Still two boxes: a click on a taken slot goes to the shell instead.
    EXPECT_EQ(f.ui.fileBoxes.size(), 2u);
    EXPECT_EQ(f.shell.opened.size(), 1u);
}

TEST(AddCommands, OneNewButtonBecomesTheContextSlotForItsText) {
    // The context slot is 30 from the right click. It moves to the new button in slot 3 only when
    // the setting is 2 and a single file was chosen. Two files, or the setting 0, leave it at 30.
    struct Case {
        int textOnButtons;
        int files;
        int contextSlot;
    } cases[] = {{2, 1, 3}, {2, 2, 30}, {0, 1, 30}};
    for (const Case& c : cases) {
        test::ControllerFixture f;
        f.start(configuration(3));
        f.state().settings.TextOnButtons = c.textOnButtons;
        f.controller.slotRightClicked(30);
        Names chosen;
        for (int k = 0; k < c.files; ++k) {
            chosen.push_back(f.dir.write("f" + std::to_string(k) + ".txt", "x"));
        }
        f.ui.fileChoices.push_back({chosen, 1});
        f.controller.execute(command::addApplication);
        EXPECT_EQ(f.controller.contextSlot(), c.contextSlot) << c.textOnButtons << c.files;
    }
}

TEST(AddCommands, TheWindowsFolderCommandOpensTheBoxThere) {
    test::ControllerFixture f;
    f.shell.folders[SpecialFolder::SystemApplications] = f.dir.makeFolder("applications");
    f.start(configuration(3));
    // Remembered values that the command has to pass over: the box must open in the applications
    // folder with filter 1, not in /opt with filter 4. The button still goes to the first empty
    // slot, 3.
    f.state().fileDialogs.place(0) = {4, "/opt"};
    f.ui.fileChoices.push_back({{f.dir.write("applications/a.desktop", "x")}, 1});
    f.controller.execute(command::viewWindowsFolder);
    ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
    EXPECT_EQ(f.ui.fileBoxes[0].startFolder, f.dir.file("applications"));
    EXPECT_EQ(f.ui.fileBoxes[0].filterIndex, 1);
    EXPECT_FALSE(f.state().model.isSlotEmpty(0, 3));
}

TEST(AddCommands, ADropReachesTheAdding) {
    test::ControllerFixture f;
    f.start(configuration(3));
    f.controller.fileDropped(f.dir.write("a.txt", "x"), 10, false);
    EXPECT_FALSE(f.state().model.isSlotEmpty(0, 10));
    // The last argument says that the window is rolled up. Such a drop adds no button, even over
    // an empty slot.
    f.controller.fileDropped(f.dir.write("b.txt", "x"), 11, true);
    EXPECT_TRUE(f.state().model.isSlotEmpty(0, 11));
}

} // namespace
} // namespace tarvo
