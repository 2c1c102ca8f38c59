/*
 * Decides from three session values which Qt platform to ask for, and hands back a platform name,
 * a warning or neither, changing nothing itself.
 */
#include "app/display_session.hpp"

#include "model/text.hpp"

namespace tarvo {

namespace {
constexpr std::string_view noPlacementText =
    "This desktop session uses Wayland without X11 support, which does not let a program "
    "place its own windows.\r\n\r\n"
    "TARVO runs, but docking to a screen edge, the locked position, rolling the window up "
    "where it stands and staying on top may not work. Install XWayland for all of them.";
constexpr std::string_view noPlacementCaption = "Window Placement Not Available";
} // namespace

DisplayChoice chooseDisplay(std::string_view sessionType, std::string_view display,
                            std::string_view requestedPlatform) {
    DisplayChoice choice;
    // The user's own choice of platform stands.
    if (!requestedPlatform.empty() || !equalsNoCase(sessionType, "wayland")) {
        return choice;
    }
    // Placement, docking and top-most need an X11 window manager: XWayland.
    if (!display.empty()) {
        // A DISPLAY of ":0", or other non-empty text, is enough; no connection is tried here. The
        // view stays valid because it points to a string literal.
        choice.platform = "xcb";
        return choice;
    }
    // Reached only under Wayland with no DISPLAY and no requested platform. The platform stays
    // unset, so Qt still starts with its own choice.
    choice.warning = Message{std::string(noPlacementText), std::string(noPlacementCaption),
                             MessageButtons::Ok, MessageIcon::Exclamation};
    return choice;
}

} // namespace tarvo
