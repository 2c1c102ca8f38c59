#pragma once

#include "model/ui.hpp"
#include "state/menu_items.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

class LaunchButton;
class LaunchModel;
struct AppSettings;

// The menu bar's popups, in their order.
inline constexpr std::array<std::string_view, 6> mainMenuTitles = {
    "&Setup", "Confi&gurations", "&Categories", "&Open", "&Favorites", "&Help"};

// The menu bar: one popup item per title, as far as the program is built.
std::vector<MenuItem> mainMenu();

// The keys a menu-bar item binds: the one its text names first, then, for
// the two category commands, the key they have had besides (Shift+A for
// Create, Shift+M for Organize).
std::vector<std::string_view> boundKeys(const MenuItem& item);

// One key the menu bar binds: the text of its item, the key, the command.
struct MenuKey {
    std::string text;
    std::string key;
    int id = 0;
    friend bool operator==(const MenuKey&, const MenuKey&) = default;
};
// Every key of the menu bar, item by item as mainMenu() describes them.
std::vector<MenuKey> menuBarKeys();

// The copy of the menu bar that the window and tray menus carry: without
// the categories and the favorites, which the window menu lists on its own.
std::vector<MenuItem> mainMenuCopy();

// The window menu, shown on the grid's background: the categories
// (command::firstWindowMenuCategory + their index, the current one checked),
// a separator, "Tarvo" holding the copy of the main menu, "Favorites", and
// "Settings...". The copy keeps every command within reach while the menu bar
// is hidden.
std::vector<MenuItem> windowMenu();

// The tray icon's menu: the copy of the main menu, and Exit.
std::vector<MenuItem> trayMenu();

// The menu of a right-clicked button, with the texts of its items for that
// button: "Cancel &Scheduled Launch" for a scheduled one, the Find item
// named by the button's kind. Without a button, the items' own texts.
std::vector<MenuItem> buttonMenu(const LaunchButton* button);
// The menu of a right-clicked empty slot.
std::vector<MenuItem> emptySlotMenu();
// The text of the Find item for a button.
std::string_view findItemText(const LaunchButton* button);

// The configurations list: one item per configuration, numbered while there
// are at most nine.
std::vector<MenuItem> configurationItems(const std::vector<std::string>& names);

// The Categories menu's list: command::firstCategory + k for the k-th
// category.
std::vector<MenuItem> categoryItems(const LaunchModel& model);

// The window menu's list of the categories.
std::vector<MenuItem> windowCategoryItems(const LaunchModel& model);

// The push-pin and the lock, each as its setting asks.
std::vector<MenuBarPicture> leadingMenuBarPictures(const AppSettings& settings);
// Whether a picture goes before the popups (else after them).
bool leadsMenuBar(MenuPicture picture);
// What a picture's tool tip says.
std::string_view menuPictureTip(MenuPicture picture);

// What the pictures after "&Help" show, besides the settings.
struct MenuBarFacts {
    int categoryCount = 0;
    bool removableMedium = false;
    bool anyAlarm = false;
    bool alarmDueSoon = false; // an alarm falls due within 5 minutes
    bool anyButtonSchedule = false;
    bool screenSaver = false;
};
// Every picture of the menu bar, in its order.
std::vector<MenuBarPicture> menuBarPictures(const AppSettings& settings, const MenuBarFacts& facts);

// Whether a popup's title is the favorites' ("&Favorites", "&Favs", or the
// window menu's "Favorites").
bool isFavoritesTitle(std::string_view title);
// The title a popup of the menu bar shows: "Confi&gs", "&Cats" and "&Favs"
// in place of the long ones with `ShortMenuCaptions`; other titles as they are.
std::string_view shownTitle(std::string_view title, const AppSettings& settings);
// The popups greyed while a two-click edit is pending: "&Setup", the
// configurations, "&Open" and the favorites, by either title.
bool greyedDuringEdit(std::string_view title);
// The menu bar's popups in their order, titled and enabled as they show now.
// A bar too narrow for the long titles shows the short ones, whatever the
// settings say: the room they leave keeps the pictures on the bar.
std::vector<MenuBarPopup> menuBarPopups(const AppSettings& settings, bool editPending,
                                        bool longTitlesFit = true);
// Whether a popup of the menus shown at `place` is enabled: in the window
// and tray menus' copy, the popups the menu bar greys during an edit are
// greyed there instead while the menu bar is hidden.
bool popupEnabled(std::string_view title, MenuPlace place, const AppSettings& settings,
                  bool editPending);

} // namespace tarvo
