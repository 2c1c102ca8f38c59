/*
 * Builds the command rows for adding special buttons and installed applications, each pairing a
 * command id with an action and a test of whether it is enabled. One row comes from each entry of
 * the special button table, so a new entry there gets its command without a change here. The
 * actions and tests hold the context by reference and read its state when called, so the context
 * must outlive the rows.
 */
#include "starter/starter_commands.hpp"

#include "starter/installed_applications_form.hpp"
#include "starter/special_buttons.hpp"
#include "state/commands.hpp"

namespace tarvo {

CommandRows starterCommands(CommandContext& c) {
    // Shared by the commands that add to the first empty slot; a negative search result means the
    // category is full.
    const auto canAdd = [&c](MenuPlace) {
        return c.noEditPending() && c.state().model.findEmptySlot(-1, 0, true) >= 0;
    };
    CommandRows rows;
    for (const SpecialButtonRow& row : specialButtonRows()) {
        // The button kind is copied into the action. Passing true makes a missing target show its
        // message, unlike in the add-all command.
        rows.commands.push_back(
            {.id = row.command,
             .run = [&c, which = row.which] { addSpecialButton(c, which, true); },
             .enabled = canAdd});
    }
    rows.commands.push_back({.id = command::addAllSpecialButtons,
                             .run = [&c] { addAllSpecialButtons(c); },
                             // The eight need eight empty slots.
                             .enabled =
                                 [&c](MenuPlace) {
                                     return c.state().model.buttonCount(-1) <=
                                            SLOTS_PER_CATEGORY - 8;
                                 }});
    rows.commands.push_back({.id = command::addInstalledApplications,
                             .run = [&c] { addInstalledApplications(c, -1); },
                             .enabled = canAdd});
    // Works on the slot the context menu was opened for, where the Setup command passes -1 instead
    // of a slot.
    rows.commands.push_back({.id = command::slotAddInstalledApplications,
                             .run = [&c] { addInstalledApplications(c, c.contextSlot()); },
                             .enabled =
                                 [&c](MenuPlace) {
                                     // The slot is range-checked before the model is asked about
                                     // it.
                                     const int slot = c.contextSlot();
                                     return c.noEditPending() && slot >= 0 &&
                                            slot < SLOTS_PER_CATEGORY &&
                                            c.state().model.isSlotEmpty(-1, slot);
                                 }});
    return rows;
}

} // namespace tarvo
