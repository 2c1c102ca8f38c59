#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// How a launched program's window should open.
enum class ShowCommand { Normal, Minimized, Maximized };

enum class SpecialFolder {
    StartMenu,          // the user's applications folder
    Programs,           // the same, for "Start Menu/Programs"
    StartUp,            // the user's autostart folder
    SystemApplications, // the machine's applications folder
    SystemPrograms,     // the machine's programs folder
};

// Shell folders that have no file-system path.
enum class ShellFolder { ControlPanel, DialUpNetworking, Printers };

// What an open call answers: the failure, each with its own text for the
// user, and the fact that says why when the shell knows one.
struct OpenResult {
    enum class Code {
        Started,
        FileNotFound,  // "Unable to Find the File:"
        PathNotFound,  // "Unable to Find the Path:"
        NotExecutable, // "Invalid ".exe" Format for File:"
        // "Unable to Open the File:" for the rest, with the reason:
        NoAssociation, // no program on this desktop opens it; detail: its type
        NoOpener,      // the desktop's opener is not installed; detail: its name
        OpenerFailed,  // the desktop's opener would not start; detail: its name
        NoTool,        // a desktop tool it needs is not installed; detail: its name
        ToolFailed,    // the desktop's tool ran and failed; detail: its name
    };
    using enum Code;

    OpenResult(Code result = Started, std::string fact = {})
        : code(result), detail(std::move(fact)) {}

    Code code;
    // A MIME type or a program name, never a text for the user.
    std::string detail;

    friend bool operator==(const OpenResult& result, Code code) { return result.code == code; }
    bool operator==(const OpenResult&) const = default;
};

// An Internet address as the shell takes one: with "://" after its scheme,
// or a mail address ("mailto:").
inline bool isInternetAddress(std::string_view text) {
    return text.find("://") != std::string_view::npos || text.rfind("mailto:", 0) == 0;
}

// An application the desktop has installed: its entry file and what the
// desktop's menus show of it.
struct InstalledApplication {
    std::string id;        // the desktop file id, "org.example.App.desktop"
    std::string entryFile; // the ".desktop" file
    std::string name;      // its Name
    std::string comment;   // its Comment
    std::string icon;      // its Icon: a theme icon name or a file
    bool operator==(const InstalledApplication&) const = default;
};

// An entry file that should name an application but could not be used, and why.
struct UnlistedEntry {
    enum class Why {
        Unreadable, // the file could not be read; detail: the system's reason
        NotAnEntry, // no [Desktop Entry] group with a Type
        NoName,     // an application without a Name
        BadExec,    // an Exec that names no program (a quote left open, ...)
    };
    std::string entryFile;
    Why why = Why::Unreadable;
    std::string detail;
    bool operator==(const UnlistedEntry&) const = default;
};

// The applications the desktop's menus offer, by name, and the entries
// that could not be used.
struct InstalledApplications {
    std::vector<InstalledApplication> applications;
    std::vector<UnlistedEntry> unlisted;
};

// The desktop shell: starting programs, opening documents, folders and
// addresses, and the desktop's folders and tools. The caller says what it
// opens; the shell does not look at the target to find out.
class Shell {
public:
    virtual ~Shell() = default;

    // Starts `program` (a path) as a process of its own with these
    // arguments, never through a command interpreter, in `directory` (the
    // caller's own folder when empty).
    virtual OpenResult startProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& directory, ShowCommand show) = 0;
    // Opens an existing document or folder with the desktop's application
    // for it.
    virtual OpenResult openDocument(const std::string& path, ShowCommand show) = 0;
    // Opens an Internet address with the desktop's application for it.
    virtual OpenResult openAddress(const std::string& address) = 0;

    // The program that opens this existing document; nothing when none does.
    virtual std::optional<std::string> findExecutable(const std::string&) { return std::nullopt; }
    // A folder the desktop keeps; nothing when it has none.
    virtual std::optional<std::string> specialFolder(SpecialFolder) { return std::nullopt; }
    // Where the desktop keeps that folder, whether it exists yet or not, for
    // a caller that makes it; nothing when the desktop cannot name it.
    virtual std::optional<std::string> specialFolderPath(SpecialFolder folder) {
        return specialFolder(folder);
    }
    // The folder of the running program's own file; nothing when the system
    // cannot tell.
    virtual std::optional<std::string> runningProgramFolder() { return std::nullopt; }
    // Shows the item in the file manager, selected, or opens its folder
    // where no file manager takes the request.
    virtual OpenResult showItem(const std::string&) { return OpenResult::NoAssociation; }
    // Opens the desktop's own tool for a shell folder without a path;
    // false when the machine has none.
    virtual bool openShellFolder(ShellFolder) { return false; }
    // The program openShellFolder starts for it; nothing when the machine
    // has no tool for it.
    virtual std::optional<std::string> shellFolderTool(ShellFolder) { return std::nullopt; }
    // The program of the desktop's file manager: the application folders
    // open with. Nothing when the desktop names none that is installed.
    virtual std::optional<std::string> fileManager() { return std::nullopt; }
    // The installed application entry (".desktop" file) of a desktop file
    // id ("org.example.App.desktop"), when its program is installed too;
    // hidden entries do not count.
    virtual std::optional<std::string> installedEntry(std::string_view) { return std::nullopt; }
    // The applications installed for the user and the system, as the
    // desktop's menus list them: the user's entry first, hiding the system's
    // of the same desktop file id; entries hidden, kept off the menus or
    // meant for other desktops left out.
    virtual InstalledApplications installedApplications() { return {}; }
    // The installed application entry that runs this program, which is
    // looked up on PATH; nothing when the program or such an entry is missing.
    virtual std::optional<std::string> entryRunning(std::string_view) { return std::nullopt; }
    virtual bool screenSaverAvailable() { return false; }
    // The folder of the removable medium mounted now (the first one, when
    // several are); nothing when none is.
    virtual std::optional<std::string> removableMedium() { return std::nullopt; }
    virtual OpenResult startScreenSaver() { return OpenResult::NoAssociation; }
};

// A shell that opens nothing, for tools that only read configurations.
class NoShell final : public Shell {
public:
    OpenResult startProgram(const std::string&, const std::vector<std::string>&, const std::string&,
                            ShowCommand) override {
        return OpenResult::NoAssociation;
    }
    OpenResult openDocument(const std::string&, ShowCommand) override {
        return OpenResult::NoAssociation;
    }
    OpenResult openAddress(const std::string&) override { return OpenResult::NoAssociation; }
};

} // namespace tarvo
