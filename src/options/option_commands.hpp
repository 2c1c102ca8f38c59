#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The options: the action sounds, and the menu bar's switches for auto-hide
// and the locked window position.
CommandRows optionCommands(CommandContext& c);

} // namespace tarvo
