/*
 * Holds the list behind the dialog that moves, deletes and sorts categories. Each action works on
 * the model at once and then calls refill, which copies the names again; a line number is
 * therefore also a category index, and the selection relies on that. Deleting and sorting go
 * through the shared category commands, while moving swaps two neighbours here and records its own
 * undo step.
 */
#include "categories/organize_categories_form.hpp"

#include "edit/undo.hpp"

namespace tarvo {

namespace {
constexpr std::string_view upSound = "Copy Icon (1st click)";
constexpr std::string_view downSound = "Copy Icon (2nd click)";
constexpr std::string_view endReachedSound = "Remove Gaps";
constexpr std::string_view deleteSound = "Delete";
} // namespace

OrganizeCategoriesForm::OrganizeCategoriesForm(AppState& state, ActionSounds& sounds,
                                               CategoryCommands& commands)
    : Form("organize categories"), state_(state), sounds_(sounds), commands_(commands) {
    refill();
}

void OrganizeCategoriesForm::refill() {
    lines_.clear();
    for (int i = 0; i < state_.model.categoryCount(); ++i) {
        lines_.push_back(state_.model.category(i)->name);
    }
    if (selected_ >= static_cast<int>(lines_.size())) {
        selected_ = static_cast<int>(lines_.size()) - 1;
    }
}

void OrganizeCategoriesForm::select(int line) {
    selected_ = line >= 0 && line < static_cast<int>(lines_.size()) ? line : -1;
}

void OrganizeCategoriesForm::moveUp() {
    if (canMoveUp()) {
        move(-1);
    }
}

void OrganizeCategoriesForm::moveDown() {
    if (canMoveDown()) {
        move(1);
    }
}

// The callers have checked that the neighbour exists. The undo step is recorded before the swap
// changes the table.
void OrganizeCategoriesForm::move(int step) {
    const int s = selected_;
    const int other = s + step;
    beginChangeWithStep(state_, step < 0 ? change::moveCategoryUp : change::moveCategoryDown,
                        UndoStepKind::SwitchCategories, other, s, false);
    state_.model.swapCategories(s, other);
    state_.model.markModified();
    refill();
    const std::string_view sound = step < 0 ? upSound : downSound;
    const bool atEnd = other == 0 || other == static_cast<int>(lines_.size()) - 1;
    // A move's sound plays to its end; at the end of the list the second
    // sound follows it.
    sounds_.playActionSound(sound, false);
    if (atEnd) {
        selected_ = -1;
        sounds_.playActionSound(endReachedSound);
    } else {
        selected_ = other;
    }
}

void OrganizeCategoriesForm::deleteSelected() {
    // Without a deletable selection the question is not even asked.
    if (!canDelete() || !commands_.confirmDeleteCategory(selected_)) {
        return;
    }
    state_.model.markModified();
    // The selected number is kept, so the category that followed the deleted one becomes selected.
    refill();
    sounds_.playActionSound(deleteSound);
}

void OrganizeCategoriesForm::sort() {
    commands_.sortCategories(true);
    // Marked whether or not the user went on, as the program always has.
    state_.model.markModified();
    // The selection stays on its line number, which may now hold another name.
    refill();
}

std::string_view OrganizeCategoriesForm::helpText(Control control) {
    switch (control) {
    case Control::List:
        return "The categories, in the order of the Categories menu and of stepping from one "
               "category to the next. Select the one to move or delete.";
    case Control::MoveUp:
        return "Moves the selected category one place up in the order.";
    case Control::MoveDown:
        return "Moves the selected category one place down in the order.";
    case Control::Delete:
        return "Deletes the selected category with all of its buttons, after you confirm.";
    case Control::Sort:
        return "Sorts the categories alphabetically, after you confirm. Available when they "
               "are not in alphabetical order already.";
    case Control::Help:
        return "Opens the help topic of this dialog.";
    case Control::Exit:
        break;
    }
    // Exit leaves the switch to arrive here, which also gives every path a return value.
    return "Closes the dialog. The changes made in it stay, and Undo Changes can take them "
           "back.";
}

} // namespace tarvo
