#pragma once

#include "config/configuration_manager.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"

namespace tarvo {

// The Configurations menu: create, save, back up, load, rename and delete a
// configuration, and the list of configurations to switch to.
CommandRows configurationCommands(CommandContext& c, ConfigurationManager& configurations);

} // namespace tarvo
