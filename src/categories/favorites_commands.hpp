#pragma once

#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/menu_items.hpp"
#include "state/sounds.hpp"

#include <string_view>
#include <vector>

namespace tarvo {

inline constexpr std::string_view popSoundName = "Pop";

// The Favorites menu's list: the tree depth first, each submenu a popup with
// its name (an empty one too), each item a command with its popup text and
// its command number (0, greyed out, for an item without one). An item whose
// file is not there as the menu is made (a medium not mounted) is greyed:
// choosing it would only say it is not found.
std::vector<MenuItem> favoritesMenuItems(const FavoritesTree& tree);

// The message when the favorites menu cannot take `adding` more items
// beside the `held` ones: each item needs one of the menu's 500 commands.
Message favoritesFullMessage(int held, int adding);
// A menu read with more items than commands keeps them all, but the items
// after the first 500 show greyed out; moving an item there would take its
// command away, so moves are refused with this message.
Message favoritesOverfullMoveMessage(int held);

// The commands that fill the favorites menu from the grid: one button, or
// the whole current category as a new submenu. The items are copies: later
// edits of the grid's buttons leave them as they are. Each addition leaves
// the configuration modified.
class FavoritesCommands {
public:
    static constexpr std::string_view notNamedText =
        "A button can be added to the \"favorites\" menu only if it is named.\r\n\r\n"
        "Use the Button->Properties function to assign a name to the button.";
    static constexpr std::string_view notNamedCaption = "Button is Not Named";
    static constexpr std::string_view addCategoryText =
        "Please confirm that you want to create a menu named \"%s\""
        " in the favorites menu. This new menu will contain items"
        " that correspond to all of the buttons in the current category.";
    static constexpr std::string_view addCategoryCaption = "Put Category into Favorites Menu?";
    static constexpr std::string_view notReadBackText =
        "The Favorites menu could not be read back from the file\r\n\r\n%s\r\n\r\n%s"
        "\r\n\r\nThe changes made to the Favorites menu are kept.";
    static constexpr std::string_view notReadBackCaption = "Favorites Not Restored";

    FavoritesCommands(AppState& state, const Services& services, ActionSounds& sounds)
        : state_(state), services_(services), sounds_(sounds) {}

    // "&Add to Favorites": a copy of the button at the end of the top menu.
    // A button without a name is refused. True when the item was added.
    bool addButton(const LaunchButton& button);
    // "&Add Current Category" is offered while the current category holds
    // a button.
    bool canAddCurrentCategory() const;
    // After the question: a submenu named after the category, with a copy
    // of each of its buttons in slot order.
    bool addCurrentCategory();

    // The favorites as the configuration file holds them, in place of the
    // tree (none when the file was never written). False, with a message and
    // the tree as it was, when the file is there but cannot be read.
    bool readBack();

private:
    // Whether `adding` more items fit; tells the user when not.
    bool roomFor(int adding);

    AppState& state_;
    const Services& services_;
    ActionSounds& sounds_;
};

} // namespace tarvo
