#pragma once

#include "model/launch_button.hpp"
#include "model/ui.hpp"
#include "state/commands.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

// Each item of the menus takes one command number of the range.
inline constexpr int maxFavoritesItems = command::endFavorites - command::firstFavorite;

// The caption of the messages that say the menu has no room for more items.
inline constexpr std::string_view favoritesFullCaption = "Favorites Menu is Full";
// What a load that found more items than commands says (`file` names it).
Message favoritesOverfullLoadMessage(const std::string& file, int held);

// One menu of the favorites tree.
class FavoritesMenu {
public:
    // An entry is a submenu or an item, owned by its menu.
    struct Entry {
        std::unique_ptr<FavoritesMenu> submenu;
        std::unique_ptr<LaunchButton> item;
        bool isSubmenu() const { return submenu != nullptr; }
    };

    FavoritesMenu(std::string name, FavoritesMenu* parent);
    FavoritesMenu(const FavoritesMenu&) = delete;
    FavoritesMenu& operator=(const FavoritesMenu&) = delete;
    ~FavoritesMenu();

    std::string name;
    FavoritesMenu* parent = nullptr;
    int level = 1;
    std::vector<Entry> entries;

private:
    friend class FavoritesTree;
    // The tree's list of menus, whose place for this menu empties when the
    // menu is destroyed.
    std::vector<FavoritesMenu*>* registry_ = nullptr;
    std::size_t listIndex_ = 0;
};

// The favorites menus of a configuration: a root and its nested submenus.
// Before the first reset there is no tree at all.
class FavoritesTree {
public:
    FavoritesTree() = default;
    FavoritesTree(const FavoritesTree&) = delete;
    FavoritesTree& operator=(const FavoritesTree&) = delete;

    bool exists() const { return !menuList_.empty(); }
    // Starts again from an empty root, command numbers from the first.
    void reset();
    // No tree at all, as before the first reset.
    void clear();

    FavoritesMenu* root() const { return root_.get(); }
    // A new menu, listed at once, not yet an entry of any menu.
    std::unique_ptr<FavoritesMenu> createMenu(std::string name, FavoritesMenu* parent);
    // Puts the entry in `menu`: null means the root (made when there is no
    // tree); position -1 appends. An inserted item gets the next command
    // number; when the range is used up the items are numbered again from the
    // start in menu order, and only with more items than numbers does it get
    // 0 (no menu command; the commands that add items check hasRoomFor
    // first). Returns false, leaving `entry` with the caller, for a bad
    // position.
    bool insertEntry(FavoritesMenu::Entry& entry, FavoritesMenu* menu, int position);
    bool insertItem(std::unique_ptr<LaunchButton> item, FavoritesMenu* menu, int position = -1);
    bool insertSubmenu(std::unique_ptr<FavoritesMenu> submenu, FavoritesMenu* menu,
                       int position = -1);
    // The menu holding the entry and its position there.
    std::pair<FavoritesMenu*, int> findEntry(const void* entry) const;
    // Takes the entry out of its menu: returned, or empty when destroyed or
    // not found.
    FavoritesMenu::Entry removeEntry(FavoritesMenu* menu, int position, bool destroy);
    // Puts `item` in place of the item at that position, with the old one's
    // command number; the old item is destroyed. False when there is no item
    // there.
    bool replaceItem(FavoritesMenu* menu, int position, std::unique_ptr<LaunchButton> item);
    void shiftLevel(FavoritesMenu* menu, int delta);
    LaunchButton* findItemByCommand(int command) const;

    // Every menu created since the reset, in creation
    // order; destroyed ones leave a null.
    const std::vector<FavoritesMenu*>& menuList() const { return menuList_; }
    int nextFavoritesCommand() const { return nextCommand_; }
    bool hasEntries() const { return root_ && !root_->entries.empty(); }
    // The items of every menu.
    int itemCount() const;
    // Whether that many more items would each get a command number.
    bool hasRoomFor(int items) const { return itemCount() + items <= maxFavoritesItems; }

private:
    void numberItem(LaunchButton& item);
    void renumberAll();

    // Declared first so that it outlives the menus, which clear their place in it.
    std::vector<FavoritesMenu*> menuList_;
    std::unique_ptr<FavoritesMenu> root_;
    int nextCommand_ = command::firstFavorite;
    // Some item got no number: a removal numbers the items again, so that
    // the room it makes goes to them.
    bool unnumbered_ = false;
    // The last renumbering handed out every number: doing it again finds
    // none free until an entry leaves the tree (so a long list loads in one
    // pass, not one renumbering per item).
    bool allNumbersInUse_ = false;
};

} // namespace tarvo
