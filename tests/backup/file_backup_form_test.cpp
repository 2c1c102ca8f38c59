// The file backup dialog's rules, without the widgets: what a drop is
// refused for, the run's counter and report, the enable button, the root
// folder commands and the commands that open the dialog.

#include "backup/backup_commands.hpp"
#include "backup/file_backup_form.hpp"
#include "model/files.hpp"
#include "state/commands.hpp"
#include "support/fake_command_context.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::Fixture;
using test::readFile;

// Checks the backup form against real folders in the fixture's own directory, while a fake ui
// records the messages and answers the folder chooser. A test adjusts the settings, drops a path
// and then reads the messages, the view and the files below the root. An accepted drop starts a
// run that is waited for and then polled for its final view; backUp keeps that order. The root
// folder is made as a member, before the constructor body puts it in the settings, because a drop
// with a missing root is refused.
struct BackupFixture : Fixture {
    ActionSounds sounds{state, nullptr};
    std::string root = dir.makeFolder("backup");

    BackupFixture() {
        state.settings.FileBackupEnabled = true;
        state.settings.FileBackupRootDir = root;
    }

    // A drop on the dialog, waited for to its end; the view it ends on.
    FileBackupForm::View backUp(FileBackupForm& form, const std::string& path, bool copy = true) {
        // With copy false the run only counts. A refused drop starts no run, so the wait is
        // skipped and a default view returned.
        if (!form.drop(path, copy, true)) {
            return {};
        }
        form.waitForRun();
        // The wait comes first so that a single poll finds the run over: it must set ended and
        // hand back the last view, and running() must be false after it.
        bool ended = false;
        FileBackupForm::View view = form.poll(&ended);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(form.running());
        return view;
    }
};

TEST(FileBackupForm, RefusesADropWithTheReason) {
    struct Case {
        const char* name;
        // Turns the valid setup into the case's own; left empty where the dropped path alone is
        // the reason for the refusal.
        std::function<void(BackupFixture&)> set;
        std::string dropped; // below the fixture's folder
        std::string_view text;
        std::string_view caption;
    };
    std::vector<Case> cases = {
        {"backup off", [](BackupFixture& f) { f.state.settings.FileBackupEnabled = false; },
         "/a.txt", FileBackupForm::offText, FileBackupForm::offCaption},
        {"no root", [](BackupFixture& f) { f.state.settings.FileBackupRootDir.clear(); }, "/a.txt",
         FileBackupForm::noRootText, FileBackupForm::noRootCaption},
        {"the root itself",
         {},
         "/backup/",
         FileBackupForm::inRootText,
         FileBackupForm::notAllowedCaption},
        {"a file in the root",
         {},
         "/backup/x/a.txt",
         FileBackupForm::inRootText,
         FileBackupForm::notAllowedCaption},
        {"a missing root",
         [](BackupFixture& f) { f.state.settings.FileBackupRootDir = f.dir.file("gone"); },
         "/a.txt", FileBackupForm::missingRootText, FileBackupForm::noRootCaption},
    };
    // The path /link/a.txt does not begin with the root's name, so comparing text alone would let
    // it pass; the link has to be followed to /backup first. Where links do not work the case is
    // left out.
    if (test::symbolicLinksWork) {
        cases.push_back(
            {"the root through a link",
             [](BackupFixture& f) { fs::create_directory_symlink(f.root, f.dir.file("link")); },
             "/link/a.txt", FileBackupForm::inRootText, FileBackupForm::notAllowedCaption});
    }
    for (const Case& c : cases) {
        // A new fixture for each case, or the settings and messages of one would carry into the
        // next.
        BackupFixture f;
        // The file exists for the cases that drop /a.txt, so a missing source cannot be what they
        // are refused for.
        const std::string file = f.dir.write("a.txt", "alpha");
        // Calling an empty std::function throws std::bad_function_call.
        if (c.set) {
            c.set(f);
        }
        FileBackupForm form(f.state, f.ui, f.sounds);
        EXPECT_FALSE(form.drop(f.dir.path() + c.dropped, true, true)) << c.name;
        EXPECT_FALSE(form.running()) << c.name;
        ASSERT_EQ(f.ui.shown.size(), 1U) << c.name;
        EXPECT_EQ(f.ui.shown[0].message.text, c.text) << c.name;
        EXPECT_EQ(f.ui.shown[0].message.caption, c.caption) << c.name;
        // f.root is the folder the fixture made, whatever the settings now name.
        EXPECT_EQ(fs::is_empty(f.root), true) << c.name;
    }
    // A missing root is forgotten, as a change of the configuration.
    BackupFixture f;
    f.state.settings.FileBackupRootDir = f.dir.file("gone");
    FileBackupForm form(f.state, f.ui, f.sounds);
    form.drop(f.dir.write("a.txt", "alpha"), true, true);
    EXPECT_EQ(f.state.settings.FileBackupRootDir, "");
    EXPECT_TRUE(f.state.model.modified());
    // The whole file system is not backed up.
    EXPECT_FALSE(form.drop(test::windows ? "C:\\" : "/", true, true));
}

// A folder whose name only begins with the root's is no part of it.
TEST(FileBackupForm, BacksUpAFolderNamedLikeTheRoot) {
    BackupFixture f;
    // The sibling's path starts with every character of the root's, so a prefix check must also
    // look for the separator after it.
    const std::string sibling = f.dir.makeFolder("backup2");
    f.dir.write("backup2/a.txt", "alpha");
    FileBackupForm form(f.state, f.ui, f.sounds);
    const FileBackupForm::View view = f.backUp(form, sibling);
    EXPECT_TRUE(f.ui.shown.empty());
    // The folder is counted as an item too: backup2 and a.txt make 2.
    EXPECT_EQ(view.counter, "2 Files Copied");
    EXPECT_FALSE(view.progressShown);
    EXPECT_EQ(readFile(test::below(f.root, sibling + "/a.txt")), "alpha");

    // Copy Files cleared: counted and shown, nothing copied.
    BackupFixture counting;
    counting.dir.write("src/a.txt", "a");
    counting.dir.write("src/b.txt", "b");
    FileBackupForm countOnly(counting.state, counting.ui, counting.sounds);
    // Again with the folder itself: src, a.txt and b.txt make 3.
    EXPECT_EQ(counting.backUp(countOnly, counting.dir.file("src"), false).counter, "3 Files");
    EXPECT_TRUE(fs::is_empty(counting.root));
}

// A run that met failures says how many and which, with the reasons, and
// never shows the copied count as if all had succeeded.
TEST(FileBackupForm, ReportsTheFailuresOfARun) {
    BackupFixture f;
    const std::string source = f.dir.makeFolder("src");
    f.dir.write("src/a.txt", "alpha");
    for (int i = 0; i < 7; ++i) {
        // Ten items in all: src, a.txt, sub and the seven files in sub.
        f.dir.write("src/sub/" + std::to_string(i) + ".txt", "x");
    }
    const std::string copy = test::below(f.root, source);
    // The folder must exist before a file can be written into it. The temporary stream below
    // closes at the end of its statement, so the blocking file is complete before the drop.
    fs::create_directories(files::toPath(copy));
    std::ofstream(files::toPath(copy + test::nativePath("/sub"))) << "a file where the folder goes";

    FileBackupForm form(f.state, f.ui, f.sounds);
    const FileBackupForm::View view = f.backUp(form, source);
    // src and a.txt succeed, while sub and its seven files fail: 2 + 8 = 10.
    EXPECT_EQ(view.counter, "2 Files Copied, 8 Failed");
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Backup Incomplete"});
    const Message& report = f.ui.shown[0].message;
    EXPECT_EQ(report.icon, MessageIcon::Stop);
    const std::string sub = test::nativePath("/sub");
    // One reason serves all eight failures: the files in sub fail because their folder cannot be
    // made, so their lines name that folder and not their own destination.
    const std::string why = std::string(backup::reason::cannotMakeFolder) + copy + sub + ": " +
                            std::string(backup::reason::notAFolder);
    std::string expected =
        "8 of the 10 items were not backed up:\r\n\r\n" + source + sub + ": " + why;
    // Five failures are listed, sub first and then files 0 to 3 in name order; the rest are only
    // counted, 8 - 5 = 3.
    for (int i = 0; i < 4; ++i) {
        expected +=
            "\r\n" + source + sub + test::nativePath("/") + std::to_string(i) + ".txt: " + why;
    }
    expected += "\r\n... and 3 more.";
    EXPECT_EQ(report.text, expected);
    // The failure in sub does not cost the file beside it its copy.
    EXPECT_EQ(readFile(copy + test::nativePath("/a.txt")), "alpha");
}

TEST(FileBackupForm, TheEnableButtonAndTheRootFolderCommands) {
    BackupFixture f;
    FileBackupForm form(f.state, f.ui, f.sounds);
    EXPECT_EQ(form.enableButtonText(), "File Backup Enabled");
    form.toggleEnabled();
    EXPECT_FALSE(f.state.settings.FileBackupEnabled);
    EXPECT_EQ(form.enableButtonText(), "File Backup Disabled");
    EXPECT_TRUE(f.state.model.modified());

    // Cleared so that the check after the choice cannot pass on the mark toggleEnabled left.
    f.state.model.setModified(false);
    const std::string chosen = f.dir.makeFolder("elsewhere");
    // The slash at the end must be gone from the stored setting, which is compared with chosen.
    // Only one answer is queued, so the second setRootFolder finds none and counts as cancelled.
    f.ui.folders.push_back(chosen + "/");
    form.setRootFolder();
    ASSERT_EQ(f.ui.folderBoxes.size(), 1U);
    EXPECT_EQ(f.ui.folderBoxes[0].title, "Select the Root Folder");
    EXPECT_EQ(f.state.settings.FileBackupRootDir, chosen);
    EXPECT_TRUE(f.state.model.modified());
    form.setRootFolder(); // cancelled: nothing changes
    EXPECT_EQ(f.state.settings.FileBackupRootDir, chosen);

    form.showRootFolder();
    f.state.settings.FileBackupRootDir.clear();
    form.showRootFolder();
    // In order: the confirmation from setRootFolder, showRootFolder with a root and showRootFolder
    // without one. The cancelled choice adds no message.
    ASSERT_EQ(f.ui.shown.size(), 3U);
    EXPECT_EQ(f.ui.shown[0].message.text, "The root folder is now:\r\n   " + chosen);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Root Folder Has Been Defined");
    EXPECT_EQ(f.ui.shown[1].message.text, chosen);
    EXPECT_EQ(f.ui.shown[2].message.text, "The root folder for file backups has not been defined");
    EXPECT_EQ(f.ui.shown[2].message.caption, "Root Folder");
}

TEST(FileBackupCommands, OpenTheDialogFromTheMenuAndForAButton) {
    BackupFixture f;
    test::FakeCommandContext c(f);
    const std::string target = f.dir.write("doc.txt", "doc");
    f.state.model.newCategory(-1, "Main");
    // Slot 4 holds a file and slot 6 an address; slot 5 stays empty.
    f.state.model.newButtonInSlot(f.services, -1, 4, "Doc", target, {}, 0, 1);
    f.state.model.newButtonInSlot(f.services, -1, 6, "Site", "https://example.org/", {}, 0, 1)
        ->setUrlTarget("https://example.org/");
    std::vector<std::pair<std::string, bool>> opened;
    // Notes, for each dialog opened, the path it starts with and whether it closes by itself.
    c.script<FileBackupForm>(
        [&](FileBackupForm& form) { opened.emplace_back(form.startPath(), form.closeWhenDone()); });
    const CommandRows rows = backupCommands(c);
    test::rowOf(rows, command::fileBackupUtility)->run();

    const CommandRow* backupRow = test::rowOf(rows, command::buttonBackup);
    // Nothing to back up on an empty slot or an Internet address.
    for (int slot : {5, 6}) {
        // The same row is asked after each change of slot, so its enabling has to follow the
        // context slot at the time of the call.
        c.setContextSlot(slot);
        EXPECT_FALSE(backupRow->enabled(MenuPlace::MenuBar)) << slot;
    }
    c.setContextSlot(4);
    EXPECT_TRUE(backupRow->enabled(MenuPlace::MenuBar));
    backupRow->run();
    // The menu command comes first, with no path and a dialog that stays open; the button's
    // command passes its target and closes when done.
    EXPECT_EQ(opened, (std::vector<std::pair<std::string, bool>>{{"", false}, {target, true}}));
}

} // namespace
} // namespace tarvo
