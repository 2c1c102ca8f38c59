/*
 * A table test of how the session type, the X11 display and a platform the user already asked for
 * lead to the platform to use and to a warning.
 */
#include "app/display_session.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(DisplaySession, AsksForX11WhereWaylandHasIt) {
    struct Case {
        const char* session;
        const char* display;
        const char* requested;
        // Empty where chooseDisplay is expected to name no platform.
        std::optional<std::string_view> platform;
        bool warned;
    } cases[] = {
        {"x11", ":0", "", std::nullopt, false},
        {"", "", "", std::nullopt, false},
        {"wayland", ":0", "", "xcb", false},
        {"Wayland", ":1", "", "xcb", false},
        {"wayland", "", "", std::nullopt, true},
        {"wayland", ":0", "wayland", std::nullopt, false}, // the user's choice stands
        {"wayland", "", "offscreen", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const DisplayChoice choice = chooseDisplay(c.session, c.display, c.requested);
        EXPECT_EQ(choice.platform, c.platform) << c.session << "/" << c.display;
        EXPECT_EQ(choice.warning.has_value(), c.warned) << c.session << "/" << c.display;
    }
    // The arguments are those of the row that expects a warning, so one is there to read the
    // caption from.
    EXPECT_EQ(chooseDisplay("wayland", "", "").warning->caption, "Window Placement Not Available");
}

} // namespace
} // namespace tarvo
