#pragma once

#include "model/launch_button.hpp"
#include "model/ui.hpp"
#include "state/commands.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

class FavoritesMenu;

// Each item of the menus takes one command number of the range.
inline constexpr int maxFavoritesItems = command::endFavorites - command::firstFavorite;

// The caption of the messages that say the menu has no room for more items.
inline constexpr std::string_view favoritesFullCaption = "Favorites Menu is Full";
// What a load that found more items than commands says (`file` names it).
Message favoritesOverfullLoadMessage(const std::string& file, int held);

// An item of the favorites menus. A list read from a file can hold hundreds
// of thousands: an item that is no more than what its lines say (most are)
// keeps no button of its own but where its texts begin in the file's bytes,
// which the tree keeps, and 16 bytes in all. It works as a pointer to its
// button: anything that asks for the button itself (to change it, or to
// launch it) makes it a button of its own first, with its texts copied out,
// and the item stays one from then on. What the menus and the writer read is
// answered without that.
class FavoritesItem {
public:
    FavoritesItem() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): an item is set from its button
    FavoritesItem(std::unique_ptr<LaunchButton> button) { adopt(button.release()); }
    FavoritesItem(std::nullptr_t) {}
    FavoritesItem(FavoritesItem&& other) noexcept : p_(other.p_), bits_(other.bits_) {
        other.p_ = nullptr;
        other.bits_ = 0;
    }
    FavoritesItem& operator=(FavoritesItem&& other) noexcept;
    FavoritesItem& operator=(std::unique_ptr<LaunchButton> button);
    FavoritesItem(const FavoritesItem&) = delete;
    FavoritesItem& operator=(const FavoritesItem&) = delete;
    ~FavoritesItem() { release(); }

    // Where the texts of an item's lines are, in bytes that end in a NUL
    // (a std::string's) and that outlive the item.
    struct Lines {
        std::string_view target;
        std::string_view name;
        std::string_view parameters;
        std::string_view directory;
        std::string_view sound;
        DownloadTexts download{};
    };
    // The item the load made of those lines: kept in the compact form when
    // that gives the same button back, else as the button.
    static FavoritesItem read(std::unique_ptr<LaunchButton> button, const Lines& lines);

    // Whether it is an item: not empty, and no submenu.
    explicit operator bool() const { return p_ && form() != Form::Menu; }
    friend bool operator==(const FavoritesItem& item, std::nullptr_t) { return !item; }
    // Whether its texts are in the file's bytes.
    bool isPacked() const { return p_ && (form() == Form::Bare || form() == Form::Extra); }
    // An entry holds a submenu in the same place: one pointer where two were.
    static FavoritesItem holding(std::unique_ptr<FavoritesMenu> submenu);
    FavoritesMenu* submenu() const {
        return form() == Form::Menu ? static_cast<FavoritesMenu*>(p_) : nullptr;
    }

    // The button, made its own first; null when it is no item.
    LaunchButton* get() const;
    LaunchButton* operator->() const { return get(); }
    LaunchButton& operator*() const { return *get(); }

    // What the menus and the writer read, from the bytes when packed.
    std::string_view popupText() const;
    std::string_view target() const;
    bool isUrl() const;
    int favoritesItemNumber() const;
    void setFavoritesItemNumber(int number);
    // Tells the entries of a tree apart (for a list to know its rows by): a
    // submenu's is the menu, an item's its button, or for a packed one where
    // its texts are, which changes when get() makes it a button.
    const void* identity() const { return p_; }
    // Calls `use` with the button: its own, or one made for the call.
    template <typename Use> void withButton(Use&& use) const {
        if (!*this) {
            return;
        }
        if (form() == Form::Button) {
            use(static_cast<const LaunchButton&>(*button()));
        } else {
            const std::unique_ptr<LaunchButton> made = unpack();
            use(static_cast<const LaunchButton&>(*made));
        }
    }

    // The texts at [from, from + length) are now at `to`: a packed item
    // whose texts were there looks for them there.
    void moveTexts(const char* from, std::size_t length, const char* to);

private:
    enum class Form : std::uint8_t { Button, Bare, Extra, Menu };
    struct Extra;
    // bits_: the form, the kind, the open mode, the command number, the
    // creation date, whether the icon is the desktop's, and where the name
    // begins from the target.
    static constexpr int formBits = 2, kindBits = 3, openBits = 2, numberBits = 10, dateBits = 24,
                         shellBits = 1, nameBits = 22;
    static_assert(formBits + kindBits + openBits + numberBits + dateBits + shellBits + nameBits ==
                  64);

    Form form() const { return static_cast<Form>(bits_ & 3U); }
    std::uint64_t field(int shift, int width) const {
        return (bits_ >> shift) & ((std::uint64_t{1} << width) - 1);
    }
    LaunchButton* button() const { return static_cast<LaunchButton*>(p_); }
    const char* targetStart() const;
    std::unique_ptr<LaunchButton> unpack() const;
    void adopt(LaunchButton* button) {
        p_ = button;
        bits_ = 0;
    }
    void release();

    // The button, the Extra, or (Bare) where the target begins. Made its own
    // from a const item too: that changes how it is kept, not what it is.
    mutable void* p_ = nullptr;
    mutable std::uint64_t bits_ = 0;
};

// One menu of the favorites tree.
class FavoritesMenu {
public:
    // An entry is a submenu or an item, owned by its menu. A long list holds
    // hundreds of thousands: 16 bytes each, the submenu kept where the item is.
    class Entry {
    public:
        Entry() = default;
        // One of the two, the other null.
        Entry(std::unique_ptr<FavoritesMenu> menu, FavoritesItem entryItem)
            : item(menu ? FavoritesItem::holding(std::move(menu)) : std::move(entryItem)) {}
        FavoritesMenu* submenu() const { return item.submenu(); }
        bool isSubmenu() const { return submenu() != nullptr; }

        // Tests false for a submenu.
        FavoritesItem item;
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
    bool insertItem(FavoritesItem item, FavoritesMenu* menu, int position = -1);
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
    // Keeps `bytes` for as long as the tree is not reset: the items read from
    // them may keep their texts there (see FavoritesItem).
    void keepBytes(std::shared_ptr<const std::string> bytes);
    // Keeps, of the bytes kept last, only those from `begin` on for
    // `length`: they are copied, and the items that keep their texts there
    // look for them in the copy.
    void keepOnly(std::size_t begin, std::size_t length);
    // What the tree keeps of the bytes items were read from.
    std::size_t keptByteCount() const;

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
    void numberItem(FavoritesItem& item);
    void renumberAll();

    // Declared first so that they outlive the menus, which clear their place
    // in the list, and the items, which keep views into the bytes.
    std::vector<FavoritesMenu*> menuList_;
    std::vector<std::shared_ptr<const std::string>> keptBytes_;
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
