#pragma once

#include "edit/adding.hpp"
#include "edit/button_edits.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"
#include "view/launching.hpp"

namespace tarvo {

// The commands that add, change and undo buttons: the Setup menu's adds,
// the undo commands, the button menu and the empty-slot menu.
CommandRows editCommands(CommandContext& c, ButtonEdits& edits, ButtonAdding& adding,
                         Launcher& launcher);

// The add commands, at a slot or (-1) at the first empty one; then the
// Button Text dialog for the one new button.
enum class AddBy { Files, Folder, Address };
void addButtons(CommandContext& c, ButtonAdding& adding, AddBy by, int slot);
// One button was added at `slot` (by a command, a drop or a folder's
// files): the grid is fitted to it and, when buttons show text, the Button
// Text dialog opens on it.
void afterAdding(CommandContext& c, int slot);

} // namespace tarvo
