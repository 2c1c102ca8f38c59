// Two programs on one configuration: the lock of the configuration in use,
// and a save that finds the file changed by another program since the load.
#include "config/configuration_file.hpp"
#include "config/configuration_manager.hpp"
#include "model/files.hpp"
#include "support/fakes.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Outcome = files::LockAttempt::Outcome;

// Apart from the category name the two texts are identical, down to the time line, so the category
// found in a file or in the model tells whose version it is.
constexpr const char* mine = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
                             "BUTTONS\r\nCATEGORY Mine\r\nBUTTON 1 /bin/sh\r\nend\r\n";
constexpr const char* theirs = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
                               "BUTTONS\r\nCATEGORY Theirs\r\nBUTTON 1 /bin/sh\r\nend\r\n";

// The profile is declared before the manager because members are constructed in that order and the
// manager is handed the profile.
struct LockFixture : test::Fixture {
    test::FakeProfile profile;
    ConfigurationManager manager{state, services, profile};

    std::string cfg(const std::string& name) const { return dir.file(name + ".cfg"); }
    // Choosing comes first: it settles the name in use, and the load then reads the file of that
    // name.
    void start() {
        manager.chooseStartupConfiguration();
        manager.loadStartupConfiguration();
    }
    // Buttons loaded and changed here; then another program saves it.
    void changedHereAndThere() {
        // The order matters: the load must see "Mine" first, so that the later write of "Theirs"
        // is a change made since the load.
        dir.write("Buttons.cfg", mine);
        start();
        state.model.category(0)->name = "Changed";
        state.model.markModified();
        // A true result would mean a failed write. On failure ASSERT_FALSE leaves only this
        // helper, not the test that called it.
        ASSERT_FALSE(files::replaceAtomically(cfg("Buttons"), theirs));
    }
    // Asks by trying to take the lock, so it is also true for a lock held by this test's own
    // manager. If the lock is free the attempt takes it, but only as a temporary that is gone at
    // the end of the statement.
    bool lockedElsewhere(const std::string& name) const {
        return files::tryLock(manager.lockPath(name)).outcome == Outcome::HeldElsewhere;
    }
    std::string category() const { return state.model.category(0)->name; }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ConfigurationLock, TheConfigurationInUseIsLockedAndItsLockFollowsIt) {
    LockFixture f;
    f.dir.write("Buttons.cfg", mine);
    f.dir.write("Other.cfg", theirs);
    f.start();
    // Without an argument lockPath means the configuration in use. The lock file lies beside the
    // configuration, under a name with a leading dot and a ".lock" ending.
    EXPECT_EQ(f.manager.lockPath(), f.dir.file(".Buttons.cfg.lock"));
    EXPECT_TRUE(f.lockedElsewhere("Buttons"));
    EXPECT_FALSE(f.manager.readOnly());
    // The lock file says who holds it, and is no configuration.
    const files::LockOwner self = files::thisProcess();
    EXPECT_EQ(test::readFile(f.manager.lockPath()),
              "host " + self.host + "\npid " + std::to_string(self.pid) + "\n");
    EXPECT_EQ(f.manager.configurationNames(), (std::vector<std::string>{"Buttons", "Other"}));

    // Loading another configuration lets go of the old one's lock.
    EXPECT_TRUE(f.manager.switchToConfiguration("Other"));
    // Both sides are probed: a switch that only took the new lock would leave "Buttons" blocked
    // for other programs.
    EXPECT_FALSE(f.lockedElsewhere("Buttons"));
    EXPECT_TRUE(f.lockedElsewhere("Other"));
    // Loading the one in use again keeps its lock, and asks nothing.
    EXPECT_TRUE(f.manager.switchToConfiguration("Other"));
    // The manager already holds this lock, and a second attempt on it would report it as held
    // elsewhere. No question means that it did not run into its own lock.
    EXPECT_TRUE(f.ui.choices.empty());
    EXPECT_TRUE(f.lockedElsewhere("Other"));

    // A rename takes the lock along; a delete refuses one held elsewhere.
    f.ui.values.push_back("Renamed");
    f.manager.renameConfigurationDialog();
    EXPECT_EQ(f.state.currentConfigurationName, "Renamed");
    EXPECT_TRUE(f.lockedElsewhere("Renamed"));
    // The lock file of the old name is removed, not merely unlocked.
    EXPECT_FALSE(fs::exists(f.dir.file(".Other.cfg.lock")));
    // The attempt is kept in a variable so that the lock stays held to the end of the test, as if
    // another program had "Buttons" open.
    const files::LockAttempt other = files::tryLock(f.manager.lockPath("Buttons"));
    ASSERT_EQ(other.outcome, Outcome::Taken);
    EXPECT_FALSE(f.manager.deleteConfigurationFiles("Buttons"));
    EXPECT_TRUE(fs::exists(f.cfg("Buttons")));
    // This is the whole list of messages, so the switches and the rename above showed none.
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Configuration In Use"});
}

TEST(ConfigurationLock, AConfigurationInUseElsewhereOpensReadOnlyAndIsNeverSavedOver) {
    LockFixture f;
    f.dir.write("Buttons.cfg", mine);
    const files::LockAttempt elsewhere = files::tryLock(f.manager.lockPath("Buttons"));
    ASSERT_EQ(elsewhere.outcome, Outcome::Taken);

    // An answer is the position in the list of offered answers, checked below. It is queued before
    // the start because the question comes up during it.
    f.ui.choiceAnswers = {0}; // Open Read-Only
    f.start();
    ASSERT_EQ(f.ui.choices.size(), 1u);
    const Choice& asked = f.ui.choices[0];
    EXPECT_EQ(asked.caption, "Configuration In Use");
    // The lock was taken by this same process, so the owner named in the question is the test
    // itself.
    const files::LockOwner self = files::thisProcess();
    EXPECT_TRUE(has(asked.text, "\"Buttons\" is in use by another TARVO (process " +
                                    std::to_string(self.pid) + " on " + self.host + ")"))
        << asked.text;
    EXPECT_EQ(asked.answers, (std::vector<std::string>{"Open Read-Only", "Choose Another..."}));
    // With nobody there to answer, position 0 applies: the configuration is opened without being
    // locked or written.
    EXPECT_EQ(asked.unattendedAnswer, 0);
    EXPECT_TRUE(f.manager.readOnly());
    EXPECT_EQ(f.category(), "Mine");

    // Saving says so, and cancelled writes nothing.
    f.state.model.category(0)->name = "Changed";
    f.state.model.markModified();
    f.ui.choiceAnswers = {2};
    EXPECT_FALSE(f.manager.saveConfiguration());
    // Questions pile up in this list: the first is from the start, the second from the save.
    ASSERT_EQ(f.ui.choices.size(), 2u);
    EXPECT_EQ(f.ui.choices[1].caption, "Configuration Is Read-Only");
    EXPECT_EQ(f.ui.choices[1].answers,
              (std::vector<std::string>{"Save as \"Buttons (2)\"", "Save As...", "Cancel"}));
    EXPECT_EQ(test::readFile(f.cfg("Buttons")), mine);

    // Save As onto the read-only one itself is refused.
    f.ui.choiceAnswers = {1};
    // Position 1 is "Save As...", which opens a file box. The folder of its answer does not count,
    // only the title, so this still means the locked "Buttons".
    f.ui.files.push_back("/elsewhere/Buttons.cfg");
    EXPECT_FALSE(f.manager.saveConfiguration());
    EXPECT_EQ(f.captions().back(), "Configuration In Use");
    EXPECT_EQ(test::readFile(f.cfg("Buttons")), mine);

    // Under the free name the copy becomes the configuration in use.
    f.ui.choiceAnswers = {0};
    // Position 0 takes the offered name. The save then moves everything over to the copy: the name
    // in use, the profile entry and the lock, which ends the read-only state.
    EXPECT_TRUE(f.manager.saveConfiguration());
    EXPECT_EQ(test::readFile(f.cfg("Buttons")), mine);
    EXPECT_TRUE(has(test::readFile(f.cfg("Buttons (2)")), "CATEGORY Changed"));
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons (2)");
    EXPECT_EQ(f.profile.strings["TarvoLastConfig"], "Buttons (2)");
    EXPECT_FALSE(f.manager.readOnly());
    EXPECT_TRUE(f.lockedElsewhere("Buttons (2)"));
    EXPECT_EQ(f.captions().back(), "Saved Under Another Name");
    EXPECT_FALSE(f.state.model.modified());
}

TEST(ConfigurationLock, ChoosingAnotherConfigurationWhenTheOneWantedIsInUse) {
    LockFixture f;
    f.dir.write("Buttons.cfg", mine);
    f.dir.write("Other.cfg", theirs);
    const files::LockAttempt elsewhere = files::tryLock(f.manager.lockPath("Buttons"));
    ASSERT_EQ(elsewhere.outcome, Outcome::Taken);
    // Position 1 is "Choose Another...", and the file box that follows is answered with "Other".
    f.ui.choiceAnswers = {1};
    f.ui.files.push_back("/elsewhere/Other.cfg");
    f.start();
    EXPECT_EQ(f.state.currentConfigurationName, "Other");
    EXPECT_EQ(f.category(), "Theirs");
    EXPECT_FALSE(f.manager.readOnly());
    EXPECT_TRUE(f.lockedElsewhere("Other"));

    // A switch to the one in use elsewhere can be cancelled: nothing changes.
    f.ui.choiceAnswers = {2};
    // A switch offers Cancel as well, which the two answers at the start do not. The old lock must
    // survive the cancelled attempt, or "Other" would stay loaded but unprotected.
    EXPECT_FALSE(f.manager.switchToConfiguration("Buttons"));
    EXPECT_EQ(f.ui.choices.back().answers.back(), "Cancel");
    EXPECT_EQ(f.state.currentConfigurationName, "Other");
    EXPECT_TRUE(f.lockedElsewhere("Other"));
}

TEST(ConfigurationLock, ASaveWithNoChangeElsewhereAsksNothing) {
    LockFixture f;
    f.dir.write("Buttons.cfg", mine);
    f.start();
    // Two rounds are needed: the second save finds the file as the first one wrote it, and must
    // not take the program's own write for a change made elsewhere.
    for (int save = 0; save < 2; ++save) {
        f.state.model.category(0)->name = "Changed" + std::to_string(save);
        f.state.model.markModified();
        EXPECT_TRUE(f.manager.saveConfiguration());
    }
    EXPECT_TRUE(f.ui.choices.empty());
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(has(test::readFile(f.cfg("Buttons")), "CATEGORY Changed1"));
}

TEST(ConfigurationLock, ASaveOverAFileChangedElsewhereAsksFirst) {
    // "saved" serves twice below: it is the expected result of the save, and its opposite is the
    // expected modified flag.
    struct Case {
        const char* name;
        int answer;
        bool saved;
        const char* buttonsFile; // its category afterwards
        const char* inUse;
        const char* category;
        bool copyWritten;
    };
    // With "keep both" the file stays "Theirs", while the changed model moves to "Buttons (2)".
    // With "take the file's" nothing is written and the model becomes "Theirs", yet it counts as
    // saved because no changes are left open.
    const Case cases[] = {
        {"keep both", 0, true, "Theirs", "Buttons (2)", "Changed", true},
        {"write over", 1, true, "Changed", "Buttons", "Changed", false},
        {"take the file's", 2, true, "Theirs", "Buttons", "Theirs", false},
        {"cancel", 3, false, "Theirs", "Buttons", "Changed", false},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, since every answer leaves files, names and locks in a
        // different state.
        LockFixture f;
        f.changedHereAndThere();
        f.ui.choiceAnswers = {c.answer};
        EXPECT_EQ(f.manager.saveConfiguration(), c.saved) << c.name;
        ASSERT_EQ(f.ui.choices.size(), 1u) << c.name;
        const Choice& asked = f.ui.choices[0];
        EXPECT_EQ(asked.caption, "Configuration Changed Elsewhere") << c.name;
        EXPECT_TRUE(has(asked.text, f.cfg("Buttons"))) << c.name;
        EXPECT_EQ(asked.answers,
                  (std::vector<std::string>{"Save Mine as \"Buttons (2)\"", "Save Mine Over It",
                                            "Load the File (Lose My Changes)", "Cancel"}))
            << c.name;
        // Escape cancels, but the unattended answer keeps both versions, so neither side's work is
        // lost.
        EXPECT_EQ(asked.escapeAnswer, 3) << c.name;
        EXPECT_EQ(asked.unattendedAnswer, 0) << c.name;
        EXPECT_TRUE(has(test::readFile(f.cfg("Buttons")), std::string("CATEGORY ") + c.buttonsFile))
            << c.name;
        EXPECT_EQ(f.state.currentConfigurationName, c.inUse) << c.name;
        EXPECT_EQ(f.category(), c.category) << c.name;
        EXPECT_EQ(fs::exists(f.cfg("Buttons (2)")), c.copyWritten) << c.name;
        EXPECT_EQ(f.state.model.modified(), !c.saved) << c.name;
        // Once settled, the next save asks nothing more.
        if (c.saved) {
            // Marked again so that there is something to save. The count staying at 1 shows that
            // the manager now knows the file as it stands, whether it wrote it or loaded it.
            f.state.model.markModified();
            EXPECT_TRUE(f.manager.saveConfiguration()) << c.name;
            EXPECT_EQ(f.ui.choices.size(), 1u) << c.name;
        }
    }
}

TEST(ConfigurationLock, UnattendedTheCloseKeepsBothAndLogsWhy) {
    LockFixture f;
    f.changedHereAndThere();
    f.ui.isUnattended = true;
    EXPECT_TRUE(f.manager.saveBeforeClose());
    EXPECT_TRUE(has(test::readFile(f.cfg("Buttons")), "CATEGORY Theirs"));
    EXPECT_TRUE(has(test::readFile(f.cfg("Buttons (2)")), "CATEGORY Changed"));
    // One entry is the question with the answer taken for it in brackets, the other the notice of
    // the new name.
    ASSERT_EQ(f.ui.logged.size(), 2u);
    EXPECT_TRUE(has(f.ui.logged[0], "tarvo: Configuration Changed Elsewhere: The configuration "
                                    "file " +
                                        f.cfg("Buttons") + " has been changed"))
        << f.ui.logged[0];
    EXPECT_TRUE(has(f.ui.logged[0], "[Save Mine as \"Buttons (2)\"]")) << f.ui.logged[0];
    EXPECT_TRUE(has(f.ui.logged[1], "tarvo: Saved Under Another Name: Your configuration has "
                                    "been saved as \"Buttons (2)\" in " +
                                        f.cfg("Buttons (2)")))
        << f.ui.logged[1];
}

TEST(ConfigurationLock, UnattendedAFailedSaveLogsItsReason) {
    LockFixture f;
    f.dir.write("Buttons.cfg", mine);
    f.start();
    f.state.model.markModified();
    // A folder under the file's name makes the save fail, because a file cannot replace a folder.
    fs::remove(f.cfg("Buttons"));
    fs::create_directory(f.cfg("Buttons"));
    f.ui.isUnattended = true;
    f.manager.saveBeforeClose();
    ASSERT_FALSE(f.ui.logged.empty());
    EXPECT_EQ(f.ui.logged[0], "tarvo: Save Failed: Unable to save the configuration file " +
                                  f.cfg("Buttons") + ": " +
                                  std::make_error_code(std::errc::is_a_directory).message() + ".");
    // Attended, nothing goes to the log.
    LockFixture g;
    g.dir.write("Buttons.cfg", mine);
    g.start();
    g.state.model.markModified();
    fs::remove(g.cfg("Buttons"));
    fs::create_directory(g.cfg("Buttons"));
    // The same failure without the unattended flag: the reason goes to a message box instead.
    g.manager.saveBeforeClose();
    EXPECT_TRUE(g.ui.logged.empty());
    // Only the first caption is compared, as a question about closing without saving can follow
    // it.
    EXPECT_EQ(g.captions().front(), "Save Failed");
}

TEST(ConfigurationLock, TheCopyNamesCountOnFromTheNameInUse) {
    LockFixture f;
    f.dir.write("Notes (2).cfg", mine);
    f.dir.write("Notes (3).cfg", mine);
    // With two configurations in the folder, the profile entry decides which one is opened.
    f.profile.strings["TarvoLastConfig"] = "Notes (2)";
    f.start();
    EXPECT_EQ(f.state.currentConfigurationName, "Notes (2)");
    f.state.model.markModified();
    ASSERT_FALSE(files::replaceAtomically(f.cfg("Notes (2)"), theirs));
    // "Notes (4)" is held by another TARVO that has not saved it yet.
    const files::LockAttempt elsewhere = files::tryLock(f.manager.lockPath("Notes (4)"));
    ASSERT_EQ(elsewhere.outcome, Outcome::Taken);
    f.ui.choiceAnswers = {0};
    EXPECT_TRUE(f.manager.saveConfiguration());
    // The count starts from "Notes (2)" itself instead of giving "Notes (2) (2)". 3 exists as a
    // file and 4 is locked though it has no file, so 5 is the first free number.
    EXPECT_EQ(f.ui.choices[0].answers[0], "Save Mine as \"Notes (5)\"");
    EXPECT_EQ(f.state.currentConfigurationName, "Notes (5)");
    EXPECT_TRUE(fs::exists(f.cfg("Notes (5)")));
}

} // namespace
} // namespace tarvo
