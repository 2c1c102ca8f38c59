#pragma once

#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/form.hpp"
#include "state/menu_items.hpp"
#include "state/pending_edit.hpp"

#include <string_view>

namespace tarvo {

class ActionSounds;

// What the commands' rows work on: the program's state, the services, the
// sounds, the window and the slot a button menu opened on. The controller
// implements it; a feature's rows get their feature's objects besides.
class CommandContext {
public:
    virtual AppState& state() = 0;
    virtual const AppState& state() const = 0;
    virtual const Services& services() const = 0;
    virtual ActionSounds& sounds() = 0;
    // The edit armed by Copy, Move or Copy Icon, if any.
    virtual const PendingEdit& pendingEdit() const = 0;

    // The slot the button and empty-slot menus' commands act on.
    virtual int contextSlot() const = 0;
    virtual void setContextSlot(int slot) = 0;
    // The button on it in the current category, or null.
    const LaunchButton* contextButton() const { return state().model.buttonAt(-1, contextSlot()); }

    // Shows the form's dialog modal over the main window (`modalDialogOpen`
    // set while it is up); false when the window has none for it.
    virtual bool showForm(Form& form) = 0;
    virtual void closeWindow() = 0;
    // Makes the category current and shows it; -1 shows the current one again.
    virtual bool showCategory(int index) = 0;
    // Lays the grid out again by the current settings.
    virtual void layoutGrid() = 0;
    // Re-fits the grid's rows when an edit moved the last button.
    virtual void refitGrid() = 0;
    // Gives the menu bar what changed in what it shows.
    virtual void rebuildMenus() = 0;
    // The next activation change comes from a window of the program's own.
    virtual void skipNextActivation() = 0;
    // Runs another command's handler, as a step of this one.
    virtual void runCommand(int id) = 0;

    // The commands that launch or edit buttons wait while a two-click edit
    // is pending.
    bool noEditPending() const { return !pendingEdit().active(); }

    // The button the button menu opened on: the two slot menus open only
    // while no edit is pending.
    const LaunchButton* menuButton() const { return noEditPending() ? contextButton() : nullptr; }

    virtual ~CommandContext() = default;
};

} // namespace tarvo
