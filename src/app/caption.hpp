#pragma once

#include "platform/clock.hpp"
#include "state/app_state.hpp"
#include "view/button_face.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The file whose presence leaves only the date and time in the caption.
inline constexpr std::string_view specialCaptionFile = "Wexa's Special Tarvo Caption.txt";

// The format of the caption's date and time; -1 for a part takes its setting.
std::string dateTimeFormat(const AppSettings& settings, int weekday = -1, int date = -1,
                           int time = -1);
// A local time in a strftime-style format (%A %a %B %b %d %m %y %Y %H %I %M %p %%),
// with English names whatever the machine's language.
std::string formatTime(const LocalTime& time, std::string_view format);
std::string dateTimeText(const AppSettings& settings, const LocalTime& now, int weekday = -1,
                         int date = -1, int time = -1);

// What the caption depends on beside the state.
struct CaptionInputs {
    LocalTime now;
    int categoriesRead = 0; // while loading
    PendingEdit edit;
    bool specialCaptionFilePresent = false;
};

// The caption of the main window; nothing when it should stay as it is.
std::optional<std::string> captionText(const AppState& state, const CaptionInputs& inputs);

} // namespace tarvo
