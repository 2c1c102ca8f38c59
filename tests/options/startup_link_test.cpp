// The link that starts Tarvo at log-in: questions, answers, refusals and
// failures, on real files in a temporary autostart folder.

#include "model/desktop_entry.hpp"
#include "options/startup_link.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <system_error>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using L = StartupLink;

// Drives StartupLink in both directions, apply(true) to create the log-in entry and apply(false)
// to delete it, and checks the messages, the return value and the files left behind. A test builds
// a LinkFixture, queues the answers the fake user interface gives, calls the link and compares
// what was shown. The value returned tells whether the entry is there afterwards, not whether the
// request succeeded, so a refused deletion gives true. Expected reasons are built from standard
// error codes, which keeps them in step with the library's wording. The last test checks the
// written text by reading it back.
std::string errorText(std::errc code) {
    return std::make_error_code(code).message();
}

// A program folder with the start script beside the program, an autostart
// folder that does not exist yet, and a PATH with no start script on it.
struct LinkFixture : test::Fixture {
    // The body runs after the member link has been constructed, so link has to look these folders
    // up when it is called rather than keep them from its construction.
    LinkFixture() {
        shell.programFolder = dir.makeFolder("bin");
        script = dir.write("bin/tarvo-start", "#!/bin/sh\n");
        // The execute permission is what makes the file count as a program; a plain text file is
        // refused in the file box test below.
        fs::permissions(script, fs::perms::owner_all);
        // Only the path is registered and the folder is not made, so creating the entry also has
        // to create config and autostart.
        shell.folderPaths[SpecialFolder::StartUp] = dir.file("config/autostart");
    }
    std::string entry() const { return dir.file("config/autostart/Tarvo 9.desktop"); }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& s : ui.shown) {
            out.push_back(s.message.caption);
        }
        return out;
    }
    std::string script;
    // With an empty folder as PATH, a tarvo-start installed on the machine running the tests
    // cannot be found by accident.
    test::ScopedVariable path{"PATH", dir.makeFolder("empty-path").c_str()};
    StartupLink link{state, services};
};

TEST(StartupLink, YesCreatesTheEntryThatRunsTheScriptBesideTheProgram) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the log-in entry is the Linux desktop's autostart entry; on Windows a "
                        "shell link in the Startup folder takes its place, with the Win32 services";
    }
    LinkFixture f;
    EXPECT_EQ(f.link.path(), f.entry());
    EXPECT_FALSE(f.link.exists());
    // One answer is enough: the question takes it, and the message that follows only informs.
    f.ui.answers = {MessageResult::Yes};

    EXPECT_TRUE(f.link.apply(true));

    EXPECT_EQ(f.captions(), (std::vector<std::string>{"Create Link?", "Link Created"}));
    const Message& question = f.ui.shown[0].message;
    EXPECT_EQ(question.text, L::createQuestion);
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Exclamation);
    EXPECT_EQ(f.ui.shown[1].message.text, L::createdText);
    EXPECT_EQ(f.ui.shown[1].message.icon, MessageIcon::Exclamation);
    for (const auto& s : f.ui.shown) {
        EXPECT_TRUE(s.modalFlagSet);
    }
    EXPECT_TRUE(f.link.exists());
    // The comparison is exact, so the order of the keys and the final line break count. Path is
    // the folder above bin: a script at T/bin/tarvo-start gives Path=T.
    EXPECT_EQ(test::readFile(f.entry()), "[Desktop Entry]\nType=Application\nName=Tarvo 9\nExec=" +
                                             f.script + "\nPath=" + f.dir.path() + "\n");
    // Already there: nothing more is asked.
    EXPECT_TRUE(f.link.apply(true));
    // Still the two messages of the first call, so the second one found the entry and returned
    // true in silence.
    EXPECT_EQ(f.ui.shown.size(), 2u);
}

TEST(StartupLink, TheScriptOnPathServesWhenNoneIsBesideTheProgram) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the log-in entry is the Linux desktop's autostart entry; on Windows a "
                        "shell link in the Startup folder takes its place, with the Win32 services";
    }
    LinkFixture f;
    fs::remove(f.script);
    const std::string onPath = f.dir.write("path/tarvo-start", "#!/bin/sh\n");
    fs::permissions(onPath, fs::perms::owner_all);
    // Declared after f and therefore destroyed before it, so this setting of PATH ends before the
    // fixture's own does.
    test::ScopedVariable path("PATH", f.dir.file("path").c_str());
    EXPECT_EQ(f.link.findScript(), onPath);
    // Without a program folder there is no place beside the program to look in, and the search
    // must still go on to PATH.
    f.shell.programFolder.reset();
    EXPECT_EQ(f.link.findScript(), onPath);
}

TEST(StartupLink, NoCreatesNothing) {
    LinkFixture f;
    f.ui.answers = {MessageResult::No};
    EXPECT_FALSE(f.link.apply(true));
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Create Link?"});
    // Looks at the parent folder config, not just at the entry, so that folders made before the
    // question was answered would be noticed.
    EXPECT_FALSE(fs::exists(f.dir.file("config")));
}

TEST(StartupLink, AMissingScriptIsAskedForWithTheFileBox) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the log-in entry is the Linux desktop's autostart entry; on Windows a "
                        "shell link in the Startup folder takes its place, with the Win32 services";
    }
    const std::string expectedBox = "The Tarvo executable file:  ";
    struct Case {
        const char* name;
        int chosen; // 0: Cancel, 1: a script, 2: a file that is no program
        std::vector<std::string> captions;
        bool created;
    } cases[] = {
        {"cancelled", 0, {"Create Link?", "Tarvo File not Found"}, false},
        {"a script chosen", 1, {"Create Link?", "Tarvo File not Found", "Link Created"}, true},
        {"no program chosen",
         2,
         {"Create Link?", "Tarvo File not Found", "Tarvo File not Found"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkFixture f;
        fs::remove(f.script);
        // The space in "my start" is deliberate work for the quoting: unquoted, the command would
        // be read back as two words.
        const std::string chosen = c.chosen == 1 ? f.dir.write("elsewhere/my start", "#!/bin/sh\n")
                                   : c.chosen == 2 ? f.dir.write("elsewhere/notes.txt", "x")
                                                   : std::string();
        // Only the script becomes executable. The text file of case 2 exists and can be chosen,
        // but is turned down for lacking this.
        if (c.chosen == 1) {
            fs::permissions(chosen, fs::perms::owner_all);
        }
        f.ui.answers = {MessageResult::Yes};
        // An empty optional plays the part of the Cancel button, which differs from choosing a
        // file with an empty name.
        f.ui.files = {c.chosen ? std::optional(chosen) : std::nullopt};

        EXPECT_EQ(f.link.apply(true), c.created);

        EXPECT_EQ(f.captions(), c.captions);
        // The message names the place beside the program where the script was expected, even
        // though PATH was an alternative.
        EXPECT_EQ(f.ui.shown[1].message.text,
                  expectedBox + f.dir.file("bin/tarvo-start") + std::string(L::notFoundAdvice));
        EXPECT_EQ(f.ui.shown[1].message.icon, MessageIcon::Stop);
        // The lines below index the first box, so the test has to stop here if none was opened.
        ASSERT_EQ(f.ui.fileBoxes.size(), 1u);
        EXPECT_EQ(f.ui.fileBoxes[0].title, "Specify the Tarvo Executable File");
        EXPECT_EQ(f.ui.fileBoxes[0].startFolder, f.dir.path());
        EXPECT_TRUE(f.ui.fileBoxes[0].fileMustExist);
        EXPECT_TRUE(f.ui.boxesModal[0]);
        EXPECT_EQ(fs::exists(f.entry()), c.created);
        if (c.created) {
            // Reading the entry with the program's own parser checks the command that would run,
            // whatever quoting was used to write it.
            const desktop::DesktopEntry entry =
                desktop::parseDesktopEntry(test::readFile(f.entry()));
            const auto command = desktop::expandExec(entry.exec, {});
            ASSERT_TRUE(command);
            EXPECT_EQ(command->words, std::vector<std::string>{chosen});
        }
        // Just this case has a third message about the file itself; for a chosen script the third
        // one is the success notice.
        if (c.chosen == 2) {
            EXPECT_EQ(f.ui.shown[2].message.text,
                      "The file:  " + chosen + std::string(L::notProgramAdvice));
        }
    }
}

// A failed write says where and why, and leaves no entry behind.
TEST(StartupLink, AFolderThatCannotBeWrittenIsReportedWithItsReason) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the log-in entry is the Linux desktop's autostart entry; on Windows a "
                        "shell link in the Startup folder takes its place, with the Win32 services";
    }
    struct Case {
        const char* name;
        std::function<void(LinkFixture&)> arrange;
        std::string where; // below the temporary folder; empty: no place
        std::string reason;
    } cases[] = {
        {"the config home is a file", [](LinkFixture& f) { f.dir.write("config", "not a folder"); },
         "config/autostart", errorText(std::errc::not_a_directory)},
        {"no autostart folder is named", [](LinkFixture& f) { f.shell.folderPaths.clear(); }, "",
         std::string(L::noFolderReason)},
        {"a read-only autostart folder",
         [](LinkFixture& f) {
             fs::create_directories(f.dir.file("config/autostart"));
             // Read and execute stay, so the folder can be listed and names in it looked up, but
             // no file can be created there.
             fs::permissions(f.dir.file("config/autostart"),
                             fs::perms::owner_read | fs::perms::owner_exec);
         },
         "config/autostart/Tarvo 9.desktop", errorText(std::errc::permission_denied)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "a read-only autostart folder" && test::runningAsRoot()) {
            continue; // the superuser writes in any folder
        }
        LinkFixture f;
        // Has to follow the fixture's construction, since it spoils what the constructor set up,
        // for instance by clearing the folder paths.
        c.arrange(f);
        f.ui.answers = {MessageResult::Yes};

        EXPECT_FALSE(f.link.apply(true));

        EXPECT_EQ(f.captions(), (std::vector<std::string>{"Create Link?", "Link Not Created"}));
        const Message& report = f.ui.shown[1].message;
        // With a place, the text is the introduction, the path, a blank line and the reason.
        // Without one, the reason follows the introduction directly.
        EXPECT_EQ(report.text, std::string(L::notCreatedText) +
                                   (c.where.empty() ? "" : f.dir.file(c.where) + "\r\n\r\n") +
                                   c.reason);
        EXPECT_EQ(report.icon, MessageIcon::Stop);
        EXPECT_FALSE(fs::exists(f.entry()));
        fs::permissions(f.dir.path(), fs::perms::owner_all);
        // In the first case config is a file, so there is no folder to reset. In the last, the
        // write permission is given back so that the temporary folder can be emptied.
        if (fs::is_directory(f.dir.file("config/autostart"))) {
            fs::permissions(f.dir.file("config/autostart"), fs::perms::owner_all);
        }
    }
}

TEST(StartupLink, DeletingAsksAndRemovesOrReportsWhyNot) {
    {
        LinkFixture f;
        f.dir.write("config/autostart/Tarvo 9.desktop", "[Desktop Entry]\n");
        // Taken in order: No for the first call, which keeps the entry and returns true, and Yes
        // for the second, which removes it and returns false.
        f.ui.answers = {MessageResult::No, MessageResult::Yes};
        EXPECT_TRUE(f.link.apply(false));
        EXPECT_TRUE(fs::exists(f.entry()));
        EXPECT_FALSE(f.link.apply(false));
        EXPECT_FALSE(fs::exists(f.entry()));
        EXPECT_EQ(f.captions(),
                  (std::vector<std::string>{"Delete Link?", "Delete Link?", "Link Deleted"}));
        EXPECT_EQ(f.ui.shown[0].message.text, L::deleteQuestion);
        EXPECT_EQ(f.ui.shown[0].message.buttons, MessageButtons::YesNo);
        EXPECT_EQ(f.ui.shown[2].message.text, L::deletedText);
        // Gone already: nothing is asked.
        EXPECT_FALSE(f.link.apply(false));
        EXPECT_EQ(f.ui.shown.size(), 3u);
    }
    {
        // A folder of that name is not taken for the link and not removed.
        LinkFixture f;
        // Writing a file below the entry's name turns that name into a folder, and one that is not
        // empty.
        f.dir.write("config/autostart/Tarvo 9.desktop/kept", "x");
        f.ui.answers = {MessageResult::Yes};
        // True, because the name is still taken after the failed deletion.
        EXPECT_TRUE(f.link.apply(false));
        EXPECT_EQ(f.captions(), (std::vector<std::string>{"Delete Link?", "Link Not Deleted"}));
        EXPECT_EQ(f.ui.shown[1].message.text, std::string(L::notDeletedText) + f.entry() +
                                                  "\r\n\r\n" +
                                                  errorText(std::errc::is_a_directory));
        EXPECT_TRUE(fs::exists(f.entry() + "/kept"));
    }
}

// What is written reads back as the same program and folder, whatever the
// names hold.
TEST(StartupLink, TheEntryQuotesWhatTheReaderWouldTakeApart) {
    const std::string names[] = {
        "/opt/tarvo/bin/tarvo-start",
        "/home/me/my programs/tarvo-start",
        "/home/me/\"quoted\" $HOME `cmd` back\\slash/tarvo-start",
        "/home/me/100% sure/%f/tarvo-start",
        "/home/me/line\nbreak\tand tab;|&<>*?#()~'/tarvo-start",
        " /leading and trailing blank ",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The same name serves as program and as folder, so one round trip tests both the quoting
        // of Exec and the escaping of Path.
        const desktop::DesktopEntry entry = desktop::parseDesktopEntry(L::entryText(name, name));
        EXPECT_EQ(entry.type, "Application");
        EXPECT_EQ(entry.name, "Tarvo 9");
        EXPECT_EQ(entry.path, name);
        desktop::ExecProblem problem = desktop::ExecProblem::None;
        desktop::ExecFields fields;
        // A file is offered on purpose. If the %f in one of the names were not escaped, it would
        // be replaced by /dropped and the comparison would fail.
        fields.files = {"/dropped"};
        const auto command = desktop::expandExec(entry.exec, fields, &problem);
        ASSERT_TRUE(command) << static_cast<int>(problem);
        EXPECT_EQ(command->words, std::vector<std::string>{name});
        EXPECT_FALSE(command->hasFileCode);
    }
    EXPECT_EQ(L::execWord("/usr/bin/tarvo-start"), "/usr/bin/tarvo-start");
    // The space calls for the quotes and the dollar sign for a backslash, so /a b/$x becomes "/a
    // b/\$x". The plain path above stays bare.
    EXPECT_EQ(L::execWord("/a b/$x"), "\"/a b/\\$x\"");
}

} // namespace
} // namespace tarvo
