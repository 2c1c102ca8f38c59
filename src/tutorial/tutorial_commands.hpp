#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

#include <functional>

namespace tarvo {

// Help > Tutorial... and the four Quick Help notes. The tutorial's window
// is modeless: the form lives with the rows, and its window is shown beside
// the main one (showForm returns at once), which `showMainWindow` brings
// back from its strip first.
CommandRows tutorialCommands(CommandContext& c, std::function<void()> showMainWindow);

} // namespace tarvo
