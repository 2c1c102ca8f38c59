#include "app/app_commands.hpp"

#include "app/about_form.hpp"
#include "app/startup.hpp"
#include "state/commands.hpp"

namespace tarvo {

CommandRows appCommands(CommandContext& c, Help* help) {
    CommandRows rows;
    rows.commands = {
        {.id = command::helpTopics,
         .run =
             [&c, help] {
                 if (help) {
                     c.skipNextActivation();
                     help->showContents();
                 }
             },
         .availableDuringLoad = true},
        {.id = command::about,
         .run =
             [&c] {
                 AboutForm form;
                 c.showForm(form);
             },
         .availableDuringLoad = true},
        {.id = command::website,
         .run = [&c] { openMakersSite(c.state(), c.services()); },
         .availableDuringLoad = true},
        {.id = command::exit, .run = [&c] { c.closeWindow(); }, .availableDuringLoad = true},

        // The Help menu's quick help and tutorial.
        {.id = command::quickHelpConfigurations,
         .run = [&c] { c.notBuiltYet("Quick Help: Configurations"); },
         .availableDuringLoad = true},
        {.id = command::quickHelpButtons,
         .run = [&c] { c.notBuiltYet("Quick Help: Create Buttons"); },
         .availableDuringLoad = true},
        {.id = command::quickHelpCategories,
         .run = [&c] { c.notBuiltYet("Quick Help: Change Categories"); },
         .availableDuringLoad = true},
        {.id = command::quickHelpTrayIcon,
         .run = [&c] { c.notBuiltYet("Quick Help: Taskbar Icon"); },
         .availableDuringLoad = true},
        // Enabled while the tutorial is not running, which is always until it exists.
        {.id = command::tutorial,
         .run = [&c] { c.notBuiltYet("Tutorial"); },
         .availableDuringLoad = true},
    };
    return rows;
}

} // namespace tarvo
