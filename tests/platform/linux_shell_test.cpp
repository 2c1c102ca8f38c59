#include "platform/linux/desktop_entry.hpp"
#include "platform/linux/linux_shell.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string probe = TARVO_PROBE;
const fs::path fakeBin = TARVO_FAKE_BIN;

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Lines split(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Detached children report through files; they get ten seconds to appear
// (complete: the probe renames its file, the fake tools end with a mark).
std::optional<Lines> waitForLines(const fs::path& file, bool endMark) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (const std::optional<std::string> text = readFile(file)) {
            Lines lines = split(*text);
            if (!endMark) {
                return lines;
            }
            if (!lines.empty() && lines.back() == "<end>") {
                lines.pop_back();
                return lines;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

class LinuxShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        originalPath_ = path ? path : "/usr/bin:/bin";
        root_ = fs::temp_directory_path() /
                ("tarvo_shell_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        record_ = root_ / "record.txt";
        setenv("TARVO_FAKE_OUT", record_.c_str(), 1);
        unsetenv("TARVO_FAKE_FAIL");
        setenv("PATH", (fakeBin.string() + ":" + originalPath_).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", originalPath_.c_str(), 1);
        fs::remove_all(root_);
    }

    // A PATH of the fake tools under the given names only.
    void onlyTools(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            fs::create_symlink(fakeBin / "xdg-open", root_ / "bin" / name);
        }
        setenv("PATH", (root_ / "bin").c_str(), 1);
    }

    // Runs the probe through open and returns its working folder and
    // arguments.
    std::optional<Lines> launchProbe(const std::string& target, const std::string& parameters,
                                     const std::string& directory, int& result) {
        const fs::path out = root_ / ("probe" + std::to_string(++launches_) + ".txt");
        setenv("TARVO_PROBE_OUT", out.c_str(), 1);
        result = shell_.open(target, parameters, directory, ShowCommand::Normal);
        if (result <= 32) {
            return std::nullopt;
        }
        return waitForLines(out, false);
    }

    static void writeFile(const fs::path& file, const std::string& text, bool executable = false) {
        std::ofstream(file, std::ios::binary) << text;
        if (executable) {
            fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
        }
    }

    std::string originalPath_;
    fs::path root_;
    fs::path record_;
    int launches_ = 0;
    LinuxShell shell_;
};

TEST_F(LinuxShellTest, ApplicationGetsItsArgumentsAndWorkingFolder) {
    const fs::path work = root_ / "work dir";
    fs::create_directories(work);
    const struct {
        std::string parameters;
        Lines arguments;
    } cases[] = {
        // Single quotes mean nothing to the command splitter.
        {R"(-a "two words" 'single q' plain)", {"-a", "two words", "'single", "q'", "plain"}},
        {R"(say """hi""" "x ""","" y")", {"say", "\"hi\"", "x \", y"}},
        {"  spaced\targs  ", {"spaced", "args"}},
        {"", {}},
    };
    const fs::path before = fs::current_path();
    for (const auto& c : cases) {
        int result = 0;
        const std::optional<Lines> lines = launchProbe(probe, c.parameters, work.string(), result);
        EXPECT_EQ(result, openResult::started) << c.parameters;
        ASSERT_TRUE(lines) << c.parameters;
        ASSERT_FALSE(lines->empty());
        EXPECT_EQ(fs::path(lines->front()), work) << c.parameters;
        EXPECT_EQ(Lines(lines->begin() + 1, lines->end()), c.arguments) << c.parameters;
        EXPECT_EQ(fs::current_path(), before) << "the launcher's own folder moved";
    }
}

TEST_F(LinuxShellTest, EmptyDirectoryLeavesTheChildInTheLaunchersFolder) {
    int result = 0;
    const std::optional<Lines> lines = launchProbe(probe, "x", "", result);
    EXPECT_EQ(result, openResult::started);
    ASSERT_TRUE(lines && !lines->empty());
    EXPECT_EQ(fs::path(lines->front()), fs::current_path());
}

TEST_F(LinuxShellTest, FailuresGiveTheirNumbers) {
    writeFile(root_ / "setup.exe", "MZ");
    writeFile(root_ / "notes", "not a program\n", true); // executable bit, no format
    const struct {
        std::string target;
        int result;
    } cases[] = {
        {"", openResult::fileNotFound},
        {(root_ / "missing.txt").string(), openResult::fileNotFound},
        {(root_ / "missing folder/app").string(), openResult::pathNotFound},
        {(root_ / "setup.exe").string(), openResult::notExecutable},
        {(root_ / "notes").string(), openResult::notExecutable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell_.open(c.target, "", "", ShowCommand::Normal), c.result) << c.target;
    }
}

TEST_F(LinuxShellTest, DocumentsFoldersAndAddressesGoToTheOpener) {
    writeFile(root_ / "letter.txt", "Dear reader\n");
    fs::create_directories(root_ / "a folder");
    const std::string cases[] = {
        (root_ / "letter.txt").string(),
        (root_ / "a folder").string(),
        "https://example.org/a b?c=d",
        "mailto:someone@example.org",
    };
    for (const std::string& target : cases) {
        fs::remove(record_);
        EXPECT_EQ(shell_.open(target, "ignored", "", ShowCommand::Maximized), openResult::started)
            << target;
        EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", target})) << target;
    }
}

TEST_F(LinuxShellTest, NoOpenerMeansNoAssociation) {
    writeFile(root_ / "letter.txt", "Dear reader\n");
    onlyTools({});
    for (const std::string& target :
         {(root_ / "letter.txt").string(), std::string("https://x.org")}) {
        EXPECT_EQ(shell_.open(target, "", "", ShowCommand::Normal), openResult::noAssociation)
            << target;
    }
}

TEST_F(LinuxShellTest, DesktopEntryOpensItsProgramOrAddress) {
    const fs::path work = root_ / "entry work";
    fs::create_directories(work);
    writeFile(root_ / "probe.desktop", "[Desktop Entry]\nType=Application\nExec=" + probe +
                                           " --from-entry \"a b\" %F\nPath=" + work.string() +
                                           "\n");
    int result = 0;
    std::optional<Lines> lines =
        launchProbe((root_ / "probe.desktop").string(), "\"given one\"", "", result);
    EXPECT_EQ(result, openResult::started);
    EXPECT_EQ(lines, (Lines{work.string(), "--from-entry", "a b", "given one"}));

    writeFile(root_ / "site.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n");
    EXPECT_EQ(shell_.open((root_ / "site.desktop").string(), "", "", ShowCommand::Normal),
              openResult::started);
    EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", "https://example.org/"}));

    writeFile(root_ / "gone.desktop", "[Desktop Entry]\nExec=tarvo-no-such-program\n");
    EXPECT_EQ(shell_.open((root_ / "gone.desktop").string(), "", "", ShowCommand::Normal),
              openResult::fileNotFound);
}

TEST_F(LinuxShellTest, ResolvesDesktopEntriesButNotWindowsLinks) {
    writeFile(root_ / "tool.desktop",
              "[Desktop Entry]\nName=Tool\nExec=" + probe + " -v %u\nIcon=utilities-terminal\n");
    writeFile(root_ / "tool.lnk", "L\0\0\0");
    const std::optional<ResolvedLink> link = shell_.resolveLink((root_ / "tool.desktop").string());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->displayName, "Tool");
    EXPECT_EQ(link->target, probe);
    EXPECT_EQ(link->arguments, "-v");
    EXPECT_EQ(link->iconFile, "utilities-terminal");
    EXPECT_FALSE(shell_.resolveLink((root_ / "tool.lnk").string()));
    EXPECT_FALSE(shell_.resolveLink((root_ / "missing.desktop").string()));
}

TEST(DesktopEntryArguments, JoinedArgumentsSplitBackTheSame) {
    const std::vector<std::string> cases[] = {
        {"plain", "-x"},
        {"two words", "tab\there", "new\nline"},
        {"\"", "\"\"", "a\"b", "\"quoted\"", "end\"", "\"start"},
        {"a \" b", "' single '", "back\\slash", "caf\xc3\xa9",
         "no\xc2\xa0"
         "break"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        const std::string joined = desktop::joinArguments(arguments);
        QStringList expected;
        for (const std::string& argument : arguments) {
            expected.push_back(
                QString::fromUtf8(argument.data(), static_cast<qsizetype>(argument.size())));
        }
        EXPECT_EQ(QProcess::splitCommand(
                      QString::fromUtf8(joined.data(), static_cast<qsizetype>(joined.size()))),
                  expected)
            << joined;
    }
}

TEST_F(LinuxShellTest, FindsTheDefaultApplicationOfADocument) {
    writeFile(root_ / "page.html", "<p>hi</p>\n");
    const fs::path apps = root_ / "data/applications";
    fs::create_directories(apps / "tarvo");
    fs::create_directories(root_ / "system/applications");
    writeFile(apps / "tarvo-browser.desktop", "[Desktop Entry]\nExec=" + probe + " %u\n");
    writeFile(apps / "tarvo/nested.desktop", "[Desktop Entry]\nExec=\"" + probe + "\"\n");
    writeFile(root_ / "system/applications/tarvo-system.desktop",
              "[Desktop Entry]\nExec=" + probe + "\n");
    writeFile(apps / "tarvo-gone.desktop", "[Desktop Entry]\nExec=tarvo-no-such-program\n");
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_DATA_DIRS", ((root_ / "none").string() + ":" + (root_ / "system").string()).c_str(),
           1);
    setenv("TARVO_FAKE_MIME_TYPE", "text/html", 1);
    const struct {
        std::string defaultId;
        std::optional<std::string> program;
    } cases[] = {
        {"tarvo-browser.desktop", probe},        {"tarvo-nested.desktop", probe},
        {"tarvo-system.desktop", probe},         {"tarvo-gone.desktop", std::nullopt},
        {"tarvo-missing.desktop", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        setenv("TARVO_FAKE_MIME_DEFAULT", c.defaultId.c_str(), 1);
        EXPECT_EQ(shell_.findExecutable((root_ / "page.html").string()), c.program) << c.defaultId;
    }
    setenv("TARVO_FAKE_MIME_DEFAULT", "tarvo-browser.desktop", 1);
    EXPECT_FALSE(shell_.findExecutable((root_ / "missing.html").string()));
    setenv("TARVO_FAKE_FAIL", "xdg-mime", 1);
    EXPECT_FALSE(shell_.findExecutable((root_ / "page.html").string()));
    onlyTools({});
    EXPECT_FALSE(shell_.findExecutable((root_ / "page.html").string()));
}

TEST_F(LinuxShellTest, SpecialFoldersFollowTheBaseFolders) {
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    EXPECT_FALSE(shell_.specialFolder(SpecialFolder::StartMenu));
    EXPECT_FALSE(shell_.specialFolder(SpecialFolder::StartUp));
    fs::create_directories(root_ / "data/applications");
    fs::create_directories(root_ / "config/autostart");
    const std::string applications = (root_ / "data/applications").string();
    const struct {
        SpecialFolder folder;
        std::optional<std::string> path;
    } cases[] = {
        {SpecialFolder::StartMenu, applications},
        {SpecialFolder::Programs, applications},
        {SpecialFolder::StartUp, (root_ / "config/autostart").string()},
        {SpecialFolder::SystemApplications,
         fs::is_directory("/usr/share/applications")
             ? std::optional<std::string>("/usr/share/applications")
             : std::nullopt},
        {SpecialFolder::SystemPrograms, std::string("/usr/bin")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell_.specialFolder(c.folder), c.path) << static_cast<int>(c.folder);
    }
    // A relative base folder is not one; the home folder's default counts.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", root_.c_str(), 1);
    fs::create_directories(root_ / ".config/autostart");
    EXPECT_EQ(shell_.specialFolder(SpecialFolder::StartUp), (root_ / ".config/autostart").string());
}

TEST_F(LinuxShellTest, ShowItemAsksTheFileManagerElseOpensTheFolder) {
    const fs::path item = root_ / "a,b c.txt";
    writeFile(item, "x");
    onlyTools({"dbus-send", "xdg-open"});
    ASSERT_TRUE(shell_.showItem(item.string()));
    const std::optional<Lines> call = waitForLines(record_, true);
    ASSERT_TRUE(call);
    ASSERT_FALSE(call->empty());
    EXPECT_EQ(call->front(), "dbus-send");
    const std::string uri = "array:string:file://" + root_.string() + "/a%2Cb%20c.txt";
    EXPECT_NE(std::find(call->begin(), call->end(), uri), call->end()) << uri;
    EXPECT_NE(std::find(call->begin(), call->end(), "org.freedesktop.FileManager1.ShowItems"),
              call->end());

    fs::remove(record_);
    setenv("TARVO_FAKE_FAIL", "dbus-send", 1);
    ASSERT_TRUE(shell_.showItem(item.string()));
    EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", root_.string()}));

    setenv("TARVO_FAKE_FAIL", "xdg-open", 1);
    fs::remove(root_ / "bin/dbus-send");
    // The opener starts and fails later; only a missing one is known here.
    fs::remove(root_ / "bin/xdg-open");
    EXPECT_FALSE(shell_.showItem(item.string()));
}

TEST_F(LinuxShellTest, ShellFoldersStartTheFirstToolFound) {
    const struct {
        ShellFolder folder;
        std::vector<std::string> tools;
        std::optional<Lines> call;
    } cases[] = {
        {ShellFolder::ControlPanel, {"lxqt-config", "systemsettings"}, Lines{"systemsettings"}},
        {ShellFolder::ControlPanel, {"mate-control-center"}, Lines{"mate-control-center"}},
        {ShellFolder::ControlPanel, {"nm-connection-editor"}, std::nullopt},
        {ShellFolder::Printers,
         {"gnome-control-center"},
         Lines{"gnome-control-center", "printers"}},
        {ShellFolder::Printers,
         {"gnome-control-center", "system-config-printer"},
         Lines{"system-config-printer"}},
        {ShellFolder::DialUpNetworking, {"nm-connection-editor"}, Lines{"nm-connection-editor"}},
        {ShellFolder::DialUpNetworking, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "bin")) {
            fs::remove(entry.path());
        }
        fs::remove(record_);
        onlyTools(c.tools);
        EXPECT_EQ(shell_.openShellFolder(c.folder), c.call.has_value()) << c.tools.size();
        if (c.call) {
            EXPECT_EQ(waitForLines(record_, true), c.call);
        }
    }
}

TEST_F(LinuxShellTest, ScreenSaverRunsWhenPresent) {
    onlyTools({});
    EXPECT_FALSE(shell_.screenSaverAvailable());
    EXPECT_FALSE(shell_.startScreenSaver());
    onlyTools({"xdg-screensaver"});
    EXPECT_TRUE(shell_.screenSaverAvailable());
    EXPECT_TRUE(shell_.startScreenSaver());
    EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-screensaver", "activate"}));
}

} // namespace
} // namespace tarvo

int main(int argc, char** argv) {
    // Synchronous QProcess runs want an application object for their
    // notifiers.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
