#pragma once

#include "state/command_context.hpp"
#include "state/command_row.hpp"

#include <string>

namespace tarvo {

// Opens the file backup dialog on `path`: it backs the path up at once and
// closes when done (a button's Backup, a file dropped on the rolled-up
// window).
void backUpPath(CommandContext& c, const std::string& path);

// The file backup utility: Open > File Backup Utility... and the button
// menu's Backup.
CommandRows backupCommands(CommandContext& c);

} // namespace tarvo
