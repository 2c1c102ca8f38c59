// "Want Some Buttons?" on the first start, over installed desktop entries
// the fake shell finds by desktop file id or by the program they run.

#include "app/controller.hpp"
#include "starter/starter_categories.hpp"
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

// A machine with a file manager and two folders but no settings tools and no autostart folder. The
// constructor does not start the controller, so a test can first install the entries it wants and
// then call `firstStart`.
struct StarterFixture : ControllerFixture {
    StarterFixture() {
        dir.write("Tarvo_Add.wav", "RIFF");
        shell.fileManagerProgram = program("bin/files");
        shell.folders = {{SpecialFolder::SystemApplications, dir.makeFolder("share/applications")},
                         {SpecialFolder::StartMenu, dir.makeFolder("data/applications")}};
    }
    std::string program(const std::string& name) {
        const std::string file = dir.write(name, "#!/bin/sh\n");
        fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
        return file;
    }
    // An installed entry known by its id.
    std::string entry(const std::string& id, const std::string& name,
                      const std::string& icon = "") {
        // Writing the file is not enough for it to be found; the shell must also know it under its
        // id, which the assignment below sees to.
        const std::string file = dir.write("share/applications/" + id,
                                           "[Desktop Entry]\nType=Application\nName=" + name +
                                               "\nExec=true\nIcon=" + icon + "\n");
        shell.entries[id] = file;
        return file;
    }
    // An entry of another id that runs `program`.
    std::string entryRunning(const std::string& program, const std::string& name) {
        // The vendor prefix gives the file an id that differs from the program's name, and it is
        // registered only under the program. Finding it therefore takes a lookup by what the entry
        // runs.
        const std::string file = dir.write("share/applications/vendor-" + program + ".desktop",
                                           "[Desktop Entry]\nType=Application\nName=" + name +
                                               "\nExec=" + program + "\n");
        shell.entriesRunning[program] = file;
        return file;
    }
    // The first start on an empty configuration, answering the question.
    void firstStart(MessageResult answer) {
        // Set before `start`, because the question is asked while the controller is starting.
        ui.answers = {answer};
        // A single category without buttons is what brings up the offer.
        start(configurationHeader() + "BUTTONS\r\nCATEGORY Untitled\r\n");
    }
    std::vector<std::string> categoryNames() {
        std::vector<std::string> names;
        for (int i = 0; i < state().model.categoryCount(); ++i) {
            names.push_back(state().model.category(i)->name);
        }
        return names;
    }
    // The popup texts of one category in slot order, checking on the way that the buttons are
    // packed from slot 0.
    std::vector<std::string> popups(int category) {
        std::vector<std::string> texts;
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            if (const LaunchButton* button = state().model.buttonAt(category, slot)) {
                // The slot must equal the number of texts collected so far. Buttons in slots 0 and
                // 2 would fail at slot 2, where only one text has been collected; the returned
                // list alone would hide the gap.
                EXPECT_EQ(slot, static_cast<int>(texts.size())) << "a gap before " << slot;
                texts.push_back(button->popupText());
            }
        }
        return texts;
    }
};

TEST(StarterCategories, YesMakesTheGroupsOfTheInstalledPrograms) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the starter categories are of the programs found by their desktop entries";
    }
    StarterFixture f;
    const std::string solitaire = f.entry("sol.desktop", "AisleRiot Solitaire", "gnome-aisleriot");
    // Known to the shell only by its program, unlike the other entries here.
    const std::string mines = f.entryRunning("gnome-mines", "Mines");
    f.entry("org.kde.kmahjongg.desktop", "KMahjongg");
    const std::string editor = f.entry("org.gnome.TextEditor.desktop", "Text Editor");
    // Two editors: the first of the list is the one taken.
    f.entry("org.kde.kate.desktop", "Kate");
    f.entry("org.gnome.Characters.desktop", "Characters");
    f.entry("org.gnome.Calculator.desktop", "Calculator");
    // Installed after the calculator but expected before it in Utilities, so the order comes from
    // the starter list and not from the order of installation.
    const std::string paint = f.entry("pinta.desktop", "Pinta");
    f.entry("org.gnome.Terminal.desktop", "Terminal");
    f.firstStart(MessageResult::Yes);

    ASSERT_FALSE(f.ui.shown.empty());
    EXPECT_EQ(f.ui.shown[0].message.caption, "Want Some Buttons?");
    // The question names only five of the programs and ends in "etc."; KMahjongg, Characters and
    // Calculator are found but not mentioned. Its order is also its own, with Terminal ahead of
    // Text Editor.
    EXPECT_EQ(f.ui.shown[0].message.text,
              "Would you like TARVO to attempt to create some categories which will contain "
              "buttons for launching several of the standard Linux games and utility programs "
              "installed on this computer (AisleRiot Solitaire, Mines, Terminal, Text Editor, "
              "Pinta, etc.)?");
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    // The question is the only message; making the categories reports nothing.
    EXPECT_EQ(f.ui.shown.size(), 1u);

    // Games takes the place of the empty Untitled category, and the rest follow it.
    EXPECT_EQ(f.categoryNames(), (std::vector<std::string>{"Games", "Editors", "Folders",
                                                           "System Tools", "Utilities"}));
    EXPECT_EQ(f.popups(0), (std::vector<std::string>{"AisleRiot Solitaire", "Mines", "KMahjongg"}));
    EXPECT_EQ(f.popups(1), (std::vector<std::string>{"Text Editor", "Characters"}));
    // The special buttons of this machine: no settings tools, no autostart folder.
    EXPECT_EQ(f.popups(2), (std::vector<std::string>{"My Computer", "Windows Explorer",
                                                     "Windows Folder", "Start Menu Folder"}));
    EXPECT_EQ(f.popups(3), std::vector<std::string>{"Terminal"});
    EXPECT_EQ(f.popups(4), (std::vector<std::string>{"Pinta", "Calculator"}));

    // The entries themselves are the targets, with their names, icons and
    // texts whatever TextOnButtons says.
    const LaunchModel& model = f.state().model;
    EXPECT_EQ(model.buttonAt(0, 0)->target(), solitaire);
    EXPECT_EQ(model.buttonAt(0, 0)->kind(), "exe");
    // The space in the name has become the two characters backslash and n, which the model uses
    // for a line break in a button's text.
    EXPECT_EQ(model.buttonAt(0, 0)->buttonText(), "AisleRiot\\nSolitaire");
    EXPECT_EQ(model.buttonAt(0, 0)->openMode(), 1);
    EXPECT_EQ(model.buttonAt(0, 0)->createdDate(), "12/18/2026");
    EXPECT_EQ(model.buttonAt(0, 1)->target(), mines);
    EXPECT_EQ(model.buttonAt(1, 0)->target(), editor);
    EXPECT_EQ(model.buttonAt(4, 0)->target(), paint);
    EXPECT_EQ(model.buttonAt(4, 0)->openMode(), 2); // the paint program opens maximized

    // The new Games category also becomes the one shown on entry.
    EXPECT_EQ(f.state().settings.CategoryOnEntry, "Games");
    EXPECT_EQ(model.currentCategoryIndex(), 0);
    // The starter set is no undoable change, unlike the same special buttons added by command, yet
    // it does mark the model as modified.
    EXPECT_TRUE(f.state().undoLog.empty());
    EXPECT_TRUE(model.modified());
    // The sound file for adding exists in the fixture, so the silence is not due to a missing
    // file.
    EXPECT_TRUE(f.player.played.empty());
    EXPECT_TRUE(f.state().settings.Sound);
}

TEST(StarterCategories, AMachineWithoutGamesKeepsTheFirstCategory) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the starter categories are of the programs found by their desktop entries";
    }
    StarterFixture f;
    // One entry found by its program and one by its id, so both ways of lookup work without any
    // games present.
    f.entryRunning("abiword", "AbiWord");
    f.entry("org.kde.kcalc.desktop", "KCalc");
    f.firstStart(MessageResult::Yes);
    // Compares only from the bracket on. If the question had no bracket, `substr` would throw and
    // the test would fail there.
    EXPECT_EQ(f.ui.shown[0].message.text.substr(f.ui.shown[0].message.text.find(" (")),
              " (AbiWord, KCalc, etc.)?");
    // With no games to put in it, Untitled stays first and empty, and the new categories come
    // after it.
    EXPECT_EQ(f.categoryNames(),
              (std::vector<std::string>{"Untitled", "Editors", "Folders", "Utilities"}));
    EXPECT_TRUE(f.popups(0).empty());
    EXPECT_EQ(f.popups(1), std::vector<std::string>{"AbiWord"});
    // The word processor is opened maximized, as the paint program is.
    EXPECT_EQ(f.state().model.buttonAt(1, 0)->openMode(), 2);
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 0);
    EXPECT_EQ(f.state().settings.CategoryOnEntry, "");
}

TEST(StarterCategories, NothingInstalledGivesTheFoldersAlone) {
    StarterFixture f;
    // An entry whose id the shell does not know is not looked at.
    f.dir.write("share/applications/org.gnome.Mines.desktop",
                "[Desktop Entry]\nType=Application\nName=Mines\nExec=gnome-mines\n");
    f.firstStart(MessageResult::Yes);
    // With no program to name, the whole bracket is dropped, not left empty.
    EXPECT_EQ(f.ui.shown[0].message.text.find('('), std::string::npos);
    EXPECT_EQ(f.categoryNames(), (std::vector<std::string>{"Untitled", "Folders"}));
    // Two buttons for the file manager and two for the folders, none of which depend on desktop
    // entries.
    EXPECT_EQ(f.popups(1).size(), 4u);
}

TEST(StarterCategories, NoMakesNothing) {
    StarterFixture f;
    // Something is installed, so the empty result below must come from the answer No.
    f.entry("sol.desktop", "Solitaire");
    f.firstStart(MessageResult::No);
    EXPECT_EQ(f.categoryNames(), std::vector<std::string>{"Untitled"});
    EXPECT_EQ(f.state().model.totalButtonCount(), 0);
    EXPECT_TRUE(f.state().model.modified()); // whatever the answer
}

// A new configuration is offered the same set.
TEST(StarterCategories, ANewConfigurationIsOfferedThem) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the starter categories are of the programs found by their desktop entries";
    }
    StarterFixture f;
    f.entry("org.gnome.Calculator.desktop", "Calculator");
    // The controller starts on another configuration, so the offer tested here is the one for the
    // new file.
    f.start(test::threeCategories());
    f.ui.files = {f.dir.file("Fresh.cfg")};
    // The file and the answers are queued beforehand because they are used up while
    // `createConfiguration` runs.
    f.ui.answers = {MessageResult::Yes, MessageResult::Yes};
    f.controller.configurations().createConfiguration();
    EXPECT_EQ(f.state().currentConfigurationName, "Fresh");
    // None of the categories loaded before are carried over into the new configuration.
    EXPECT_EQ(f.categoryNames(), (std::vector<std::string>{"Untitled", "Folders", "Utilities"}));
    EXPECT_EQ(f.popups(2), std::vector<std::string>{"Calculator"});
    EXPECT_TRUE(f.state().undoLog.empty());
    // Written with the new configuration.
    EXPECT_NE(test::readFile(f.dir.file("Fresh.cfg")).find("CATEGORY Utilities"),
              std::string::npos);
}

} // namespace
} // namespace tarvo
