/*
 * Builds the program's menus as plain data: the menu bar, its copy inside the window and tray
 * menus, the menus of a slot, and the pictures and popup titles of the bar. Small helpers make the
 * four kinds of entry, the menu functions nest them, and places whose entries depend on the
 * program's state hold a list marker instead. The keys are gathered by walking the same tree, so
 * texts and keys come from one source. Nothing here keeps state: settings, model and facts come in
 * as arguments, and each call builds its result anew.
 */
#include "app/menus.hpp"

#include "model/launch_button.hpp"
#include "model/launch_model.hpp"
#include "model/settings.hpp"
#include "model/text.hpp"
#include "state/commands.hpp"

namespace tarvo {

namespace {
// The shortcut is more than a label: boundKeys() starts from this text, so changing it changes the
// key that menuBarKeys() reports for the command. Left empty, the command gets no key at all, not
// even an additional one.
MenuItem item(int id, std::string text, std::string shortcut = {}) {
    MenuItem m;
    m.id = id;
    m.text = std::move(text);
    m.shortcut = std::move(shortcut);
    return m;
}

MenuItem popup(std::string text, std::vector<MenuItem> submenu) {
    MenuItem m;
    m.text = std::move(text);
    m.submenu = std::move(submenu);
    return m;
}

MenuItem separator() {
    MenuItem m;
    m.separator = true;
    return m;
}

// A marker without text or id. The entries that belong in its place come from
// MenuState::listItems(), so a menu can be built here without the model or the configuration
// names.
MenuItem list(MenuList which) {
    MenuItem m;
    m.list = which;
    return m;
}

// The add commands here have ids of their own, apart from the slot... commands of emptySlotMenu(),
// so adding from the menu bar and adding at a clicked slot stay two different commands.
std::vector<MenuItem> setupMenu() {
    return {
        popup("&Buttons",
              {item(command::addApplication, "Add &Application or Document...", "Ctrl+A"),
               item(command::addInternetAddress, "Add &Internet Address..."),
               item(command::addFolder, "Add &Folder...", "Ctrl+F"),
               popup("Add Special Buttons",
                     {item(command::addMyComputer, "&My Computer"),
                      item(command::addExplorer, "&Explorer"),
                      item(command::addControlPanel, "&Control Panel"),
                      item(command::addDialUpNetworking, "&Dial-Up Networking"),
                      item(command::addPrinters, "&Printers"),
                      item(command::addWindowsFolder, "&Windows"),
                      item(command::addStartMenuFolder, "S&tart Menu"),
                      item(command::addStartUpFolder, "Start-&Up"), separator(),
                      item(command::addAllSpecialButtons, "&All of the Above")}),
               popup("&View Apps In",
                     {item(command::viewStartMenuFolder, "&Start Menu Folder..."),
                      item(command::viewProgramsFolder, "Start Menu/&Programs Folder..."),
                      item(command::viewWindowsFolder, "&Windows Folder...")}),
               item(command::addInstalledApplications, "Add &Installed Applications..."),
               item(command::setIcons, "Set &Icons...", "Ctrl+I"),
               item(command::consolidateIcons, "&Consolidate Icons...")}),
        popup("&Schedule", {item(command::showSchedule, "&Show Schedule..."),
                            item(command::enableScheduledLaunches, "&Enable Scheduled Launches")}),
        item(command::alarms, "&Alarms..."),
        item(command::organizeFavorites, "Organize &Favorites..."),
        item(command::actionSounds, "Action Sounds..."),
        item(command::settings, "Se&ttings...", "Ctrl+S"),
        item(command::undoChanges, "&Undo Changes...", "Ctrl+U"),
        item(command::undoLastChange, "Undo &Last Change", "Ctrl+Z"),
        separator(),
        item(command::exit, "E&xit")};
}

// Save stands both in the popup and directly in the menu under one id. Neither entry has a
// shortcut, so the repetition puts no duplicate into the collected keys.
std::vector<MenuItem> configurationsMenu() {
    return {popup("Confi&gurations", {item(command::configurationCreate, "Create..."),
                                      item(command::configurationSave, "&Save"),
                                      item(command::configurationSaveAs, "Save &As..."),
                                      item(command::configurationBackup, "&Backup"),
                                      item(command::configurationLoad, "&Load..."),
                                      item(command::configurationRename, "&Rename..."),
                                      item(command::configurationDelete, "&Delete...")}),
            item(command::configurationSave, "&Save Current Configuration"), separator(),
            list(MenuList::Configurations)};
}

// Create and Organize answer to a second key besides the one shown here; boundKeys() adds it by
// command id.
std::vector<MenuItem> categoriesMenu() {
    return {popup("&Categories",
                  {item(command::categoryCreate, "&Create...", "Shift+C"),
                   item(command::categoryRename, "&Rename...", "Shift+R"),
                   item(command::categoryDelete, "&Delete", "Shift+D"),
                   item(command::categoryOrganize, "&Organize...", "Shift+O"),
                   item(command::categoryStartup, "Set Category to Display at Start&Up...")}),
            separator(), list(MenuList::Categories)};
}

std::vector<MenuItem> openMenu() {
    return {item(command::webBrowser, "&Web Browser", "Ctrl+Shift+W"),
            item(command::emailUtility, "E-&Mail Utility", "Ctrl+Shift+M"),
            separator(),
            item(command::startScreenSaver, "Start &Screen Saver", "Ctrl+Shift+S"),
            separator(),
            item(command::fileBackupUtility, "File &Backup Utility...")};
}

// Used twice: as a popup of the menu bar and as a popup of its own in windowMenu(). Organize is
// also in the setup menu with the same id, so both entries run the same command.
std::vector<MenuItem> favoritesMenu() {
    return {item(command::organizeFavorites, "&Organize..."),
            item(command::addCurrentCategoryToFavorites, "&Add Current Category"), separator(),
            list(MenuList::Favorites)};
}

std::vector<MenuItem> helpMenu() {
    return {item(command::helpTopics, "&Help Topics...", "F1"),
            popup("&Quick Help", {item(command::quickHelpConfigurations, "Confi&gurations..."),
                                  item(command::quickHelpButtons, "Create &Buttons..."),
                                  item(command::quickHelpCategories, "&Change Categories..."),
                                  item(command::quickHelpTrayIcon, "&Tray Icon...")}),
            item(command::tutorial, "&Tutorial..."),
            separator(),
            item(command::about, "&About TARVO..."),
            separator(),
            item(command::website, "Go to Norvane Software &Website...")};
}
} // namespace

// The first view points into `item.shortcut`, so the result must not outlive the item; the
// additional keys are literals and have no such limit. For example, the Create entry of the
// categories gives "Shift+C" and then "Shift+A".
std::vector<std::string_view> boundKeys(const MenuItem& item) {
    // Leaving here also skips the additional keys below: an entry with one of those ids but no
    // shortcut text binds nothing.
    if (item.shortcut.empty()) {
        return {};
    }
    std::vector<std::string_view> keys = {item.shortcut};
    // The keys users of the program know, kept beside those the texts name.
    switch (item.id) {
    case command::categoryCreate:
        keys.push_back("Shift+A");
        break;
    case command::categoryOrganize:
        keys.push_back("Shift+M");
        break;
    default:
        break;
    }
    return keys;
}

namespace {
// Walks the tree depth first and appends to `keys`, so the keys come out in menu order. Separators
// and list markers need no test of their own: their shortcut is empty and boundKeys() returns
// nothing for them.
void collectKeys(const std::vector<MenuItem>& items, std::vector<MenuKey>& keys) {
    for (const MenuItem& item : items) {
        // A popup adds the keys of its entries but none for itself.
        if (item.isPopup()) {
            collectKeys(item.submenu, keys);
            continue;
        }
        for (std::string_view key : boundKeys(item)) {
            // The key is copied into a string because the view may point into a menu that is gone
            // once menuBarKeys() returns.
            keys.push_back({item.text, std::string(key), item.id});
        }
    }
}
} // namespace

// Walks mainMenu() alone. The window and tray menus repeat its entries, and collecting from them
// too would list the same key several times.
std::vector<MenuKey> menuBarKeys() {
    std::vector<MenuKey> keys;
    collectKeys(mainMenu(), keys);
    return keys;
}

// The menus are paired with `mainMenuTitles` by position. Reordering the titles means reordering
// these calls, and also the indexes 2 and 4 that mainMenuCopy() uses to leave out categories and
// favorites.
std::vector<MenuItem> mainMenu() {
    return {popup(std::string(mainMenuTitles[0]), setupMenu()),
            popup(std::string(mainMenuTitles[1]), configurationsMenu()),
            popup(std::string(mainMenuTitles[2]), categoriesMenu()),
            popup(std::string(mainMenuTitles[3]), openMenu()),
            popup(std::string(mainMenuTitles[4]), favoritesMenu()),
            popup(std::string(mainMenuTitles[5]), helpMenu())};
}

std::vector<MenuItem> mainMenuCopy() {
    std::vector<MenuItem> menu = mainMenu();
    // An exact comparison is enough, since mainMenu() takes its texts from the same array; the
    // short titles are applied later, in menuBarPopups(), and never reach this tree.
    std::erase_if(menu, [](const MenuItem& m) {
        return m.text == mainMenuTitles[2] || m.text == mainMenuTitles[4];
    });
    return menu;
}

// Categories and favorites have entries of their own here, which is why the nested copy comes
// without them.
std::vector<MenuItem> windowMenu() {
    return {list(MenuList::WindowCategories), separator(), popup("Tarvo", mainMenuCopy()),
            popup("Favorites", favoritesMenu()), item(command::settings, "Settings...")};
}

std::vector<MenuItem> trayMenu() {
    return {popup("Tarvo", mainMenuCopy()), separator(), item(command::exit, "Exit")};
}

// The first kind that matches decides the text. No button, or one of none of these kinds, gets the
// general text. The views refer to literals and stay valid after the call.
std::string_view findItemText(const LaunchButton* button) {
    if (button) {
        if (button->isFolder()) {
            return "&Find Folder...";
        }
        if (button->isDocument()) {
            return "&Find Document...";
        }
        if (button->isDrive()) {
            return "&Find Drive...";
        }
        if (button->isExe()) {
            return "&Find Application...";
        }
    }
    return "&Find File or Folder...";
}

// `button` may be null; the menu then has its general texts. The entries and their ids are the
// same for every button, and what varies is the text of the schedule and find entries.
std::vector<MenuItem> buttonMenu(const LaunchButton* button) {
    // Cancelling and scheduling share one command id, so the text follows the button's present
    // schedule while the command stays the same.
    const bool scheduled = button && button->schedule();
    return {item(command::buttonDelete, "&Delete"),
            item(command::buttonCopy, "&Copy"),
            item(command::buttonCopyIcon, "Copy &Icon"),
            item(command::buttonMove, "&Move"),
            item(command::buttonShiftRight, "Shift &Right"),
            item(command::buttonShiftLeft, "Shift &Left"),
            separator(),
            item(command::buttonProperties, "&Properties..."),
            item(command::buttonIconInfo, "Show Icon Info..."),
            item(command::buttonPopupText, "&Popup Text"),
            item(command::buttonText, "&Button Text"),
            item(command::buttonChangeIcon, "Change &Icon..."),
            item(command::buttonDownloadData, "Dow&nload Data..."),
            separator(),
            item(command::buttonScheduleLaunch,
                 scheduled ? "Cancel &Scheduled Launch" : "&Schedule Launch..."),
            item(command::buttonLaunchMaximized, "Launch Ma&ximized"),
            item(command::buttonAddToFavorites, "&Add to Favorites"),
            separator(),
            item(command::findFileOrFolder, std::string(findItemText(button))),
            item(command::buttonUsage, "Show &Usage..."),
            separator(),
            item(command::buttonBackup, "Backup")};
}

std::vector<MenuItem> emptySlotMenu() {
    return {item(command::slotAddApplication, "Add &Application or Document..."),
            item(command::slotAddFolder, "Add &Folder..."),
            item(command::slotAddInternetAddress, "Add &Internet Address..."),
            item(command::slotAddInstalledApplications, "Add &Installed Applications..."),
            separator(),
            item(command::slotRemoveGap, "&Remove Gap")};
}

// Each id is the first configuration id plus the position in `names`, so the command can be traced
// back to a name only while the order of the names is the same.
std::vector<MenuItem> configurationItems(const std::vector<std::string>& names) {
    std::vector<MenuItem> items;
    // A mnemonic is a single character, so numbers are given only when 1 to 9 cover all names.
    // With three names the last starts with "&3 "; with ten, none is numbered.
    const bool numbered = names.size() <= 9;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int id = command::firstConfiguration + static_cast<int>(k);
        // Names beyond the id range are left out, since their ids would run into those of other
        // commands.
        if (id >= command::endConfigurations) {
            break;
        }
        items.push_back(item(
            id, numbered ? formatText("&%d %s", static_cast<int>(k) + 1, menuName(names[k]).c_str())
                         : menuName(names[k])));
    }
    return items;
}

// The id carries the category's index in the model, not its place in the menu. With categories at
// 0 and 2 only, the menu has two entries, with the ids `firstCategory` and `firstCategory + 2`.
std::vector<MenuItem> categoryItems(const LaunchModel& model) {
    std::vector<MenuItem> items;
    for (int index = 0; index < MAX_CATEGORIES; ++index) {
        if (const ButtonCategory* category = model.category(index)) {
            items.push_back(item(command::firstCategory + index, menuName(category->name)));
        }
    }
    return items;
}

// These entries have an id range separate from categoryItems(), and the width of that range sets
// how many indexes are looked at. A category past it does not appear in this list.
std::vector<MenuItem> windowCategoryItems(const LaunchModel& model) {
    std::vector<MenuItem> items;
    for (int index = 0; index < command::endWindowMenuCategories - command::firstWindowMenuCategory;
         ++index) {
        if (const ButtonCategory* category = model.category(index)) {
            items.push_back(
                item(command::firstWindowMenuCategory + index, menuName(category->name)));
        }
    }
    return items;
}

// The switch has no default, so a compiler that checks enumerations can report a new picture
// without a tip. The last case breaks to the final return, which gives every path a value.
std::string_view menuPictureTip(MenuPicture picture) {
    switch (picture) {
    case MenuPicture::PinIn:
        return "Auto-Hide Is On: the Window Rolls Up When It Loses the Focus";
    case MenuPicture::PinOut:
        return "Auto-Hide Is Off";
    case MenuPicture::Locked:
        return "The Window's Position Is Locked";
    case MenuPicture::Unlocked:
        return "The Window's Position Is Not Locked";
    case MenuPicture::Home:
        return "Show the Start-Up Category";
    case MenuPicture::RemovableMedium:
        return "Open the Removable Medium";
    case MenuPicture::Alarms:
        return "Alarms Are Set";
    case MenuPicture::AlarmDueSoon:
        return "An Alarm Is Due Within 5 Minutes";
    case MenuPicture::Schedule:
        return "Buttons Have Scheduled Launches";
    case MenuPicture::ScreenSaver:
        return "Start the Screen Saver";
    case MenuPicture::PreviousCategory:
        return "Previous Category";
    case MenuPicture::NextCategory:
        break;
    }
    return "Next Category";
}

// Must name the same pictures that leadingMenuBarPictures() can add; a new leading picture has to
// be entered in both.
bool leadsMenuBar(MenuPicture picture) {
    switch (picture) {
    case MenuPicture::PinIn:
    case MenuPicture::PinOut:
    case MenuPicture::Locked:
    case MenuPicture::Unlocked:
        return true;
    default:
        return false;
    }
}

// Needs the settings alone, so these pictures can be had without any MenuBarFacts. Both states of
// a picture share one command id: the picture changes, the command does not.
std::vector<MenuBarPicture> leadingMenuBarPictures(const AppSettings& settings) {
    std::vector<MenuBarPicture> pictures;
    if (settings.MenuShowPushpin) {
        pictures.push_back({command::autoHidePicture,
                            settings.AutoHide ? MenuPicture::PinIn : MenuPicture::PinOut});
    }
    if (settings.MenuShowLock) {
        pictures.push_back({command::lockPicture, settings.LockWindowPosition
                                                      ? MenuPicture::Locked
                                                      : MenuPicture::Unlocked});
    }
    return pictures;
}

// The order of the tests is the order of the pictures on the bar. Some need a setting and a fact
// together, so a picture switched on in the settings still stays away while it has nothing to act
// on.
std::vector<MenuBarPicture> menuBarPictures(const AppSettings& settings,
                                            const MenuBarFacts& facts) {
    std::vector<MenuBarPicture> pictures = leadingMenuBarPictures(settings);
    // Without a start-up category the home picture would have nothing to show, whatever its
    // setting says.
    if (settings.MenuShowHome && !settings.CategoryOnEntry.empty()) {
        pictures.push_back({command::homePicture, MenuPicture::Home});
    }
    if (settings.MenuShowADrive && facts.removableMedium) {
        pictures.push_back({command::removableMediumPicture, MenuPicture::RemovableMedium});
    }
    // Alarms and scheduled launches have no setting that hides them; the facts alone decide. The
    // due-soon picture also needs `MenuColorBitmaps`; without it the ordinary alarm picture stays
    // even when an alarm is near.
    if (facts.anyAlarm) {
        pictures.push_back({command::alarmsPicture, settings.MenuColorBitmaps && facts.alarmDueSoon
                                                        ? MenuPicture::AlarmDueSoon
                                                        : MenuPicture::Alarms});
    }
    if (facts.anyButtonSchedule) {
        pictures.push_back({command::schedulePicture, MenuPicture::Schedule});
    }
    if (settings.MenuShowScreenSaver && facts.screenSaver) {
        pictures.push_back({command::screenSaverPicture, MenuPicture::ScreenSaver});
    }
    // Both arrows come or go together, and with a single category there is nowhere to step to.
    if (settings.MenuShowCategoryUpDown && facts.categoryCount > 1) {
        pictures.push_back({command::previousCategoryPicture, MenuPicture::PreviousCategory});
        pictures.push_back({command::nextCategoryPicture, MenuPicture::NextCategory});
    }
    return pictures;
}

namespace {
// The popups with a short title, as (long, short).
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> shortTitles = {{
    {"Confi&gurations", "Confi&gs"},
    {"&Categories", "&Cats"},
    {"&Favorites", "&Favs"},
}};
} // namespace

// Accepts either form of a title, so a title already shortened can be turned back: "&Cats" gives
// "&Categories" when short captions are off. A title outside the table is returned as the caller's
// own view and lives only as long as the caller's text.
std::string_view shownTitle(std::string_view title, const AppSettings& settings) {
    for (const auto& [full, abbreviated] : shortTitles) {
        if (equalsNoCase(title, full) || equalsNoCase(title, abbreviated)) {
            return settings.ShortMenuCaptions ? abbreviated : full;
        }
    }
    return title;
}

// Both the long and the short forms are listed because the comparison ignores case but not "&" or
// abbreviation. The categories popup is in neither form here, so it stays usable during an edit.
bool greyedDuringEdit(std::string_view title) {
    for (std::string_view greyed :
         {"&Setup", "Confi&gurations", "Confi&gs", "&Open", "&Favorites", "&Favs"}) {
        if (equalsNoCase(title, greyed)) {
            return true;
        }
    }
    return false;
}

// The third form, without "&", is the title of the popup in windowMenu().
bool isFavoritesTitle(std::string_view title) {
    for (std::string_view favorites : {"&Favorites", "&Favs", "Favorites"}) {
        if (equalsNoCase(title, favorites)) {
            return true;
        }
    }
    return false;
}

std::vector<MenuBarPopup> menuBarPopups(const AppSettings& settings, bool editPending,
                                        bool longTitlesFit) {
    // Works on a copy, so a lack of room shortens the titles shown without changing the user's
    // setting. With `ShortMenuCaptions` off and `longTitlesFit` false, the bar shows "&Favs" while
    // the settings still say long.
    AppSettings titles = settings;
    titles.ShortMenuCaptions = settings.ShortMenuCaptions || !longTitlesFit;
    std::vector<MenuBarPopup> popups;
    for (std::string_view title : mainMenuTitles) {
        // The enabled state is asked with the long title and the original settings; only the text
        // shown depends on the room.
        popups.push_back({std::string(shownTitle(title, titles)),
                          popupEnabled(title, MenuPlace::MenuBar, settings, editPending)});
    }
    return popups;
}

bool popupEnabled(std::string_view title, MenuPlace place, const AppSettings& settings,
                  bool editPending) {
    // The menu bar while it is shown, else the copy of it.
    const bool concerned = (place == MenuPlace::MenuBar) == settings.MenuVisible;
    // With an edit pending and the bar shown, "&Setup" is disabled on the bar but stays enabled in
    // the copy; with the bar hidden it is the other way round. Without a pending edit, every popup
    // is enabled.
    return !(editPending && concerned && greyedDuringEdit(title));
}

} // namespace tarvo
