/*
 * Ties the consolidate command to consolidateIcons; its lambda holds the context by reference, so
 * the context must outlive the rows.
 */
#include "icons/icon_commands.hpp"

#include "icons/consolidate.hpp"
#include "state/commands.hpp"

namespace tarvo {

CommandRows iconCommands(CommandContext& c) {
    CommandRows rows;
    rows.commands = {
        {.id = command::consolidateIcons,
         .run = [&c] { consolidateIcons(c.state(), c.services().ui); }},
    };
    return rows;
}

} // namespace tarvo
