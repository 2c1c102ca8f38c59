/*
 * Runs the configuration manager through starting, saving, switching, creating, renaming, deleting
 * and closing, on real files in a test folder with a scripted user. A typical test queues the
 * user's answers, calls a dialog or method, and then compares the captions shown, the files and
 * the state in memory. Answers must be queued before the call that asks for them, and the startup
 * configuration must be chosen before it is loaded. The name in use, the model's modified flag and
 * the profile entry "TarvoLastConfig" have to stay in step, above all when a step fails. Failures
 * are mostly provoked by a folder standing where a file should be written.
 */
#include "config/configuration_file.hpp"
#include "config/configuration_manager.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// One category with one button. Tests also compare files with this text byte by byte, to show that
// a rename copies a file and does not write it anew.
constexpr const char* oneButton = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
                                  "BUTTONS\r\nCATEGORY Tools\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\n"
                                  "end\r\n";

struct ManagerFixture : test::Fixture {
    test::FakeProfile profile;
    ConfigurationManager manager{state, services, profile};

    std::string cfg(const std::string& name) const { return dir.file(name + ".cfg"); }
    // The text need not be a valid configuration: some tests only want to see whether the bytes
    // survive.
    void makeConfiguration(const std::string& name, const std::string& text = oneButton) {
        dir.write(name + ".cfg", text);
    }
    // The box answered with a file of that title, in whatever folder.
    void answerFile(const std::string& title) {
        // The folder is deliberately not the one of the test. The files still turn up in the
        // test's folder, because the manager takes only the title from the answer.
        ui.files.push_back("/elsewhere/" + title + ".cfg");
    }
    // Buttons loaded and changed; then a folder takes the place of its file,
    // so that saving it fails.
    void changedAndUnsaveable() {
        // The file must be readable for the load and is replaced only afterwards. Done the other
        // way round, the load itself would fail and the save would take another path.
        makeConfiguration("Buttons");
        manager.chooseStartupConfiguration();
        manager.loadStartupConfiguration();
        state.model.category(0)->name = "Changed";
        state.model.markModified();
        fs::remove(cfg("Buttons"));
        fs::create_directory(cfg("Buttons"));
    }
};

// The reason is built from the error code, as its wording belongs to the system and differs
// between platforms.
std::string saveFailedText(const std::string& path, std::errc reason) {
    return "Unable to save the configuration file " + path + ": " +
           std::make_error_code(reason).message() + ".";
}

TEST(ConfigurationManager, StartsWithButtonsWhenNothingIsKnown) {
    ManagerFixture f;
    // Neither a file nor a profile entry exists here, so the name falls back to "Buttons".
    f.manager.chooseStartupConfiguration();
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    EXPECT_TRUE(f.manager.loadStartupConfiguration()); // the starter offer is due
    // Without a file the model still has a category, so code that reads category 0 finds one.
    EXPECT_EQ(f.state.model.category(0)->name, "Untitled");
    EXPECT_TRUE(f.ui.shown.empty());

    // The mark is needed: an unmodified configuration is not written on close, and there would be
    // no file to find.
    f.state.model.markModified();
    f.manager.saveBeforeClose();
    EXPECT_TRUE(fs::exists(f.cfg("Buttons")));
    EXPECT_TRUE(f.state.closingMainWindow);
    EXPECT_FALSE(writeConfiguration(f.state, f.services)); // nothing is saved after closing
}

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
        // A single file is opened whatever the profile says. With several files the profile
        // decides, but only if its name is valid and its file exists: "Gone" has no file and
        // "../Work" would lead out of the folder, so both fall back to "Buttons".
        f.profile.strings["TarvoLastConfig"] = c.lastUsed;
        f.manager.chooseStartupConfiguration();
        f.manager.loadStartupConfiguration();
        EXPECT_EQ(f.state.currentConfigurationName, c.opened) << c.name;
        // The profile is corrected along with the choice, so a stale "Gone" does not come back at
        // the next start.
        EXPECT_EQ(f.profile.strings["TarvoLastConfig"], c.opened) << c.name;
    }
}

TEST(ConfigurationManager, ListsConfigurationsWithoutCompanions) {
    ManagerFixture f;
    // The suffix alone makes a companion: "x_Saved.cfg" is left out although there is no "x.cfg".
    // The extension counts in any letter case, so "C.CFG" is listed.
    for (const char* file : {"b.cfg", "A.cfg", "A_Recent.cfg", "A_Backup.cfg", "x_Saved.cfg",
                             "notes.txt", "C.CFG", "a_recent.cfg"}) {
        f.dir.write(file, "x");
    }
    // A folder is not listed, even with the right extension. The expected order ignores letter
    // case: by bytes, "C" would come before "a_recent" and "b".
    f.dir.makeFolder("folder.cfg");
    // Where names ignore letter case "a_recent.cfg" is "A_Recent.cfg", a companion.
    EXPECT_EQ(f.manager.configurationNames(),
              test::namesIgnoreCase ? (std::vector<std::string>{"A", "b", "C"})
                                    : (std::vector<std::string>{"A", "a_recent", "b", "C"}));
}

TEST(ConfigurationManager, SaveAsAndBackupWriteACopy) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    // Modified on purpose, to show at the end that a backup does not clear the flag.
    f.state.model.markModified();

    // The proposed name is the name in use plus month, day and two-digit year: December 15, 2001
    // gives "Buttons121501".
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
    // A backup only writes a copy. The configuration in use stays the same, and its changes still
    // have to be saved to its own file.
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    EXPECT_TRUE(f.state.model.modified());
}

TEST(ConfigurationManager, SwitchingSavesTheModifiedConfigurationFirst) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    // The "end" line does not end the file, so the appended category is read too. "Other"
    // therefore has two categories and "Buttons" one, and the count tells which of them is loaded.
    f.makeConfiguration("Other", std::string(oneButton) + "CATEGORY Second\r\n");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    f.state.model.category(0)->name = "Renamed";
    f.state.model.markModified();

    EXPECT_TRUE(f.manager.switchToConfiguration("Other"));
    EXPECT_EQ(f.state.currentConfigurationName, "Other");
    EXPECT_EQ(f.state.model.categoryCount(), 2);
    EXPECT_FALSE(f.state.model.modified());
    EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Other");
    // The changed name reached the old file, so the switch saved it before the model was replaced.
    EXPECT_NE(test::readFile(f.cfg("Buttons")).find("CATEGORY Renamed"), std::string::npos);
}

TEST(ConfigurationManager, LoadingAMissingConfigurationChangesNothing) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    f.state.model.markModified();
    // The box is told to accept existing files only, but the scripted answer gets past that, so
    // the manager's own check is the one at work here.
    f.answerFile("Absent");
    f.manager.loadConfigurationDialog();
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Configuration Doesn't Exist"});
    EXPECT_EQ(f.ui.shown[0].message.text, "The specified configuration (Absent) does not exist");
    EXPECT_EQ(f.ui.fileBoxes[0].title, "Specify the Name of the Configuration to Load");
    EXPECT_TRUE(f.ui.fileBoxes[0].fileMustExist);
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    // The flag and the button count show that the missing file was noticed before anything was
    // saved or cleared.
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.state.model.buttonCount(0), 1);
}

TEST(ConfigurationManager, CreatesANewConfiguration) {
    for (MessageResult keep : {MessageResult::Yes, MessageResult::No}) {
        ManagerFixture f;
        f.makeConfiguration("Buttons");
        f.manager.chooseStartupConfiguration();
        f.manager.loadStartupConfiguration();
        // 77 is not the default width, which is 54, so the width tells later whether the settings
        // were kept. The emptied sound file does the same for the sounds.
        f.state.settings.ButtonWidth = 77;
        f.state.sounds.row(0).currentFile.clear();

        // A name already taken is refused at once: neither of the two questions is asked.
        f.answerFile("Buttons");
        f.manager.createConfiguration();
        EXPECT_EQ(f.captions(), std::vector<std::string>{"Configuration Already Exists"});

        f.ui.shown.clear();
        f.answerFile("Fresh");
        // Answers are used up in the order of the boxes: the first is for the settings, the second
        // for the starter buttons.
        f.ui.answers = {keep, MessageResult::No};
        f.manager.createConfiguration();
        EXPECT_EQ(f.captions(),
                  (std::vector<std::string>{"Use Current Settings?", "Want Some Buttons?"}));
        EXPECT_EQ(f.state.currentConfigurationName, "Fresh");
        EXPECT_EQ(f.state.model.categoryCount(), 1);
        EXPECT_EQ(f.state.model.category(0)->name, "Untitled");
        EXPECT_EQ(f.state.settings.ButtonWidth, keep == MessageResult::Yes ? 77 : 54);
        // Kept sounds stay empty. With No the row gets its default file back.
        EXPECT_EQ(f.state.sounds.row(0).currentFile.empty(), keep == MessageResult::Yes);
        EXPECT_TRUE(fs::exists(f.cfg("Fresh")));
        // The new configuration is written as part of its creation, so nothing is left to save.
        EXPECT_FALSE(f.state.model.modified());
        EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Fresh");
    }
}

TEST(ConfigurationManager, RenamesWithItsCompanions) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.dir.write("Buttons_Backup.cfg", "backup");
    // With two files and no profile entry the start still opens "Buttons", so "Taken" is only the
    // target of a rename.
    f.makeConfiguration("Taken", "taken");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();

    // Onto an existing configuration, answered No: nothing changes.
    f.ui.values.push_back("Taken");
    // No must leave both sides alone: the target keeps its bytes and the old name stays in use.
    f.ui.answers = {MessageResult::No};
    f.manager.renameConfigurationDialog();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Overwrite Existing Configuration?"});
    EXPECT_EQ(f.ui.valueInputs[0].okText, "Rename");
    EXPECT_EQ(f.ui.valueInputs[0].value, "Buttons");
    EXPECT_EQ(test::readFile(f.cfg("Taken")), "taken");
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");

    f.ui.values.push_back("Work");
    f.manager.renameConfigurationDialog();
    EXPECT_FALSE(fs::exists(f.cfg("Buttons")));
    EXPECT_FALSE(fs::exists(f.dir.file("Buttons_Backup.cfg")));
    // The configuration and its companion move together, with their bytes unchanged.
    EXPECT_EQ(test::readFile(f.cfg("Work")), oneButton);
    EXPECT_EQ(test::readFile(f.dir.file("Work_Backup.cfg")), "backup");
    EXPECT_EQ(f.state.currentConfigurationName, "Work");
    EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Work");

    // To its own name, in any letter case, the file stays.
    for (const char* same : {"Work", "WORK", "work"}) {
        // Where names ignore letter case, the old and the new name mean one and the same file.
        // Copying it and then deleting the old name would destroy it.
        EXPECT_TRUE(f.manager.renameConfigurationFiles(f.state.currentConfigurationName, same));
        // The two are the renamed configuration and "Taken": the rename left no double behind and
        // lost nothing.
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
        // The only message is the refusal, so the name is checked before any file is looked at or
        // copied.
        EXPECT_EQ(f.captions(), std::vector<std::string>{"Invalid Configuration Name"}) << bad;
        EXPECT_TRUE(fs::exists(f.cfg("Buttons"))) << bad;
        EXPECT_EQ(f.manager.configurationNames().size(), 1u) << bad;
    }
    // The length is given because a plain string literal would end at the zero byte and pass as
    // "a".
    EXPECT_FALSE(isValidConfigurationName(std::string("a\0b", 3)));
    EXPECT_TRUE(isValidConfigurationName("My Buttons 2"));
    // What Windows takes for no file name, or for a device; names of files
    // elsewhere.
    for (const char* name :
         {"a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b", "tab\there", "ends in a dot.",
          "ends in a blank ", "CON", "nul", "Aux.old", "com1", "LPT9", "PRN .x"}) {
        // On other systems these are ordinary file names, so the expected result turns with the
        // platform.
        EXPECT_EQ(isValidConfigurationName(name), !test::windows) << name;
    }
    // Near misses of the device names, allowed everywhere: "CONSOLE" only begins like one, "com10"
    // and "COM0" lie outside 1 to 9, and "LPT" has no digit.
    for (const char* name : {"CONSOLE", "com10", "COM0", "LPT", "my.buttons", "a.b c"}) {
        EXPECT_TRUE(isValidConfigurationName(name)) << name;
    }
}

TEST(ConfigurationManager, DeletesOtherConfigurations) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.makeConfiguration("Old");
    f.dir.write("Old_Saved.cfg", "s");
    // A companion without its configuration, for the case further down.
    f.dir.write("Lonely_Recent.cfg", "r");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();

    // Given in lower case on purpose: the configuration in use is protected in any letter case,
    // even where the file system would tell the two names apart.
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

    // A file that cannot be deleted is told.
    f.ui.shown.clear();
    f.makeConfiguration("Full");
    // Writing a file inside makes "Full_Backup.cfg" a folder that is not empty, which a plain
    // remove refuses.
    f.dir.write("Full_Backup.cfg/inside", "x");
    // The result is true because the configuration itself was deleted. The companion left behind
    // is reported by the message.
    EXPECT_TRUE(f.manager.deleteConfigurationFiles("Full"));
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Delete Failed"});
    // The system's own reason: a folder that is not empty ("access denied"
    // on some Windows file systems).
    std::error_code notEmpty;
    // The test tries the same removal to learn the reason this system gives, and then expects
    // exactly that text in the box.
    fs::remove(f.dir.file("Full_Backup.cfg"), notEmpty);
    ASSERT_TRUE(notEmpty);
    EXPECT_EQ(f.ui.shown[0].message.text, "Unable to delete the file " +
                                              f.dir.file("Full_Backup.cfg") + ": " +
                                              notEmpty.message() + ".");
    EXPECT_FALSE(fs::exists(f.cfg("Full")));
}

// A switch, a create or a load that needs the save of the changed
// configuration does not go on without it; the changes stay.
TEST(ConfigurationManager, AFailedSaveStopsWhatNeededIt) {
    // Each case runs one action against the same broken save, so the checks below hold for all
    // three.
    struct Case {
        const char* name;
        std::function<void(ManagerFixture&)> run;
    } cases[] = {
        {"switch",
         [](ManagerFixture& f) { EXPECT_FALSE(f.manager.switchToConfiguration("Other")); }},
        {"load",
         [](ManagerFixture& f) {
             f.answerFile("Other");
             f.manager.loadConfigurationDialog();
         }},
        {"create",
         [](ManagerFixture& f) {
             f.answerFile("Fresh");
             f.manager.createConfiguration();
         }},
    };
    for (const Case& c : cases) {
        ManagerFixture f;
        // "Other" is readable, so only the failed save can stop the switch or the load.
        f.makeConfiguration("Other", std::string(oneButton) + "CATEGORY Second\r\n");
        f.changedAndUnsaveable();
        c.run(f);
        // One message only: in the create case this means that the save comes before the questions
        // about settings and buttons.
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Failed"}) << c.name;
        EXPECT_EQ(f.ui.shown[0].message.text,
                  saveFailedText(f.cfg("Buttons"), std::errc::is_a_directory))
            << c.name;
        EXPECT_EQ(f.state.currentConfigurationName, "Buttons") << c.name;
        // The changes now exist only in memory, so the model must be neither replaced nor marked
        // as saved.
        EXPECT_EQ(f.state.model.category(0)->name, "Changed") << c.name;
        EXPECT_TRUE(f.state.model.modified()) << c.name;
        EXPECT_FALSE(fs::exists(f.cfg("Fresh"))) << c.name;
        EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Buttons") << c.name;
    }
}

TEST(ConfigurationManager, SaveSaveAsAndBackupTellTheirFailures) {
    ManagerFixture f;
    f.changedAndUnsaveable();
    EXPECT_FALSE(f.manager.saveConfiguration());
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Failed"});

    f.clock.time = {2001, 12, 15, 10, 0, 0};
    // The first name goes through Save As, the second through the backup, and both meet a folder
    // where the copy should go.
    for (const char* copy : {"Copy", "Buttons121501"}) {
        f.ui.shown.clear();
        f.dir.makeFolder(std::string(copy) + ".cfg");
        f.answerFile(copy);
        if (std::string(copy) == "Copy") {
            EXPECT_FALSE(f.manager.saveConfigurationAs({}));
        } else {
            f.manager.backupConfiguration();
        }
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Failed"}) << copy;
        EXPECT_EQ(f.ui.shown[0].message.text,
                  saveFailedText(f.cfg(copy), std::errc::is_a_directory))
            << copy;
        // A copy that failed must not pass for a save.
        EXPECT_TRUE(f.state.model.modified()) << copy;
    }

    // A new configuration whose own first save fails is still to be saved.
    ManagerFixture g;
    g.makeConfiguration("Buttons");
    g.manager.chooseStartupConfiguration();
    g.manager.loadStartupConfiguration();
    g.answerFile("Fresh");
    g.ui.answers = {MessageResult::Yes, MessageResult::No};
    // The program folder is moved to one that does not exist, and only after the load. "Buttons"
    // is unmodified and needs no save, so the first write to fail is that of "Fresh".
    g.state.programFolder = g.dir.file("gone");
    g.manager.createConfiguration();
    EXPECT_EQ(g.captions(), (std::vector<std::string>{"Use Current Settings?", "Want Some Buttons?",
                                                      "Save Failed"}));
    // The new configuration is in use although it has no file yet. The modified flag is what makes
    // a later save or close try again.
    EXPECT_EQ(g.state.currentConfigurationName, "Fresh");
    EXPECT_TRUE(g.state.model.modified());
}

// When the save on close fails the user closes without saving or stays.
TEST(ConfigurationManager, ClosingAfterAFailedSaveClosesOrStaysAsTheUserSays) {
    ManagerFixture f;
    f.changedAndUnsaveable();
    // Ok dismisses the failure message, and No answers the question whether to close all the same.
    f.ui.answers = {MessageResult::Ok, MessageResult::No};
    EXPECT_FALSE(f.manager.saveBeforeClose());
    ASSERT_EQ(f.captions(), (std::vector<std::string>{"Save Failed", "Close Without Saving?"}));
    // A reference into the list of messages, valid only until that list is cleared further down.
    const Message& asked = f.ui.shown[1].message;
    EXPECT_EQ(asked.text, "The configuration \"Buttons\" has not been saved: the changes made to "
                          "it will be lost if TARVO closes now.\r\n\r\n"
                          "Press \"Yes\" to close without saving, or \"No\" to keep TARVO open.");
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, MessageResult::No); // Return stays
    EXPECT_TRUE(f.ui.shown[1].modalFlagSet);
    EXPECT_FALSE(f.state.closingMainWindow);
    // A refused close leaves this setting on. In the second half, where the close goes ahead, it
    // is turned off.
    EXPECT_TRUE(f.state.settings.LockWindowPosition);
    EXPECT_TRUE(f.state.model.modified());

    // Staying, the user can make room and close again: now it saves.
    fs::remove(f.cfg("Buttons"));
    f.ui.shown.clear();
    // The refused close left no trace that would block a second one: it saves without asking.
    EXPECT_TRUE(f.manager.saveBeforeClose());
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.state.closingMainWindow);
    EXPECT_NE(test::readFile(f.cfg("Buttons")).find("CATEGORY Changed"), std::string::npos);

    ManagerFixture g;
    g.changedAndUnsaveable();
    g.ui.answers = {MessageResult::Ok, MessageResult::Yes};
    EXPECT_TRUE(g.manager.saveBeforeClose());
    EXPECT_TRUE(g.state.closingMainWindow);
    EXPECT_FALSE(g.state.settings.LockWindowPosition);
    // The closing flag is already set, so the repeated call returns true at once, and the count of
    // messages stays at 2.
    EXPECT_TRUE(g.manager.saveBeforeClose()); // closing already: nothing asked again
    EXPECT_EQ(g.ui.shown.size(), 2u);
}

TEST(ConfigurationManager, RenameSwitchesOnlyOnceItsCopyIsWritten) {
    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.dir.write("Buttons_Backup.cfg", "backup");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();

    // The folder makes the copy fail. There is no question about overwriting first, only the
    // failure.
    f.dir.makeFolder("Work.cfg");
    f.ui.values.push_back("Work");
    f.manager.renameConfigurationDialog();
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Failed"});
    EXPECT_EQ(f.ui.shown[0].message.text,
              "Unable to copy the configuration file " + f.cfg("Buttons") + " to " + f.cfg("Work") +
                  ": " + std::make_error_code(std::errc::is_a_directory).message() + ".");
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");
    EXPECT_EQ(test::readFile(f.cfg("Buttons")), oneButton);
    // The companion was not moved either: companions follow only once the configuration itself has
    // been copied.
    EXPECT_EQ(test::readFile(f.dir.file("Buttons_Backup.cfg")), "backup");
    EXPECT_FALSE(fs::exists(f.dir.file("Work_Backup.cfg")));

    // A companion that cannot be copied stays under the old name; the
    // configuration itself is renamed.
    f.ui.shown.clear();
    // This time only the companion's target is blocked.
    f.dir.makeFolder("Home_Backup.cfg");
    f.ui.values.push_back("Home");
    f.manager.renameConfigurationDialog();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Save Failed"});
    EXPECT_EQ(f.state.currentConfigurationName, "Home");
    EXPECT_EQ(test::readFile(f.cfg("Home")), oneButton);
    EXPECT_FALSE(fs::exists(f.cfg("Buttons")));
    // The old companion is kept because its copy failed. Deleting it regardless would lose its
    // only version.
    EXPECT_EQ(test::readFile(f.dir.file("Buttons_Backup.cfg")), "backup");
}

// The file of the configuration in use cannot be read: the user was told at
// the start, no starter buttons are offered, and a save offers another name
// instead of writing over it.
TEST(ConfigurationManager, AnUnreadableConfigurationIsNeverSavedOver) {
    ManagerFixture f;
    // The folder is there from the beginning, so this time the load fails and not just the save.
    f.dir.makeFolder("Buttons.cfg");
    f.manager.chooseStartupConfiguration();
    EXPECT_FALSE(f.manager.loadStartupConfiguration()); // no starter offer
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Configuration Not Read"});
    // The name stays in use although nothing was read, and this is why a later save has to be kept
    // away from the file.
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");

    f.state.model.markModified();
    f.ui.shown.clear();
    f.ui.answers = {MessageResult::No};
    // False, because No leaves the changes unsaved.
    EXPECT_FALSE(f.manager.saveConfiguration());
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Under Another Name?"});
    const Message& asked = f.ui.shown[0].message;
    EXPECT_EQ(asked.text, "The configuration file\r\n\r\n" + f.cfg("Buttons") +
                              "\r\n\r\ncannot be read (Is a directory). It is left as it is, "
                              "and the configuration is not saved over it.\r\n\r\n"
                              "Do you want to save the configuration under another name?");
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    // After No the box for another name must not open.
    EXPECT_TRUE(f.ui.fileBoxes.empty());

    // Yes opens Save As; the copy saves the changes, so a switch may go on.
    f.ui.answers = {MessageResult::Yes};
    // Queued for the file box that opens when the switch asks the same question again, this time
    // answered Yes.
    f.answerFile("Rescued");
    f.makeConfiguration("Other");
    EXPECT_TRUE(f.manager.switchToConfiguration("Other"));
    ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
    EXPECT_EQ(f.ui.fileBoxes[0].title, "Specify a Name for Saving the Current Configuration");
    EXPECT_TRUE(fs::exists(f.cfg("Rescued")));
    // The unreadable entry is still a folder: the rescue wrote only to the new name.
    EXPECT_TRUE(fs::is_directory(f.cfg("Buttons")));
    EXPECT_EQ(f.state.currentConfigurationName, "Other");
}

// Names longer than the file system holds, with every suffix the program
// adds, are refused before anything is touched; the longest allowed works.
// What a name must not be, as the box says it.
#if defined(_WIN32)
const std::string nameRules =
    "A name must not be empty, must not be \".\" or \"..\", must not contain \"\\\", \"/\", "
    "\":\", \"*\", \"?\", \"\"\", \"<\", \">\", \"|\" or a control character, must not end in a "
    "dot or a blank, must not be a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9) "
    "and must not be longer than " +
    std::to_string(maxConfigurationNameLength) + " bytes.";
#else
// The length is taken from the constant, so the expected text follows when the limit changes.
const std::string nameRules = "A name must not be empty, must not be \".\" or \"..\", must not "
                              "contain \"/\" and must not be longer than " +
                              std::to_string(maxConfigurationNameLength) + " bytes.";
#endif

TEST(ConfigurationManager, RefusesNamesTooLongForTheirFiles) {
    // Both sides of the limit are tried: exactly the maximum is valid, one more byte is not.
    const std::string longest(maxConfigurationNameLength, 'x');
    const std::string tooLong = longest + "x";
    EXPECT_TRUE(isValidConfigurationName(longest));
    EXPECT_FALSE(isValidConfigurationName(tooLong));

    // The four ways in which a name is entered must all apply the same check and show the same
    // text.
    struct Case {
        const char* name;
        std::function<void(ManagerFixture&)> run;
    } cases[] = {
        {"rename",
         [&](ManagerFixture& f) {
             f.ui.values.push_back(tooLong);
             f.manager.renameConfigurationDialog();
         }},
        {"save as",
         [&](ManagerFixture& f) {
             f.answerFile(tooLong);
             f.manager.saveConfigurationAs({});
         }},
        {"create",
         [&](ManagerFixture& f) {
             f.answerFile(tooLong);
             f.manager.createConfiguration();
         }},
        {"delete",
         [&](ManagerFixture& f) {
             f.answerFile(tooLong);
             f.manager.deleteConfigurationDialog();
         }},
    };
    for (const Case& c : cases) {
        ManagerFixture f;
        f.makeConfiguration("Buttons");
        f.manager.chooseStartupConfiguration();
        f.manager.loadStartupConfiguration();
        // A save or a copy taken for one would clear the flag, so finding it still set shows that
        // the refusal came first.
        f.state.model.markModified();
        c.run(f);
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Invalid Configuration Name"}) << c.name;
        EXPECT_EQ(f.ui.shown[0].message.text,
                  "\"" + tooLong + "\" cannot be the name of a configuration.\r\n\r\n" + nameRules)
            << c.name;
        EXPECT_EQ(f.state.currentConfigurationName, "Buttons") << c.name;
        EXPECT_TRUE(f.state.model.modified()) << c.name;
        // Nothing was created, renamed or deleted under either name.
        EXPECT_EQ(f.manager.configurationNames(), std::vector<std::string>{"Buttons"}) << c.name;
    }

    ManagerFixture f;
    f.makeConfiguration("Buttons");
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    // The limit must leave room for whatever the program appends to a name, so a rename to the
    // longest one has to go through without a message.
    f.ui.values.push_back(longest);
    f.manager.renameConfigurationDialog();
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(f.state.currentConfigurationName, longest);
    EXPECT_EQ(test::readFile(f.cfg(longest)), oneButton);
}

TEST(ConfigurationManager, SaveIsEnabledByTheWindowSwitches) {
    ManagerFixture f;
    f.manager.chooseStartupConfiguration();
    f.manager.loadStartupConfiguration();
    EXPECT_FALSE(f.manager.canSave());
    // Flipped instead of set, so the test does not depend on the default value.
    f.state.settings.AutoHide = !f.state.settings.AutoHide;
    // The switch does not mark the model, yet it differs from what was loaded, and that is enough
    // to enable Save.
    EXPECT_TRUE(f.manager.canSave());
    f.manager.saveBeforeClose(); // a switch alone is no reason to save on close
    // The folder was empty at the start, so a file here could only have come from the close.
    EXPECT_FALSE(fs::exists(f.cfg("Buttons")));
}

} // namespace
} // namespace tarvo
