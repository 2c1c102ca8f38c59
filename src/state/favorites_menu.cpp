#include "state/favorites_menu.hpp"

#include "model/text.hpp"

#include <functional>

namespace tarvo {

namespace {
constexpr const char* overfullLoadText =
    "The Favorites menu in \"%s\" holds %d items, more than the %d it can offer.\r\n\r\n"
    "The items after the first %d are shown greyed out and cannot be chosen. All of them are "
    "kept in the configuration; use Organize Favorites to delete the items you no longer "
    "need.";
} // namespace

Message favoritesOverfullLoadMessage(const std::string& file, int held) {
    return message(
        formatText(overfullLoadText, file.c_str(), held, maxFavoritesItems, maxFavoritesItems),
        favoritesFullCaption, MessageButtons::Ok, MessageIcon::Exclamation);
}

FavoritesMenu::FavoritesMenu(std::string name, FavoritesMenu* parent)
    : name(std::move(name)), parent(parent), level(parent ? parent->level + 1 : 1) {}

FavoritesMenu::~FavoritesMenu() {
    if (registry_ && listIndex_ < registry_->size() && (*registry_)[listIndex_] == this) {
        (*registry_)[listIndex_] = nullptr;
    }
}

void FavoritesTree::reset() {
    clear();
    root_ = createMenu({}, nullptr);
}

void FavoritesTree::clear() {
    root_.reset();
    menuList_.clear();
    nextCommand_ = command::firstFavorite;
    unnumbered_ = false;
    allNumbersInUse_ = false;
}

std::unique_ptr<FavoritesMenu> FavoritesTree::createMenu(std::string name, FavoritesMenu* parent) {
    auto menu = std::make_unique<FavoritesMenu>(std::move(name), parent);
    menu->registry_ = &menuList_;
    menu->listIndex_ = menuList_.size();
    menuList_.push_back(menu.get());
    return menu;
}

bool FavoritesTree::insertEntry(FavoritesMenu::Entry& entry, FavoritesMenu* menu, int position) {
    if (!entry.submenu && !entry.item) {
        return false;
    }
    if (!root_) {
        reset();
    }
    FavoritesMenu* into = menu ? menu : root_.get();
    const int count = static_cast<int>(into->entries.size());
    if (position < -1 || position > count) {
        return false;
    }
    if (entry.item) {
        numberItem(*entry.item);
    } else {
        entry.submenu->parent = into;
    }
    const auto where = position == -1 ? into->entries.end() : into->entries.begin() + position;
    into->entries.insert(where, std::move(entry));
    entry = {};
    return true;
}

bool FavoritesTree::insertItem(std::unique_ptr<LaunchButton> item, FavoritesMenu* menu,
                               int position) {
    FavoritesMenu::Entry entry{nullptr, std::move(item)};
    return insertEntry(entry, menu, position);
}

bool FavoritesTree::insertSubmenu(std::unique_ptr<FavoritesMenu> submenu, FavoritesMenu* menu,
                                  int position) {
    FavoritesMenu::Entry entry{std::move(submenu), nullptr};
    return insertEntry(entry, menu, position);
}

std::pair<FavoritesMenu*, int> FavoritesTree::findEntry(const void* wanted) const {
    for (FavoritesMenu* menu : menuList_) {
        if (!menu) {
            continue;
        }
        for (std::size_t i = 0; i < menu->entries.size(); ++i) {
            const FavoritesMenu::Entry& e = menu->entries[i];
            if (wanted && (e.submenu.get() == wanted || e.item.get() == wanted)) {
                return {menu, static_cast<int>(i)};
            }
        }
    }
    return {nullptr, -1};
}

FavoritesMenu::Entry FavoritesTree::removeEntry(FavoritesMenu* menu, int position, bool destroy) {
    if (!menu || position < 0 || position >= static_cast<int>(menu->entries.size())) {
        return {};
    }
    FavoritesMenu::Entry removed = std::move(menu->entries[static_cast<std::size_t>(position)]);
    menu->entries.erase(menu->entries.begin() + position);
    allNumbersInUse_ = false;
    if (destroy) {
        removed = {};
        if (unnumbered_) {
            renumberAll();
        }
    }
    return removed;
}

bool FavoritesTree::replaceItem(FavoritesMenu* menu, int position,
                                std::unique_ptr<LaunchButton> item) {
    if (!menu || !item || position < 0 || position >= static_cast<int>(menu->entries.size())) {
        return false;
    }
    std::unique_ptr<LaunchButton>& old = menu->entries[static_cast<std::size_t>(position)].item;
    if (!old) {
        return false;
    }
    item->setFavoritesItemNumber(old->favoritesItemNumber());
    old = std::move(item);
    return true;
}

int FavoritesTree::itemCount() const {
    int count = 0;
    for (const FavoritesMenu* menu : menuList_) {
        if (!menu) {
            continue;
        }
        for (const FavoritesMenu::Entry& e : menu->entries) {
            count += e.item ? 1 : 0;
        }
    }
    return count;
}

void FavoritesTree::shiftLevel(FavoritesMenu* menu, int delta) {
    if (!menu) {
        return;
    }
    menu->level += delta;
    for (FavoritesMenu::Entry& e : menu->entries) {
        if (e.submenu) {
            shiftLevel(e.submenu.get(), delta);
        }
    }
}

LaunchButton* FavoritesTree::findItemByCommand(int command) const {
    if (command < command::firstFavorite || command >= command::endFavorites) {
        return nullptr;
    }
    for (FavoritesMenu* menu : menuList_) {
        if (!menu) {
            continue;
        }
        for (const FavoritesMenu::Entry& e : menu->entries) {
            if (e.item && e.item->favoritesItemNumber() == command) {
                return e.item.get();
            }
        }
    }
    return nullptr;
}

void FavoritesTree::numberItem(LaunchButton& item) {
    if (nextCommand_ >= command::endFavorites && !allNumbersInUse_) {
        // The numbers must stay below the next menu's range: hand them out
        // again from the start, in menu order.
        renumberAll();
    }
    if (nextCommand_ < command::endFavorites) {
        item.setFavoritesItemNumber(nextCommand_++);
    } else {
        item.setFavoritesItemNumber(0);
        unnumbered_ = true;
    }
}

void FavoritesTree::renumberAll() {
    nextCommand_ = command::firstFavorite;
    unnumbered_ = false;
    std::function<void(FavoritesMenu&)> visit = [&](FavoritesMenu& menu) {
        for (FavoritesMenu::Entry& e : menu.entries) {
            if (e.submenu) {
                visit(*e.submenu);
            } else if (e.item) {
                const bool fits = nextCommand_ < command::endFavorites;
                e.item->setFavoritesItemNumber(fits ? nextCommand_++ : 0);
                unnumbered_ = unnumbered_ || !fits;
            }
        }
    };
    if (root_) {
        visit(*root_);
    }
    allNumbersInUse_ = nextCommand_ >= command::endFavorites;
}

} // namespace tarvo
