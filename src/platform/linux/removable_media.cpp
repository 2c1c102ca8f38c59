/*
 * Finds a mounted removable medium from the folders alone. The user's name gives the roots to
 * search, each root's folders are gathered and sorted, and the first one the mount check accepts
 * is returned. Nothing is cached, so each call looks afresh.
 */
#include "platform/linux/removable_media.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tarvo {

namespace {
// An empty USER counts as unset; without any name, only /mnt is searched.
std::string userName() {
    if (const char* user = std::getenv("USER"); user && *user) {
        return user;
    }
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name) {
        return entry->pw_name;
    }
    return {};
}
} // namespace

std::vector<std::string> removableMediaRoots() {
    std::vector<std::string> roots;
    if (const std::string user = userName(); !user.empty()) {
        roots.push_back("/media/" + user);
        roots.push_back("/run/media/" + user);
    }
    roots.emplace_back("/mnt");
    return roots;
}

bool isMountPoint(const std::string& folder) {
    struct stat self {};
    struct stat parent {};
    if (stat(folder.c_str(), &self) != 0 || !S_ISDIR(self.st_mode) ||
        stat((folder + "/..").c_str(), &parent) != 0) {
        return false;
    }
    // Another file system begins here; the root is its own parent.
    return self.st_dev != parent.st_dev || self.st_ino == parent.st_ino;
}

std::optional<std::string>
firstRemovableMedium(const std::vector<std::string>& roots,
                     const std::function<bool(const std::string&)>& mounted) {
    namespace fs = std::filesystem;
    for (const std::string& root : roots) {
        std::error_code error;
        std::vector<std::string> names;
        // A missing or unreadable root yields no names, and the search moves on to the next.
        for (fs::directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            // Kept apart from error, so an entry whose type cannot be read is skipped without
            // ending the listing.
            std::error_code typeError;
            if (it->is_directory(typeError)) {
                names.push_back(it->path().filename().string());
            }
        }
        // Directory order is unspecified. Sorting by character makes the choice repeatable:
        // "USB10" comes before "USB2".
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            const std::string folder = root + "/" + name;
            if (mounted(folder)) {
                return folder;
            }
        }
    }
    return std::nullopt;
}

} // namespace tarvo
