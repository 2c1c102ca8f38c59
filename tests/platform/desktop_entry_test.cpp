/*
 * Checks how desktop entries are read: an Exec line is split into words, words are joined into one
 * argument string, a program is looked up on a path list, and the text of an entry becomes a
 * launch link. Further tests cover the folders that hold entries and the way back from a program
 * to the icon of the entry that runs it. Tests that need executables or symbolic links build a
 * tree in the temporary folder before they run and remove it afterwards; the others work on
 * strings alone. Path lists and folders are passed as arguments, so each case sets its own.
 */
#include "platform/linux/desktop_entry.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::desktop {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

// No value means a line that cannot be split, such as one with an open quote. That differs from an
// empty list, which is the answer for a line without words.
struct ExecCase {
    const char* exec;
    std::optional<Words> words;
};

// A field code vanishes even inside a word, so --file=%u leaves "--file=". The pair %% is taken
// first and gives one percent sign, which is why %%u ends as "%u" and not as a dropped code. A
// word that ends up empty is left out.
TEST(DesktopEntryExec, SplitsQuotesEscapesAndDropsFieldCodes) {
    // Inside quotes a backslash escapes a quote, a backquote, a dollar sign or another backslash;
    // before another character, as in \q, it stays. Quotes may also open in the middle of a word
    // and join its parts.
    const ExecCase cases[] = {
        {"prog %f", Words{"prog"}},
        {"prog %f %F %u %U %d %D %n %N %i %c %k %v %m -x", Words{"prog", "-x"}},
        {"prog --file=%u", Words{"prog", "--file="}},
        {"prog 100%% %%u", Words{"prog", "100%", "%u"}},
        {"\"/opt/my app/run\" \"two words\" plain", Words{"/opt/my app/run", "two words", "plain"}},
        {R"(prog "say \"hi\"" "\`cmd\`" "\$HOME" "back\\slash")",
         Words{"prog", "say \"hi\"", "`cmd`", "$HOME", "back\\slash"}},
        {R"(prog "keep \q")", Words{"prog", "keep \\q"}},
        {"prog  a\tb  ", Words{"prog", "a", "b"}},
        {"prog ab\"c d\"e", Words{"prog", "abc de"}},
        {"prog \"\" \"%f\"", Words{"prog"}},
        {"", Words{}},
        {"prog \"open", std::nullopt},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(splitExec(c.exec), c.words) << c.exec;
    }
}

TEST(DesktopEntryExec, JoinQuotesOnlyWhatNeedsIt) {
    // A quote inside an argument is written as three, so say "hi" gets three on either side of hi
    // and one more pair around the whole. Empty arguments are left out, and a word with bytes
    // outside ASCII is quoted even without a space.
    const std::pair<Words, std::string> cases[] = {
        {{}, ""},
        {{"-a", "b"}, "-a b"},
        {{"two words"}, "\"two words\""},
        {{"say \"hi\""}, "\"say \"\"\"hi\"\"\"\""},
        {{"", "x", ""}, "x"},
        {{"caf\xc3\xa9"}, "\"caf\xc3\xa9\""},
    };
    for (const auto& [words, joined] : cases) {
        EXPECT_EQ(joinArguments(words), joined) << joined;
    }
}

// Both folders hold a file named plain, but just the one in b may be executed, so a search that
// minds names alone picks the wrong one. The folder b/tool has the name of a program without being
// one.
class DesktopEntryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tarvo_desktop_entry_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test's name in the path keeps the tests of this class apart, and clearing first
        // removes what an interrupted run left behind.
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b/tool");
        write(root_ / "a/plain", false);
        write(root_ / "b/plain", true);
        write(root_ / "b/tarvo-tool", true);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& file, bool executable) {
        // The unnamed stream is closed at the end of this statement, so the content is written
        // before the permissions change.
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, executable ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write);
    }
    std::string folder(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(DesktopEntryFiles, FindsTheFirstExecutableOnThePathList) {
    const std::string a = folder("a");
    const std::string b = folder("b");
    // A program given with a slash is taken as a path and the list is not searched: b/plain is
    // found with an empty list, while a/plain is not replaced by the one in b. A slash at the end
    // of a folder is not doubled in the result.
    const struct {
        std::string program;
        std::string pathList;
        std::optional<std::string> found;
    } cases[] = {
        {"plain", a + ":" + b, b + "/plain"}, // not executable in a
        {"plain", b + "/:" + a, b + "/plain"},
        {"tool", b, std::nullopt}, // a folder
        {"plain", ":" + a, std::nullopt},
        {"missing", a + ":" + b, std::nullopt},
        {"", b, std::nullopt},
        {b + "/plain", "", b + "/plain"},
        {a + "/plain", b, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findOnPath(c.program, c.pathList), c.found) << c.program << " in " << c.pathList;
    }
}

TEST_F(DesktopEntryFiles, ResolvesApplicationEntries) {
    const std::string bin = folder("b");
    const std::string tool = bin + "/tarvo-tool";
    struct Expected {
        std::string name, target, arguments, directory, icon;
    };
    // Keys count just inside the [Desktop Entry] group, the first Name wins, and Name[de] is not
    // taken for it. An entry without a Type is accepted, while Link and Directory give no link. A
    // program that is not on the list keeps its bare name, and Hidden does not stop an entry from
    // being resolved.
    const struct {
        std::string text;
        std::optional<Expected> link;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\nName=Editor\n"
         "Exec=tarvo-tool --new %U\nPath=/tmp/work\nIcon=accessories-text-editor\n",
         Expected{"Editor", tool, "--new", "/tmp/work", "accessories-text-editor"}},
        {"[Desktop Entry]\r\n# a comment\r\nName = Spaced\r\nExec = tarvo-tool\r\n"
         "Icon=/usr/share/pixmaps/x.png\r\n",
         Expected{"Spaced", tool, "", "", "/usr/share/pixmaps/x.png"}},
        {"[Desktop Entry]\nExec=tarvo-tool \"two words\" \"say \\\\\"hi\\\\\"\" a\\sb plain\n",
         Expected{"", tool, R"("two words" "say """hi"""" a b plain)", "", ""}},
        {"[Desktop Entry]\nExec=tarvo-tool 100%% %f\n", Expected{"", tool, "100%", "", ""}},
        {"[Desktop Entry]\nExec=tarvo-no-such-program -x\n",
         Expected{"", "tarvo-no-such-program", "-x", "", ""}},
        {"[Desktop Entry]\nExec=/opt/x/run\n", Expected{"", "/opt/x/run", "", "", ""}},
        {"[Desktop Entry]\nName=Gone\nHidden=true\nExec=tarvo-tool\n",
         Expected{"Gone", tool, "", "", ""}},
        {"[Other]\nExec=other\n[Desktop Entry]\nName=Main\nExec=tarvo-tool\nName=Second\n"
         "[Desktop Action new]\nExec=other --new\nPath=/elsewhere\n",
         Expected{"Main", tool, "", "", ""}},
        {"[Desktop Entry]\nName=No command\n", std::nullopt},
        {"[Desktop Entry]\nExec=\n", std::nullopt},
        {"[Desktop Entry]\nExec=%f\n", std::nullopt},
        {"[Desktop Entry]\nExec=tarvo-tool \"open\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org/\nExec=tarvo-tool\n", std::nullopt},
        {"[Desktop Entry]\nType=Directory\nExec=tarvo-tool\n", std::nullopt},
        {"[Other]\nExec=tarvo-tool\n", std::nullopt},
    };
    for (const auto& c : cases) {
        // Folder a comes first but has no tarvo-tool, so the search has to go on to the second
        // folder.
        const std::optional<ResolvedLink> link = resolveEntry(c.text, folder("a") + ":" + bin);
        ASSERT_EQ(link.has_value(), c.link.has_value()) << c.text;
        // Both sides agree here, so an entry that gives no link is done, and below this c.link has
        // a value.
        if (!link) {
            continue;
        }
        EXPECT_EQ(link->displayName, c.link->name) << c.text;
        EXPECT_EQ(link->target, c.link->target) << c.text;
        EXPECT_EQ(link->arguments, c.link->arguments) << c.text;
        EXPECT_EQ(link->workingDirectory, c.link->directory) << c.text;
        EXPECT_EQ(link->iconFile, c.link->icon) << c.text;
        EXPECT_EQ(link->iconIndex, 0) << c.text;
        EXPECT_EQ(link->showCommand, ShowCommand::Normal) << c.text;
    }
}

TEST(DesktopEntryFolders, DataHomeFirstThenTheDataDirs) {
    // An empty or relative data home falls back to .local/share in the home folder, and with no
    // home either the user's folder is left out. An empty list of data folders gives the two usual
    // ones, while empty or relative elements in a list are skipped. A folder named twice stays
    // twice.
    const struct {
        const char* dataHome;
        const char* home;
        const char* dataDirs;
        std::vector<std::string> folders;
    } cases[] = {
        {"",
         "/home/u",
         "",
         {"/home/u/.local/share/applications", "/usr/local/share/applications",
          "/usr/share/applications"}},
        {"/data/",
         "/home/u",
         "/a:/b/",
         {"/data/applications", "/a/applications", "/b/applications"}},
        {"relative",
         "/home/u",
         "::/a:rel",
         {"/home/u/.local/share/applications", "/a/applications"}},
        {"", "", "/a", {"/a/applications"}},
        {"/", "/home/u", "/", {"/applications", "/applications"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(applicationFolders(c.dataHome, c.home, c.dataDirs), c.folders)
            << c.dataHome << " | " << c.home << " | " << c.dataDirs;
    }
}

// Programs and the entries that run them, in a user and a system folder.
class ProgramIcons : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tarvo_program_icons_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const char* folder : {"bin", "other", "user", "system/vendor"}) {
            fs::create_directories(root_ / folder);
        }
        for (const char* program :
             {"bin/tarvo-edit", "bin/tarvo-view", "bin/tarvo-shadow", "bin/tarvo-hidden",
              "bin/tarvo-noicon", "bin/tarvo-bare", "other/tarvo-elsewhere", "other/tarvo-real"}) {
            std::ofstream(root_ / program) << "#!/bin/sh\n";
            fs::permissions(root_ / program, fs::perms::owner_all);
        }
        // The first link stays in bin and is for lookups that start from a link. The second leads
        // out of bin and is for an entry that runs a link to the program.
        fs::create_symlink(root_ / "bin/tarvo-edit", root_ / "bin/tarvo-link");
        fs::create_symlink(root_ / "other/tarvo-real", root_ / "bin/tarvo-symlinked");

        // The system folder has an entry of the same id, which this one replaces because the
        // user's folder is searched first.
        entry("user/shadow.desktop", "Exec=tarvo-shadow\nIcon=user-shadow\n");
        // Hides the system's entry of the same id as well, so the program ends up without an icon
        // instead of falling back to that one.
        entry("user/hidden.desktop", "Exec=tarvo-hidden\nIcon=user-hidden\nHidden=true\n");
        // The id of an entry in a subfolder joins the folders with dashes:
        // system/vendor/viewer.desktop is vendor-viewer.desktop, so this entry stands in for it.
        entry("user/vendor-viewer.desktop", "Exec=tarvo-view %U\nIcon=user-view\n");
        // Sorted before edit.desktop, and passes an argument.
        entry("system/edit-new.desktop", "Exec=tarvo-edit --new-window\nIcon=edit-new\n");
        entry("system/edit.desktop", "Type=Application\nExec=tarvo-edit %F\nIcon=text-editor\n");
        entry("system/shadow.desktop", "Exec=tarvo-shadow\nIcon=system-shadow\n");
        entry("system/hidden.desktop", "Exec=tarvo-hidden\nIcon=system-hidden\n");
        entry("system/vendor/viewer.desktop", "Exec=tarvo-view\nIcon=system-view\n");
        entry("system/noicon.desktop", "Exec=tarvo-noicon\n");
        entry("system/link.desktop", "Type=Link\nURL=https://example.org/\nExec=tarvo-bare\n"
                                     "Icon=link-icon\n");
        entry("system/broken.desktop", "Exec=tarvo-bare \"open\nIcon=broken\n");
        entry("system/notes.txt", "Exec=tarvo-bare\nIcon=not-an-entry\n");
        // This program's folder is not on the path list the lookups use, so the entry can match by
        // the full path alone. The quotes have to be undone before the paths are compared.
        entry("system/elsewhere.desktop", "Exec=\"" + path("other") +
                                              "/tarvo-elsewhere\" -x\n"
                                              "Icon=" +
                                              path("elsewhere.png") + "\n");
        entry("system/vendor/symlinked.desktop",
              "Exec=" + path("bin/tarvo-symlinked") + "\nIcon=symlinked\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Writes the group line and a name, so that the keys passed in hold just what matters to the
    // case.
    void entry(const char* file, const std::string& keys) const {
        std::ofstream(root_ / file) << "[Desktop Entry]\nName=" << file << "\n" << keys;
    }
    std::string path(const char* name) const { return (root_ / name).string(); }
    // The user's folder goes first, since for entries of the same id the earlier folder wins.
    std::vector<std::string> folders() const { return {path("user"), path("system")}; }

    fs::path root_;
};

TEST_F(ProgramIcons, TakesTheIconOfTheEntryThatRunsTheProgram) {
    const struct {
        std::string program;
        std::optional<std::string> icon;
    } cases[] = {
        {path("bin/tarvo-edit"), "text-editor"},        // without arguments wins
        {path("bin/tarvo-link"), "text-editor"},        // a link to the program
        {path("bin/../bin/tarvo-edit"), "text-editor"}, // spelt another way
        {path("bin/tarvo-shadow"), "user-shadow"},      // the user's entry of that id
        {path("bin/tarvo-view"), "user-view"},          // the same id, nested
        {path("bin/tarvo-hidden"), std::nullopt},       // deleted by the user
        {path("bin/tarvo-noicon"), std::nullopt},
        {path("bin/tarvo-bare"), std::nullopt}, // only a link, a broken and a text file
        {path("other/tarvo-elsewhere"), path("elsewhere.png")}, // by its full path
        {path("other/tarvo-real"), "symlinked"},                // the entry runs a link
        {path("bin/tarvo-missing"), std::nullopt},
        {path("bin"), std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iconOfProgram(c.program, folders(), path("bin")), c.icon) << c.program;
    }
}

// The calls switch between lists, and the first one is repeated at the end. An index kept from one
// call and used for other lists would give the wrong icon in one of them.
TEST_F(ProgramIcons, EachFolderListAndPathListHasItsOwnIndex) {
    const std::string edit = path("bin/tarvo-edit");
    const std::string shadow = path("bin/tarvo-shadow");
    EXPECT_EQ(iconOfProgram(shadow, folders(), path("bin")), "user-shadow");
    EXPECT_EQ(iconOfProgram(shadow, {path("system")}, path("bin")), "system-shadow");
    // The entry runs tarvo-edit by its bare name, which this path list cannot find, so no entry
    // matches. With bin added on the next call the same entry does.
    EXPECT_EQ(iconOfProgram(edit, {path("system")}, path("other")), std::nullopt);
    EXPECT_EQ(iconOfProgram(edit, {path("system")}, path("other") + ":" + path("bin")),
              "text-editor");
    // A folder that does not exist counts as empty, and the user's folder has no entry for this
    // program.
    EXPECT_EQ(iconOfProgram(edit, {path("missing"), path("user")}, path("bin")), std::nullopt);
    EXPECT_EQ(iconOfProgram(shadow, folders(), path("bin")), "user-shadow");
}

TEST(DesktopEntryParse, ReadsLinkAddressAndHiddenFlag) {
    const DesktopEntry entry = parseDesktopEntry(
        "[Desktop Entry]\nType=Link\nURL=https://example.org/a\\sb\nHidden=true\n");
    EXPECT_EQ(entry.type, "Link");
    // In a value \s stands for a space, in the address of a link too.
    EXPECT_EQ(entry.url, "https://example.org/a b");
    EXPECT_TRUE(entry.hidden);
    // The key is present with the value false, so its presence alone must not hide the entry.
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nHidden=false\n").hidden);
}

} // namespace
} // namespace tarvo::desktop
