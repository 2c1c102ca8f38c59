#pragma once

#include "platform/platform_services.hpp"

#include <memory>

namespace tarvo {

// The services of a Linux desktop, made in one place for the program's root.
class LinuxServices {
public:
    virtual ~LinuxServices() = default;
    virtual PlatformServices services() = 0;
};

// `withHelp` false: no help window (for tests that have no use for one).
std::unique_ptr<LinuxServices> makeLinuxServices(bool withHelp = true);

} // namespace tarvo
