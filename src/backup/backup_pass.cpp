#include "backup/backup_pass.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarvo::backup {

namespace fs = std::filesystem;

std::string normalPath(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    std::string normal = fs::path(path).lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

std::string destinationOf(std::string_view root, std::string_view path) {
    const std::string source = normalPath(path);
    if (source.size() < 2 || source.front() != '/') {
        return {};
    }
    std::string destination = normalPath(root);
    if (destination.empty()) {
        return {};
    }
    if (destination.back() != '/') {
        destination += '/';
    }
    destination.append(source, 1);
    return destination;
}

bool isWithin(std::string_view path, std::string_view folder) {
    const std::string p = normalPath(path);
    const std::string f = normalPath(folder);
    if (p.empty() || f.empty()) {
        return false;
    }
    if (p == f) {
        return true;
    }
    const std::string prefix = f.back() == '/' ? f : f + '/';
    return p.starts_with(prefix);
}

namespace {

std::string text(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}) {
    std::string joined;
    joined.reserve(a.size() + b.size() + c.size() + d.size());
    joined.append(a).append(b).append(c).append(d);
    return joined;
}

std::string systemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A file descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting what close says (a write that failed late).
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// The pieces of `relative`, a path below the root.
std::vector<std::string> components(std::string_view relative) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < relative.size()) {
        std::size_t end = relative.find('/', start);
        if (end == std::string_view::npos) {
            end = relative.size();
        }
        if (end > start) {
            parts.emplace_back(relative.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

class Pass {
public:
    Pass(const PassOptions& options, const std::function<void(const Step&)>& onStep)
        : options_(options), onStep_(onStep), root_(normalPath(options.root)) {
        struct stat root {};
        if (::stat(root_.c_str(), &root) == 0) {
            rootStat_ = root;
            rootKnown_ = true;
        }
    }

    PassResult run(std::string_view path) {
        const std::string source = normalPath(path);
        struct stat status {};
        if (::lstat(source.c_str(), &status) != 0) {
            fail(source, systemReason(errno));
            count(source, destinationOf(root_, source));
        } else {
            visit(source, status);
        }
        return std::move(result_);
    }

private:
    bool cancelled() {
        if (options_.cancel && options_.cancel->load()) {
            result_.cancelled = true;
        }
        return result_.cancelled;
    }

    void fail(const std::string& path, std::string reason) {
        ++result_.failedCount;
        if (result_.failures.size() < PassResult::keptFailures) {
            result_.failures.push_back({path, std::move(reason)});
        }
    }

    void count(const std::string& source, const std::string& destination) {
        ++result_.handled;
        if (onStep_) {
            onStep_({source, destination, result_.handled});
        }
    }

    void visit(const std::string& source, const struct stat& status) {
        if (cancelled()) {
            return;
        }
        const std::string destination = destinationOf(root_, source);
        if (!S_ISDIR(status.st_mode)) {
            handleItem(source, destination, status);
            return;
        }
        if (rootKnown_ && sameFile(status, rootStat_)) {
            return;
        }
        const bool made = handleItem(source, destination, status);
        std::error_code error;
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(source, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        if (error) {
            fail(source, text(reason::cannotList, systemReason(error.value())));
        }
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b) {
                      return a.path().filename() < b.path().filename();
                  });
        for (const fs::directory_entry& entry : entries) {
            if (cancelled()) {
                return;
            }
            const std::string child = entry.path().string();
            struct stat childStatus {};
            if (::lstat(child.c_str(), &childStatus) != 0) {
                fail(child, systemReason(errno));
                count(child, destinationOf(root_, child));
                continue;
            }
            if (S_ISDIR(childStatus.st_mode) && !options_.recurse) {
                continue;
            }
            visit(child, childStatus);
        }
        // The folder's own permissions and time once its entries are in:
        // writing them changed its time, and a read-only folder would have
        // refused them.
        if (made && !cancelled()) {
            keepAttributes(source, destination, status);
        }
    }

    // Counts the item and, when copying, makes its copy; true when a
    // folder's copy stands ready for its entries.
    bool handleItem(const std::string& source, const std::string& destination,
                    const struct stat& status) {
        bool made = false;
        if (options_.copy) {
            made = copyItem(source, destination, status);
            // A file left half-way by a cancel was not copied.
            if (result_.cancelled) {
                return false;
            }
        }
        count(source, destination);
        return made;
    }

    bool copyItem(const std::string& source, const std::string& destination,
                  const struct stat& status) {
        if (destination.empty()) {
            fail(source, std::string(reason::noDestination));
            return false;
        }
        if (!makeParents(source, destination)) {
            return false;
        }
        if (S_ISDIR(status.st_mode)) {
            return makeFolder(source, destination);
        }
        if (S_ISLNK(status.st_mode)) {
            copyLink(source, destination, status);
        } else if (S_ISREG(status.st_mode)) {
            copyFile(source, destination);
        } else {
            fail(source, std::string(reason::notCopiedKind));
        }
        return false;
    }

    // Every folder between the root and the destination's own folder, made
    // one level at a time where missing. A link or a file standing where a
    // folder must be is never gone through nor replaced.
    bool makeParents(const std::string& source, const std::string& destination) {
        const std::string relative = destination.substr(root_.size());
        std::vector<std::string> parts = components(relative);
        parts.pop_back();
        std::string level = root_ == "/" ? std::string() : root_;
        for (const std::string& part : parts) {
            level += '/';
            level += part;
            if (!ensureFolder(source, level)) {
                return false;
            }
        }
        return true;
    }

    bool ensureFolder(const std::string& source, const std::string& folder) {
        struct stat status {};
        if (::lstat(folder.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                return true;
            }
            fail(source, text(reason::cannotMakeFolder, folder, ": ", reason::notAFolder));
            return false;
        }
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            fail(source, text(reason::cannotMakeFolder, folder, ": ", systemReason(errno)));
            return false;
        }
        return true;
    }

    bool makeFolder(const std::string& source, const std::string& destination) {
        struct stat status {};
        if (::lstat(destination.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                return true;
            }
            fail(source, text(reason::cannotMakeFolder, destination, ": ", reason::notAFolder));
            return false;
        }
        if (::mkdir(destination.c_str(), 0700) != 0) {
            fail(source, text(reason::cannotMakeFolder, destination, ": ", systemReason(errno)));
            return false;
        }
        return true;
    }

    void keepAttributes(const std::string& source, const std::string& destination,
                        const struct stat& status) {
        const std::array<timespec, 2> times = {status.st_atim, status.st_mtim};
        if (::chmod(destination.c_str(), status.st_mode & 07777) != 0 ||
            ::utimensat(AT_FDCWD, destination.c_str(), times.data(), 0) != 0) {
            fail(source, text(reason::cannotKeepAttributes, systemReason(errno)));
        }
    }

    // A name beside the destination that nothing else uses; the copy is
    // made there and renamed over the destination when complete.
    std::string temporaryName(const std::string& destination) {
        return parentOf(destination) + "/" + std::string(temporaryPrefix) +
               std::to_string(random_());
    }

    void copyFile(const std::string& source, const std::string& destination) {
        Descriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (in.get() < 0) {
            fail(source, systemReason(errno));
            return;
        }
        struct stat opened {};
        if (::fstat(in.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            fail(source, std::string(reason::notCopiedKind));
            return;
        }
        std::string temporary;
        int outFd = -1;
        for (int attempt = 0; attempt < 100 && outFd < 0; ++attempt) {
            temporary = temporaryName(destination);
            outFd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (outFd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (outFd < 0) {
            fail(source,
                 text(reason::cannotWrite, parentOf(destination), ": ", systemReason(errno)));
            return;
        }
        Descriptor out(outFd);
        const auto abandon = [&](int error) {
            out.close();
            ::unlink(temporary.c_str());
            if (error != 0) {
                fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
            }
        };
        std::vector<char> block(1 << 20);
        for (;;) {
            if (cancelled()) {
                abandon(0);
                return;
            }
            const ssize_t got = ::read(in.get(), block.data(), block.size());
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                const int error = errno;
                out.close();
                ::unlink(temporary.c_str());
                fail(source, systemReason(error));
                return;
            }
            if (got == 0) {
                break;
            }
            for (ssize_t done = 0; done < got;) {
                const ssize_t put =
                    ::write(out.get(), block.data() + done, static_cast<std::size_t>(got - done));
                if (put < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    abandon(errno);
                    return;
                }
                done += put;
            }
        }
        const std::array<timespec, 2> times = {opened.st_atim, opened.st_mtim};
        if (::fchmod(out.get(), opened.st_mode & 07777) != 0 ||
            ::futimens(out.get(), times.data()) != 0) {
            abandon(errno);
            return;
        }
        if (out.close() != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
            return;
        }
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
        }
    }

    void copyLink(const std::string& source, const std::string& destination,
                  const struct stat& status) {
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                           '\0');
        const ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
        if (length < 0) {
            fail(source, systemReason(errno));
            return;
        }
        target.resize(static_cast<std::size_t>(length));
        std::string temporary;
        int made = -1;
        for (int attempt = 0; attempt < 100 && made != 0; ++attempt) {
            temporary = temporaryName(destination);
            made = ::symlink(target.c_str(), temporary.c_str());
            if (made != 0 && errno != EEXIST) {
                break;
            }
        }
        if (made != 0) {
            fail(source,
                 text(reason::cannotWrite, parentOf(destination), ": ", systemReason(errno)));
            return;
        }
        const std::array<timespec, 2> times = {status.st_atim, status.st_mtim};
        // A link's own time; where the file system keeps none, the link is
        // still the link.
        ::utimensat(AT_FDCWD, temporary.c_str(), times.data(), AT_SYMLINK_NOFOLLOW);
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
        }
    }

private:
    const PassOptions& options_;
    const std::function<void(const Step&)>& onStep_;
    std::string root_;
    struct stat rootStat_ {};
    bool rootKnown_ = false;
    PassResult result_;
    std::minstd_rand random_{std::random_device{}()};
};

} // namespace

PassResult runPass(std::string_view path, const PassOptions& options,
                   const std::function<void(const Step&)>& onStep) {
    return Pass(options, onStep).run(path);
}

} // namespace tarvo::backup
