#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class LaunchModel;
struct AppSettings;

// One entry of a menu the core describes and the widgets show.
struct MenuItem {
    int id = 0;
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool separator = false;
    std::vector<MenuItem> submenu;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

// The "Confi&gurations" popup: its fixed items, then one item per
// configuration (numbered while there are at most nine), the current one
// checked.
std::vector<MenuItem> configurationsMenu(const std::vector<std::string>& names,
                                         std::string_view current, bool canSave);
// The configuration a list item stands for.
std::optional<std::string> configurationForCommand(const std::vector<std::string>& names, int id);

// The "&Setup" popup, as far as it is built: the View Apps In commands
// (disabled while a two-click edit is pending), Action Sounds and Exit.
std::vector<MenuItem> setupMenu(bool editPending);
// The "&Open" popup.
std::vector<MenuItem> openMenu(bool browserFound, bool screenSaverAvailable);

// The "&Help" popup.
std::vector<MenuItem> helpMenu();

// The menu bar's popups, in their order.
inline constexpr std::array<std::string_view, 4> mainMenuTitles = {"&Setup", "Confi&gurations",
                                                                   "&Open", "&Help"};

// The window menu: an item for each category (181 + its index, the current
// one checked), a separator, "Tarvo" holding the copy of the main menu, and
// "Settings...". The copy keeps every command within reach while the menu
// bar is hidden.
std::vector<MenuItem> windowMenu(const LaunchModel& model, std::vector<MenuItem> mainMenuCopy);
// The category a window-menu item stands for, when it exists.
std::optional<int> categoryForWindowMenuCommand(const LaunchModel& model, int id);

// The pictures at the start of the menu bar: the push-pin for auto-hide and
// the lock of the window's place, each as its setting asks.
enum class MenuPicture { PinIn, PinOut, Locked, Unlocked };
struct MenuBarPicture {
    int id = 0;
    MenuPicture picture = MenuPicture::PinIn;
    friend bool operator==(const MenuBarPicture&, const MenuBarPicture&) = default;
};
std::vector<MenuBarPicture> leadingMenuBarPictures(const AppSettings& settings);
// What a picture's tool tip says.
std::string_view menuPictureTip(MenuPicture picture);

} // namespace tarvo
