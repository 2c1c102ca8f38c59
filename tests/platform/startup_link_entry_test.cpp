// The log-in autostart entry as the desktop finds it: written through the
// real shell service into a temporary config home, read back, launched by
// the launcher into the probe, and checked by the desktop's validator.

#include "model/desktop_entry.hpp"
#include "options/startup_link.hpp"
#include "platform/linux/linux_shell.hpp"
#include "probe_output.hpp"
#include "support/fakes.hpp"
#include "view/launching.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::ScopedVariable;
using test::waitForProbe;

// What desktop-file-validate says of the file, and whether it passed.
struct Validation {
    bool passed = false;
    std::string output;
};
Validation validate(const std::string& file) {
    std::string command = "desktop-file-validate '";
    for (const char c : file) {
        command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    command += "' 2>&1";
    Validation result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        result.output.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    result.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

TEST(StartupLinkEntry, TheWrittenEntryValidatesAndStartsTheScriptInTheProgramFolder) {
    if (!desktop::findOnPath("desktop-file-validate", desktop::programPathList())) {
        GTEST_SKIP() << "desktop-file-validate is not installed (tools/install-deps has it)";
    }
    test::TempDir dir;
    // Names that need the entry's quoting: blanks, quotes, a dollar and a
    // percent sign.
    const std::string bin = dir.makeFolder("my \"bin\" $HOME 100%");
    const std::string script = bin + "/tarvo-start";
    fs::copy_file(TARVO_PROBE, script);
    const std::string program = dir.makeFolder("program folder");
    const ScopedVariable path("PATH", (bin + ":/usr/bin:/bin").c_str());
    const ScopedVariable config("XDG_CONFIG_HOME", dir.file("config home").c_str());

    LinuxShell shell;
    test::FakeClock clock;
    test::FakeUi ui;
    AppState state(program);
    ui.modalFlag = &state.modalDialogOpen;
    const Services services{shell, clock, ui};
    StartupLink link(state, services);
    const std::string entry = dir.file("config home/autostart/Tarvo 9.desktop");
    EXPECT_EQ(link.path(), entry);
    EXPECT_FALSE(link.exists());

    ui.answers = {MessageResult::Yes};
    ASSERT_TRUE(link.apply(true));
    EXPECT_TRUE(fs::is_regular_file(entry));
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].message.caption, "Link Created");

    // The desktop's validator takes it.
    const Validation validation = validate(entry);
    EXPECT_TRUE(validation.passed) << validation.output;

    // Read back, it runs the script in the program folder.
    const desktop::DesktopEntry read = desktop::parseDesktopEntry(test::readFile(entry));
    EXPECT_TRUE(read.isApplication());
    EXPECT_EQ(read.name, "Tarvo 9");
    EXPECT_EQ(read.path, program);
    EXPECT_EQ(desktop::programOfEntry(test::readFile(entry), desktop::programPathList()), script);

    // Launched as a button of that entry, the script starts there.
    state.model.newCategory(-1, "Main");
    ActionSounds sounds{state, nullptr};
    Launcher launcher{state, services, sounds};
    LaunchButton* button = state.model.newButtonInSlot(services, 0, 0, "Tarvo", entry, {}, 0, 1);
    ASSERT_TRUE(button->isExe());
    const std::string out = dir.file("probe.txt");
    const ScopedVariable probeOut("TARVO_PROBE_OUT", out.c_str());
    ASSERT_TRUE(launcher.pressCheck(0));
    EXPECT_EQ(waitForProbe(out), std::vector<std::string>{program});

    // Switched off, the entry goes.
    ui.answers = {MessageResult::Yes};
    EXPECT_FALSE(link.apply(false));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(ui.shown.back().message.caption, "Link Deleted");
}

} // namespace
} // namespace tarvo
