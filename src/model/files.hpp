#pragma once

// File-system queries and whole-file reads and writes of the core.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tarvo::files {

// The core's paths are UTF-8 text on every platform. These turn one into the
// standard library's path and back, converting where the platform's own
// paths are not bytes (UTF-16 on Windows): a path made from a plain
// std::string there would be read in the ANSI code page instead.
std::filesystem::path toPath(std::string_view utf8);
std::string pathText(const std::filesystem::path& path);

#if defined(_WIN32)
// For the core's other Win32 calls: the UTF-16 path of a wide call (in the
// long form past the old length limit), and a Win32 error as the std::errc
// code the POSIX branches give, so that checks and messages are alike.
std::wstring widePathOf(std::string_view utf8);
std::error_code win32ErrorOf(unsigned long code);
#endif

bool exists(std::string_view path);
bool isFolder(std::string_view path);
bool isRegularFile(std::string_view path);
// A regular file that runs as a program: one with an execute bit, or on
// Windows one whose extension PATHEXT lists (.com, .exe, .bat and .cmd when
// it lists none).
bool isExecutableFile(std::string_view path);
// The extensions (".EXE" and the like) that make a file a program on
// Windows, as PATHEXT lists them; none elsewhere.
std::vector<std::string> programExtensions();
// What the questions above read: the status the path leads to (links
// followed); not_found when nothing is there. Safe on any thread.
std::filesystem::file_status status(std::string_view path);

// The answers above for paths asked about before, one status read per path.
// A configuration load names the same icon files, sounds and folders for many
// buttons, and a target's kind takes two of the questions; the answers are
// kept for as long as the cache lives, so one lives for one load. Its memory
// is bounded: a load that names more paths than it holds (most of them asked
// about for one button only) makes it start afresh, and the paths that
// really repeat are back after their next question.
class StatusCache {
public:
    bool exists(std::string_view path);
    bool isFolder(std::string_view path);
    bool isRegularFile(std::string_view path);
    bool isExecutableFile(std::string_view path);

    // Takes in an answer read elsewhere (on another thread, a moment ago) as
    // if the path had been asked about now; a path known already keeps its
    // answer. Such answers fill at most half the cache, so that the paths
    // asked about after them do not make it start afresh; beyond that they
    // are dropped, and those paths are asked about when they come.
    void learn(std::string_view path, const std::filesystem::file_status& status);

private:
    // An open-addressing table whose paths lie end to end in one string: a
    // load asks about thousands of paths, and a node and a string for each
    // would cost more in allocation and cache misses than the answers save.
    struct Slot {
        bool used = false;
        std::size_t hash = 0;
        std::size_t offset = 0; // of the path in paths_
        std::size_t length = 0;
        std::filesystem::file_status status;
    };
    std::filesystem::file_status status(std::string_view path);
    // The slot that holds the path, or the free one where it belongs.
    Slot& find(std::string_view path, std::size_t hash);
    void grow();
    void forget();

    std::string paths_;
    std::vector<Slot> slots_; // a power of two long, at most half used
    std::size_t used_ = 0;
};

// The queries through a cache when there is one.
inline bool exists(std::string_view path, StatusCache* known) {
    return known ? known->exists(path) : exists(path);
}
inline bool isFolder(std::string_view path, StatusCache* known) {
    return known ? known->isFolder(path) : isFolder(path);
}
inline bool isRegularFile(std::string_view path, StatusCache* known) {
    return known ? known->isRegularFile(path) : isRegularFile(path);
}
inline bool isExecutableFile(std::string_view path, StatusCache* known) {
    return known ? known->isExecutableFile(path) : isExecutableFile(path);
}

// How much of each kind of file is read at most: far more than any real
// one holds (a configuration with a very large favorites list is tens of
// megabytes), and little enough that a wrong file cannot take the memory.
// Icon files have theirs in icons/icon_files.hpp.
inline constexpr std::uint64_t configurationFileLimit = std::uint64_t{512} << 20;
inline constexpr std::uint64_t desktopEntryFileLimit = std::uint64_t{1} << 20;
inline constexpr std::uint64_t soundFileLimit = std::uint64_t{128} << 20;
// The desktop's own small text files: association lists, caches, mailcap,
// the mount table.
inline constexpr std::uint64_t systemListFileLimit = std::uint64_t{16} << 20;

// Why readAll read nothing, besides the system's own reasons.
enum class ReadError {
    NotRegularFile = 1, // a FIFO, a device, a socket: it might never end or answer
    TooLarge,           // more than the limit, by its size or as it was read
};
std::error_code make_error_code(ReadError error);

// The bytes of a regular file of at most `limit` bytes. The file is opened
// without waiting (a FIFO with no writer does not block) and checked on the
// opened descriptor, and the limit holds while reading, for a file that
// grows or tells no size (/proc). A folder is is_a_directory, anything else
// not regular ReadError::NotRegularFile. On failure `error`, when given,
// says why.
std::optional<std::string> readAll(const std::string& path, std::uint64_t limit,
                                   std::error_code* error = nullptr);

// Replaces the file with the given bytes so that a crash, a kill or a full
// disk leaves either the old file or the new one, never a mixture: the bytes
// go to a new file of a unique name beside the target ("<name>.saving-" and
// six letters or digits), which takes the target's permissions, is flushed to
// the disk and renamed over the target. Such files left by a save that was
// killed are removed first. On failure the old file stays as it was, the
// temporary file is removed, and the system's reason is returned; an empty
// code on success. A copy of another file (`copyOf`) that makes a new
// target gives it that file's permissions, so a private file stays private.
// A symbolic link at the path stays one: the file it leads to (through any
// chain of links) is the one replaced, in its own folder, and a link that
// leads nowhere yet makes the file it names.
std::error_code replaceAtomically(const std::string& path, std::string_view bytes,
                                  const std::string& copyOf = {});

// Makes a new file with the given bytes and never replaces anything: the
// bytes go to a temporary file beside it, as replaceAtomically's do, which
// is flushed and takes the name only while nothing has it, so the file
// appears whole or not at all. std::errc::file_exists when the name is
// taken (by a file, a folder or a link, even one made meanwhile); otherwise
// on failure the system's reason, with nothing left behind.
std::error_code createAtomically(const std::string& path, std::string_view bytes);

// Which file is at a path and what it was when looked at: its identity
// (device and inode), size and last modification. Two stamps differ when
// the file was replaced or written in between.
struct FileStamp {
    bool present = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The stamp of the file the path leads to now (links followed); not present
// when nothing is there or it cannot be asked about.
FileStamp stampOf(const std::string& path);

// Who holds a lock, as the holder wrote it in the lock file: empty and 0
// when not known.
struct LockOwner {
    std::string host;
    long pid = 0;
};
// This process, as it writes itself into the locks it takes.
LockOwner thisProcess();

struct LockAttempt;
LockAttempt tryLock(const std::string& lockPath);

// An advisory lock (flock) on a lock file, held while the object lives or
// until release(). Processes that ask for the same lock file exclude each
// other, on this machine and, on most network shares, across machines.
// Within one process two locks of the same file exclude each other too.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // The lock file; empty while none is held.
    const std::string& path() const { return path_; }
    void release();

private:
    friend LockAttempt tryLock(const std::string& lockPath);
    int fd_ = -1;
    std::string path_;
};

struct LockAttempt {
    enum class Outcome {
        Taken,         // `lock` holds it
        HeldElsewhere, // another holds it: `holder` says who, as far as known
        NotLockable,   // no lock can be had there (`error`), e.g. a read-only folder
    };
    Outcome outcome = Outcome::NotLockable;
    FileLock lock;
    LockOwner holder;
    std::error_code error;
};
// tryLock() takes the lock of `lockPath` without waiting, creating the lock
// file when it is missing (never through a symbolic link), and writes this
// process into it as its holder. The lock file is left in place when
// released: removing it would let two processes hold "the" lock on two files.

} // namespace tarvo::files

template <> struct std::is_error_code_enum<tarvo::files::ReadError> : std::true_type {};
