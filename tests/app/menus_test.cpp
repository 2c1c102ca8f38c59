/*
 * Checks the application's menus as plain data: builders turn the settings, a LaunchModel or a
 * list of names into MenuItem trees, and the tests read those by position, text or command number.
 * Where a list produces numbered items, the tests also go the other way, from a command number
 * back to the configuration or category it stands for, and require no value for numbers that name
 * nothing. The later tests cover the pictures and popup titles of the menu bar, which depend on
 * settings and on passing facts such as an edit in progress. Each test builds its own data, so
 * none relies on another having run.
 */
#include "app/menus.hpp"
#include "model/launch_button.hpp"
#include "model/launch_model.hpp"
#include "model/settings.hpp"
#include "state/commands.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace tarvo {
namespace {

// The names count from 0 while the menu's digits count from 1, so a digit and its name differ by
// one: the first item reads "&1 Config0".
std::vector<std::string> names(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back("Config" + std::to_string(i));
    }
    return out;
}

// Whether digits are shown depends on the length of the whole list, and nine and ten stand on
// either side of that limit.
TEST(ConfigurationsMenu, NumbersUpToNine) {
    const auto nine = configurationItems(names(9));
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_EQ(nine[0].text, "&1 Config0");
    EXPECT_EQ(nine[0].id, command::firstConfiguration);
    EXPECT_EQ(nine[8].text, "&9 Config8");

    const auto ten = configurationItems(names(10));
    // With ten names even the first item loses its digit, so the digits are not simply left off
    // the tenth.
    EXPECT_EQ(ten[0].text, "Config0");
    EXPECT_EQ(ten[9].text, "Config9");
    // The command number follows the position alone, with or without a digit in the text, so the
    // lookup back needs no knowledge of the labels.
    EXPECT_EQ(ten[9].id, command::firstConfiguration + 9);
}

// The way back is the number less firstConfiguration, used as an index: with three names the
// offsets 0 to 2 are valid.
TEST(ConfigurationsMenu, ItemsLeadBackToTheirConfiguration) {
    const auto list = names(3);
    EXPECT_EQ(configurationForCommand(list, command::firstConfiguration + 2), "Config2");
    // Offset 3 is one past the end and offset -1 lies before the start; both must come back empty
    // instead of indexing outside the list.
    EXPECT_FALSE(configurationForCommand(list, command::firstConfiguration + 3).has_value());
    EXPECT_FALSE(configurationForCommand(list, command::firstConfiguration - 1).has_value());
}

// Looks through one level only and compares the whole text, with its '&' and dots. It does not ask
// whether the item is a popup, so plain items such as "Se&ttings..." are found too. The result
// points into `items`, which must outlive it, and is null when nothing matches.
const MenuItem* findPopup(const std::vector<MenuItem>& items, std::string_view text) {
    for (const MenuItem& item : items) {
        if (item.text == text) {
            return &item;
        }
    }
    return nullptr;
}

TEST(MainMenu, HoldsItsPopupsWithTheirKeysAndLists) {
    // Kept in a local for the whole test, because the references and pointers taken below all
    // point into it.
    const auto menu = mainMenu();
    ASSERT_EQ(menu.size(), 6u);
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].text, mainMenuTitles[i]);
        EXPECT_TRUE(menu[i].isPopup());
    }
    const auto& setup = menu[0].submenu;
    // The inner result is dereferenced at once, so this relies on Setup holding an item with
    // exactly the text "&Buttons".
    const MenuItem* viewApps = findPopup(findPopup(setup, "&Buttons")->submenu, "&View Apps In");
    ASSERT_TRUE(viewApps);
    ASSERT_EQ(viewApps->submenu.size(), 3u);
    EXPECT_EQ(viewApps->submenu[2].id, command::viewWindowsFolder);
    const MenuItem* installed =
        findPopup(findPopup(setup, "&Buttons")->submenu, "Add &Installed Applications...");
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->id, command::addInstalledApplications);
    EXPECT_EQ(findPopup(setup, "Se&ttings...")->shortcut, "Ctrl+S");
    EXPECT_EQ(setup.back().id, command::exit);

    const auto& configurations = menu[1].submenu;
    // The count is fixed at four however many configurations exist, because the list is a single
    // item here.
    ASSERT_EQ(configurations.size(), 4u);
    EXPECT_EQ(configurations[0].submenu.size(), 7u);
    EXPECT_EQ(configurations[1].text, "&Save Current Configuration");
    EXPECT_TRUE(configurations[2].separator);
    // An item with a `list` value only marks where entries belong and says which list supplies
    // them; mainMenu takes no arguments and so cannot know the entries itself.
    EXPECT_EQ(configurations[3].list, MenuList::Configurations);

    // The category commands, then the list; two bind a second key.
    const auto& categories = menu[2].submenu;
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].text, "&Categories");
    EXPECT_TRUE(categories[1].separator);
    EXPECT_EQ(categories[2].list, MenuList::Categories);
    using Keys = std::vector<std::string_view>;
    // `shortcut` is the one key the item displays, while `keys` holds every key that triggers it,
    // the displayed one first. "&Create..." shows Shift+C but also answers to Shift+A; the
    // start-up item has neither.
    struct Row {
        int id;
        const char* text;
        const char* shortcut;
        Keys keys;
    };
    const std::vector<Row> rows = {
        {command::categoryCreate, "&Create...", "Shift+C", {"Shift+C", "Shift+A"}},
        {command::categoryRename, "&Rename...", "Shift+R", {"Shift+R"}},
        {command::categoryDelete, "&Delete", "Shift+D", {"Shift+D"}},
        {command::categoryOrganize, "&Organize...", "Shift+O", {"Shift+O", "Shift+M"}},
        {command::categoryStartup, "Set Category to Display at Start&Up...", "", {}},
    };
    // Must be an ASSERT: the loop below indexes the submenu by the row number, so a shorter
    // submenu would be read past its end.
    ASSERT_EQ(categories[0].submenu.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MenuItem& item = categories[0].submenu[i];
        EXPECT_EQ(item.id, rows[i].id);
        EXPECT_EQ(item.text, rows[i].text);
        EXPECT_EQ(item.shortcut, rows[i].shortcut);
        EXPECT_EQ(boundKeys(item), rows[i].keys);
    }
    // An item without a second key gives just its displayed shortcut.
    EXPECT_EQ(boundKeys(*findPopup(setup, "Se&ttings...")), Keys{"Ctrl+S"});

    const auto& open = menu[3].submenu;
    ASSERT_EQ(open.size(), 6u);
    EXPECT_EQ(open[0].text, "&Web Browser");
    EXPECT_EQ(open[0].shortcut, "Ctrl+Shift+W");
    EXPECT_EQ(open[3].shortcut, "Ctrl+Shift+S");
    EXPECT_TRUE(open[4].separator);
    EXPECT_EQ(open[5].text, "File &Backup Utility...");
    EXPECT_EQ(open[5].id, command::fileBackupUtility);

    const auto& favorites = menu[4].submenu;
    ASSERT_EQ(favorites.size(), 4u);
    EXPECT_EQ(favorites[0].id, command::organizeFavorites);
    EXPECT_EQ(favorites[1].id, command::addCurrentCategoryToFavorites);
    EXPECT_EQ(favorites[3].list, MenuList::Favorites);

    const auto& help = menu[5].submenu;
    ASSERT_EQ(help.size(), 7u);
    EXPECT_EQ(help[0].id, command::helpTopics);
    EXPECT_EQ(help[0].shortcut, "F1");
    EXPECT_EQ(help[1].submenu.size(), 4u);
    EXPECT_EQ(help[2].id, command::tutorial);
    EXPECT_EQ(help[4].text, "&About TARVO...");
    EXPECT_EQ(help[6].text, "Go to Norvane Software &Website...");
}

// The keys of the menu bar, as its items describe them: every key an item
// shows is bound to the item's command, beside the program's other keys,
// and no key is bound twice.
TEST(MainMenu, BindsEveryKeyItsItemsShow) {
    const std::vector<MenuKey> keys = menuBarKeys();
    // The vectors are compared in order, so this also fixes the sequence: the menus from left to
    // right, each from top to bottom, with a second key right after the first, as Shift+A follows
    // Shift+C. A new shortcut needs its row at the matching place.
    const std::vector<MenuKey> expected = {
        {"Add &Application or Document...", "Ctrl+A", command::addApplication},
        {"Add &Folder...", "Ctrl+F", command::addFolder},
        {"Set &Icons...", "Ctrl+I", command::setIcons},
        {"Se&ttings...", "Ctrl+S", command::settings},
        {"&Undo Changes...", "Ctrl+U", command::undoChanges},
        {"Undo &Last Change", "Ctrl+Z", command::undoLastChange},
        {"&Create...", "Shift+C", command::categoryCreate},
        {"&Create...", "Shift+A", command::categoryCreate},
        {"&Rename...", "Shift+R", command::categoryRename},
        {"&Delete", "Shift+D", command::categoryDelete},
        {"&Organize...", "Shift+O", command::categoryOrganize},
        {"&Organize...", "Shift+M", command::categoryOrganize},
        {"&Web Browser", "Ctrl+Shift+W", command::webBrowser},
        {"E-&Mail Utility", "Ctrl+Shift+M", command::emailUtility},
        {"Start &Screen Saver", "Ctrl+Shift+S", command::startScreenSaver},
        {"&Help Topics...", "F1", command::helpTopics},
    };
    EXPECT_EQ(keys, expected);

    // Whatever an item shows is among the keys, for that item's command.
    const auto shown = [&](const auto& self, const std::vector<MenuItem>& items) -> void {
        for (const MenuItem& item : items) {
            // The lambda receives itself as `self` because a lambda has no name to call itself by.
            // Going into the submenu for each item reaches shortcuts at any depth.
            self(self, item.submenu);
            if (!item.shortcut.empty()) {
                // Only the displayed key is looked up here; second keys such as Shift+M are
                // covered by the expected list above.
                const MenuKey key{item.text, item.shortcut, item.id};
                EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << item.text;
            }
        }
    };
    shown(shown, mainMenu());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Starting at i + 1 compares each pair once and no key with itself; the 16 keys make 120
        // pairs.
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            EXPECT_NE(keys[i].key, keys[j].key) << keys[i].text << " and " << keys[j].text;
        }
    }
}

// The names the lists show are drawn as they are: an '&' is doubled, so
// that it is not taken for the mark of the key letter.
TEST(MenuLists, ShowEachAmpersandOfANameAsItIs) {
    EXPECT_EQ(menuName("Fun & Games"), "Fun && Games");
    // Each '&' is doubled on its own, so a pair already in the name becomes four and is not taken
    // for one that was doubled before.
    EXPECT_EQ(menuName("&&"), "&&&&");
    EXPECT_EQ(menuName("Plain"), "Plain");

    const std::vector<std::string> configurations = {"R&D", "Home"};
    // Only the name is doubled. The '&' before the digit stays single, since that one is meant to
    // mark the key.
    EXPECT_EQ(configurationItems(configurations)[0].text, "&1 R&&D");
    // Ten names give a list without digits, which shows that the doubling does not depend on the
    // digit being added.
    std::vector<std::string> many(10, "A&B");
    EXPECT_EQ(configurationItems(many)[9].text, "A&&B");
    // The lookup returns the name as stored, with a single '&', and not the text drawn in the
    // menu.
    EXPECT_EQ(configurationForCommand(configurations, command::firstConfiguration), "R&D");

    LaunchModel model;
    model.newCategory(-1, "Fun & Games");
    model.newCategory(-1, "Work");
    EXPECT_EQ(categoryItems(model)[0].text, "Fun && Games");
    EXPECT_EQ(windowCategoryItems(model)[0].text, "Fun && Games");
    EXPECT_EQ(categoryItems(model)[1].text, "Work");
}

TEST(WindowMenu, ListsTheCategoriesThenTheCopyAndSettings) {
    const auto menu = windowMenu();
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].list, MenuList::WindowCategories);
    EXPECT_TRUE(menu[1].separator);
    EXPECT_EQ(menu[2].text, "Tarvo");
    // The copy goes without the Categories and Favorites popups: the window
    // menu has them on its own.
    std::vector<MenuItem> copy = mainMenu();
    EXPECT_EQ(menu[3].text, "Favorites");
    // Compared while `copy` is still the full main menu; after the erasures below, index 4 would
    // no longer exist.
    EXPECT_EQ(menu[3].submenu, copy[4].submenu);
    // The higher index goes first. Erasing index 2 first would move Favorites from 4 to 3, and the
    // second erasure would miss it.
    copy.erase(copy.begin() + 4);
    copy.erase(copy.begin() + 2);
    EXPECT_EQ(menu[2].submenu, copy);
    EXPECT_EQ(mainMenuCopy(), copy);
    EXPECT_EQ(menu[4].id, command::settings);
    EXPECT_EQ(menu[4].text, "Settings...");

    const auto tray = trayMenu();
    ASSERT_EQ(tray.size(), 3u);
    // The tray menu holds the same reduced copy as the window menu, so a change to one has to suit
    // both.
    EXPECT_EQ(tray[0].submenu, copy);
    EXPECT_EQ(tray[2].id, command::exit);

    LaunchModel model;
    model.newCategory(0, "Work");
    model.newCategory(1, "Games");
    model.newCategory(3, "Tools"); // entry 2 is free
    const auto categories = windowCategoryItems(model);
    ASSERT_EQ(categories.size(), 3u);
    // The number is 181 plus the category's entry in the model, not its place in the menu: Tools
    // is third in the list but sits in entry 3, so it gets 184, and 183 stays unused for the free
    // entry 2.
    EXPECT_EQ(categories[0].id, 181);
    EXPECT_EQ(categories[0].text, "Work");
    EXPECT_EQ(categories[1].id, 182);
    EXPECT_EQ(categories[2].id, 184);

    // Items lead back to existing categories only.
    struct Case {
        int id;
        std::optional<int> category;
    } cases[] = {
        {181, 0},           {184, 3}, {183, std::nullopt}, {180, std::nullopt}, {210, std::nullopt},
        {211, std::nullopt}};
    // The refused numbers differ in kind: 183 and 210 are inside the range but their entries 2 and
    // 29 are free, while 180 and 211 lie just outside it.
    for (const Case& c : cases) {
        EXPECT_EQ(categoryForWindowMenuCommand(model, c.id), c.category) << c.id;
    }
    // Filled only after the table has run, so the same number 210 is seen first without a category
    // and then with one: 210 - 181 = 29.
    model.newCategory(29, "Last");
    EXPECT_EQ(categoryForWindowMenuCommand(model, 210), 29);
}

TEST(CategoriesMenu, ListsEachCategoryFrom35000) {
    LaunchModel model;
    model.newCategory(0, "Work");
    model.newCategory(1, "Games");
    // The jump from entry 1 to 29 makes position and entry differ, so numbering by position would
    // be caught: the third item must be 35029, not 35002.
    model.newCategory(29, "Last");
    const auto items = categoryItems(model);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 35000);
    EXPECT_EQ(items[0].text, "Work");
    EXPECT_EQ(items[1].id, 35001);
    EXPECT_EQ(items[2].id, 35029);
    EXPECT_EQ(items[2].text, "Last");
    struct Case {
        int id;
        std::optional<int> category;
    } cases[] = {{35000, 0},
                 {35029, 29},
                 {35002, std::nullopt},
                 {34999, std::nullopt},
                 {35030, std::nullopt},
                 {35500, std::nullopt}};
    // 35002 falls on a free entry, 34999 and 35030 are the neighbours of the range 35000 to 35029,
    // and 35500 is far beyond it.
    for (const Case& c : cases) {
        EXPECT_EQ(categoryForCommand(model, c.id), c.category) << c.id;
    }
}

// Looks at the top level only and returns a pointer into `items`, or null when the number is
// absent. The callers below dereference the result directly, so the commands they ask for must be
// in the menu itself and not in a submenu.
const MenuItem* findItem(const std::vector<MenuItem>& items, int id) {
    for (const MenuItem& item : items) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

// Appends without clearing `ids`, so several menus can be gathered into one vector, and keeps
// duplicates so that they can be counted afterwards.
void collectIds(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& item : items) {
        // Items without a command have the number 0. Many items can share it, so collecting it
        // would look like a clash.
        if (item.id != 0) {
            ids.push_back(item.id);
        }
        collectIds(item.submenu, ids);
    }
}

TEST(ButtonMenu, NamesTheFindAndScheduleItemsForTheButton) {
    struct Case {
        const char* kind;
        bool scheduled;
        const char* find;
        const char* schedule;
    } cases[] = {
        {"exe", true, "&Find Application...", "Cancel &Scheduled Launch"},
        {"exe", false, "&Find Application...", "&Schedule Launch..."},
        {"document", false, "&Find Document...", "&Schedule Launch..."},
        {"folder", false, "&Find Folder...", "&Schedule Launch..."},
        {"drive", false, "&Find Drive...", "&Schedule Launch..."},
        {"url", false, "&Find File or Folder...", "&Schedule Launch..."},
    };
    for (const Case& c : cases) {
        // A new button for each row, so that a schedule set for one does not carry over to the
        // next.
        LaunchButton button;
        button.setKind(c.kind);
        if (c.scheduled) {
            // An empty schedule is enough: having one at all turns the text into "Cancel
            // &Scheduled Launch". The button takes ownership of it.
            button.setSchedule(std::make_unique<LaunchSchedule>());
        }
        const auto menu = buttonMenu(&button);
        EXPECT_EQ(findItem(menu, command::findFileOrFolder)->text, c.find) << c.kind;
        EXPECT_EQ(findItem(menu, command::buttonScheduleLaunch)->text, c.schedule) << c.kind;
    }
    // A null button is allowed and gives the general wording, the same that the "url" row expects.
    const auto plain = buttonMenu(nullptr);
    EXPECT_EQ(findItem(plain, command::findFileOrFolder)->text, "&Find File or Folder...");

    std::vector<std::string> texts;
    for (const MenuItem& item : plain) {
        // Separators are left out, so the list below fixes the texts and their order but not where
        // the dividing lines fall.
        if (!item.separator) {
            texts.push_back(item.text);
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "&Delete", "&Copy", "Copy &Icon", "&Move", "Shift &Right", "Shift &Left",
                         "&Properties...", "Show Icon Info...", "&Popup Text", "&Button Text",
                         "Change &Icon...", "Dow&nload Data...", "&Schedule Launch...",
                         "Launch Ma&ximized", "&Add to Favorites", "&Find File or Folder...",
                         "Show &Usage...", "Backup"}));
}

// The empty-slot menu adds at the slot, the Setup menu at the first empty
// one: no identifier of the context menus is one of the menu bar's.
TEST(EmptySlotMenu, HoldsTheAddCommandsAndRemoveGapUnderTheirOwnNumbers) {
    const auto menu = emptySlotMenu();
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].text, "Add &Application or Document...");
    EXPECT_EQ(menu[1].text, "Add &Folder...");
    EXPECT_EQ(menu[2].text, "Add &Internet Address...");
    EXPECT_EQ(menu[3].text, "Add &Installed Applications...");
    EXPECT_EQ(menu[3].id, command::slotAddInstalledApplications);
    EXPECT_TRUE(menu[4].separator);
    EXPECT_EQ(menu[5].text, "&Remove Gap");
    EXPECT_EQ(menu[5].id, command::slotRemoveGap);

    // The numbers of the menu bar and of both context menus are gathered apart, because the two
    // sets have different rules below.
    std::vector<int> bar;
    collectIds(mainMenu(), bar);
    std::vector<int> context;
    collectIds(menu, context);
    collectIds(buttonMenu(nullptr), context);
    for (int id : context) {
        EXPECT_EQ(std::count(bar.begin(), bar.end(), id), 0) << id;
        // `context` contains the number itself, so 1 is the lowest possible count. A higher one
        // would mean a number used twice, within one context menu or across the two.
        EXPECT_EQ(std::count(context.begin(), context.end(), id), 1) << id;
    }
}

TEST(MenuBarPictures, PinAndLockFollowTheirSettings) {
    struct Case {
        // The first two flags decide whether a picture appears, the last two which of its forms:
        // autoHide picks PinIn or PinOut, locked picks Locked or Unlocked.
        bool showPin, showLock, autoHide, locked;
        std::vector<MenuBarPicture> pictures;
    } cases[] = {
        {true, true, true, true, {{219, MenuPicture::PinIn}, {232, MenuPicture::Locked}}},
        {true, true, false, false, {{219, MenuPicture::PinOut}, {232, MenuPicture::Unlocked}}},
        {false, true, true, false, {{232, MenuPicture::Unlocked}}},
        {true, false, false, true, {{219, MenuPicture::PinOut}}},
        {false, false, true, true, {}},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.MenuShowPushpin = c.showPin;
        settings.MenuShowLock = c.showLock;
        settings.AutoHide = c.autoHide;
        settings.LockWindowPosition = c.locked;
        EXPECT_EQ(leadingMenuBarPictures(settings), c.pictures);
    }
}

// The pictures after "&Help", each by its setting and what it shows, in
// their order.
TEST(MenuBarPictures, TheOthersFollowHelpByTheirSettingsAndState) {
    using P = MenuPicture;
    // `alarms` and `due` share the number 222: they are two forms of one picture, and no row
    // expects both. The rows show that the due form needs colour bitmaps as well as an alarm due
    // soon.
    const MenuBarPicture home{234, P::Home}, medium{231, P::RemovableMedium},
        alarms{222, P::Alarms}, due{222, P::AlarmDueSoon}, schedule{223, P::Schedule},
        saver{225, P::ScreenSaver}, previous{229, P::PreviousCategory}, next{230, P::NextCategory};
    // The starting point of every row, with each fact in favour of its picture. Two categories are
    // needed here, since with one the previous and next pictures go.
    MenuBarFacts all;
    all.categoryCount = 2;
    all.removableMedium = true;
    all.anyAlarm = true;
    all.anyButtonSchedule = true;
    all.screenSaver = true;
    struct Case {
        const char* what;
        // Plain function pointers suffice because the lambdas in the rows capture nothing. Each
        // changes only what its row is about.
        void (*settings)(AppSettings&);
        void (*facts)(MenuBarFacts&);
        std::vector<MenuBarPicture> pictures;
    } cases[] = {
        {"everything",
         [](AppSettings&) {},
         [](MenuBarFacts&) {},
         {home, medium, alarms, schedule, saver, previous, next}},
        {"an alarm due soon, in colour",
         [](AppSettings& s) { s.MenuColorBitmaps = true; },
         [](MenuBarFacts& f) { f.alarmDueSoon = true; },
         {home, medium, due, schedule, saver, previous, next}},
        {"an alarm due soon, in monochrome",
         [](AppSettings&) {},
         [](MenuBarFacts& f) { f.alarmDueSoon = true; },
         {home, medium, alarms, schedule, saver, previous, next}},
        {"no start-up category",
         [](AppSettings& s) { s.CategoryOnEntry.clear(); },
         [](MenuBarFacts&) {},
         {medium, alarms, schedule, saver, previous, next}},
        {"home off",
         [](AppSettings& s) { s.MenuShowHome = false; },
         [](MenuBarFacts&) {},
         {medium, alarms, schedule, saver, previous, next}},
        {"no medium",
         [](AppSettings&) {},
         [](MenuBarFacts& f) { f.removableMedium = false; },
         {home, alarms, schedule, saver, previous, next}},
        {"medium off",
         [](AppSettings& s) { s.MenuShowADrive = false; },
         [](MenuBarFacts&) {},
         {home, alarms, schedule, saver, previous, next}},
        {"no alarm, no schedule",
         [](AppSettings&) {},
         [](MenuBarFacts& f) {
             // The alarm and schedule pictures depend on separate facts, so both have to be
             // cleared for both to go.
             f.anyAlarm = false;
             f.anyButtonSchedule = false;
         },
         {home, medium, saver, previous, next}},
        {"no screen saver",
         [](AppSettings&) {},
         [](MenuBarFacts& f) { f.screenSaver = false; },
         {home, medium, alarms, schedule, previous, next}},
        {"screen saver off",
         [](AppSettings& s) { s.MenuShowScreenSaver = false; },
         [](MenuBarFacts&) {},
         {home, medium, alarms, schedule, previous, next}},
        {"one category",
         [](AppSettings&) {},
         [](MenuBarFacts& f) { f.categoryCount = 1; },
         {home, medium, alarms, schedule, saver}},
        {"steps off",
         [](AppSettings& s) { s.MenuShowCategoryUpDown = false; },
         [](MenuBarFacts&) {},
         {home, medium, alarms, schedule, saver}},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        // The pin and the lock would lead every result, so they are switched off and the rows list
        // only the others.
        settings.MenuShowPushpin = false;
        settings.MenuShowLock = false;
        // Set before the row's own change, so that the "no start-up category" row can clear it
        // again; the home picture needs a category here.
        settings.CategoryOnEntry = "Games";
        c.settings(settings);
        MenuBarFacts facts = all;
        c.facts(facts);
        EXPECT_EQ(menuBarPictures(settings, facts), c.pictures) << c.what;
    }

    // The push-pin and the lock lead, the others follow the popups.
    AppSettings settings;
    settings.CategoryOnEntry = "Games";
    const auto pictures = menuBarPictures(settings, all);
    // Nine is the pin and the lock, both shown by the default settings, plus the seven of the
    // "everything" row.
    ASSERT_EQ(pictures.size(), 9u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // The order in the vector has to agree with leadsMenuBar: the first two go before the
        // popups, the rest after them.
        EXPECT_EQ(leadsMenuBar(pictures[i].picture), i < 2) << i;
        EXPECT_FALSE(menuPictureTip(pictures[i].picture).empty());
    }
}

// Short titles, and the popups an edit greys: in the menu bar while it
// shows, in the window and tray menus' copy while it is hidden.
TEST(MenuBarPopups, TitlesAndGreyingFollowTheSettingsAndTheEdit) {
    // Writes the popups as one string in which a '-' after the title marks a greyed one, so
    // "&Setup- " is Setup greyed. One comparison then covers titles, order and state.
    const auto shown = [](bool shortTitles, bool edit, bool visible) {
        AppSettings settings;
        settings.ShortMenuCaptions = shortTitles;
        settings.MenuVisible = visible;
        std::string out;
        for (const MenuBarPopup& popup : menuBarPopups(settings, edit)) {
            out += popup.title + (popup.enabled ? " " : "- ");
        }
        return out;
    };
    EXPECT_EQ(shown(false, false, true),
              "&Setup Confi&gurations &Categories &Open &Favorites &Help ");
    EXPECT_EQ(shown(true, false, true), "&Setup Confi&gs &Cats &Open &Favs &Help ");
    // An edit greys four of the six popups; Categories and Help stay usable. The short titles do
    // not affect which ones.
    EXPECT_EQ(shown(true, true, true), "&Setup- Confi&gs- &Cats &Open- &Favs- &Help ");
    EXPECT_EQ(shown(false, true, true),
              "&Setup- Confi&gurations- &Categories &Open- &Favorites- &Help ");
    // With the bar hidden the same edit greys nothing here; the greying moves to the copies,
    // checked with popupEnabled below.
    EXPECT_EQ(shown(false, true, false),
              "&Setup Confi&gurations &Categories &Open &Favorites &Help ");

    // A bar without room for the long titles shows the short ones.
    std::string narrow;
    // The default settings ask for the long titles, so the short ones come from the last argument
    // alone, which says there is no room.
    for (const MenuBarPopup& popup : menuBarPopups(AppSettings{}, false, false)) {
        narrow += popup.title + " ";
    }
    EXPECT_EQ(narrow, "&Setup Confi&gs &Cats &Open &Favs &Help ");

    AppSettings settings;
    // The title is recognised from its short form and in a different letter case, and comes back
    // in the form the settings ask for. A text that is no title of the menu bar, as in the next
    // check, comes back unchanged.
    EXPECT_EQ(shownTitle("confi&gs", settings), "Confi&gurations");
    EXPECT_EQ(shownTitle("Tarvo", settings), "Tarvo");
    settings.MenuVisible = false;
    // The window and tray menus must agree, so both go through the same checks: greyed during an
    // edit for the titles the bar would grey, enabled for others such as "Tarvo", and enabled
    // again without an edit.
    for (MenuPlace copy : {MenuPlace::WindowMenu, MenuPlace::Tray}) {
        EXPECT_FALSE(popupEnabled("&Setup", copy, settings, true));
        EXPECT_FALSE(popupEnabled("Confi&gurations", copy, settings, true));
        EXPECT_FALSE(popupEnabled("&Open", copy, settings, true));
        EXPECT_TRUE(popupEnabled("&Help", copy, settings, true));
        EXPECT_TRUE(popupEnabled("Tarvo", copy, settings, true));
        EXPECT_TRUE(popupEnabled("&Setup", copy, settings, false));
    }
    // The edit is still on, but the visible bar now does the greying, so the copy in the window
    // menu stays enabled.
    settings.MenuVisible = true;
    EXPECT_TRUE(popupEnabled("&Setup", MenuPlace::WindowMenu, settings, true));
}

} // namespace
} // namespace tarvo
