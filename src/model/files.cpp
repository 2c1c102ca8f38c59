#include "model/files.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

#if !defined(_WIN32)
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo::files {

namespace fs = std::filesystem;

namespace {
#if defined(_WIN32)
fs::file_status statusOf(std::string_view p) {
    std::error_code ec;
    if (p.empty()) {
        return fs::file_status{fs::file_type::not_found};
    }
    return fs::status(fs::path(p), ec);
}
#else
fs::file_type typeOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return fs::file_type::regular;
    }
    if (S_ISDIR(mode)) {
        return fs::file_type::directory;
    }
    if (S_ISCHR(mode)) {
        return fs::file_type::character;
    }
    if (S_ISBLK(mode)) {
        return fs::file_type::block;
    }
    if (S_ISFIFO(mode)) {
        return fs::file_type::fifo;
    }
    if (S_ISSOCK(mode)) {
        return fs::file_type::socket;
    }
    return fs::file_type::unknown;
}

// What std::filesystem::status answers, asked of stat() directly: a load
// asks thousands of times, and building a path object for each costs more
// than the call itself.
fs::file_status statusOf(std::string_view p) {
    if (p.empty()) {
        return fs::file_status{fs::file_type::not_found};
    }
    // stat() takes a terminated string; most paths fit the buffer.
    std::array<char, 512> buffer;
    std::string longPath;
    const char* terminated = buffer.data();
    if (p.size() < buffer.size()) {
        std::memcpy(buffer.data(), p.data(), p.size());
        buffer[p.size()] = '\0';
    } else {
        longPath = p;
        terminated = longPath.c_str();
    }
    struct stat st;
    if (::stat(terminated, &st) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return fs::file_status{fs::file_type::not_found};
        }
        return fs::file_status{error == EOVERFLOW ? fs::file_type::unknown : fs::file_type::none};
    }
    return fs::file_status{typeOf(st.st_mode),
                           static_cast<fs::perms>(st.st_mode) & fs::perms::mask};
}
#endif

#if !defined(_WIN32)
std::error_code lastErrorCode() {
    return {errno, std::generic_category()};
}
#endif

bool isExecutable(const fs::file_status& st) {
#if defined(_WIN32)
    (void)st;
    return false;
#else
    const fs::perms execBits =
        fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return fs::is_regular_file(st) && (st.permissions() & execBits) != fs::perms::none;
#endif
}
} // namespace

bool exists(std::string_view p) {
    return fs::exists(statusOf(p));
}

bool isFolder(std::string_view p) {
    return fs::is_directory(statusOf(p));
}

bool isRegularFile(std::string_view p) {
    return fs::is_regular_file(statusOf(p));
}

bool isExecutableFile(std::string_view p) {
    return isExecutable(statusOf(p));
}

fs::file_status status(std::string_view p) {
    return statusOf(p);
}

namespace {
// Bounds of the cache: about 2.5 MB at most.
constexpr std::size_t maxCachedPaths = 16384;
constexpr std::size_t maxCachedPathBytes = std::size_t{1} << 20;
} // namespace

StatusCache::Slot& StatusCache::find(std::string_view p, std::size_t hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used ||
            (slot.hash == hash && std::string_view(paths_).substr(slot.offset, slot.length) == p)) {
            return slot;
        }
    }
}

fs::file_status StatusCache::status(std::string_view p) {
    if (used_ >= maxCachedPaths || paths_.size() + p.size() > maxCachedPathBytes) {
        forget();
    }
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    const std::size_t hash = std::hash<std::string_view>{}(p);
    Slot& slot = find(p, hash);
    if (!slot.used) {
        slot = Slot{true, hash, paths_.size(), p.size(), statusOf(p)};
        paths_ += p;
        ++used_;
    }
    return slot.status;
}

void StatusCache::learn(std::string_view p, const fs::file_status& known) {
    if (2 * used_ >= maxCachedPaths || 2 * (paths_.size() + p.size()) > maxCachedPathBytes) {
        return;
    }
    if (2 * (used_ + 1) > slots_.size()) {
        grow();
    }
    const std::size_t hash = std::hash<std::string_view>{}(p);
    Slot& slot = find(p, hash);
    if (!slot.used) {
        slot = Slot{true, hash, paths_.size(), p.size(), known};
        paths_ += p;
        ++used_;
    }
}

void StatusCache::grow() {
    std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(1024, 2 * slots_.size())));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (!slot.used) {
            continue;
        }
        std::size_t i = slot.hash & mask;
        while (slots_[i].used) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
}

void StatusCache::forget() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    paths_.clear();
    used_ = 0;
}

bool StatusCache::exists(std::string_view p) {
    return fs::exists(status(p));
}

bool StatusCache::isFolder(std::string_view p) {
    return fs::is_directory(status(p));
}

bool StatusCache::isRegularFile(std::string_view p) {
    return fs::is_regular_file(status(p));
}

bool StatusCache::isExecutableFile(std::string_view p) {
    return isExecutable(status(p));
}

namespace {
class ReadErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "tarvo.read"; }
    std::string message(int code) const override {
        switch (static_cast<ReadError>(code)) {
        case ReadError::NotRegularFile:
            return "not a regular file";
        case ReadError::TooLarge:
            return "too large";
        }
        return "unknown reading error";
    }
};

std::optional<std::string> failed(std::error_code* error, std::error_code why) {
    if (error) {
        *error = why;
    }
    return std::nullopt;
}
} // namespace

std::error_code make_error_code(ReadError error) {
    static const ReadErrorCategory category;
    return {static_cast<int>(error), category};
}

#if defined(_WIN32)
std::optional<std::string> readAll(const std::string& p, std::uint64_t limit,
                                   std::error_code* error) {
    const fs::file_status st = statusOf(p);
    if (fs::is_directory(st)) {
        return failed(error, std::make_error_code(std::errc::is_a_directory));
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        return failed(error, ReadError::NotRegularFile);
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return failed(error, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limit) {
            return failed(error, ReadError::TooLarge);
        }
    }
    if (in.bad()) {
        return failed(error, std::make_error_code(std::errc::io_error));
    }
    return bytes;
}
#else
std::optional<std::string> readAll(const std::string& p, std::uint64_t limit,
                                   std::error_code* error) {
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and
    // the check below turns it away before any read could wait.
    const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return failed(error, lastErrorCode());
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        return failed(error, lastErrorCode());
    }
    if (S_ISDIR(st.st_mode)) {
        return failed(error, std::make_error_code(std::errc::is_a_directory));
    }
    if (!S_ISREG(st.st_mode)) {
        return failed(error, ReadError::NotRegularFile);
    }
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
        return failed(error, ReadError::TooLarge);
    }
    // The size is where reading starts, not where it ends: the file may have
    // grown since, or tell no size at all. One byte past the limit is enough
    // to know it is too large.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > limit) {
                return failed(error, ReadError::TooLarge);
            }
            const std::uint64_t grown = std::max<std::uint64_t>(2 * bytes.size(), 65536);
            bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(grown, limit + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return failed(error, lastErrorCode());
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    if (filled > limit) {
        return failed(error, ReadError::TooLarge);
    }
    bytes.resize(filled);
    return bytes;
}
#endif

#if defined(_WIN32)
// A Windows build needs its own version here: a unique name made with
// CreateFileW(CREATE_NEW), WriteFile to the end, FlushFileBuffers, then
// ReplaceFileW (which keeps the old file's attributes and security) or
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH).
#error "files::replaceAtomically has no Windows version yet"
#else
namespace {

constexpr std::string_view savingMark = ".saving-";
constexpr std::string_view uniqueLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t uniqueLength = 6;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

bool isTemporaryOf(std::string_view entry, std::string_view prefix) {
    if (entry.size() != prefix.size() + uniqueLength || !entry.starts_with(prefix)) {
        return false;
    }
    entry.remove_prefix(prefix.size());
    return entry.find_first_not_of(uniqueLetters) == std::string_view::npos;
}

// What a save killed before its rename left beside the target. unlink()
// removes a symbolic link itself, never what it points to, and leaves a
// folder of that name alone; a file that cannot be removed does not stop the
// save.
void removeStaleTemporaries(const fs::path& folder, const std::string& name) {
    const std::string prefix = name + std::string(savingMark);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isTemporaryOf(it->path().filename().native(), prefix)) {
            ::unlink(it->path().c_str());
        }
    }
}

// A new file "<target>.saving-XXXXXX" that no one else has: O_EXCL with
// O_NOFOLLOW fails on anything already there, a planted symbolic link too.
std::error_code createTemporary(const std::string& target, mode_t mode, int& fd,
                                std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        temporary = target;
        temporary += savingMark;
        for (std::size_t i = 0; i < uniqueLength; ++i) {
            temporary += uniqueLetters[random % uniqueLetters.size()];
            random /= uniqueLetters.size();
        }
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            return {};
        }
        if (errno != EEXIST) {
            return lastError();
        }
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code writeAll(int fd, std::string_view bytes) {
    // Linux writes at most about 2 GiB at a time.
    constexpr std::size_t chunk = std::size_t{1} << 30;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), chunk));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        if (written == 0) {
            return std::make_error_code(std::errc::io_error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code syncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return lastError();
        }
    }
    return {};
}

// The bytes, the permissions and the flush of the new file; the file stays
// open for the caller to close.
std::error_code fillTemporary(int fd, std::optional<mode_t> permissions, std::string_view bytes) {
    if (permissions) {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            return lastError();
        }
        // A file system without Unix permissions (FAT) gives every file the
        // same ones, and may refuse to change them.
        if ((st.st_mode & 07777) != *permissions && ::fchmod(fd, *permissions) != 0) {
            return lastError();
        }
    }
    if (std::error_code error = writeAll(fd, bytes)) {
        return error;
    }
    return syncFile(fd);
}

// The rename is on the disk once the folder is: without this a crash soon
// after could bring back the old file, or neither.
std::error_code syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {}; // a folder that cannot be read (mode 0300); the file is in place
    }
    std::error_code error = syncFile(fd);
    ::close(fd);
    // Some file systems cannot flush a folder; their renames are as safe as they get.
    if (error == std::errc::invalid_argument) {
        error.clear();
    }
    return error;
}

// The file a save replaces: the path itself, or the file a symbolic link
// at it leads to through any chain of links, so that the link stays a link
// and what it points to gets the bytes. A link that leads nowhere yet names
// the file the save makes.
std::error_code finalTarget(const std::string& p, std::string& target) {
    target = p;
    // As many links as the system follows in one path.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) {
            return errno == ENOENT ? std::error_code{} : lastError();
        }
        if (!S_ISLNK(st.st_mode)) {
            return {};
        }
        std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(target.c_str(), to.data(), to.size());
        if (length < 0) {
            return lastError();
        }
        if (static_cast<std::size_t>(length) == to.size()) {
            continue; // changed as it was read: ask again
        }
        to.resize(static_cast<std::size_t>(length));
        if (to.empty()) {
            return std::make_error_code(std::errc::no_such_file_or_directory);
        }
        const fs::path from(target);
        target =
            to.front() == '/' || !from.has_parent_path() ? to : (from.parent_path() / to).string();
    }
    return std::make_error_code(std::errc::too_many_symbolic_link_levels);
}

} // namespace

std::error_code replaceAtomically(const std::string& link, std::string_view bytes,
                                  const std::string& copyOf) {
    std::string p;
    if (std::error_code error = finalTarget(link, p)) {
        return error;
    }
    const fs::path target(p);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeStaleTemporaries(folder, target.filename().native());

    // An existing file keeps its permissions; the new one is made private
    // until it has them. A new target is created as any plain create would.
    std::optional<mode_t> permissions;
    struct stat st;
    if (::stat(p.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return std::make_error_code(std::errc::is_a_directory);
        }
        permissions = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return lastError();
    } else if (!copyOf.empty() && ::stat(copyOf.c_str(), &st) == 0) {
        permissions = st.st_mode & 07777;
    }

    int fd = -1;
    std::string temporary;
    if (std::error_code error = createTemporary(p, permissions ? 0600 : 0666, fd, temporary)) {
        return error;
    }
    std::error_code error = fillTemporary(fd, permissions, bytes);
    // Errors of a delayed write (NFS) show up at close.
    if (::close(fd) != 0 && errno != EINTR && !error) {
        error = lastError();
    }
    if (!error && ::rename(temporary.c_str(), p.c_str()) != 0) {
        error = lastError();
    }
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}
#endif

#if !defined(_WIN32)
namespace {

// Gives the temporary file the target's name unless something has it: the
// check and the rename are one step, so no file made meanwhile is replaced.
std::error_code placeWithoutReplacing(const std::string& temporary, const std::string& target) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        return lastError();
    }
    // A file system whose rename cannot refuse: a hard link cannot replace either.
    if (::link(temporary.c_str(), target.c_str()) != 0) {
        return lastError();
    }
    ::unlink(temporary.c_str());
    return {};
}

} // namespace

std::error_code createAtomically(const std::string& p, std::string_view bytes) {
    struct stat st;
    if (::lstat(p.c_str(), &st) == 0) {
        return std::make_error_code(std::errc::file_exists);
    }
    if (errno != ENOENT) {
        return lastError();
    }
    const fs::path target(p);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeStaleTemporaries(folder, target.filename().native());
    int fd = -1;
    std::string temporary;
    if (std::error_code error = createTemporary(p, 0666, fd, temporary)) {
        return error;
    }
    std::error_code error = fillTemporary(fd, std::nullopt, bytes);
    if (::close(fd) != 0 && errno != EINTR && !error) {
        error = lastError();
    }
    if (!error) {
        error = placeWithoutReplacing(temporary, p);
    }
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return syncFolder(folder);
}
#endif

FileLock::~FileLock() {
    release();
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {
    other.path_.clear();
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

#if defined(_WIN32)
// A Windows build needs LockFileEx on the lock file here, and the file's
// index (GetFileInformationByHandle) in the stamp. Until then no lock is
// taken and nothing is told of another program's changes.
FileStamp stampOf(const std::string&) {
    return {};
}

LockOwner thisProcess() {
    return {};
}

void FileLock::release() {
    fd_ = -1;
    path_.clear();
}

LockAttempt tryLock(const std::string&) {
    LockAttempt attempt;
    attempt.error = std::make_error_code(std::errc::function_not_supported);
    return attempt;
}
#else
FileStamp stampOf(const std::string& p) {
    FileStamp stamp;
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0) {
        return stamp;
    }
    stamp.present = true;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

LockOwner thisProcess() {
    LockOwner owner;
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) == 0) {
        owner.host = host.data();
    }
    owner.pid = static_cast<long>(::getpid());
    return owner;
}

void FileLock::release() {
    if (fd_ >= 0) {
        // Closing the last descriptor of the open file ends its flock.
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
}

namespace {

// "host NAME\npid N\n", as a lock's holder writes itself.
std::string ownerText(const LockOwner& owner) {
    return "host " + owner.host + "\npid " + std::to_string(owner.pid) + "\n";
}

// What another holder wrote. Whatever the file holds (another program may
// have written anything there), only printable bytes of a short host name
// and a number are taken.
LockOwner ownerOf(int fd) {
    std::array<char, 512> buffer{};
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), 0);
    LockOwner owner;
    if (got <= 0) {
        return owner;
    }
    std::string_view text(buffer.data(), static_cast<std::size_t>(got));
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.substr(0, 5) == "host ") {
            std::string host;
            for (const char c : line.substr(5, 255)) {
                if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
                    host += c;
                }
            }
            owner.host = host;
        } else if (line.substr(0, 4) == "pid ") {
            long pid = 0;
            for (const char c : line.substr(4, 12)) {
                if (c < '0' || c > '9') {
                    pid = 0;
                    break;
                }
                pid = pid * 10 + (c - '0');
            }
            owner.pid = pid;
        }
    }
    return owner;
}

} // namespace

LockAttempt tryLock(const std::string& lockPath) {
    LockAttempt attempt;
    bool writable = true;
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0 && errno == EACCES) {
        // Another user's lock file in a shared folder: it locks as well read-only.
        writable = false;
        fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    }
    if (fd < 0) {
        attempt.error = lastError();
        return attempt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        attempt.error = std::make_error_code(std::errc::invalid_argument);
        ::close(fd);
        return attempt;
    }
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno == EWOULDBLOCK) {
            attempt.outcome = LockAttempt::Outcome::HeldElsewhere;
            attempt.holder = ownerOf(fd);
        } else {
            attempt.error = lastError();
        }
        ::close(fd);
        return attempt;
    }
    if (writable) {
        // Who holds it, for the next program that finds it held; the lock
        // stands without it.
        const std::string text = ownerText(thisProcess());
        if (::ftruncate(fd, 0) == 0) {
            static_cast<void>(writeAll(fd, text));
        }
    }
    attempt.outcome = LockAttempt::Outcome::Taken;
    attempt.lock.fd_ = fd;
    attempt.lock.path_ = lockPath;
    return attempt;
}
#endif

} // namespace tarvo::files
