/*
 * Records changes to the launch model and takes them back newest first. beginChange() appends a
 * record that describes the change, recordStep() adds steps to the newest record, and undoChange()
 * looks at the record's description to choose between a reversal of its own and a replay of the
 * steps from last to first. A record must therefore be begun before its steps, and a step that
 * copies a button must be recorded while the button is still as it was. undoNewest() and undoAll()
 * take records out of the log, reverse them and then show the changed model.
 */
#include "edit/undo.hpp"

#include "edit/slot_operations.hpp"
#include "model/text.hpp"

#include <vector>

namespace tarvo {

namespace {

constexpr std::string_view allUndoneText = "All changes made during this session have been undone.";
constexpr std::string_view allUndoneCaption = "No More Changes to Undo";
constexpr std::string_view undoAllText = "Are you sure that you want to undo all changes?";
constexpr std::string_view undoAllCaption = "Undo All Changes?";

constexpr const char* oneChangeCaption = " Undo Changes (1 change remains)";
constexpr const char* changesCaption = " Undo Changes (%d changes remain)";
constexpr const char* noChangeCaption = " Undo Changes (no changes remain)";

// -1 stands for the category shown now. It is turned into a real index when recording, so the
// record still points at the same place after the user switches to another category.
int resolved(const LaunchModel& model, int category) {
    return category == -1 ? model.currentCategoryIndex() : category;
}

// A slot in a category that is not on screen needs no redraw, and without an attached view there
// is nothing to tell.
void redrawIfShown(const AppState& state, int category, int slot) {
    ViewEvents* events = state.model.viewEvents();
    if (events && category == state.model.currentCategoryIndex()) {
        events->redrawSlot(slot);
    }
}

void rebuildMenus(const AppState& state) {
    if (ViewEvents* events = state.model.viewEvents()) {
        events->rebuildMenus();
    }
}

// Places a duplicate because the step is const and keeps its own copy. A step without a saved
// button is skipped, and the slot is redrawn only if the placing succeeded.
void putBack(AppState& state, const UndoStep& step) {
    if (step.savedButton &&
        state.model.placeButton(step.category, step.slot, step.savedButton->duplicate())) {
        redrawIfShown(state, step.category, step.slot);
    }
}

void undoStep(AppState& state, const UndoStep& step) {
    switch (step.kind) {
    case UndoStepKind::AddButton:
    case UndoStepKind::CopyButton:
        removeButton(state, step.category, step.slot);
        break;
    case UndoStepKind::DeleteButton:
        putBack(state, step);
        break;
    // The button in the slot is the one that lost its schedule. It is removed first to free the
    // slot for the copy saved before the change, and the menus are rebuilt afterwards.
    case UndoStepKind::DeleteButtonSchedule:
        removeButton(state, step.category, step.slot);
        putBack(state, step);
        rebuildMenus(state);
        break;
    // For this kind the slot field holds the second category's index. Swapping the same pair again
    // restores the order.
    case UndoStepKind::SwitchCategories:
        state.model.swapCategories(step.category, step.slot);
        break;
    case UndoStepKind::SortCategories:
        // Taken back with the whole change.
        break;
    }
}

// Later steps build on earlier ones, so they go back in reverse. If slot 3 was emptied and then
// filled with a new button, the new one must be removed before the old one is put back; the other
// way round, the removal would hit the restored button.
void replaySteps(AppState& state, const UndoRecord& record) {
    for (auto step = record.steps.rbegin(); step != record.steps.rend(); ++step) {
        undoStep(state, *step);
    }
}

// The category made at the end of the table, then passed down to `index`:
// the categories from there on move up one, and the one shown stays shown.
bool insertCategory(LaunchModel& model, int index, const std::string& name) {
    // The new category can only be passed downwards. If it is not found at or beyond the wanted
    // index, false tells the caller not to replay button steps into some other category.
    int at = model.categoryIndexOf(model.newCategory(-1, name));
    if (at < index) {
        return false;
    }
    // Swaps with one neighbour at a time keep the order of the others. To restore B at 1 in A C D,
    // the table goes A C D B, A C B D, A B C D; a single swap of 1 and 3 would give A B D C.
    while (at > index) {
        model.swapCategories(at - 1, at);
        --at;
    }
    return true;
}

// The order before the sort: step p names the old index of the category
// the sort put at p.
void unsort(LaunchModel& model, const UndoRecord& record) {
    // A sort record uses its category field for the number of categories sorted, and it must have
    // exactly one step for each.
    const int n = record.category;
    if (n < 0 || n > MAX_CATEGORIES || static_cast<int>(record.steps.size()) != n) {
        return;
    }
    std::vector<ButtonCategory*> before(static_cast<std::size_t>(n), nullptr);
    // Builds the old order without touching the model, so a record with an index out of range or
    // used twice changes nothing. If C A B was sorted to A B C, the steps hold 1, 2, 0 and before
    // becomes C, A, B.
    for (int p = n - 1; p >= 0; --p) {
        const int q = record.steps[static_cast<std::size_t>(p)].category;
        if (q < 0 || q >= n || before[static_cast<std::size_t>(q)]) {
            return;
        }
        before[static_cast<std::size_t>(q)] = model.category(p);
    }
    // Places below q are already settled. Each category is looked up afresh because earlier swaps
    // may have moved it: from A B C, swapping 0 and 2 gives C B A, then 1 and 2 gives C A B.
    for (int q = 0; q < n; ++q) {
        const int at = model.categoryIndexOf(before[static_cast<std::size_t>(q)]);
        if (at >= 0 && at != q) {
            model.swapCategories(q, at);
        }
    }
}

// If the category is gone, the current index stays as it is. The model is marked modified even
// when no view is attached.
void showChangedModel(AppState& state, int category) {
    if (state.model.category(category)) {
        state.model.setCurrentCategoryIndex(category);
    }
    if (ViewEvents* events = state.model.viewEvents()) {
        events->showCurrentCategory();
        events->rebuildMenus();
    }
    state.model.markModified();
}

} // namespace

// Building the model from a configuration is not a change by the user, so nothing is recorded
// while one loads.
bool undoRecording(const AppState& state) {
    return state.undoLog.switchedOn() && !state.loadingConfiguration;
}

// Returns null when nothing is recorded, so callers must test the result. The popup text and icon
// are copied now because the button may be gone when the record is shown. For a category that is
// renamed or deleted the caller has to put the old name in savedText, since undoChange() reads it
// from there and only button changes fill it here.
UndoRecord* beginChange(AppState& state, std::string_view description, int category, int slot,
                        bool isButtonChange) {
    if (!undoRecording(state)) {
        return nullptr;
    }
    UndoRecord record;
    record.description = description;
    record.isButtonChange = isButtonChange;
    record.category = resolved(state.model, category);
    record.slot = slot;
    // Kept so that the undo can return to the category that was on screen when the change began.
    record.currentCategory = state.model.currentCategoryIndex();
    if (isButtonChange && slot >= 0) {
        if (const LaunchButton* button = state.model.buttonAt(record.category, slot)) {
            record.savedText = button->popupText();
            record.buttonIcon = button->icon();
        }
    }
    return &state.undoLog.append(std::move(record));
}

// Adds to the newest record, so it must follow the beginChange() it belongs to. With requireButton
// set and the slot empty no step is added, though the record itself stays.
void recordStep(AppState& state, UndoStepKind kind, int category, int slot, bool requireButton) {
    UndoRecord* record = state.undoLog.newest();
    if (!undoRecording(state) || !record) {
        return;
    }
    UndoStep step;
    step.kind = kind;
    step.category = resolved(state.model, category);
    step.slot = slot;
    if (requireButton) {
        const LaunchButton* button = state.model.buttonAt(step.category, slot);
        if (!button) {
            return;
        }
        // Adding and copying are undone by removing the button, so no copy is needed, but the
        // button must already be in its slot. For the other kinds the step has to be recorded
        // before the button is altered or deleted.
        if (kind != UndoStepKind::AddButton && kind != UndoStepKind::CopyButton) {
            step.savedButton = button->duplicate();
        }
    }
    record->steps.push_back(std::move(step));
}

// isButtonChange also serves as requireButton: a button change gets its step only if there is a
// button in the slot.
UndoRecord* beginChangeWithStep(AppState& state, std::string_view description, UndoStepKind kind,
                                int category, int slot, bool isButtonChange) {
    UndoRecord* record = beginChange(state, description, category, slot, isButtonChange);
    if (record) {
        recordStep(state, kind, category, slot, isButtonChange);
    }
    return record;
}

// The description is the key that selects the reversal, so it has to match the change constants
// exactly; any other text falls through to the plain replay. The log stays paused until the
// function returns, by whichever branch.
void undoChange(AppState& state, const UndoRecord& record) {
    const UndoLog::Paused paused(state.undoLog);
    LaunchModel& model = state.model;
    const std::string_view description = record.description;
    // The button had no schedule before this change, so clearing it is the whole reversal and no
    // steps are needed.
    if (description == change::createButtonSchedule) {
        if (LaunchButton* button = model.buttonAt(record.category, record.slot)) {
            button->setSchedule(nullptr);
            model.markModified();
            rebuildMenus(state);
        }
    } else if (description == change::createCategory) {
        model.deleteCategory(record.category);
        // It was the last entry; closing the gap keeps the table whole in
        // any case.
        model.compactCategories();
    } else if (description == change::renameCategory) {
        if (ButtonCategory* category = model.category(record.category)) {
            category->name = record.savedText;
            model.markModified();
        }
    } else if (description == change::deleteCategory) {
        // The category has to exist again at its old index before the steps can put its buttons
        // back into it.
        if (insertCategory(model, record.category, record.savedText)) {
            replaySteps(state, record);
        }
    } else if (description == change::sortCategories) {
        unsort(model, record);
    } else {
        replaySteps(state, record);
    }
}

// Returns true once the log is empty, which tells the caller that there is nothing more to undo.
// The callback runs after the model is restored and before the closing message, and also when
// there was no record to take.
bool undoNewest(AppState& state, Ui& ui, const std::function<void()>& undone) {
    std::optional<UndoRecord> record = state.undoLog.takeNewest();
    if (record) {
        undoChange(state, *record);
        showChangedModel(state, record->currentCategory);
    }
    if (undone) {
        undone();
    }
    if (!state.undoLog.empty()) {
        return false;
    }
    showMessage(
        state, ui,
        message(allUndoneText, allUndoneCaption, MessageButtons::Ok, MessageIcon::Information));
    return true;
}

// Returns false only when the user answers No. An empty log counts as done and leaves the model
// untouched.
bool undoAll(AppState& state, Ui& ui) {
    if (showMessage(state, ui,
                    message(undoAllText, undoAllCaption, MessageButtons::YesNo,
                            MessageIcon::Exclamation)) == MessageResult::No) {
        return false;
    }
    if (state.undoLog.empty()) {
        return true;
    }
    ui.setWaitCursor(true);
    // The front record is the oldest, so it names the category shown when the first change began.
    // It must be read before the loop empties the log.
    const int shownFirst = state.undoLog.records().front().currentCategory;
    while (std::optional<UndoRecord> record = state.undoLog.takeNewest()) {
        undoChange(state, *record);
    }
    // Showing the result once at the end spares switching the view to a category for each record.
    showChangedModel(state, shownFirst);
    ui.setWaitCursor(false);
    return true;
}

// Undo is not offered while an edit is still pending, even if the log has records.
bool UndoChangesForm::available(const AppState& state, const PendingEdit& edit) {
    return !state.undoLog.empty() && !edit.active();
}

// An empty log gives the no-change caption, the blank icon and empty fields. With two records left
// the caption reads " Undo Changes (2 changes remain)", while a single one has its own singular
// wording.
UndoChangesForm::Shown UndoChangesForm::shown() const {
    Shown shown;
    shown.icon.builtIn = BuiltInIcon::Blank;
    const UndoRecord* record = state_.undoLog.newest();
    const int count = state_.undoLog.size();
    shown.caption = count == 0   ? noChangeCaption
                    : count == 1 ? oneChangeCaption
                                 : formatText(changesCaption, count);
    if (!record) {
        return shown;
    }
    shown.description = record->description;
    const ButtonCategory* category = state_.model.category(record->category);
    if (record->isButtonChange) {
        shown.category = category ? category->name : std::string();
        // Slots count from 0 and the user sees them from 1, so slot 0 shows as 1. A slot of -1
        // means no particular button and leaves the number empty.
        if (record->slot + 1 != 0) {
            shown.buttonNumber = std::to_string(record->slot + 1);
        }
        shown.buttonText = record->savedText;
    } else if (record->description == change::createCategory) {
        // A created category is still in the model, so its present name is read there. For a
        // renamed or deleted one the old name exists only in the record.
        shown.category = category ? category->name : std::string();
    } else if (record->description == change::renameCategory ||
               record->description == change::deleteCategory) {
        shown.category = record->savedText;
    }
    // The icon was copied when the change began, so it is right even if the button has since been
    // changed or deleted.
    if (record->buttonIcon) {
        shown.icon = *record->buttonIcon;
    }
    return shown;
}

// Exit leaves the switch and shares the final return, so every value of control yields a text.
std::string_view UndoChangesForm::helpText(Control control) {
    switch (control) {
    case Control::LastChange:
        return "The newest change made since the configuration was loaded: the one Undo takes "
               "back next.";
    case Control::Category:
        return "The category the change was made in, or the category it created, renamed or "
               "deleted.";
    case Control::ButtonNumber:
        return "The number of the button the change concerns, counted from 1 at the top left "
               "of the category.";
    case Control::Button:
        return "The button the change concerns, with the picture and popup text it had when "
               "the change was made.";
    case Control::Undo:
        return "Takes back the change shown and shows the change before it. When no change "
               "is left the dialog closes.";
    case Control::UndoAll:
        return "Takes back every change made since the configuration was loaded, after you "
               "confirm, and closes the dialog.";
    case Control::Exit:
        break;
    }
    return "Closes the dialog. The changes not taken back stay.";
}

} // namespace tarvo
