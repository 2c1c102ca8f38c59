/*
 * Turns the machine's current time, or a given instant, into local calendar fields.
 */
#include "platform/system_clock.hpp"

#include <ctime>

namespace tarvo {

LocalTime SystemClock::now() const {
    return localTimeAt(std::time(nullptr));
}

LocalTime SystemClock::localTimeAt(std::time_t t) {
    std::tm parts{};
#if defined(_WIN32)
    localtime_s(&parts, &t);
#else
    localtime_r(&t, &parts);
#endif
    // tm counts years from 1900 and months from 0.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

} // namespace tarvo
