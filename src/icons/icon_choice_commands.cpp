#include "icons/icon_choice_commands.hpp"

#include "icons/icon_theme.hpp"
#include "icons/select_icons_form.hpp"
#include "state/commands.hpp"

namespace tarvo {

void showSelectIcons(CommandContext& c) {
    // The dialog names the desktop's theme (the window system knows it);
    // where themes live is the environment's.
    SelectIconsForm form(c, {}, icons::iconThemeFolders());
    c.showForm(form);
}

CommandRows iconChoiceCommands(CommandContext& c) {
    CommandRows rows;
    rows.commands = {
        {.id = command::setIcons,
         .run = [&c] { showSelectIcons(c); },
         .enabled =
             [&c](MenuPlace) { return c.noEditPending() && c.state().model.buttonCount(-1) > 0; }},
        // On a button that shows an icon of its own choosing.
        {.id = command::buttonChangeIcon,
         .run = [&c] { showSelectIcons(c); },
         .enabled =
             [&c](MenuPlace) {
                 const LaunchButton* b = c.menuButton();
                 return b && !(b->icon().kind == IconSource::Kind::BuiltIn &&
                               b->icon().builtIn == BuiltInIcon::DefaultButton);
             }},
    };
    return rows;
}

} // namespace tarvo
