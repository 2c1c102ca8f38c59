#pragma once

#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rules of the Organize Favorites dialog. It edits the live favorites
// tree: the list shows the tree depth first, the buttons move, add, delete,
// rename and edit entries, Save writes the configuration, and Cancel either
// saves or throws the changes away by reading the favorites back from the
// configuration file.
class OrganizeFavoritesForm {
public:
    static constexpr std::string_view caption = " Organize Favorites Menu";
    static constexpr std::string_view newMenuTitle = "New Menu Item Text";
    static constexpr std::string_view newMenuMessage =
        "Please enter the text for the new menu item";
    static constexpr std::string_view newMenuLabel = "Menu Text";
    static constexpr std::string_view renameTitle = "Rename Menu Item";
    static constexpr std::string_view renameMessage = "Please enter the new name for the menu item";
    static constexpr std::string_view renameLabel = "Item Name";
    static constexpr std::string_view saveChangesText =
        "The Favorites menu has been changed.\r\n\r\nDo you want to save the changes?";
    static constexpr std::string_view saveChangesCaption = "Save Changes?";

    // What the dialog needs from the rest of the program.
    struct Hooks {
        // Writes the whole configuration to its file; false when it failed
        // (the user has been told).
        std::function<bool()> save;
        // Replaces the favorites by those of the configuration file; false
        // when the file could not be read (the user has been told, and the
        // favorites stay as they are).
        std::function<bool()> readBack;
        // The Button Properties dialog in favorites mode on an item: the new
        // item after Apply with changes, else null.
        std::function<std::unique_ptr<LaunchButton>(const LaunchButton&)> properties;
    };

    // One line of the list and the entry it stands for.
    struct Line {
        std::string text;
        FavoritesMenu* menu = nullptr; // the menu holding the entry
        int position = 0;
        bool submenu = false;
        const void* entry = nullptr;
    };

    struct Enabling {
        bool moveUp = false;   // and Top
        bool moveDown = false; // and Bottom
        bool moveUpLevel = false;
        bool moveDownLevel = false;
        // Delete, Rename, Properties, Add Menu Above and Below.
        bool entryCommands = false;
        bool save = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    OrganizeFavoritesForm(AppState& state, const Services& services, ActionSounds& sounds,
                          Hooks hooks);

    const std::vector<Line>& lines() const { return lines_; }
    // The selected line; -1 for none.
    int selected() const;
    void select(int line);
    Enabling enabling() const;
    bool modified() const { return modified_; }

    void moveUp();
    void moveDown();
    void moveTop();
    void moveBottom();
    // Move Up <-->: up within the menu, or from its first place out to the
    // menu above, just before the menu it was in.
    void moveUpLevel();
    // Move Down <-->: down within the menu, into a submenu that follows as
    // its first entry, or from the last place out to the menu above, just
    // after the menu it was in.
    void moveDownLevel();
    void addMenuAbove();
    void addMenuBelow();
    void deleteSelected();
    void rename();
    void properties();
    // The first file of a drop onto the dialog, as a new item.
    void fileDropped(const std::string& file);
    void save();
    // Cancel and the close box: true when the dialog closes (it always does).
    bool cancel();

    enum class Control {
        List,
        MoveUp,
        MoveDown,
        Top,
        Bottom,
        MoveUpLevel,
        MoveDownLevel,
        AddMenuAbove,
        AddMenuBelow,
        Delete,
        Rename,
        Properties,
        Save,
        Help,
        Cancel
    };
    static std::string_view helpText(Control control);

private:
    // The selected entry's menu and place; menu null without a selection.
    struct Place {
        FavoritesMenu* menu = nullptr;
        int position = -1;
        bool submenu = false;
    };
    Place place() const;
    int count(const FavoritesMenu* menu) const;
    // Whether moving the selected entry is allowed: a moved item takes a new
    // command number, which a menu with more items than numbers has none of.
    bool mayMove(const Place& p);
    // Takes the entry out and puts it into `into` at `position`; a submenu's
    // levels follow. The entry stays selected.
    void moveTo(const Place& from, FavoritesMenu* into, int position);
    void addMenu(int offset);
    void changed();
    void refill();

    AppState& state_;
    const Services& services_;
    ActionSounds& sounds_;
    Hooks hooks_;
    std::vector<Line> lines_;
    const void* selected_ = nullptr;
    bool modified_ = false;
};

} // namespace tarvo
