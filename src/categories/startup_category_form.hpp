#pragma once

#include "model/ui.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rules of the dialog that chooses the category shown at start-up: a
// list of the categories in table order, OK and Cancel.
class StartupCategoryForm {
public:
    static constexpr std::string_view caption = " Category Displayed at StartUp";
    static constexpr std::string_view chosenText =
        "The category \"%s\" will be displayed whenever Tarvo is started.";
    static constexpr std::string_view chosenCaption = "Initial Category on Start-Up";

    StartupCategoryForm(AppState& state, Ui& ui, ActionSounds& sounds);

    // The lines of the list.
    const std::vector<std::string>& names() const { return names_; }
    // The line selected on opening: the start-up category's, the first
    // when none is set, none (-1) when no category has the name set.
    int initialLine() const { return initialLine_; }
    // A selection change; the chosen name is the selected line's.
    void select(int line);
    // Empty until the user changes the selection.
    const std::string& chosen() const { return chosen_; }

    // OK: a chosen name becomes the start-up category, with its sound and
    // message. True when the menu bar is to be rebuilt (its Home button
    // goes to the new category).
    bool accept();
    // Cancel.
    void cancel();

    // What F1 or a right click on a control of the dialog explains.
    enum class Control { List, Ok, Cancel };
    static std::string_view helpText(Control control);

private:
    AppState& state_;
    Ui& ui_;
    ActionSounds& sounds_;
    std::vector<std::string> names_;
    int initialLine_ = -1;
    std::string chosen_;
};

} // namespace tarvo
