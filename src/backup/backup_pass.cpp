/*
 * Walks a file or a folder tree and, when the options ask for copying, mirrors each item below a
 * root folder under the path it had at its source. `runPass` builds a `Pass`, one of two classes
 * picked by platform, whose `visit` handles a folder first, then its entries by name, then gives
 * the folder's copy its times and attributes. A failure is recorded in the shared result and the
 * walk goes on; only a cancel ends it early. Files and links are made under a temporary name
 * beside their destination and moved over it once complete, so a failure or a cancel leaves an
 * older copy as it was.
 */
#include "backup/backup_pass.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include "model/files.hpp"

#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winioctl.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvo::backup {

namespace fs = std::filesystem;

namespace {

// What a pass keeps on either system: its options, the root, the result so
// far, and the cancel, failure and step bookkeeping.
class PassBookkeeping {
protected:
    // `options` and `onStep` are kept by reference, so both must outlive the pass. Only the root
    // is taken by value.
    PassBookkeeping(const PassOptions& options, const std::function<void(const Step&)>& onStep,
                    std::string root)
        : options_(options), onStep_(onStep), root_(std::move(root)) {}

    // Once the flag has been seen set, the result stays cancelled even if the flag is cleared
    // later. A null `cancel` means that the pass cannot be cancelled.
    bool cancelled() {
        if (options_.cancel && options_.cancel->load()) {
            result_.cancelled = true;
        }
        return result_.cancelled;
    }

    // The count goes on after the list is full, so `failedCount` can be larger than
    // `failures.size()`: the first failures keep their text, later ones are only counted.
    void fail(const std::string& path, std::string reason) {
        ++result_.failedCount;
        if (result_.failures.size() < PassResult::keptFailures) {
            result_.failures.push_back({path, std::move(reason)});
        }
    }

    // Failed items are counted here as well, so `handled` means dealt with, not copied. The number
    // in a step is taken after the increment: the first step carries 1. An empty `onStep_` is
    // allowed.
    void count(const std::string& source, const std::string& destination) {
        ++result_.handled;
        if (onStep_) {
            onStep_({source, destination, result_.handled});
        }
    }

    const PassOptions& options_;
    const std::function<void(const Step&)>& onStep_;
    std::string root_;
    // Moved out at the end of `run`, so a pass object serves for one run.
    PassResult result_;
    // Feeds the temporary names. It need not be unique: creating the file or link refuses a name
    // in use, and the caller then draws another number.
    std::minstd_rand random_{std::random_device{}()};
};

// The message parts joined, in one allocation.
std::string text(std::string_view a, std::string_view b, std::string_view c = {},
                 std::string_view d = {}) {
    std::string joined;
    joined.reserve(a.size() + b.size() + c.size() + d.size());
    joined.append(a).append(b).append(c).append(d);
    return joined;
}

} // namespace

#if defined(_WIN32)
// Windows: drive-letter and UNC paths, either separator, names compared
// without case as the file systems compare them; reparse points (symbolic
// links, junctions) are the links, never followed.

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// A share's path: \\server\share\...
bool isUncPath(std::string_view path) {
    // The third character must be something else: `\\server` is a share, while three separators in
    // a row are not.
    return path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
}

// Whether a and b are the same text without case, as NTFS compares names.
bool equalNoCase(std::string_view a, std::string_view b) {
    // Compared as UTF-16 and by ordinal value, so the result does not depend on the user's
    // language settings.
    const std::wstring wa = files::toPath(a).native();
    const std::wstring wb = files::toPath(b).native();
    return ::CompareStringOrdinal(wa.data(), static_cast<int>(wa.size()), wb.data(),
                                  static_cast<int>(wb.size()), TRUE) == CSTR_EQUAL;
}

} // namespace

// Works on the text alone and never asks the disk: `C:/a/./b/../c/` becomes `C:\a\c`, and a
// relative path stays relative. Empty in, empty out.
std::string normalPath(std::string_view path) {
    if (path.empty()) {
        return {};
    }
    const fs::path p = files::toPath(path).lexically_normal().make_preferred();
    std::string normal = files::pathText(p);
    // Trailing separators are cut only down to the root: `C:\` is three characters and stays
    // whole, since `C:` alone would mean the current folder of that drive. The minimum of 1 keeps
    // a path without a root from being emptied.
    const std::size_t rootLength = std::max<std::size_t>(files::pathText(p.root_path()).size(), 1);
    while (normal.size() > rootLength && isSeparator(normal.back())) {
        normal.pop_back();
    }
    // The standard library takes a share's two leading separators for one.
    if (isUncPath(path) && !isUncPath(normal)) {
        normal.insert(0, 1, '\\');
    }
    return normal;
}

// With the root `D:\Backup`, `C:\Users\a.txt` goes to `D:\Backup\Users\a.txt`. An empty result
// means that the path has no place below the root, and `copyItem` turns that into a failure.
std::string destinationOf(std::string_view root, std::string_view path) {
    const std::string normal = normalPath(path);
    // What follows the drive and its separator; a share keeps its server's
    // name (\\server\share\a goes to <root>\server\share\a). Only a whole
    // path that is more than its top.
    std::string below;
    if (isUncPath(normal)) {
        below = normal.substr(2);
    } else {
        const fs::path source = files::toPath(normal);
        // `C:a` has a drive but no leading separator, and `\a` has a separator but no drive. Both
        // depend on the current folder or drive, so neither is a whole path.
        if (!source.has_root_name() || !source.has_root_directory()) {
            return {};
        }
        below = files::pathText(source.relative_path());
    }
    // A bare `C:\` has nothing after its top and would land on the root itself.
    if (below.empty()) {
        return {};
    }
    std::string destination = normalPath(root);
    if (destination.empty()) {
        return {};
    }
    // Only a root such as `D:\` still ends in a separator after `normalPath`; adding another would
    // double it.
    if (!isSeparator(destination.back())) {
        destination += '\\';
    }
    destination += below;
    return destination;
}

// Compares text only, so links and junctions are not resolved. A folder counts as within itself,
// and an empty path on either side gives false.
bool isWithin(std::string_view path, std::string_view folder) {
    const std::string p = normalPath(path);
    const std::string f = normalPath(folder);
    if (p.empty() || f.empty()) {
        return false;
    }
    if (equalNoCase(p, f)) {
        return true;
    }
    // The separator at the end of the prefix is what keeps `C:\ab` out of `C:\a`. The top of a
    // drive already ends in one.
    const std::string prefix = isSeparator(f.back()) ? f : f + '\\';
    return p.size() > prefix.size() &&
           equalNoCase(std::string_view(p).substr(0, prefix.size()), prefix);
}

namespace {

std::string systemReason(DWORD error) {
    return files::win32ErrorOf(error).message();
}

// Reads the calling thread's last error, so it has to come straight after the call that failed,
// before another system call can replace the value.
std::string lastReason() {
    return systemReason(::GetLastError());
}

// The attributes a copy keeps: what the user set, not what the system keeps
// for itself (compression, sparseness, the folder and link bits).
constexpr DWORD keptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// An item as it stands, its link (reparse point) not followed.
struct Status {
    DWORD attributes = 0;
    FILETIME access{};
    FILETIME write{};

    // Every reparse point counts as a link here, not just symbolic ones. As `isFolder` and
    // `isFile` both exclude links, the walk cannot descend through a junction and `copyFile` is
    // not chosen for one.
    bool isLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    bool isFolder() const { return !isLink() && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool isFile() const {
        return !isLink() && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    }
};

// The status, or the system's reason (GetLastError) when there is none.
std::optional<Status> statusOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(files::widePathOf(path).c_str(), GetFileExInfoStandard, &data)) {
        return std::nullopt;
    }
    return Status{data.dwFileAttributes, data.ftLastAccessTime, data.ftLastWriteTime};
}

// A handle closed when it goes.
class Handle {
public:
    // `INVALID_HANDLE_VALUE` stands for holding nothing, because that is what `CreateFileW`
    // returns on failure; a null test would miss it.
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { close(); }
    // Not copyable, since two owners would close the same handle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    void reset(HANDLE h) {
        close();
        h_ = h;
    }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // Closes now; false when the system says the close failed.
    bool close() {
        // Closing an empty handle counts as success. The member is emptied even when the close
        // fails, so the destructor and a second `close` do nothing more.
        const bool closed = h_ == INVALID_HANDLE_VALUE || ::CloseHandle(h_) != 0;
        h_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE h_;
};

// Which file or folder a path is: its volume and its index there.
std::optional<std::pair<DWORD, std::uint64_t>> identityOf(const std::string& path) {
    // No access rights are asked for, as only the identity is read. Backup semantics is what lets
    // `CreateFileW` open a folder, and the reparse flag opens a link itself and not its target.
    Handle h(::CreateFileW(files::widePathOf(path).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                           nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!h.valid() || !::GetFileInformationByHandle(h.get(), &info)) {
        return std::nullopt;
    }
    // The index comes in two 32-bit halves: high 1 and low 2 give 4294967298. It is unique only
    // within a volume, hence the serial number beside it.
    return std::pair{info.dwVolumeSerialNumber,
                     (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
}

// For `D:\a` this gives `D:` without the separator; `temporaryName` adds one, which makes it the
// top of the drive again.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Only `run` is offered outside; the bookkeeping is inherited privately. The walk, the copying and
// the clean-up all report through `fail` and `count`.
class Pass : private PassBookkeeping {
public:
    Pass(const PassOptions& options, const std::function<void(const Step&)>& onStep)
        : PassBookkeeping(options, onStep, normalPath(options.root)),
          rootIdentity_(identityOf(root_)) {}

    // The item named by the caller is taken as it stands, so a link given here is handled as a
    // link. A path without a status is recorded as a failure and still counted, so that `onStep`
    // hears of it.
    PassResult run(std::string_view path) {
        const std::string source = normalPath(path);
        if (const std::optional<Status> status = statusOf(source)) {
            visit(source, *status);
        } else {
            fail(source, lastReason());
            count(source, destinationOf(root_, source));
        }
        return std::move(result_);
    }

private:
    // `status` was read by the caller before anything was done to the item, so the times given to
    // a folder's copy at the end are those from before its entries were listed.
    void visit(const std::string& source, const Status& status) {
        if (cancelled()) {
            return;
        }
        const std::string destination = destinationOf(root_, source);
        // A link to a folder ends here too, as `isFolder` is false for it; its target's entries
        // are not visited.
        if (!status.isFolder()) {
            handleItem(source, destination, status);
            return;
        }
        // The backup root may lie inside the tree being backed up. Without this test the pass
        // would copy the backup into itself, one level deeper each time. Comparing identities and
        // not text also finds it under another spelling.
        if (rootIdentity_ && identityOf(source) == rootIdentity_) {
            return;
        }
        // True only when a folder's copy stands ready, so a pass that only counts never reaches
        // `keepAttributes`. When the folder could not be made, its entries are still visited, and
        // each reports its own failure.
        const bool made = handleItem(source, destination, status);
        std::error_code error;
        // The whole list is read before an entry is handled. The folder is then no longer open
        // during the recursion, and changes made meanwhile do not disturb the listing.
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(files::toPath(source), error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        // An error part of the way through does not discard what was read: the folder gets one
        // failure, and the entries found so far are still handled.
        if (error) {
            fail(source, text(reason::cannotList, error.message()));
        }
        // A folder iterator promises no order. Sorting makes the steps come in the same order for
        // the same tree.
        std::sort(entries.begin(), entries.end(),
                  [](const fs::directory_entry& a, const fs::directory_entry& b) {
                      return a.path().filename() < b.path().filename();
                  });
        for (const fs::directory_entry& entry : entries) {
            if (cancelled()) {
                return;
            }
            const std::string child = files::pathText(entry.path());
            // The entry may have gone since the listing. That is recorded and counted, and the
            // walk goes on with the next one.
            const std::optional<Status> childStatus = statusOf(child);
            if (!childStatus) {
                fail(child, lastReason());
                count(child, destinationOf(root_, child));
                continue;
            }
            // Without `recurse`, a subfolder is passed over before it is counted or made. Files
            // and links directly in the folder are still handled, links to folders included.
            if (childStatus->isFolder() && !options_.recurse) {
                continue;
            }
            visit(child, *childStatus);
        }
        // The folder's own attributes and time once its entries are in:
        // writing them changed its time.
        if (made && !cancelled()) {
            keepAttributes(source, destination, status);
        }
    }

    // Counts the item, after copying it when the options say so. The result is true only for a
    // folder whose copy can take its entries.
    bool handleItem(const std::string& source, const std::string& destination,
                    const Status& status) {
        bool made = false;
        if (options_.copy) {
            made = copyItem(source, destination, status);
            // Looks at the recorded state and not at `cancelled()`: an item is left uncounted only
            // if its own copy noticed the cancel. One that was completed just before the flag was
            // set still counts.
            if (result_.cancelled) {
                return false;
            }
        }
        count(source, destination);
        return made;
    }

    // The order matters: `makeParents` cuts the root off the front of the destination, so an empty
    // destination must be turned away first, and the folders must exist before the item is made in
    // them.
    bool copyItem(const std::string& source, const std::string& destination, const Status& status) {
        if (destination.empty()) {
            fail(source, std::string(reason::noDestination));
            return false;
        }
        if (!makeParents(source, destination)) {
            return false;
        }
        if (status.isFolder()) {
            return makeFolder(source, destination);
        }
        if (status.isLink()) {
            copyLink(source, destination, status);
        } else if (status.isFile()) {
            // Takes no status: `copyFile` reads it again from the open file, so that the
            // attributes belong to the very file whose content is copied.
            copyFile(source, destination);
        } else {
            fail(source, std::string(reason::notCopiedKind));
        }
        return false;
    }

    // Every folder between the root and the destination's own folder, made
    // one level at a time where missing. A link, a junction or a file where
    // a folder must be is never gone through nor replaced.
    bool makeParents(const std::string& source, const std::string& destination) {
        // A root such as `D:\` is cut to `D:`, because each level below is added with its own
        // separator in front.
        std::string level = root_;
        while (!level.empty() && isSeparator(level.back())) {
            level.pop_back();
        }
        // For the root `D:\Backup` and the destination `D:\Backup\Users\a.txt` this is
        // `\Users\a.txt`. The first round makes `D:\Backup\Users`; the second reaches the end of
        // the text at `a.txt` and returns. The root itself is not made here.
        const std::string_view relative = std::string_view(destination).substr(level.size());
        std::size_t start = 0;
        for (;;) {
            while (start < relative.size() && isSeparator(relative[start])) {
                ++start;
            }
            std::size_t end = start;
            while (end < relative.size() && !isSeparator(relative[end])) {
                ++end;
            }
            if (end >= relative.size()) {
                return true; // the last component is the item itself
            }
            level += '\\';
            level += relative.substr(start, end - start);
            if (!ensureFolder(source, level, true)) {
                return false;
            }
            start = end;
        }
    }

    // A folder already there is accepted in either case. `mayExist` only decides what happens when
    // the name appears between the status check and the creation: `makeParents` lets that pass,
    // `makeFolder` reports it.
    bool ensureFolder(const std::string& source, const std::string& folder, bool mayExist) {
        if (const std::optional<Status> status = statusOf(folder)) {
            if (status->isFolder()) {
                return true;
            }
            // The failure is charged to the source item, as that is what was not backed up; the
            // folder in the way is named in the text.
            fail(source, text(reason::cannotMakeFolder, folder, ": ", reason::notAFolder));
            return false;
        }
        if (!::CreateDirectoryW(files::widePathOf(folder).c_str(), nullptr)) {
            const DWORD why = ::GetLastError();
            if (!mayExist || why != ERROR_ALREADY_EXISTS) {
                fail(source, text(reason::cannotMakeFolder, folder, ": ", systemReason(why)));
                return false;
            }
        }
        return true;
    }

    // A folder left by an earlier pass is used again. Entries it holds that the source no longer
    // has stay where they are, as nothing here removes them.
    bool makeFolder(const std::string& source, const std::string& destination) {
        return ensureFolder(source, destination, false);
    }

    // Times on the item itself (a link's own when it is one).
    static bool setTimes(const std::string& path, const Status& status, bool link) {
        // Asks only for the right to write attributes. Backup semantics is needed because the item
        // may be a folder, and `link` keeps the call from reaching through a link to its target.
        Handle h(::CreateFileW(
            files::widePathOf(path).c_str(), FILE_WRITE_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | (link ? FILE_FLAG_OPEN_REPARSE_POINT : DWORD{0}),
            nullptr));
        // The null pointer leaves the creation time as it is; only the access and write times are
        // carried over.
        return h.valid() && ::SetFileTime(h.get(), nullptr, &status.access, &status.write);
    }

    // Used for folders only; `copyFile` sets times and attributes itself. A failure is recorded,
    // but the copied folder and its entries stay.
    void keepAttributes(const std::string& source, const std::string& destination,
                        const Status& status) {
        const DWORD kept = status.attributes & keptAttributes;
        if (!setTimes(destination, status, false) ||
            !::SetFileAttributesW(files::widePathOf(destination).c_str(),
                                  kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
            fail(source, text(reason::cannotKeepAttributes, lastReason()));
        }
    }

    // The name lies in the destination's own folder, so the later move stays on one volume and is
    // a rename, not a second copy.
    std::string temporaryName(const std::string& destination) {
        return parentOf(destination) + "\\" + std::string(temporaryPrefix) +
               std::to_string(random_());
    }

    // Puts the complete copy in place of the older one, which may be
    // read-only (the copy of a read-only file is): its attribute is taken
    // off for the move and given back when the move fails.
    bool place(const std::string& source, const std::string& temporary,
               const std::string& destination) {
        const std::wstring from = files::widePathOf(temporary);
        const std::wstring to = files::widePathOf(destination);
        const DWORD older = ::GetFileAttributesW(to.c_str());
        // True only when an older read-only file stands there and its attribute was really taken
        // off. Only then is there something to give back below; with nothing at the destination,
        // the first test already ends it.
        const bool unlocked =
            older != INVALID_FILE_ATTRIBUTES && (older & FILE_ATTRIBUTE_READONLY) != 0 &&
            (older & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            ::SetFileAttributesW(to.c_str(), older & ~DWORD{FILE_ATTRIBUTE_READONLY});
        // Replaces the older copy in one step and returns once the move has reached the disk.
        // Copying across volumes is not allowed for, as both names share a folder.
        if (::MoveFileExW(from.c_str(), to.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        // Read before the clean-up calls, which may set an error of their own.
        const DWORD why = ::GetLastError();
        if (unlocked) {
            ::SetFileAttributesW(to.c_str(), older);
        }
        ::DeleteFileW(from.c_str());
        fail(source, text(reason::cannotWrite, destination, ": ", systemReason(why)));
        return false;
    }

    // Writes the content to a temporary file, sets its times, closes it, sets its attributes and
    // only then lets `place` move it over the destination. Until that move, an older copy is
    // untouched.
    void copyFile(const std::string& source, const std::string& destination) {
        // Full sharing lets the source be read while other programs have it open, as far as they
        // allow it. If the file has become a link since its status was read, the reparse flag
        // opens the link itself, and the check below turns it away.
        Handle in(::CreateFileW(files::widePathOf(source).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!in.valid()) {
            fail(source, lastReason());
            return;
        }
        BY_HANDLE_FILE_INFORMATION opened{};
        if (!::GetFileInformationByHandle(in.get(), &opened) ||
            (opened.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) !=
                0) {
            fail(source, std::string(reason::notCopiedKind));
            return;
        }
        std::string temporary;
        Handle out;
        DWORD why = ERROR_SUCCESS;
        // Only a name already in use is worth another try. Another error, such as a refused
        // access, would come back each time and ends the loop at once.
        for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
            temporary = temporaryName(destination);
            out.reset(::CreateFileW(files::widePathOf(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            why = ::GetLastError();
            if (!out.valid() && why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
        if (!out.valid()) {
            fail(source, text(reason::cannotWrite, parentOf(destination), ": ", systemReason(why)));
            return;
        }
        const std::wstring wideTemporary = files::widePathOf(temporary);
        // The file must be closed before it can be deleted, as it was opened without sharing.
        // `ERROR_SUCCESS` stands for a cancel: the clean-up is done and no failure is recorded. A
        // failed read is reported as the source's own trouble, without naming the destination.
        const auto abandon = [&](DWORD error, bool readFailed = false) {
            out.close();
            ::DeleteFileW(wideTemporary.c_str());
            if (readFailed) {
                fail(source, systemReason(error));
            } else if (error != ERROR_SUCCESS) {
                fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
            }
        };
        // One mebibyte at a time, with the cancel looked at before each block. A file of 2.5 MiB
        // normally takes four reads: two full ones, a half, and one that returns 0 and ends the
        // loop.
        std::vector<char> block(1 << 20);
        for (;;) {
            if (cancelled()) {
                abandon(ERROR_SUCCESS);
                return;
            }
            DWORD got = 0;
            if (!::ReadFile(in.get(), block.data(), static_cast<DWORD>(block.size()), &got,
                            nullptr)) {
                abandon(::GetLastError(), true);
                return;
            }
            if (got == 0) {
                break;
            }
            // A write may take less than it was given, so the rest is offered again from where it
            // stopped.
            for (DWORD done = 0; done < got;) {
                DWORD put = 0;
                if (!::WriteFile(out.get(), block.data() + done, got - done, &put, nullptr)) {
                    abandon(::GetLastError());
                    return;
                }
                // A write that succeeds without taking a byte would keep this loop going for ever,
                // so it is treated as a fault.
                if (put == 0) {
                    abandon(ERROR_WRITE_FAULT);
                    return;
                }
                done += put;
            }
        }
        // Comes after the last write, which would otherwise set the write time to now. The values
        // were read before the source was read through.
        if (!::SetFileTime(out.get(), nullptr, &opened.ftLastAccessTime, &opened.ftLastWriteTime)) {
            abandon(::GetLastError());
            return;
        }
        // A failed close can mean that data did not arrive, so the copy is given up. `abandon`
        // closes again, which does nothing on the emptied handle.
        if (!out.close()) {
            abandon(::GetLastError());
            return;
        }
        // The attributes but read-only go on before the move, so that the
        // copy in place always has them; read-only after it.
        const DWORD kept = opened.dwFileAttributes & keptAttributes;
        // A file that is read-only and archived (0x21) gets 0x20 here and 0x21 after the move. A
        // temporary file that was already read-only could not be deleted if the move failed.
        if ((kept & ~DWORD{FILE_ATTRIBUTE_READONLY}) != 0 &&
            !::SetFileAttributesW(wideTemporary.c_str(), kept & ~DWORD{FILE_ATTRIBUTE_READONLY})) {
            abandon(::GetLastError());
            return;
        }
        if (!place(source, temporary, destination)) {
            return;
        }
        // The copy is complete and in place by now, so a failure here is recorded without undoing
        // it.
        if ((kept & FILE_ATTRIBUTE_READONLY) != 0 &&
            !::SetFileAttributesW(files::widePathOf(destination).c_str(), kept)) {
            fail(source, text(reason::cannotKeepAttributes, lastReason()));
        }
    }

    // A symbolic link is made again as one, where the system lets this
    // program make links (a privilege or the developer mode); a junction or
    // another reparse point fails with the reason, never followed.
    void copyLink(const std::string& source, const std::string& destination, const Status& status) {
        std::wstring target;
        if (const DWORD why = symbolicLinkTarget(source, target); why != ERROR_SUCCESS) {
            fail(source, why == ERROR_NOT_A_REPARSE_POINT ? std::string(reason::notASymbolicLink)
                                                          : systemReason(why));
            return;
        }
        // Windows keeps links to folders and links to files apart, and the kind must be given when
        // the link is made. It is taken from the source link, so the target need not exist.
        const DWORD kind =
            (status.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
        std::string temporary;
        DWORD why = ERROR_SUCCESS;
        bool made = false;
        for (int attempt = 0; attempt < 100 && !made; ++attempt) {
            temporary = temporaryName(destination);
            const std::wstring at = files::widePathOf(temporary);
            // Making the link fails if the name is taken, so this is both the test and the claim
            // of the name, as in `copyFile`.
            made = ::CreateSymbolicLinkW(at.c_str(), target.c_str(),
                                         kind | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
            why = made ? ERROR_SUCCESS : ::GetLastError();
            // Windows before the developer mode knows no such flag.
            if (!made && why == ERROR_INVALID_PARAMETER) {
                // The same name is tried again without the flag. If this fails because the name is
                // in use, the loop goes on with another.
                made = ::CreateSymbolicLinkW(at.c_str(), target.c_str(), kind) != 0;
                why = made ? ERROR_SUCCESS : ::GetLastError();
            }
            if (!made && why != ERROR_FILE_EXISTS && why != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
        if (!made) {
            fail(source, text(reason::cannotWrite, parentOf(destination), ": ", systemReason(why)));
            return;
        }
        // A link's own time; where the file system keeps none, the link is
        // still the link.
        setTimes(temporary, status, true);
        const std::wstring from = files::widePathOf(temporary);
        const std::wstring to = files::widePathOf(destination);
        if (!::MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            why = ::GetLastError();
            // A link to a folder is itself removed as a folder; `DeleteFileW` would refuse it.
            // Either call removes the link alone and leaves its target.
            if (kind != 0) {
                ::RemoveDirectoryW(from.c_str());
            } else {
                ::DeleteFileW(from.c_str());
            }
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(why)));
        }
    }

    // What a symbolic link at `path` holds, as it was written (relative or
    // whole: the new link is made of the same text, and takes it the same
    // way); ERROR_NOT_A_REPARSE_POINT for a reparse point of another kind.
    static DWORD symbolicLinkTarget(const std::string& path, std::wstring& target) {
        // The reparse flag opens the link itself; without it the system would follow the link, and
        // there would be no link data to read.
        Handle h(::CreateFileW(files::widePathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!h.valid()) {
            return ::GetLastError();
        }
        // The reparse data of a symbolic link (REPARSE_DATA_BUFFER of the
        // driver kit, which the user-mode headers leave out).
        struct LinkData {
            ULONG tag;
            USHORT dataLength;
            USHORT reserved;
            USHORT substituteOffset;
            USHORT substituteLength;
            USHORT printOffset;
            USHORT printLength;
            ULONG flags;
        };
        // The largest size the system allows for reparse data, so one call is enough.
        std::vector<unsigned char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
        DWORD got = 0;
        if (!::DeviceIoControl(h.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                               static_cast<DWORD>(buffer.size()), &got, nullptr)) {
            return ::GetLastError();
        }
        LinkData data{};
        if (got < sizeof data) {
            return ERROR_NOT_A_REPARSE_POINT;
        }
        // Copied out and not read in place, since a byte buffer is not an object of this type.
        std::memcpy(&data, buffer.data(), sizeof data);
        if (data.tag != IO_REPARSE_TAG_SYMLINK) {
            return ERROR_NOT_A_REPARSE_POINT;
        }
        // The name shown to users, else the one the system goes by (with its
        // \??\ prefix); both are UTF-16 after the fixed part.
        const bool printed = data.printLength != 0;
        const std::size_t offset = printed ? data.printOffset : data.substituteOffset;
        const std::size_t length = printed ? data.printLength : data.substituteLength;
        // Offset and length come from the disk, so they are checked against what was really
        // received before the copy below reads there. Both are 16-bit values, so the sum cannot
        // overflow.
        if (sizeof data + offset + length > got) {
            return ERROR_INVALID_DATA;
        }
        // The length is in bytes, not characters: 8 bytes make a target of 4 UTF-16 units.
        target.resize(length / sizeof(wchar_t));
        std::memcpy(target.data(), buffer.data() + sizeof data + offset, length);
        return ERROR_SUCCESS;
    }

private:
    // Read once at construction. It stays empty when the root could not be opened, and `visit`
    // then makes no comparison.
    std::optional<std::pair<DWORD, std::uint64_t>> rootIdentity_;
};

} // namespace
#else

// Text only, as on Windows: `/a/./b/../c/` becomes `/a/c`, even where `b` is a link. The loop
// stops at one character, so `/` survives.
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

// With the root `/backup`, `/home/a.txt` goes to `/backup/home/a.txt`. A relative path, a bare `/`
// and an empty root give an empty result, which `copyItem` reports as a failure.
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
    // Starts at the second character, as the slash between the two parts is already there.
    destination.append(source, 1);
    return destination;
}

// Compares text with case and without resolving links. `/a` is within itself; `/ab` is not within
// `/a`, because the prefix ends in a slash.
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

// Takes the error number as an argument, so callers can save `errno` before clean-up calls change
// it.
std::string systemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// An inode number is unique only within its file system, so the device must match too.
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
        // Unlike the destructor this has no test for an empty descriptor, so call it once, while
        // the file is open.
        const int result = ::close(fd_);
        // Emptied whatever `close` said: the number may be handed out again at once, and the
        // destructor must not close somebody else's file.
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
        // Empty pieces are dropped, so a leading or doubled slash does no harm: `/home//a` gives
        // `home` and `a`.
        if (end > start) {
            parts.emplace_back(relative.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // The folder of `/a` is `/`; cutting at the slash would leave an empty text.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Takes the same steps in the same order as its Windows counterpart, so a change in the walk or in
// what is counted belongs in both. Items are told apart by their `lstat` mode.
class Pass : private PassBookkeeping {
public:
    Pass(const PassOptions& options, const std::function<void(const Step&)>& onStep)
        : PassBookkeeping(options, onStep, normalPath(options.root)) {
        struct stat root {};
        // `stat` and not `lstat`: when the root is a link, what counts is the folder it leads to,
        // since that is the one the walk could meet.
        if (::stat(root_.c_str(), &root) == 0) {
            rootStat_ = root;
            rootKnown_ = true;
        }
    }

    PassResult run(std::string_view path) {
        // The text is normalized once here; the paths of the entries are built on it, so
        // `destinationOf` gets whole paths throughout if the caller gave one.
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
    // Handles the item before its entries, so that a folder's copy exists when they arrive. The
    // given status dates from before that work and is what the copy receives at the end.
    void visit(const std::string& source, const struct stat& status) {
        if (cancelled()) {
            return;
        }
        const std::string destination = destinationOf(root_, source);
        if (!S_ISDIR(status.st_mode)) {
            handleItem(source, destination, status);
            return;
        }
        // The root met inside its own source is left out, uncounted, or the backup would be copied
        // into itself.
        if (rootKnown_ && sameFile(status, rootStat_)) {
            return;
        }
        const bool made = handleItem(source, destination, status);
        std::error_code error;
        // Read to the end before the recursion, so that a deep tree does not keep one open folder
        // per level.
        std::vector<fs::directory_entry> entries;
        for (fs::directory_iterator it(source, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        // Entries read before the error are still handled below.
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
            // `lstat` reports a link to a folder as a link, so such a link is still handled when
            // subfolders are left out.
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

    // Turns away an empty destination, makes the folders above the item, then picks by kind.
    // Devices, pipes and sockets fail with a reason. True only for a folder.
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
        // The last piece is the item's own name. There is at least one piece, because
        // `destinationOf` never returns the bare root.
        parts.pop_back();
        // With `/` as the root, starting from an empty text gives `/home` and not `//home`.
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

    // `lstat` keeps a link to a folder from passing as a folder, so nothing is written through it.
    bool ensureFolder(const std::string& source, const std::string& folder) {
        struct stat status {};
        if (::lstat(folder.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) {
                return true;
            }
            fail(source, text(reason::cannotMakeFolder, folder, ": ", reason::notAFolder));
            return false;
        }
        // Folders made on the way to the item get default permissions, less the process's mask.
        // They take the source's only if the walk visits them as items: backing up `/home/u/a.txt`
        // alone leaves `home` and `u` with the defaults.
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
        // Open to the owner alone while it is being filled, and writable even when the source
        // folder is not. `keepAttributes` gives it the real permissions after its entries; a
        // cancel before that leaves it as made here.
        if (::mkdir(destination.c_str(), 0700) != 0) {
            fail(source, text(reason::cannotMakeFolder, destination, ": ", systemReason(errno)));
            return false;
        }
        return true;
    }

    void keepAttributes(const std::string& source, const std::string& destination,
                        const struct stat& status) {
        // The system call expects this order: access time first, then modification time.
        const std::array<timespec, 2> times = {status.st_atim, status.st_mtim};
        // The mask keeps the permission bits with the set-user, set-group and sticky bits, and
        // drops the file type. The owner is not carried over. If `chmod` fails, the times are not
        // tried.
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
        // `O_NOFOLLOW` makes the open fail if the file has been replaced by a link since its
        // status was read.
        Descriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (in.get() < 0) {
            fail(source, systemReason(errno));
            return;
        }
        struct stat opened {};
        // Checked on the open descriptor, so the mode and times used later belong to the file that
        // is actually read.
        if (::fstat(in.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
            fail(source, std::string(reason::notCopiedKind));
            return;
        }
        std::string temporary;
        int outFd = -1;
        for (int attempt = 0; attempt < 100 && outFd < 0; ++attempt) {
            temporary = temporaryName(destination);
            // `O_EXCL` refuses a name in use, even one held by a dangling link. Mode 0600 keeps
            // the unfinished copy to its owner until the real permissions are set.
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
        // An error of 0 means a cancel: the temporary file goes and no failure is recorded. The
        // number is passed by value, so `close` and `unlink` cannot change it.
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
                // A signal interrupted the call before anything was read. Going round again also
                // looks at the cancel once more.
                if (errno == EINTR) {
                    continue;
                }
                const int error = errno;
                // Not done through `abandon`, whose message would blame writing the destination
                // when it was the source that could not be read.
                out.close();
                ::unlink(temporary.c_str());
                fail(source, systemReason(error));
                return;
            }
            if (got == 0) {
                break;
            }
            // If 1000 bytes were read and the first write takes 600, the next one offers the
            // remaining 400 from position 600.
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
        // Set after the last write, which would change the modification time, and before the
        // rename, so the copy shows up with its permissions and times already right.
        if (::fchmod(out.get(), opened.st_mode & 07777) != 0 ||
            ::futimens(out.get(), times.data()) != 0) {
            abandon(errno);
            return;
        }
        if (out.close() != 0) {
            // Cleaned up by hand and not through `abandon`, which would close the descriptor a
            // second time.
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
            return;
        }
        // Replaces an older file in one step, so a reader finds either the old copy or the new
        // one. A folder at the destination makes it fail and stays.
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
        }
    }

    void copyLink(const std::string& source, const std::string& destination,
                  const struct stat& status) {
        // The size of a link is the length of its target: 12 characters get a buffer of 13. Some
        // file systems report 0, and 255 is used instead.
        std::string target(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1,
                           '\0');
        const ssize_t length = ::readlink(source.c_str(), target.data(), target.size());
        if (length < 0) {
            fail(source, systemReason(errno));
            return;
        }
        // `readlink` adds no terminator; its return value is the only word on where the target
        // ends.
        target.resize(static_cast<std::size_t>(length));
        std::string temporary;
        int made = -1;
        for (int attempt = 0; attempt < 100 && made != 0; ++attempt) {
            temporary = temporaryName(destination);
            // The target is taken over as text, so a relative one such as `../b` is resolved from
            // the link's new place. It need not exist.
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
        // Renames the link itself, not what it points to.
        if (::rename(temporary.c_str(), destination.c_str()) != 0) {
            const int error = errno;
            ::unlink(temporary.c_str());
            fail(source, text(reason::cannotWrite, destination, ": ", systemReason(error)));
        }
    }

private:
    // Holds the root's status only when `rootKnown_` is true; otherwise it is all zeros and must
    // not be compared.
    struct stat rootStat_ {};
    bool rootKnown_ = false;
};

} // namespace
#endif

// Runs to the end on the calling thread, and `onStep` is called there too. The `Pass` lives only
// for this expression, so the references it holds to the arguments stay valid throughout.
PassResult runPass(std::string_view path, const PassOptions& options,
                   const std::function<void(const Step&)>& onStep) {
    return Pass(options, onStep).run(path);
}

} // namespace tarvo::backup
