#pragma once

#include <optional>
#include <string>

namespace tarvo {

// How a launched program's window should open.
enum class ShowCommand { Normal, Minimized, Maximized };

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
