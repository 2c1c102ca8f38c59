#pragma once

#include "categories/category_commands.hpp"
#include "categories/favorites_commands.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"
#include "view/launching.hpp"

#include <functional>

namespace tarvo {

// The Categories menu, the lists of categories to show, the menu bar's
// category pictures and the favorites. `save` saves the configuration (the
// Organize Favorites dialog saves before it writes the favorites).
CommandRows categoryRows(CommandContext& c, CategoryCommands& categories,
                         FavoritesCommands& favorites, Launcher& launcher,
                         std::function<bool()> save);

// The next or previous category (`step` +1 or -1, round the end), with its sound.
void stepCategory(CommandContext& c, int step);

} // namespace tarvo
