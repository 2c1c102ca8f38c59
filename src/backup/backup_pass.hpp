#pragma once

// The file backup's passes over a dropped path: the counting pass, which
// only visits, and the copying pass, which reproduces each item below the
// backup root. Standard library and POSIX (Win32 on Windows) only; safe on
// any thread.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::backup {

// Where a path goes: the root followed by the path without its leading "/"
// (`/home/me/a.txt` under `/srv/backup` is `/srv/backup/home/me/a.txt`).
// Empty for "/" itself, and for a path that is not absolute. On Windows the
// drive goes with the leading separator (`C:\Users\me\a.txt` under
// `D:\backup` is `D:\backup\Users\me\a.txt`) and a share keeps its
// server's name.
std::string destinationOf(std::string_view root, std::string_view path);

// The path with its "." and ".." components and repeated or trailing
// separators taken out, as the rules below compare paths.
std::string normalPath(std::string_view path);

// Whether `path` is `folder` or lies below it, by whole components: beside
// `/home/me/backup`, `/home/me/backup2` is outside it. On Windows without
// regard to case, as its file systems name files.
bool isWithin(std::string_view path, std::string_view folder);

// Why an item was not backed up, before or after the system's own reason.
namespace reason {
inline constexpr std::string_view cannotList = "cannot list the folder: ";
inline constexpr std::string_view noDestination = "has no place below the root folder";
inline constexpr std::string_view notCopiedKind =
    "is not a file, a folder or a symbolic link (only those are backed up)";
// On Windows: a junction or a reparse point of another kind, which is not
// followed and cannot be made again as a link.
inline constexpr std::string_view notASymbolicLink =
    "is a junction or another reparse point that is not a symbolic link (those are not followed "
    "nor copied)";
inline constexpr std::string_view cannotMakeFolder = "cannot make the folder ";
inline constexpr std::string_view notAFolder = "something that is not a folder is in its place";
inline constexpr std::string_view cannotKeepAttributes =
    "the copy's permissions or modification time cannot be set: ";
inline constexpr std::string_view cannotWrite = "cannot write ";
} // namespace reason

// The name a copy has in its destination's folder until it is complete,
// followed by a random number.
inline constexpr std::string_view temporaryPrefix = ".tarvo-backup-";

// One item that could not be backed up, with the system's reason.
struct Failure {
    std::string path;
    std::string reason;
};

// What a pass reports as it goes, after each item.
struct Step {
    std::string source;
    std::string destination;
    int handled = 0;
};

struct PassOptions {
    std::string root;
    // Copy for real; otherwise only count and show.
    bool copy = true;
    // Visit the sub-folders of a dropped folder, and theirs.
    bool recurse = true;
    // Checked before each item and between the blocks of a file: once set,
    // the pass stops and the file being copied is left as it was.
    const std::atomic<bool>* cancel = nullptr;
};

struct PassResult {
    // Items handled: folders, files and links, failed ones too.
    int handled = 0;
    // Every failure is counted; the first `keptFailures` are kept.
    int failedCount = 0;
    std::vector<Failure> failures;
    bool cancelled = false;

    static constexpr std::size_t keptFailures = 20;
    int succeeded() const { return handled - failedCount; }
};

// The item procedure over `path` (a file, a folder or a link) with the
// root of `options`. A folder is an item itself, then its entries in name
// order; the root is skipped wherever it is met. Symbolic links are items,
// copied as links and never followed (on Windows every reparse point, a
// junction too; one that cannot be made again there is a failure). A file is copied to a temporary
// name in its destination's folder, with its permissions and modification time, and renamed over
// the older copy only when it is complete. `onStep` (may be empty) follows each item.
PassResult runPass(std::string_view path, const PassOptions& options,
                   const std::function<void(const Step&)>& onStep);

} // namespace tarvo::backup
