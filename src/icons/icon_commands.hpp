#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The icon commands of the Setup menu.
CommandRows iconCommands(CommandContext& c);

} // namespace tarvo
