#pragma once

#include "platform/clock.hpp"
#include "state/app_state.hpp"

#include <memory>

namespace tarvo {

// The slot primitives every edit of buttons is made of. Each records its
// undo step (while recording is on) and redraws the slots it changes in the
// category shown; none shows a message. Category -1 is the current one.
// The steps go to the newest change of the log, so an edit begins its
// change (beginChange) before it calls them.
//
// A button that moves or is replaced stays the user's button: it is put in
// its new place as an exact duplicate, with its creation date, launch
// count and schedule. Only the user's own Copy makes a new button.

// Empties the slot: the button leaves with its schedule and download
// notes ("Delete Button", keeping a duplicate). Nothing for an empty slot.
void removeButton(AppState& state, int category, int slot);

// Puts the source button, as it is, also in the empty destination
// ("Copy Button"). Null, with nothing changed, when the source is empty or
// the destination occupied.
LaunchButton* placeCopy(AppState& state, int destCategory, int destSlot, int srcCategory,
                        int srcSlot, bool redraw = true);
// The user's Copy: a new button like the source, made today with no usage
// and no schedule ("Copy Button").
LaunchButton* placeNewCopy(AppState& state, const Clock& clock, int destCategory, int destSlot,
                           int srcCategory, int srcSlot, bool redraw = true);

// The button in the slot replaced by `button` ("Delete Button", then "Add
// Button"): Launch Maximized, an icon change, the properties' Apply. Null
// when the slot is empty.
LaunchButton* replaceButton(AppState& state, int category, int slot,
                            std::unique_ptr<LaunchButton> button, bool redraw = true);

// The destination button takes the source's icon file and index.
// False when either slot is empty.
bool copyIconTo(AppState& state, int destCategory, int destSlot, int srcCategory, int srcSlot,
                bool redraw = true);

// Moves slots start .. start+count-1 one place up, into the empty
// slot start+count. Refused (false, nothing changed) when start < 0, when
// start + count > 99 or when slot start+count is occupied.
bool shiftGroupRight(AppState& state, int category, int start, int count);
// Moves slots start .. start+count-1 one place down, into the
// empty slot start-1; an empty slot inside the run travels with it. Refused
// when start < 1, when start + count > 100 or when slot start-1 is occupied.
bool shiftGroupLeft(AppState& state, int category, int start, int count);

// Moves a button. Onto an occupied slot the run of buttons from there moves up
// to the first empty slot above it; when the source lies in that run, the
// button is inserted at the destination and the buttons from there up to
// its old place move up one. False, with nothing changed, when the source
// is empty or there is no room; true when the source is the destination.
bool moveButton(AppState& state, int srcCategory, int srcSlot, int destCategory, int destSlot);
// The room a two-click move asks for before it begins: into another
// category, or upwards, one of the slots after the destination up to slot
// 98 must be empty (whether or not the destination is).
bool moveHasRoom(const LaunchModel& model, int srcCategory, int srcSlot, int destCategory,
                 int destSlot);

} // namespace tarvo
