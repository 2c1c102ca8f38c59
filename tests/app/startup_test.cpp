/*
 * Tests the start of the program against a temporary folder, a fake profile and a fake ui. A start
 * runs in a fixed order: begin records the use and the folder, firstDisplay ends the loading and
 * tells whether to offer starter buttons, and finish takes that answer and leads to the questions.
 * Copying files from an older version is tested apart from this sequence, through
 * migrateFromOlderVersion. The tests script the user's answers beforehand, then check the captions
 * in order, the profile and the files on disk.
 */
#include "app/startup.hpp"
#include "support/fakes.hpp"

#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Members are built in the order they are declared, so profile must come before configurations,
// and both before startup, which is given them.
struct StartupFixture : test::Fixture {
    test::FakeProfile profile;
    ConfigurationManager configurations{state, services, profile};
    Startup startup{state, services, profile, configurations};
};

TEST(Startup, TheFirstUseIsCountedOnce) {
    StartupFixture f;
    f.startup.begin(f.dir.path());
    EXPECT_TRUE(f.startup.firstUse());
    EXPECT_EQ(f.profile.ints["TarvoFirstUse"], 0);
    EXPECT_EQ(f.profile.strings["TarvoPath"], f.dir.path());
    EXPECT_TRUE(f.state.loadingConfiguration);
    EXPECT_EQ(f.state.currentConfigurationName, "Buttons");

    // One answer for each question, in the order they appear: the starter buttons, then the
    // tutorial.
    f.ui.answers = {MessageResult::No, MessageResult::No};
    const bool offer = f.startup.firstDisplay();
    EXPECT_TRUE(offer);
    EXPECT_FALSE(f.state.loadingConfiguration);
    EXPECT_FALSE(f.startup.finish(offer));
    EXPECT_EQ(f.captions(),
              (std::vector<std::string>{"Want Some Buttons?", "Use TARVO Tutorial?"}));
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins and leaves the rest free.
    EXPECT_EQ(f.ui.shown[1].message.text.rfind("WELCOME to TARVO Version 9.0!\r\n\r\n", 0), 0u);
    EXPECT_EQ(f.ui.shown[1].message.icon, MessageIcon::Information);
    EXPECT_TRUE(f.state.model.modified()); // whatever the starter answer

    // A second fixture with a copy of the first one's profile plays the next start. The copy has
    // to be in place before begin, which reads the first-use mark. The tutorial question is gone,
    // but the starters are offered again because this fixture's folder holds no buttons either.
    StartupFixture again;
    again.profile = f.profile;
    again.startup.begin(again.dir.path());
    EXPECT_FALSE(again.startup.firstUse());
    again.startup.finish(again.startup.firstDisplay());
    EXPECT_EQ(again.captions(), std::vector<std::string>{"Want Some Buttons?"});
}

// A profile that cannot be written is told once the window shows, before
// the tutorial question it brings back at every start.
TEST(Startup, AProfileThatCannotBeWrittenIsTold) {
    const std::string file = "/home/u/.config/Norvane Software/Tarvo/9.0/Tarvo.ini";
    const struct {
        std::string reason;
        std::string shown;
    } cases[] = {
        {"Not a directory", "Not a directory"},
        {"", "the file could not be written"},
    };
    // With an empty reason the message falls back to a general wording, so its sentence never ends
    // in a bare colon.
    for (const auto& c : cases) {
        StartupFixture f;
        f.profile.failure = ProfileFailure{file, c.reason};
        f.startup.begin(f.dir.path());
        // The Ok in the middle is for the extra message; without it the answers would no longer
        // line up with the questions.
        f.ui.answers = {MessageResult::No, MessageResult::Ok, MessageResult::No};
        f.startup.finish(f.startup.firstDisplay());
        // ASSERT ends the test on a mismatch, as the lines below index the second message.
        ASSERT_EQ(f.captions(),
                  (std::vector<std::string>{"Want Some Buttons?", "Settings Can't Be Saved",
                                            "Use TARVO Tutorial?"}))
            << c.reason;
        const Message& told = f.ui.shown[1].message;
        EXPECT_EQ(told.text, "Unable to save the TARVO settings in the file " + file + ": " +
                                 c.shown +
                                 ".\r\n\r\nThe program works as usual, but what it records for "
                                 "its next start (such as the configuration in use, and that "
                                 "this version has been used before) will be lost when it "
                                 "closes.");
        EXPECT_EQ(told.buttons, MessageButtons::Ok);
        EXPECT_EQ(told.icon, MessageIcon::Exclamation);
    }
}

// A lone category without buttons is the only case that counts as empty. Two categories are
// refused even though neither has a button, and so is one category with a single button.
TEST(Startup, OffersStartersOnlyForAnEmptySingleCategory) {
    struct Case {
        const char* buttons;
        bool offered;
    } cases[] = {
        {"CATEGORY Only\r\n", true},
        {"CATEGORY One\r\nCATEGORY Two\r\n", false},
        {"CATEGORY One\r\nBUTTON 1 /bin/sh\r\nend\r\n", false},
    };
    for (const Case& c : cases) {
        StartupFixture f;
        // Marks the version as used before, so that the case is an ordinary start and not a first
        // one.
        f.profile.ints["TarvoFirstUse"] = 0;
        f.dir.write("Buttons.cfg",
                    std::string("TARVO CONFIGURATION FILE v9.0\r\nx\r\nBUTTONS\r\n") + c.buttons);
        f.startup.begin(f.dir.path());
        EXPECT_EQ(f.startup.firstDisplay(), c.offered) << c.buttons;
    }
}

TEST(Startup, BringsOverTheNewestOlderVersionsFiles) {
    // Each file stands for one case. Home.cfg and app.ico exist only in the old folder and are
    // copied, Work.cfg and kept.ico exist in both and the new ones stay, and readme.txt is left
    // behind because it is no icon.
    StartupFixture f;
    test::TempDir old7;
    test::TempDir old8;
    old7.write("Home.cfg", "home from 7");
    old7.write("Work.cfg", "work from 7");
    old7.write("Icons/app.ico", "icon 7");
    old7.write("Icons/kept.ico", "old icon");
    old7.write("Icons/readme.txt", "not an icon");
    f.dir.write("Work.cfg", "work of 9");
    f.dir.write("Icons/kept.ico", "new icon");

    // Version 8 ran from this very folder: nothing to bring over.
    f.profile.older[{8, "TarvoPath"}] = f.dir.path();
    f.profile.older[{7, "TarvoPath"}] = old7.path();
    // The program folder is where the files are copied to. It is set by hand because begin is not
    // called here.
    f.state.programFolder = f.dir.path();
    f.startup.migrateFromOlderVersion();
    // The search stops at the newest version on record, 8, even though version 7 has files to
    // offer. Only once the entry for 8 is erased does 7 get its turn.
    EXPECT_TRUE(f.ui.shown.empty());

    f.profile.older.erase({8, "TarvoPath"});
    f.ui.answers = {MessageResult::Yes};
    f.startup.migrateFromOlderVersion();
    ASSERT_EQ(f.captions(), (std::vector<std::string>{"Copy Files from Version 7?",
                                                      "Configuration Files Copied"}));
    // The count is 1 although the old folder has two configurations, since Work.cfg is already
    // here and is not counted.
    EXPECT_EQ(f.ui.shown[0].message.text.rfind("1 TARVO configuration file(s) (\"cfg\") exist in "
                                               "the folder containing version 7 of the program.",
                                               0),
              0u);
    EXPECT_EQ(test::readFile(f.dir.file("Home.cfg")), "home from 7");
    EXPECT_EQ(test::readFile(f.dir.file("Work.cfg")), "work of 9");
    EXPECT_EQ(test::readFile(f.dir.file("Icons/app.ico")), "icon 7");
    EXPECT_EQ(test::readFile(f.dir.file("Icons/kept.ico")), "new icon");
    EXPECT_FALSE(fs::exists(f.dir.file("Icons/readme.txt")));

    // Everything is here now: nothing more is offered.
    f.ui.shown.clear();
    f.startup.migrateFromOlderVersion();
    EXPECT_TRUE(f.ui.shown.empty());

    // Versions before 5 are not brought over.
    StartupFixture g;
    // The old folder still has a Home.cfg that this new folder lacks, so the version number alone
    // keeps the offer away.
    g.profile.older[{4, "TarvoPath"}] = old7.path();
    g.state.programFolder = g.dir.path();
    g.startup.migrateFromOlderVersion();
    EXPECT_TRUE(g.ui.shown.empty());
    EXPECT_FALSE(fs::exists(g.dir.file("Home.cfg")));
}

TEST(Startup, AnsweringNoCopiesNoConfigurations) {
    StartupFixture f;
    test::TempDir old;
    old.write("Home.cfg", "home");
    f.profile.older[{6, "TarvoPath"}] = old.path();
    f.state.programFolder = f.dir.path();
    f.ui.answers = {MessageResult::No};
    f.startup.migrateFromOlderVersion();
    // No ends the matter at the question: no message about copied files follows it.
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Copy Files from Version 6?"});
    EXPECT_FALSE(fs::exists(f.dir.file("Home.cfg")));
}

} // namespace
} // namespace tarvo
