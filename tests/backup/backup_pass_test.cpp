// The backup's passes over real folders in a temporary folder: where each
// item goes, what is made there, and every way an item can fail.

#include "backup/backup_pass.hpp"
#include "model/files.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvo::backup {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;

#if defined(_WIN32)
DWORD attributesOf(const std::string& path) {
    return ::GetFileAttributesW(files::toPath(path).c_str());
}

void makeReadOnly(const std::string& path) {
    ASSERT_TRUE(::SetFileAttributesW(files::toPath(path).c_str(), FILE_ATTRIBUTE_READONLY));
}

// A file another program has open and shares with no one: it can be
// neither read nor replaced until the handle goes.
struct HeldOpen {
    HANDLE h;
    explicit HeldOpen(const std::string& path, DWORD share = 0)
        : h(::CreateFileW(files::toPath(path).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr)) {
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << path;
    }
    ~HeldOpen() { ::CloseHandle(h); }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
};
#endif

// A source tree and a root beside it.
struct Tree {
    TempDir dir;
    std::string source = dir.makeFolder("source");
    std::string root = dir.makeFolder("root");

    std::string write(const std::string& name, const std::string& bytes) const {
        return dir.write("source/" + name, bytes);
    }
    // Where `path` of the source tree is backed up.
    std::string copyOf(const std::string& name = {}) const {
        return test::below(root, source + (name.empty() ? "" : "/" + name));
    }
    PassResult run(bool copy = true, bool recurse = true, const std::string& path = {}) const {
        return runPass(path.empty() ? source : path, {root, copy, recurse, nullptr}, {});
    }
    // Every path below the root, relative to it, links not followed.
    std::vector<std::string> backedUp() const {
        std::vector<std::string> found;
        for (auto it = fs::recursive_directory_iterator(root); it != fs::end(it); ++it) {
            found.push_back(fs::relative(it->path(), root).string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

std::vector<std::string> reasons(const PassResult& result) {
    std::vector<std::string> all;
    for (const Failure& f : result.failures) {
        all.push_back(f.path + ": " + f.reason);
    }
    return all;
}

TEST(BackupDestination, IsTheRootFollowedByThePathWithoutItsLeadingSlash) {
    struct Case {
        const char* root;
        const char* path;
        const char* destination;
    };
    for (const Case& c : std::initializer_list<Case> {
#if defined(_WIN32)
             {"D:\\backup", "C:\\Users\\me\\a.txt", "D:\\backup\\Users\\me\\a.txt"},
                 {"D:\\backup\\", "C:/Users/me/folder/", "D:\\backup\\Users\\me\\folder"},
                 {"E:\\", "c:\\Users\\\\me\\.\\x\\..\\b.txt", "E:\\Users\\me\\b.txt"},
                 {"D:\\backup", "\\\\server\\share\\a.txt", "D:\\backup\\server\\share\\a.txt"},
                 {"D:\\backup", "C:\\", ""}, {"D:\\backup", "relative\\a.txt", ""},
                 {"D:\\backup", "\\no\\drive.txt", ""}, {"D:\\backup", "C:no-separator.txt", ""},
                 {"", "C:\\Users\\me\\a.txt", ""},
#else
             {"/srv/backup", "/home/me/a.txt", "/srv/backup/home/me/a.txt"},
             {"/srv/backup/", "/home/me/folder/", "/srv/backup/home/me/folder"},
             {"/media/stick", "/home//me/./x/../b.txt", "/media/stick/home/me/b.txt"},
             {"/", "/home/me/a.txt", "/home/me/a.txt"},
             {"/srv/backup", "/", ""},
             {"/srv/backup", "relative/a.txt", ""},
             {"", "/home/me/a.txt", ""},
#endif
         }) {
        EXPECT_EQ(destinationOf(c.root, c.path), c.destination) << c.root << " " << c.path;
    }
}

TEST(BackupDestination, TheRootContainsWholePathComponentsOnly) {
    struct Case {
        const char* path;
        bool within;
    };
#if defined(_WIN32)
    // Names are compared without case there, as the file systems do.
    for (const Case& c : std::initializer_list<Case>{{"C:\\Users\\me\\backup", true},
                                                     {"c:\\users\\ME\\Backup\\", true},
                                                     {"C:/Users/me/backup/a/b.txt", true},
                                                     {"C:\\Users\\me\\backup2", false},
                                                     {"C:\\Users\\me\\backup2\\a.txt", false},
                                                     {"C:\\Users\\me\\backu", false},
                                                     {"C:\\Users\\me", false},
                                                     {"D:\\Users\\me\\backup", false},
                                                     {"C:\\Users\\me\\backup\\..\\other", false}}) {
        EXPECT_EQ(isWithin(c.path, "C:\\Users\\me\\backup"), c.within) << c.path;
    }
    EXPECT_TRUE(isWithin("C:\\anything", "C:\\"));
    EXPECT_FALSE(isWithin("D:\\anything", "C:\\"));
#else
    for (const Case& c : std::initializer_list<Case>{{"/home/me/backup", true},
                                                     {"/home/me/backup/", true},
                                                     {"/home/me/backup/a/b.txt", true},
                                                     {"/home/me/backup2", false},
                                                     {"/home/me/backup2/a.txt", false},
                                                     {"/home/me/backu", false},
                                                     {"/home/me", false},
                                                     {"/home/me/backup/../other", false}}) {
        EXPECT_EQ(isWithin(c.path, "/home/me/backup"), c.within) << c.path;
    }
    EXPECT_TRUE(isWithin("/anything", "/"));
#endif
}

// Nested folders are reproduced under the root with the folders above the
// dropped one; a file keeps its bytes, permissions and modification time,
// and replaces an older copy (a read-only one too).
#if defined(_WIN32)
// Windows has no permission bits: its read-only attribute goes with the
// copy, and a read-only older copy is replaced all the same.
TEST(BackupPass, CopiesNestedFoldersWithTheirPermissionsAndTimes) {
    Tree t;
    t.write("a.txt", "alpha");
    const std::string deep = t.write("sub/deep/c.cmd", "@echo off\r\n");
    t.write("sub/b.txt", "beta");
    const fs::file_time_type past =
        fs::last_write_time(files::toPath(deep)) - std::chrono::hours(24 * 400);
    fs::last_write_time(files::toPath(deep), past);
    makeReadOnly(deep);
    fs::create_directories(files::toPath(t.copyOf()));
    std::ofstream(files::toPath(t.copyOf("a.txt"))) << "old alpha, longer than the new one";
    makeReadOnly(t.copyOf("a.txt"));

    const PassResult result = t.run();
    EXPECT_EQ(result.handled, 6);
    EXPECT_EQ(result.failedCount, 0) << testing::PrintToString(reasons(result));
    EXPECT_EQ(readFile(t.copyOf("a.txt")), "alpha");
    EXPECT_EQ(readFile(t.copyOf("sub/b.txt")), "beta");
    EXPECT_EQ(readFile(t.copyOf("sub/deep/c.cmd")), "@echo off\r\n");
    EXPECT_NE(attributesOf(t.copyOf("sub/deep/c.cmd")) & FILE_ATTRIBUTE_READONLY, 0U);
    EXPECT_EQ(attributesOf(t.copyOf("a.txt")) & FILE_ATTRIBUTE_READONLY, 0U);
    EXPECT_EQ(fs::last_write_time(files::toPath(t.copyOf("sub/deep/c.cmd"))), past);
    EXPECT_EQ(fs::last_write_time(files::toPath(t.copyOf("sub"))),
              fs::last_write_time(files::toPath(t.source + "/sub")));
    for (const std::string& name : t.backedUp()) {
        EXPECT_EQ(name.find(temporaryPrefix), std::string::npos) << name;
    }
}
#else
TEST(BackupPass, CopiesNestedFoldersWithTheirPermissionsAndTimes) {
    Tree t;
    t.write("a.txt", "alpha");
    const std::string deep = t.write("sub/deep/c.sh", "#!/bin/sh\n");
    t.write("sub/b.txt", "beta");
    ASSERT_EQ(::chmod(deep.c_str(), 0750), 0);
    const fs::file_time_type past = fs::last_write_time(deep) - std::chrono::hours(24 * 400);
    fs::last_write_time(deep, past);
    ASSERT_EQ(::chmod((t.source + "/sub").c_str(), 0710), 0);
    // An older copy, read-only.
    fs::create_directories(t.copyOf());
    std::ofstream(t.copyOf("a.txt")) << "old alpha, longer than the new one";
    ASSERT_EQ(::chmod(t.copyOf("a.txt").c_str(), 0444), 0);

    const PassResult result = t.run();
    EXPECT_EQ(result.handled, 6);
    EXPECT_EQ(result.failedCount, 0) << testing::PrintToString(reasons(result));
    EXPECT_EQ(readFile(t.copyOf("a.txt")), "alpha");
    EXPECT_EQ(readFile(t.copyOf("sub/b.txt")), "beta");
    EXPECT_EQ(readFile(t.copyOf("sub/deep/c.sh")), "#!/bin/sh\n");
    EXPECT_EQ(fs::status(t.copyOf("sub/deep/c.sh")).permissions(),
              fs::perms(0750) & fs::perms::all);
    EXPECT_EQ(fs::last_write_time(t.copyOf("sub/deep/c.sh")), past);
    EXPECT_EQ(fs::status(t.copyOf("sub")).permissions(), fs::perms(0710) & fs::perms::all);
    EXPECT_EQ(fs::last_write_time(t.copyOf("sub")), fs::last_write_time(t.source + "/sub"));
    EXPECT_EQ(fs::status(t.copyOf("a.txt")).permissions(),
              fs::status(t.source + "/a.txt").permissions());
    // Nothing but the copies: no temporary file stays behind.
    for (const std::string& name : t.backedUp()) {
        EXPECT_EQ(name.find(temporaryPrefix), std::string::npos) << name;
    }
}
#endif

TEST(BackupPass, CountsWithoutCopyingAndLeavesSubFoldersOutWhenAsked) {
    Tree t;
    t.write("a.txt", "alpha");
    t.write("b.txt", "beta");
    t.write("sub/c.txt", "gamma");

    EXPECT_EQ(t.run(false, true).handled, 5);
    EXPECT_TRUE(t.backedUp().empty());
    EXPECT_EQ(t.run(false, false).handled, 3);
    EXPECT_TRUE(t.backedUp().empty());

    const PassResult flat = t.run(true, false);
    EXPECT_EQ(flat.handled, 3);
    EXPECT_TRUE(fs::exists(t.copyOf("b.txt")));
    EXPECT_FALSE(fs::exists(t.copyOf("sub")));

    // A single file brings the folders above it.
    Tree one;
    const std::string file = one.write("x/y/f.dat", "data");
    EXPECT_EQ(one.run(true, true, file).handled, 1);
    EXPECT_EQ(readFile(one.copyOf("x/y/f.dat")), "data");
}

// A root inside the dropped folder is skipped: the backup is not copied
// into itself, and what it holds stays as it was.
TEST(BackupPass, SkipsTheRootInsideTheDroppedFolder) {
    TempDir dir;
    const std::string source = dir.makeFolder("home");
    dir.write("home/a.txt", "alpha");
    const std::string root = dir.makeFolder("home/backup");
    dir.write("home/backup/kept.txt", "kept");

    const PassResult result = runPass(source, {root, true, true, nullptr}, {});
    EXPECT_EQ(result.handled, 2); // home and a.txt
    EXPECT_EQ(result.failedCount, 0) << testing::PrintToString(reasons(result));
    EXPECT_EQ(readFile(test::below(root, source + "/a.txt")), "alpha");
    EXPECT_FALSE(fs::exists(files::toPath(test::below(root, source + "/backup"))));
    EXPECT_EQ(readFile(root + test::nativePath("/kept.txt")), "kept");
}

// A file where a folder of the backup must go is neither replaced nor gone
// through: that folder's items fail with the reason, the others are copied.
TEST(BackupPass, AFileWhereAFolderMustBeMadeFailsItsItems) {
    Tree t;
    t.write("a.txt", "alpha");
    t.write("sub/b.txt", "beta");
    t.write("sub/c.txt", "gamma");
    fs::create_directories(t.copyOf());
    std::ofstream(t.copyOf("sub")) << "a file, not a folder";

    const PassResult result = t.run();
    EXPECT_EQ(result.handled, 5);
    EXPECT_EQ(result.succeeded(), 2);
    EXPECT_EQ(result.failedCount, 3);
    const std::string why = std::string(reason::cannotMakeFolder) + t.copyOf("sub") + ": " +
                            std::string(reason::notAFolder);
    const std::string sub = t.source + test::nativePath("/sub");
    EXPECT_EQ(reasons(result),
              (std::vector<std::string>{sub + ": " + why, sub + test::nativePath("/b.txt: ") + why,
                                        sub + test::nativePath("/c.txt: ") + why}));
    EXPECT_EQ(readFile(t.copyOf("sub")), "a file, not a folder");
    EXPECT_EQ(readFile(t.copyOf("a.txt")), "alpha");

    // A link in the backup where a folder goes is not gone through either.
    if (!test::symbolicLinksWork) {
        return;
    }
    Tree linked;
    linked.write("sub/b.txt", "beta");
    const std::string elsewhere = linked.dir.makeFolder("elsewhere");
    fs::create_directories(linked.copyOf());
    fs::create_directory_symlink(elsewhere, linked.copyOf("sub"));
    EXPECT_EQ(linked.run().failedCount, 2);
    EXPECT_TRUE(fs::is_empty(elsewhere));
}

// Links are items of their own, copied as links: one to ".." does not
// make the pass go round in a loop, one to a folder is not copied into.
TEST(BackupPass, CopiesSymbolicLinksAsLinks) {
    if (!test::symbolicLinksWork) {
        GTEST_SKIP() << test::noLinksHere;
    }
    Tree t;
    t.write("a.txt", "alpha");
    t.write("sub/b.txt", "beta");
    fs::create_symlink("..", t.source + "/sub/up");
    fs::create_symlink("a.txt", t.source + "/to-a");
    fs::create_symlink("/nowhere/at/all", t.source + "/dangling");

    const PassResult result = t.run();
    EXPECT_EQ(result.failedCount, 0) << testing::PrintToString(reasons(result));
    EXPECT_EQ(result.handled, 7);
    EXPECT_EQ(fs::read_symlink(t.copyOf("sub/up")), "..");
    EXPECT_EQ(fs::read_symlink(t.copyOf("to-a")), "a.txt");
    EXPECT_EQ(fs::read_symlink(t.copyOf("dangling")), "/nowhere/at/all");
    // A dropped link is copied as the link, too.
    Tree one;
    const std::string link = one.source + "/link";
    fs::create_symlink(one.dir.path(), link);
    EXPECT_EQ(one.run(true, true, link).handled, 1);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(one.copyOf("link"))));
}

// What cannot be read or is no file, folder or link fails with the reason,
// and the rest of the pass goes on.
#if defined(_WIN32)
// There a file another program holds open, sharing nothing, cannot be
// read; Windows has no FIFOs in its folders.
TEST(BackupPass, AnItemThatCannotBeReadIsAFailureWithItsReason) {
    Tree t;
    t.write("a.txt", "alpha");
    const std::string secret = t.write("secret.txt", "secret");
    PassResult result;
    {
        const HeldOpen held(secret);
        result = t.run();
    }
    EXPECT_EQ(result.handled, 3);
    EXPECT_EQ(reasons(result),
              (std::vector<std::string>{
                  secret + ": " + std::make_error_code(std::errc::permission_denied).message()}));
    EXPECT_EQ(readFile(t.copyOf("a.txt")), "alpha");
    EXPECT_FALSE(fs::exists(files::toPath(t.copyOf("secret.txt"))));
}
#else
TEST(BackupPass, AnItemThatCannotBeReadIsAFailureWithItsReason) {
    Tree t;
    t.write("a.txt", "alpha");
    const std::string secret = t.write("secret.txt", "secret");
    ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
    ASSERT_EQ(::mkfifo((t.source + "/pipe").c_str(), 0600), 0);

    // Root reads whatever the permissions say: the pass runs on a thread
    // that has put its permission-overriding capabilities aside.
    struct Capabilities {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        std::array<__user_cap_data_struct, 2> data{};
    } before, without;
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::syscall(SYS_capget, &before.header, before.data.data()), 0);
        without = before;
        without.data[0].effective &=
            ~((1U << CAP_DAC_OVERRIDE) | (1U << CAP_DAC_READ_SEARCH) | (1U << CAP_FOWNER));
        ASSERT_EQ(::syscall(SYS_capset, &without.header, without.data.data()), 0);
    }
    const PassResult result = t.run();
    if (root) {
        ASSERT_EQ(::syscall(SYS_capset, &before.header, before.data.data()), 0);
    }
    EXPECT_EQ(result.handled, 4);
    EXPECT_EQ(reasons(result),
              (std::vector<std::string>{
                  t.source + "/pipe: " + std::string(reason::notCopiedKind),
                  secret + ": " + std::make_error_code(std::errc::permission_denied).message()}));
    EXPECT_EQ(readFile(t.copyOf("a.txt")), "alpha");
    EXPECT_FALSE(fs::exists(t.copyOf("secret.txt")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.copyOf("pipe"))));
}
#endif

// A copy that stops half-way (here: the file size limit hit while
// writing) leaves the older copy as it was and no part of the new one.
#if defined(_WIN32)
// There: the older copy held open by another program, so the complete
// copy cannot take its place.
TEST(BackupPass, AnInterruptedCopyLeavesTheOlderCopyInPlace) {
    Tree t;
    t.write("big.dat", std::string(512 * 1024, 'n'));
    t.write("small.txt", "small");
    fs::create_directories(files::toPath(t.copyOf()));
    std::ofstream(files::toPath(t.copyOf("big.dat"))) << "the good older copy";

    PassResult result;
    {
        const HeldOpen held(t.copyOf("big.dat"), FILE_SHARE_READ);
        result = t.run();
    }
    EXPECT_EQ(reasons(result), (std::vector<std::string>{
                                   t.source + test::nativePath("/big.dat: ") +
                                   std::string(reason::cannotWrite) + t.copyOf("big.dat") + ": " +
                                   std::make_error_code(std::errc::permission_denied).message()}));
    EXPECT_EQ(readFile(t.copyOf("big.dat")), "the good older copy");
    EXPECT_EQ(readFile(t.copyOf("small.txt")), "small");
    for (const std::string& name : t.backedUp()) {
        EXPECT_EQ(name.find(temporaryPrefix), std::string::npos) << name;
    }
}
#else
TEST(BackupPass, AnInterruptedCopyLeavesTheOlderCopyInPlace) {
    Tree t;
    const std::string big(512 * 1024, 'n');
    t.write("big.dat", big);
    t.write("small.txt", "small");
    fs::create_directories(t.copyOf());
    std::ofstream(t.copyOf("big.dat")) << "the good older copy";

    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const PassResult result = t.run();
        std::string report = std::to_string(result.failedCount);
        for (const std::string& line : reasons(result)) {
            report += "\n" + line;
        }
        const bool written =
            ::write(pipe[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe[1]);
    std::string report;
    std::array<char, 4096> buffer{};
    for (ssize_t got; (got = ::read(pipe[0], buffer.data(), buffer.size())) > 0;) {
        report.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(report, "1\n" + t.source + "/big.dat: " + std::string(reason::cannotWrite) +
                          t.copyOf("big.dat") + ": " +
                          std::make_error_code(std::errc::file_too_large).message());
    EXPECT_EQ(readFile(t.copyOf("big.dat")), "the good older copy");
    EXPECT_EQ(readFile(t.copyOf("small.txt")), "small");
    for (const std::string& name : t.backedUp()) {
        EXPECT_EQ(name.find(temporaryPrefix), std::string::npos) << name;
    }
}
#endif

// Cancelled, the pass stops before its next item; the items after it are
// neither counted nor copied.
TEST(BackupPass, StopsWhenCancelled) {
    Tree t;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}) {
        t.write(name, name);
    }
    std::atomic<bool> cancel{false};
    const PassResult result =
        runPass(t.source, {t.root, true, true, &cancel}, [&](const Step& step) {
            if (step.handled == 3) {
                cancel = true;
            }
        });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.handled, 3);
    EXPECT_TRUE(fs::exists(t.copyOf("2.txt")));
    EXPECT_FALSE(fs::exists(t.copyOf("3.txt")));
}

} // namespace
} // namespace tarvo::backup
