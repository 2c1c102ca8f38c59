#pragma once

#include "platform/clock.hpp"

#include <string>
#include <string_view>

namespace tarvo {

// What the window of a raised alarm shows.
struct AlarmMessage {
    static constexpr std::string_view title = " TARVO Alarm Message";

    std::string message;
    // The time it went off: "Friday, December 18, 2026  09:30 AM".
    std::string dateLine;

    friend bool operator==(const AlarmMessage&, const AlarmMessage&) = default;
};

AlarmMessage alarmMessage(std::string message, const LocalTime& now);

// What F1 on a control of the alarm's window explains.
enum class AlarmMessageControl { Picture, DateLine, Message, Ok };
std::string_view alarmMessageHelp(AlarmMessageControl control);

} // namespace tarvo
