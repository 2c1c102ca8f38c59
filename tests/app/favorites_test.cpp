// The favorites through the controller: filling the menu from the grid,
// choosing its items, the Organize Favorites dialog on the real
// configuration file, and the menus in the file.

#include "app/controller.hpp"
#include "config/configuration_file.hpp"
#include "state/commands.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace tarvo {
namespace {

using test::ControllerFixture;

// The time is fixed, so the text that starts a test is the same on each run.
std::string header() {
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n";
}

// "One" holds Shell (slot 1), Other (slot 3) and an unnamed /bin/sh (slot 6);
// "Two" is empty; the file's favorites are `favorites`.
std::string configuration(const std::string& favorites = {}) {
    return header() + "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 " + test::shellProgram +
           "\r\nNAME Shell\r\nend\r\n"
           "BUTTON 3 " +
           test::shellProgram +
           "\r\nNAME Other\r\nPARAMETERS -c true\r\nend\r\n"
           "BUTTON 6 " +
           test::shellProgram + "\r\nend\r\nCATEGORY Two\r\n" + favorites;
}

// The root menu holds the item Saved and the empty submenu Sub. The first END_MENU closes Sub and
// the second closes the root, so the menu reads "Saved,Sub[]".
const std::string savedFavorites = "FAVORITES\r\nITEM /bin/sh\r\nNAME Saved\r\nend\r\n"
                                   "MENU Sub\r\nEND_MENU\r\nEND_MENU\r\n";

// Starts the controller on a configuration text and drives it by commands, as the menus do. The
// helpers read the result from two sides: root() from the tree, favoritesMenu() from the items the
// controller offers.
struct FavoritesFixture : ControllerFixture {
    FavoritesFixture() {
        // The four bytes are enough here: the player of the fixture records the paths it is given,
        // and the tests compare those paths.
        for (const char* sound : {"Tarvo_Pop.wav", "Tarvo_Launch_App.wav"}) {
            dir.write(sound, "RIFF");
        }
    }
    // Asks the tree anew on each call, because loading or a cancelled Organize Favorites may
    // replace the menu that an older pointer led to.
    const FavoritesMenu* root() { return state().favorites.root(); }
    bool on(int id) { return controller.enabled(id, MenuPlace::MenuBar); }
    // The right click has to come first, as it picks the button that the command then works on.
    // Slots count from 0 here and from 1 in the file, so addToFavorites(2) takes BUTTON 3, which
    // is Other.
    void addToFavorites(int slot) {
        controller.slotRightClicked(slot);
        controller.execute(command::buttonAddToFavorites);
    }
    // The menu's entries, submenus in brackets.
    static std::string shown(const std::vector<MenuItem>& items) {
        // Calls itself for each popup and joins the entries of a level with commas. An empty
        // submenu still gets its brackets, so it cannot be mistaken for an item.
        std::string out;
        for (const MenuItem& item : items) {
            out += (out.empty() ? "" : ",") + item.text;
            if (item.isPopup()) {
                out += "[" + shown(item.submenu) + "]";
            }
        }
        return out;
    }
    // Goes through the controller, so what is compared is the list the user would see and not the
    // tree behind it.
    std::string favoritesMenu() { return shown(controller.listItems(MenuList::Favorites)); }
};

TEST(Favorites, AddToFavoritesAppendsACopyOfANamedButton) {
    FavoritesFixture f;
    f.start(configuration());
    // Nothing has been added and the file has no favorites, so there is nothing to organize. The
    // first add creates the tree and thereby enables the command.
    EXPECT_FALSE(f.state().favorites.exists());
    EXPECT_FALSE(f.on(command::organizeFavorites));

    // Added against the order of the grid, so the entries show that new items go to the end: Other
    // first, then Shell.
    f.addToFavorites(2);
    f.addToFavorites(0);
    ASSERT_NE(f.root(), nullptr);
    ASSERT_EQ(f.root()->entries.size(), 2u);
    // These references are still used after the next add. Each entry holds its button through a
    // pointer, so a growing list moves the pointers and leaves the buttons where they are.
    const LaunchButton& other = *f.root()->entries[0].item;
    const LaunchButton& shell = *f.root()->entries[1].item;
    EXPECT_EQ(other.popupText(), "Other");
    EXPECT_EQ(other.parameters(), "-c true");
    EXPECT_EQ(shell.popupText(), "Shell");
    // The item is an object of its own. Were it the grid's button, the renaming further down would
    // change the menu as well.
    EXPECT_NE(&other, f.state().model.buttonAt(0, 2));
    EXPECT_TRUE(f.state().model.modified());
    EXPECT_EQ(f.player.played.back(), f.dir.file("Tarvo_Pop.wav"));
    EXPECT_TRUE(f.on(command::organizeFavorites));

    // The same button twice: two items with their own commands. Later edits
    // of the grid's button leave the items as they are.
    f.addToFavorites(0);
    ASSERT_EQ(f.root()->entries.size(), 3u);
    // The number belongs to the item and not to the button it was copied from. It is also the
    // command that launches the item, so two entries may not share one.
    EXPECT_NE(f.root()->entries[2].item->favoritesItemNumber(), shell.favoritesItemNumber());
    f.state().model.buttonAt(0, 0)->setPopupText("Renamed");
    EXPECT_EQ(f.favoritesMenu(), "Other,Shell,Shell");

    // A button without a name (here, blanks) is refused.
    f.state().model.buttonAt(0, 0)->setPopupText("   ");
    f.addToFavorites(0);
    EXPECT_EQ(f.root()->entries.size(), 3u);
    // The three accepted adds told the user nothing, so the refusal is the first message.
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& refused = f.ui.shown[0].message;
    EXPECT_EQ(refused.text, "A button can be added to the \"favorites\" menu only if it is "
                            "named.\r\n\r\nUse the Button->Properties function to assign a name "
                            "to the button.");
    EXPECT_EQ(refused.caption, "Button is Not Named");
    EXPECT_EQ(refused.icon, MessageIcon::Stop);
}

TEST(Favorites, AddCurrentCategoryMakesASubmenuOfItsButtons) {
    FavoritesFixture f;
    f.start(configuration(savedFavorites));
    EXPECT_TRUE(f.on(command::addCurrentCategoryToFavorites));
    f.ui.answers = {MessageResult::No, MessageResult::Yes, MessageResult::Yes};
    f.controller.execute(command::addCurrentCategoryToFavorites);
    EXPECT_EQ(f.favoritesMenu(), "Saved,Sub[]");
    EXPECT_FALSE(f.state().model.modified());
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& asked = f.ui.shown[0].message;
    EXPECT_EQ(asked.text, "Please confirm that you want to create a menu named \"One\" in the "
                          "favorites menu. This new menu will contain items that correspond to "
                          "all of the buttons in the current category.");
    EXPECT_EQ(asked.caption, "Put Category into Favorites Menu?");
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.icon, MessageIcon::Question);

    f.controller.execute(command::addCurrentCategoryToFavorites);
    // Again: a second submenu of its own.
    f.controller.execute(command::addCurrentCategoryToFavorites);
    // The unnamed button is called by its program's file title.
    const std::string unnamed(path::fileTitle(test::shellProgram));
    EXPECT_EQ(f.favoritesMenu(),
              "Saved,Sub[],One[Shell,Other," + unnamed + "],One[Shell,Other," + unnamed + "]");
    EXPECT_TRUE(f.state().model.modified());
    EXPECT_EQ(f.root()->entries[2].submenu()->level, 2);

    // An empty category has nothing to add.
    f.controller.showCategory(1);
    EXPECT_FALSE(f.on(command::addCurrentCategoryToFavorites));
}

TEST(Favorites, AFullMenuRefusesMoreItemsAndSaysWhy) {
    FavoritesFixture f;
    f.start(configuration());
    FavoritesTree& tree = f.state().favorites;
    const Services services{f.shell, f.clock, f.ui};
    tree.reset();
    while (tree.itemCount() < maxFavoritesItems - 2) {
        tree.insertItem(LaunchButton::createFavoritesItem(services, "x", test::shellProgram, 1),
                        nullptr);
    }
    f.ui.answers = {MessageResult::Yes};
    f.controller.execute(command::addCurrentCategoryToFavorites);
    EXPECT_EQ(tree.itemCount(), maxFavoritesItems - 2);
    EXPECT_EQ(tree.root()->entries.size(), static_cast<std::size_t>(maxFavoritesItems - 2));
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.caption, "Favorites Menu is Full");
    EXPECT_EQ(f.ui.shown[1].message.text,
              "The Favorites menu holds 498 items, and it can hold at most 500, so 3 more items "
              "cannot be added.\r\n\r\nUse Organize Favorites to delete the items you no longer "
              "need, then try again.");

    f.addToFavorites(0);
    f.addToFavorites(0);
    EXPECT_EQ(f.ui.shown.size(), 2u);
    f.addToFavorites(0);
    EXPECT_EQ(tree.itemCount(), maxFavoritesItems);
    ASSERT_EQ(f.ui.shown.size(), 3u);
    EXPECT_EQ(f.ui.shown[2].message.caption, "Favorites Menu is Full");
    // Every item there has a command of its own.
    std::vector<MenuItem> items = f.controller.listItems(MenuList::Favorites);
    std::set<int> ids;
    for (const MenuItem& item : items) {
        EXPECT_TRUE(f.controller.enabled(item.id, MenuPlace::MenuBar));
        ids.insert(item.id);
    }
    EXPECT_EQ(ids.size(), static_cast<std::size_t>(maxFavoritesItems));
}

TEST(Favorites, AChosenItemLaunchesWithoutASound) {
    FavoritesFixture f;
    f.start(configuration());
    f.addToFavorites(2);
    const int id = f.root()->entries[0].item->favoritesItemNumber();
    f.player.played.clear();
    f.shell.opened.clear();
    EXPECT_TRUE(f.on(id));
    f.controller.execute(id);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, test::shellProgram);
    EXPECT_EQ(f.shell.opened[0].arguments, (std::vector<std::string>{"-c", "true"}));
    EXPECT_TRUE(f.player.played.empty());

    // Every number of the range is enabled; one that names no item does nothing.
    for (int other : {command::firstFavorite, command::endFavorites - 1}) {
        if (other == id) {
            continue;
        }
        EXPECT_TRUE(f.on(other));
        f.controller.execute(other);
    }
    EXPECT_EQ(f.shell.opened.size(), 1u);
    EXPECT_TRUE(f.ui.shown.empty());

    // The user chose it: a start that failed, or a target that is gone, is
    // told as for a button of the grid (still without a sound).
    f.shell.answer = OpenResult::FileNotFound;
    f.controller.execute(id);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Launch Failed");
    f.state().favorites.root()->entries[0].item->setTarget(f.dir.file("gone"));
    f.controller.execute(id);
    EXPECT_EQ(f.shell.opened.size(), 2u);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.caption, "Bad Button");
    EXPECT_EQ(f.ui.shown[1].message.text, "Unable to find the file:\r\n\r\n" + f.dir.file("gone"));
    EXPECT_TRUE(f.player.played.empty());
}

TEST(Favorites, OrganizeCancelledWithoutSavingRestoresTheFilesFavorites) {
    FavoritesFixture f;
    f.start(configuration(savedFavorites));
    EXPECT_TRUE(f.on(command::organizeFavorites));
    f.addToFavorites(0); // since the last save: gone with the file's favorites
    bool modalFlag = false;
    f.window.script<OrganizeFavoritesForm>([&](OrganizeFavoritesForm& form) {
        modalFlag = f.state().modalDialogOpen;
        EXPECT_EQ(form.lines().size(), 3u);
        form.select(0);
        form.deleteSelected();
        f.ui.answers = {MessageResult::No};
        EXPECT_TRUE(form.cancel());
    });
    f.controller.execute(command::organizeFavorites);
    EXPECT_EQ(f.window.dialogs.back(), "organize favorites");
    EXPECT_TRUE(modalFlag);
    EXPECT_EQ(f.favoritesMenu(), "Saved,Sub[]");
    EXPECT_EQ(f.ui.shown.back().message.caption, "Save Changes?");

    // A configuration never saved has no favorites to go back to.
    ControllerFixture g;
    g.start(configuration());
    std::filesystem::remove(configurationPath(g.state(), ConfigurationKind::Configuration));
    g.state().favorites.reset();
    g.window.script<OrganizeFavoritesForm>([&](OrganizeFavoritesForm& form) {
        form.fileDropped(g.dir.write("notes.txt", "x"));
        g.ui.answers = {MessageResult::No};
        form.cancel();
    });
    g.controller.execute(command::organizeFavorites);
    ASSERT_NE(g.state().favorites.root(), nullptr);
    EXPECT_TRUE(g.state().favorites.root()->entries.empty());

    // A file that is there but cannot be read: the user is told, and the
    // favorites stay as the dialog left them, to be saved later.
    const std::string file = configurationPath(g.state(), ConfigurationKind::Configuration);
    std::filesystem::create_directory(file);
    g.state().model.setModified(false);
    g.ui.shown.clear();
    g.controller.execute(command::organizeFavorites);
    ASSERT_EQ(g.state().favorites.root()->entries.size(), 1u);
    ASSERT_EQ(g.ui.shown.size(), 2u);
    const Message& told = g.ui.shown[1].message;
    EXPECT_EQ(told.caption, "Favorites Not Restored");
    EXPECT_EQ(told.text.rfind("The Favorites menu could not be read back from the file\r\n\r\n" +
                                  file + "\r\n\r\n",
                              0),
              0u)
        << told.text;
    EXPECT_NE(told.text.find("The changes made to the Favorites menu are kept."),
              std::string::npos);
    EXPECT_TRUE(g.state().model.modified());
}

TEST(Favorites, OrganizeSavesTheConfigurationAndEditsItemProperties) {
    FavoritesFixture f;
    f.start(configuration(savedFavorites));
    const int saved = f.root()->entries[0].item->favoritesItemNumber();
    f.window.script<ButtonPropertiesForm>([&](ButtonPropertiesForm& form) {
        EXPECT_TRUE(form.favoritesMode());
        form.setParameters("-c exit");
        form.apply();
    });
    f.window.script<OrganizeFavoritesForm>([&](OrganizeFavoritesForm& form) {
        form.select(0);
        form.properties();
        form.moveDownLevel(); // into Sub
        EXPECT_TRUE(form.enabling().save);
        form.save();
        EXPECT_FALSE(form.modified());
        EXPECT_TRUE(form.cancel());
    });
    f.controller.execute(command::organizeFavorites);
    EXPECT_EQ(f.window.dialogs, (std::vector<std::string>{"organize favorites", "properties"}));
    EXPECT_EQ(f.favoritesMenu(), "Sub[Saved]");
    const LaunchButton* item = f.root()->entries[0].submenu()->entries[0].item.get();
    EXPECT_EQ(item->parameters(), "-c exit");
    EXPECT_NE(item->favoritesItemNumber(), saved); // moved after the edit
    EXPECT_FALSE(f.state().model.modified());
    const std::string file = test::readFile(f.dir.file("Buttons.cfg"));
    EXPECT_NE(file.find("MENU Sub\r\nITEM /bin/sh\r\nNAME Saved\r\nPARAMETERS -c exit\r\n"),
              std::string::npos)
        << file;
}

// A tree four submenus deep with address items goes through the file as it
// was.
TEST(Favorites, ADeepTreeRoundTripsThroughTheFile) {
    test::Fixture f;
    FavoritesTree& tree = f.state.favorites;
    tree.reset();
    FavoritesMenu* menu = tree.root();
    for (int level = 2; level <= 6; ++level) {
        tree.insertItem(LaunchButton::createFavoritesItem(f.services, "sh " + std::to_string(level),
                                                          test::shellProgram, level % 3 + 1),
                        menu);
        auto address = LaunchButton::createFavoritesItem(f.services, "site", "", 1);
        address->setUrlTarget("https://example.org/" + std::to_string(level));
        tree.insertItem(std::move(address), menu);
        auto sub = tree.createMenu("level " + std::to_string(level), menu);
        FavoritesMenu* next = sub.get();
        tree.insertSubmenu(std::move(sub), menu);
        menu = next;
    }
    tree.insertItem(LaunchButton::createFavoritesItem(f.services, "deepest", "/bin", 1), menu);
    f.state.model.newCategory(-1, "One");
    const LocalTime now{2026, 3, 4, 5, 6, 7};
    const std::string written = serializeConfiguration(f.state, now);
    f.dir.write("Deep.cfg", written);

    test::Fixture g;
    ASSERT_EQ(loadConfiguration(g.state, g.services, f.dir.file("Deep.cfg")), 9);
    EXPECT_TRUE(g.ui.shown.empty());
    EXPECT_EQ(serializeConfiguration(g.state, now), written);
    const FavoritesMenu* read = g.state.favorites.root();
    for (int level = 2; level <= 6; ++level) {
        ASSERT_EQ(read->entries.size(), 3u);
        EXPECT_TRUE(read->entries[1].item->isUrl());
        EXPECT_EQ(read->entries[1].item->target(), "https://example.org/" + std::to_string(level));
        read = read->entries[2].submenu();
        EXPECT_EQ(read->level, level);
    }
    EXPECT_EQ(read->entries[0].item->popupText(), "deepest");
    EXPECT_EQ(g.state.favorites.itemCount(), 11);
}

// A file with more items than the menu has commands loads them all, says
// so, greys out the rest and writes every one back.
TEST(Favorites, AFileWithMoreItemsThanCommandsKeepsThemAll) {
    FavoritesFixture f;
    std::string favorites = "FAVORITES\r\n";
    for (int i = 0; i < 520; ++i) {
        favorites += "ITEM /bin/sh\r\nNAME n" + std::to_string(i) + "\r\nend\r\n";
    }
    favorites += "END_MENU\r\n";
    f.start(configuration(favorites));
    EXPECT_EQ(f.state().favorites.itemCount(), 520);
    // One message for the whole file, not one for each of the 20 items too many.
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& told = f.ui.shown[0].message;
    EXPECT_EQ(told.caption, "Favorites Menu is Full");
    EXPECT_EQ(told.icon, MessageIcon::Exclamation);
    EXPECT_EQ(told.text,
              "The Favorites menu in \"" + f.dir.file("Buttons.cfg") +
                  "\" holds 520 items, more than the 500 it can offer.\r\n\r\nThe items after the "
                  "first 500 are shown greyed out and cannot be chosen. All of them are kept in "
                  "the configuration; use Organize Favorites to delete the items you no longer "
                  "need.");
    // Not a damaged file: no copy is kept before it is saved over.
    EXPECT_TRUE(f.state().damagedFile.empty());
    const std::vector<MenuItem> items = f.controller.listItems(MenuList::Favorites);
    ASSERT_EQ(items.size(), 520u);
    // Index 499 is the 500th item and the last one with a command. From index 500 on the id is 0,
    // which stands for no command and is never enabled.
    EXPECT_TRUE(f.on(items[499].id));
    EXPECT_EQ(items[500].id, 0);
    EXPECT_FALSE(f.on(items[519].id));

    ASSERT_TRUE(f.controller.configurations().saveConfiguration());
    const std::string file = test::readFile(f.dir.file("Buttons.cfg"));
    // Item 519 has no command, so finding it in the file shows that saving goes by the tree and
    // not by what can be chosen.
    EXPECT_NE(file.find("NAME n0\r\n"), std::string::npos);
    EXPECT_NE(file.find("NAME n519\r\n"), std::string::npos);
}

// An item whose file is not there at the load (a medium not mounted) is
// kept: greyed in the menu while its file is missing, "not found" when
// chosen all the same, and written back as it was read.
TEST(Favorites, AnItemWhoseFileIsAbsentIsKeptGreyedAndWrittenBack) {
    FavoritesFixture f;
    const std::string stick = f.dir.file("usb-stick");
    // Its block as the program writes it. (A folder or sound that is missing
    // too goes, as a button's does.)
    const std::string absent = "ITEM " + stick +
                               "/Report.odt\r\nNAME Report\r\nPARAMETERS --view\r\n"
                               "DIRECTORY " +
                               f.dir.path() + "\r\nOPEN Maximized\r\nend\r\n";
    const std::string favorites = "FAVORITES\r\nMENU Stick\r\n" + absent +
                                  "END_MENU\r\nITEM /bin/sh\r\nNAME Shell\r\nend\r\nEND_MENU\r\n";
    f.start(configuration(favorites));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(f.favoritesMenu(), "Stick[Report],Shell");

    const std::vector<MenuItem> items = f.controller.listItems(MenuList::Favorites);
    const MenuItem& report = items[0].submenu[0];
    EXPECT_TRUE(report.greyed);
    EXPECT_NE(report.id, 0);
    EXPECT_FALSE(items[1].greyed);
    // The medium comes back: the next opening of the menu shows it.
    std::filesystem::create_directory(stick);
    f.dir.write("usb-stick/Report.odt", "report");
    EXPECT_FALSE(f.controller.listItems(MenuList::Favorites)[0].submenu[0].greyed);
    std::filesystem::remove_all(stick);

    // Chosen anyway (from a menu opened before the medium went): not found.
    f.controller.execute(report.id);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Bad Button");
    EXPECT_EQ(f.ui.shown[0].message.text,
              "Unable to find the file:\r\n\r\n" + stick + "/Report.odt");
    EXPECT_TRUE(f.shell.opened.empty());

    ASSERT_TRUE(f.controller.configurations().saveConfiguration());
    const std::string file = test::readFile(f.dir.file("Buttons.cfg"));
    EXPECT_NE(file.find("\r\n" + favorites), std::string::npos) << file;
}

} // namespace
} // namespace tarvo
