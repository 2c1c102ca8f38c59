#pragma once

#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/pending_edit.hpp"
#include "state/sounds.hpp"

#include <functional>

namespace tarvo {

// What the user does to the buttons of the current category from the grid
// and its two context menus: the two-click Move, Copy and Copy Icon, Delete,
// the shifts, Remove Gap, the popup text, Launch Maximized, the icon
// information and cancelling a scheduled launch.
//
// Each edit records its undo change, plays its action sound and leaves the
// configuration modified; the slots it changes are redrawn through the
// model's view events, and a change of the pending edit redisplays the
// category (its tips and the source's face), the menus and the caption.
// Slots are of the current category.
class ButtonEdits {
public:
    // `edit` is the pending two-click edit, owned by whoever owns the grid.
    ButtonEdits(AppState& state, const Services& services, ActionSounds& sounds, PendingEdit& edit);

    // Where the keyboard focus goes after a first click or a shift.
    std::function<void(int slot)> moveFocus;

    // A click on a slot while a two-click edit is armed: the click that
    // chooses the source, or the one that completes the edit on its
    // destination. Without an armed edit nothing happens here (the click
    // launches or adds).
    void buttonClick(int slot);
    // The "&Copy", "Copy &Icon" and "&Move" commands: the edit is armed and
    // the right-clicked button becomes its source.
    void startEdit(EditMode mode, int slot);
    // Esc, Home, a load: the pending edit ends without a change. False when
    // none was pending.
    bool cancelPending();

    // The button menu's edits, each on an occupied slot (false, with nothing
    // changed, otherwise or when the user declines).
    bool deleteButton(int slot);
    bool shiftRight(int slot);
    bool shiftLeft(int slot);
    bool editPopupText(int slot);
    bool toggleLaunchMaximized(int slot);
    void showIconInfo(int slot);
    // The cancel side of "Cancel &Scheduled Launch"; false for a button
    // without a schedule.
    bool cancelScheduledLaunch(int slot);
    // The empty-slot menu's edit, on an empty slot before the last button.
    bool removeGap(int slot);

private:
    void chooseSource(int slot);
    void completeCopy(int slot);
    void completeCopyIcon(int slot);
    void completeMove(int slot);
    // The source the first click chose is still in its slot.
    bool sourcePresent() const;
    // The completed edit, no longer pending.
    PendingEdit finishEdit();
    void editChanged();
    void focus(int slot);
    void play(std::string_view sound, bool asynchronous = true);
    MessageResult show(const Message& message);

    AppState& state_;
    const Services& services_;
    ActionSounds& sounds_;
    PendingEdit& edit_;
};

} // namespace tarvo
