/*
 * Edits buttons in small recorded steps: `place` fills a slot, `removeButton` empties one, and
 * copying, replacing, shifting and moving are built from these two. Both change the model in
 * `state`, log an undo step and redraw the slot if its category is shown. An edit that fails its
 * opening checks leaves the model and the log as they were.
 */
#include "edit/slot_operations.hpp"

#include "edit/undo.hpp"

namespace tarvo {

namespace {

int resolved(const LaunchModel& model, int category) {
    return category == -1 ? model.currentCategoryIndex() : category;
}

void redrawIfShown(const AppState& state, int category, int slot) {
    ViewEvents* events = state.model.viewEvents();
    if (events && resolved(state.model, category) == state.model.currentCategoryIndex()) {
        events->redrawSlot(slot);
    }
}

// Takes over `button`, so the caller has lost it even when the model refuses it and the result is
// null. The step is recorded only once the button is in.
LaunchButton* place(AppState& state, int category, int slot, std::unique_ptr<LaunchButton> button,
                    UndoStepKind step, bool redraw) {
    LaunchButton* placed = state.model.placeButton(category, slot, std::move(button));
    if (placed) {
        recordStep(state, step, category, slot, true);
        if (redraw) {
            redrawIfShown(state, category, slot);
        }
    }
    return placed;
}

bool validSlot(int slot) {
    return slot >= 0 && slot < SLOTS_PER_CATEGORY;
}

} // namespace

void removeButton(AppState& state, int category, int slot) {
    if (state.model.isSlotEmpty(category, slot)) {
        return;
    }
    // The step keeps a duplicate of the button, so it is recorded while the button is still in its
    // slot.
    recordStep(state, UndoStepKind::DeleteButton, category, slot, true);
    state.model.deleteButtonAt(category, slot);
    redrawIfShown(state, category, slot);
}

LaunchButton* placeCopy(AppState& state, int destCategory, int destSlot, int srcCategory,
                        int srcSlot, bool redraw) {
    const LaunchButton* source = state.model.buttonAt(srcCategory, srcSlot);
    if (!source || !state.model.category(destCategory) || !validSlot(destSlot) ||
        !state.model.isSlotEmpty(destCategory, destSlot)) {
        return nullptr;
    }
    return place(state, destCategory, destSlot, source->duplicate(), UndoStepKind::CopyButton,
                 redraw);
}

LaunchButton* placeNewCopy(AppState& state, const Clock& clock, int destCategory, int destSlot,
                           int srcCategory, int srcSlot, bool redraw) {
    const LaunchButton* source = state.model.buttonAt(srcCategory, srcSlot);
    if (!source || !state.model.category(destCategory) || !validSlot(destSlot) ||
        !state.model.isSlotEmpty(destCategory, destSlot)) {
        return nullptr;
    }
    return place(state, destCategory, destSlot, source->freshCopy(clock, false),
                 UndoStepKind::CopyButton, redraw);
}

LaunchButton* replaceButton(AppState& state, int category, int slot,
                            std::unique_ptr<LaunchButton> button, bool redraw) {
    if (!button || state.model.isSlotEmpty(category, slot)) {
        return nullptr;
    }
    // This redraws the emptied slot whatever `redraw` says; the flag governs only the placing
    // below.
    removeButton(state, category, slot);
    return place(state, category, slot, std::move(button), UndoStepKind::AddButton, redraw);
}

bool copyIconTo(AppState& state, int destCategory, int destSlot, int srcCategory, int srcSlot,
                bool redraw) {
    const LaunchButton* source = state.model.buttonAt(srcCategory, srcSlot);
    const LaunchButton* destination = state.model.buttonAt(destCategory, destSlot);
    if (!source || !destination) {
        return false;
    }
    // The change is made on a duplicate because replaceButton deletes the destination button, and
    // so undo gets a delete and an add.
    std::unique_ptr<LaunchButton> copy = destination->duplicate();
    copy->setIconFile(source->iconFile());
    copy->setIconIndex(source->iconIndex());
    return replaceButton(state, destCategory, destSlot, std::move(copy), redraw) != nullptr;
}

bool shiftGroupRight(AppState& state, int category, int start, int count) {
    if (start < 0 || count < 0 || start + count > SLOTS_PER_CATEGORY - 1 ||
        !state.model.category(category) || !state.model.isSlotEmpty(category, start + count)) {
        return false;
    }
    // From the top down, so that each button finds the slot above it free. With start 3 and count
    // 2, slot 4 goes to 5, then 3 to 4. Upwards, placeCopy would refuse 3 to 4 and the removal
    // would lose the button.
    for (int i = start + count - 1; i >= start; --i) {
        if (!state.model.isSlotEmpty(category, i)) {
            placeCopy(state, category, i + 1, category, i);
            removeButton(state, category, i);
        }
    }
    return true;
}

bool shiftGroupLeft(AppState& state, int category, int start, int count) {
    if (start < 1 || count < 0 || start + count > SLOTS_PER_CATEGORY ||
        !state.model.category(category) || !state.model.isSlotEmpty(category, start - 1)) {
        return false;
    }
    // From the bottom up, for the same reason: with start 3 and count 2, slot 3 goes to 2, then 4
    // to 3.
    for (int i = start; i < start + count; ++i) {
        if (!state.model.isSlotEmpty(category, i)) {
            placeCopy(state, category, i - 1, category, i);
            removeButton(state, category, i);
        }
    }
    return true;
}

bool moveButton(AppState& state, int srcCategory, int srcSlot, int destCategory, int destSlot) {
    LaunchModel& model = state.model;
    const int from = resolved(model, srcCategory);
    const int to = resolved(model, destCategory);
    if (model.isSlotEmpty(from, srcSlot) || !model.category(to) || !validSlot(destSlot)) {
        return false;
    }
    if (from == to && srcSlot == destSlot) {
        return true;
    }
    if (!model.isSlotEmpty(to, destSlot)) {
        // The run of buttons that starts at the destination ends below e.
        const int firstEmpty = model.findEmptySlot(to, destSlot + 1, true);
        const int e = firstEmpty < 0 ? SLOTS_PER_CATEGORY : firstEmpty;
        // The source lies inside the run. With destination 2, source 5 and e 7, the button is
        // taken out of 5, slots 2 to 4 move to 3 to 5, and the duplicate goes into 2. The removal
        // comes first because the shift needs slot 5 empty.
        if (from == to && destSlot < srcSlot && srcSlot < e) {
            std::unique_ptr<LaunchButton> kept = model.buttonAt(from, srcSlot)->duplicate();
            removeButton(state, from, srcSlot);
            shiftGroupRight(state, to, destSlot, srcSlot - destSlot);
            place(state, to, destSlot, std::move(kept), UndoStepKind::AddButton, true);
            return true;
        }
        if (!shiftGroupRight(state, to, destSlot, e - destSlot)) {
            return false;
        }
    }
    // The shift has not touched the source: it lies in another category, below the destination or
    // above e.
    placeCopy(state, to, destSlot, from, srcSlot);
    removeButton(state, from, srcSlot);
    return true;
}

bool moveHasRoom(const LaunchModel& model, int srcCategory, int srcSlot, int destCategory,
                 int destSlot) {
    const int from = resolved(model, srcCategory);
    const int to = resolved(model, destCategory);
    // A move down needs no other room: the run from the destination either ends below the source
    // or reaches the source's own slot, which the move frees.
    if (from == to && srcSlot >= destSlot) {
        return true;
    }
    // For destination 97 only slot 98 is tested; for 98 or 99 none is, and the answer is false.
    for (int slot = destSlot + 1; slot <= SLOTS_PER_CATEGORY - 2; ++slot) {
        if (model.isSlotEmpty(to, slot)) {
            return true;
        }
    }
    return false;
}

} // namespace tarvo
