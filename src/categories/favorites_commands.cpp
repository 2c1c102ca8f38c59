/*
 * Turns the favorites tree into menu items, adds buttons or a whole category to it, and restores
 * it from the configuration file. Both ways of adding check their conditions first and ask roomFor
 * before touching the tree, so a refusal leaves it unchanged. What goes in is a fresh copy of each
 * button, and the model is then marked modified. Reading back replaces the tree only once the
 * file's text is in hand.
 */
#include "categories/favorites_commands.hpp"

#include "config/configuration_file.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

namespace tarvo {

namespace {
constexpr const char* fullText =
    "The Favorites menu holds %d items, and it can hold at most %d, so %s cannot be "
    "added.\r\n\r\n"
    "Use Organize Favorites to delete the items you no longer need, then try again.";
constexpr const char* overfullMoveText =
    "The Favorites menu holds %d items, more than the %d it can offer, so an item cannot be "
    "moved: it would lose its place in the menu.\r\n\r\n"
    "Delete the items you no longer need, then try again.";
} // namespace

Message favoritesOverfullMoveMessage(int held) {
    return message(formatText(overfullMoveText, held, maxFavoritesItems), favoritesFullCaption,
                   MessageButtons::Ok, MessageIcon::Stop);
}

// Walks the tree depth first and gives an empty list when there is no root.
std::vector<MenuItem> favoritesMenuItems(const FavoritesTree& tree) {
    std::vector<MenuItem> items;
    if (!tree.root()) {
        return items;
    }
    // A lambda cannot name itself, so it receives itself as the first argument. The explicit void
    // return type is needed for the recursive call, which comes before a type could be deduced.
    const auto add = [](const auto& self, const FavoritesMenu& menu,
                        std::vector<MenuItem>& into) -> void {
        for (const FavoritesMenu::Entry& e : menu.entries) {
            MenuItem item;
            if (e.submenu()) {
                item.text = menuName(e.submenu()->name);
                item.popup = true;
                self(self, *e.submenu(), item.submenu);
            } else if (e.item) {
                // Read without a button made for each of a long list.
                const FavoritesItem& b = e.item;
                item.text = menuName(b.popupText());
                item.id = b.favoritesItemNumber();
                // The tests run from left to right, so the disk is not asked about web addresses
                // or drive roots, and neither of them is greyed here.
                item.greyed =
                    !b.isUrl() && !path::isDriveRoot(b.target()) && !files::exists(b.target());
            } else {
                continue;
            }
            into.push_back(std::move(item));
        }
    };
    add(add, *tree.root(), items);
    return items;
}

Message favoritesFullMessage(int held, int adding) {
    // One item reads "another item", twelve read "12 more items".
    const std::string what =
        adding == 1 ? std::string("another item") : formatText("%d more items", adding);
    return message(formatText(fullText, held, maxFavoritesItems, what.c_str()),
                   favoritesFullCaption, MessageButtons::Ok, MessageIcon::Stop);
}

// Asks for the whole number at once, so a category goes in complete or not at all.
bool FavoritesCommands::roomFor(int adding) {
    if (state_.favorites.hasRoomFor(adding)) {
        return true;
    }
    showMessage(state_, services_.ui, favoritesFullMessage(state_.favorites.itemCount(), adding));
    return false;
}

bool FavoritesCommands::addButton(const LaunchButton& button) {
    // Trimmed first, so a name made of spaces counts as no name.
    if (trim(button.popupText()).empty()) {
        showMessage(state_, services_.ui,
                    message(notNamedText, notNamedCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    if (!roomFor(1)) {
        return false;
    }
    state_.favorites.insertItem(button.freshCopy(services_.clock), nullptr, -1);
    sounds_.playActionSound(popSoundName);
    state_.model.markModified();
    return true;
}

bool FavoritesCommands::canAddCurrentCategory() const {
    return state_.model.currentCategory() != nullptr &&
           state_.model.buttonCount(state_.model.currentCategoryIndex()) > 0;
}

// The order is question, then room, then change: the user may confirm and still be told that the
// menu is full.
bool FavoritesCommands::addCurrentCategory() {
    const ButtonCategory* category = state_.model.currentCategory();
    if (!category || !canAddCurrentCategory()) {
        return false;
    }
    // The text is a string view, which has no c_str, so a string is made for the formatter.
    const std::string text =
        formatText(std::string(addCategoryText).c_str(), category->name.c_str());
    const MessageResult answer = showMessage(
        state_, services_.ui,
        message(text, addCategoryCaption, MessageButtons::YesNo, MessageIcon::Question));
    if (answer != MessageResult::Yes) {
        return false;
    }
    const int index = state_.model.currentCategoryIndex();
    if (!roomFor(state_.model.buttonCount(index))) {
        return false;
    }
    FavoritesTree& tree = state_.favorites;
    // The new submenu hangs below the root, so a tree that does not exist is reset before its root
    // is asked for.
    if (!tree.exists()) {
        tree.reset();
    }
    auto submenu = tree.createMenu(category->name, tree.root());
    // Taken before the move below empties the owner; the items are then added through this pointer
    // to the menu already in the tree.
    FavoritesMenu* menu = submenu.get();
    tree.insertSubmenu(std::move(submenu), tree.root());
    // Empty slots give null and are skipped: buttons in slots 0, 3 and 7 become three items in a
    // row, in that order.
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        if (const LaunchButton* button = state_.model.buttonAt(index, slot)) {
            tree.insertItem(button->freshCopy(services_.clock), menu);
        }
    }
    state_.model.markModified();
    return true;
}

} // namespace tarvo

namespace tarvo {

bool FavoritesCommands::readBack() {
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    // No file means no saved favorites, which counts as success.
    if (!files::exists(file)) {
        state_.favorites.reset();
        return true;
    }
    // Read before the reset, so a failure can return with the current tree untouched.
    std::error_code error;
    std::optional<ConfigurationText> text = ConfigurationText::readFile(file, error);
    if (!text) {
        showMessage(state_, services_.ui,
                    message(formatText(std::string(notReadBackText).c_str(), file.c_str(),
                                       error.message().c_str()),
                            notReadBackCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    state_.favorites.reset();
    ConfigurationReader reader(state_, services_, file, std::move(text));
    // A header that is not accepted leaves the favorites as the reset made them, and the result is
    // still true.
    if (reader.checkHeader() > 0) {
        reader.readFavorites();
    }
    return true;
}

} // namespace tarvo
