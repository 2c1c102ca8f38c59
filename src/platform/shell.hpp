#pragma once

#include <optional>
#include <string>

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

// What a shortcut file points at, as the desktop understands it.
struct ResolvedLink {
    std::string displayName; // shown name of the shortcut, without extension
    std::string target;
    std::string arguments;
    std::string workingDirectory;
    std::string iconFile; // a file path, or an icon theme name
    int iconIndex = 0;
    ShowCommand showCommand = ShowCommand::Normal;
};

// The desktop shell: resolving shortcuts now; opening targets, special
// folders and the rest as the program grows.
class Shell {
public:
    virtual ~Shell() = default;

    // Resolves a shortcut file without any user interface; nothing when the
    // file is not a shortcut this desktop can read.
    virtual std::optional<ResolvedLink> resolveLink(const std::string& linkFile) = 0;

    // Starts a program, or opens a document, folder or address with the
    // desktop's application for it. Above 32 is success; otherwise one of
    // the open results below.
    virtual int open(const std::string& target, const std::string& parameters,
                     const std::string& directory, ShowCommand show) = 0;

    // The program that opens this existing document; nothing when none does.
    virtual std::optional<std::string> findExecutable(const std::string&) { return std::nullopt; }
    // A folder the desktop keeps; nothing when it has none.
    virtual std::optional<std::string> specialFolder(SpecialFolder) { return std::nullopt; }
    // Shows the item in the file manager, selected; false without one.
    virtual bool showItem(const std::string&) { return false; }
    // Opens the desktop's own tool for a shell folder without a path;
    // false when the machine has none.
    virtual bool openShellFolder(ShellFolder) { return false; }
    virtual bool screenSaverAvailable() { return false; }
    virtual bool startScreenSaver() { return false; }
};

// What an open call answers when it fails.
namespace openResult {
inline constexpr int fileNotFound = 2;
inline constexpr int pathNotFound = 3;
inline constexpr int notExecutable = 11;
inline constexpr int noAssociation = 31;
inline constexpr int started = 42;
} // namespace openResult

// A shell that resolves and opens nothing, for tools that only read
// configurations.
class NoShell final : public Shell {
public:
    std::optional<ResolvedLink> resolveLink(const std::string&) override { return std::nullopt; }
    int open(const std::string&, const std::string&, const std::string&, ShowCommand) override {
        return openResult::noAssociation;
    }
};

} // namespace tarvo
