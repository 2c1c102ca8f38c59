#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The Setup menu's "Add Special Buttons" commands, and "Add Installed
// Applications" there and in the empty-slot menu.
CommandRows starterCommands(CommandContext& c);

} // namespace tarvo
