#include "categories/favorites_commands.hpp"
#include "categories/organize_favorites_form.hpp"
#include "edit/edit_fixture.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// The favorites
//   a, S1 --> (b, c, S2 --> (e)), d
// in the dialog; its hooks record what they were asked.
struct FavoritesFixture : test::EditFixture {
    FavoritesMenu* s1 = nullptr;
    FavoritesMenu* s2 = nullptr;
    int saves = 0;
    bool saveWorks = true;
    int readBacks = 0;
    std::vector<std::string> propertiesOn;
    std::function<std::unique_ptr<LaunchButton>(const LaunchButton&)> onProperties;

    // Before the form, which lists the tree when it is made.
    bool built = build();
    bool build() {
        FavoritesTree& tree = state.favorites;
        tree.reset();
        item("a", nullptr);
        s1 = submenu("S1", tree.root());
        item("b", s1);
        item("c", s1);
        s2 = submenu("S2", s1);
        item("e", s2);
        item("d", nullptr);
        return true;
    }
    void item(const std::string& name, FavoritesMenu* menu) {
        state.favorites.insertItem(LaunchButton::createFavoritesItem(services, name, "/bin/sh", 1),
                                   menu);
    }
    FavoritesMenu* submenu(const std::string& name, FavoritesMenu* parent) {
        auto made = state.favorites.createMenu(name, parent);
        FavoritesMenu* menu = made.get();
        state.favorites.insertSubmenu(std::move(made), parent);
        return menu;
    }
    OrganizeFavoritesForm::Hooks hooks() {
        OrganizeFavoritesForm::Hooks h;
        h.save = [this] {
            ++saves;
            return saveWorks;
        };
        h.readBack = [this] {
            ++readBacks;
            return true;
        };
        h.properties = [this](const LaunchButton& b) {
            propertiesOn.push_back(b.popupText());
            return onProperties ? onProperties(b) : nullptr;
        };
        return h;
    }
    OrganizeFavoritesForm form{state, services, sounds, hooks()};

    // The lines, "|" between them, each level of indentation as ">".
    std::string lines() const {
        std::string out;
        for (const OrganizeFavoritesForm::Line& line : form.lines()) {
            const std::size_t spaces = line.text.find_first_not_of(' ');
            EXPECT_EQ(spaces % 8, 0u) << line.text;
            out +=
                (out.empty() ? "" : "|") + std::string(spaces / 8, '>') + line.text.substr(spaces);
        }
        return out;
    }
    // The selected line's text without its indentation.
    std::string selectedText() const {
        const int s = form.selected();
        if (s < 0) {
            return "(none)";
        }
        const std::string& text = form.lines()[static_cast<std::size_t>(s)].text;
        return text.substr(text.find_first_not_of(' '));
    }
    // Move Up/Top, Move Down/Bottom, Up <-->, Down <-->, the entry commands
    // and Save as 1 or 0.
    std::string enabling() const {
        const OrganizeFavoritesForm::Enabling e = form.enabling();
        std::string out;
        for (bool on :
             {e.moveUp, e.moveDown, e.moveUpLevel, e.moveDownLevel, e.entryCommands, e.save}) {
            out += on ? '1' : '0';
        }
        return out;
    }
    void selectText(const std::string& text) {
        for (std::size_t i = 0; i < form.lines().size(); ++i) {
            const std::string& line = form.lines()[i].text;
            if (line.substr(line.find_first_not_of(' ')) == text) {
                form.select(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "no line " << text;
    }
    int numberOf(const std::string& name) const {
        for (const FavoritesMenu* menu : state.favorites.menuList()) {
            if (!menu) {
                continue;
            }
            for (const FavoritesMenu::Entry& e : menu->entries) {
                if (e.item && e.item->popupText() == name) {
                    return e.item->favoritesItemNumber();
                }
            }
        }
        return -1;
    }
    std::string playedSound() const { return player.played.empty() ? "" : player.played.back(); }
    std::string soundFile(std::string_view action) const {
        return state.sounds.row(state.sounds.find(action)).currentFile;
    }
};

TEST(OrganizeFavoritesForm, ListsTheTreeIndentedByLevel) {
    FavoritesFixture f;
    EXPECT_EQ(f.lines(), "a|S1 -->|>b|>c|>S2 -->|>>e|d");
    // The exact indentation: 8 spaces a level; trailing spaces of a
    // submenu's name go.
    f.s2->name = "S2  ";
    OrganizeFavoritesForm again(f.state, f.services, f.sounds, f.hooks());
    EXPECT_EQ(again.lines()[4].text, "        S2 -->");
    EXPECT_EQ(again.lines()[5].text, "                e");
    EXPECT_EQ(again.lines()[0].text, "a");
}

TEST(OrganizeFavoritesForm, EnablesItsButtonsBySelectionPlaceAndLevel) {
    FavoritesFixture f;
    const struct {
        int line;
        const char* enabling;
    } cases[] = {
        {-1, "000000"}, // nothing selected
        {0, "010110"},  // a: first of the top menu
        {1, "111110"},  // S1: in the middle of the top menu
        {2, "011110"},  // b: first of a submenu, which it can leave upwards
        {4, "101110"},  // S2: last of a submenu, which it can leave downwards
        {5, "001110"},  // e: alone in its submenu
        {6, "101010"},  // d: last of the top menu
        {7, "000000"},  // past the list
    };
    for (const auto& c : cases) {
        f.form.select(c.line);
        EXPECT_EQ(f.enabling(), c.enabling) << c.line;
    }
    EXPECT_FALSE(f.form.modified());
}

TEST(OrganizeFavoritesForm, MovesWithinAMenuAndOutOfAndIntoSubmenus) {
    const struct {
        const char* select;
        void (OrganizeFavoritesForm::*move)();
        const char* lines;
    } cases[] = {
        {"c", &OrganizeFavoritesForm::moveUp, "a|S1 -->|>c|>b|>S2 -->|>>e|d"},
        {"b", &OrganizeFavoritesForm::moveDown, "a|S1 -->|>c|>b|>S2 -->|>>e|d"},
        {"S2 -->", &OrganizeFavoritesForm::moveTop, "a|S1 -->|>S2 -->|>>e|>b|>c|d"},
        {"a", &OrganizeFavoritesForm::moveBottom, "S1 -->|>b|>c|>S2 -->|>>e|d|a"},
        // Up <--> from the first place of a submenu: just before it, a level up.
        {"b", &OrganizeFavoritesForm::moveUpLevel, "a|b|S1 -->|>c|>S2 -->|>>e|d"},
        {"e", &OrganizeFavoritesForm::moveUpLevel, "a|S1 -->|>b|>c|>e|>S2 -->|d"},
        {"S1 -->", &OrganizeFavoritesForm::moveUpLevel, "S1 -->|>b|>c|>S2 -->|>>e|a|d"},
        // Down <--> onto a following submenu: in, as its first entry.
        {"a", &OrganizeFavoritesForm::moveDownLevel, "S1 -->|>a|>b|>c|>S2 -->|>>e|d"},
        {"c", &OrganizeFavoritesForm::moveDownLevel, "a|S1 -->|>b|>S2 -->|>>c|>>e|d"},
        // Down <--> onto a following item: the same as Move Down.
        {"b", &OrganizeFavoritesForm::moveDownLevel, "a|S1 -->|>c|>b|>S2 -->|>>e|d"},
        // Down <--> from the last place of a submenu: just after it, a level up.
        {"e", &OrganizeFavoritesForm::moveDownLevel, "a|S1 -->|>b|>c|>S2 -->|>e|d"},
        {"S2 -->", &OrganizeFavoritesForm::moveDownLevel, "a|S1 -->|>b|>c|S2 -->|>e|d"},
        // What the enabling rules out does nothing.
        {"a", &OrganizeFavoritesForm::moveUpLevel, "a|S1 -->|>b|>c|>S2 -->|>>e|d"},
        {"d", &OrganizeFavoritesForm::moveDownLevel, "a|S1 -->|>b|>c|>S2 -->|>>e|d"},
        {"d", &OrganizeFavoritesForm::moveBottom, "a|S1 -->|>b|>c|>S2 -->|>>e|d"},
    };
    for (const auto& c : cases) {
        FavoritesFixture f;
        f.selectText(c.select);
        const std::string before = f.lines();
        (f.form.*c.move)();
        EXPECT_EQ(f.lines(), c.lines) << c.select;
        // The moved entry stays selected; a move that happened sets Save.
        EXPECT_EQ(f.selectedText(), c.select);
        EXPECT_EQ(f.form.modified(), f.lines() != before) << c.select;
    }
}

TEST(OrganizeFavoritesForm, AMovedItemTakesANewNumberAndLevelsFollowASubmenu) {
    FavoritesFixture f;
    const int b = f.numberOf("b");
    const int e = f.numberOf("e");
    f.selectText("b");
    f.form.moveUpLevel();
    EXPECT_NE(f.numberOf("b"), b);
    EXPECT_GE(f.numberOf("b"), f.state.favorites.nextFavoritesCommand() - 1);
    EXPECT_NE(f.state.favorites.findItemByCommand(f.numberOf("b")), nullptr);
    EXPECT_EQ(f.state.favorites.findItemByCommand(b), nullptr);

    // A submenu moved out a level and back in keeps its items, their order
    // and their numbers; its levels follow each move.
    f.selectText("S2 -->");
    f.form.moveDownLevel();
    EXPECT_EQ(f.lines(), "a|b|S1 -->|>c|S2 -->|>e|d");
    EXPECT_EQ(f.s2->level, 2);
    EXPECT_EQ(f.s2->parent, f.state.favorites.root());
    f.form.moveUp();
    f.form.moveDownLevel();
    EXPECT_EQ(f.lines(), "a|b|S1 -->|>S2 -->|>>e|>c|d");
    EXPECT_EQ(f.s2->level, 3);
    EXPECT_EQ(f.s2->parent, f.s1);
    EXPECT_EQ(f.numberOf("e"), e);
    // And the menu shows the same tree.
    const std::vector<MenuItem> menu = favoritesMenuItems(f.state.favorites);
    ASSERT_EQ(menu.size(), 4u);
    ASSERT_TRUE(menu[2].isPopup());
    ASSERT_EQ(menu[2].submenu.size(), 2u);
    EXPECT_EQ(menu[2].submenu[0].text, "S2");
    EXPECT_EQ(menu[2].submenu[0].submenu[0].id, e);
}

TEST(OrganizeFavoritesForm, DeleteSelectsTheNextEntryOrTheLastOfItsMenu) {
    FavoritesFixture f;
    f.selectText("c");
    f.form.deleteSelected();
    EXPECT_EQ(f.lines(), "a|S1 -->|>b|>S2 -->|>>e|d");
    EXPECT_EQ(f.selectedText(), "S2 -->");
    // A submenu goes with what it holds, without a question.
    const int e = f.numberOf("e");
    f.form.deleteSelected();
    EXPECT_EQ(f.lines(), "a|S1 -->|>b|d");
    EXPECT_EQ(f.selectedText(), "b");
    EXPECT_EQ(f.state.favorites.findItemByCommand(e), nullptr);
    EXPECT_EQ(f.state.favorites.menuList()[2], nullptr);
    // The last entry of a menu: the menu is left without a selection.
    f.form.deleteSelected();
    EXPECT_EQ(f.lines(), "a|S1 -->|d");
    EXPECT_EQ(f.selectedText(), "(none)");
    EXPECT_TRUE(f.form.modified());
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(OrganizeFavoritesForm, AddsEmptySubmenusAboveAndBelowAfterAskingTheirName) {
    FavoritesFixture f;
    f.selectText("c");
    f.ui.values = {std::nullopt, std::string(), std::string("Above"), std::string("Below")};
    f.form.addMenuAbove(); // cancelled
    f.form.addMenuAbove(); // empty
    EXPECT_EQ(f.lines(), "a|S1 -->|>b|>c|>S2 -->|>>e|d");
    EXPECT_FALSE(f.form.modified());
    EXPECT_EQ(f.state.favorites.menuList().size(), 3u);
    f.form.addMenuAbove();
    EXPECT_EQ(f.selectedText(), "Above -->");
    f.selectText("c");
    f.form.addMenuBelow();
    EXPECT_EQ(f.lines(), "a|S1 -->|>b|>Above -->|>c|>Below -->|>S2 -->|>>e|d");
    EXPECT_TRUE(f.form.modified());
    ASSERT_EQ(f.ui.valueInputs.size(), 4u);
    const ValueInput& asked = f.ui.valueInputs[0];
    EXPECT_EQ(asked.title, "New Menu Item Text");
    EXPECT_EQ(asked.message, "Please enter the text for the new menu item");
    EXPECT_EQ(asked.label, "Menu Text");
    EXPECT_EQ(asked.value, "");

    // An empty submenu is still a popup of the menu.
    const std::vector<MenuItem> menu = favoritesMenuItems(f.state.favorites);
    const MenuItem& above = menu[1].submenu[1];
    EXPECT_EQ(above.text, "Above");
    EXPECT_TRUE(above.submenu.empty());
    EXPECT_TRUE(above.isPopup());
    EXPECT_FALSE(menu[1].submenu[0].isPopup());
}

TEST(OrganizeFavoritesForm, RenamesAndEditsProperties) {
    FavoritesFixture f;
    f.selectText("S2 -->");
    f.ui.values = {std::string("Tools"), std::string("Shell"), std::nullopt, std::string("Box")};
    f.form.rename();
    EXPECT_EQ(f.s2->name, "Tools");
    ASSERT_EQ(f.ui.valueInputs.size(), 1u);
    EXPECT_EQ(f.ui.valueInputs[0].title, "Rename Menu Item");
    EXPECT_EQ(f.ui.valueInputs[0].message, "Please enter the new name for the menu item");
    EXPECT_EQ(f.ui.valueInputs[0].label, "Item Name");
    EXPECT_EQ(f.ui.valueInputs[0].value, "S2");
    EXPECT_TRUE(f.ui.valueInputs[0].selectAll);

    f.selectText("e");
    f.form.rename();
    EXPECT_EQ(f.lines(), "a|S1 -->|>b|>c|>Tools -->|>>Shell|d");
    EXPECT_EQ(f.ui.valueInputs[1].value, "e");
    // Properties of a submenu is Rename (cancelled here).
    f.selectText("Tools -->");
    f.form.properties();
    EXPECT_EQ(f.ui.valueInputs.size(), 3u);
    EXPECT_TRUE(f.propertiesOn.empty());

    // Of an item: the dialog's new item takes its place and its number.
    f.selectText("b");
    const int b = f.numberOf("b");
    f.form.properties(); // the dialog gives nothing back
    EXPECT_EQ(f.numberOf("b"), b);
    f.onProperties = [&](const LaunchButton& item) {
        auto changed = item.duplicate();
        changed->setParameters("-c true");
        changed->setFavoritesItemNumber(0);
        return changed;
    };
    f.player.played.clear();
    f.form.properties();
    EXPECT_EQ(f.propertiesOn, (std::vector<std::string>{"b", "b"}));
    const LaunchButton* now = f.state.favorites.findItemByCommand(b);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->parameters(), "-c true");
    EXPECT_EQ(f.selectedText(), "b");
    EXPECT_EQ(f.playedSound(), f.soundFile(buttonClickSoundName));
}

TEST(OrganizeFavoritesForm, ADroppedFileBecomesAnItemBySelection) {
    const struct {
        const char* select; // nullptr: none
        const char* lines;
    } cases[] = {
        {nullptr, "a|S1 -->|>b|>c|>S2 -->|>>e|d|notes"},
        {"S1 -->", "a|S1 -->|>b|>c|>S2 -->|>>e|>notes|d"},
        {"S2 -->", "a|S1 -->|>b|>c|>S2 -->|>>e|>>notes|d"},
        {"b", "a|S1 -->|>b|>notes|>c|>S2 -->|>>e|d"},
        {"d", "a|S1 -->|>b|>c|>S2 -->|>>e|d|notes"},
    };
    for (const auto& c : cases) {
        FavoritesFixture f;
        const std::string file = f.dir.write("notes.txt", "x");
        if (c.select) {
            f.selectText(c.select);
        }
        f.form.fileDropped(file);
        EXPECT_EQ(f.lines(), c.lines) << (c.select ? c.select : "none");
        EXPECT_EQ(f.selectedText(), "(none)");
        EXPECT_TRUE(f.form.modified());
        EXPECT_EQ(f.playedSound(), f.soundFile(popSoundName));
        const LaunchButton* item = f.state.favorites.findItemByCommand(f.numberOf("notes"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->target(), file);
        EXPECT_EQ(item->openMode(), 2);
    }
}

TEST(OrganizeFavoritesForm, SaveAndCancelWithTheirQuestion) {
    FavoritesFixture f;
    // Nothing changed: Cancel closes without asking.
    EXPECT_TRUE(f.form.cancel());
    EXPECT_TRUE(f.ui.shown.empty());

    f.selectText("b");
    f.form.moveDown();
    EXPECT_EQ(f.enabling().back(), '1');
    // A save that failed keeps Save available.
    f.saveWorks = false;
    f.form.save();
    EXPECT_TRUE(f.form.modified());
    f.saveWorks = true;
    f.form.save();
    EXPECT_FALSE(f.form.modified());
    EXPECT_EQ(f.saves, 2);

    f.form.moveUp();
    f.ui.answers = {MessageResult::Yes};
    EXPECT_TRUE(f.form.cancel());
    EXPECT_EQ(f.saves, 3);
    EXPECT_EQ(f.readBacks, 0);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& asked = f.ui.shown[0].message;
    EXPECT_EQ(asked.text,
              "The Favorites menu has been changed.\r\n\r\nDo you want to save the changes?");
    EXPECT_EQ(asked.caption, "Save Changes?");
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    EXPECT_EQ(asked.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);

    f.selectText("b");
    f.form.moveDown();
    f.ui.answers = {MessageResult::No};
    EXPECT_TRUE(f.form.cancel());
    EXPECT_EQ(f.saves, 3);
    EXPECT_EQ(f.readBacks, 1);
}

TEST(OrganizeFavoritesForm, AnEmptyTreeOffersOnlyCancelAndHelp) {
    FavoritesFixture f;
    f.state.favorites.reset();
    OrganizeFavoritesForm form(f.state, f.services, f.sounds, f.hooks());
    EXPECT_TRUE(form.lines().empty());
    form.select(0);
    EXPECT_EQ(form.selected(), -1);
    const OrganizeFavoritesForm::Enabling none;
    EXPECT_EQ(form.enabling(), none);
    // The buttons do nothing without a selection.
    form.moveUpLevel();
    form.deleteSelected();
    form.rename();
    form.addMenuBelow();
    EXPECT_TRUE(f.ui.valueInputs.empty());
    EXPECT_FALSE(form.modified());
    EXPECT_TRUE(form.cancel());
}

// The menu's 500 commands: what does not fit is refused with a message and
// nothing is lost; a menu read with more keeps them all.
TEST(OrganizeFavoritesForm, RefusesWhatWouldTakeAnItemsCommand) {
    FavoritesFixture f;
    while (f.state.favorites.itemCount() < maxFavoritesItems) {
        f.item("more", nullptr);
    }
    OrganizeFavoritesForm form(f.state, f.services, f.sounds, f.hooks());
    const std::string file = f.dir.write("notes.txt", "x");
    form.fileDropped(file);
    EXPECT_EQ(f.state.favorites.itemCount(), maxFavoritesItems);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Favorites Menu is Full");
    EXPECT_EQ(f.ui.shown[0].message.text,
              "The Favorites menu holds 500 items, and it can hold at most 500, so another item "
              "cannot be added.\r\n\r\nUse Organize Favorites to delete the items you no longer "
              "need, then try again.");
    EXPECT_FALSE(form.modified());

    // A full menu still moves its items: each keeps a command.
    form.select(0);
    form.moveDown();
    EXPECT_EQ(f.ui.shown.size(), 1u);
    EXPECT_NE(f.state.favorites.root()->entries[1].item->favoritesItemNumber(), 0);

    // Past the limit (as a file can be) a move is refused, a deletion
    // gives the last item its command.
    f.item("beyond", nullptr);
    EXPECT_EQ(f.numberOf("beyond"), 0);
    OrganizeFavoritesForm over(f.state, f.services, f.sounds, f.hooks());
    const int last = static_cast<int>(over.lines().size()) - 1;
    over.select(last);
    over.moveUp();
    EXPECT_EQ(over.lines().back().text, "beyond");
    EXPECT_EQ(over.selected(), last);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.caption, "Favorites Menu is Full");
    EXPECT_EQ(f.ui.shown[1].message.text,
              "The Favorites menu holds 501 items, more than the 500 it can offer, so an item "
              "cannot be moved: it would lose its place in the menu.\r\n\r\nDelete the items "
              "you no longer need, then try again.");
    over.select(last - 1);
    over.deleteSelected();
    EXPECT_NE(f.numberOf("beyond"), 0);
}

} // namespace
} // namespace tarvo
