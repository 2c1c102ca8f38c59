/*
 * Works out which folders may hold icon themes, and gathers the names of the pictures in one theme
 * and the themes it builds on. iconThemeFolders turns three environment values into an ordered
 * list of folders, and themeIconNames takes such a list. It walks a queue of themes: for each one
 * it reads a single index, collects picture names from the folders that index selects, then queues
 * the inherited themes. The names go into one shared set, so an icon found in several places is
 * listed once and the result comes out sorted.
 */
#include "icons/icon_theme.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/launch_button.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>

namespace tarvo::icons {

namespace {

// An index.theme is a few kilobytes; a bigger one is not read.
constexpr std::uint64_t indexFileLimit = 1024 * 1024;
// Themes inherit a few levels deep; a loop of Inherits ends here.
constexpr std::size_t maxThemes = 16;

// Empty items are dropped, so "a,,b" gives "a" and "b". parseIndex relies on this when it looks at
// the first character of a folder.
std::vector<std::string> commaList(std::string_view text) {
    std::vector<std::string> items;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = trim(text.substr(0, comma));
        if (!item.empty()) {
            items.emplace_back(item);
        }
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    return items;
}

// What a theme's index says: the themes it inherits, and its folders of
// application and place icons.
struct ThemeIndex {
    std::vector<std::string> inherits;
    // Paths relative to the theme's own folder, in the order the index lists them.
    std::vector<std::string> folders;
};

// Listed folders and sections with a wanted Context are gathered apart and matched only after the
// last line, because a folder's section may come after the line that lists the folder.
ThemeIndex parseIndex(std::string_view text) {
    ThemeIndex index;
    std::vector<std::string> directories;
    std::set<std::string> wanted;
    std::string section;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            section = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        const std::string_view value = trim(line.substr(equals + 1));
        if (section == "Icon Theme") {
            if (key == "Inherits") {
                // A repeated Inherits replaces the earlier list, while the two directory keys
                // below add to one shared list.
                index.inherits = commaList(value);
            } else if (key == "Directories" || key == "ScaledDirectories") {
                for (std::string& folder : commaList(value)) {
                    directories.push_back(std::move(folder));
                }
            }
        } else if (key == "Context" &&
                   (equalsNoCase(value, "Applications") || equalsNoCase(value, "Places"))) {
            wanted.insert(section);
        }
    }
    // A folder must be listed and also have a section of its own with a wanted context. With
    // "Directories=16/apps,16/types" and "Context=Applications" only under [16/apps], just
    // "16/apps" is kept.
    for (std::string& folder : directories) {
        // A folder of the index names no folder outside the theme.
        if (wanted.count(folder) && folder.find("..") == std::string::npos &&
            folder.front() != '/') {
            index.folders.push_back(std::move(folder));
        }
    }
    return index;
}

void addPictures(const std::string& folder, std::set<std::string>& names) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    // A folder that cannot be opened sets `error` and adds nothing, which is normal for a theme
    // spread over several places. An error midway ends the loop and keeps the names found so far.
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (!path::hasExtension(file, "png") && !path::hasExtension(file, "svg") &&
            !path::hasExtension(file, "xpm")) {
            continue;
        }
        const std::string name(path::fileTitle(file));
        // Only a name the button can keep, and one the theme finds again.
        if (isIconThemeName(name)) {
            names.insert(name);
        }
    }
}

} // namespace

std::vector<std::string> iconThemeFolders(std::string_view dataHome, std::string_view home,
                                          std::string_view dataDirs) {
    std::vector<std::string> folders;
    const auto add = [&folders](std::string folder) {
        // Trailing slashes are removed so that the join has exactly one: "/usr/share/" becomes
        // "/usr/share/icons". The root keeps its slash here and is handled apart, giving "/icons"
        // and not "//icons".
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        folders.push_back(folder == "/" ? "/icons" : folder + "/icons");
    };
    std::string homeFolder(home);
    while (homeFolder.size() > 1 && homeFolder.back() == '/') {
        homeFolder.pop_back();
    }
    const bool absoluteHome = !homeFolder.empty() && homeFolder.front() == '/';
    if (absoluteHome) {
        folders.push_back(homeFolder == "/" ? "/.icons" : homeFolder + "/.icons");
    }
    // A relative data home counts as unset, so the folder below the home is used instead.
    if (!dataHome.empty() && dataHome.front() == '/') {
        add(std::string(dataHome));
    } else if (absoluteHome) {
        add(homeFolder == "/" ? "/.local/share" : homeFolder + "/.local/share");
    }
    if (dataDirs.empty()) {
        dataDirs = desktop::defaultDataDirs;
    }
    // Empty and relative entries are skipped: "/a::b:/c" gives "/a/icons" and "/c/icons". The
    // default list above stands in only for an empty value, not for one whose entries are all
    // skipped.
    while (!dataDirs.empty()) {
        const std::size_t colon = dataDirs.find(':');
        const std::string_view folder = dataDirs.substr(0, colon);
        if (!folder.empty() && folder.front() == '/') {
            add(std::string(folder));
        }
        dataDirs =
            colon == std::string_view::npos ? std::string_view{} : dataDirs.substr(colon + 1);
    }
    return folders;
}

std::vector<std::string> iconThemeFolders() {
    return iconThemeFolders(desktop::environment("XDG_DATA_HOME"), desktop::environment("HOME"),
                            desktop::environment("XDG_DATA_DIRS"));
}

std::vector<std::string> themeIconNames(std::string_view theme,
                                        const std::vector<std::string>& folders) {
    std::set<std::string> names;
    std::vector<std::string> pending{std::string(theme)};
    std::vector<std::string> seen;
    bool hicolorSeen = false;
    // Each pass takes the theme at the front while parents join at the back, so nearer ancestors
    // are visited first. The limit counts visited themes, including those without an index.
    while (seen.size() < maxThemes) {
        if (pending.empty()) {
            // The queue has run dry: hicolor is added once, unless the theme or one of its
            // ancestors already led to it.
            if (hicolorSeen) {
                break;
            }
            pending.emplace_back("hicolor");
        }
        const std::string name = pending.front();
        pending.erase(pending.begin());
        // The name becomes one part of a path, so a name that could point elsewhere is passed
        // over. Skipping names already seen is what stops themes that inherit each other.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == ".." ||
            std::find(seen.begin(), seen.end(), name) != seen.end()) {
            continue;
        }
        seen.push_back(name);
        hicolorSeen = hicolorSeen || name == "hicolor";
        // The first index found names the theme's folders; each of them may
        // be found below every one of the theme folders.
        ThemeIndex index;
        bool found = false;
        for (const std::string& base : folders) {
            const std::string file = base + "/" + name + "/index.theme";
            if (files::isRegularFile(file)) {
                // An index that cannot be read does not end the search; the next theme folder is
                // tried.
                if (const std::optional<std::string> text = files::readAll(file, indexFileLimit)) {
                    index = parseIndex(*text);
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            continue;
        }
        for (const std::string& base : folders) {
            for (const std::string& folder : index.folders) {
                addPictures(base + "/" + name + "/" + folder, names);
            }
        }
        for (const std::string& parent : index.inherits) {
            pending.push_back(parent);
        }
    }
    return {names.begin(), names.end()};
}

} // namespace tarvo::icons
