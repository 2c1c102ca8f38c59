#pragma once

#include "model/launch_button.hpp"
#include "model/launch_model.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Find by typing: the buttons of every category whose popup text, button
// text or target holds what was typed, ignoring case. A match at the start
// of a word ranks before one inside a word; among equals the button
// launched more often comes first, then the one launched last, then the
// grid's order.
inline constexpr std::size_t maxFoundButtons = 50;
std::vector<ButtonLocation> findButtons(const LaunchModel& model, std::string_view typed,
                                        std::size_t limit = maxFoundButtons);

// One line of the search list.
struct FoundButton {
    ButtonLocation where;
    IconSource icon;
    std::string name;
    std::string category;
};
std::vector<FoundButton> foundButtons(const LaunchModel& model, std::string_view typed);

// The search field's texts.
inline constexpr std::string_view searchFieldName = "Find a button";
inline constexpr std::string_view searchListName = "Buttons found";
inline constexpr std::string_view searchFieldHelp =
    "Type part of a button's name, button text or target to find it in any category. "
    "Up and Down choose a button, Enter launches it, Alt+Enter shows it in its category "
    "and Esc closes the field. The help topic \"Find by Typing\" (Help > Help Topics) tells "
    "more.";
inline constexpr std::string_view searchListHelp =
    "The buttons that match what you typed, the best first, each with its category. "
    "Double-click one to launch it.";

// What a button is called where its popup text cannot be shown: the popup
// text, else its button text, else the file name of its target.
std::string buttonName(const LaunchButton& button);

// What a screen reader says for a slot of the grid: its button's name, or
// "Empty slot n" (n from 1); and the button text as the description.
inline constexpr std::string_view emptySlotName = "Empty slot "; // then n
std::string slotAccessibleName(const LaunchButton* button, int slot);
std::string slotAccessibleDescription(const LaunchButton* button);

} // namespace tarvo
