#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"
#include "view/launching.hpp"

namespace tarvo {

// The commands that open something: the web browser, the e-mail utility,
// the screen saver, the system folders, the removable medium and the
// right-clicked button's file in its folder.
CommandRows launchCommands(CommandContext& c, Launcher& launcher);

} // namespace tarvo
