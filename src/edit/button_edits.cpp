/*
 * Runs the button commands of the current category, with the two-click Copy, Copy Icon and Move
 * built on one shared PendingEdit. startEdit arms a mode and sends the same slot through
 * buttonClick, which records the source; a later click passes sourcePresent and reaches the
 * completing method for the mode. A completing method takes the pending edit out with finishEdit
 * first, then records the undo change, alters the slots, plays its sound and redisplays. The
 * one-step commands test the slot before anything is recorded and return false when it does not
 * fit. Where an undo change is recorded, beginChange comes ahead of the alteration.
 */
#include "edit/button_edits.hpp"

#include "edit/slot_operations.hpp"
#include "edit/undo.hpp"
#include "model/text.hpp"

#include <utility>

namespace tarvo {

namespace {

constexpr std::string_view selectEmptyText = "Please select a button that is empty";
constexpr std::string_view selectEmptyCaption = "Select an Empty Button";
constexpr std::string_view selectOccupiedText = "Please select a button that contains an icon";
constexpr std::string_view selectOccupiedCaption = "Select an Occupied Button";
constexpr std::string_view cannotMoveText = "Unable to perform the button move operation.";
constexpr std::string_view cannotMoveCaption = "Can't Move Button";
// The placeholders have to agree with the arguments deleteButton passes: text for %s here, an int
// for %d in the numbered question.
constexpr const char* deleteNamedText = "Are you sure that you want to delete button \"%s\" ?";
constexpr const char* deleteNumberedText = "Are you sure that you want to delete button %d ?";
constexpr std::string_view deleteCaption = "Confirm Button Deletion";
constexpr const char* iconInfoText = "Icon File:\r\n\r\n%s\r\n\r\nIcon Index = %d";
constexpr std::string_view iconInfoCaption = "Button Icon Information";
constexpr std::string_view popupTextTitle = "Button Popup Text";
constexpr std::string_view popupTextMessage = "Please enter the new popup text for the button";
constexpr std::string_view popupTextLabel = "Popup Text";

constexpr std::string_view deleteSound = "Delete";
constexpr std::string_view shiftRightSound = "Shift Right";
constexpr std::string_view shiftLeftSound = "Shift Left";
constexpr std::string_view removeGapsSound = "Remove Gaps";

struct ModeSounds {
    std::string_view first;
    std::string_view second;
};
// The Move pair stands after the switch, so None also yields a usable pair instead of running off
// the end of the function.
ModeSounds soundsOf(EditMode mode) {
    switch (mode) {
    case EditMode::Copy:
        return {"Copy (1st click)", "Copy (2nd click)"};
    case EditMode::CopyIcon:
        return {"Copy Icon (1st click)", "Copy Icon (2nd click)"};
    case EditMode::Move:
    case EditMode::None:
        break;
    }
    return {"Move (1st click)", "Move (2nd click)"};
}

constexpr int lastSlot = SLOTS_PER_CATEGORY - 1;

} // namespace

ButtonEdits::ButtonEdits(AppState& state, const Services& services, ActionSounds& sounds,
                         PendingEdit& edit)
    : state_(state), services_(services), sounds_(sounds), edit_(edit) {}

void ButtonEdits::play(std::string_view sound, bool asynchronous) {
    sounds_.playActionSound(sound, asynchronous);
}

MessageResult ButtonEdits::show(const Message& message) {
    return showMessage(state_, services_.ui, message);
}

// moveFocus may be left unset, and calling an empty std::function throws, hence the test.
void ButtonEdits::focus(int slot) {
    if (moveFocus) {
        moveFocus(slot);
    }
}

// With no view attached, viewEvents gives null and only the redisplay is left out; the edit itself
// has already taken effect.
void ButtonEdits::editChanged() {
    // The tips of every slot and the source's face follow the pending edit.
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->showCurrentCategory();
        events->rebuildMenus();
        events->refreshCaption();
    }
}

// Between the clicks the source may have been deleted, shifted or replaced. The test compares
// addresses and reads nothing through edit_.source, which may by then point to a button that is
// gone. It looks in the category where the source was chosen, not in the one on show.
bool ButtonEdits::sourcePresent() const {
    return edit_.sourceChosen() &&
           state_.model.buttonAt(edit_.sourceCategory, edit_.sourceSlot) == edit_.source;
}

// --- the two-click edits ---

void ButtonEdits::startEdit(EditMode mode, int slot) {
    // An empty slot has nothing to copy or move. An edit already pending is left as it was.
    if (mode == EditMode::None || state_.model.isSlotEmpty(-1, slot)) {
        return;
    }
    // Starting from a fresh value drops the source of an earlier unfinished edit, so the click
    // below counts as the first one and not as the second.
    edit_ = PendingEdit{};
    edit_.mode = mode;
    buttonClick(slot);
}

void ButtonEdits::buttonClick(int slot) {
    switch (clickStep(edit_)) {
    case ClickStep::Launch:
        return;
    case ClickStep::ChooseSource:
        chooseSource(slot);
        return;
    case ClickStep::Complete:
        break;
    }
    // If the source has gone, the second click only ends the edit; the clicked slot is left alone
    // and no message appears.
    if (!sourcePresent()) {
        cancelPending();
        return;
    }
    switch (edit_.mode) {
    case EditMode::Copy:
        completeCopy(slot);
        break;
    case EditMode::CopyIcon:
        completeCopyIcon(slot);
        break;
    case EditMode::Move:
        completeMove(slot);
        break;
    case EditMode::None:
        break;
    }
}

// A first click on an empty slot leaves the edit armed without a source, so the user can simply
// click another button.
void ButtonEdits::chooseSource(int slot) {
    LaunchButton* button = state_.model.buttonAt(-1, slot);
    if (!button) {
        return;
    }
    edit_.source = button;
    edit_.sourceSlot = slot;
    // The category is kept with the slot because the user can show another category before the
    // second click.
    edit_.sourceCategory = state_.model.currentCategoryIndex();
    play(soundsOf(edit_.mode).first);
    // The source is shown disabled: the focus goes to another button.
    int next = state_.model.findEmptySlot(-1, 0, true);
    // With no empty slot left, any button but the source will do: source 0 sends the focus to slot
    // 1, source 5 sends it to slot 0.
    if (next < 0) {
        next = slot == 0 ? 1 : 0;
    }
    focus(next);
    editChanged();
}

void ButtonEdits::completeCopy(int slot) {
    // The refusal returns before finishEdit, so the copy stays pending and the user can click
    // another slot without choosing the source again.
    if (!state_.model.isSlotEmpty(-1, slot)) {
        show(message(std::string(selectEmptyText), selectEmptyCaption, MessageButtons::Ok,
                     MessageIcon::Stop));
        return;
    }
    const WaitCursor wait(services_.ui);
    // finishEdit has reset edit_, so from here on the source's category and slot can be read only
    // from this copy.
    const PendingEdit done = finishEdit();
    beginChange(state_, change::copyButton, done.sourceCategory, done.sourceSlot, true);
    placeNewCopy(state_, services_.clock, -1, slot, done.sourceCategory, done.sourceSlot);
    play(soundsOf(EditMode::Copy).second);
    state_.model.markModified();
    editChanged();
}

void ButtonEdits::completeCopyIcon(int slot) {
    // The reverse of the test in completeCopy: an icon needs a button to go onto. Here too the
    // edit stays pending after the message.
    if (state_.model.isSlotEmpty(-1, slot)) {
        show(message(std::string(selectOccupiedText), selectOccupiedCaption, MessageButtons::Ok,
                     MessageIcon::Stop));
        return;
    }
    const WaitCursor wait(services_.ui);
    const PendingEdit done = finishEdit();
    beginChange(state_, change::copyButtonIcon, done.sourceCategory, done.sourceSlot, true);
    copyIconTo(state_, -1, slot, done.sourceCategory, done.sourceSlot);
    play(soundsOf(EditMode::CopyIcon).second);
    state_.model.markModified();
    editChanged();
}

// Unlike the two copies, a move that does not fit ends the pending edit. An occupied destination
// is not refused as such; moveHasRoom decides from both the source and the destination.
void ButtonEdits::completeMove(int slot) {
    const WaitCursor wait(services_.ui);
    const int current = state_.model.currentCategoryIndex();
    if (!moveHasRoom(state_.model, edit_.sourceCategory, edit_.sourceSlot, current, slot)) {
        show(message(std::string(cannotMoveText), cannotMoveCaption, MessageButtons::Ok,
                     MessageIcon::Stop));
        cancelPending();
        return;
    }
    const PendingEdit done = finishEdit();
    // A button dropped back on its own slot has not moved: nothing to undo.
    if (done.sourceCategory != current || done.sourceSlot != slot) {
        beginChange(state_, change::moveButton, done.sourceCategory, done.sourceSlot, true);
        moveButton(state_, done.sourceCategory, done.sourceSlot, current, slot);
        state_.model.markModified();
    }
    // Sound and redisplay also follow a drop on the source's own slot, since the pending edit has
    // ended there too and the source must lose its disabled look.
    play(soundsOf(EditMode::Move).second);
    editChanged();
}

PendingEdit ButtonEdits::finishEdit() {
    // Cleared before the slots change: the redraws on the way must not ask
    // after a source that is moving away.
    return std::exchange(edit_, PendingEdit{});
}

bool ButtonEdits::cancelPending() {
    // cancelEdit reports whether there was anything to end. When there was not, the redisplay is
    // skipped.
    if (!cancelEdit(edit_, state_.model.currentCategoryIndex())) {
        return false;
    }
    editChanged();
    return true;
}

// --- the button menu ---

bool ButtonEdits::deleteButton(int slot) {
    const LaunchButton* button = state_.model.buttonAt(-1, slot);
    if (!button) {
        return false;
    }
    // A button without a name is asked about by its position counted from 1, so slot 0 reads as
    // "button 1".
    const std::string question = button->popupText().empty()
                                     ? formatText(deleteNumberedText, slot + 1)
                                     : formatText(deleteNamedText, button->popupText().c_str());
    if (show(message(question, deleteCaption, MessageButtons::YesNo, MessageIcon::Question)) !=
        MessageResult::Yes) {
        return false;
    }
    beginChange(state_, change::deleteButton, -1, slot, true);
    removeButton(state_, -1, slot);
    play(deleteSound);
    state_.model.markModified();
    return true;
}

// Makes room at the slot by moving the run of buttons that starts there into the nearest gap to
// its right. With buttons in 3, 4 and 5 and slot 6 empty, e is 6 and the count is 6 - 3 = 3, which
// covers slots 3 to 5.
bool ButtonEdits::shiftRight(int slot) {
    const int e = state_.model.findEmptySlot(-1, slot, true);
    // Testing the slot itself as well keeps out an empty starting slot, which has no run to move.
    // A negative e means there is no gap on that side.
    if (state_.model.isSlotEmpty(-1, slot) || e < 0) {
        return false;
    }
    beginChange(state_, change::shiftButtonsRight, -1, slot, true);
    shiftGroupRight(state_, -1, slot, e - slot);
    state_.model.markModified();
    // The shifts sound to their end before the user goes on.
    play(shiftRightSound, false);
    focus(lastSlot);
    return true;
}

// The mirror image, searching towards slot 0. With slot 2 empty and buttons in 3, 4 and 5, a call
// for slot 5 gives e = 2; the group starts at e + 1 = 3 and counts 5 - 2 = 3 buttons.
bool ButtonEdits::shiftLeft(int slot) {
    const int e = state_.model.findEmptySlot(-1, slot, false);
    if (state_.model.isSlotEmpty(-1, slot) || e < 0) {
        return false;
    }
    // The change is recorded at the first button of the group, not at the slot the user clicked.
    beginChange(state_, change::shiftButtonsLeft, -1, e + 1, true);
    shiftGroupLeft(state_, -1, e + 1, slot - e);
    state_.model.markModified();
    play(shiftLeftSound, false);
    focus(lastSlot);
    return true;
}

bool ButtonEdits::removeGap(int slot) {
    if (slot < 0 || !state_.model.isSlotEmpty(-1, slot)) {
        return false;
    }
    const WaitCursor wait(services_.ui);
    // The number of slots after the gap up to the last button. With slot 4 empty and the last
    // button in 9, d is 5 and the group is slots 5 to 9; further gaps inside that range travel
    // along with it. Zero or less means no button follows, so there is nothing to close.
    const int d = state_.model.lastUsedSlot(-1) - slot;
    if (d <= 0) {
        return false;
    }
    beginChange(state_, change::removeGaps, -1, -1, false);
    shiftGroupLeft(state_, -1, slot + 1, d);
    play(removeGapsSound);
    state_.model.markModified();
    return true;
}

bool ButtonEdits::editPopupText(int slot) {
    LaunchButton* button = state_.model.buttonAt(-1, slot);
    if (!button) {
        return false;
    }
    ValueInput input;
    input.title = popupTextTitle;
    input.message = popupTextMessage;
    input.label = popupTextLabel;
    input.value = button->popupText();
    input.selectAll = true;
    std::optional<std::string> text;
    {
        // The inner block ends the modal scope as soon as the dialog returns, before the button is
        // changed.
        const ModalDialogScope modal(state_);
        text = services_.ui.askValue(input);
    }
    // Declining the dialog and confirming an empty text are treated alike: the old name stays.
    if (!text || text->empty()) {
        return false;
    }
    // Has to be read before setPopupText, which may change the kind and so lose the answer.
    const bool address = button->isUrl();
    button->setPopupText(*text);
    // The kind follows the new name, except that an address stays one.
    if (address) {
        button->setKind("url");
    }
    state_.model.markModified();
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->redrawSlot(slot);
    }
    return true;
}

bool ButtonEdits::toggleLaunchMaximized(int slot) {
    const LaunchButton* button = state_.model.buttonAt(-1, slot);
    if (!button) {
        return false;
    }
    beginChange(state_, change::setOpenMode, -1, slot, true);
    // The change is made on a duplicate that then takes the slot, so the button in place is not
    // altered itself.
    std::unique_ptr<LaunchButton> toggled = button->duplicate();
    // Mode 2 goes back to 1, and any other mode becomes 2. A button in mode 3 therefore ends in
    // mode 1 after two toggles, not in 3.
    toggled->setOpenMode(button->openMode() == 2 ? 1 : 2);
    replaceButton(state_, -1, slot, std::move(toggled));
    state_.model.markModified();
    return true;
}

// An empty slot shows no message at all.
void ButtonEdits::showIconInfo(int slot) {
    if (const LaunchButton* button = state_.model.buttonAt(-1, slot)) {
        show(message(formatText(iconInfoText, button->iconFile().c_str(), button->iconIndex()),
                     iconInfoCaption, MessageButtons::Ok, MessageIcon::Information));
    }
}

bool ButtonEdits::cancelScheduledLaunch(int slot) {
    LaunchButton* button = state_.model.buttonAt(-1, slot);
    if (!button || !button->schedule()) {
        return false;
    }
    // The step keeps the button with its schedule, so undo brings it back.
    beginChangeWithStep(state_, change::deleteButtonSchedule, UndoStepKind::DeleteButtonSchedule,
                        -1, slot, true);
    button->setSchedule(nullptr);
    state_.model.markModified();
    if (ViewEvents* events = state_.model.viewEvents()) {
        // The slot is not redrawn for this change; just the menus are built again.
        events->rebuildMenus();
    }
    return true;
}

} // namespace tarvo
