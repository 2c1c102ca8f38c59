#include "state/favorites_menu.hpp"

#include <gtest/gtest.h>
#include <set>

namespace tarvo {
namespace {

std::unique_ptr<LaunchButton> item(const std::string& name) {
    auto b = std::make_unique<LaunchButton>();
    b->setPopupText(name);
    return b;
}

TEST(FavoritesTree, ResetMakesAnEmptyRoot) {
    FavoritesTree tree;
    EXPECT_FALSE(tree.exists());
    tree.reset();
    ASSERT_TRUE(tree.exists());
    EXPECT_EQ(tree.menuList().size(), 1u);
    EXPECT_EQ(tree.root()->level, 1);
    EXPECT_EQ(tree.root()->name, "");
    EXPECT_FALSE(tree.hasEntries());
    EXPECT_EQ(tree.nextFavoritesCommand(), 34000);
}

TEST(FavoritesTree, InsertingNumbersItemsAndMakesTheRootWhenNeeded) {
    FavoritesTree tree;
    ASSERT_TRUE(tree.insertItem(item("one"), nullptr));
    ASSERT_TRUE(tree.exists());
    ASSERT_TRUE(tree.insertItem(item("zero"), nullptr, 0));
    EXPECT_EQ(tree.root()->entries[0].item->popupText(), "zero");
    EXPECT_EQ(tree.root()->entries[0].item->favoritesItemNumber(), 34001);
    EXPECT_EQ(tree.root()->entries[1].item->favoritesItemNumber(), 34000);

    FavoritesMenu::Entry bad{nullptr, item("lost?")};
    EXPECT_FALSE(tree.insertEntry(bad, nullptr, 5));
    EXPECT_FALSE(tree.insertEntry(bad, nullptr, -2));
    EXPECT_NE(bad.item, nullptr); // the caller keeps it

    LaunchButton* found = tree.findItemByCommand(34001);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->popupText(), "zero");
    EXPECT_EQ(tree.findItemByCommand(34999), nullptr);

    // Moving an item re-inserts it under a new number.
    auto moved = tree.removeEntry(tree.root(), 0, false);
    ASSERT_TRUE(tree.insertEntry(moved, nullptr, -1));
    EXPECT_EQ(tree.root()->entries[1].item->favoritesItemNumber(), 34002);
}

TEST(FavoritesTree, SubmenusKeepLevelsAndDestroyedOnesLeaveTheirPlace) {
    FavoritesTree tree;
    tree.reset();
    auto outer = tree.createMenu("Outer", tree.root());
    FavoritesMenu* outerMenu = outer.get();
    ASSERT_TRUE(tree.insertSubmenu(std::move(outer), nullptr));
    auto inner = tree.createMenu("Inner", outerMenu);
    FavoritesMenu* innerMenu = inner.get();
    tree.insertSubmenu(std::move(inner), outerMenu);
    tree.insertItem(item("deep"), innerMenu);
    EXPECT_EQ(outerMenu->level, 2);
    EXPECT_EQ(innerMenu->level, 3);
    EXPECT_EQ(innerMenu->parent, outerMenu);

    const auto [menu, position] = tree.findEntry(innerMenu);
    EXPECT_EQ(menu, outerMenu);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(tree.findEntry(tree.root()).second, -1);

    tree.shiftLevel(outerMenu, -1);
    EXPECT_EQ(outerMenu->level, 1);
    EXPECT_EQ(innerMenu->level, 2);

    ASSERT_EQ(tree.menuList().size(), 3u);
    tree.removeEntry(tree.root(), 0, true);
    EXPECT_EQ(tree.menuList().size(), 3u);
    EXPECT_EQ(tree.menuList()[1], nullptr);
    EXPECT_EQ(tree.menuList()[2], nullptr);
    EXPECT_EQ(tree.findItemByCommand(34000), nullptr);
}

TEST(FavoritesTree, NumbersStayInTheirRange) {
    FavoritesTree tree;
    tree.reset();
    tree.insertItem(item("kept"), nullptr);
    for (int i = 0; i < 600; ++i) {
        tree.insertItem(item("temp"), nullptr);
        tree.removeEntry(tree.root(), 1, true);
    }
    tree.insertItem(item("late"), nullptr);
    for (const auto& e : tree.root()->entries) {
        EXPECT_GE(e.item->favoritesItemNumber(), command::firstFavorite);
        EXPECT_LT(e.item->favoritesItemNumber(), command::endFavorites);
    }
    EXPECT_NE(tree.root()->entries[0].item->favoritesItemNumber(),
              tree.root()->entries[1].item->favoritesItemNumber());

    // With all 500 numbers taken, further items get no menu command.
    tree.reset();
    for (int i = 0; i < 520; ++i) {
        tree.insertItem(item("many"), nullptr);
    }
    std::set<int> numbers;
    for (const auto& e : tree.root()->entries) {
        numbers.insert(e.item->favoritesItemNumber());
    }
    EXPECT_EQ(numbers.size(), 501u); // 500 commands and the 0 of the rest
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), command::endFavorites - 1);
    EXPECT_EQ(tree.findItemByCommand(0), nullptr);
    while (tree.root()->entries.size() > 499) {
        tree.removeEntry(tree.root(), 0, true);
    }
    tree.insertItem(item("fits again"), nullptr);
    EXPECT_NE(tree.root()->entries.back().item->favoritesItemNumber(), 0);
}

} // namespace
} // namespace tarvo
