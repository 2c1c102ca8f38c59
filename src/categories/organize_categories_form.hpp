#pragma once

#include "categories/category_commands.hpp"
#include "state/app_state.hpp"
#include "state/form.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rules of the Organize Categories dialog: the list of categories in
// table order, moving the selected one up or down, deleting it and sorting
// the list. Every change records its undo change and leaves the
// configuration modified.
class OrganizeCategoriesForm final : public Form {
public:
    static constexpr std::string_view caption = " Organize Categories";

    OrganizeCategoriesForm(AppState& state, ActionSounds& sounds, CategoryCommands& commands);

    const std::vector<std::string>& lines() const { return lines_; }
    // -1 for none.
    int selected() const { return selected_; }
    void select(int line);

    bool canMoveUp() const { return selected_ > 0; }
    bool canMoveDown() const {
        return selected_ >= 0 && selected_ <= static_cast<int>(lines_.size()) - 2;
    }
    bool canDelete() const { return selected_ >= 0; }
    bool canSort() const { return !CategoryCommands::isSorted(state_.model); }

    // The selected line one place up or down. A line that reaches the top
    // or the bottom is no longer selected.
    void moveUp();
    void moveDown();
    // Deletes the selected line's category; the line at the same
    // place, or the new last one, is selected after.
    void deleteSelected();
    // Sorts the categories by name, asking first.
    void sort();

    // What F1 or a right click on a control of the dialog explains.
    enum class Control { List, MoveUp, MoveDown, Delete, Sort, Help, Exit };
    static std::string_view helpText(Control control);

private:
    void move(int step);
    void refill();

    AppState& state_;
    ActionSounds& sounds_;
    CategoryCommands& commands_;
    std::vector<std::string> lines_;
    int selected_ = -1;
};

} // namespace tarvo
