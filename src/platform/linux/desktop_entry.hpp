#pragma once

// Reading of desktop entries (".desktop" files), on the standard library
// alone so that its rules are tested without a desktop.

#include "platform/shell.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::desktop {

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

} // namespace tarvo::desktop
