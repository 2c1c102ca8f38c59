/*
 * Builds what the window of a raised alarm shows, the message with a formatted date line, and
 * holds the help text for each of its controls.
 */
#include "schedule/alarm_message.hpp"

#include "model/launch_schedule.hpp"
#include "model/text.hpp"

#include <array>

namespace tarvo {

AlarmMessage alarmMessage(std::string message, const LocalTime& now) {
    static constexpr std::array<const char*, 12> months = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    const int weekday = weekdayOf(now.year, now.month, now.day);
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM comes from the 24-hour value.
    const int hour12 = now.hour % 12 == 0 ? 12 : now.hour % 12;
    // A month outside 1 to 12 gives an empty name instead of reading past the table.
    const char* month =
        now.month >= 1 && now.month <= 12 ? months[static_cast<std::size_t>(now.month - 1)] : "";
    AlarmMessage shown;
    shown.message = std::move(message);
    shown.dateLine =
        formatText("%s, %s %02d, %d  %02d:%02d %s",
                   std::string(WeekdayNames[static_cast<std::size_t>(weekday)]).c_str(), month,
                   now.day, now.year, hour12, now.minute, now.hour < 12 ? "AM" : "PM");
    return shown;
}

std::string_view alarmMessageHelp(AlarmMessageControl control) {
    switch (control) {
    case AlarmMessageControl::Picture:
        return "The alarm's picture.";
    case AlarmMessageControl::DateLine:
        return "The date and time the alarm went off.";
    case AlarmMessageControl::Message:
        return "The message of the alarm, as it was set in Setup > Alarms. Click the window to "
               "scroll a long message with the keys.";
    // Ok leaves the switch for the text below it, which also answers a value that is none of the
    // listed controls.
    case AlarmMessageControl::Ok:
        break;
    }
    return "Closes the message. A one-time alarm is deleted once it has gone off; a recurring "
           "one goes off again at its next time.";
}

} // namespace tarvo
