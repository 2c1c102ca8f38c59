#pragma once

// Qt's own options, which QApplication takes from the command line itself:
// the program's command line skips them with their values. Plain data, so
// the start that hands its request over reads the line as the program does
// without loading Qt.

#include "app/remote_control.hpp"

namespace tarvo {

inline constexpr ToolkitOption qtOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"display", true},
    {"geometry", true},
    {"style", true},
    {"stylesheet", true},
    {"name", true},
    {"title", true},
    {"visual", true},
    {"reverse", false},
    {"widgetcount", false},
    {"qmljsdebugger", false},
    {"sync", false},
    {"nograb", false},
    {"dograb", false},
};

} // namespace tarvo
