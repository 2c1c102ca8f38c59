#pragma once

#include "platform/shell.hpp"

namespace tarvo {

// The desktop shell on Linux: programs start as child processes in their
// working folder, everything else goes to the desktop's opener.
class LinuxShell final : public Shell {
public:
    std::optional<ResolvedLink> resolveLink(const std::string& linkFile) override;
    int open(const std::string& target, const std::string& parameters, const std::string& directory,
             ShowCommand show) override;
};

} // namespace tarvo
