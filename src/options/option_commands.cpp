/*
 * Builds the command rows that open the sounds dialog and flip the auto-hide and lock switches.
 * The functions in the rows keep a reference to the context, so it must outlive them. Both
 * switches share one helper, which flips whatever value it finds; a caller that wants a given
 * state must compare first.
 */
#include "options/option_commands.hpp"

#include "options/default_sounds_form.hpp"
#include "state/commands.hpp"

namespace tarvo {

namespace {

void flipWindowSwitch(CommandContext& c, bool& on) {
    // Not a change of the configuration: saving compares the switch with
    // its value at the last save or load.
    const LaunchModel::Unmarked unmarked(c.state().model);
    c.sounds().playActionSound(buttonClickSoundName);
    on = !on;
    // Comes after the flip, so that the rebuilt menus can show the new state.
    c.rebuildMenus();
}

} // namespace

CommandRows optionCommands(CommandContext& c) {
    CommandRows rows;
    rows.commands = {
        {.id = command::actionSounds,
         .run =
             [&c] {
                 // The program folder stands in when the shell knows no such system folder.
                 DefaultSoundsForm form(c.state(), c.sounds(), c.services().ui,
                                        c.services()
                                            .shell.specialFolder(SpecialFolder::SystemApplications)
                                            .value_or(c.state().programFolder));
                 c.showForm(form);
             }},
        {.id = command::autoHidePicture,
         .run = [&c] { flipWindowSwitch(c, c.state().settings.AutoHide); }},
        {.id = command::lockPicture,
         .run = [&c] { flipWindowSwitch(c, c.state().settings.LockWindowPosition); }},
    };
    return rows;
}

} // namespace tarvo
