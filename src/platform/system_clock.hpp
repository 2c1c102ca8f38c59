#pragma once

#include "platform/clock.hpp"

namespace tarvo {

// The machine's local time.
class SystemClock final : public Clock {
public:
    LocalTime now() const override;
};

} // namespace tarvo
