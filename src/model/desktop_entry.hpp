#pragma once

// Desktop entries (".desktop" files): how a Linux desktop installs programs.
// A button keeps the entry as its target; this reads the entry, says what
// launching it runs, and finds the environment's folders and programs it
// needs for that.

#include "platform/shell.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvo::desktop {

// Desktop entries are the Linux desktop's: on Windows a ".desktop" file is a
// document like any other, and nothing of their rules (their escapes, Exec,
// the data folders) is applied to its paths.
inline constexpr bool entriesHere =
#if defined(_WIN32)
    false;
#else
    true;
#endif

// What separates the folders of a PATH-style list: ';' on Windows, where a
// folder begins with a drive's colon.
inline constexpr char listSeparator =
#if defined(_WIN32)
    ';';
#else
    ':';
#endif

// The data folders searched after the data home when XDG_DATA_DIRS names none.
inline constexpr std::string_view defaultDataDirs = "/usr/local/share:/usr/share";

// The value of the environment variable `name`; `fallback` when it is not set
// or empty.
std::string environment(const char* name, std::string_view fallback = {});

// The PATH list programs are looked up in; /usr/local/bin:/usr/bin:/bin when
// PATH is not set or empty (on Linux; Windows always sets it).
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
    std::string comment;
    std::string tryExec;
    // The desktops it is meant for, or not meant for: names separated by ";".
    std::string onlyShowIn;
    std::string notShowIn;
    bool terminal = false;
    bool hidden = false;
    bool noDisplay = false;
    // The file has a [Desktop Entry] group.
    bool hasGroup = false;

    // No Type is taken for an application, as the entries of old programs
    // were written.
    bool isApplication() const { return type.empty() || type == "Application"; }
    bool isLink() const { return type == "Link"; }
};

DesktopEntry parseDesktopEntry(std::string_view text);

// Whether the entry is meant for a session of these desktops (the
// colon-separated XDG_CURRENT_DESKTOP, "ubuntu:GNOME"): none of them in its
// NotShowIn, and, when it has an OnlyShowIn, one of them there. Names
// compare without regard to case.
bool shownIn(const DesktopEntry& entry, std::string_view currentDesktops);

// What the field codes of an Exec value stand for at one launch.
struct ExecFields {
    // %f and %u take the first file, %F and %U every one, each an argument
    // of its own; local files go as paths, which is what %u allows.
    std::vector<std::string> files;
    std::string icon;     // %i: "--icon" and the Icon value, nothing when empty
    std::string name;     // %c
    std::string location; // %k: where the entry file is
};

// An Exec value as the program to run and its arguments.
struct ExecCommand {
    std::vector<std::string> words; // the program first
    bool hasFileCode = false;       // a %f, %F, %u or %U was there to take files
};

// Takes an Exec value apart and expands its field codes:
// - blanks outside double quotes separate the words; inside them a backslash
//   makes the next double quote, backquote, dollar or backslash a plain
//   character; text next to a quoted part joins its word;
// - %% is a percent sign; %f %F %u %U %i %c %k are replaced as ExecFields
//   says; only the first of the file codes takes the files, later ones are
//   dropped, as the deprecated codes %d %D %n %N %v %m and unknown ones are;
// - a word whose codes all expand to nothing gives no argument, while a
//   quoted empty word ("") stays an empty argument;
// - %i makes two arguments only as a word of its own; inside a word it is
//   dropped, as %F and %U there take the first file only.
// The program word takes no field code but %%. Nothing when the value gives
// no program: empty, a quote left open, or a program word that is empty or
// holds a field code; `problem`, when given, then says which.
enum class ExecProblem {
    None,
    NoProgram,        // empty, or an empty program word
    UnclosedQuote,    // a double quote opened and never closed
    FieldCodeProgram, // the program word holds a field code such as %f
};
std::optional<ExecCommand> expandExec(std::string_view exec, const ExecFields& fields,
                                      ExecProblem* problem = nullptr);

// The first executable regular file named program in the folders of a
// PATH-style list (a program with a slash is taken as it is, when it is
// one); nothing when none is.
std::optional<std::string> findOnPath(std::string_view program, std::string_view pathList);

// The terminal emulator a Terminal=true entry runs in: the program and the
// words that go before the command it is to run. The program named by the
// TERMINAL variable (`terminalVariable`) when it is found, then
// x-terminal-emulator, then the first found of a few well-known terminals,
// each with the option that takes a program and its arguments as separate
// words ("-e" for most). Nothing when no terminal is found.
std::optional<std::vector<std::string>> terminalCommand(std::string_view terminalVariable,
                                                        std::string_view pathList);

// The folders desktop entries of applications live in, the one that wins
// first: "applications" below the data home (`dataHome` when it is an
// absolute path, else `home`/.local/share), then below each folder of the
// `dataDirs` list (defaultDataDirs when the list is empty). Folders that are
// not absolute paths are left out.
std::vector<std::string> applicationFolders(std::string_view dataHome, std::string_view home,
                                            std::string_view dataDirs);

// The same for this process: XDG_DATA_HOME, HOME and XDG_DATA_DIRS.
std::vector<std::string> applicationFolders();

// The applications the entries in `folders` (and their subfolders) offer a
// session of `currentDesktops`, as the desktop's menus list them: of the
// entries of one desktop file id only the one in the first folder counts;
// entries of Type=Application only, and not those Hidden, NoDisplay, meant
// for other desktops, without an Exec, or whose TryExec or Exec program is
// not on `pathList`. Sorted by name without regard to case. An entry file
// that cannot be read, or does not make an application of its Type
// Application, is among the unlisted ones, with the reason.
InstalledApplications listApplications(const std::vector<std::string>& folders,
                                       std::string_view currentDesktops, std::string_view pathList);

// The program an application entry's Exec runs, looked up on the PATH list;
// nothing for other entries, unusable Exec values and programs not found.
std::optional<std::string> programOfEntry(std::string_view text, std::string_view pathList);

// The icons of the programs application entries run. The folders are read
// at the first question and their index kept; it is made again only when
// asked with other folders or another PATH list.
class ProgramIcons {
public:
    // The Icon value (a theme icon name or a file path) of the application
    // entry in `folders` (and their subfolders) that runs `executable`: its
    // Exec program, looked up on `pathList` when it names no folder, is the
    // same file once links are followed. An entry that runs the program
    // without arguments is preferred, then the first one in folder order; an
    // entry hides the ones of the same desktop file id in later folders, and
    // hidden entries and entries without an icon do not count. Nothing when
    // no entry runs it.
    std::optional<std::string> iconOf(std::string_view executable,
                                      const std::vector<std::string>& folders,
                                      std::string_view pathList);

private:
    struct Icon {
        std::string icon;
        bool withArguments = false;
    };
    // Program file -> the icon of the entry that runs it.
    using Index = std::unordered_map<std::string, Icon>;

    static void indexEntry(std::string_view text, std::string_view pathList, Index& index);
    static Index indexFolders(const std::vector<std::string>& folders, std::string_view pathList);

    std::optional<Index> index_;
    std::vector<std::string> folders_;
    std::string pathList_;
};

} // namespace tarvo::desktop
