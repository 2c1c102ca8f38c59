#pragma once

#include "model/launch_button.hpp"

#include <optional>

namespace tarvo {

// The two-click edit waiting for its second click: Move, Copy or Copy Icon,
// armed from a button's menu, given its source by the first click and
// completed by the second.
enum class EditMode { None, Move, Copy, CopyIcon };
struct PendingEdit {
    EditMode mode = EditMode::None;
    int sourceSlot = -1; // -1 before the first click
    const LaunchButton* source = nullptr;
    int sourceCategory = -1;

    bool active() const { return mode != EditMode::None; }
    bool sourceChosen() const { return active() && source != nullptr && sourceSlot >= 0; }
};

// Esc, Home, a load and the refusal to move end an edit before its second
// click. Nothing when no edit was pending; otherwise the edit is cleared and
// the result is the slot of the current category whose button is shown
// enabled again (the chosen source, when it lies there), or -1.
std::optional<int> cancelEdit(PendingEdit& edit, int currentCategory);

// The edit as the buttons of the category shown see it: a source in another
// category is no slot of theirs.
PendingEdit editAsShown(const PendingEdit& edit, int currentCategory);

// What a click on a button does, by the edit pending.
enum class ClickStep {
    Launch,       // no edit: the press check and the launch
    ChooseSource, // an armed edit takes its source
    Complete,     // the second click ends the edit on its destination
};
ClickStep clickStep(const PendingEdit& edit);

} // namespace tarvo
