#pragma once

#include "model/ui.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The lists of a menu that change while the program runs.
enum class MenuList { None, Configurations, Categories, WindowCategories, Favorites };

// Where a menu is shown. The menu bar binds the keys; the copies in the
// window menu and the tray menu only name them.
enum class MenuPlace { MenuBar, WindowMenu, Tray };

// One entry of a menu the core describes and the widgets show: a command,
// a separator, a popup (with its submenu), or the place of a list.
struct MenuItem {
    int id = 0;
    std::string text;
    std::string shortcut; // "Ctrl+S"; empty for none
    bool separator = false;
    MenuList list = MenuList::None;
    std::vector<MenuItem> submenu;
    // A popup even while its submenu is empty (an empty favorites submenu).
    bool popup = false;
    // Shown greyed whatever its command says (a favorite whose file is not
    // there).
    bool greyed = false;

    bool isPopup() const { return popup || !submenu.empty(); }
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// What a shown menu asks when it opens: which commands are enabled and
// checked, and what its lists hold now. The controller answers.
class MenuState {
public:
    virtual ~MenuState() = default;
    virtual bool enabled(int id, MenuPlace place) const = 0;
    // Nothing for a command without a check mark.
    virtual std::optional<bool> checked(int id) const = 0;
    virtual std::vector<MenuItem> listItems(MenuList list) const = 0;
    // Whether a popup (by its title) of a menu shown at `place` is enabled.
    virtual bool popupEnabled(const std::string& /*title*/, MenuPlace /*place*/) const {
        return true;
    }
};

// The menu bar's pictures: the push-pin for auto-hide and the lock of the
// window's place before the first popup, the others after "&Help".
enum class MenuPicture {
    PinIn,
    PinOut,
    Locked,
    Unlocked,
    Home,
    RemovableMedium,
    Alarms,
    AlarmDueSoon,
    Schedule,
    ScreenSaver,
    PreviousCategory,
    NextCategory,
};
struct MenuBarPicture {
    int id = 0;
    MenuPicture picture = MenuPicture::PinIn;
    friend bool operator==(const MenuBarPicture&, const MenuBarPicture&) = default;
};

// A top-level popup of the menu bar as it shows now.
struct MenuBarPopup {
    std::string title;
    bool enabled = true;
    friend bool operator==(const MenuBarPopup&, const MenuBarPopup&) = default;
};

// A name as a menu item shows it: each '&' doubled, so that it is drawn
// and not taken for the mark of the key letter.
std::string menuName(std::string_view name);

class LaunchModel;

// The configuration a list item stands for.
std::optional<std::string> configurationForCommand(const std::vector<std::string>& names, int id);

// The category a Categories-menu item stands for, when it exists.
std::optional<int> categoryForCommand(const LaunchModel& model, int id);

// The category a window-menu item stands for, when it exists.
std::optional<int> categoryForWindowMenuCommand(const LaunchModel& model, int id);

} // namespace tarvo
