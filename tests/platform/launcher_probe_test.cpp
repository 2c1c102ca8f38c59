// Buttons launched through the real shell service: the probe program records
// what reached it.

#include "platform/linux/linux_shell.hpp"
#include "support/fakes.hpp"
#include "view/launching.hpp"

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> waitForProbe(const std::string& file) {
    for (int attempt = 0; attempt < 200 && !fs::exists(file); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> lines;
    std::istringstream in(test::readFile(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LauncherWithTheShell, ButtonsReachTheirProgramWithTheirArguments) {
    test::TempDir dir;
    const std::string program = dir.file("tools/probe");
    fs::create_directories(dir.file("tools"));
    fs::copy_file(TARVO_PROBE, program);
    const std::string dropped = dir.write("my files/a \"quoted\" name.txt", "x");

    LinuxShell shell;
    test::FakeClock clock;
    test::FakeUi ui;
    AppState state(dir.path());
    const Services services{shell, clock, ui};
    state.model.newCategory(-1, "Main");
    LaunchButton* button = state.model.newButtonInSlot(services, 0, 0, "Probe", program, {}, 0, 1);
    ASSERT_TRUE(button->isExe());
    button->setParameters("-a \"two words\" plain");
    Launcher launcher(state, services);

    struct Case {
        std::function<bool()> launch;
        std::vector<std::string> expected;
    } cases[] = {
        // No start-in folder: the program's own folder.
        {[&] { return launcher.pressCheck(0); }, {dir.file("tools"), "-a", "two words", "plain"}},
        // A dropped file is an argument of its own, before the button's.
        {[&] { return launcher.openWith(0, 0, dropped); },
         {dir.file("tools"), dropped, "-a", "two words", "plain"}},
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string out = dir.file("probe" + std::to_string(run++) + ".txt");
        setenv("TARVO_PROBE_OUT", out.c_str(), 1);
        ASSERT_TRUE(c.launch());
        EXPECT_EQ(waitForProbe(out), c.expected);
    }
    EXPECT_EQ(button->launchCount(), 2);
    EXPECT_TRUE(ui.shown.empty());

    // With a start-in folder the program starts there.
    button->setDirectory(dir.path());
    const std::string out = dir.file("probe-folder.txt");
    setenv("TARVO_PROBE_OUT", out.c_str(), 1);
    ASSERT_TRUE(launcher.pressCheck(0));
    EXPECT_EQ(waitForProbe(out).front(), dir.path());
}

} // namespace
} // namespace tarvo

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
