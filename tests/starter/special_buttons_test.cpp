// The Add Special Buttons commands, through the controller on a machine
// whose file manager, settings tools and folders the fake shell names.

#include "app/controller.hpp"
#include "starter/special_buttons.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::configurationHeader;
using test::ControllerFixture;

// A controller on a category "Work" with one button in its last slot (so
// no starter offer), and a desktop with every tool and folder.
struct SpecialFixture : ControllerFixture {
    // These paths are set before the constructor body runs, which then hands them to the fake
    // shell. Both `program` and `makeFolder` need only `dir`, which the base class has already
    // constructed.
    std::string fileManager = program("bin/files");
    std::string settings = program("bin/settings");
    std::string network = program("bin/network");
    std::string printers = program("bin/printers");
    std::string applications = dir.makeFolder("share/applications");
    std::string startMenu = dir.makeFolder("data/applications");
    std::string autostart = dir.makeFolder("config/autostart");

    // `buttons` fills the category from its last slot backwards, so the empty slots lie at the
    // front. The shell is set up before `start`, so the controller comes up on a complete desktop.
    explicit SpecialFixture(int textOnButtons = 1, int buttons = 1) {
        dir.write("Tarvo_Add.wav", "RIFF");
        shell.fileManagerProgram = fileManager;
        shell.tools = {{ShellFolder::ControlPanel, settings},
                       {ShellFolder::DialUpNetworking, network},
                       {ShellFolder::Printers, printers}};
        shell.folders = {{SpecialFolder::SystemApplications, applications},
                         {SpecialFolder::StartMenu, startMenu},
                         {SpecialFolder::StartUp, autostart}};
        std::string file = configurationHeader() + "SETTINGS\r\nTextOnButtons " +
                           std::to_string(textOnButtons) +
                           "\r\nEND\r\nBUTTONS\r\nCATEGORY Work\r\n";
        // With 1 button only slot 100 is written. With 92 the loop starts at 9, leaving slots 1 to
        // 8 empty. The file counts slots up to 100, whereas the model's indexes used below begin
        // at 0.
        for (int slot = 100 - buttons + 1; slot <= 100; ++slot) {
            file += "BUTTON " + std::to_string(slot) + " /bin/sh\r\nend\r\n";
        }
        start(file);
        // Drops whatever was played up to here, so a test sees only the sounds of its own
        // commands.
        player.played.clear();
    }
    // Makes a file that counts as a program: it has to exist and be executable.
    // `perm_options::add` keeps the read and write bits, which the default option would replace.
    std::string program(const std::string& name) {
        const std::string file = dir.write(name, "#!/bin/sh\n");
        fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
        return file;
    }
    // The index -1 stands for the one category these tests load. An empty slot gives null, so
    // callers check the pointer before using it.
    const LaunchButton* at(int slot) { return state().model.buttonAt(-1, slot); }
    // The descriptions of the undo log in its own order, so one comparison checks both the wording
    // and the number of changes.
    std::vector<std::string> changes() {
        std::vector<std::string> descriptions;
        for (const UndoRecord& record : state().undoLog.records()) {
            descriptions.push_back(record.description);
        }
        return descriptions;
    }
};

TEST(SpecialButtons, EachCommandMakesItsButtonWithTheTextTextOnButtonsAsks) {
    if (!desktop::entriesHere) {
        GTEST_SKIP()
            << "the special buttons open the Linux desktop's tools, found by their desktop entries";
    }
    // One row for each command, with what its button must look like.
    const struct {
        int id;
        std::string popup;
        // A pointer to member and not a path, because every case below builds a new fixture with
        // files of its own, after this table exists.
        std::string SpecialFixture::*target;
        std::string parameters;
        // The two commands that use the file manager open it maximized, which is 2; the others use
        // 1.
        int openMode;
        std::string kind;
        // Indexed directly by the TextOnButtons value. The "\\n" in these texts is a backslash and
        // an n, two characters, not a line break. Only the Explorer button has the same text in
        // all three modes.
        std::string text[3]; // for TextOnButtons 0, 1 and 2
        std::string change;
    } cases[] = {
        {command::addMyComputer,
         "My Computer",
         &SpecialFixture::fileManager,
         "/",
         2,
         "exe",
         {"", "My Cmptr", "My\\nComputer"},
         "Add My Computer Folder"},
        {command::addExplorer,
         "Windows Explorer",
         &SpecialFixture::fileManager,
         "",
         2,
         "exe",
         {"Windows\\nExplorer", "Windows\\nExplorer", "Windows\\nExplorer"},
         "Add Button via File Selection Dialog"},
        {command::addControlPanel,
         "Control Panel",
         &SpecialFixture::settings,
         "",
         1,
         "folder",
         {"", "Ctrl Panel", "Control\\nPanel"},
         "Add Control Panel Folder"},
        {command::addDialUpNetworking,
         "Dial-Up Networking",
         &SpecialFixture::network,
         "",
         1,
         "folder",
         {"", "Dial-Up", "Dial-Up\\nNetwork"},
         "Add Dial-Up Networking Folder"},
        {command::addPrinters,
         "Printers",
         &SpecialFixture::printers,
         "",
         1,
         "folder",
         {"", "Printers", "Printers"},
         "Add Printers Folder"},
        {command::addWindowsFolder,
         "Windows Folder",
         &SpecialFixture::applications,
         "",
         1,
         "folder",
         {"", "Windows", "Windows\\nFolder"},
         "Add Windows Folder"},
        {command::addStartMenuFolder,
         "Start Menu Folder",
         &SpecialFixture::startMenu,
         "",
         1,
         "folder",
         {"", "Start", "Start\\nMenu"},
         "Add Start Menu Folder"},
        {command::addStartUpFolder,
         "Start-Up Folder",
         &SpecialFixture::autostart,
         "",
         1,
         "folder",
         {"", "Start-Up", "Start-Up\\nFolder"},
         "Add Start-Up Folder"},
    };
    for (int textOnButtons : {0, 1, 2}) {
        for (const auto& c : cases) {
            // A new fixture for each of the 24 combinations, because the checks below expect
            // exactly one change, one sound and one added button.
            SpecialFixture f(textOnButtons);
            // A button before the gap: the new one goes into the first empty slot.
            f.state().model.placeButton(-1, 0, std::make_unique<LaunchButton>());
            // Cleared after placing the button by hand, so that the modified flag checked below
            // can only come from the command.
            f.state().model.setModified(false);
            ASSERT_TRUE(f.controller.enabled(c.id, MenuPlace::MenuBar));
            f.controller.execute(c.id);
            const LaunchButton* button = f.at(1);
            ASSERT_TRUE(button) << c.popup;
            EXPECT_EQ(button->popupText(), c.popup);
            // `f.*c.target` reads the path that this case's fixture created.
            EXPECT_EQ(button->target(), f.*c.target) << c.popup;
            EXPECT_EQ(button->parameters(), c.parameters) << c.popup;
            EXPECT_EQ(button->openMode(), c.openMode) << c.popup;
            EXPECT_EQ(button->kind(), c.kind) << c.popup;
            EXPECT_EQ(button->buttonText(), c.text[textOnButtons])
                << c.popup << ", TextOnButtons " << textOnButtons;
            EXPECT_EQ(button->createdDate(), "12/18/2026");
            EXPECT_EQ(f.changes(), std::vector<std::string>{c.change});
            // The command is one change of a single step, so undoing it has nothing else to take
            // back.
            EXPECT_EQ(f.state().undoLog.records()[0].steps.size(), 1u);
            EXPECT_TRUE(f.state().model.modified());
            EXPECT_EQ(f.player.played, std::vector<std::string>{f.dir.file("Tarvo_Add.wav")});
            EXPECT_TRUE(f.ui.shown.empty()) << c.popup;
            // Three are the button placed by hand in slot 0, the new one in slot 1 and the loaded
            // one in the last slot.
            EXPECT_EQ(f.state().model.buttonCount(-1), 3);
        }
    }
}

// My Computer opens the file manager on the root; Printers opens the
// desktop's own tool.
TEST(SpecialButtons, TheButtonsOpenTheDesktopsTools) {
    if (!desktop::entriesHere) {
        GTEST_SKIP()
            << "the special buttons open the Linux desktop's tools, found by their desktop entries";
    }
    SpecialFixture f;
    // Only the last slot is taken, so the two commands fill slots 0 and 1, the ones clicked below.
    f.controller.execute(command::addMyComputer);
    f.controller.execute(command::addPrinters);
    f.controller.slotClicked(0);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].intent, test::FakeShell::Intent::Program);
    EXPECT_EQ(f.shell.opened[0].target, f.fileManager);
    // The button's parameter "/" must reach the file manager as an argument of its own.
    EXPECT_EQ(f.shell.opened[0].arguments, std::vector<std::string>{"/"});
    f.controller.slotClicked(1);
    // The click on Printers is recorded as a shell folder, not merely as the path of a program to
    // run.
    EXPECT_EQ(f.shell.shellFolders, std::vector<ShellFolder>{ShellFolder::Printers});
    EXPECT_TRUE(f.ui.shown.empty());
}

// A machine without the tool or folder: no button, no change, and the
// command says why.
TEST(SpecialButtons, AMissingTargetGivesNoButtonAndSaysSo) {
    const struct {
        int id;
        // Takes the fixture as an argument because it does not exist yet when the table is made.
        // The lambdas capture nothing, which lets them convert to a plain function pointer. The
        // two file manager rows differ on purpose: one leaves no program set, the other names a
        // file that was never written.
        void (*remove)(SpecialFixture&);
        // Only the beginning of the message, so the rest of its wording can change freely.
        std::string text;
    } cases[] = {
        {command::addMyComputer, [](SpecialFixture& f) { f.shell.fileManagerProgram.reset(); },
         "No file manager is installed"},
        {command::addExplorer,
         [](SpecialFixture& f) { f.shell.fileManagerProgram = f.dir.file("bin/gone"); },
         "No file manager is installed"},
        {command::addControlPanel, [](SpecialFixture& f) { f.shell.tools.clear(); },
         "No settings tool"},
        {command::addDialUpNetworking, [](SpecialFixture& f) { f.shell.tools.clear(); },
         "No editor of network connections"},
        {command::addPrinters, [](SpecialFixture& f) { f.shell.tools.clear(); },
         "No printer settings tool"},
        {command::addWindowsFolder, [](SpecialFixture& f) { f.shell.folders.clear(); },
         "The system's folder of applications"},
        {command::addStartMenuFolder, [](SpecialFixture& f) { f.shell.folders.clear(); },
         "Your own folder of applications"},
        {command::addStartUpFolder, [](SpecialFixture& f) { f.shell.folders.clear(); },
         "Your autostart folder"},
    };
    for (const auto& c : cases) {
        SpecialFixture f;
        f.state().model.setModified(false);
        // Removed after the controller has started, so the command has to look up its target when
        // it runs and not rely on an earlier lookup.
        c.remove(f);
        f.controller.execute(c.id);
        // The one button left is the one loaded from the file.
        EXPECT_EQ(f.state().model.buttonCount(-1), 1) << c.text;
        EXPECT_TRUE(f.changes().empty()) << c.text;
        EXPECT_FALSE(f.state().model.modified()) << c.text;
        EXPECT_TRUE(f.player.played.empty()) << c.text;
        // An assertion that stops the test, since the next lines index the first message.
        ASSERT_EQ(f.ui.shown.size(), 1u) << c.text;
        EXPECT_EQ(f.ui.shown[0].message.caption, "No Button Added");
        // Searching backwards from position 0 can match only at the start, so this is a test for a
        // prefix.
        EXPECT_EQ(f.ui.shown[0].message.text.rfind(c.text, 0), 0u) << f.ui.shown[0].message.text;
        EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    }
}

TEST(SpecialButtons, AllOfTheAboveNeedsEightEmptySlots) {
    const struct {
        int buttons;
        bool enabled;
    } cases[] = {{92, true}, {93, false}, {100, false}};
    // 92 buttons leave 8 empty slots, just enough. 93 leave 7, so the whole command is off
    // although seven of its buttons would fit.
    for (const auto& c : cases) {
        SpecialFixture f(1, c.buttons);
        EXPECT_EQ(f.controller.enabled(command::addAllSpecialButtons, MenuPlace::MenuBar),
                  c.enabled)
            << c.buttons;
        // The single ones need one empty slot.
        EXPECT_EQ(f.controller.enabled(command::addPrinters, MenuPlace::MenuBar), c.buttons < 100);
        // Executed even where it is disabled, to show that nothing is added in part: 93 buttons
        // stay 93, while 92 become 100.
        f.controller.execute(command::addAllSpecialButtons);
        EXPECT_EQ(f.state().model.buttonCount(-1), c.enabled ? 100 : c.buttons) << c.buttons;
    }
}

TEST(SpecialButtons, AllOfTheAboveAddsTheEightInOrderWithoutASound) {
    SpecialFixture f;
    f.controller.execute(command::addAllSpecialButtons);
    const std::vector<std::string> popups = {
        "My Computer", "Windows Explorer", "Control Panel",     "Dial-Up Networking",
        "Printers",    "Windows Folder",   "Start Menu Folder", "Start-Up Folder"};
    // Slots 0 to 7 are empty at the start, so the slot number is also the position in the expected
    // order.
    for (int slot = 0; slot < 8; ++slot) {
        ASSERT_TRUE(f.at(slot)) << slot;
        EXPECT_EQ(f.at(slot)->popupText(), popups[static_cast<std::size_t>(slot)]);
    }
    // The eight new ones and the loaded one in the last slot.
    EXPECT_EQ(f.state().model.buttonCount(-1), 9);
    EXPECT_TRUE(f.player.played.empty());
    EXPECT_TRUE(f.state().settings.Sound); // on again
    // Each button is its own entry in the undo log, so they can be undone one at a time.
    EXPECT_EQ(f.changes().size(), 8u);

    // What the machine lacks is left out, without a message.
    SpecialFixture lacking;
    // Two of the eight targets are gone, which leaves six new buttons beside the loaded one.
    lacking.shell.tools.erase(ShellFolder::DialUpNetworking);
    lacking.shell.folders.erase(SpecialFolder::StartUp);
    lacking.controller.execute(command::addAllSpecialButtons);
    EXPECT_EQ(lacking.state().model.buttonCount(-1), 7);
    // Missing ones leave no gap: Printers moves up from slot 4 to 3, and Start Menu Folder, with
    // two missing before or after it, from 6 to 5.
    EXPECT_EQ(lacking.at(3)->popupText(), "Printers");
    EXPECT_EQ(lacking.at(5)->popupText(), "Start Menu Folder");
    EXPECT_FALSE(lacking.at(6));
    EXPECT_TRUE(lacking.ui.shown.empty());
}

} // namespace
} // namespace tarvo
