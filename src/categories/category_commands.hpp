#pragma once

#include "model/ui.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <string>
#include <string_view>

namespace tarvo {

// The commands of the Categories menu on the category table: create,
// rename, delete and sort. Each records its undo change, plays its action
// sound, leaves the configuration modified and has the view show the
// current category and rebuild its menus.
class CategoryCommands {
public:
    static constexpr std::string_view allUsedText =
        "There are already %d categories, which is the maximum number allowed.";
    static constexpr std::string_view allUsedCaption = "All Categories are Used";
    static constexpr std::string_view createTitle = "Create a New Category";
    static constexpr std::string_view createMessage = "Please enter the name of the new category";
    static constexpr std::string_view createOk = "Create";
    static constexpr std::string_view renameTitle = "Change the Category Name";
    static constexpr std::string_view renameMessage = "Please enter a new name for the category";
    static constexpr std::string_view renameOk = "Rename";
    static constexpr std::string_view nameLabel = "Category Name";
    static constexpr std::string_view existsText =
        "The specified category name -- \"%s\" -- already exists -- choose another name";
    static constexpr std::string_view existsCaption = "Category Name Already Exists";
    static constexpr std::string_view onlyOneText =
        "Unable to delete the category \"%s\"\r\n\r\nIt is the only remaining category!";
    static constexpr std::string_view onlyOneCaption = "Can't Delete Category";
    static constexpr std::string_view deleteText =
        "Are you sure that you want to delete category \"%s\" ?";
    static constexpr std::string_view oneButtonText = "\r\n\r\nIt contains 1 button!";
    static constexpr std::string_view buttonsText = "\r\n\r\nIt contains %d buttons!";
    static constexpr std::string_view deleteCaption = "Delete Category?";
    static constexpr std::string_view sortText =
        "Are you sure that you want to alphabetically sort the category names?";
    static constexpr std::string_view sortCaption = "Sort the Categories?";

    CategoryCommands(AppState& state, Ui& ui, ActionSounds& sounds)
        : state_(state), ui_(ui), sounds_(sounds) {}

    // The enabling rules of the menu, apart from a pending edit.
    bool canCreate() const;
    bool canDelete() const;

    // True when a category was made (and is now current).
    bool create();
    // On the current category; true when its name changed.
    bool rename();
    // Deletes, after the question, the category with its
    // buttons, each recorded so that undo brings it back. The only category
    // is refused.
    bool confirmDeleteCategory(int index);
    // Sorts the names in alphabetical order regardless of case,
    // the current category staying current. False when the user declined.
    bool sortCategories(bool confirm);
    // Sorting would leave the table as it is.
    static bool isSorted(const LaunchModel& model);

private:
    // The value input until a name no category has (regardless of case) or
    // nothing; `except` is a name that ends the command silently.
    std::string askNewName(ValueInput input, std::string_view except);
    void changed();

    AppState& state_;
    Ui& ui_;
    ActionSounds& sounds_;
};

} // namespace tarvo
