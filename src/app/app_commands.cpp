/*
 * Builds the rows for the program's own commands. Each row ties a command id to a lambda that acts
 * through the context when the command is run, and all of them stay available during a load.
 */
#include "app/app_commands.hpp"

#include "app/about_form.hpp"
#include "app/startup.hpp"
#include "state/commands.hpp"

namespace tarvo {

// The lambdas keep `c` by reference and `help` as a plain pointer, so both must outlive the
// returned rows.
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
    };
    return rows;
}

} // namespace tarvo
