#include "config/configuration_manager.hpp"
#include "model/files.hpp"
#if !defined(_WIN32)
#include "support/address_limit.hpp"
#endif
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// Sorted because a directory iterator has no set order and the tests compare with fixed lists.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> temporariesOf(const std::string& folder, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& entry : entriesOf(folder)) {
        if (entry.starts_with(name + ".saving")) {
            found.push_back(entry);
        }
    }
    return found;
}

#if !defined(_WIN32)
// In octal, as a failure should show them.
std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

std::string permissionsOf(const std::string& path) {
    // Zeroed first, so that after a failed stat the result is 0000 and not whatever was in memory.
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return octal(st.st_mode & 07777);
}

// A save in a child process whose files may not grow past `limit` bytes,
// with SIGXFSZ left to its default (the child dies in the write) or ignored
// (the write fails). The child's error number is its exit status.
struct ChildSave {
    bool killedBySizeLimit = false;
    // Stays -1 if the child was killed, so a death by signal cannot pass for a save without error,
    // which is 0.
    int error = -1;
};
ChildSave saveUnderSizeLimit(const std::string& path, const std::string& bytes, rlim_t limit,
                             bool ignoreSignal) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, ignoreSignal ? SIG_IGN : SIG_DFL);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::_exit(files::replaceAtomically(path, bytes).value() & 0xff);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ChildSave result;
    result.killedBySizeLimit = WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    if (WIFEXITED(status)) {
        result.error = WEXITSTATUS(status);
    }
    return result;
}
#endif

TEST(ReplaceAtomically, WritesExactlyTheBytesAndNothingBeside) {
    const std::string big = [] {
        std::string bytes(3 << 20, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The pattern repeats every 251 bytes, which fits no power-of-two block size, so a
            // lost or swapped block would show. It also contains zero bytes, which must not end
            // the content early.
            bytes[i] = static_cast<char>(i * 7919 % 251);
        }
        return bytes;
    }();
    test::TempDir dir;
    const std::string target = dir.file("Buttons.cfg");
    // The order matters: the empty content follows the big one, so bytes left from a longer file
    // would be seen.
    for (const std::string& bytes : {std::string("first\r\n"), big, std::string()}) {
        ASSERT_FALSE(files::replaceAtomically(target, bytes));
        EXPECT_EQ(test::readFile(target), bytes);
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"Buttons.cfg"});
    }
}

TEST(ReplaceAtomically, FollowsNoLinkPlantedAtATemporaryName) {
    if (!test::symbolicLinksWork) {
        GTEST_SKIP() << test::noLinksHere;
    }
    test::TempDir dir;
    test::TempDir elsewhere;
    const std::string victim = elsewhere.write("victim", "not yours");
    const std::string target = dir.write("Buttons.cfg", "old");
    // The fixed name a save once used, a name of the pattern saves use now
    // (taken for what a killed save left), and one of that pattern pointing
    // nowhere yet.
    fs::create_symlink(victim, dir.file("Buttons.cfg.saving"));
    fs::create_symlink(victim, dir.file("Buttons.cfg.saving-Ab3dE9"));
    fs::create_symlink(elsewhere.file("made"), dir.file("Buttons.cfg.saving-Zz9Zz9"));

    ASSERT_FALSE(files::replaceAtomically(target, "new"));
    EXPECT_EQ(test::readFile(victim), "not yours");
    EXPECT_EQ(entriesOf(elsewhere.path()), std::vector<std::string>{"victim"});
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(test::readFile(target), "new");
    // The old name is not the pattern and stays as it was.
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"Buttons.cfg", "Buttons.cfg.saving"}));
    EXPECT_TRUE(fs::is_symlink(dir.file("Buttons.cfg.saving")));
}

#if defined(_WIN32)
// What the user set on a file stays on it, a read-only file included (as a
// file without write permission is replaced on POSIX), and a new copy of a
// file takes that file's.
TEST(ReplaceAtomically, KeepsTheAttributesOfTheFileItReplaces) {
    constexpr DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    const auto attributesOf = [](const std::string& p) {
        return ::GetFileAttributesW(files::toPath(p).c_str()) & kept;
    };
    const struct {
        const char* name;
        DWORD set;
    } cases[] = {
        {"plain", 0},
        {"read-only", FILE_ATTRIBUTE_READONLY},
        {"hidden", FILE_ATTRIBUTE_HIDDEN},
        {"hidden system file", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string target = dir.write("Buttons.cfg", "old");
        ASSERT_TRUE(::SetFileAttributesW(files::toPath(target).c_str(),
                                         c.set ? c.set : FILE_ATTRIBUTE_NORMAL))
            << c.name;
        const std::error_code error = files::replaceAtomically(target, "new");
        ASSERT_FALSE(error) << c.name << ": " << error.message();
        EXPECT_EQ(test::readFile(target), "new") << c.name;
        EXPECT_EQ(attributesOf(target), c.set) << c.name;

        const std::string copy = dir.file("Buttons.cfg.damaged");
        ASSERT_FALSE(files::replaceAtomically(copy, "new", target)) << c.name;
        EXPECT_EQ(attributesOf(copy), c.set) << c.name;
        EXPECT_EQ(entriesOf(dir.path()),
                  (std::vector<std::string>{"Buttons.cfg", "Buttons.cfg.damaged"}))
            << c.name;
        for (const std::string& p : {target, copy}) {
            ::SetFileAttributesW(files::toPath(p).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}
#else
TEST(ReplaceAtomically, KeepsThePermissionsOfTheFileItReplaces) {
    struct Case {
        const char* name;
        std::optional<mode_t> existing; // none: a new file
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {"private", 0600, 022, 0600},
        {"group-readable", 0640, 022, 0640},
        {"read-only", 0444, 022, 0444},
        {"new under umask 022", std::nullopt, 022, 0644},
        {"new under umask 077", std::nullopt, 077, 0600},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const std::string target = dir.file("Buttons.cfg");
        if (c.existing) {
            dir.write("Buttons.cfg", "old");
            ASSERT_EQ(::chmod(target.c_str(), *c.existing), 0);
        }
        const mode_t before = ::umask(c.umask);
        const std::error_code error = files::replaceAtomically(target, "new");
        ::umask(before);
        ASSERT_FALSE(error) << c.name << ": " << error.message();
        EXPECT_EQ(permissionsOf(target), octal(c.expected)) << c.name;
    }
}

// A copy kept of a private configuration (a damaged file, a rename) is as
// private as the file it copies.
TEST(ReplaceAtomically, ANewCopyTakesThePermissionsOfItsOriginal) {
    test::TempDir dir;
    const std::string original = dir.write("Buttons.cfg", "old");
    ASSERT_EQ(::chmod(original.c_str(), 0600), 0);
    const std::string copy = dir.file("Buttons.cfg.damaged");
    const mode_t before = ::umask(022);
    const std::error_code error = files::replaceAtomically(copy, "old", original);
    ::umask(before);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(permissionsOf(copy), octal(0600));
}
#endif

TEST(ReplaceAtomically, WhatAKilledSaveLeftIsNeverAConfigurationAndGoesWithTheNextSave) {
    test::Fixture f;
    const std::string target = f.dir.write("Buttons.cfg", "old");
    const std::string otherTemporary = f.dir.write("Other.cfg.saving-q1W2e3", "another's");

#if defined(_WIN32)
    // No file-size limit to kill a save by there: what such a save leaves.
    f.dir.write("Buttons.cfg.saving-Zx8Cv7", std::string(4096, 'x'));
#else
    const ChildSave killed = saveUnderSizeLimit(target, std::string(64 << 10, 'x'), 4096, false);
    ASSERT_TRUE(killed.killedBySizeLimit);
#endif
    EXPECT_EQ(test::readFile(target), "old");
    const std::vector<std::string> left = temporariesOf(f.dir.path(), "Buttons.cfg");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].size(), std::string("Buttons.cfg.saving-").size() + 6) << left[0];

    test::FakeProfile profile;
    const ConfigurationManager manager(f.state, f.services, profile);
    EXPECT_EQ(manager.configurationNames(), std::vector<std::string>{"Buttons"});

    ASSERT_FALSE(files::replaceAtomically(target, "new"));
    EXPECT_EQ(test::readFile(target), "new");
    EXPECT_TRUE(temporariesOf(f.dir.path(), "Buttons.cfg").empty());
    // Another file's save may be under way.
    EXPECT_EQ(test::readFile(otherTemporary), "another's");
}

TEST(ReplaceAtomically, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    const std::string bytes(64 << 10, 'n');
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> prepare;
        std::function<int(const std::string&)> save; // the error number
        int expected;
        bool needsNonRoot = false;
    } cases[] = {
#if defined(_WIN32)
        // Another program has the file open and shares no deletion: the
        // move refuses to replace it.
        {"a target another program holds open", [](const test::TempDir&) {},
         [&bytes](const std::string& target) {
             const HANDLE held =
                 ::CreateFileW(files::toPath(target).c_str(), GENERIC_READ, FILE_SHARE_READ,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
             const int error = files::replaceAtomically(target, bytes).value();
             ::CloseHandle(held);
             return held == INVALID_HANDLE_VALUE ? -1 : error;
         },
         EACCES},
#else
        {"a folder that is not writable",
         [](const test::TempDir& dir) { ::chmod(dir.path().c_str(), 0555); },
         [&bytes](const std::string& target) {
             return files::replaceAtomically(target, bytes).value();
         },
         EACCES, true},
#endif
        {"a folder in place of the target",
         [](const test::TempDir& dir) {
             fs::remove(dir.file("Buttons.cfg"));
             dir.write("Buttons.cfg/inside", "old");
         },
         [&bytes](const std::string& target) {
             return files::replaceAtomically(target, bytes).value();
         },
         EISDIR},
#if !defined(_WIN32)
        {"a file-size limit", [](const test::TempDir&) {},
         [&bytes](const std::string& target) {
             return saveUnderSizeLimit(target, bytes, 4096, true).error;
         },
         EFBIG},
#endif
    };
    for (const Case& c : cases) {
        if (c.needsNonRoot && test::runningAsRoot()) {
            continue; // root writes anywhere
        }
        test::TempDir dir;
        const std::string target = dir.write("Buttons.cfg", "old\r\nbytes\r\n");
        c.prepare(dir);
        EXPECT_EQ(c.save(target), c.expected) << c.name;
        fs::permissions(dir.path(), fs::perms::owner_all, fs::perm_options::add);
        if (fs::is_directory(target)) {
            EXPECT_EQ(test::readFile(dir.file("Buttons.cfg/inside")), "old") << c.name;
        } else {
            EXPECT_EQ(test::readFile(target), "old\r\nbytes\r\n") << c.name;
        }
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"Buttons.cfg"}) << c.name;
    }
}

// A configuration kept elsewhere behind a link (a synchronised folder, a
// dotfiles repository) stays behind it: the file the link leads to gets the
// bytes, in its own folder, with its own permissions.
TEST(ReplaceAtomically, SavesThroughALinkAndKeepsIt) {
#if defined(_WIN32)
    GTEST_SKIP() << test::noLinksHere;
#else
    struct Case {
        const char* name;
        // Makes the links at dir/Linked.cfg; returns the file that is to get
        // the bytes.
        std::function<std::string(const test::TempDir& dir)> make;
        std::vector<std::string> links; // what stays a link, below dir
    } cases[] = {
        {"a relative link",
         [](const test::TempDir& dir) {
             const std::string real = dir.write("real/Linked.cfg", "old");
             ::chmod(real.c_str(), 0600);
             fs::create_symlink("real/Linked.cfg", dir.file("Linked.cfg"));
             return real;
         },
         {"Linked.cfg"}},
        {"a chain of links, one absolute",
         [](const test::TempDir& dir) {
             const std::string real = dir.write("far/away/Linked.cfg", "old");
             ::chmod(real.c_str(), 0600);
             fs::create_symlink(real, dir.file("middle/step.cfg"));
             fs::create_symlink("middle/step.cfg", dir.file("Linked.cfg"));
             return real;
         },
         {"Linked.cfg", "middle/step.cfg"}},
        {"a link that leads nowhere yet",
         [](const test::TempDir& dir) {
             dir.makeFolder("real");
             fs::create_symlink("real/Linked.cfg", dir.file("Linked.cfg"));
             return dir.file("real/Linked.cfg");
         },
         {"Linked.cfg"}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.makeFolder("middle");
        const std::string real = c.make(dir);
        const bool existed = fs::exists(real);
        ASSERT_FALSE(files::replaceAtomically(dir.file("Linked.cfg"), "new")) << c.name;
        for (const std::string& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir.file(link))) << c.name << ": " << link;
        }
        EXPECT_EQ(test::readFile(real), "new") << c.name;
        if (existed) {
            EXPECT_EQ(permissionsOf(real), octal(0600)) << c.name;
        }
        const std::string folder = fs::path(real).parent_path().string();
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"Linked.cfg"}) << c.name;
        EXPECT_TRUE(temporariesOf(dir.path(), "Linked.cfg").empty()) << c.name;
    }

    // A loop of links is refused, and stays as it was.
    test::TempDir dir;
    fs::create_symlink("Other.cfg", dir.file("Linked.cfg"));
    fs::create_symlink("Linked.cfg", dir.file("Other.cfg"));
    EXPECT_EQ(files::replaceAtomically(dir.file("Linked.cfg"), "new"),
              std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(fs::read_symlink(dir.file("Linked.cfg")), "Other.cfg");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"Linked.cfg", "Other.cfg"}));
#endif
}

// A new file appears whole under its name or not at all, and whatever has
// the name already (a file, a folder) is left as it was, with no temporary
// file beside it.
TEST(CreateAtomically, MakesANewFileAndNeverReplacesOne) {
    test::TempDir dir;
    const std::string fresh = dir.file("new.ico");
    ASSERT_FALSE(files::createAtomically(fresh, std::string("icon\0bytes", 10)));
    EXPECT_EQ(test::readFile(fresh), std::string("icon\0bytes", 10));
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"new.ico"});

    struct Case {
        const char* name;
        std::string path;
        std::errc expected;
    };
    const std::string file = dir.write("taken.ico", "older");
    const std::string folder = dir.makeFolder("folder.ico");
    dir.write("folder.ico/inside", "kept");
    for (const Case& c : std::initializer_list<Case>{
             {"a file", file, std::errc::file_exists},
             {"the file just made", fresh, std::errc::file_exists},
             {"a folder", folder, std::errc::file_exists},
             {"a missing folder", dir.file("gone/new.ico"), std::errc::no_such_file_or_directory},
         }) {
        EXPECT_EQ(files::createAtomically(c.path, "newer"), std::make_error_code(c.expected))
            << c.name;
    }
    EXPECT_EQ(test::readFile(file), "older");
    EXPECT_EQ(test::readFile(fresh), std::string("icon\0bytes", 10));
    EXPECT_EQ(test::readFile(dir.file("folder.ico/inside")), "kept");
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"folder.ico", "new.ico", "taken.ico"}));
}

TEST(ReadAll, ReadsOnlyARegularFileAndOnlyUpToItsLimit) {
    test::TempDir dir;
    const std::string ten = dir.write("ten", "0123456789");
    struct Case {
        const char* name;
        std::string path;
        std::uint64_t limit;
        std::optional<std::string> bytes;
        std::error_code reason;
    } cases[] = {
        {"a file of the limit", ten, 10, "0123456789", {}},
        {"an empty file", dir.write("empty", ""), 0, "", {}},
        {"a byte over the limit", ten, 9, std::nullopt, files::ReadError::TooLarge},
#if !defined(_WIN32)
        // Its size says 0; what is read says more.
        {"a file that tells no size", "/proc/self/maps", 16, std::nullopt,
         files::ReadError::TooLarge},
#endif
        {"a folder", dir.path(), 10, std::nullopt, std::make_error_code(std::errc::is_a_directory)},
        {"nothing", dir.file("missing"), 10, std::nullopt,
         std::make_error_code(std::errc::no_such_file_or_directory)},
    };
    for (const Case& c : cases) {
        std::error_code error;
        EXPECT_EQ(files::readAll(c.path, c.limit, &error), c.bytes) << c.name;
        EXPECT_EQ(error, c.reason) << c.name << ": " << error.message();
    }
    EXPECT_EQ(std::error_code(files::ReadError::NotRegularFile).message(), "not a regular file");
    EXPECT_EQ(std::error_code(files::ReadError::TooLarge).message(), "too large");
}

#if defined(_WIN32)
// A pipe would wait for a writer for ever, a device would answer without
// end, a sparse file would fill the memory: each is turned away before it
// is read. (In this process: Windows has no fork and no address limit.)
TEST(ReadAll, NeitherWaitsForNorFillsTheMemoryWithAFileThatIsNoConfiguration) {
    const std::wstring pipeName =
        L"\\\\.\\pipe\\tarvo-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX,
                                           PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    test::TempDir dir;
    const std::string sparse = dir.write("Buttons.cfg", "TARVO CONFIGURATION FILE v9.0\r\n");
    fs::resize_file(files::toPath(sparse), std::uintmax_t{4} << 30);
    const struct {
        const char* name;
        std::string path;
        files::ReadError reason;
    } cases[] = {
        {"a pipe no one writes to", files::pathText(fs::path(pipeName)),
         files::ReadError::NotRegularFile},
        {"the NUL device", "NUL", files::ReadError::NotRegularFile},
        {"a sparse file of 4 GiB", sparse, files::ReadError::TooLarge},
    };
    for (const auto& c : cases) {
        std::error_code error;
        EXPECT_FALSE(files::readAll(c.path, files::configurationFileLimit, &error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name << ": " << error.message();
    }
    ::CloseHandle(pipe);
}
#else
// What a read as large as a configuration's came to in a child process that
// may not take much more memory than it has (the sanitizers' shadow memory
// takes no address limit): the error's number (0: read) and how far the
// peak resident size grew. A read that waits for ever is ended by an alarm.
struct ChildRead {
    int error = -1;
    bool ours = false; // a files::ReadError
    long grewKiB = -1;
    bool endedByAlarm = false;
};
ChildRead readInChild(const std::string& path) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(60);
        const test::AddressLimit bounded;
        const long before = test::peakKiB();
        std::error_code error;
        const bool read = files::readAll(path, files::configurationFileLimit, &error).has_value();
        ChildRead result;
        result.error = read ? 0 : error.value();
        result.ours = error.category() == std::error_code(files::ReadError::TooLarge).category();
        result.grewKiB = test::peakKiB() - before;
        const bool sent =
            ::write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    ChildRead result;
    if (::read(channel[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) {
        result = ChildRead{};
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    result.endedByAlarm = WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM;
    return result;
}

// A FIFO would wait for a writer for ever, a link to /dev/zero and a sparse
// file would fill the memory: each is turned away before it is read.
TEST(ReadAll, NeitherWaitsForNorFillsTheMemoryWithAFileThatIsNoConfiguration) {
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        files::ReadError reason;
    } cases[] = {
        {"a FIFO no one writes to",
         [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         files::ReadError::NotRegularFile},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         files::ReadError::NotRegularFile},
        {"a sparse file of 4 GiB",
         [](const std::string& p) {
             std::ofstream(p) << "TARVO CONFIGURATION FILE v9.0\r\n";
             fs::resize_file(p, std::uintmax_t{4} << 30);
         },
         files::ReadError::TooLarge},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string path = dir.file("Buttons.cfg");
        c.make(path);
        const ChildRead read = readInChild(path);
        EXPECT_FALSE(read.endedByAlarm) << c.name;
        EXPECT_EQ(read.error, static_cast<int>(c.reason)) << c.name;
        EXPECT_TRUE(read.ours) << c.name;
        EXPECT_LT(read.grewKiB, 64 * 1024) << c.name;
    }
}
#endif

} // namespace
} // namespace tarvo
