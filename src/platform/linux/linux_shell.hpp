#pragma once

#include "platform/shell.hpp"

namespace tarvo {

// The desktop shell on Linux: programs start as detached child processes in
// their working folder, documents, folders and addresses go to the desktop's
// opener. The helper tools (xdg-open, xdg-mime, the settings tools) are
// looked up on PATH at each call, as the user's session has them. The
// opener runs detached, so its failures go unseen: a document or folder
// whose type no program on the desktop takes is answered as such instead of
// being handed on.
//
// The show command is not passed on: a new window's state is the window
// manager's choice, and no portable request for it exists at start-up.
class LinuxShell final : public Shell {
public:
    OpenResult startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& directory, ShowCommand show) override;
    OpenResult openDocument(const std::string& path, ShowCommand show) override;
    OpenResult openAddress(const std::string& address) override;
    std::optional<std::string> findExecutable(const std::string& document) override;
    std::optional<std::string> specialFolder(SpecialFolder folder) override;
    std::optional<std::string> specialFolderPath(SpecialFolder folder) override;
    // Read from /proc/self/exe.
    std::optional<std::string> runningProgramFolder() override;
    OpenResult showItem(const std::string& path) override;
    bool openShellFolder(ShellFolder folder) override;
    std::optional<std::string> shellFolderTool(ShellFolder folder) override;
    // The entry `xdg-mime query default inode/directory` names.
    std::optional<std::string> fileManager() override;
    // Looked up in the application folders of XDG_DATA_HOME and XDG_DATA_DIRS.
    std::optional<std::string> installedEntry(std::string_view id) override;
    std::optional<std::string> entryRunning(std::string_view program) override;
    // For the desktops XDG_CURRENT_DESKTOP names, programs looked up on PATH.
    InstalledApplications installedApplications() override;
    bool screenSaverAvailable() override;
    OpenResult startScreenSaver() override;
    std::optional<std::string> removableMedium() override;
};

} // namespace tarvo
