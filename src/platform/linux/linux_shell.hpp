#pragma once

#include "platform/shell.hpp"

namespace tarvo {

// The desktop shell on Linux: programs start as child processes in their
// working folder, everything else goes to the desktop's opener. The helper
// tools (xdg-open, xdg-mime, the settings tools) are looked up on PATH at
// each call, as the user's session has them.
class LinuxShell final : public Shell {
public:
    std::optional<ResolvedLink> resolveLink(const std::string& linkFile) override;
    // The show command is not passed on: a new window's state is the window
    // manager's choice, and no portable request for it exists at start-up.
    int open(const std::string& target, const std::string& parameters, const std::string& directory,
             ShowCommand show) override;
    std::optional<std::string> findExecutable(const std::string& document) override;
    std::optional<std::string> specialFolder(SpecialFolder folder) override;
    bool showItem(const std::string& path) override;
    bool openShellFolder(ShellFolder folder) override;
    bool screenSaverAvailable() override;
    bool startScreenSaver() override;
};

} // namespace tarvo
