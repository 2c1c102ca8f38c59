#pragma once

#include "platform/clock.hpp"

#include <ctime>

namespace tarvo {

// The machine's local time.
class SystemClock final : public Clock {
public:
    LocalTime now() const override;
    // The wall clock of the machine's time zone at that instant.
    static LocalTime localTimeAt(std::time_t instant);
};

} // namespace tarvo
