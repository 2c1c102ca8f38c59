#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

#include <string>
#include <vector>

namespace tarvo {

// Set Icons (Setup > Buttons) and the button menu's Change Icon: both open
// the Select Icons dialog, with no button selected in it.
CommandRows iconChoiceCommands(CommandContext& c);

// Opens the Select Icons dialog on the current category.
void showSelectIcons(CommandContext& c);

} // namespace tarvo
