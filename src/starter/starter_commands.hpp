#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The Setup menu's "Add Special Buttons" commands.
CommandRows starterCommands(CommandContext& c);

} // namespace tarvo
