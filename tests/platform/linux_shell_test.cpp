/*
 * Exercises the Linux shell service by letting it start real processes and reading back the files
 * those processes write. The fixture gives a test its own folder below the temporary one, with the
 * tools, associations and base folders the shell will find there, and passes all of it on through
 * environment variables. So a test first sets up files and variables, then calls the shell, then
 * waits for the record of what was started; before a further launch it removes the record or names
 * a new one, as an old one would be read as the answer. The variables belong to the whole process,
 * so two of these tests cannot run side by side in it. The splitting of parameters is checked
 * without the fixture, against Qt's own splitter.
 */
#include "model/command_line.hpp"
#include "platform/linux/linux_shell.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

} // namespace

// GoogleTest finds this through the namespace of its argument, which is why the unnamed namespace
// is closed above and opened again below. Such a lookup passes over unnamed namespaces, so in
// there the function would not be found, and a failed comparison would not show the code and the
// detail that differ.
void PrintTo(const OpenResult& result, std::ostream* out) {
    *out << "{" << static_cast<int>(result.code) << ", \"" << result.detail << "\"}";
}

namespace {

// Both paths come from macros the build has to define. The probe's path is kept as a string
// because tests join it into Exec lines.
const std::string probe = TARVO_PROBE;
const fs::path fakeBin = TARVO_FAKE_BIN;

// A file that cannot be opened gives nothing, an empty file gives an empty string. waitForLines
// needs the difference: the first means wait on, the second is already an answer when no end mark
// is asked for.
std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    // With an empty file nothing is inserted and the string stream is marked as failed; str()
    // still gives the empty text, so this needs no case of its own.
    text << in.rdbuf();
    return text.str();
}

// A closing line feed ends the last line and starts no new one, while an empty line in between or
// at the end is kept: "a\n\n" gives "a" and "". That keeps empty arguments visible, as the probe
// writes one as an empty line. Empty text gives no lines at all.
Lines split(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Detached children report through files; they get ten seconds to appear
// (complete: the probe renames its file, the fake tools end with a mark).
std::optional<Lines> waitForLines(const fs::path& file, bool endMark) {
    // 200 tries with a pause of 50 ms after each make up the ten seconds. The file is read afresh
    // from its start every time, so a half-written one met in one try does no harm in the next.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (const std::optional<std::string> text = readFile(file)) {
            Lines lines = split(*text);
            // Without a mark the first file that opens is taken as complete. That holds just for
            // writers that rename a finished file into place; for one that writes in place, pass
            // true, or a test may compare the first half of a record.
            if (!endMark) {
                return lines;
            }
            if (!lines.empty() && lines.back() == "<end>") {
                // The mark is taken off, so callers compare with the call alone, such as
                // "xdg-open" and the document.
                lines.pop_back();
                return lines;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// Holds the test's own desktop: a folder with tools, associations and base folders, the variables
// that point there, and the shell under test. Helpers that change the tools or the associations
// act through files and the environment, so they take effect for the next call to the shell and
// need no new shell_.
class LinuxShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        originalPath_ = path ? path : "/usr/bin:/bin";
        // The test's name and the process id keep apart test processes that run at the same time.
        // A folder left behind under the same name is removed before the new one is made, so no
        // old record or tool is found in it.
        root_ = fs::temp_directory_path() /
                ("tarvo_shell_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        record_ = root_ / "record.txt";
        setenv("TARVO_FAKE_OUT", record_.c_str(), 1);
        // Tests that make a fake tool fail leave this variable set, and it would make the same
        // tool fail in a later test of this process.
        unsetenv("TARVO_FAKE_FAIL");
        // The fake tools come first and so hide installed ones of the same name; the rest of PATH
        // stays, so ordinary commands are still found. A test that must not see installed tools
        // calls onlyTools.
        setenv("PATH", (fakeBin.string() + ":" + originalPath_).c_str(), 1);
        // The desktop's associations are the test's own, none to begin with;
        // the file types are the system's.
        mimeTypes_ = systemMimeTypes();
        // This overwrites XDG_DATA_DIRS, which systemMimeTypes reads, so it has to come after that
        // call; the other way round the search for the file types would look in the test's still
        // empty folder.
        desktopIn(root_);
    }
    // PATH has to go back because onlyTools may have narrowed it to a folder that is deleted here.
    // The next SetUp would otherwise save that dead folder as the original PATH.
    void TearDown() override {
        setenv("PATH", originalPath_.c_str(), 1);
        fs::remove_all(root_);
    }

    // A PATH of the fake tools under the given names only.
    void onlyTools(const std::vector<std::string>& names) {
        // Links from an earlier call go first, so a call replaces the set of tools and does not
        // add to it. It also keeps create_symlink from failing on a name that is already there.
        for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "bin")) {
            fs::remove(entry.path());
        }
        // Every name is a link to the same fake program. The tests expect a record to begin with
        // the name the tool was called by, so one program can play dbus-send, a browser or a
        // settings tool.
        for (const std::string& name : names) {
            fs::create_symlink(fakeBin / "xdg-open", root_ / "bin" / name);
        }
        // The original PATH is left out on purpose here, so that a tool installed on the computer
        // cannot turn up where a test expects it missing. An empty list of names leaves nothing to
        // be found at all.
        setenv("PATH", (root_ / "bin").c_str(), 1);
    }

    // The folders the desktop keeps its associations in, below `folder`:
    // config (the config home), etc (the config folders), data (the data
    // home), share (the data folders) and home.
    void desktopIn(const fs::path& folder) const {
        // The check makes a second call for the same folder harmless, as making the link again
        // would throw. Without a database no link is made, and the types of files are then not
        // known from here.
        if (!mimeTypes_.empty() && !fs::exists(folder / "share/mime")) {
            fs::create_directories(folder / "share");
            fs::create_directory_symlink(mimeTypes_, folder / "share/mime");
        }
        // All of these are replaced, not extended, so the associations of the user who runs the
        // tests have no say in the results. The folders need not exist yet; a test makes those it
        // wants filled.
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_CONFIG_DIRS", (folder / "etc").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (folder / "share").c_str(), 1);
        setenv("HOME", (folder / "home").c_str(), 1);
        setenv("MAILCAPS", (folder / "mailcap").c_str(), 1);
        // Both would change the answers: the desktop's name selects further association files and
        // Only/NotShowIn entries, and a named browser is a reason to start the opener without an
        // association. A test that wants one sets it after this call.
        unsetenv("XDG_CURRENT_DESKTOP");
        unsetenv("BROWSER");
    }

    // The shared MIME database of the data folders the test started with.
    static fs::path systemMimeTypes() {
        // An unset and an empty variable both mean the usual two folders. The first folder that
        // holds a mime.cache wins, and an empty path means there is none, which desktopIn and the
        // association test both check for.
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        std::istringstream folders(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
        for (std::string folder; std::getline(folders, folder, ':');) {
            if (!folder.empty() && fs::exists(fs::path(folder) / "mime/mime.cache")) {
                return fs::path(folder) / "mime";
            }
        }
        return {};
    }

    // An installed editor that the user made the default for these types.
    void associate(const std::string& types) {
        // Both files are needed, since a default that names an entry nobody installed counts as no
        // default. The types are whole lines in the form type=entry, each ended by a line feed.
        // They go below root_, so they count while the variables point there, not after desktopIn
        // has moved them to another folder.
        writeFile(root_ / "data/applications/tarvo-editor.desktop", editorEntry);
        writeFile(root_ / "config/mimeapps.list", "[Default Applications]\n" + types);
    }
    // Ends in a line feed within the main group, so a test can append further keys such as a
    // MimeType line. Its Exec names an ordinary command because an entry has to be runnable to
    // count as installed.
    static constexpr const char* editorEntry =
        "[Desktop Entry]\nType=Application\nName=Editor\nExec=true %f\n";

    // Starts the probe and returns its working folder and arguments.
    std::optional<Lines> launchProbe(const Lines& arguments, const std::string& directory,
                                     OpenResult& result) {
        // The counter gives every launch a file of its own, probe1.txt, probe2.txt and so on, so
        // output of an earlier launch is never taken for this one's. The variable must be set
        // before the start, as the child gets its environment then.
        const fs::path out = root_ / ("probe" + std::to_string(++launches_) + ".txt");
        setenv("TARVO_PROBE_OUT", out.c_str(), 1);
        result = shell_.startProgram(probe, arguments, directory, ShowCommand::Normal);
        // No lines can mean a refused start or a probe that never reported; `result` tells the two
        // apart, as it is set in both cases.
        if (result != OpenResult::Started) {
            return std::nullopt;
        }
        return waitForLines(out, false);
    }

    static void writeFile(const fs::path& file, const std::string& text, bool executable = false) {
        fs::create_directories(file.parent_path());
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement. That matters for scripts and tools made here: Linux refuses to execute a file
        // that is still open for writing. An existing file is replaced, and a link is written
        // through to its target.
        std::ofstream(file, std::ios::binary) << text;
        if (executable) {
            fs::permissions(file, fs::perms::owner_exec, fs::perm_options::add);
        }
    }

    std::string originalPath_;
    // Empty when the system has no shared MIME database.
    fs::path mimeTypes_;
    fs::path root_;
    fs::path record_;
    int launches_ = 0;
    LinuxShell shell_;
};

// The probe writes its folder and then one argument a line, so the first line is compared with the
// folder and the rest with the arguments. For the third list the file holds the folder, an empty
// line, "after an empty one" and " spaced ", four lines in all. The probe escapes line feeds and
// backslashes, so a new case with either has to expect the escaped form.
TEST_F(LinuxShellTest, AProgramGetsItsArgumentsAsGivenInItsWorkingFolder) {
    const fs::path work = root_ / "work dir";
    fs::create_directories(work);
    const Lines cases[] = {
        {"-a", "two words", "'single", "plain"},
        // No command interpreter reads them.
        {"$HOME", "a;b", "`true`", "*", "x > y", "\"quoted\""},
        {"", "after an empty one", " spaced "},
        {},
    };
    // The child's folder has to be set without moving this process, because a relative path used
    // anywhere in the launcher would change its meaning after a launch.
    const fs::path before = fs::current_path();
    for (const Lines& arguments : cases) {
        // Starts out as a failure, so that Started can only come from the call.
        OpenResult result = OpenResult::NoAssociation;
        const std::optional<Lines> lines = launchProbe(arguments, work.string(), result);
        EXPECT_EQ(result, OpenResult::Started);
        ASSERT_TRUE(lines);
        // Guards front() and the step past it below. With no arguments the range after the first
        // line is empty, which equals the empty list.
        ASSERT_FALSE(lines->empty());
        EXPECT_EQ(fs::path(lines->front()), work);
        EXPECT_EQ(Lines(lines->begin() + 1, lines->end()), arguments);
        EXPECT_EQ(fs::current_path(), before) << "the launcher's own folder moved";
    }
}

// An empty folder means "leave it as it is" and is no error, unlike a named folder that is
// missing, which gives PathNotFound.
TEST_F(LinuxShellTest, EmptyDirectoryLeavesTheChildInTheLaunchersFolder) {
    OpenResult result = OpenResult::NoAssociation;
    const std::optional<Lines> lines = launchProbe({"x"}, "", result);
    EXPECT_EQ(result, OpenResult::Started);
    ASSERT_TRUE(lines && !lines->empty());
    EXPECT_EQ(fs::path(lines->front()), fs::current_path());
}

TEST_F(LinuxShellTest, ProgramFailuresGiveTheirResults) {
    writeFile(root_ / "setup.exe", "MZ");
    writeFile(root_ / "notes", "not a program\n", true); // executable bit, no format
    writeFile(root_ / "letter.txt", "Dear reader\n");
    // The results tell what is missing: a file absent from an existing folder is FileNotFound, a
    // file whose folder is absent is PathNotFound, and so is a missing working folder although the
    // program itself is there. A file that exists but cannot be run is NotExecutable, whether it
    // lacks the executable bit, as letter.txt does, or has the bit and no format the system knows,
    // as notes does.
    const struct {
        std::string program;
        std::string directory;
        OpenResult result;
    } cases[] = {
        {"", "", OpenResult::FileNotFound},
        {(root_ / "missing.txt").string(), "", OpenResult::FileNotFound},
        {(root_ / "missing folder/app").string(), "", OpenResult::PathNotFound},
        {(root_ / "setup.exe").string(), "", OpenResult::NotExecutable},
        {(root_ / "notes").string(), "", OpenResult::NotExecutable},
        {(root_ / "letter.txt").string(), "", OpenResult::NotExecutable},
        {probe, (root_ / "no such folder").string(), OpenResult::PathNotFound},
        // What only the exec finds out: a script whose interpreter is missing.
        {(root_ / "orphan.sh").string(), "", OpenResult::FileNotFound},
        {(root_ / "caf\xe9-orphan.sh").string(), "", OpenResult::FileNotFound},
    };
    // The table above holds just the paths, so the scripts may be written after it, as long as
    // that is before the loop. The system reports a missing interpreter as a missing file, which
    // is why a script that exists is expected to give FileNotFound. The second name holds a byte
    // that is not valid UTF-8 and must lead to the same answer.
    writeFile(root_ / "orphan.sh", "#!/no/such/interpreter\n", true);
    writeFile(root_ / "caf\xe9-orphan.sh", "#!/no/such/interpreter\n", true);
    for (const auto& c : cases) {
        EXPECT_EQ(shell_.startProgram(c.program, {}, c.directory, ShowCommand::Normal), c.result)
            << c.program;
    }
}

// The program is nobody's child of ours, has none of our descriptors, and
// starts with the default signal dispositions whatever ours are.
TEST_F(LinuxShellTest, AProgramStartsDetachedWithNothingOfOurs) {
    const int open = ::open("/dev/null", O_RDONLY); // without close-on-exec
    ASSERT_GE(open, 0);
    // The fixed number lets the script ask for the descriptor by name. dup2 makes the copy without
    // close-on-exec, so the child would inherit it unless the shell service closes it.
    ASSERT_EQ(::dup2(open, 77), 77);
    struct sigaction ignore {};
    // An ignored signal stays ignored across exec, whereas a handler is reset by the system.
    // Ignoring is therefore the disposition that shows whether the service restores the defaults
    // itself.
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &before), 0);
    const fs::path out = root_ / "child.txt";
    // With sh -c the first argument after the script becomes $0, here the output path. The script
    // writes to a .part file and renames it when both lines are in, so the wait below needs no end
    // mark.
    const std::string script =
        "{ [ -e /proc/$$/fd/77 ] && echo inherited || echo closed; "
        "grep -E '^SigIgn' /proc/$$/status; } > \"$0.part\" && mv \"$0.part\" \"$0\"";
    EXPECT_EQ(shell_.startProgram("/bin/sh", {"-c", script, out.string()}, "", ShowCommand::Normal),
              OpenResult::Started);
    ::sigaction(SIGUSR2, &before, nullptr);
    ::close(77);
    ::close(open);
    const std::optional<Lines> lines = waitForLines(out, false);
    ASSERT_TRUE(lines && lines->size() == 2);
    EXPECT_EQ(lines->front(), "closed");
    // SigIgn is a hexadecimal mask in which signal n has bit n - 1. Where SIGUSR2 is 12, the
    // tested bit is 0x800: a line ending in 0800 would mean the signal is still ignored. The
    // number is read from behind the colon, and stoull skips the tab before it.
    const unsigned long long ignored =
        std::stoull(lines->back().substr(lines->back().find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGUSR2 - 1)), 0u) << lines->back();
    int status = 0;
    // waitpid gives -1 when this process has no children, 0 for one still running and its id for
    // one that has ended. So -1 rules out both a running child and one left as a zombie.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1) << "a child of ours is left to reap";
}

TEST_F(LinuxShellTest, DocumentsFoldersAndAddressesGoToTheOpener) {
    // openDocument asks for an association before it starts anything, so these two lines have to
    // cover all the documents below. The script named tool is expected to pass as a kind of
    // text/plain, and the folder needs its own type.
    associate("text/plain=tarvo-editor.desktop\ninode/directory=tarvo-editor.desktop\n");
    writeFile(root_ / "letter.txt", "Dear reader\n");
    writeFile(root_ / "tool", "#!/bin/sh\n", true); // opened, not run
    fs::create_directories(root_ / "a folder");
    // A name that is no text reaches the opener as its bytes.
    writeFile(root_ / "caf\xe9.txt", "Dear reader\n");
    for (const std::string& document :
         {(root_ / "letter.txt").string(), (root_ / "tool").string(), (root_ / "a folder").string(),
          (root_ / "caf\xe9.txt").string()}) {
        // The record of the round before ends with the mark already, so without this the wait
        // would return the former document at once.
        fs::remove(record_);
        EXPECT_EQ(shell_.openDocument(document, ShowCommand::Maximized), OpenResult::Started)
            << document;
        EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", document})) << document;
    }
    // The opener has to get an address unchanged and as one argument, even with a space in it. No
    // association is consulted for the scheme.
    for (const std::string address :
         {"https://example.org/a b?c=d", "mailto:someone@example.org"}) {
        fs::remove(record_);
        EXPECT_EQ(shell_.openAddress(address), OpenResult::Started) << address;
        EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", address})) << address;
    }
}

TEST_F(LinuxShellTest, WhatCannotBeOpenedIsNotHandedOn) {
    fs::remove(record_);
    EXPECT_EQ(shell_.openDocument("", ShowCommand::Normal), OpenResult::FileNotFound);
    EXPECT_EQ(shell_.openDocument((root_ / "gone.txt").string(), ShowCommand::Normal),
              OpenResult::FileNotFound);
    EXPECT_EQ(shell_.openDocument((root_ / "gone/x.txt").string(), ShowCommand::Normal),
              OpenResult::PathNotFound);
    // Without a scheme the opener would take the text for a file name.
    EXPECT_EQ(shell_.openAddress("www.example.org"), OpenResult::NoAssociation);
    EXPECT_FALSE(fs::exists(record_));

    // Without the opener, or with one that cannot start, its name says why.
    associate("text/plain=tarvo-editor.desktop\n");
    writeFile(root_ / "letter.txt", "Dear reader\n");
    // The association and the document are in place by now, so the opener is the one thing that
    // can go wrong. Without them the answer would be NoAssociation or FileNotFound and would say
    // nothing about the tool.
    const OpenResult noOpener{OpenResult::NoOpener, "xdg-open"};
    onlyTools({});
    EXPECT_EQ(shell_.openDocument((root_ / "letter.txt").string(), ShowCommand::Normal), noOpener);
    EXPECT_EQ(shell_.openAddress("https://x.org"), noOpener);
    // onlyTools({}) has to run before this: it takes away any link of this name, and writing
    // through a link would overwrite the shared fake tool. The opener is now found on PATH but
    // cannot be executed, which is told apart from a missing one.
    writeFile(root_ / "bin/xdg-open", "#!/no/such/interpreter\n", true);
    const OpenResult failed{OpenResult::OpenerFailed, "xdg-open"};
    EXPECT_EQ(shell_.openDocument((root_ / "letter.txt").string(), ShowCommand::Normal), failed);
    EXPECT_EQ(shell_.openAddress("https://x.org"), failed);
}

// The opener is started detached and its answer is never seen, so a file
// nothing on the desktop takes is told before: by its type, the types it is
// a kind of and their aliases, in every place desktops keep associations,
// unless the opener has a fallback of its own.
TEST_F(LinuxShellTest, OpensOnlyWhatSomeProgramTakes) {
    if (mimeTypes_.empty()) {
        GTEST_SKIP() << "no shared MIME database to tell the types of files";
    }
    using Files = std::vector<std::pair<std::string, std::string>>;
    const std::string editor = editorEntry;
    const std::string cache = "share/applications/mimeinfo.cache";
    // The files are written below a folder of the case's own, in the order given. `nobody` holds
    // the type the refusal must name, and nothing in it means the opener has to start. xdg-open is
    // added to `tools` for every case, so the list names just the extra ones.
    const struct Case {
        const char* name;
        std::string opened; // below the case's folder
        Files files;
        std::optional<std::string> nobody; // the type told; none: the opener starts
        std::vector<std::string> tools = {};
        const char* desktop = nullptr;
        const char* browser = nullptr;
        // Moves the cache file's time back by an hour, so the entry beside it is newer.
        bool oldCache = false;
    } cases[] = {
        {"no association", "letter.txt", {}, "text/plain"},
        {"the user's default",
         "letter.txt",
         {{"data/applications/tarvo-editor.desktop", editor},
          {"config/mimeapps.list", "[Default Applications]\ntext/plain=tarvo-editor.desktop\n"}},
         std::nullopt},
        {"a default that is not installed",
         "letter.txt",
         {{"config/mimeapps.list", "[Default Applications]\ntext/plain=tarvo-gone.desktop;\n"
                                   "[Added Associations]\ntext/plain=;\n"}},
         "text/plain"},
        {"the system's added association, nested id",
         "letter.txt",
         {{"share/applications/tarvo/editor.desktop", editor},
          {"etc/mimeapps.list", "[Added Associations]\nText/Plain = tarvo-editor.desktop;\n"}},
         std::nullopt},
        {"the current desktop's defaults",
         "letter.txt",
         {{"share/applications/tarvo-editor.desktop", editor},
          {"share/applications/other-mimeapps.list",
           "[Default Applications]\ntext/plain=tarvo-editor.desktop\n"}},
         std::nullopt,
         {},
         "Tarvo:Other"},
        {"another desktop's defaults",
         "letter.txt",
         {{"share/applications/tarvo-editor.desktop", editor},
          {"share/applications/other-mimeapps.list",
           "[Default Applications]\ntext/plain=tarvo-editor.desktop\n"}},
         "text/plain"},
        {"a cache",
         "letter.txt",
         {{"share/applications/tarvo-editor.desktop", editor},
          {cache, "[MIME Cache]\ntext/plain=tarvo-editor.desktop;\n"}},
         std::nullopt},
        {"a cache without the type",
         "letter.txt",
         {{"share/applications/tarvo-editor.desktop", editor + "MimeType=text/plain;\n"},
          {cache, "[MIME Cache]\nimage/png=tarvo-editor.desktop;\n"}},
         "text/plain"},
        {"an entry newer than the cache",
         "letter.txt",
         {{"share/applications/tarvo-editor.desktop", editor + "MimeType=text/plain;\n"},
          {cache, "[MIME Cache]\nimage/png=tarvo-editor.desktop;\n"}},
         std::nullopt,
         {},
         nullptr,
         nullptr,
         true},
        {"an entry's MimeType, no cache",
         "letter.txt",
         {{"data/applications/sub/tarvo-editor.desktop",
           editor + "MimeType=image/png;text/plain;\n"}},
         std::nullopt},
        {"an entry for other types",
         "letter.txt",
         {{"data/applications/tarvo-editor.desktop", editor + "MimeType=image/png;\n"},
          {"data/applications/tarvo-viewer.desktop", "[Other]\nMimeType=text/plain;\n"}},
         "text/plain"},
        {"a kind of text",
         "table.csv",
         {{"data/applications/tarvo-editor.desktop", editor + "MimeType=text/plain;\n"}},
         std::nullopt},
        {"an alias",
         "paper.pdf",
         {{"data/applications/tarvo-editor.desktop", editor + "MimeType=application/x-pdf;\n"}},
         std::nullopt},
        {"a folder", "a folder", {}, "inode/directory"},
        {"a folder with a file manager",
         "a folder",
         {{"data/applications/tarvo-editor.desktop", editor + "MimeType=inode/directory;\n"}},
         std::nullopt},
        // The opener's own fallbacks: a web browser and the mailcap files.
        {"a browser named", "letter.txt", {}, std::nullopt, {}, nullptr, "tarvo-browser"},
        {"a browser installed", "letter.txt", {}, std::nullopt, {"firefox"}},
        {"a mailcap entry",
         "letter.txt",
         {{"mailcap", "# viewers\ntext/*; cat %s\n"}},
         std::nullopt,
         {"run-mailcap"}},
        {"a mailcap entry for other types",
         "letter.txt",
         {{"mailcap", "image/png; display %s\n"}},
         "text/plain",
         {"run-mailcap"}},
        {"a mailcap without its tool",
         "letter.txt",
         {{"mailcap", "text/plain; cat %s\n"}},
         "text/plain"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case (case1, case2 and so on) keeps the associations of one from
        // reaching the next. The possible documents are made in each, although a case opens one.
        const fs::path folder = root_ / ("case" + std::to_string(++number));
        writeFile(folder / "letter.txt", "Dear reader\n");
        writeFile(folder / "table.csv", "a,b\n1,2\n");
        writeFile(folder / "paper.pdf", "%PDF-1.4\n");
        fs::create_directories(folder / "a folder");
        for (const auto& [name, text] : c.files) {
            writeFile(folder / name, text);
        }
        // A cache answers for its folder as long as no entry is newer. The two cases around this
        // hold the same files: with a fresh cache that lacks text/plain nothing takes the letter,
        // although the entry's MimeType lists it; with the cache an hour older the entry itself is
        // read and the opener starts. Within a case the cache is listed after the entry, so it is
        // not the older one unless moved here.
        if (c.oldCache) {
            fs::last_write_time(folder / cache,
                                fs::last_write_time(folder / cache) - std::chrono::hours(1));
        }
        desktopIn(folder);
        // Has to follow desktopIn, which unsets this variable and BROWSER. The value is a list
        // split at colons, and its names are looked up in lower case: "Tarvo:Other" leads to
        // other-mimeapps.list. With the variable unset the same file is passed over, and the type
        // has no program.
        if (c.desktop) {
            setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        }
        if (c.browser) {
            setenv("BROWSER", c.browser, 1);
        }
        // A copy, as the cases are constant. Names such as firefox or run-mailcap matter by being
        // found on PATH; the record below still has to show xdg-open as the one called.
        std::vector<std::string> tools = c.tools;
        tools.push_back("xdg-open");
        onlyTools(tools);
        fs::remove(record_);

        const std::string opened = (folder / c.opened).string();
        const OpenResult result = shell_.openDocument(opened, ShowCommand::Normal);
        if (c.nobody) {
            // The detail carries the document's own type, which the launcher can show to the user,
            // and the record must not exist because nothing may be started.
            EXPECT_EQ(result, (OpenResult{OpenResult::NoAssociation, *c.nobody}));
            EXPECT_FALSE(fs::exists(record_));
        } else {
            EXPECT_EQ(result, OpenResult::Started);
            EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", opened}));
        }
    }
}

// Qt's splitter supplies the expected words, so a sample needs no written answer. Three quotes in
// a row stand for one literal quote and quotes inside a word just join it: ab"c d"e is the single
// word abc de. An unclosed quote and spaces from beyond ASCII are among the samples, as
// splitParameters has to agree there too.
TEST(CommandLineSplitting, ParametersSplitAsQtSplitsThem) {
    // The arguments a stored line of parameters meant when it was handed to
    // QProcess::splitCommand are the ones it means now.
    const std::string lines[] = {
        "",
        R"(-a "two words" 'single q' plain)",
        R"(say """hi""" "x ""","" y")",
        "  spaced\targs  \r\n",
        R"(a "" b""c """" """""" "open)",
        R"(ab"c d"e)",
        "line\nfeed\vform\ffeed",
        "no\xc2\xa0"
        "break em\xe2\x80\x83space next\xc2\x85line ideo\xe3\x80\x80x para\xe2\x80\xa9y",
        "zero\xe2\x80\x8bwidth caf\xc3\xa9 ogham\xe1\x9a\x80z narrow\xe2\x80\xafq "
        "math\xe2\x81\x9fm",
    };
    // Goes through UTF-8 both ways, so samples must be valid UTF-8. Qt would put a replacement
    // character for any other byte, and the comparison would then fail for a reason that has
    // nothing to do with splitting.
    const auto qtSplit = [](const std::string& text) {
        std::vector<std::string> words;
        for (const QString& word : QProcess::splitCommand(
                 QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))) {
            const QByteArray bytes = word.toUtf8();
            words.emplace_back(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        return words;
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(splitParameters(line), qtSplit(line)) << line;
    }
    // Quoted arguments split back the same both ways.
    const Lines arguments = {"two words",
                             "tab\there",
                             "\"",
                             "\"\"",
                             "a\"b",
                             "\" x\"",
                             "end\"",
                             "no\xc2\xa0"
                             "break"};
    // Each quoted argument is followed by a space, and the one left at the end adds no word. The
    // last argument holds a no-break space, at which Qt splits as well, so it has to be quoted
    // just like "two words".
    std::string joined;
    for (const std::string& argument : arguments) {
        joined += quoteArgument(argument) + " ";
    }
    EXPECT_EQ(qtSplit(joined), arguments) << joined;
}

TEST_F(LinuxShellTest, FindsTheDefaultApplicationOfADocument) {
    writeFile(root_ / "page.html", "<p>hi</p>\n");
    const fs::path apps = root_ / "data/applications";
    fs::create_directories(apps / "tarvo");
    fs::create_directories(root_ / "system/applications");
    writeFile(apps / "tarvo-browser.desktop", "[Desktop Entry]\nExec=" + probe + " %u\n");
    // An entry in a subfolder has the subfolder in its id, joined by a dash: tarvo/nested.desktop
    // is asked for as tarvo-nested.desktop. Its Exec is quoted, and the quotes must not end up in
    // the program found.
    writeFile(apps / "tarvo/nested.desktop", "[Desktop Entry]\nExec=\"" + probe + "\"\n");
    writeFile(root_ / "system/applications/tarvo-system.desktop",
              "[Desktop Entry]\nExec=" + probe + "\n");
    writeFile(apps / "tarvo-gone.desktop", "[Desktop Entry]\nExec=tarvo-no-such-program\n");
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    // The first folder does not exist and has to be passed over for the second, where the system
    // entry lies.
    setenv("XDG_DATA_DIRS", ((root_ / "none").string() + ":" + (root_ / "system").string()).c_str(),
           1);
    setenv("TARVO_FAKE_MIME_TYPE", "text/html", 1);
    // A default leads to a program in two steps, from id to entry and from entry to an Exec that
    // can be found. tarvo-gone fails at the second step, tarvo-missing at the first, and an empty
    // answer from the tool means no default is set.
    const struct {
        std::string defaultId;
        std::optional<std::string> program;
    } cases[] = {
        {"tarvo-browser.desktop", probe},        {"tarvo-nested.desktop", probe},
        {"tarvo-system.desktop", probe},         {"tarvo-gone.desktop", std::nullopt},
        {"tarvo-missing.desktop", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        setenv("TARVO_FAKE_MIME_DEFAULT", c.defaultId.c_str(), 1);
        EXPECT_EQ(shell_.findExecutable((root_ / "page.html").string()), c.program) << c.defaultId;
    }
    // The loop ended with an empty default. It is set to a working one again so that the failures
    // below come from the missing document, the failing tool and the missing tool, not from the
    // default.
    setenv("TARVO_FAKE_MIME_DEFAULT", "tarvo-browser.desktop", 1);
    // The tool is asked about the document's own bytes.
    writeFile(root_ / "caf\xe9.html", "<p>hi</p>\n");
    EXPECT_EQ(shell_.findExecutable((root_ / "caf\xe9.html").string()), probe);
    EXPECT_FALSE(shell_.findExecutable((root_ / "missing.html").string()));
    setenv("TARVO_FAKE_FAIL", "xdg-mime", 1);
    EXPECT_FALSE(shell_.findExecutable((root_ / "page.html").string()));
    onlyTools({});
    EXPECT_FALSE(shell_.findExecutable((root_ / "page.html").string()));
}

TEST_F(LinuxShellTest, SpecialFoldersFollowTheBaseFolders) {
    setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    // specialFolder answers just for folders that exist, so the same question is asked before and
    // after they are made.
    EXPECT_FALSE(shell_.specialFolder(SpecialFolder::StartMenu));
    EXPECT_FALSE(shell_.specialFolder(SpecialFolder::StartUp));
    fs::create_directories(root_ / "data/applications");
    fs::create_directories(root_ / "config/autostart");
    const std::string applications = (root_ / "data/applications").string();
    // StartMenu and Programs are expected to be the same folder below the data home. The system's
    // applications folder depends on the computer, so its expected value is worked out here.
    const struct {
        SpecialFolder folder;
        std::optional<std::string> path;
    } cases[] = {
        {SpecialFolder::StartMenu, applications},
        {SpecialFolder::Programs, applications},
        {SpecialFolder::StartUp, (root_ / "config/autostart").string()},
        {SpecialFolder::SystemApplications,
         fs::is_directory("/usr/share/applications")
             ? std::optional<std::string>("/usr/share/applications")
             : std::nullopt},
        {SpecialFolder::SystemPrograms, std::string("/usr/bin")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell_.specialFolder(c.folder), c.path) << static_cast<int>(c.folder);
    }
    // A relative base folder is not one; the home folder's default counts.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    setenv("HOME", root_.c_str(), 1);
    fs::create_directories(root_ / ".config/autostart");
    EXPECT_EQ(shell_.specialFolder(SpecialFolder::StartUp), (root_ / ".config/autostart").string());
}

// The autostart folder is named before it exists, so that it can be made;
// without a home folder there is none to name.
TEST_F(LinuxShellTest, TheAutostartFolderIsNamedBeforeItExists) {
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    EXPECT_FALSE(shell_.specialFolder(SpecialFolder::StartUp));
    // specialFolderPath names the folder whether it exists or not, where specialFolder has just
    // given nothing for it. A caller that wants to make the folder needs this one.
    EXPECT_EQ(shell_.specialFolderPath(SpecialFolder::StartUp),
              (root_ / "config/autostart").string());
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", root_.c_str(), 1);
    EXPECT_EQ(shell_.specialFolderPath(SpecialFolder::StartUp),
              (root_ / ".config/autostart").string());
    // XDG_CONFIG_HOME is unset already, so now neither base folder can be named, directly or by
    // way of the home folder. Both have to go: StartMenu could still be named from XDG_DATA_HOME
    // alone. The system's program folder depends on none of them.
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    EXPECT_FALSE(shell_.specialFolderPath(SpecialFolder::StartUp));
    EXPECT_FALSE(shell_.specialFolderPath(SpecialFolder::StartMenu));
    EXPECT_EQ(shell_.specialFolderPath(SpecialFolder::SystemPrograms), "/usr/bin");
}

TEST_F(LinuxShellTest, TheRunningProgramsFolderIsTheTestsOwn) {
    const std::optional<std::string> folder = shell_.runningProgramFolder();
    ASSERT_TRUE(folder);
    // Compares the folders themselves and not their spelling, so a link on the way to the test
    // does not matter. The next check ties the test to its file name: the build has to call the
    // program linux_shell_tests.
    EXPECT_TRUE(fs::equivalent(*folder, fs::canonical("/proc/self/exe").parent_path()));
    EXPECT_TRUE(fs::exists(fs::path(*folder) / "linux_shell_tests"));
}

TEST_F(LinuxShellTest, ShowItemAsksTheFileManagerElseOpensTheFolder) {
    const fs::path item = root_ / "a,b c.txt";
    writeFile(item, "x");
    onlyTools({"dbus-send", "xdg-open"});
    ASSERT_EQ(shell_.showItem(item.string()), OpenResult::Started);
    const std::optional<Lines> call = waitForLines(record_, true);
    ASSERT_TRUE(call);
    ASSERT_FALSE(call->empty());
    EXPECT_EQ(call->front(), "dbus-send");
    // The comma has to become %2C as well as the space %20, because dbus-send separates the
    // elements of an array with commas: "a,b c.txt" sent as it is would arrive as two addresses.
    // root_ is put in unescaped, so this expects a temporary path of plain characters.
    const std::string uri = "array:string:file://" + root_.string() + "/a%2Cb%20c.txt";
    EXPECT_NE(std::find(call->begin(), call->end(), uri), call->end()) << uri;
    EXPECT_NE(std::find(call->begin(), call->end(), "org.freedesktop.FileManager1.ShowItems"),
              call->end());

    // When the file manager cannot be asked, the folder that holds the item is opened instead, so
    // the record must show root_ and not the item. The old record has to go first, as it would
    // satisfy the wait.
    fs::remove(record_);
    setenv("TARVO_FAKE_FAIL", "dbus-send", 1);
    ASSERT_EQ(shell_.showItem(item.string()), OpenResult::Started);
    EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-open", root_.string()}));

    setenv("TARVO_FAKE_FAIL", "xdg-open", 1);
    fs::remove(root_ / "bin/dbus-send");
    // The opener starts and fails later; only a missing one is known here,
    // and told.
    fs::remove(root_ / "bin/xdg-open");
    EXPECT_EQ(shell_.showItem(item.string()), (OpenResult{OpenResult::NoOpener, "xdg-open"}));
}

TEST_F(LinuxShellTest, ShellFoldersStartTheFirstToolFound) {
    // The first tool is meant in the service's own order of preference, not in the order listed
    // here: with lxqt-config and systemsettings both present, systemsettings starts. A general
    // tool may need an argument to reach the right page, as gnome-control-center does for
    // printers, and gives way to system-config-printer. A tool of another folder is no substitute,
    // so nm-connection-editor opens no control panel.
    const struct {
        ShellFolder folder;
        std::vector<std::string> tools;
        std::optional<Lines> call;
    } cases[] = {
        {ShellFolder::ControlPanel, {"lxqt-config", "systemsettings"}, Lines{"systemsettings"}},
        {ShellFolder::ControlPanel, {"mate-control-center"}, Lines{"mate-control-center"}},
        {ShellFolder::ControlPanel, {"nm-connection-editor"}, std::nullopt},
        {ShellFolder::Printers,
         {"gnome-control-center"},
         Lines{"gnome-control-center", "printers"}},
        {ShellFolder::Printers,
         {"gnome-control-center", "system-config-printer"},
         Lines{"system-config-printer"}},
        {ShellFolder::DialUpNetworking, {"nm-connection-editor"}, Lines{"nm-connection-editor"}},
        {ShellFolder::DialUpNetworking, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        for (const fs::directory_entry& entry : fs::directory_iterator(root_ / "bin")) {
            fs::remove(entry.path());
        }
        fs::remove(record_);
        onlyTools(c.tools);
        // The tool a button for the folder stands for is the one that starts.
        const std::optional<std::string> tool = shell_.shellFolderTool(c.folder);
        // shellFolderTool gives a path, so just its last part is compared. With `call` empty, both
        // this and openShellFolder have to say that there is no tool.
        EXPECT_EQ(tool ? std::optional(fs::path(*tool).filename().string()) : std::nullopt,
                  c.call ? std::optional(c.call->front()) : std::nullopt);
        EXPECT_EQ(shell_.openShellFolder(c.folder), c.call.has_value()) << c.tools.size();
        if (c.call) {
            EXPECT_EQ(waitForLines(record_, true), c.call);
        }
    }
}

// Installed programs are found by the id of their desktop entry in the data
// folders, or by the program an entry of another id runs.
TEST_F(LinuxShellTest, InstalledEntriesAreFoundByIdOrByTheirProgram) {
    const fs::path home = root_ / "data/applications";
    const fs::path system = root_ / "share/applications";
    const auto entry = [](const std::string& exec, const std::string& more = "") {
        return "[Desktop Entry]\nType=Application\nName=Some Program\nExec=" + exec + "\n" + more;
    };
    writeFile(system / "org.example.Editor.desktop", entry(probe + " %F"));
    writeFile(system / "kde/game.desktop", entry(probe));
    writeFile(system / "both.desktop", entry(probe));
    writeFile(home / "both.desktop", entry("\"" + probe + "\""));
    writeFile(system / "hidden.desktop", entry(probe, "Hidden=true\n"));
    writeFile(system / "gone.desktop", entry("tarvo-no-such-program"));
    writeFile(system / "link.desktop", "[Desktop Entry]\nType=Link\nURL=https://example.org/\n");
    // An id is a name and not a path: kde/game.desktop is found as kde-game.desktop, while the
    // form with a slash and one that climbs out of the folder give nothing. A hidden entry, one
    // whose program is not found and one that is a link count as not installed.
    const struct {
        std::string id;
        std::optional<fs::path> entry;
    } cases[] = {
        {"org.example.Editor.desktop", system / "org.example.Editor.desktop"},
        {"kde-game.desktop", system / "kde/game.desktop"},
        {"both.desktop", home / "both.desktop"}, // the data home first
        {"hidden.desktop", std::nullopt},
        {"gone.desktop", std::nullopt},
        {"link.desktop", std::nullopt},
        {"missing.desktop", std::nullopt},
        {"kde/game.desktop", std::nullopt},
        {"../applications/both.desktop", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> found = shell_.installedEntry(c.id);
        EXPECT_EQ(found ? std::optional(fs::path(*found)) : std::nullopt, c.entry) << c.id;
    }

    // A program on PATH, run by an entry of a vendor's id, by its name or
    // its path; a hidden entry that runs it does not count.
    writeFile(root_ / "bin/tarvo-paint", "#!/bin/sh\n", true);
    // tarvo-paint must be on PATH before it is asked for, because a program that cannot be found
    // has no entry either. The installed commands stay reachable behind it.
    setenv("PATH", ((root_ / "bin").string() + ":" + originalPath_).c_str(), 1);
    // By name this comes before the vendor's entry, so a search in that order meets it first and
    // has to go on.
    writeFile(system / "aaa-hidden-paint.desktop", entry("tarvo-paint", "Hidden=true\n"));
    writeFile(system / "vendor/paint.desktop", entry("tarvo-paint %U"));
    EXPECT_EQ(shell_.entryRunning("tarvo-paint"), (system / "vendor/paint.desktop").string());
    fs::remove(system / "vendor/paint.desktop");
    // This entry gives the program's full path while the question gives its bare name; the two
    // must be seen as the same program. The reverse is not offered: asking with a path, as below,
    // finds nothing.
    writeFile(home / "paint.desktop", entry((root_ / "bin/tarvo-paint").string()));
    EXPECT_EQ(shell_.entryRunning("tarvo-paint"), (home / "paint.desktop").string());
    EXPECT_FALSE(shell_.entryRunning("tarvo-no-such-program"));
    EXPECT_FALSE(shell_.entryRunning((root_ / "bin/tarvo-paint").string()));
    // On PATH, but no entry runs it.
    writeFile(root_ / "bin/tarvo-other", "#!/bin/sh\n", true);
    EXPECT_FALSE(shell_.entryRunning("tarvo-other"));
}

// The applications listed are those the desktop's menus show: the user's
// entry before the system's of the same id, none hidden, kept off the
// menus, meant for another desktop or not runnable here, and the entries
// that could not be used named with the reason.
TEST_F(LinuxShellTest, InstalledApplicationsAreThoseTheMenusShow) {
    const fs::path home = root_ / "data/applications";
    const fs::path system = root_ / "share/applications";
    // Makes an entry that would be listed as it stands, so that whatever a test adds in `more` is
    // the one reason for leaving it out.
    const auto entry = [](const std::string& name, const std::string& more = "") {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + probe + " %U\n" +
               more;
    };
    writeFile(system / "editor.desktop",
              entry("Editor", "Comment=Edits text\nIcon=accessories-text-editor\n"));
    writeFile(system / "calculator.desktop", entry("calculator"));
    writeFile(system / "tools/run.desktop", entry("Runner", "OnlyShowIn=GNOME;\n"));
    writeFile(system / "both.desktop", entry("System Both"));
    writeFile(home / "both.desktop", entry("User Both"));
    // A user's Hidden entry is how a system one is taken off the menus.
    writeFile(system / "removed.desktop", entry("Removed"));
    writeFile(home / "removed.desktop", entry("Removed", "Hidden=true\n"));
    writeFile(system / "hidden.desktop", entry("Hidden", "Hidden=true\n"));
    writeFile(system / "nodisplay.desktop", entry("No Display", "NoDisplay=true\n"));
    writeFile(system / "kde.desktop", entry("KDE Only", "OnlyShowIn=KDE;\n"));
    writeFile(system / "notgnome.desktop", entry("Not GNOME", "NotShowIn=GNOME;Unity;\n"));
    // A link, a program that is not there and a failed TryExec are ordinary reasons to show
    // nothing. These entries must be missing from the list of applications and from the unlisted
    // ones too.
    writeFile(system / "link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://a.b/\n");
    writeFile(system / "gone.desktop",
              "[Desktop Entry]\nType=Application\nName=Gone\nExec=tarvo-no-such-program\n");
    writeFile(system / "tryexec.desktop", entry("Try", "TryExec=tarvo-no-such-program\n"));
    writeFile(system / "readme.txt", entry("Not an entry file"));
    // Damaged: bytes of no text, an application without a name, an Exec
    // with a quote left open.
    writeFile(system / "damaged.desktop", std::string("\x7f"
                                                      "ELF\0\x01\x02[Desk",
                                                      12));
    writeFile(system / "noname.desktop", "[Desktop Entry]\nType=Application\nExec=true\n");
    writeFile(system / "badexec.desktop",
              "[Desktop Entry]\nType=Application\nName=Bad\nExec=\"true\n");
    // Two names, and a match with either counts: OnlyShowIn=GNOME lets Runner in, and
    // NotShowIn=GNOME;Unity; keeps Not GNOME out.
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);

    const InstalledApplications found = shell_.installedApplications();
    // Ordered by the shown name without regard to case, not by id: "calculator" comes before
    // "Editor", and both.desktop is last as "User Both". Keys the entry does not have are empty
    // strings.
    const std::vector<InstalledApplication> expected = {
        {"calculator.desktop", (system / "calculator.desktop").string(), "calculator", "", ""},
        {"editor.desktop", (system / "editor.desktop").string(), "Editor", "Edits text",
         "accessories-text-editor"},
        {"tools-run.desktop", (system / "tools/run.desktop").string(), "Runner", "", ""},
        {"both.desktop", (home / "both.desktop").string(), "User Both", "", ""},
    };
    EXPECT_EQ(found.applications, expected);
    using Why = UnlistedEntry::Why;
    // In the order of their paths, not the order in which they were written above. BadExec carries
    // the Exec line as it stands in the file; the other two reasons have no detail.
    const std::vector<UnlistedEntry> unlisted = {
        {(system / "badexec.desktop").string(), Why::BadExec, "\"true"},
        {(system / "damaged.desktop").string(), Why::NotAnEntry, ""},
        {(system / "noname.desktop").string(), Why::NoName, ""},
    };
    EXPECT_EQ(found.unlisted, unlisted);

    // Another desktop sees its own entries.
    setenv("XDG_CURRENT_DESKTOP", "KDE", 1);
    // The same files give another list for KDE: KDE Only and Not GNOME come in, Runner goes out,
    // and entries without such a key stay. The answer therefore must not be kept from the call
    // before.
    std::vector<std::string> names;
    for (const InstalledApplication& application : shell_.installedApplications().applications) {
        names.push_back(application.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"calculator", "Editor", "KDE Only", "Not GNOME",
                                               "User Both"}));
}

TEST_F(LinuxShellTest, TheFileManagerIsTheProgramThatOpensFolders) {
    // Lies in the data folders SetUp named, so an entry installed for the whole system is enough.
    writeFile(root_ / "share/applications/tarvo-files.desktop",
              "[Desktop Entry]\nType=Application\nName=Files\nExec=" + probe + " %U\n");
    const struct {
        std::string defaultId;
        std::optional<std::string> program;
    } cases[] = {
        {"tarvo-files.desktop", probe},
        {"tarvo-missing.desktop", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        setenv("TARVO_FAKE_MIME_DEFAULT", c.defaultId.c_str(), 1);
        EXPECT_EQ(shell_.fileManager(), c.program) << c.defaultId;
    }
    // A working default again, so that the missing tool is the one reason for finding nothing.
    setenv("TARVO_FAKE_MIME_DEFAULT", "tarvo-files.desktop", 1);
    onlyTools({});
    EXPECT_FALSE(shell_.fileManager()); // no xdg-mime
}

TEST_F(LinuxShellTest, ScreenSaverRunsWhenPresentAndTellsWhatIsMissing) {
    onlyTools({});
    EXPECT_FALSE(shell_.screenSaverAvailable());
    EXPECT_EQ(shell_.startScreenSaver(), (OpenResult{OpenResult::NoTool, "xdg-screensaver"}));
    onlyTools({"xdg-screensaver"});
    EXPECT_TRUE(shell_.screenSaverAvailable());
    EXPECT_EQ(shell_.startScreenSaver(), OpenResult::Started);
    EXPECT_EQ(waitForLines(record_, true), (Lines{"xdg-screensaver", "activate"}));

    // It fails as it does without the X server's tool, which is then named.
    setenv("TARVO_FAKE_FAIL", "xdg-screensaver", 1);
    // The cause is worked out after the failure: xset is not on PATH here, so it is named as the
    // missing tool. Below both tools are present and the same failure is put down to
    // xdg-screensaver itself, with ToolFailed in place of NoTool.
    EXPECT_EQ(shell_.startScreenSaver(), (OpenResult{OpenResult::NoTool, "xset"}));
    onlyTools({"xdg-screensaver", "xset"});
    EXPECT_EQ(shell_.startScreenSaver(), (OpenResult{OpenResult::ToolFailed, "xdg-screensaver"}));
}

} // namespace
} // namespace tarvo

int main(int argc, char** argv) {
    // Synchronous QProcess runs want an application object for their
    // notifiers.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // `app` is a local of main, so it outlives all the tests, and their result becomes the exit
    // status.
    return RUN_ALL_TESTS();
}
