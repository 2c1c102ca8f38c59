/*
 * Reads desktop entries and finds programs and icons through them. resolveEntry takes the text of
 * one entry through parseDesktopEntry, splitExec, findOnPath and joinArguments to a ResolvedLink.
 * iconOfProgram goes the other way, from an executable to an icon: it indexes the .desktop files
 * below the given folders by the real path of the program they run, and keeps that index between
 * calls behind a mutex. Folder order matters there, because an entry in an earlier folder hides
 * one with the same id in a later folder.
 */
#include "platform/linux/desktop_entry.hpp"

#include "model/files.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace tarvo::desktop {

namespace {

// Calls `visit` with each entry of a colon-separated list, empty ones included.
template <typename Visit> void forEachListEntry(std::string_view list, Visit visit) {
    std::size_t start = 0;
    // The test is <= so that an empty entry after a final colon is visited too: "a:" gives "a" and
    // then "", and an empty list gives one empty entry.
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        visit(list.substr(start, end - start));
        start = end + 1;
    }
}
std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The escapes of a string value. An unknown escape keeps its backslash, so
// an Exec written with single-level escapes (as many files are) still reaches
// the Exec rules intact.
std::string unescapeValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is copied as it stands.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += value[i + 1];
            break;
        }
        // Steps over the second character of the escape, so that two backslashes followed by s
        // give a backslash and an s, not a backslash and a blank.
        ++i;
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Arguments the splitter would take apart, or whose bytes it might read as
// blanks once decoded (a no-break space), go in quotes.
bool needsQuotes(std::string_view argument) {
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || c == '"' || byte >= 0x7f) {
            return true;
        }
    }
    return false;
}

namespace fs = std::filesystem;

// The file a path names once every link is followed; empty when there is
// none.
std::string realFile(const std::string& path) {
    // Index keys and lookups both go through here, so a program reached by different links ends up
    // under one key. The error code keeps a missing file from throwing.
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return error ? std::string() : real.string();
}

// withArguments records how the indexed entry runs the program, so that indexEntry can let a
// plainer entry take its place.
struct ProgramIcon {
    std::string icon;
    bool withArguments = false;
};

// Program file -> the icon of the entry that runs it.
using ProgramIcons = std::unordered_map<std::string, ProgramIcon>;

void indexEntry(std::string_view text, std::string_view pathList, ProgramIcons& icons) {
    const DesktopEntry entry = parseDesktopEntry(text);
    if (entry.hidden || entry.icon.empty() ||
        (!entry.type.empty() && entry.type != "Application")) {
        return;
    }
    const std::optional<std::vector<std::string>> words = splitExec(entry.exec);
    if (!words || words->empty()) {
        return;
    }
    const std::optional<std::string> program = findOnPath(words->front(), pathList);
    if (!program) {
        return;
    }
    const std::string file = realFile(*program);
    if (file.empty()) {
        return;
    }
    // splitExec has already removed field codes, so "prog %U" counts as run without arguments.
    const bool withArguments = words->size() > 1;
    const auto [known, added] = icons.try_emplace(file, ProgramIcon{entry.icon, withArguments});
    // The first entry for a program stays, unless it passes arguments and a later one does not:
    // after "prog --new-window", a plain "prog" replaces the icon, as it stands for the program
    // itself rather than one use of it.
    if (!added && known->second.withArguments && !withArguments) {
        known->second = ProgramIcon{entry.icon, false};
    }
}

ProgramIcons indexFolders(const std::vector<std::string>& folders, std::string_view pathList) {
    ProgramIcons icons;
    std::unordered_set<std::string> seenIds;
    for (const std::string& folder : folders) {
        std::vector<fs::path> entries;
        // A folder that does not exist sets error, which ends the loop at once and leaves the
        // other folders to be read.
        std::error_code error;
        for (fs::recursive_directory_iterator
                 it(folder, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            // A separate error code, so that a dangling link is passed over without ending the
            // walk.
            std::error_code typeError;
            if (it->path().extension() == ".desktop" && it->is_regular_file(typeError)) {
                entries.push_back(it->path());
            }
        }
        // Directory order is unspecified. Sorting makes the choice between several entries for one
        // program the same on each run.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& file : entries) {
            // The desktop file id: the path below the folder, '/' made '-'.
            std::string id = file.lexically_relative(folder).string();
            std::replace(id.begin(), id.end(), '/', '-');
            // The id is taken before the entry is read or judged, so a hidden entry in an earlier
            // folder also keeps the same id in later folders out of the index.
            if (!seenIds.insert(id).second) {
                continue;
            }
            if (const std::optional<std::string> text = files::readAll(file.string())) {
                indexEntry(*text, pathList, icons);
            }
        }
    }
    return icons;
}
} // namespace

std::string environment(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset and gives the fallback.
    return value && *value ? std::string(value) : std::string(fallback);
}

std::string programPathList() {
    return environment("PATH", "/usr/local/bin:/usr/bin:/bin");
}

DesktopEntry parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inGroup = false;
    // Slots 0 to 5 go with the names array below, slot 6 with Hidden.
    bool seen[7] = {};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Another group header switches this off again, so the Name or Exec of an action group
            // further down does not reach the entry.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trim(line.substr(0, equals));
        // Trimming comes before unescaping, so a blank written as \s at either end of the value is
        // kept.
        const std::string value = unescapeValue(trim(line.substr(equals + 1)));
        // A repeated key is an error in the file; the first one counts.
        std::string* fields[] = {&entry.type, &entry.name, &entry.exec,
                                 &entry.path, &entry.icon, &entry.url};
        // The order must match fields above, as both are indexed by k. Keys are compared whole, so
        // a translated key such as Name[de] is not taken for Name.
        constexpr std::string_view names[] = {"Type", "Name", "Exec", "Path", "Icon", "URL"};
        for (std::size_t k = 0; k < std::size(names); ++k) {
            if (key == names[k] && !seen[k]) {
                seen[k] = true;
                *fields[k] = value;
            }
        }
        if (key == "Hidden" && !seen[6]) {
            seen[6] = true;
            entry.hidden = value == "true";
        }
    }
    return entry;
}

std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        const bool hasNext = i + 1 < exec.size();
        // Inside quotes a backslash disappears only before one of these four characters; before
        // anything else it stays in the word.
        if (inQuotes && c == '\\' && hasNext &&
            std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
            word += exec[++i];
            continue;
        }
        if (inQuotes && c == '"') {
            inQuotes = false;
            continue;
        }
        if (!inQuotes && isBlank(c)) {
            // A word that held nothing but a field code is empty by now and is dropped, so "prog
            // %U" gives the single word prog.
            if (inWord && !word.empty()) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
            continue;
        }
        // Quotes do not end a word, they only protect the blanks between them: a"b c"d comes out
        // as the one word ab cd.
        inWord = true;
        if (c == '"') {
            inQuotes = true;
        } else if (c == '%' && hasNext && exec[i + 1] == '%') {
            word += '%';
            ++i;
        } else if (c == '%' && hasNext && isLetter(exec[i + 1])) {
            // Field codes stand for files, addresses and names a file
            // manager would pass; a button passes its own parameters.
            ++i;
        } else {
            word += c;
        }
    }
    // An unclosed quote gives no list at all, while an empty Exec gives an empty one. Both callers
    // refuse either.
    if (inQuotes) {
        return std::nullopt;
    }
    if (inWord && !word.empty()) {
        words.push_back(word);
    }
    return words;
}

std::string joinArguments(const std::vector<std::string>& arguments) {
    std::string joined;
    for (const std::string& argument : arguments) {
        if (argument.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined += ' ';
        }
        if (!needsQuotes(argument)) {
            joined += argument;
            continue;
        }
        joined += '"';
        for (const char c : argument) {
            // Within the outer quotes a quote mark is written three times: the argument a"b
            // becomes "a"""b".
            if (c == '"') {
                joined += "\"\"\"";
            } else {
                joined += c;
            }
        }
        joined += '"';
    }
    return joined;
}

std::optional<std::string> findOnPath(std::string_view program, std::string_view pathList) {
    if (program.empty()) {
        return std::nullopt;
    }
    // A program with a slash is a path already and is not looked up in the list.
    if (program.find('/') != std::string_view::npos) {
        if (files::isExecutableFile(program)) {
            return std::string(program);
        }
        return std::nullopt;
    }
    // forEachListEntry cannot be stopped early, so once this is set the remaining visits return at
    // once and the first folder with a match wins.
    std::optional<std::string> found;
    forEachListEntry(pathList, [&](std::string_view folder) {
        // An empty entry would mean the current folder; a launcher should
        // not pick programs up from wherever it happens to be.
        if (found || folder.empty()) {
            return;
        }
        std::string candidate(folder);
        if (candidate.back() != '/') {
            candidate += '/';
        }
        candidate += program;
        if (files::isExecutableFile(candidate)) {
            found = std::move(candidate);
        }
    });
    return found;
}

std::optional<ResolvedLink> resolveEntry(std::string_view text, std::string_view pathList) {
    const DesktopEntry entry = parseDesktopEntry(text);
    if (!entry.type.empty() && entry.type != "Application") {
        return std::nullopt;
    }
    const std::optional<std::vector<std::string>> words = splitExec(entry.exec);
    if (!words || words->empty()) {
        return std::nullopt;
    }
    ResolvedLink link;
    link.displayName = entry.name;
    const std::string& program = words->front();
    // A path is taken as written, and a bare name found nowhere stays as the target, so the link
    // still resolves with its name, arguments and icon.
    link.target = program.find('/') != std::string::npos
                      ? program
                      : findOnPath(program, pathList).value_or(program);
    link.arguments = joinArguments(std::vector<std::string>(words->begin() + 1, words->end()));
    link.workingDirectory = entry.path;
    link.iconFile = entry.icon;
    link.showCommand = ShowCommand::Normal;
    return link;
}

std::vector<std::string> applicationFolders(std::string_view dataHome, std::string_view home,
                                            std::string_view dataDirs) {
    std::vector<std::string> folders;
    // Relative paths are not valid in these variables and are skipped.
    if (!dataHome.empty() && dataHome.front() == '/') {
        folders.emplace_back(dataHome);
    } else if (!home.empty()) {
        folders.push_back(std::string(home) + "/.local/share");
    }
    if (dataDirs.empty()) {
        dataDirs = defaultDataDirs;
    }
    forEachListEntry(dataDirs, [&](std::string_view folder) {
        if (!folder.empty() && folder.front() == '/') {
            folders.emplace_back(folder);
        }
    });
    for (std::string& folder : folders) {
        // With the slashes gone, "/usr/share/" and "/usr/share" both give
        // "/usr/share/applications". The size test leaves "/" standing, and the line after the
        // loop joins it without doubling the slash.
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        folder += folder == "/" ? "applications" : "/applications";
    }
    return folders;
}

std::vector<std::string> applicationFolders() {
    return applicationFolders(environment("XDG_DATA_HOME"), environment("HOME"),
                              environment("XDG_DATA_DIRS"));
}

std::optional<std::string> iconOfProgram(std::string_view executable,
                                         const std::vector<std::string>& folders,
                                         std::string_view pathList) {
    const std::string file = realFile(std::string(executable));
    if (file.empty()) {
        return std::nullopt;
    }
    // Every button with a program asks; the folders are read for the first.
    static std::mutex mutex;
    static std::vector<std::string> indexedFolders;
    static std::string indexedPathList;
    static std::optional<ProgramIcons> index;
    const std::lock_guard<std::mutex> lock(mutex);
    // The index belongs to one pair of folders and path list. A call with another pair replaces
    // it, so callers that alternate between two pairs have the folders read again each time.
    if (!index || indexedFolders != folders || indexedPathList != pathList) {
        index = indexFolders(folders, pathList);
        indexedFolders = folders;
        indexedPathList = pathList;
    }
    const auto found = index->find(file);
    if (found == index->end()) {
        return std::nullopt;
    }
    // The icon is copied out while the lock is held, since another thread may replace the index
    // right after.
    return found->second.icon;
}

} // namespace tarvo::desktop
