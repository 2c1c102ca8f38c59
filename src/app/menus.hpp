#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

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

} // namespace tarvo
