// The file of the configuration in use changed on disk by another program
// (a folder kept in sync between machines), over real files.
#include "config/configuration_file.hpp"
#include "config/configuration_manager.hpp"
#include "model/files.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using DiskChange = ConfigurationManager::DiskChange;

// A configuration whose categories hold one button each, its popup text
// "<category> button".
std::string configuration(const std::vector<std::string>& categories) {
    // Lines end in CR LF. For the list {"A"} the three head lines are followed by CATEGORY A,
    // BUTTON 1 /bin/sh, NAME A button and end. The NAME line is what firstPopup() reads back, so a
    // test can tell the categories apart by their buttons as well as by their own names.
    std::string text = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nBUTTONS\r\n";
    for (const std::string& name : categories) {
        text += "CATEGORY " + name + "\r\nBUTTON 1 /bin/sh\r\nNAME " + name + " button\r\nend\r\n";
    }
    return text;
}

// The manager is built with the profile, so the profile has to be declared before it: members are
// initialised in the order of their declaration. The tests make a new fixture for each case, so no
// question or message is left over from the case before.
struct SyncFixture : test::Fixture {
    test::FakeProfile profile;
    ConfigurationManager manager{state, services, profile};

    std::string cfg(const std::string& name = "Buttons") const { return dir.file(name + ".cfg"); }
    // Brings the manager up with Buttons.cfg in use. The file has to be on disk before the manager
    // chooses and loads it. The category is set last, as its index counts from 0 in the model just
    // loaded: with A, B and C, a shown of 1 is B.
    void start(const std::vector<std::string>& categories, int shown) {
        dir.write("Buttons.cfg", configuration(categories));
        manager.chooseStartupConfiguration();
        manager.loadStartupConfiguration();
        state.model.setCurrentCategoryIndex(shown);
    }
    // Another program replaces the file, as sync tools do.
    void writtenElsewhere(const std::string& text) {
        // The result tests as false on success. A failed ASSERT leaves only this helper, so the
        // test that called it would run on with the old file.
        ASSERT_FALSE(files::replaceAtomically(cfg(), text));
    }
    std::string shownCategory() const { return state.model.currentCategory()->name; }
    // A category of -1 means the one shown: the first test shows B at index 1 or 2 and expects B's
    // button from here.
    std::string firstPopup() const { return state.model.buttonAt(-1, 0)->popupText(); }
    std::string file(const std::string& name = "Buttons") const {
        return test::readFile(cfg(name));
    }
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ConfigurationSync, WithNothingUnsavedTheFileIsReadAgainOnTheSameCategory) {
    struct Case {
        const char* name;
        int shown;
        std::vector<std::string> theirs;
        const char* shownAfter;
    };
    // B starts at index 1. With New put first it is found at index 2 by its name. Renamed to Bee,
    // the name is gone but index 1 still exists, so that place is shown. In the last case C is
    // shown at index 2, and neither its name nor its index is left among two categories, so the
    // first one is taken.
    const Case cases[] = {
        {"same categories", 1, {"A", "B", "C"}, "B"},
        {"one put before it: found by name", 1, {"New", "A", "B", "C"}, "B"},
        {"renamed there: the same place", 1, {"A", "Bee", "C"}, "Bee"},
        {"taken out there: the file's first", 2, {"A", "B"}, "A"},
    };
    for (const Case& c : cases) {
        SyncFixture f;
        f.start({"A", "B", "C"}, c.shown);
        f.writtenElsewhere(configuration(c.theirs));

        // Not while a box is open: the change waits.
        f.state.modalDialogOpen = true;
        // Later must leave the change pending, or the next call, made with the flag down again,
        // would have nothing to reload.
        EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::Later) << c.name;
        f.state.modalDialogOpen = false;

        EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::Reloaded) << c.name;
        EXPECT_EQ(f.state.model.categoryCount(), static_cast<int>(c.theirs.size())) << c.name;
        EXPECT_EQ(f.shownCategory(), c.shownAfter) << c.name;
        EXPECT_EQ(f.firstPopup(), std::string(c.shownAfter) + " button") << c.name;
        // The model now equals the file, so there is nothing to save, and the reload went through
        // without a message or a question.
        EXPECT_FALSE(f.state.model.modified()) << c.name;
        EXPECT_TRUE(f.ui.shown.empty()) << c.name;
        EXPECT_TRUE(f.ui.choices.empty()) << c.name;

        // Seen once; and the file as read again is the one a save goes over.
        EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::None) << c.name;
        f.state.model.markModified();
        EXPECT_TRUE(f.manager.saveConfiguration()) << c.name;
        EXPECT_TRUE(f.ui.choices.empty()) << c.name;
    }
}

TEST(ConfigurationSync, TheProgramsOwnSavesAreNoChange) {
    SyncFixture f;
    f.start({"A", "B"}, 1);
    // The file as loaded at the start is the known state. Were it not, this first check would
    // already report a change.
    EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::None);

    f.state.model.category(1)->name = "Mine";
    f.state.model.markModified();
    ASSERT_TRUE(f.manager.saveConfiguration());
    // A second edit, left unsaved, makes a mistake visible: if the save above counted as a change
    // from outside, the check would ask a question or put the saved name back in place of this
    // one.
    f.state.model.category(0)->name = "Unsaved";
    f.state.model.markModified();
    EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::None);
    EXPECT_EQ(f.state.model.category(0)->name, "Unsaved");
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.ui.choices.empty());

    // A copy saved under another name is no change of this file either.
    f.ui.files.push_back(f.cfg("Copy"));
    ASSERT_TRUE(f.manager.saveConfigurationAs({}));
    EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::None);
    EXPECT_EQ(f.state.model.category(0)->name, "Unsaved");
}

TEST(ConfigurationSync, WithUnsavedChangesTheUserChoosesBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        // The index into the list of answers checked below: 0 is Save Mine as "Buttons (2)", 3 is
        // Cancel.
        int answer;
        const char* buttonsFile; // its second category afterwards
        const char* inUse;
        const char* shown;
        bool modified;
    };
    const Case cases[] = {
        {"save mine under another name", 0, "Theirs", "Buttons (2)", "Mine", false},
        {"save mine over it", 1, "Mine", "Buttons", "Mine", false},
        {"take the file's", 2, "Theirs", "Buttons", "Theirs", false},
        {"cancel: decided at the save", 3, "Theirs", "Buttons", "Mine", true},
    };
    for (const Case& c : cases) {
        SyncFixture f;
        f.start({"A", "B"}, 1);
        // The edit is made before the other program writes, so both sides have changed category 1:
        // here it is Mine, in the file Theirs. The answer has to be queued before the check, as
        // the question is put during that call.
        f.state.model.category(1)->name = "Mine";
        f.state.model.markModified();
        const std::string theirs = configuration({"A", "Theirs"});
        f.writtenElsewhere(theirs);
        f.ui.choiceAnswers = {c.answer};
        EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::Asked) << c.name;
        ASSERT_EQ(f.ui.choices.size(), 1u) << c.name;
        const Choice& asked = f.ui.choices[0];
        EXPECT_EQ(asked.caption, "Configuration Changed Elsewhere") << c.name;
        EXPECT_TRUE(has(asked.text, f.cfg())) << c.name;
        EXPECT_TRUE(has(asked.text, "are not saved yet")) << asked.text;
        EXPECT_EQ(asked.answers,
                  (std::vector<std::string>{"Save Mine as \"Buttons (2)\"", "Save Mine Over It",
                                            "Load the File (Lose My Changes)", "Cancel"}))
            << c.name;
        EXPECT_EQ(asked.escapeAnswer, 3) << c.name;

        // Saving under another name leaves their file alone and goes on with the new one, so
        // Buttons.cfg still holds Theirs while Buttons (2) is in use. Saving over it is the one
        // answer after which Buttons.cfg holds Mine.
        EXPECT_TRUE(has(f.file(), std::string("CATEGORY ") + c.buttonsFile)) << c.name;
        EXPECT_EQ(f.state.currentConfigurationName, c.inUse) << c.name;
        EXPECT_EQ(f.shownCategory(), c.shown) << c.name;
        EXPECT_EQ(f.state.model.modified(), c.modified) << c.name;
        EXPECT_EQ(fs::exists(f.cfg("Buttons (2)")), c.answer == 0) << c.name;
        if (c.answer == 0) {
            EXPECT_TRUE(has(f.file("Buttons (2)"), "CATEGORY Mine")) << c.name;
        }
        // The same change is not asked about twice.
        EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::None) << c.name;
        EXPECT_EQ(f.ui.choices.size(), 1u) << c.name;
        if (c.modified) {
            // Cancelled, the save asks again before it writes over the file.
            f.ui.choiceAnswers = {3};
            EXPECT_FALSE(f.manager.saveConfiguration()) << c.name;
            EXPECT_EQ(f.ui.choices.size(), 2u) << c.name;
            EXPECT_EQ(f.file(), theirs) << c.name;
        }
    }
}

TEST(ConfigurationSync, AFileThatCannotBeReadLeavesTheConfigurationAsItIs) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing. They return nothing
        // either, which ASSERT needs.
        void (*make)(const std::string& path);
        // Null where the test doesn't check which reason the message gives.
        const char* reason;
    };
    std::vector<Case> cases = {
        {"not a configuration",
         [](const std::string& p) { ASSERT_FALSE(files::replaceAtomically(p, "half a file")); },
         "it is not a TARVO configuration file"},
        {"too large",
         [](const std::string& p) {
             // The file starts with a valid configuration and is then stretched to 4 GiB (4 times
             // 2 to the 30th bytes, too much for a 32-bit int, hence the type). This is done under
             // another name, so the configuration's own path gets the large file in one step. The
             // stream is a temporary, closed at the end of its statement and so before the resize.
             const std::string next = p + ".next";
             std::ofstream(next) << configuration({"Huge"});
             fs::resize_file(next, std::uintmax_t{4} << 30);
             fs::rename(next, p);
         },
         nullptr},
    };
    // Windows has no read permission to take away (the call sets the
    // read-only attribute), and root reads whatever the permissions say.
    if (!test::windows && !test::runningAsRoot()) {
        cases.push_back({"no read permission",
                         [](const std::string& p) {
                             ASSERT_FALSE(files::replaceAtomically(p, configuration({"Other"})));
                             fs::permissions(p, fs::perms::none);
                         },
                         "Permission denied"});
    }
    for (const Case& c : cases) {
        // With unsaved changes an unreadable file still brings no question, just the message:
        // there is nothing to load that the user could choose.
        for (const bool unsaved : {false, true}) {
            SyncFixture f;
            f.start({"A", "B"}, 1);
            if (unsaved) {
                f.state.model.category(1)->name = "Mine";
                f.state.model.markModified();
            }
            c.make(f.cfg());
            EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::Kept) << c.name;
            ASSERT_EQ(f.captions(), std::vector<std::string>{"Configuration Not Reloaded"})
                << c.name;
            const std::string& text = f.ui.shown[0].message.text;
            EXPECT_TRUE(has(text, f.cfg())) << text;
            if (c.reason) {
                EXPECT_TRUE(has(text, c.reason)) << text;
            }
            EXPECT_TRUE(f.ui.choices.empty()) << c.name;
            EXPECT_EQ(f.state.model.categoryCount(), 2) << c.name;
            EXPECT_EQ(f.shownCategory(), unsaved ? "Mine" : "B") << c.name;
            EXPECT_EQ(f.state.model.modified(), unsaved) << c.name;
            // Told once; and a save still asks before it writes over the file.
            EXPECT_EQ(f.manager.fileChangedOnDisk(), DiskChange::None) << c.name;
            EXPECT_EQ(f.ui.shown.size(), 1u) << c.name;
            // Marked again so that the run without unsaved changes has something to save as well.
            // Unlike a reload, a failed reading doesn't make the file on disk the known one, so
            // the save puts the question, and the answer 3 (Cancel) makes it return false.
            f.state.model.markModified();
            f.ui.choiceAnswers = {3};
            EXPECT_FALSE(f.manager.saveConfiguration()) << c.name;
            ASSERT_EQ(f.ui.choices.size(), 1u) << c.name;
            EXPECT_EQ(f.ui.choices[0].caption, "Configuration Changed Elsewhere") << c.name;
            // One case took every permission away; the owner gets them back before the fixture
            // ends.
            fs::permissions(f.cfg(), fs::perms::owner_all);
        }
    }
}

} // namespace
} // namespace tarvo
