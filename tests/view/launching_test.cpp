/*
 * Runs the launcher over a fake shell, fake message boxes and a recording sound player, and checks
 * what a launch asks of the shell, what the user is told and what is recorded on the button. A
 * typical test adds buttons to category 0, sets the answer the shell will give, launches, and then
 * reads the shell's opens, the captions, the sounds and the button's usage. Those lists grow as a
 * test goes on, so an expected size counts the earlier launches too unless the list was cleared.
 * The desktop entry tests work in a folder that is the whole PATH and skip themselves where the
 * platform has no such entries.
 */
#include "app/startup.hpp"
#include "support/fake_window.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"
#include "view/launching.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ScopedVariable;
using Intent = test::FakeShell::Intent;
using Words = std::vector<std::string>;

// The launcher with the real sound routine, over a player that keeps the
// files it was given: every action's default sound is in the program folder.
struct LaunchFixture : test::Fixture {
    // The order of these members matters. The sound routine takes the player's address and the
    // launcher takes the sound routine, so each must be declared after what it uses; state,
    // services and dir come from the base and are ready before them.
    test::RecordingPlayer player;
    ActionSounds actionSounds{state, &player};
    Launcher launcher{state, services, actionSounds};
    // A reference to the player's own list, not a copy: it shows each sound as it is played, and
    // clearing player.played empties it as well.
    const std::vector<std::string>& sounds = player.played;

    LaunchFixture() {
        for (const ActionSoundDefault& d : actionSoundDefaults) {
            dir.write(std::string(d.fileName), "RIFF");
        }
        state.sounds.reset(state.programFolder);
        // With -1 the category goes to the end. This one becomes number 0, where add() puts its
        // buttons, and the one OpenMenuCommands adds in the same way becomes number 1.
        state.model.newCategory(-1, "Main");
    }
    // The sound file of an action.
    std::string soundOf(std::string_view action) const {
        return state.sounds.row(state.sounds.find(action)).currentFile;
    }
    // The open mode decides how the window is shown: in the tests below 2 starts a program
    // maximized and 3 opens a folder minimized. The button lives in the model's slot, so callers
    // use the pointer without deleting it.
    LaunchButton* add(int slot, const std::string& popup, const std::string& target,
                      int openMode = 1) {
        return state.model.newButtonInSlot(services, 0, slot, popup, target, {}, 0, openMode);
    }
};

TEST(Launching, StartsAProgramInItsFolderAndRecordsTheLaunch) {
    LaunchFixture f;
    const std::string tool = f.dir.write("tools/tool.exe", "MZ");
    LaunchButton* b = f.add(0, "Tool", tool, 2);
    b->setParameters("-x \"a b\"");
    // Setting up the button may itself have changed the model, so the flag is cleared here; when
    // it is true further down, the launches did it.
    f.state.model.setModified(false);
    const fs::path ownFolder = fs::current_path();

    // Pressed twice to show that usage adds up per start: two opens, two sounds and a launch count
    // of 2.
    EXPECT_TRUE(f.launcher.pressCheck(0));
    EXPECT_TRUE(f.launcher.pressCheck(0));
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[0].intent, Intent::Program);
    EXPECT_EQ(f.shell.opened[0].target, tool);
    // The double quotes hold a word together and are then dropped, so -x "a b" becomes two
    // arguments, not three.
    EXPECT_EQ(f.shell.opened[0].arguments, (Words{"-x", "a b"}));
    // No folder was set on the button, so the program starts in the folder that holds it.
    EXPECT_EQ(f.shell.opened[0].directory, f.dir.file("tools"));
    EXPECT_EQ(f.shell.opened[0].show, ShowCommand::Maximized);
    EXPECT_EQ(b->launchCount(), 2);
    // A fixed day can be expected because the date comes from the fixture and not from the
    // computer's clock.
    EXPECT_EQ(b->lastLaunchDate(), "12/18/2026");
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.sounds.size(), 2u);
    EXPECT_EQ(fs::current_path(), ownFolder); // a launch never moves the program

    // A folder set on the button goes before the program's own. The launch below also shows that a
    // scheduled start follows the same rule, with the category and slot given outright.
    b->setDirectory(f.dir.path());
    f.launcher.launch(0, 0, LaunchOrigin::Schedule);
    EXPECT_EQ(f.shell.opened.back().directory, f.dir.path());
}

TEST(Launching, EachKindOpensItsOwnWay) {
    LaunchFixture f;
    const std::string doc = f.dir.write("letter.odt", "x");
    const std::string folder = f.dir.makeFolder("Photos");
    // Both this document and the folder after it have open mode 3, but only the folder obeys it:
    // the document is still shown maximized.
    f.add(0, "Letter", doc, 3);
    f.add(1, "Photos", folder, 3);
    // The "x" is just a filler; setUrlTarget() is what makes this button an address.
    LaunchButton* site = f.add(2, "Site", "x");
    site->setUrlTarget("https://example.org/");
    // The name decides here and not the target. Although the button points at an ordinary document
    // and its name is in lower case, the press opens the shell's own folder, which is kept in
    // shellFolders. That is why four presses give three entries in opened.
    f.add(3, "control panel", doc);

    for (int slot : {0, 1, 2, 3}) {
        f.launcher.pressCheck(slot);
    }
    ASSERT_EQ(f.shell.opened.size(), 3u);
    EXPECT_EQ(f.shell.opened[0].intent, Intent::Document);
    EXPECT_EQ(f.shell.opened[0].show, ShowCommand::Maximized); // documents always
    EXPECT_EQ(f.shell.opened[1].intent, Intent::Document);
    EXPECT_EQ(f.shell.opened[1].show, ShowCommand::Minimized);
    EXPECT_EQ(f.shell.opened[2].intent, Intent::Address);
    EXPECT_EQ(f.shell.opened[2].target, "https://example.org/");
    EXPECT_EQ(site->launchCount(), 0); // addresses keep no usage
    EXPECT_EQ(f.shell.shellFolders, std::vector<ShellFolder>{ShellFolder::ControlPanel});
    EXPECT_EQ(f.state.model.buttonAt(0, 3)->launchCount(), 1);
    EXPECT_EQ(f.sounds.size(), 3u); // no sound for the address
}

// Every failure is told; a scheduled launch's box says it was one.
TEST(Launching, FailuresAreToldWithTheirCause) {
    struct Case {
        OpenResult result;
        const char* text;
    } cases[] = {{OpenResult::FileNotFound, "Unable to Find the File:"},
                 {OpenResult::PathNotFound, "Unable to Find the Path:"},
                 {OpenResult::NotExecutable, "Invalid \".exe\" Format for File:"}};
    for (const Case& c : cases) {
        // A new fixture for each row, so that the captions and the launch count start from
        // nothing.
        LaunchFixture f;
        const std::string tool = f.dir.write("tool.exe", "MZ");
        LaunchButton* b = f.add(0, "Tool", tool);
        f.shell.answer = c.result;
        // The same button fails once by schedule and once by a press. The two boxes may differ in
        // their caption alone: the text, with the cause and the target, is the same.
        f.launcher.launch(0, 0, LaunchOrigin::Schedule);
        f.launcher.pressCheck(0);
        ASSERT_EQ(f.captions(),
                  (std::vector<std::string>{"Scheduled Launch Failed", "Launch Failed"}))
            << c.text;
        for (const auto& shown : f.ui.shown) {
            EXPECT_EQ(shown.message.text, std::string(c.text) + "\r\n\r\n" + tool);
        }
        EXPECT_EQ(b->launchCount(), 0);
    }

    // A drive's failure counts as success; a missing target is a bad button.
    LaunchFixture f;
    f.add(0, "Drive", "C:");
    f.add(1, "Gone", f.dir.file("gone.exe"));
    // This answer is for the drive only. The missing file is noticed without asking the shell,
    // which is why opened still has one entry after both presses.
    f.shell.answer = OpenResult::PathNotFound;
    EXPECT_TRUE(f.launcher.pressCheck(0));
    EXPECT_TRUE(f.ui.shown.empty());
    // False means that the button itself is bad. A launch the shell refuses still gives true, as
    // the failing presses in OnlyALaunchThatStartedCountsAsUsed show.
    EXPECT_FALSE(f.launcher.pressCheck(1));
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Bad Button"});
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    EXPECT_EQ(f.shell.opened.size(), 1u);
    // A schedule meets the same missing file but reports it under its own caption, again without
    // asking the shell.
    f.launcher.launch(0, 1, LaunchOrigin::Schedule);
    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Bad Button", "Scheduled Launch Failed"}));
    EXPECT_EQ(f.shell.opened.size(), 1u);

    // A second fixture, because the first has boxes in its list already. An address that fails has
    // a caption of its own instead of "Launch Failed".
    LaunchFixture g;
    LaunchButton* site = g.add(0, "Site", "x");
    site->setUrlTarget("https://nowhere.example/");
    g.shell.answer = OpenResult::NoAssociation;
    g.launcher.pressCheck(0);
    EXPECT_EQ(g.captions(), std::vector<std::string>{"Can't Connect to Internet Address"});
}

TEST(Launching, OpensADroppedFileWithAnApplication) {
    LaunchFixture f;
    const std::string tool = f.dir.write("bin/tool.exe", "MZ");
    const std::string doc = f.dir.write("docs/a b.txt", "x");
    LaunchButton* b = f.add(0, "Tool", tool);
    f.add(1, "Doc", doc);

    // The dropped path holds a blank and must still arrive as one argument. The working folder is
    // that of the program, not that of the dropped document.
    EXPECT_TRUE(f.launcher.openWith(0, 0, doc));
    EXPECT_EQ(f.shell.opened.back().intent, Intent::Program);
    EXPECT_EQ(f.shell.opened.back().arguments, Words{doc});
    EXPECT_EQ(f.shell.opened.back().directory, f.dir.file("bin"));
    b->setParameters("-x \"y z\"");
    EXPECT_TRUE(f.launcher.openWith(0, 0, "/tmp/plain.txt"));
    // The dropped file comes first and the button's own parameters follow it, split into words as
    // for a press.
    EXPECT_EQ(f.shell.opened.back().arguments, (Words{"/tmp/plain.txt", "-x", "y z"}));
    EXPECT_EQ(b->launchCount(), 2);

    // A refusal and a failed start look alike from here on: the result is false, no box is shown
    // and the count stays at 2. The result is therefore the caller's only sign that the file was
    // not opened.
    EXPECT_FALSE(f.launcher.openWith(0, 1, "/tmp/x")); // not an application
    EXPECT_FALSE(f.launcher.openWith(0, 5, "/tmp/x")); // empty slot
    f.shell.answer = OpenResult::FileNotFound;
    EXPECT_FALSE(f.launcher.openWith(0, 0, "/tmp/x"));
    EXPECT_EQ(b->launchCount(), 2);
    EXPECT_TRUE(f.ui.shown.empty());
}

// Desktop entries and the programs they run, in a folder that is the whole
// PATH, with no terminal chosen, for a user whose home folder is here too.
struct EntryFixture : LaunchFixture {
    // These run from top to bottom. The folder is made before the viewer is written into it, and
    // the strings exist before their c_str() goes to the variables. Members are destroyed in
    // reverse order, so the variables also go before the strings they were set from.
    std::string bin = dir.makeFolder("bin");
    std::string viewer = program("bin/viewer");
    std::string home = dir.makeFolder("home");
    ScopedVariable path{"PATH", bin.c_str()};
    ScopedVariable terminal{"TERMINAL", nullptr};
    ScopedVariable homeFolder{"HOME", home.c_str()};

    // The name can be changed to suit the platform, so callers keep the path returned here and not
    // the name they passed. The owner's permissions make the file executable, so that it can be
    // found as a program. It is never run, as the shell only records what it is asked to open.
    std::string program(const std::string& name) {
        const std::string file = dir.write(test::programName(name), "#!/bin/sh\n");
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
    // The slot number is part of the file name, so entries in different slots do not overwrite
    // each other. The keys are put after the Name line as they stand, so each key but the last
    // needs its own line end. There is no Type in the heading, which leaves a test free to give
    // one.
    LaunchButton* entry(int slot, const std::string& keys, const std::string& parameters = {}) {
        const std::string file = dir.write("apps/entry" + std::to_string(slot) + ".desktop",
                                           "[Desktop Entry]\nName=Picture Viewer\n" + keys);
        LaunchButton* button = add(slot, "Viewer " + std::to_string(slot), file);
        button->setParameters(parameters);
        return button;
    }
};

TEST(Launching, ADesktopEntryRunsItsExecWithTheButtonsParametersAfter) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    EntryFixture f;
    const std::string work = f.dir.makeFolder("work");
    const std::string mine = f.dir.makeFolder("mine");
    // Blanks and quotes in the path check that a dropped file is put in as one finished argument
    // and is not split or unquoted again.
    const std::string dropped = "/tmp/a \"b\".txt";
    const std::string params = "-x \"y z\"";
    struct Case {
        std::string keys;
        // Null stands for a click; otherwise the row is run as a drop of this file.
        const std::string* dropped;
        std::string program;
        Words arguments;
        std::string directory;
        std::string buttonDirectory = {};
    };
    // A field code is replaced where it stands and the button's parameters go last: "viewer --new
    // %F" with a drop gives --new, the file, -x and y z. %i gives two words, --icon and the Icon
    // value, %c gives the entry's Name, and %k gives the path of the entry itself.
    const Case cases[] = {
        // The file codes take nothing on a click and the dropped file when
        // one is dropped; the program starts in the user's home folder.
        {"Exec=viewer --new %F\n", nullptr, f.viewer, {"--new", "-x", "y z"}, f.home},
        {"Exec=viewer --new %F\n", &dropped, f.viewer, {"--new", dropped, "-x", "y z"}, f.home},
        {"Exec=viewer --file=%u -v\n",
         &dropped,
         f.viewer,
         {"--file=" + dropped, "-v", "-x", "y z"},
         f.home},
        // Without a file code the dropped file follows the Exec's words.
        {"Exec=\"" + f.viewer + "\" -v\n",
         &dropped,
         f.viewer,
         {"-v", dropped, "-x", "y z"},
         f.home},
        {"Exec=viewer %i %c %k\nIcon=viewer-icon\n",
         nullptr,
         f.viewer,
         {"--icon", "viewer-icon", "Picture Viewer", "@entry", "-x", "y z"},
         f.home},
        // Path is the working folder, unless the button names its own.
        {"Exec=viewer\nPath=" + work + "\n", nullptr, f.viewer, {"-x", "y z"}, work},
        {"Exec=viewer\nPath=" + work + "\n", nullptr, f.viewer, {"-x", "y z"}, mine, mine},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Counting up before use gives each row its own slot, starting at 1, and with it a new
        // entry file and a button whose launch count starts at 0.
        LaunchButton* b = f.entry(++at, c.keys, params);
        ASSERT_TRUE(b->isDesktopEntry());
        b->setDirectory(c.buttonDirectory);
        // Emptied for each row, so that opened[0] below is this row's launch.
        f.shell.opened.clear();
        if (c.dropped) {
            EXPECT_TRUE(f.launcher.openWith(0, at, *c.dropped));
        } else {
            EXPECT_TRUE(f.launcher.pressCheck(at));
        }
        ASSERT_EQ(f.shell.opened.size(), 1u);
        const auto& opened = f.shell.opened[0];
        EXPECT_EQ(opened.intent, Intent::Program);
        EXPECT_EQ(opened.target, c.program);
        Words expected = c.arguments;
        // A row cannot name its entry's path, because the file is written only when the button is
        // made. The marker is swapped for the button's target here.
        std::replace(expected.begin(), expected.end(), std::string("@entry"), b->target());
        EXPECT_EQ(opened.arguments, expected);
        EXPECT_EQ(opened.directory, c.directory);
        EXPECT_EQ(b->launchCount(), 1);
    }
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(Launching, ATerminalEntryRunsInTheUsersTerminal) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    EntryFixture f;
    const std::string mine = f.program("bin/my-term");
    const std::string xterm = f.program("bin/xterm");
    LaunchButton* b = f.entry(0, "Exec=viewer %f\nTerminal=true\n", "-q");
    {
        // The choice is a bare name, so the launcher has to find it on PATH to arrive at the full
        // path in "mine". The block limits the choice to the first launch. The press after it runs
        // without one, and xterm is taken although my-term is still in the folder.
        const std::string chosen = "my-term";
        ScopedVariable terminal{"TERMINAL", chosen.c_str()};
        EXPECT_TRUE(f.launcher.openWith(0, 0, "/tmp/x"));
    }
    // Without a choice, the first well-known terminal found.
    EXPECT_TRUE(f.launcher.pressCheck(0));
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[0].target, mine);
    // The terminal gets -e and then the viewer and its arguments as separate words. The file
    // appears where %f stood; on the plain press further down it is simply absent.
    EXPECT_EQ(f.shell.opened[0].arguments, (Words{"-e", f.viewer, "/tmp/x", "-q"}));
    EXPECT_EQ(f.shell.opened[0].directory, f.home);
    EXPECT_EQ(f.shell.opened[1].target, xterm);
    EXPECT_EQ(f.shell.opened[1].arguments, (Words{"-e", f.viewer, "-q"}));
    EXPECT_EQ(b->launchCount(), 2);

    // With both gone, no terminal is left on the PATH. The press still gives true, but nothing
    // reaches the shell and the box names the entry file, not the viewer.
    fs::remove(mine);
    fs::remove(xterm);
    EXPECT_TRUE(f.launcher.pressCheck(0));
    EXPECT_EQ(f.shell.opened.size(), 2u);
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Launch Failed"});
    EXPECT_EQ(f.ui.shown[0].message.text,
              "Unable to Find a Terminal to Run the File:\r\n\r\n" + b->target());
}

TEST(Launching, AnEntryThatCannotRunSaysWhatIsMissing) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    EntryFixture f;
    const std::string gone = f.dir.file("gone");
    const std::string cannotRun = "Unable to Run the Desktop Entry:\r\n\r\n@\r\n\r\n";
    // What the entry file became after the button was made.
    const auto sparse4GiB = [](const std::string& file) {
        // Only the length is changed, so on file systems with sparse files this takes hardly any
        // space. The launcher has to refuse by size, since reading it all would take 4 GiB of
        // memory.
        fs::resize_file(file, std::uintmax_t{4} << 30);
    };
    // The device never comes to an end and reports no useful size, so a limit on the size would
    // not stop a reader. The entry must be refused because it is not a regular file.
    const auto linkToZero = [](const std::string& file) {
        fs::remove(file);
        fs::create_symlink("/dev/zero", file);
    };
#if !defined(_WIN32)
    // Opening a named pipe normally waits for a writer, and none comes here, so a launcher that
    // opened first and checked later would hang the test. A failed ASSERT_EQ returns from this
    // lambda only, which is why the lambda gives no result; the row carries on afterwards.
    const auto fifo = [](const std::string& file) {
        fs::remove(file);
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    };
#endif
    const struct {
        std::string keys;
        std::string text; // the message; "@" stands for the entry file
        std::function<void(const std::string&)> change = nullptr;
    } cases[] = {
        {"Exec=tarvo-no-such-program -x\n",
         "Unable to Find the File:\r\n\r\ntarvo-no-such-program"},
        {"Exec=viewer\nPath=" + gone + "\n", "Unable to Find the Path:\r\n\r\n" + gone},
        {"Name=No command\n",
         cannotRun + "It names no program to run: its Exec line is empty or missing."},
        {"Exec=\"\" -x\n",
         cannotRun + "It names no program to run: its Exec line is empty or missing."},
        {"Exec=viewer \"open\n",
         cannotRun + "Its Exec line opens a double quote and does not close it."},
        {"Exec=%f\n", cannotRun + "Its Exec line has a field code (such as %f) where the "
                                  "program's name belongs."},
        {"Exec=viewer\n",
         cannotRun + "The file is larger than a desktop entry can be (1 MiB), so it is not read.",
         sparse4GiB},
        {"Exec=viewer\n", cannotRun + "The file cannot be read: not a regular file.", linkToZero},
#if !defined(_WIN32)
        {"Exec=viewer\n", cannotRun + "The file cannot be read: not a regular file.", fifo},
#endif
    };
    int slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys + c.text);
        // Emptied for each row, because the check below expects exactly one box.
        f.ui.shown.clear();
        LaunchButton* b = f.entry(slot, c.keys);
        // The change comes after the button was made from a readable entry, so these rows show
        // that the file is looked at again at launch time.
        if (c.change) {
            c.change(b->target());
        }
        // The slot is raised after its use here, so the drop below has to say slot - 1 to reach
        // the same button.
        EXPECT_TRUE(f.launcher.pressCheck(slot++));
        std::string text = c.text;
        if (const std::size_t at = text.find('@'); at != std::string::npos) {
            text.replace(at, 1, b->target());
        }
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Launch Failed"});
        EXPECT_EQ(f.ui.shown[0].message.text, text);
        EXPECT_FALSE(f.launcher.openWith(0, slot - 1, "/tmp/x"));
    }
    // Checked once for all rows: neither the presses nor the drops got as far as the shell.
    EXPECT_TRUE(f.shell.opened.empty());
}

TEST(Launching, LinkAndOtherEntriesOpenAsTheyDidBefore) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    EntryFixture f;
    // The entry's Type decides. A link opens the address in its URL key, while a directory entry
    // is handed over as a document, with the entry file itself as the target.
    LaunchButton* link = f.entry(0, "Type=Link\nURL=https://example.org/docs\n");
    LaunchButton* menu = f.entry(1, "Type=Directory\n");
    EXPECT_TRUE(f.launcher.pressCheck(0));
    EXPECT_TRUE(f.launcher.pressCheck(1));
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[0].intent, Intent::Address);
    EXPECT_EQ(f.shell.opened[0].target, "https://example.org/docs");
    EXPECT_EQ(f.shell.opened[1].intent, Intent::Document);
    EXPECT_EQ(f.shell.opened[1].target, menu->target());
    // Neither opens a dropped file.
    EXPECT_FALSE(f.launcher.openWith(0, 0, "/tmp/x"));
    EXPECT_FALSE(f.launcher.openWith(0, 1, "/tmp/x"));
    EXPECT_EQ(f.shell.opened.size(), 2u);
    // A button that is itself an address keeps no usage, but this one targets an entry file that
    // leads to an address, and its launch is counted.
    EXPECT_EQ(link->launchCount(), 1);
}

// Every way into a launch: one that did not start leaves the usage and the
// modified flag alone, and keeps its sound; one that started counts once.
TEST(Launching, OnlyALaunchThatStartedCountsAsUsed) {
    // A row makes its button, then launches it twice by the same path, first with a shell that
    // refuses and then with one that starts it. The number of sounds is checked after the refusal:
    // 1 where the sound is played even so, 0 for a dropped file and a favorites item.
    struct Case {
        const char* path;
        std::function<LaunchButton*(EntryFixture&)> button;
        std::function<void(EntryFixture&, LaunchButton&)> launch;
        std::size_t soundsOnFailure;
    };
    // Gives back a maker instead of a button, because every row has its own fixture and the target
    // must be written in that fixture's folder. The maker copies what it captures, since it is
    // called long after inSlot() has returned.
    const auto inSlot = [](const char* popup,
                           const std::function<std::string(EntryFixture&)>& target) {
        return [=](EntryFixture& f) { return f.add(0, popup, target(f)); };
    };
    const auto tool = [](EntryFixture& f) { return f.program("tools/tool"); };
    const auto press = [](EntryFixture& f, LaunchButton&) {
        EXPECT_TRUE(f.launcher.pressCheck(0));
    };
    // A favorites item sits in no slot of the model, so it is held here while the row passes round
    // a plain pointer to it. It must be declared before the table, whose lambda refers to it.
    std::unique_ptr<LaunchButton> item;
    const Case cases[] = {
        {"program", inSlot("Tool", tool), press, 1},
        {"document", inSlot("Letter", [](EntryFixture& f) { return f.dir.write("a.txt", "x"); }),
         press, 1},
        {"folder", inSlot("Photos", [](EntryFixture& f) { return f.dir.makeFolder("Photos"); }),
         press, 1},
        {"drive", inSlot("Drive", [](EntryFixture&) { return std::string("C:"); }), press, 1},
        {"shell folder",
         inSlot("Printers", [](EntryFixture& f) { return f.dir.makeFolder("Printers"); }), press,
         1},
        {"desktop entry", [](EntryFixture& f) { return f.entry(0, "Exec=viewer\n"); }, press, 1},
        {"open with", inSlot("Tool", tool),
         [](EntryFixture& f, LaunchButton&) { f.launcher.openWith(0, 0, "/tmp/x"); }, 0},
        {"scheduled", inSlot("Tool", tool),
         [](EntryFixture& f, LaunchButton&) { f.launcher.launch(0, 0, LaunchOrigin::Schedule); },
         1},
        {"favorites item",
         [&](EntryFixture& f) {
             item = LaunchButton::createFavoritesItem(f.services, "Tool", tool(f), 1);
             return item.get();
         },
         [](EntryFixture& f, LaunchButton& b) { f.launcher.launchItem(b); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (!desktop::entriesHere && std::string_view(c.path) == "desktop entry") {
            continue;
        }
        EntryFixture f;
        LaunchButton* b = c.button(f);
        ASSERT_TRUE(b);
        // Cleared after the button is made, so that the flag shows the effect of the launch alone.
        f.state.model.setModified(false);
        // Both answers are set because the rows differ in what they ask: the "Printers" row goes
        // through shellFolders and the others through opened. For the same reason the two sizes
        // are added up below, and their sum must be 1.
        f.shell.answer = OpenResult{OpenResult::NoAssociation, "text/plain"};
        f.shell.shellFolderOpens = false;
        c.launch(f, *b);
        EXPECT_EQ(f.shell.opened.size() + f.shell.shellFolders.size(), 1u);
        // This holds for the drive as well. Its failure is not told to the user, but it does not
        // count as a use either.
        EXPECT_EQ(b->launchCount(), 0);
        EXPECT_EQ(b->lastLaunchDate(), "");
        EXPECT_FALSE(f.state.model.modified());
        EXPECT_EQ(f.sounds.size(), c.soundsOnFailure);

        f.shell.answer = OpenResult::Started;
        f.shell.shellFolderOpens = true;
        // The same button again, now with success: the count of 1 proves that the refused attempt
        // left nothing behind.
        c.launch(f, *b);
        EXPECT_EQ(b->launchCount(), 1);
        EXPECT_EQ(b->lastLaunchDate(), "12/18/2026");
        EXPECT_TRUE(f.state.model.modified());
    }
}

// A file, folder or address that did not open says why after what it names.
TEST(Launching, AFailureToOpenSaysWhy) {
    const std::string opener = "\r\n\r\nThe desktop's opener (xdg-open) is not installed.";
    struct Case {
        const char* popup;
        // The word beside the result ends up in the message: a file type for NoAssociation, a
        // program for the opener's failures. Without it the wording is general ("set to open it"),
        // and inode/directory is told as "folders".
        OpenResult answer;
        std::string text; // @: the button's target
        const char* caption = "Launch Failed";
    };
    const Case cases[] = {
        {"Letter",
         {OpenResult::NoAssociation, "text/plain"},
         "Unable to Open the File:\r\n\r\n@\r\n\r\n"
         "No program on this computer is set to open files of this type (text/plain)."},
        {"Letter",
         {OpenResult::NoOpener, "xdg-open"},
         "Unable to Open the File:\r\n\r\n@" + opener},
        {"Letter",
         {OpenResult::OpenerFailed, "xdg-open"},
         "Unable to Open the File:\r\n\r\n@\r\n\r\nThe desktop's opener (xdg-open) could not be "
         "started."},
        {"Letter", OpenResult::NoAssociation,
         "Unable to Open the File:\r\n\r\n@\r\n\r\nNo program on this computer is set to open it."},
        {"Photos",
         {OpenResult::NoAssociation, "inode/directory"},
         "Unable to Open the File:\r\n\r\n@\r\n\r\n"
         "No program on this computer is set to open folders (inode/directory)."},
        {"Photos",
         {OpenResult::NoOpener, "xdg-open"},
         "Unable to Open the File:\r\n\r\n@" + opener},
        {"Site",
         {OpenResult::NoOpener, "xdg-open"},
         "Unable to connect to the Internet address:\r\n\r\n@" + opener,
         "Can't Connect to Internet Address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LaunchFixture f;
        const std::string popup = c.popup;
        // The name picks the kind of target: a file for "Letter", a folder for "Photos", and for
        // "Site" a filler that becomes an address just below.
        LaunchButton* b = popup == "Letter"   ? f.add(0, popup, f.dir.write("a.txt", "x"))
                          : popup == "Photos" ? f.add(0, popup, f.dir.makeFolder("Photos"))
                                              : f.add(0, popup, "x");
        if (popup == "Site") {
            b->setUrlTarget("https://example.org/");
        }
        f.shell.answer = c.answer;
        f.launcher.pressCheck(0);
        std::string text = c.text;
        // Every row must hold an "@": std::string::replace throws when find() gives npos.
        text.replace(text.find('@'), 1, b->target());
        ASSERT_EQ(f.captions(), std::vector<std::string>{c.caption});
        EXPECT_EQ(f.ui.shown[0].message.text, text);
        EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop);
    }

    // The desktop's tool for a shell folder, and the Open menu's own opens.
    LaunchFixture f;
    // These three failures gather in one fixture, so shown[0], shown[1] and shown[2] follow the
    // order of the calls. Each step sets its answer just before the call that needs it.
    f.add(0, "Control Panel", f.dir.makeFolder("panel"));
    f.shell.shellFolderOpens = false;
    f.launcher.pressCheck(0);
    f.shell.answer = OpenResult{OpenResult::NoOpener, "xdg-open"};
    f.shell.folders[SpecialFolder::StartMenu] = f.dir.path();
    f.launcher.viewStartMenuFolder();
    f.shell.answer = OpenResult::NotExecutable;
    // The browser is the program the shell has for this page, so the page must be written and
    // paired with a program before the call. The box then names the browser and not the page.
    f.shell.programs[f.dir.write("Dummy.htm", "<html></html>")] = "/usr/bin/browser";
    f.launcher.openWebBrowser();
    ASSERT_EQ(f.captions(), (std::vector<std::string>(3, "Launch Failed")));
    // The box gives the shell folder's name, although the button's target is a folder with a path
    // of its own.
    EXPECT_EQ(f.ui.shown[0].message.text, "Unable to Open the File:\r\n\r\nControl Panel\r\n\r\n"
                                          "No program on this computer could open it.");
    EXPECT_EQ(f.ui.shown[1].message.text,
              "Unable to Open the File:\r\n\r\n" + f.dir.path() + opener);
    EXPECT_EQ(f.ui.shown[2].message.text,
              "Invalid \".exe\" Format for File:\r\n\r\n/usr/bin/browser");
}

// launchItem() takes the button itself instead of a slot. The shell is asked once and the failure
// gets the ordinary caption, but no sound is played, while a failing press does play one.
TEST(Launching, FavoritesItemsLaunchWithoutSoundAndTellTheirFailure) {
    LaunchFixture f;
    const std::string tool = f.dir.write("tool.exe", "MZ");
    auto item = LaunchButton::createFavoritesItem(f.services, "Tool", tool, 1);
    f.shell.answer = OpenResult::FileNotFound;
    f.launcher.launchItem(*item);
    EXPECT_EQ(f.shell.opened.size(), 1u);
    EXPECT_TRUE(f.sounds.empty());
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Launch Failed"});
    EXPECT_EQ(item->launchCount(), 0); // nothing started
}

TEST(Launching, OpenMenuCommands) {
    LaunchFixture f;
    // E-Mail: the first button of that name, in category order.
    f.launcher.openEmailUtility();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Create E-Mail Utility Button"});
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Exclamation);
    // It names the dialog, the field and the button that make one.
    EXPECT_NE(f.ui.shown[0].message.text.find(
                  "type \"E-Mail\" in the \"Popup Text\" field of the \"Button Properties\" "
                  "dialog that pops up and press \"Apply\"."),
              std::string::npos);
    f.state.model.newCategory(-1, "Second");
    const std::string mail = f.dir.write("mail.exe", "MZ");
    const std::string other = f.dir.write("other.exe", "MZ");
    // This button is added first and sits in a lower slot, but in category 1. The one in slot 7 of
    // category 0 must still be chosen, which shows that the category goes before the slot.
    f.state.model.newButtonInSlot(f.services, 1, 0, "e-mail", other, {}, 0, 1);
    f.add(7, "E-Mail", mail);
    f.launcher.openEmailUtility();
    EXPECT_EQ(f.shell.opened.back().target, mail);

    // Web browser: the program of Dummy.htm, else of Dummy.html.
    EXPECT_FALSE(f.launcher.webBrowser());
    // Dummy.htm is not written in this test, so the browser can be found only through this second
    // name.
    const std::string dummy = f.dir.write("Dummy.html", "<html></html>");
    f.shell.programs[dummy] = "/usr/bin/browser";
    EXPECT_EQ(f.launcher.webBrowser(), "/usr/bin/browser");
    f.launcher.openWebBrowser();
    EXPECT_EQ(f.shell.opened.back().intent, Intent::Program);
    EXPECT_EQ(f.shell.opened.back().target, "/usr/bin/browser");
    EXPECT_EQ(f.shell.opened.back().show, ShowCommand::Maximized);

    // The Start Menu folder opens; the auto-hide switch stays the user's.
    f.shell.folders[SpecialFolder::StartMenu] = f.dir.path();
    f.state.settings.AutoHide = true;
    // Leaves only the folder's sound to be compared. The fixture's list of sounds refers to this
    // one and is emptied with it.
    f.player.played.clear();
    f.launcher.viewStartMenuFolder();
    EXPECT_TRUE(f.state.settings.AutoHide);
    EXPECT_EQ(f.shell.opened.back().intent, Intent::Document);
    EXPECT_EQ(f.shell.opened.back().target, f.dir.path());
    EXPECT_EQ(f.sounds, std::vector<std::string>{f.soundOf("Open File Selection Box")});
    const std::size_t opens = f.shell.opened.size();
    f.launcher.viewProgramsFolder(); // no such folder here: nothing opens
    EXPECT_EQ(f.shell.opened.size(), opens);
    // The missing Programs folder has put up a box, which must not be counted with those of Find.
    f.ui.shown.clear();

    // Find: the file manager shows the item; a missing one is a bad button.
    f.launcher.findFileOrFolder(*f.state.model.buttonAt(0, 7));
    // Find is kept in the shell's list of shown items and not among its opens, because it points
    // to the file without starting it.
    EXPECT_EQ(f.shell.shown, std::vector<std::string>{mail});
    f.ui.shown.clear();
    f.launcher.findFromProperties(*f.add(9, "Gone", f.dir.file("gone")));
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Bad Button"});
}

// The Help, Open and View Apps In commands and Find tell what failed and why,
// as a launch does, and change nothing else.
TEST(Launching, CommandsThatOpenNoButtonTellTheirFailure) {
    const std::string noOpener = "\r\n\r\nThe desktop's opener (xdg-open) is not installed.";
    const struct Case {
        const char* what;
        // Each row gets a fixture with one button, in slot 0, whose target is the test's folder.
        // The lambda sets the failing answer and then runs one command.
        std::function<void(LaunchFixture&)> run;
        std::string caption;
        std::string text; // "@" stands for the test's folder
    } cases[] = {
        {"website",
         [](LaunchFixture& f) {
             f.shell.answer = OpenResult{OpenResult::NoOpener, "xdg-open"};
             openMakersSite(f.state, f.services);
         },
         "Can't Connect to WebSite",
         "Unable to connect to the Norvane Software web site:\r\n\r\n"
         "https://www.norvane-software.example/tarvo/" +
             noOpener},
        {"find",
         [](LaunchFixture& f) {
             // Showing an item has an answer of its own in the fake shell, apart from the one for
             // opening.
             f.shell.showAnswer = OpenResult{OpenResult::NoOpener, "xdg-open"};
             f.launcher.findFileOrFolder(*f.state.model.buttonAt(0, 0));
         },
         "Find Failed", "Unable to Show the File or Folder:\r\n\r\n@" + noOpener},
        {"find from properties",
         [](LaunchFixture& f) {
             f.shell.showAnswer = OpenResult{OpenResult::NoAssociation, "inode/directory"};
             f.launcher.findFromProperties(*f.state.model.buttonAt(0, 0));
         },
         "Find Failed",
         "Unable to Show the File or Folder:\r\n\r\n@\r\n\r\n"
         "No program on this computer is set to open folders (inode/directory)."},
        {"screen saver without its tool", [](LaunchFixture& f) { f.launcher.startScreenSaver(); },
         "Screen Saver",
         "Unable to Start the Screen Saver\r\n\r\n"
         "The desktop's tool xdg-screensaver is not installed."},
        {"screen saver without the server's tool",
         [](LaunchFixture& f) {
             // The word beside the result names the tool that is missing. The row before this one
             // sets nothing and relies on the fake shell's default answer.
             f.shell.screenSaverAnswer = OpenResult{OpenResult::NoTool, "xset"};
             f.launcher.startScreenSaver();
         },
         "Screen Saver",
         "Unable to Start the Screen Saver\r\n\r\nThe desktop's tool xset is not installed."},
        {"screen saver failing",
         [](LaunchFixture& f) {
             f.shell.screenSaverAnswer = OpenResult{OpenResult::ToolFailed, "xdg-screensaver"};
             f.launcher.startScreenSaver();
         },
         "Screen Saver",
         "Unable to Start the Screen Saver\r\n\r\nThe desktop's tool xdg-screensaver failed."},
        {"start menu folder", [](LaunchFixture& f) { f.launcher.viewStartMenuFolder(); },
         "Launch Failed",
         "Unable to Find the Folder:\r\n\r\nStart Menu\r\n\r\n"
         "It does not exist on this computer."},
        {"programs folder", [](LaunchFixture& f) { f.launcher.viewProgramsFolder(); },
         "Launch Failed",
         "Unable to Find the Folder:\r\n\r\nStart Menu/Programs\r\n\r\n"
         "It does not exist on this computer."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchFixture f;
        f.add(0, "Photos", f.dir.path());
        // Both values are put where a stray change would show: a command that turned AutoHide off
        // or marked the model as modified would fail the checks at the end.
        f.state.settings.AutoHide = true;
        f.state.model.setModified(false);
        c.run(f);
        ASSERT_EQ(f.captions(), std::vector<std::string>{c.caption});
        std::string text = c.text;
        // Some rows have no "@", such as those of the screen saver, so the position is tested
        // before the replacement.
        if (const std::size_t at = text.find('@'); at != std::string::npos) {
            text.replace(at, 1, f.dir.path());
        }
        EXPECT_EQ(f.ui.shown[0].message.text, text);
        EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop);
        EXPECT_TRUE(f.state.settings.AutoHide);
        EXPECT_FALSE(f.state.model.modified());
    }
}

} // namespace
} // namespace tarvo
