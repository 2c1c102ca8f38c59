#pragma once

// Reading of desktop entries (".desktop" files) and of the environment that
// says where they and the programs they run are, on the standard library
// alone so that its rules are tested without a desktop.

#include "platform/shell.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::desktop {

// The data folders searched after the data home when XDG_DATA_DIRS names none.
inline constexpr std::string_view defaultDataDirs = "/usr/local/share:/usr/share";

// The value of the environment variable `name`; `fallback` when it is not set
// or empty.
std::string environment(const char* name, std::string_view fallback = {});

// The PATH list programs are looked up in; /usr/local/bin:/usr/bin:/bin when
// PATH is not set or empty.
std::string programPathList();

// The keys of the [Desktop Entry] group the launcher uses, unescaped.
// Localized keys such as Name[de] are not read: the file's plain name is the
// one a button shows.
struct DesktopEntry {
    std::string type;
    std::string name;
    std::string exec;
    std::string path;
    std::string icon;
    std::string url;
    bool hidden = false;
};

DesktopEntry parseDesktopEntry(std::string_view text);

// The words of an Exec value with quoting undone and field codes dropped;
// nothing when the value is malformed (a quote left open).
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// Joins arguments into one string that the launcher's command splitter
// (blanks separate, double quotes group, three double quotes stand for one)
// takes apart into the same arguments. Empty arguments cannot survive that
// splitter and are left out.
std::string joinArguments(const std::vector<std::string>& arguments);

// The first executable regular file named program in the folders of a
// PATH-style list; nothing when none is.
std::optional<std::string> findOnPath(std::string_view program, std::string_view pathList);

// What an application entry launches: its program (looked up on the PATH
// list when it names no folder, and kept as written when not found, so the
// launch fails as a missing file does), its arguments, working folder, icon
// and name. Nothing for links, for entries of other types and for entries
// without a usable Exec.
std::optional<ResolvedLink> resolveEntry(std::string_view text, std::string_view pathList);

// The folders desktop entries of applications live in, the one that wins
// first: "applications" below the data home (`dataHome` when it is an
// absolute path, else `home`/.local/share), then below each folder of the
// `dataDirs` list (defaultDataDirs when the list is empty). Folders that are
// not absolute paths are left out.
std::vector<std::string> applicationFolders(std::string_view dataHome, std::string_view home,
                                            std::string_view dataDirs);

// The same for this process: XDG_DATA_HOME, HOME and XDG_DATA_DIRS.
std::vector<std::string> applicationFolders();

// The Icon value (a theme icon name or a file path) of the application entry
// in `folders` (and their subfolders) that runs `executable`: its Exec
// program, looked up on `pathList` when it names no folder, is the same file
// once links are followed. An entry that runs the program without arguments
// is preferred, then the first one in folder order; an entry hides the ones
// of the same desktop file id in later folders, and hidden entries and
// entries without an icon do not count. Nothing when no entry runs it.
// The folders are read once and their index kept; it is made again only
// when the folders or the PATH list differ from the last call's.
std::optional<std::string> iconOfProgram(std::string_view executable,
                                         const std::vector<std::string>& folders,
                                         std::string_view pathList);

} // namespace tarvo::desktop
