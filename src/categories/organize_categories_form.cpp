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
    : state_(state), sounds_(sounds), commands_(commands) {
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
    if (atEnd) {
        selected_ = -1;
        // The second sound follows the first once it has ended.
        sounds_.playActionSound(sound, false);
        sounds_.playActionSound(endReachedSound);
    } else {
        selected_ = other;
        sounds_.playActionSound(sound);
    }
}

void OrganizeCategoriesForm::deleteSelected() {
    if (!canDelete() || !commands_.confirmDeleteCategory(selected_)) {
        return;
    }
    state_.model.markModified();
    refill();
    sounds_.playActionSound(deleteSound);
}

void OrganizeCategoriesForm::sort() {
    commands_.sortCategories(true);
    // Marked whether or not the user went on, as the program always has.
    state_.model.markModified();
    refill();
}

} // namespace tarvo
