/*
 * Runs the configuration manager against a folder of its own, a fake profile, fake boxes and a
 * settable clock. Each test builds a ManagerFixture, and most write .cfg files, call
 * chooseStartupConfiguration and then loadStartupConfiguration, and only then start the operation
 * under test. Answers to boxes are queued before the call that opens them. Results are read from
 * the shared application state, the files on disk, the name kept in the profile and the captions
 * of the boxes shown.
 */
#include "app/configuration_file.hpp"
#include "app/configuration_manager.hpp"
#include "support/fakes.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// One category with one button. Tests compare files with it byte for byte, so the CRLF line ends
// matter. It closes with the button's "end", so a test can append another CATEGORY line and get a
// second category.
constexpr const char* oneButton = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
                                  "BUTTONS\r\nCATEGORY Tools\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\n"
                                  "end\r\n";

struct ManagerFixture : test::Fixture {
    test::FakeProfile profile;
    // Members are constructed in the order declared, so the profile must stay above the manager
    // that is handed it.
    ConfigurationManager manager{state, services, profile};

    std::string cfg(const std::string& name) const { return dir.file(name + ".cfg"); }
    // The text is written as given. A test that looks only at names or bytes can pass something
    // that is no configuration, such as "taken".
    void makeConfiguration(const std::string& name, const std::string& text = oneButton) {
        dir.write(name + ".cfg", text);
    }
    // The box answered with a file of that title, in whatever folder.
    void answerFile(const std::string& title) {
        // The folder differs from the fixture's on purpose: a test passes only if the manager
        // keeps the title and works in its own folder. "/elsewhere/Old.cfg" must act on Old.cfg in
        // dir.
        ui.files.push_back("/elsewhere/" + title + ".cfg");
    }
};

TEST(ConfigurationManager, StartsWithButtonsWhenNothingIsKnown) {
    ManagerFixture f;
    f.manager.chooseStartupConfiguration();
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    EXPECT_TRUE(f.manager.loadStartupConfiguration()); // the starter offer is due
    EXPECT_EQ(f.state.model.category(0)->name, "Untitled");
    EXPECT_TRUE(f.ui.shown.empty());

    // Without this mark the close would write no file, since an unmodified model is not saved
    // then.
    f.state.model.markModified();
    f.manager.saveBeforeClose();
    EXPECT_TRUE(fs::exists(f.cfg("Buttons")));
    EXPECT_TRUE(f.state.closingMainWindow);
    EXPECT_FALSE(writeConfiguration(f.state, f.services)); // nothing is saved after closing
}

// A lone file wins whatever the profile says. With several, the profile's name is used if it is
// valid and its file exists; otherwise the name falls back to "Buttons", even though no such file
// is there.
TEST(ConfigurationManager, ChoosesTheStartupConfiguration) {
    struct Case {
        std::string name;
        std::vector<std::string> files;
        std::string lastUsed;
        std::string opened;
    } cases[] = {
        {"only one file wins over the profile", {"Work"}, "Home", "Work"},
        {"the last one used", {"Work", "Home"}, "Home", "Home"},
        {"a deleted last one", {"Work", "Home"}, "Gone", "Buttons"},
        {"a bad name in the profile", {"Work", "Home"}, "../Work", "Buttons"},
    };
    for (const Case& c : cases) {
        ManagerFixture f;
        for (const std::string& file : c.files) {
            f.makeConfiguration(file);
        }
        // Set before the choice, and read again below to show that the name opened is written
        // back: "Gone" becomes "Buttons".
        f.profile.strings["TarvoLastConfig"] = c.lastUsed;
        f.manager.chooseStartupConfiguration();
        f.manager.loadStartupConfiguration();
        EXPECT_EQ(f.state.currentConfigurationName, c.opened) << c.name;
        EXPECT_EQ(f.profile.strings["TarvoLastConfig"], c.opened) << c.name;
    }
}

TEST(ConfigurationManager, ListsConfigurationsWithoutCompanions) {
    ManagerFixture f;
    // The companion suffixes are matched with their letter case, so A_Recent is hidden but
    // a_recent is listed; the extension matches in either case, as C.CFG shows. x_Saved is hidden
    // although there is no x.cfg. Both spellings of the A_Recent name must be able to exist side
    // by side, so the file system has to tell letter case apart.
    for (const char* file : {"b.cfg", "A.cfg", "A_Recent.cfg", "A_Backup.cfg", "x_Saved.cfg",
                             "notes.txt", "C.CFG", "a_recent.cfg"}) {
        f.dir.write(file, "x");
    }
    f.dir.makeFolder("folder.cfg");
    // The order ignores letter case: by byte values "C" would come before "a_recent".
    EXPECT_EQ(f.manager.configurationNames(),
              (std::vector<std::string>{"A", "a_recent", "b", "C"}));
}

TEST(ConfigurationManager, SaveAsAndBackupWriteACopy) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    f.state.model.markModified();

    // The proposed name is the current name followed by month, day and two-digit year: 15 December
    // 2001 gives "Buttons" + "12" + "15" + "01".
    f.clock.time = {2001, 12, 15, 10, 0, 0};
    f.answerFile("Buttons121501");
    f.manager.backupConfiguration();
    ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
    const FileBox& box = f.ui.fileBoxes[0];
    EXPECT_EQ(box.kind, FileBox::Kind::Save);
    EXPECT_EQ(box.title, "Specify a Name for Saving the Current Configuration");
    EXPECT_EQ(box.initialName, "Buttons121501");
    EXPECT_EQ(box.filter, "Tarvo Configuration Files (*.cfg)|*.cfg|");
    EXPECT_EQ(box.defaultExtension, "cfg");
    EXPECT_EQ(box.startFolder, f.dir.path());
    EXPECT_TRUE(box.confirmOverwrite);
    EXPECT_TRUE(f.ui.boxesModal[0]);

    EXPECT_TRUE(fs::exists(f.cfg("Buttons121501")));
    // A backup is only a copy: the configuration in use keeps its name, and its unsaved changes
    // still count as unsaved.
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    EXPECT_TRUE(f.state.model.modified());
}

TEST(ConfigurationManager, SwitchingSavesTheModifiedConfigurationFirst) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.makeConfiguration("Other", std::string(oneButton) + "CATEGORY Second\r\n");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    // This change exists in memory only, so finding it in Buttons.cfg at the end proves the old
    // model was written before the new one replaced it.
    f.state.model.category(0)->name = "Renamed";
    f.state.model.markModified();

    EXPECT_TRUE(f.manager.switchToConfiguration("Other"));
    EXPECT_EQ(f.state.currentConfigurationName, "Other");
    EXPECT_EQ(f.state.model.categoryCount(), 2);
    EXPECT_FALSE(f.state.model.modified());
    EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Other");
    EXPECT_NE(test::readFile(f.cfg("Buttons")).find("CATEGORY Renamed"), std::string::npos);
}

TEST(ConfigurationManager, LoadingAMissingConfigurationChangesNothing) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    f.state.model.markModified();
    f.answerFile("Absent");
    f.manager.loadConfigurationDialog();
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Configuration Doesn't Exist"});
    EXPECT_EQ(f.ui.shown[0].message.text, "The specified configuration (Absent) does not exist");
    EXPECT_EQ(f.ui.fileBoxes[0].title, "Specify the Name of the Configuration to Load");
    EXPECT_TRUE(f.ui.fileBoxes[0].fileMustExist);
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    // The refusal comes before anything is saved or replaced, so the modified mark and the loaded
    // button both survive.
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.state.model.buttonCount(0), 1);
}

TEST(ConfigurationManager, CreatesANewConfiguration) {
    for (MessageResult keep : {MessageResult::Yes, MessageResult::No}) {
        ManagerFixture f;
        f.makeConfiguration("Buttons");
        f.manager.chooseStartupConfiguration();
        f.manager.loadStartupConfiguration();
        // Both values are moved off their defaults so the two answers can be told apart: Yes keeps
        // the width 77 and the empty sound file, No brings back 54 and a sound file name.
        f.state.settings.ButtonWidth = 77;
        f.state.sounds.row(0).currentFile.clear();

        f.answerFile("Buttons");
        f.manager.createConfiguration();
        EXPECT_EQ(f.captions(), std::vector<std::string>{"Configuration Already Exists"});

        f.ui.shown.clear();
        f.answerFile("Fresh");
        // The first answer decides about the settings, the second declines the starter buttons,
        // which leaves the single category "Untitled".
        f.ui.answers = {keep, MessageResult::No};
        f.manager.createConfiguration();
        EXPECT_EQ(f.captions(),
                  (std::vector<std::string>{"Use Current Settings?", "Want Some Buttons?"}));
        EXPECT_EQ(f.state.currentConfigurationName, "Fresh");
        EXPECT_EQ(f.state.model.categoryCount(), 1);
        EXPECT_EQ(f.state.model.category(0)->name, "Untitled");
        EXPECT_EQ(f.state.settings.ButtonWidth, keep == MessageResult::Yes ? 77 : 54);
        EXPECT_EQ(f.state.sounds.row(0).currentFile.empty(), keep == MessageResult::Yes);
        EXPECT_TRUE(fs::exists(f.cfg("Fresh")));
        EXPECT_FALSE(f.state.model.modified());
        EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Fresh");
    }
}

TEST(ConfigurationManager, RenamesWithItsCompanions) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.dir.write("Buttons_Backup.cfg", "backup");
    f.makeConfiguration("Taken", "taken");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();

    // Onto an existing configuration, answered No: nothing changes.
    f.ui.values.push_back("Taken");
    f.ui.answers = {MessageResult::No};
    f.manager.renameConfigurationDialog();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Overwrite Existing Configuration?"});
    EXPECT_EQ(f.ui.valueInputs[0].okText, "Rename");
    EXPECT_EQ(f.ui.valueInputs[0].value, "Buttons");
    EXPECT_EQ(test::readFile(f.cfg("Taken")), "taken");
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");

    // No file has this name, so no overwrite question comes up and no answer is queued.
    f.ui.values.push_back("Work");
    f.manager.renameConfigurationDialog();
    EXPECT_FALSE(fs::exists(f.cfg("Buttons")));
    EXPECT_FALSE(fs::exists(f.dir.file("Buttons_Backup.cfg")));
    EXPECT_EQ(test::readFile(f.cfg("Work")), oneButton);
    EXPECT_EQ(test::readFile(f.dir.file("Work_Backup.cfg")), "backup");
    EXPECT_EQ(f.state.currentConfigurationName, "Work");
    EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Work");

    // To its own name, in any letter case, the file stays.
    for (const char* same : {"Work", "WORK", "work"}) {
        EXPECT_TRUE(f.manager.renameConfigurationFiles(f.state.currentConfigurationName, same));
        // Two names remain, the renamed configuration and "Taken": a change of letter case alone
        // must neither leave a second copy nor delete the file as if it were an overwritten
        // target.
        EXPECT_EQ(f.manager.configurationNames().size(), 2u) << same;
        EXPECT_EQ(test::readFile(f.cfg(same)), oneButton) << same;
    }
}

TEST(ConfigurationManager, RefusesNamesThatCannotBeFiles) {
    for (const char* bad : {"   ", ".", "..", "a/b", "../up"}) {
        ManagerFixture f;
        f.makeConfiguration("Buttons");
        f.manager.chooseStartupConfiguration();
        f.manager.loadStartupConfiguration();
        f.ui.values.push_back(bad);
        f.manager.renameConfigurationDialog();
        EXPECT_EQ(f.captions(), std::vector<std::string>{"Invalid Configuration Name"}) << bad;
        EXPECT_TRUE(fs::exists(f.cfg("Buttons"))) << bad;
        EXPECT_EQ(f.manager.configurationNames().size(), 1u) << bad;
    }
    // The length is given because a string built from the bare literal would stop at the zero byte
    // and test just "a".
    EXPECT_FALSE(isValidConfigurationName(std::string("a\0b", 3)));
    EXPECT_TRUE(isValidConfigurationName("My Buttons 2"));
}

TEST(ConfigurationManager, DeletesOtherConfigurations) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.makeConfiguration("Old");
    f.dir.write("Old_Saved.cfg", "s");
    // A companion whose main file does not exist, for the last check.
    f.dir.write("Lonely_Recent.cfg", "r");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();

    // Lower case on purpose: the configuration in use is "Buttons", and its protection from
    // deletion must not depend on letter case.
    f.answerFile("buttons");
    f.manager.deleteConfigurationDialog();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Illegal Operation"});

    f.ui.shown.clear();
    f.answerFile("Old");
    f.ui.answers = {MessageResult::Yes};
    f.manager.deleteConfigurationDialog();
    EXPECT_EQ(f.captions(),
              (std::vector<std::string>{"Delete Configuration?", "Configuration Deleted"}));
    EXPECT_EQ(f.ui.shown[1].message.text, "Configuration \"Old\" has been deleted");
    EXPECT_FALSE(fs::exists(f.cfg("Old")));
    EXPECT_FALSE(fs::exists(f.dir.file("Old_Saved.cfg")));

    // Only companions: nothing is deleted and nothing is said.
    EXPECT_FALSE(f.manager.deleteConfigurationFiles("Lonely"));
    EXPECT_TRUE(fs::exists(f.dir.file("Lonely_Recent.cfg")));
}

TEST(ConfigurationManager, SaveIsEnabledByTheWindowSwitches) {
    ManagerFixture f;
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    EXPECT_FALSE(f.manager.canSave());
    // Flipped rather than set, so it differs from the loaded value whatever that is. The model
    // itself stays unmodified, which separates canSave from the save on close.
    f.state.settings.AutoHide = !f.state.settings.AutoHide;
    EXPECT_TRUE(f.manager.canSave());
    f.manager.saveBeforeClose(); // a switch alone is no reason to save on close
    // No file was written at the start of this test, so its absence shows that the close saved
    // nothing.
    EXPECT_FALSE(fs::exists(f.cfg("Buttons")));
}

} // namespace
} // namespace tarvo
