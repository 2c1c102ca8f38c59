/*
 * Turns the text of .desktop files into commands to run, a list of installed applications and
 * icons for programs. A file's text goes through parseDesktopEntry, which undoes the escapes of
 * string values. Its Exec value then goes through expandExec, which splits it into words, undoes
 * the quoting and fills in the field codes, and findOnPath looks for the program that results.
 * Both walks over the application folders, for the list and for the icon index, go through
 * forEachEntryFile, so they agree on which file counts when several share an id. Failures come
 * back as empty results or as a reason, and the one state kept between calls is the icon index in
 * ProgramIcons.
 */
#include "model/desktop_entry.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_set>

namespace tarvo::desktop {

namespace {

namespace fs = std::filesystem;

// Calls `visit` with each entry of a PATH-style list, empty ones included.
// XDG_CURRENT_DESKTOP separates its names with ':' wherever it is read.
template <typename Visit>
void forEachListEntry(std::string_view list, Visit visit, char separator = listSeparator) {
    std::size_t start = 0;
    // The test is <= so that an empty list still gives one empty entry and a separator at the end
    // gives a last empty one: "a::b" visits "a", "" and "b". After the last entry, start is
    // list.size() + 1, which ends the loop. There is no way to stop early, so a visitor that wants
    // the first match has to ignore later calls itself.
    while (start <= list.size()) {
        std::size_t end = list.find(separator, start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        visit(list.substr(start, end - start));
        start = end + 1;
    }
}

// Strips spaces and tabs only. The result is a view into the argument, so it lives no longer than
// the text it was cut from.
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
        // A backslash that is the last character has nothing to escape and is kept as it is.
        // Reading value[i + 1] below relies on this test.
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
        // Steps over the character after the backslash, so that the second backslash of a pair
        // does not start another escape.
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

bool isFileCode(char c) {
    return c == 'f' || c == 'F' || c == 'u' || c == 'U';
}

// A word of an Exec value with its quoting undone.
struct ExecWord {
    std::string text;
    bool quoted = false;
};

// Splits an Exec value at blanks outside double quotes. Quotes may start in the middle of a word,
// so a"b c"d is the one word "ab cd". Gives nothing when a quote is left open, and an empty list
// when there are only blanks.
std::optional<std::vector<ExecWord>> splitWords(std::string_view exec) {
    std::vector<ExecWord> words;
    ExecWord word;
    bool inWord = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (inQuotes) {
            // Inside quotes a backslash goes away only before a double quote, a backquote, a
            // dollar sign or another backslash; outside quotes it is an ordinary character. An
            // Exec of sh -c "a \"b\" c" comes out of unescapeValue unchanged, because \" is no
            // escape there, and gives the words sh, -c and a "b" c here.
            if (c == '\\' && i + 1 < exec.size() &&
                std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                word.text += exec[++i];
            } else if (c == '"') {
                inQuotes = false;
            } else {
                word.text += c;
            }
            continue;
        }
        if (isBlank(c)) {
            if (inWord) {
                words.push_back(std::move(word));
                word = ExecWord{};
            }
            inWord = false;
            continue;
        }
        // Set by an opening quote too, so "" counts as a word although it has no text. Testing the
        // text for emptiness instead would lose such arguments.
        inWord = true;
        if (c == '"') {
            inQuotes = true;
            word.quoted = true;
        } else {
            word.text += c;
        }
    }
    if (inQuotes) {
        return std::nullopt;
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

// Expands the field codes of one argument word into `out`.
void expandWord(const ExecWord& word, const ExecFields& fields, ExecCommand& command,
                bool& filesTaken, std::vector<std::string>& out) {
    const std::string& text = word.text;
    // Only a word that is exactly %F or %U grows into one argument for each file. The files are
    // passed once per command: after the first file code, later ones add nothing. hasFileCode is
    // set even when there are no files, so it tells what the entry accepts and not what was
    // passed.
    if (text == "%F" || text == "%U") {
        command.hasFileCode = true;
        if (!filesTaken) {
            out.insert(out.end(), fields.files.begin(), fields.files.end());
        }
        filesTaken = true;
        return;
    }
    // As a word of its own %i becomes two arguments, or none when there is no icon.
    if (text == "%i") {
        if (!fields.icon.empty()) {
            out.push_back("--icon");
            out.push_back(fields.icon);
        }
        return;
    }
    std::string expanded;
    bool hadCode = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        // A percent sign before anything but another one or a letter is plain text, so "50%" stays
        // "50%"; at the end of the word next is '\0', which is no letter.
        if (c != '%' || (next != '%' && !isLetter(next))) {
            expanded += c;
            continue;
        }
        ++i;
        // The pair is consumed here, so "%%f" gives the text "%f" and is not taken for a file
        // code.
        if (next == '%') {
            expanded += '%';
            continue;
        }
        hadCode = true;
        if (isFileCode(next)) {
            command.hasFileCode = true;
            // Within a longer word there is room for one file only, so the first is used: with the
            // files a and b, --file=%f becomes --file=a. With no files it becomes --file= and is
            // still passed.
            if (!filesTaken && !fields.files.empty()) {
                expanded += fields.files.front();
            }
            filesTaken = true;
        } else if (next == 'c') {
            expanded += fields.name;
        } else if (next == 'k') {
            expanded += fields.location;
        }
        // %i inside a word, the deprecated codes and unknown ones give nothing.
    }
    // A word whose codes all came to nothing is dropped, so that "app %f" without files runs app
    // without an empty argument. A word written as "" had no code and is passed on empty.
    if (expanded.empty() && hadCode) {
        return;
    }
    out.push_back(std::move(expanded));
}

// The program word: only %% means something there.
std::optional<std::string> programWord(const std::string& text, ExecProblem& problem) {
    std::string program;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '%') {
                program += '%';
                ++i;
                continue;
            }
            // The program has to be known without any file or name, so a field code here is an
            // error and not something to expand. A percent sign before another character, such as
            // a digit, stays in the name.
            if (isLetter(text[i + 1])) {
                problem = ExecProblem::FieldCodeProgram;
                return std::nullopt;
            }
        }
        program += text[i];
    }
    if (program.empty()) {
        problem = ExecProblem::NoProgram;
        return std::nullopt;
    }
    return program;
}

// The file a path names once every link is followed; empty when there is
// none.
std::string realFile(const std::string& path) {
    std::error_code error;
    const fs::path real = fs::canonical(files::toPath(path), error);
    return error ? std::string() : files::pathText(real);
}

struct KnownTerminal {
    std::string_view program;
    std::string_view option; // before the command; empty: the command follows at once
};

// Terminals that take the program to run and its arguments as separate
// words after the option. Desktop terminals first: a machine that has one
// often has xterm as well.
constexpr KnownTerminal knownTerminals[] = {
    {"gnome-terminal", "--"},
    {"konsole", "-e"},
    {"xfce4-terminal", "-x"},
    {"mate-terminal", "-x"},
    {"alacritty", "-e"},
    {"kitty", ""},
    {"foot", ""},
    {"xterm", "-e"},
};

std::vector<std::string> terminalWords(std::string program, std::string_view option) {
    std::vector<std::string> words{std::move(program)};
    if (!option.empty()) {
        words.emplace_back(option);
    }
    return words;
}

} // namespace

// A variable that is set but empty counts as not set and gives the fallback.
std::string environment(const char* name, std::string_view fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}

std::string programPathList() {
    return environment("PATH", "/usr/local/bin:/usr/bin:/bin");
}

DesktopEntry parseDesktopEntry(std::string_view text) {
    DesktopEntry entry;
    bool inGroup = false;
    std::string terminal;
    std::string hidden;
    std::string noDisplay;
    // fields and names run in parallel: the key names[k] is stored through fields[k]. A new key
    // needs its place in both, at the same position. The flags go to local strings first, since
    // they are turned into booleans only at the end.
    std::string* const fields[] = {&entry.type,     &entry.name,    &entry.exec, &entry.path,
                                   &entry.icon,     &entry.url,     &terminal,   &hidden,
                                   &entry.comment,  &entry.tryExec, &noDisplay,  &entry.onlyShowIn,
                                   &entry.notShowIn};
    constexpr std::string_view names[] = {
        "Type",   "Name",    "Exec",    "Path",      "Icon",       "URL",      "Terminal",
        "Hidden", "Comment", "TryExec", "NoDisplay", "OnlyShowIn", "NotShowIn"};
    bool seen[std::size(names)] = {};
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // The carriage return has to go before trim, which leaves it alone; otherwise "[Desktop
        // Entry]" in a file with CR LF line ends would not match its name.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trim(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header switches reading off, so the Name and Exec of an action group
            // do not overwrite or fill in those of the entry itself.
            inGroup = line == "[Desktop Entry]";
            entry.hasGroup = entry.hasGroup || inGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) {
            continue;
        }
        // Keys are compared whole, so a translated key such as Name[de] matches none of the names
        // and is skipped.
        const std::string_view key = trim(line.substr(0, equals));
        // A repeated key is an error in the file; the first one counts.
        for (std::size_t k = 0; k < std::size(names); ++k) {
            // The key is marked as seen even when its value is empty: after "Icon=" a later
            // "Icon=x" is ignored.
            if (key == names[k] && !seen[k]) {
                seen[k] = true;
                *fields[k] = unescapeValue(trim(line.substr(equals + 1)));
            }
        }
    }
    // Only the exact text "true" sets a flag; a missing key, "True" or "1" leaves it false.
    entry.terminal = terminal == "true";
    entry.hidden = hidden == "true";
    entry.noDisplay = noDisplay == "true";
    return entry;
}

// NotShowIn is decisive when it names one of the current desktops; otherwise an empty OnlyShowIn
// means shown everywhere. With the desktops "ubuntu:GNOME", an OnlyShowIn of "GNOME;Unity;"
// matches on the second name. With no current desktop the one name visited is empty and matches
// nothing, so an entry with OnlyShowIn is not shown.
bool shownIn(const DesktopEntry& entry, std::string_view currentDesktops) {
    // The names of a ";" list, blanks and empty items left out.
    const auto names = [](std::string_view list) {
        std::vector<std::string_view> out;
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t end = list.find(';', start);
            if (end == std::string_view::npos) {
                end = list.size();
            }
            if (const std::string_view name = trim(list.substr(start, end - start));
                !name.empty()) {
                out.push_back(name);
            }
            start = end + 1;
        }
        return out;
    };
    const auto named = [currentDesktops](const std::vector<std::string_view>& list) {
        bool found = false;
        forEachListEntry(
            currentDesktops,
            [&](std::string_view desktop) {
                found = found || std::any_of(list.begin(), list.end(), [&](std::string_view name) {
                            return equalsNoCase(name, desktop);
                        });
            },
            ':');
        return found;
    };
    const std::vector<std::string_view> only = names(entry.onlyShowIn);
    return !named(names(entry.notShowIn)) && (only.empty() || named(only));
}

// On success the command has at least one word, the program, and callers take words.front()
// without a check. `problem` may be null; otherwise it is written on every way out, with None on
// success, so a value from an earlier call does not linger.
std::optional<ExecCommand> expandExec(std::string_view exec, const ExecFields& fields,
                                      ExecProblem* problem) {
    ExecProblem found = ExecProblem::None;
    const auto fail = [&](ExecProblem why) -> std::optional<ExecCommand> {
        if (problem) {
            *problem = why;
        }
        return std::nullopt;
    };
    const std::optional<std::vector<ExecWord>> words = splitWords(exec);
    if (!words) {
        return fail(ExecProblem::UnclosedQuote);
    }
    if (words->empty()) {
        return fail(ExecProblem::NoProgram);
    }
    std::optional<std::string> program = programWord(words->front().text, found);
    if (!program) {
        return fail(found);
    }
    if (problem) {
        *problem = ExecProblem::None;
    }
    ExecCommand command;
    command.words.push_back(std::move(*program));
    bool filesTaken = false;
    // Starts after the program word, which programWord has handled by its own rules. filesTaken is
    // carried through all the words, so the files go to the first file code of the whole command.
    for (std::size_t i = 1; i < words->size(); ++i) {
        expandWord((*words)[i], fields, command, filesTaken, command.words);
    }
    return command;
}

// The name as given is tried before the name with an extension, in each folder. A program that
// already names a folder is checked just as it is written, and the path list is not used for it.
std::optional<std::string> findOnPath(std::string_view program, std::string_view pathList) {
    if (program.empty()) {
        return std::nullopt;
    }
    // On Windows a program named without its extension is any of PATHEXT's,
    // in their order, as the command interpreter takes it.
    const auto executable = [](const std::string& candidate) -> std::optional<std::string> {
        if (files::isExecutableFile(candidate)) {
            return candidate;
        }
        for (const std::string& extension : files::programExtensions()) {
            if (files::isExecutableFile(candidate + extension)) {
                return candidate + extension;
            }
        }
        return std::nullopt;
    };
    const bool inAFolder = std::any_of(program.begin(), program.end(), [](char c) {
        return path::isSeparator(c) || (!entriesHere && c == ':');
    });
    if (inAFolder) {
        return executable(std::string(program));
    }
    std::optional<std::string> found;
    forEachListEntry(pathList, [&](std::string_view folder) {
        // An empty entry would mean the current folder; a launcher should
        // not pick programs up from wherever it happens to be.
        if (found || folder.empty()) {
            return;
        }
        found = executable(path::join(folder, program));
    });
    return found;
}

// Gives the words to put in front of a command so that it runs in a terminal. The terminal named
// by the variable comes first, then x-terminal-emulator, then the table. A variable that is empty
// or names nothing executable falls through to the next choice.
std::optional<std::vector<std::string>> terminalCommand(std::string_view terminalVariable,
                                                        std::string_view pathList) {
    const auto optionOf = [](std::string_view program) {
        for (const KnownTerminal& known : knownTerminals) {
            if (path::fileName(program) == known.program) {
                return known.option;
            }
        }
        // A terminal that is not in the table is assumed to take -e. The comparison is by file
        // name, so /usr/bin/kitty is still known as kitty and gets no option.
        return std::string_view("-e");
    };
    if (const std::optional<std::string> chosen = findOnPath(terminalVariable, pathList)) {
        return terminalWords(*chosen, optionOf(*chosen));
    }
    if (const std::optional<std::string> debian = findOnPath("x-terminal-emulator", pathList)) {
        return terminalWords(*debian, "-e");
    }
    for (const KnownTerminal& known : knownTerminals) {
        if (const std::optional<std::string> found = findOnPath(known.program, pathList)) {
            return terminalWords(*found, known.option);
        }
    }
    return std::nullopt;
}

// The user's folder comes before the system ones, and this order carries meaning: forEachEntryFile
// keeps the first file of each id, so an entry of the user replaces a system one.
std::vector<std::string> applicationFolders(std::string_view dataHome, std::string_view home,
                                            std::string_view dataDirs) {
    std::vector<std::string> folders;
    // Relative paths are not valid in these variables and are skipped.
    if (!dataHome.empty() && dataHome.front() == '/') {
        folders.emplace_back(dataHome);
    } else if (!home.empty()) {
        folders.push_back(std::string(home) + "/.local/share");
    }
    // The default stands in only for an empty list. A list with nothing but relative paths adds no
    // folder.
    if (dataDirs.empty()) {
        dataDirs = defaultDataDirs;
    }
    forEachListEntry(dataDirs, [&](std::string_view folder) {
        if (!folder.empty() && folder.front() == '/') {
            folders.emplace_back(folder);
        }
    });
    // Slashes at the end are cut so that "/usr/share/" and "/usr/share" both give
    // "/usr/share/applications". The root keeps its one slash and so must not get a second.
    for (std::string& folder : folders) {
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

// The program is given as found on the path, with links not followed; the icon index, in contrast,
// compares real files.
std::optional<std::string> programOfEntry(std::string_view text, std::string_view pathList) {
    const DesktopEntry entry = parseDesktopEntry(text);
    if (!entry.isApplication()) {
        return std::nullopt;
    }
    const std::optional<ExecCommand> command = expandExec(entry.exec, {});
    if (!command) {
        return std::nullopt;
    }
    return findOnPath(command->words.front(), pathList);
}

void ProgramIcons::indexEntry(std::string_view text, std::string_view pathList, Index& index) {
    const DesktopEntry entry = parseDesktopEntry(text);
    if (entry.hidden || entry.icon.empty() || !entry.isApplication()) {
        return;
    }
    // Without a file or names to fill in, the words left are the ones the
    // entry always passes.
    const std::optional<ExecCommand> command = expandExec(entry.exec, {});
    if (!command) {
        return;
    }
    const std::optional<std::string> program = findOnPath(command->words.front(), pathList);
    if (!program) {
        return;
    }
    // The index is keyed by the real file, so that a program started through a link and one
    // started directly find the same icon.
    const std::string file = realFile(*program);
    if (file.empty()) {
        return;
    }
    // Field codes have already come to nothing here, so "app %U" counts as without arguments and
    // "app --new-window" as with them.
    const bool withArguments = command->words.size() > 1;
    const auto [known, added] = index.try_emplace(file, Icon{entry.icon, withArguments});
    // The first entry for a program keeps its place unless it passes arguments and a later one
    // does not, since the plain start stands better for the program itself. After "app
    // --new-window" with icon A, "app" with icon B takes over; a further "app" with icon C changes
    // nothing.
    if (!added && known->second.withArguments && !withArguments) {
        known->second = Icon{entry.icon, false};
    }
}

namespace {

// Calls visit(file, id) for each entry file of the folders (and their
// subfolders) that counts: the first of each desktop file id, in folder
// order, then by name within a folder.
template <typename Visit>
void forEachEntryFile(const std::vector<std::string>& folders, Visit visit) {
    // Shared by all the folders. An id is taken before the file is read, so an entry that is
    // hidden or unreadable still keeps later files of the same id from being visited.
    std::unordered_set<std::string> seenIds;
    for (const std::string& folder : folders) {
        std::vector<fs::path> entries;
        std::error_code error;
        // A folder that is missing or cannot be opened sets the error and adds nothing. An error
        // on the way ends the walk of that folder, but the entries found up to then are still
        // used.
        for (fs::recursive_directory_iterator
                 it(files::toPath(folder), fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error)) {
            // Kept apart from `error`, so that one file whose type cannot be told is passed over
            // without ending the walk.
            std::error_code typeError;
            if (it->path().extension() == ".desktop" && it->is_regular_file(typeError)) {
                entries.push_back(it->path());
            }
        }
        // Directory iteration has no set order; sorting makes the winner among equal ids, and the
        // first icon of a program, the same on each run.
        std::sort(entries.begin(), entries.end());
        for (const fs::path& file : entries) {
            // The desktop file id: the path below the folder, '/' made '-'.
            std::string id = files::pathText(file.lexically_relative(files::toPath(folder)));
            // For example, kde/foo.desktop below the folder has the id kde-foo.desktop.
            std::replace(id.begin(), id.end(), '/', '-');
            if (seenIds.insert(id).second) {
                visit(file, id);
            }
        }
    }
}

} // namespace

ProgramIcons::Index ProgramIcons::indexFolders(const std::vector<std::string>& folders,
                                               std::string_view pathList) {
    Index index;
    forEachEntryFile(folders, [&](const fs::path& file, const std::string&) {
        if (const std::optional<std::string> text =
                files::readAll(files::pathText(file), files::desktopEntryFileLimit)) {
            indexEntry(*text, pathList, index);
        }
    });
    return index;
}

// Sorts each entry one of three ways: listed, reported in `unlisted` with a reason, or left out
// silently. Silent omission is for entries that are not meant to show or whose program is not
// installed; a reason is given for files that cannot be read or understood.
InstalledApplications listApplications(const std::vector<std::string>& folders,
                                       std::string_view currentDesktops,
                                       std::string_view pathList) {
    InstalledApplications found;
    forEachEntryFile(folders, [&](const fs::path& path, const std::string& id) {
        const std::string file = files::pathText(path);
        std::error_code error;
        const std::optional<std::string> text =
            files::readAll(file, files::desktopEntryFileLimit, &error);
        if (!text) {
            found.unlisted.push_back({file, UnlistedEntry::Why::Unreadable, error.message()});
            return;
        }
        const DesktopEntry entry = parseDesktopEntry(*text);
        if (!entry.hasGroup || trim(entry.type).empty()) {
            found.unlisted.push_back({file, UnlistedEntry::Why::NotAnEntry, {}});
            return;
        }
        // Links, folders and the like are entries, not applications; an
        // entry Hidden in the user's folder is how a system one is removed.
        if (entry.type != "Application" || entry.hidden || entry.noDisplay ||
            !shownIn(entry, currentDesktops)) {
            return;
        }
        if (trim(entry.name).empty()) {
            found.unlisted.push_back({file, UnlistedEntry::Why::NoName, {}});
            return;
        }
        // Started over the session bus alone: nothing here can run it.
        if (trim(entry.exec).empty()) {
            return;
        }
        const std::optional<ExecCommand> command = expandExec(entry.exec, {});
        if (!command) {
            found.unlisted.push_back({file, UnlistedEntry::Why::BadExec, entry.exec});
            return;
        }
        // A TryExec that is present must be found as well as the program itself. Either one
        // missing is the normal state of a program that is not installed, so nothing is reported.
        if ((!trim(entry.tryExec).empty() && !findOnPath(trim(entry.tryExec), pathList)) ||
            !findOnPath(command->words.front(), pathList)) {
            return;
        }
        found.applications.push_back(
            {id, file, std::string(trim(entry.name)), entry.comment, entry.icon});
    });
    // Names are compared in lower case, and equal names are ordered by id. Ids are unique within
    // the list, so the order does not depend on the folders' order.
    std::stable_sort(found.applications.begin(), found.applications.end(),
                     [](const InstalledApplication& a, const InstalledApplication& b) {
                         const std::string left = toLowerAscii(a.name);
                         const std::string right = toLowerAscii(b.name);
                         return left != right ? left < right : a.id < b.id;
                     });
    return found;
}

std::optional<std::string> ProgramIcons::iconOf(std::string_view executable,
                                                const std::vector<std::string>& folders,
                                                std::string_view pathList) {
    // Resolved before the index is looked at, so a path that leads to no file does not cost a scan
    // of the folders.
    const std::string file = realFile(std::string(executable));
    if (file.empty()) {
        return std::nullopt;
    }
    // Building the index reads every entry file that counts, so it is kept for as long as the
    // folders and the path list stay the same. Both are part of the test because the path list
    // decides which file a program name stands for. The three members have to change together, or
    // an index would be taken for one built from other folders.
    if (!index_ || folders_ != folders || pathList_ != pathList) {
        index_ = indexFolders(folders, pathList);
        folders_ = folders;
        pathList_ = pathList;
    }
    const auto found = index_->find(file);
    if (found == index_->end()) {
        return std::nullopt;
    }
    return found->second.icon;
}

} // namespace tarvo::desktop
