#pragma once

#include "platform/help.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The program's own commands: help, About, the maker's site, Exit, and the
// quick help and tutorial still to come. `help` null: no help window.
CommandRows appCommands(CommandContext& c, Help* help);

} // namespace tarvo
