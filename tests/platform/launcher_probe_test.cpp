// Buttons launched through the real shell service: the probe program records
// what reached it.

#include "app/startup.hpp"
#include "platform/linux/linux_shell.hpp"
#include "probe_output.hpp"
#include "support/fakes.hpp"
#include "view/launching.hpp"

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ScopedVariable;
using test::waitForProbe;

// A category "Main" in `folder`, launched from through the real shell
// service.
struct ShellLaunches {
    explicit ShellLaunches(const std::string& folder) : state(folder) {
        state.model.newCategory(-1, "Main");
    }
    LinuxShell shell;
    test::FakeClock clock;
    test::FakeUi ui;
    AppState state;
    const Services services{shell, clock, ui};
    ActionSounds sounds{state, nullptr};
    Launcher launcher{state, services, sounds};
};

TEST(LauncherWithTheShell, ButtonsReachTheirProgramWithTheirArguments) {
    test::TempDir dir;
    const std::string program = dir.file("tools/probe");
    fs::create_directories(dir.file("tools"));
    fs::copy_file(TARVO_PROBE, program);
    const std::string dropped = dir.write("my files/a \"quoted\" name.txt", "x");
    // A line feed is a legal character of a file name, and no argument break.
    const std::string withLineFeed = dir.write("dropped/new\n--option=evil.txt", "x");

    ShellLaunches s(dir.path());
    LaunchButton* button =
        s.state.model.newButtonInSlot(s.services, 0, 0, "Probe", program, {}, 0, 1);
    ASSERT_TRUE(button->isExe());
    button->setParameters("-a \"two words\" plain");

    struct Case {
        std::function<bool()> launch;
        std::vector<std::string> expected;
    } cases[] = {
        // No start-in folder: the program's own folder.
        {[&] { return s.launcher.pressCheck(0); }, {dir.file("tools"), "-a", "two words", "plain"}},
        // A dropped file is an argument of its own, before the button's.
        {[&] { return s.launcher.openWith(0, 0, dropped); },
         {dir.file("tools"), dropped, "-a", "two words", "plain"}},
        {[&] { return s.launcher.openWith(0, 0, withLineFeed); },
         {dir.file("tools"), dir.file("dropped/new\\n--option=evil.txt"), "-a", "two words",
          "plain"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string out = dir.file("probe" + std::to_string(run++) + ".txt");
        setenv("TARVO_PROBE_OUT", out.c_str(), 1);
        ASSERT_TRUE(c.launch());
        EXPECT_EQ(waitForProbe(out), c.expected);
    }
    EXPECT_EQ(button->launchCount(), 3);
    EXPECT_TRUE(s.ui.shown.empty());

    // With a start-in folder the program starts there.
    button->setDirectory(dir.path());
    const std::string out = dir.file("probe-folder.txt");
    setenv("TARVO_PROBE_OUT", out.c_str(), 1);
    ASSERT_TRUE(s.launcher.pressCheck(0));
    EXPECT_EQ(waitForProbe(out).front(), dir.path());
}

// A name is its bytes: "caf\xe9" is no text, and read as text it becomes
// "caf\xef\xbf\xbd", which here names another program. The button starts the
// one it names, with its byte arguments, in its byte folder.
TEST(LauncherWithTheShell, AProgramWhoseNameIsNoTextStartsAndNotItsLookAlike) {
    test::TempDir dir;
    const std::string program = dir.file("caf\xe9.sh");
    fs::copy_file(TARVO_PROBE, program);
    const std::string lookAlike =
        dir.write("caf\xef\xbf\xbd.sh", "#!/bin/sh\necho look-alike > \"$TARVO_PROBE_OUT\"\n");
    fs::permissions(lookAlike, fs::perms::owner_all);
    const std::string work = dir.makeFolder("work-\xff\xfe");
    const std::string dropped = dir.write("dropped-\xe9.txt", "x");

    ShellLaunches s(dir.path());
    LaunchButton* button =
        s.state.model.newButtonInSlot(s.services, 0, 0, "Caf", program, {}, 0, 1);
    ASSERT_TRUE(button->isExe());
    button->setParameters("-\xe9 \"two \xff words\"");

    const std::string out = dir.file("probe.txt");
    setenv("TARVO_PROBE_OUT", out.c_str(), 1);
    ASSERT_TRUE(s.launcher.pressCheck(0));
    EXPECT_EQ(waitForProbe(out), (std::vector<std::string>{dir.path(), "-\xe9", "two \xff words"}));
    fs::remove(out);
    button->setDirectory(work);
    ASSERT_TRUE(s.launcher.openWith(0, 0, dropped));
    EXPECT_EQ(waitForProbe(out),
              (std::vector<std::string>{work, dropped, "-\xe9", "two \xff words"}));
    EXPECT_TRUE(s.ui.shown.empty());
}

// Desktop entries that run the probe, through the real shell service.
struct EntryLaunches {
    // Later members are built from earlier ones, so the order matters: program and work need dir,
    // services takes shell, clock and ui, and launcher takes state, services and sounds.
    // Destruction runs backwards, so the temporary folder goes last.
    test::TempDir dir;
    std::string program = dir.file("tools/probe");
    std::string work = dir.makeFolder("work folder");
    LinuxShell shell;
    test::FakeClock clock;
    test::FakeUi ui;
    AppState state{dir.path()};
    Services services{shell, clock, ui};
    ActionSounds sounds{state, nullptr};
    Launcher launcher{state, services, sounds};
    int runs = 0;

    EntryLaunches() {
        fs::create_directories(dir.file("tools"));
        fs::copy_file(TARVO_PROBE, program);
        state.model.newCategory(-1, "Main");
    }
    // Writes a desktop entry for the slot and puts a button on it. The keys are appended to the
    // [Desktop Entry] group after the fixed lines, so they bring their own line feeds, and Exec
    // comes from there. Name and Icon are fixed because the tests expect them back from %c and %i.
    LaunchButton* add(int slot, const std::string& keys, const std::string& parameters) {
        const std::string entry = dir.write(
            "apps/probe " + std::to_string(slot) + ".desktop",
            "[Desktop Entry]\nType=Application\nName=Probe Entry\nIcon=probe-icon\n" + keys);
        LaunchButton* button =
            state.model.newButtonInSlot(services, 0, slot, "Probe", entry, {}, 0, 1);
        button->setParameters(parameters);
        return button;
    }
    // Runs the launch and returns what reached the probe: its working folder
    // and its arguments.
    std::vector<std::string> probed(const std::function<bool()>& launch) {
        const std::string out = dir.file("probe" + std::to_string(runs++) + ".txt");
        setenv("TARVO_PROBE_OUT", out.c_str(), 1);
        if (!launch()) {
            // An ASSERT macro returns without a value and cannot stand in a function that returns
            // one. The failure is recorded here instead, and the empty result spares the caller
            // the ten seconds of waiting.
            ADD_FAILURE() << "the launch did not start";
            return {};
        }
        return waitForProbe(out);
    }
};

TEST(LauncherWithTheShell, DesktopEntriesRunTheirExecWithFieldCodesAndPath) {
    EntryLaunches e;
    const std::string dropped = e.dir.write("my files/a \"quoted\" name.txt", "x");
    const std::string exec = "Exec=\"" + e.program + "\" --title=%c %i %F --from=%k\n";
    LaunchButton* withPath = e.add(0, exec + "Path=" + e.work + "\n", "-a \"two words\"");
    ASSERT_TRUE(withPath->isExe());
    const std::string entry = withPath->target();

    EXPECT_EQ(e.probed([&] { return e.launcher.pressCheck(0); }),
              (std::vector<std::string>{e.work, "--title=Probe Entry", "--icon", "probe-icon",
                                        "--from=" + entry, "-a", "two words"}));
    EXPECT_EQ(e.probed([&] { return e.launcher.openWith(0, 0, dropped); }),
              (std::vector<std::string>{e.work, "--title=Probe Entry", "--icon", "probe-icon",
                                        dropped, "--from=" + entry, "-a", "two words"}));
    // The button's own folder wins over Path.
    withPath->setDirectory(e.dir.path());
    EXPECT_EQ(e.probed([&] { return e.launcher.pressCheck(0); }).front(), e.dir.path());

    // Without a Path or a folder of the button, the user's home folder, as
    // desktop launchers start it (the program's own folder without one); a
    // dropped file with no file code follows the Exec's words.
    const std::string home = e.dir.makeFolder("home of the user");
    const ScopedVariable homeFolder("HOME", home.c_str());
    e.add(1, "Exec=\"" + e.program + "\" -v\n", "--last");
    EXPECT_EQ(e.probed([&] { return e.launcher.openWith(0, 1, dropped); }),
              (std::vector<std::string>{home, "-v", dropped, "--last"}));
    const ScopedVariable noHome("HOME", e.dir.file("no such home").c_str());
    EXPECT_EQ(e.probed([&] { return e.launcher.pressCheck(1); }),
              (std::vector<std::string>{e.dir.file("tools"), "-v", "--last"}));
    EXPECT_TRUE(e.ui.shown.empty());
}

TEST(LauncherWithTheShell, ATerminalEntryRunsInTheTerminalFoundOnThePath) {
    EntryLaunches e;
    // A terminal that writes down what it was asked to run, then runs it.
    const std::string bin = e.dir.makeFolder("bin");
    // The script records its arguments one a line and renames the record when it is complete,
    // which is what waitForProbe relies on. It then drops a leading -e and replaces itself with
    // the rest, so the probe runs as it would in a terminal and reports through its own file.
    const std::string terminal = e.dir.write(
        "bin/x-terminal-emulator", "#!/bin/sh\n"
                                   "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done "
                                   "> \"$TARVO_TERMINAL_OUT.part\"\n"
                                   "mv \"$TARVO_TERMINAL_OUT.part\" \"$TARVO_TERMINAL_OUT\"\n"
                                   "[ \"$1\" = -e ] && shift\n"
                                   "exec \"$@\"\n");
    fs::permissions(terminal, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    // The old PATH stays behind the test's folder because the script still has to find mv; being
    // first makes this terminal win over an installed one.
    const std::string searched = bin + ":" + (path ? path : "/usr/bin:/bin");
    const ScopedVariable onPath("PATH", searched.c_str());
    const ScopedVariable noChoice("TERMINAL", nullptr);
    const std::string record = e.dir.file("terminal.txt");
    const ScopedVariable recordTo("TARVO_TERMINAL_OUT", record.c_str());

    e.add(0, "Exec=\"" + e.program + "\" %f\nTerminal=true\nPath=" + e.work + "\n", "-q");
    EXPECT_EQ(e.probed([&] { return e.launcher.openWith(0, 0, "/tmp/dropped file"); }),
              (std::vector<std::string>{e.work, "/tmp/dropped file", "-q"}));
    // The terminal gets -e, then the program and its arguments as separate words, not joined into
    // one command line.
    EXPECT_EQ(waitForProbe(record),
              (std::vector<std::string>{"-e", e.program, "/tmp/dropped file", "-q"}));
    EXPECT_TRUE(e.ui.shown.empty());
}

// A document button through the real shell and the fake opener: a type no
// program takes is named in the message and nothing is counted; with an
// association the opener gets it.
TEST(LauncherWithTheShell, ADocumentNothingOpensSaysWhy) {
    test::TempDir dir;
    const std::string bin = dir.makeFolder("bin");
    fs::create_symlink(fs::path(TARVO_FAKE_BIN) / "xdg-open", dir.file("bin/xdg-open"));
    const ScopedVariable onPath("PATH", bin.c_str());
    const std::string record = dir.file("record.txt");
    const ScopedVariable recordTo("TARVO_FAKE_OUT", record.c_str());
    // The associations of this test only; the file types are the system's.
    const std::string data = dir.file("data");
    const std::string config = dir.file("config");
    const ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());
    const ScopedVariable configHome("XDG_CONFIG_HOME", config.c_str());
    const ScopedVariable configDirs("XDG_CONFIG_DIRS", config.c_str());
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", nullptr);
    const ScopedVariable browser("BROWSER", nullptr);
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream systemData(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
    std::string mime;
    for (std::string folder; mime.empty() && std::getline(systemData, folder, ':');) {
        if (!folder.empty() && fs::exists(folder + "/mime/mime.cache")) {
            mime = folder + "/mime";
        }
    }
    if (mime.empty()) {
        GTEST_SKIP() << "no shared MIME database to tell the types of files";
    }
    const std::string share = dir.makeFolder("share");
    fs::create_directory_symlink(mime, share + "/mime");
    const ScopedVariable dataFolders("XDG_DATA_DIRS", share.c_str());

    ShellLaunches s(dir.path());
    const std::string letter = dir.write("letter.txt", "Dear reader\n");
    LaunchButton* button =
        s.state.model.newButtonInSlot(s.services, 0, 0, "Letter", letter, {}, 0, 1);
    ASSERT_TRUE(button->isDocument());

    ASSERT_TRUE(s.launcher.pressCheck(0));
    ASSERT_EQ(s.ui.shown.size(), 1u);
    EXPECT_EQ(s.ui.shown[0].message.caption, "Launch Failed");
    EXPECT_EQ(s.ui.shown[0].message.text,
              "Unable to Open the File:\r\n\r\n" + letter +
                  "\r\n\r\nNo program on this computer is set to open files of this type "
                  "(text/plain).");
    EXPECT_EQ(button->launchCount(), 0);
    EXPECT_FALSE(fs::exists(record));

    dir.write("data/applications/tarvo-editor.desktop",
              "[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\n"
              "MimeType=text/plain;\n");
    ASSERT_TRUE(s.launcher.pressCheck(0));
    // The fake opener ends what it writes with a mark.
    std::vector<std::string> opened;
    for (int attempt = 0; attempt < 200 && (opened.empty() || opened.back() != "<end>");
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        opened = waitForProbe(record);
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"xdg-open", letter, "<end>"}));
    EXPECT_EQ(button->launchCount(), 1);
    EXPECT_EQ(s.ui.shown.size(), 1u);
}

// The commands that open no button, on a desktop without its tools: each
// tells which tool is missing.
TEST(LauncherWithTheShell, CommandsNameTheToolTheDesktopLacks) {
    test::TempDir dir;
    // What the desktop's own scripts need to run, without the tools asked for.
    const std::string bin = dir.makeFolder("bin");
    for (const char* name : {"sh", "grep", "sed", "hostname", "uname", "cat"}) {
        for (const char* folder : {"/usr/bin/", "/bin/"}) {
            const fs::path tool = std::string(folder) + name;
            if (fs::exists(tool) && !fs::exists(fs::path(bin) / name)) {
                fs::create_symlink(tool, fs::path(bin) / name);
            }
        }
    }
    const ScopedVariable onPath("PATH", bin.c_str());
    // No display answers there, and none is needed to find xset missing.
    const ScopedVariable display("DISPLAY", ":99");
    const ScopedVariable desktop("XDG_CURRENT_DESKTOP", nullptr);
    const std::string data = dir.file("data");
    const ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());

    ShellLaunches s(dir.path());
    const std::string letter = dir.write("letter.txt", "Dear reader\n");
    LaunchButton* button =
        s.state.model.newButtonInSlot(s.services, 0, 0, "Letter", letter, {}, 0, 1);
    const auto last = [&] {
        return s.ui.shown.back().message.caption + ": " + s.ui.shown.back().message.text;
    };

    const std::string noOpener = "\r\n\r\nThe desktop's opener (xdg-open) is not installed.";
    openMakersSite(s.state, s.services);
    EXPECT_EQ(last(), "Can't Connect to WebSite: Unable to connect to the Norvane Software web "
                      "site:\r\n\r\nhttps://www.norvane-software.example/tarvo/" +
                          noOpener);
    s.launcher.findFileOrFolder(*button);
    EXPECT_EQ(last(),
              "Find Failed: Unable to Show the File or Folder:\r\n\r\n" + letter + noOpener);
    s.launcher.startScreenSaver();
    EXPECT_EQ(last(), "Screen Saver: Unable to Start the Screen Saver\r\n\r\n"
                      "The desktop's tool xdg-screensaver is not installed.");
    s.launcher.viewStartMenuFolder();
    EXPECT_EQ(last(), "Launch Failed: Unable to Find the Folder:\r\n\r\nStart Menu\r\n\r\n"
                      "It does not exist on this computer.");
    EXPECT_EQ(s.ui.shown.size(), 4u);

    // The screen saver's tool itself, without the X server's tool it runs.
    const fs::path saver = "/usr/bin/xdg-screensaver";
    if (!fs::exists(saver)) {
        GTEST_SKIP() << "xdg-screensaver is not installed";
    }
    fs::create_symlink(saver, fs::path(bin) / "xdg-screensaver");
    s.launcher.startScreenSaver();
    EXPECT_EQ(last(), "Screen Saver: Unable to Start the Screen Saver\r\n\r\n"
                      "The desktop's tool xset is not installed.");
}

} // namespace
} // namespace tarvo

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
