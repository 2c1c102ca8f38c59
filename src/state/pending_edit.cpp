/*
 * Works out, from a PendingEdit the caller owns, what the next click does and which slot matters
 * in the category shown.
 */
#include "state/pending_edit.hpp"

namespace tarvo {

std::optional<int> cancelEdit(PendingEdit& edit, int currentCategory) {
    if (!edit.active()) {
        return std::nullopt;
    }
    const bool sourceShown = edit.sourceChosen() && edit.sourceCategory == currentCategory;
    const int slot = sourceShown ? edit.sourceSlot : -1;
    // The slot is taken first, since this clears the source fields it depends on.
    edit = PendingEdit{};
    return slot;
}

PendingEdit editAsShown(const PendingEdit& edit, int currentCategory) {
    PendingEdit shown = edit;
    if (shown.sourceCategory != currentCategory) {
        // Only the slot is dropped: a source already set stays, so clickStep still answers
        // Complete.
        shown.sourceSlot = -1;
    }
    return shown;
}

ClickStep clickStep(const PendingEdit& edit) {
    if (!edit.active()) {
        return ClickStep::Launch;
    }
    return edit.source == nullptr ? ClickStep::ChooseSource : ClickStep::Complete;
}

} // namespace tarvo
