/*
 * Exercises desktop entry handling from raw text up to real files: expanding an Exec line, finding
 * its program, choosing a terminal, and finding the icon that belongs to a program. Most tests
 * walk a table of inputs and expected results and stream the input into the failure message. Where
 * permissions, links or folder order decide the answer, a fixture first builds a real tree below
 * the temporary folder, and the expected paths derive from that root. Parsing, expansion and
 * folder lists are checked on text alone.
 */
#include "model/desktop_entry.hpp"
#include "support/platform.hpp"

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

// The line is split into words before field codes are filled in: the space in `/tmp/a b.txt` does
// not split the word that `%f` becomes.
TEST(DesktopEntryExec, UndoesQuotingAndExpandsEveryFieldCode) {
    // With nothing to insert, a code that is a whole word vanishes together with its word, while
    // `--file=%u` keeps the part before it as `--file=`.
    const ExecFields none;
    ExecFields one;
    one.files = {"/tmp/a b.txt"};
    one.icon = "viewer";
    one.name = "Picture Viewer";
    one.location = "/apps/viewer.desktop";
    // Differs from `one` only in its second file, which separates the codes: `%f` takes the first
    // file, `%F` and `%U` take both as words of their own, and `--files=%F` inside a longer word
    // takes only the first.
    ExecFields two = one;
    two.files.push_back("/tmp/c.txt");
    // A lone `%i` expands to two words, `--icon viewer`, so without an icon both must go, not just
    // the second.
    ExecFields noIcon = one;
    noIcon.icon.clear();
    const std::string a = "/tmp/a b.txt";
    const std::string c = "/tmp/c.txt";

    // `fields` refers to the locals above instead of copying them, so they have to outlive the
    // table. The default values let a row that succeeds without a file code stop after its words.
    const struct {
        const char* exec;
        const ExecFields& fields;
        std::optional<Words> words;
        // Tells whether the line has a file code at all, not whether a file was filled in: `prog
        // %f` without files still expects true, and the escaped `%%u` expects false.
        bool hasFileCode = false;
        ExecProblem problem = ExecProblem::None;
    } cases[] = {
        // The file codes: the first takes the files, later ones nothing.
        {"prog %f", none, Words{"prog"}, true},
        {"prog %f", one, Words{"prog", a}, true},
        {"prog %f", two, Words{"prog", a}, true},
        {"prog %F", two, Words{"prog", a, c}, true},
        {"prog %U -x", two, Words{"prog", a, c, "-x"}, true},
        {"prog %u", one, Words{"prog", a}, true},
        {"prog %f %u %F", two, Words{"prog", a}, true},
        {"prog --file=%u", one, Words{"prog", "--file=" + a}, true},
        {"prog --file=%u", none, Words{"prog", "--file="}, true},
        {"prog --files=%F", two, Words{"prog", "--files=" + a}, true},
        // The entry's own fields.
        {"prog %i", one, Words{"prog", "--icon", "viewer"}},
        {"prog %i -x", noIcon, Words{"prog", "-x"}},
        {"prog x%i", one, Words{"prog", "x"}},
        {"prog %c", one, Words{"prog", "Picture Viewer"}},
        {"prog --title=%c", none, Words{"prog", "--title="}},
        {"prog %k", one, Words{"prog", "/apps/viewer.desktop"}},
        // Deprecated and unknown codes are dropped; %% is a percent sign.
        {"prog %d %D %n %N %v %m %z -x", one, Words{"prog", "-x"}},
        {"prog 100%% %%u 50% off", one, Words{"prog", "100%", "%u", "50%", "off"}},
        // Quoting.
        {"\"/opt/my app/run\" \"two words\" plain", none,
         Words{"/opt/my app/run", "two words", "plain"}},
        {R"(prog "say \"hi\"" "\`cmd\`" "\$HOME" "back\\slash")", none,
         Words{"prog", "say \"hi\"", "`cmd`", "$HOME", "back\\slash"}},
        {R"(prog "keep \q" 'single')", none, Words{"prog", "keep \\q", "'single'"}},
        {"prog  a\tb  ", none, Words{"prog", "a", "b"}},
        {"prog ab\"c d\"e", none, Words{"prog", "abc de"}},
        {"prog \"\" \"%f\"", none, Words{"prog", ""}, true},
        {"prog \"%f\"", one, Words{"prog", a}, true},
        {"\"100%%\" x", none, Words{"100%", "x"}},
        // No program.
        {"", one, std::nullopt, false, ExecProblem::NoProgram},
        {"   ", one, std::nullopt, false, ExecProblem::NoProgram},
        {"%f -x", one, std::nullopt, false, ExecProblem::FieldCodeProgram},
        {"run%u", one, std::nullopt, false, ExecProblem::FieldCodeProgram},
        {"\"\" -x", one, std::nullopt, false, ExecProblem::NoProgram},
        {"prog \"open", one, std::nullopt, false, ExecProblem::UnclosedQuote},
        {"\"%f", one, std::nullopt, false, ExecProblem::UnclosedQuote},
    };
    // The loop variable hides the string `c` above, which is needed only while the table is built.
    for (const auto& c : cases) {
        // Preset to a failure, so a successful expansion has to write None itself to pass.
        ExecProblem problem = ExecProblem::FieldCodeProgram;
        const std::optional<ExecCommand> command = expandExec(c.exec, c.fields, &problem);
        // Has to be an ASSERT: if a command came back where none is expected, `*c.words` below
        // would read an empty optional.
        ASSERT_EQ(command.has_value(), c.words.has_value()) << c.exec;
        EXPECT_EQ(problem, c.problem) << c.exec;
        if (command) {
            EXPECT_EQ(command->words, *c.words) << c.exec;
            EXPECT_EQ(command->hasFileCode, c.hasFileCode) << c.exec;
        }
    }
}

// A small search path on disk. The name `plain` exists in both folders but is executable only in
// `b`, so a lookup through `a` first has to go on searching.
class DesktopEntryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests of this fixture apart when they run at the same time; the
        // seed separates runs that were given different ones.
        root_ = fs::temp_directory_path() /
                ("tarvo_desktop_entry_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left its tree behind, and stale files would
        // change what the lookups find.
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        // A folder usually has execute permission too, so a lookup that tested only that bit would
        // take `tool` for a program.
        fs::create_directories(root_ / "b/tool");
        write(root_ / "a/plain", false);
        write(root_ / "b/plain", true);
        write(root_ / "b/tarvo-tool", true);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Does not create the parent folder; callers do that first. The permissions are replaced as a
    // whole, to 0700 or 0600, whatever the umask.
    static void write(const fs::path& file, bool executable) {
        // The stream is a temporary, so the file is written and closed before its permissions
        // change on the next line.
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, executable ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write);
    }
    std::string folder(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
};

// A name containing a separator is checked as a path and the list is ignored: `b/plain` is found
// with an empty list, and `a/plain` is not found even though `b` is listed. A folder listed as
// `b/` must not put a double separator into the result.
TEST_F(DesktopEntryFiles, FindsTheFirstExecutableOnThePathList) {
    const std::string a = folder("a");
    const std::string b = folder("b");
    const struct {
        std::string program;
        std::string pathList;
        std::optional<std::string> found;
    } cases[] = {
#if defined(_WIN32)
        // The extension makes a program there: one named without it is any
        // of PATHEXT's, and the list is split at ';' (a folder begins with
        // its drive's colon).
        {"plain", a + ";" + b, b + "\\plain.exe"}, // a's is a text file
        {"plain.exe", b + "\\;" + a, b + "\\plain.exe"},
        {"other", a + ";" + b, a + "\\other.bat"},
        {"tool", b, std::nullopt}, // a folder
        {"plain", ";" + a, std::nullopt},
        {"missing", a + ";" + b, std::nullopt},
        {"", b, std::nullopt},
        {b + "\\plain", "", b + "\\plain.exe"},
        {a + "\\plain", b, std::nullopt},
#else
        {"plain", a + ":" + b, b + "/plain"}, // not executable in a
        {"plain", b + "/:" + a, b + "/plain"},
        {"tool", b, std::nullopt}, // a folder
        {"plain", ":" + a, std::nullopt},
        {"missing", a + ":" + b, std::nullopt},
        {"", b, std::nullopt},
        {b + "/plain", "", b + "/plain"},
        {a + "/plain", b, std::nullopt},
#endif
    };
#if defined(_WIN32)
    // Added to the files from SetUp because the extension decides here. `other` exists in both
    // folders, as .bat in `a` and as .cmd in `b`, so its row shows that the earlier folder wins.
    write(root_ / "a/plain.txt", false);
    write(root_ / "b/plain.exe", true);
    write(root_ / "a/other.bat", true);
    write(root_ / "b/other.cmd", true);
#endif
    for (const auto& c : cases) {
        EXPECT_EQ(findOnPath(c.program, c.pathList), c.found) << c.program << " in " << c.pathList;
    }
}

// Combines parsing, expansion and lookup: the result is the full path of the program, without its
// arguments. Only Exec in the `[Desktop Entry]` group counts. A missing Type is taken as an
// application, while Link and Directory give nothing even though their Exec could be found.
TEST_F(DesktopEntryFiles, TheProgramOfAnApplicationEntry) {
    // GTEST_SKIP returns from the test body, so nothing below it runs where `entriesHere` is
    // false.
    if (!entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    const std::string bin = folder("b");
    const std::string tool = bin + "/tarvo-tool";
    const struct {
        std::string text;
        std::optional<std::string> program;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nName=Editor\nExec=tarvo-tool --new %U\n", tool},
        {"[Desktop Entry]\r\n# a comment\r\nExec = \"tarvo-tool\" -x\r\n", tool},
        {"[Desktop Entry]\nExec=" + tool + "\n", tool},
        {"[Other]\nExec=other\n[Desktop Entry]\nExec=tarvo-tool\n[Desktop Action new]\n"
         "Exec=plain\n",
         tool},
        {"[Desktop Entry]\nExec=plain\n", bin + "/plain"}, // not executable in a
        {"[Desktop Entry]\nExec=tarvo-no-such-program -x\n", std::nullopt},
        {"[Desktop Entry]\nName=No command\n", std::nullopt},
        {"[Desktop Entry]\nExec=%f\n", std::nullopt},
        {"[Desktop Entry]\nExec=tarvo-tool \"open\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org/\nExec=tarvo-tool\n", std::nullopt},
        {"[Desktop Entry]\nType=Directory\nExec=tarvo-tool\n", std::nullopt},
        {"[Other]\nExec=tarvo-tool\n", std::nullopt},
    };
    for (const auto& c : cases) {
        // Folder `a` comes first on purpose: the entry that runs `plain` must pass over the file
        // there, which has no execute permission.
        EXPECT_EQ(programOfEntry(c.text, folder("a") + ":" + bin), c.program) << c.text;
    }
}

// The variable is tried first, as a name or a full path. If it is empty or cannot be run, a ranked
// list of known terminals is searched for, and rank counts before folder order: with `t2:t1`,
// x-terminal-emulator from t1 beats konsole from t2.
TEST_F(DesktopEntryFiles, FindsATerminalAsDesktopLaunchersDo) {
    if (!entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    // t2 and t3 each hold xterm beside a terminal that ranks higher, so picking xterm there would
    // show a wrong ranking. `my-term` is no known name and can be reached only through the
    // variable.
    const char* programs[] = {"t1/my-term", "t1/kitty",         "t1/x-terminal-emulator",
                              "t2/xterm",   "t2/konsole",       "t3/gnome-terminal",
                              "t3/xterm",   "t4/xfce4-terminal"};
    for (const char* program : programs) {
        // `write` needs the folder to exist. Several programs share one, and repeating the call
        // for an existing folder does nothing.
        fs::create_directories((root_ / program).parent_path());
        write(root_ / program, true);
    }
    // Has to follow the loop, which creates t4 for xfce4-terminal. Without execute permission this
    // konsole must be passed over, though it ranks higher.
    write(root_ / "t4/konsole", false);
    const std::string t1 = folder("t1");
    const std::string t2 = folder("t2");
    const std::string t3 = folder("t3");
    const std::string t4 = folder("t4");
    using Command = std::optional<Words>;
    const struct {
        std::string variable;
        std::string pathList;
        // The words that go before the command to run. The last one depends on the terminal: `--`
        // for gnome-terminal, `-x` for xfce4-terminal, none for kitty and `-e` for an unknown
        // name.
        Command command;
    } cases[] = {
        {"my-term", t1, Words{t1 + "/my-term", "-e"}},
        {t1 + "/my-term", "", Words{t1 + "/my-term", "-e"}},
        // A well-known terminal named by the variable takes its own option.
        {"kitty", t1, Words{t1 + "/kitty"}},
        {"missing-term", t1 + ":" + t2, Words{t1 + "/x-terminal-emulator", "-e"}},
        {"", t2 + ":" + t1, Words{t1 + "/x-terminal-emulator", "-e"}},
        {"", t2, Words{t2 + "/konsole", "-e"}},
        {"", t3, Words{t3 + "/gnome-terminal", "--"}},
        {"", t4, Words{t4 + "/xfce4-terminal", "-x"}},
        {"", t4 + ":" + t2, Words{t2 + "/konsole", "-e"}},    // the list decides, not PATH
        {"konsole", t4, Words{t4 + "/xfce4-terminal", "-x"}}, // not executable there
        {"", folder("a"), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(terminalCommand(c.variable, c.pathList), c.command)
            << c.variable << " in " << c.pathList;
    }
}

TEST(DesktopEntryFolders, DataHomeFirstThenTheDataDirs) {
    if (!entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    const struct {
        // Used only if absolute; an empty or relative value falls back to `.local/share` below
        // `home`. If `home` is empty as well, there is no user folder in the result.
        const char* dataHome;
        const char* home;
        // An empty value stands for the two /usr folders. Otherwise empty and relative parts are
        // dropped: `::/a:rel` leaves only `/a`.
        const char* dataDirs;
        // In order of precedence. Repeats are kept, and a trailing slash is not doubled: `/` gives
        // `/applications`.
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
class ProgramIconFolders : public ::testing::Test {
protected:
    // Each program stands for one case of the lookup. The tests mostly search `bin` alone, so
    // programs in `other` are reached through a full path or a link.
    void SetUp() override {
        if (!entriesHere) {
            GTEST_SKIP() << test::noDesktopEntriesHere;
        }
        root_ = fs::temp_directory_path() /
                ("tarvo_program_icons_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Needed for the links as well: create_symlink throws if its name is already taken.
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
        // The two links cover opposite directions: here the lookup is given the link and the entry
        // names the real program; with `tarvo-symlinked` the entry names the link and the lookup
        // is given its target.
        fs::create_symlink(root_ / "bin/tarvo-edit", root_ / "bin/tarvo-link");
        fs::create_symlink(root_ / "other/tarvo-real", root_ / "bin/tarvo-symlinked");

        // Has the same file name as an entry in `system`, hence the same id, so this one replaces
        // the other.
        entry("user/shadow.desktop", "Exec=tarvo-shadow\nIcon=user-shadow\n");
        // Hidden removes the id altogether: the entry of that name in `system` must not come back
        // in its place.
        entry("user/hidden.desktop", "Exec=tarvo-hidden\nIcon=user-hidden\nHidden=true\n");
        // The id of a nested entry joins folder and file with a hyphen, so `vendor/viewer.desktop`
        // in `system` has the id of this file and is replaced by it.
        entry("user/vendor-viewer.desktop", "Exec=tarvo-view %U\nIcon=user-view\n");
        // Sorted before edit.desktop, and passes an argument.
        entry("system/edit-new.desktop", "Exec=tarvo-edit --new-window\nIcon=edit-new\n");
        // `%F` does not count as an argument, so this entry beats edit-new.desktop, although '-'
        // sorts before '.' and that one is met first in order of name.
        entry("system/edit.desktop", "Type=Application\nExec=tarvo-edit %F\nIcon=text-editor\n");
        entry("system/shadow.desktop", "Exec=tarvo-shadow\nIcon=system-shadow\n");
        entry("system/hidden.desktop", "Exec=tarvo-hidden\nIcon=system-hidden\n");
        entry("system/vendor/viewer.desktop", "Exec=tarvo-view\nIcon=system-view\n");
        entry("system/noicon.desktop", "Exec=tarvo-noicon\n");
        // This entry and the next two name `tarvo-bare`, and each must be rejected for its own
        // reason: the type, the open quote, the file extension. Their different icons show in a
        // failure which one was accepted.
        entry("system/link.desktop", "Type=Link\nURL=https://example.org/\nExec=tarvo-bare\n"
                                     "Icon=link-icon\n");
        entry("system/broken.desktop", "Exec=tarvo-bare \"open\nIcon=broken\n");
        entry("system/notes.txt", "Exec=tarvo-bare\nIcon=not-an-entry\n");
        // Quoted because the temporary folder's path may contain a space. The icon file is never
        // created: the value is handed back as written, without a check that it exists.
        entry("system/elsewhere.desktop", "Exec=\"" + path("other") +
                                              "/tarvo-elsewhere\" -x\n"
                                              "Icon=" +
                                              path("elsewhere.png") + "\n");
        entry("system/vendor/symlinked.desktop",
              "Exec=" + path("bin/tarvo-symlinked") + "\nIcon=symlinked\n");
    }
    // googletest calls this even after SetUp has skipped, when `root_` is still empty. Failures go
    // to `ignored` instead of being thrown.
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // The folder must exist already: opening the stream would otherwise fail silently and leave a
    // test without its entry. An existing file is overwritten.
    void entry(const char* file, const std::string& keys) const {
        std::ofstream(root_ / file) << "[Desktop Entry]\nName=" << file << "\n" << keys;
    }
    std::string path(const char* name) const { return (root_ / name).string(); }
    // The user's folder has to come first, since the earlier folder wins when two entries share an
    // id.
    std::vector<std::string> folders() const { return {path("user"), path("system")}; }

    fs::path root_;
};

TEST_F(ProgramIconFolders, TakesTheIconOfTheEntryThatRunsTheProgram) {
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
    // One owner for the whole table: the folders and the path list stay the same, so every row can
    // be answered from one index.
    ProgramIcons icons;
    for (const auto& c : cases) {
        EXPECT_EQ(icons.iconOf(c.program, folders(), path("bin")), c.icon) << c.program;
    }
}

// Both lists belong to the key of an index. If only the owner mattered, the second lookup would
// repeat `user-shadow` from the first.
TEST_F(ProgramIconFolders, EachFolderListAndPathListHasItsOwnIndex) {
    const std::string edit = path("bin/tarvo-edit");
    const std::string shadow = path("bin/tarvo-shadow");
    ProgramIcons icons;
    EXPECT_EQ(icons.iconOf(shadow, folders(), path("bin")), "user-shadow");
    EXPECT_EQ(icons.iconOf(shadow, {path("system")}, path("bin")), "system-shadow");
    // The entry says just `tarvo-edit`, which cannot be found in `other`, so the entry matches
    // nothing even though the lookup is given the program's full path.
    EXPECT_EQ(icons.iconOf(edit, {path("system")}, path("other")), std::nullopt);
    EXPECT_EQ(icons.iconOf(edit, {path("system")}, path("other") + ":" + path("bin")),
              "text-editor");
    // A folder that does not exist is passed over without an error, and `user` has no entry that
    // runs this program.
    EXPECT_EQ(icons.iconOf(edit, {path("missing"), path("user")}, path("bin")), std::nullopt);
    // Repeats the first lookup after the others, whose indexes must not have displaced its answer.
    EXPECT_EQ(icons.iconOf(shadow, folders(), path("bin")), "user-shadow");
}

TEST_F(ProgramIconFolders, TheFoldersAreReadOnceForEachOwner) {
    const std::string noIcon = path("bin/tarvo-noicon");
    ProgramIcons icons;
    EXPECT_EQ(icons.iconOf(noIcon, folders(), path("bin")), std::nullopt);
    // Takes over the id of the entry in `system` that has no icon, so a fresh reading would find
    // this one. Getting nothing below therefore proves that the first index was kept.
    entry("user/noicon.desktop", "Exec=tarvo-noicon\nIcon=found-later\n");
    // The index this owner made stands; a new owner reads the folders anew.
    EXPECT_EQ(icons.iconOf(noIcon, folders(), path("bin")), std::nullopt);
    EXPECT_EQ(ProgramIcons().iconOf(noIcon, folders(), path("bin")), "found-later");
}

TEST(DesktopEntryParse, ReadsTheKeysTheLauncherUses) {
    const DesktopEntry link = parseDesktopEntry(
        "[Desktop Entry]\nType=Link\nURL=https://example.org/a\\sb\nHidden=true\n");
    // The `\s` in the URL is the format's escape for a space, hence `a b` in the expected address.
    EXPECT_TRUE(link.isLink());
    EXPECT_FALSE(link.isApplication());
    EXPECT_EQ(link.url, "https://example.org/a b");
    EXPECT_TRUE(link.hidden);

    const DesktopEntry application = parseDesktopEntry(
        "[Desktop Entry]\nName[de]=Betrachter\nName=Viewer\nName=Second\nExec=view %f\n"
        "Path=/srv/work\nIcon=viewer\nTerminal=true\nHidden=false\n");
    // The text has no Type line, which counts as an application.
    EXPECT_TRUE(application.isApplication());
    // The first plain Name is kept: neither the translated one before it nor the repeated one
    // after it may take its place.
    EXPECT_EQ(application.name, "Viewer");
    EXPECT_EQ(application.exec, "view %f");
    EXPECT_EQ(application.path, "/srv/work");
    EXPECT_EQ(application.icon, "viewer");
    EXPECT_TRUE(application.terminal);
    EXPECT_FALSE(application.hidden);
    // Only lowercase `true` switches a key on.
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nTerminal=True\n").terminal);
    EXPECT_TRUE(parseDesktopEntry("[Desktop Entry]\nType=Application\n").isApplication());
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nType=Directory\n").isApplication());
}

// OnlyShowIn and NotShowIn against the session's desktops, as the menus
// of a desktop read them.
TEST(DesktopEntryParse, AnEntryIsShownInTheDesktopsItIsMeantFor) {
    // `desktops` is split at ':' and the keys at ';', with the last ';' optional. Spaces and
    // letter case are ignored, one matching desktop is enough, and NotShowIn wins if both keys
    // match. An OnlyShowIn without names restricts nothing.
    const struct {
        const char* keys;
        const char* desktops;
        bool shown;
    } cases[] = {
        {"", "", true},
        {"", "GNOME", true},
        {"OnlyShowIn=KDE;\n", "GNOME", false},
        {"OnlyShowIn=KDE;GNOME;\n", "GNOME", true},
        {"OnlyShowIn=KDE;GNOME\n", "ubuntu:GNOME", true},
        {"OnlyShowIn= xfce ;\n", "XFCE", true},
        // Without a desktop, nothing is meant for it.
        {"OnlyShowIn=GNOME;\n", "", false},
        {"NotShowIn=GNOME;\n", "GNOME", false},
        {"NotShowIn=GNOME;\n", "ubuntu:GNOME", false},
        {"NotShowIn=GNOME;\n", "KDE", true},
        {"NotShowIn=GNOME;\n", "", true},
        {"OnlyShowIn=KDE;\nNotShowIn=KDE;\n", "KDE", false},
        // A name only matches as a whole.
        {"OnlyShowIn=GNOME-Classic;\n", "GNOME", false},
        {"OnlyShowIn=;\n", "GNOME", true},
    };
    for (const auto& c : cases) {
        // The row's keys are appended to the group that is still open, so they belong to `[Desktop
        // Entry]`.
        const DesktopEntry entry = parseDesktopEntry(
            std::string("[Desktop Entry]\nType=Application\nName=A\nExec=a\n") + c.keys);
        EXPECT_EQ(shownIn(entry, c.desktops), c.shown) << c.keys << " in " << c.desktops;
    }
    const DesktopEntry kept =
        parseDesktopEntry("[Desktop Entry]\nComment=Edits text\nTryExec=edit\nNoDisplay=true\n");
    EXPECT_TRUE(kept.hasGroup);
    EXPECT_TRUE(kept.noDisplay);
    EXPECT_EQ(kept.comment, "Edits text");
    EXPECT_EQ(kept.tryExec, "edit");
    // Tells whether `[Desktop Entry]` occurs at all; keys under another heading do not make up for
    // it.
    EXPECT_FALSE(parseDesktopEntry("[Other]\nType=Application\n").hasGroup);
}

} // namespace
} // namespace tarvo::desktop
