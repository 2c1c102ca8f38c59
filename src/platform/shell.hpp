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
};

// A shell that resolves nothing, for tools that only read configurations.
class NoShell final : public Shell {
public:
    std::optional<ResolvedLink> resolveLink(const std::string&) override { return std::nullopt; }
};

} // namespace tarvo
