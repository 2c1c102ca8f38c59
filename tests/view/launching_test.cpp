#include "support/fakes.hpp"
#include "view/launching.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct LaunchFixture : test::Fixture {
    Launcher launcher{state, services};
    std::vector<std::pair<int, int>> sounds;
    std::vector<std::string> actions;

    LaunchFixture() {
        state.model.newCategory(-1, "Main");
        launcher.playLaunchSound = [this](int c, int s) { sounds.emplace_back(c, s); };
        launcher.playActionSound = [this](std::string_view a) { actions.emplace_back(a); };
    }
    LaunchButton* add(int slot, const std::string& popup, const std::string& target,
                      int openMode = 1) {
        return state.model.newButtonInSlot(services, 0, slot, popup, target, {}, 0, openMode);
    }
};

TEST(Launching, QuotesArgumentsForTheCommandLine) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"plain", "plain"},
                 {"two words", "\"two words\""},
                 {"say \"hi\"", "\"say \"\"\"hi\"\"\"\""},
                 {"", "\"\""}};
    for (const Case& c : cases) {
        EXPECT_EQ(quoteArgument(c.in), c.out) << c.in;
    }
}

TEST(Launching, StartsAProgramInItsFolderAndRecordsTheLaunch) {
    LaunchFixture f;
    const std::string tool = f.dir.write("tools/tool.exe", "MZ");
    LaunchButton* b = f.add(0, "Tool", tool, 2);
    b->setParameters("-x \"a b\"");
    f.state.model.setModified(false);
    const fs::path ownFolder = fs::current_path();

    EXPECT_TRUE(f.launcher.pressCheck(0));
    EXPECT_TRUE(f.launcher.pressCheck(0));
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[0].target, tool);
    EXPECT_EQ(f.shell.opened[0].parameters, "-x \"a b\"");
    EXPECT_EQ(f.shell.opened[0].directory, f.dir.file("tools"));
    EXPECT_EQ(f.shell.opened[0].show, ShowCommand::Maximized);
    EXPECT_EQ(b->launchCount(), 2);
    EXPECT_EQ(b->lastLaunchDate(), "12/18/2026");
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.sounds.size(), 2u);
    EXPECT_EQ(fs::current_path(), ownFolder); // a launch never moves the program

    b->setDirectory(f.dir.path());
    f.launcher.launch(0, 0, LaunchOrigin::Schedule);
    EXPECT_EQ(f.shell.opened.back().directory, f.dir.path());
}

TEST(Launching, EachKindOpensItsOwnWay) {
    LaunchFixture f;
    const std::string doc = f.dir.write("letter.odt", "x");
    const std::string folder = f.dir.makeFolder("Photos");
    f.add(0, "Letter", doc, 3);
    f.add(1, "Photos", folder, 3);
    LaunchButton* site = f.add(2, "Site", "x");
    site->setUrlTarget("https://example.org/");
    f.add(3, "control panel", doc);

    for (int slot : {0, 1, 2, 3}) {
        f.launcher.pressCheck(slot);
    }
    ASSERT_EQ(f.shell.opened.size(), 3u);
    EXPECT_EQ(f.shell.opened[0].show, ShowCommand::Maximized); // documents always
    EXPECT_EQ(f.shell.opened[1].show, ShowCommand::Minimized);
    EXPECT_EQ(f.shell.opened[2].target, "https://example.org/");
    EXPECT_EQ(site->launchCount(), 0); // addresses keep no usage
    EXPECT_EQ(f.shell.shellFolders, std::vector<ShellFolder>{ShellFolder::ControlPanel});
    EXPECT_EQ(f.state.model.buttonAt(0, 3)->launchCount(), 1);
    EXPECT_EQ(f.sounds.size(), 3u); // no sound for the address
}

TEST(Launching, FailuresAreToldOnlyToTheUsersClicks) {
    struct Case {
        int result;
        const char* text;
    } cases[] = {{2, "Unable to Find the File:"},
                 {3, "Unable to Find the Path:"},
                 {11, "Invalid \".exe\" Format for File:"},
                 {31, "Unable to Open the File:"}};
    for (const Case& c : cases) {
        LaunchFixture f;
        const std::string tool = f.dir.write("tool.exe", "MZ");
        LaunchButton* b = f.add(0, "Tool", tool);
        f.shell.openAnswer = c.result;
        f.launcher.launch(0, 0, LaunchOrigin::Schedule);
        EXPECT_TRUE(f.ui.shown.empty()) << c.result;
        f.launcher.pressCheck(0);
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Launch Failed"}) << c.result;
        EXPECT_EQ(f.ui.shown[0].message.text, std::string(c.text) + "\r\n\r\n" + tool);
        EXPECT_EQ(b->launchCount(), 2); // usage is recorded whatever the answer
    }

    // A drive's failure counts as success; a missing target is a bad button.
    LaunchFixture f;
    f.add(0, "Drive", "C:");
    f.add(1, "Gone", f.dir.file("gone.exe"));
    f.shell.openAnswer = 3;
    EXPECT_TRUE(f.launcher.pressCheck(0));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_FALSE(f.launcher.pressCheck(1));
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Bad Button"});
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    EXPECT_EQ(f.shell.opened.size(), 1u);
    f.launcher.launch(0, 1, LaunchOrigin::Schedule); // skipped silently
    EXPECT_EQ(f.ui.shown.size(), 1u);

    LaunchFixture g;
    LaunchButton* site = g.add(0, "Site", "x");
    site->setUrlTarget("https://nowhere.example/");
    g.shell.openAnswer = 31;
    g.launcher.pressCheck(0);
    EXPECT_EQ(g.captions(), std::vector<std::string>{"Can't Connect to Internet Address"});
}

TEST(Launching, OpensADroppedFileWithAnApplication) {
    LaunchFixture f;
    const std::string tool = f.dir.write("bin/tool.exe", "MZ");
    const std::string doc = f.dir.write("docs/a b.txt", "x");
    LaunchButton* b = f.add(0, "Tool", tool);
    f.add(1, "Doc", doc);

    EXPECT_TRUE(f.launcher.openWith(0, 0, doc));
    EXPECT_EQ(f.shell.opened.back().parameters, quoteArgument(doc));
    b->setParameters("-x");
    EXPECT_TRUE(f.launcher.openWith(0, 0, "/tmp/plain.txt"));
    EXPECT_EQ(f.shell.opened.back().parameters, "/tmp/plain.txt -x");
    EXPECT_EQ(b->launchCount(), 2);

    EXPECT_FALSE(f.launcher.openWith(0, 1, "/tmp/x")); // not an application
    EXPECT_FALSE(f.launcher.openWith(0, 5, "/tmp/x")); // empty slot
    f.shell.openAnswer = 2;
    EXPECT_FALSE(f.launcher.openWith(0, 0, "/tmp/x"));
    EXPECT_EQ(b->launchCount(), 2);
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(Launching, FavoritesItemsLaunchWithoutSoundOrComplaint) {
    LaunchFixture f;
    const std::string tool = f.dir.write("tool.exe", "MZ");
    auto item = LaunchButton::createFavoritesItem(f.services, "Tool", tool, 1);
    f.shell.openAnswer = 2;
    f.launcher.launchItem(*item);
    EXPECT_EQ(f.shell.opened.size(), 1u);
    EXPECT_TRUE(f.sounds.empty());
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(item->launchCount(), 1);
}

TEST(Launching, OpenMenuCommands) {
    LaunchFixture f;
    // E-Mail: the first button of that name, in category order.
    f.launcher.openEmailUtility();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Create E-Mail Utility Button"});
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Exclamation);
    f.state.model.newCategory(-1, "Second");
    const std::string mail = f.dir.write("mail.exe", "MZ");
    const std::string other = f.dir.write("other.exe", "MZ");
    f.state.model.newButtonInSlot(f.services, 1, 0, "e-mail", other, {}, 0, 1);
    f.add(7, "E-Mail", mail);
    f.launcher.openEmailUtility();
    EXPECT_EQ(f.shell.opened.back().target, mail);

    // Web browser: the program of Dummy.htm, else of Dummy.html.
    EXPECT_FALSE(f.launcher.webBrowser());
    const std::string dummy = f.dir.write("Dummy.html", "<html></html>");
    f.shell.programs[dummy] = "/usr/bin/browser";
    EXPECT_EQ(f.launcher.webBrowser(), "/usr/bin/browser");
    f.launcher.openWebBrowser();
    EXPECT_EQ(f.shell.opened.back().target, "/usr/bin/browser");
    EXPECT_EQ(f.shell.opened.back().show, ShowCommand::Maximized);

    // The Start Menu folder: auto-hide off first, then the folder opens.
    f.shell.folders[SpecialFolder::StartMenu] = f.dir.path();
    f.state.settings.AutoHide = true;
    f.launcher.viewStartMenuFolder();
    EXPECT_FALSE(f.state.settings.AutoHide);
    EXPECT_EQ(f.shell.opened.back().target, f.dir.path());
    EXPECT_EQ(f.actions, std::vector<std::string>{"Open File Selection Box"});
    const std::size_t opens = f.shell.opened.size();
    f.launcher.viewProgramsFolder(); // no such folder here: nothing opens
    EXPECT_EQ(f.shell.opened.size(), opens);

    // Find: the file manager shows the item; a missing one is a bad button.
    f.launcher.findFileOrFolder(*f.state.model.buttonAt(0, 7));
    EXPECT_EQ(f.shell.shown, std::vector<std::string>{mail});
    f.ui.shown.clear();
    f.launcher.findFromProperties(*f.add(9, "Gone", f.dir.file("gone")));
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Bad Button"});
}

} // namespace
} // namespace tarvo
