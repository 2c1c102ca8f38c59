#include "app/configuration_commands.hpp"

#include "model/text.hpp"
#include "state/commands.hpp"

#include <optional>
#include <string>

namespace tarvo {

CommandRows configurationCommands(CommandContext& c, ConfigurationManager& configurations) {
    ConfigurationManager& m = configurations;
    // The window and tray menus' copy: no configuration command while an
    // edit is pending; Load and Delete want another configuration.
    auto noEdit = [&c] { return c.noEditPending(); };
    auto another = [&c, &m] { return c.noEditPending() && m.configurationCount() > 1; };
    CommandRows rows;
    rows.commands = {
        {.id = command::configurationCreate,
         .run = [&m] { m.createConfiguration(); },
         .enabledInCopy = noEdit},
        {.id = command::configurationSave,
         .run = [&m] { m.saveConfiguration(); },
         .enabled = [&m](MenuPlace) { return m.canSave(); },
         // The window switches alone do not count here.
         .enabledInCopy = [&c] { return c.state().model.modified(); }},
        {.id = command::configurationSaveAs,
         .run = [&m] { m.saveConfigurationAs({}); },
         .enabledInCopy = noEdit},
        {.id = command::configurationBackup,
         .run = [&m] { m.backupConfiguration(); },
         .enabledInCopy = noEdit},
        {.id = command::configurationLoad,
         .run = [&m] { m.loadConfigurationDialog(); },
         .enabledInCopy = another},
        {.id = command::configurationRename,
         .run = [&m] { m.renameConfigurationDialog(); },
         .enabledInCopy = noEdit},
        {.id = command::configurationDelete,
         .run = [&m] { m.deleteConfigurationDialog(); },
         .enabled = [&m](MenuPlace) { return m.configurationCount() > 1; },
         .enabledInCopy = another},
    };
    rows.ranges = {
        {command::firstConfiguration, command::endConfigurations,
         [&c, &m](int id) {
             const std::optional<std::string> name =
                 configurationForCommand(m.configurationNames(), id);
             if (name && !equalsNoCase(*name, c.state().currentConfigurationName)) {
                 m.switchToConfiguration(*name);
             }
         },
         [&c, &m](int id) {
             const std::optional<std::string> name =
                 configurationForCommand(m.configurationNames(), id);
             return name && equalsNoCase(*name, c.state().currentConfigurationName);
         }},
    };
    return rows;
}

} // namespace tarvo
