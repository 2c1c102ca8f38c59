#pragma once

#include "model/ui.hpp"

#include <optional>
#include <string_view>

namespace tarvo {

// Which windowing the program asks Qt for, from the session's environment.
struct DisplayChoice {
    // The Qt platform to ask for; nothing keeps Qt's own choice.
    std::optional<std::string_view> platform;
    // Shown once after the start when the session cannot place windows.
    std::optional<Message> warning;
};

// `sessionType` is XDG_SESSION_TYPE, `display` is DISPLAY (set when X11 or
// XWayland is there), `requestedPlatform` is QT_QPA_PLATFORM.
DisplayChoice chooseDisplay(std::string_view sessionType, std::string_view display,
                            std::string_view requestedPlatform);

} // namespace tarvo
