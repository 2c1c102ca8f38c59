#pragma once

#include "model/services.hpp"

#include <memory>

namespace tarvo {

// The services of a Linux desktop, made in one place for the program's root.
class LinuxServices {
public:
    virtual ~LinuxServices() = default;
    // The bundle the core works through, with the windows' boxes (`ui`).
    virtual Services services(Ui& ui) = 0;
};

// `withHelp` false: no help window (for tests that have no use for one).
// With a clock, the services read the time from it (which then outlives
// them) instead of the system's.
std::unique_ptr<LinuxServices> makeLinuxServices(bool withHelp = true,
                                                 const Clock* clock = nullptr);

} // namespace tarvo
