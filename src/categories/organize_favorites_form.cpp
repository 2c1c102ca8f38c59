/*
 * Edits the live favorites tree through a flat list of lines. A depth-first walk of the tree
 * builds the lines, and the selection is kept as the identity of an entry, not as a line number,
 * so that it can be found again after the lines are rebuilt. Each command looks up the menu and
 * position of the selected entry, changes the tree there, sets the new selection and then marks
 * the dialog modified and rebuilds the list. That order matters, because a rebuild drops a
 * selection it finds no line for. Saving, reading back and editing an item go through the hooks.
 */
#include "categories/organize_favorites_form.hpp"

#include "categories/favorites_commands.hpp"
#include "model/text.hpp"

#include <functional>

namespace tarvo {

namespace {
constexpr std::size_t indentWidth = 8;

// Zero or negative steps give no indentation. Without that test a negative count would turn into a
// huge length in the cast to size_t.
std::string indent(int steps) {
    return std::string(indentWidth * static_cast<std::size_t>(steps > 0 ? steps : 0), ' ');
}

// The address that stands for an entry: the submenu's own, or the item's identity. It is only
// compared, never dereferenced, so an outdated one does no more than fail to match.
const void* entryOf(const FavoritesMenu::Entry& e) {
    return e.submenu() ? static_cast<const void*>(e.submenu()) : e.item.identity();
}
} // namespace

OrganizeFavoritesForm::OrganizeFavoritesForm(AppState& state, const Services& services,
                                             ActionSounds& sounds, Hooks hooks)
    : Form("organize favorites"), state_(state), services_(services), sounds_(sounds),
      hooks_(std::move(hooks)) {
    refill();
}

// Must run after each change of the tree, since the lines hold raw menu pointers and positions
// that a change makes outdated. Without a root menu the list is empty and nothing is selected.
void OrganizeFavoritesForm::refill() {
    lines_.clear();
    const FavoritesTree& tree = state_.favorites;
    if (!tree.root()) {
        selected_ = nullptr;
        return;
    }
    // A std::function, because the lambda calls itself for each submenu and needs a name it can
    // capture.
    std::function<void(FavoritesMenu&)> visit = [&](FavoritesMenu& menu) {
        for (std::size_t i = 0; i < menu.entries.size(); ++i) {
            const FavoritesMenu::Entry& e = menu.entries[i];
            Line line;
            line.menu = &menu;
            // The index within the menu, not within the list. An entry with neither a submenu nor
            // an item gets no line but still counts here, so the position stays right for the
            // tree.
            line.position = static_cast<int>(i);
            line.submenu = e.isSubmenu();
            line.entry = entryOf(e);
            if (e.submenu()) {
                // The top menu has level 1. A submenu in it has level 2, so its own line gets 2 -
                // 2 = 0 steps, while the items inside get 2 - 1 = 1 step, which is 8 spaces.
                line.text = indent(e.submenu()->level - 2) +
                            std::string(trimRight(e.submenu()->name)) + " -->";
                // Added before the visit, so that the submenu's line stands above those of its
                // entries.
                lines_.push_back(std::move(line));
                visit(*e.submenu());
            } else if (e.item) {
                line.text = indent(menu.level - 1) + std::string(e.item.popupText());
                lines_.push_back(std::move(line));
            }
        }
    };
    visit(*tree.root());
    // Forgets an identity that no line has any more. A later entry could be created at the same
    // address and would then seem to be selected.
    if (selected() < 0) {
        selected_ = nullptr;
    }
}

int OrganizeFavoritesForm::selected() const {
    if (!selected_) {
        return -1;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].entry == selected_) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A line outside the list, such as -1 when the list has no current row, clears the selection.
void OrganizeFavoritesForm::select(int line) {
    selected_ = line >= 0 && line < static_cast<int>(lines_.size())
                    ? lines_[static_cast<std::size_t>(line)].entry
                    : nullptr;
}

OrganizeFavoritesForm::Place OrganizeFavoritesForm::place() const {
    const int line = selected();
    if (line < 0) {
        return {};
    }
    const Line& l = lines_[static_cast<std::size_t>(line)];
    return {l.menu, l.position, l.submenu};
}

int OrganizeFavoritesForm::count(const FavoritesMenu* menu) const {
    return menu ? static_cast<int>(menu->entries.size()) : 0;
}

// With nothing selected only Save can be enabled. For the first of three entries in a submenu,
// Move Up is off, but Move Up <--> is on because the entry can leave the submenu. A lone entry of
// the top menu has all four moves off and the entry commands on.
OrganizeFavoritesForm::Enabling OrganizeFavoritesForm::enabling() const {
    Enabling e;
    e.save = modified_;
    const Place p = place();
    if (!p.menu) {
        return e;
    }
    const int i = p.position;
    const int n = count(p.menu);
    const bool belowTop = p.menu->level > 1;
    e.moveUp = i > 0;
    e.moveDown = i < n - 1;
    e.moveUpLevel = i > 0 || (i == 0 && belowTop);
    e.moveDownLevel = i < n - 1 || (i == n - 1 && belowTop);
    e.entryCommands = true;
    return e;
}

void OrganizeFavoritesForm::changed() {
    modified_ = true;
    refill();
}

// Submenus pass without a count. An item may still move when the number of items is exactly the
// maximum; above it the user is told and nothing moves.
bool OrganizeFavoritesForm::mayMove(const Place& p) {
    if (p.submenu || state_.favorites.itemCount() <= maxFavoritesItems) {
        return true;
    }
    showMessage(state_, services_.ui, favoritesOverfullMoveMessage(state_.favorites.itemCount()));
    return false;
}

// The position counts after the entry has been taken out. With A, B, C, moving B down passes 2:
// the removal leaves A, C and the insertion gives A, C, B. The target menu must not lie within the
// entry being moved.
void OrganizeFavoritesForm::moveTo(const Place& from, FavoritesMenu* into, int position) {
    FavoritesTree& tree = state_.favorites;
    FavoritesMenu::Entry entry = tree.removeEntry(from.menu, from.position, false);
    if (entry.submenu()) {
        // The shift is the target's level plus one, less the submenu's present level. A submenu of
        // level 3 moved into the top menu shifts by 1 + 1 - 3 = -1 and ends at level 2.
        tree.shiftLevel(entry.submenu(), into->level + 1 - entry.submenu()->level);
    }
    // Read while the entry is still held here, before insertEntry can take its content.
    const void* moved = entryOf(entry);
    if (!tree.insertEntry(entry, into, position)) {
        // Cannot happen for the places the moves work out; put it back.
        tree.insertEntry(entry, from.menu, from.position);
    }
    selected_ = moved;
    changed();
}

void OrganizeFavoritesForm::moveUp() {
    const Place p = place();
    if (enabling().moveUp && mayMove(p)) {
        moveTo(p, p.menu, p.position - 1);
    }
}

void OrganizeFavoritesForm::moveDown() {
    const Place p = place();
    if (enabling().moveDown && mayMove(p)) {
        moveTo(p, p.menu, p.position + 1);
    }
}

// Shares the condition of Move Up: an entry that can go up at all can go to the top.
void OrganizeFavoritesForm::moveTop() {
    const Place p = place();
    if (enabling().moveUp && mayMove(p)) {
        moveTo(p, p.menu, 0);
    }
}

void OrganizeFavoritesForm::moveBottom() {
    const Place p = place();
    if (enabling().moveDown && mayMove(p)) {
        // Position -1 stands for the end of the menu.
        moveTo(p, p.menu, -1);
    }
}

void OrganizeFavoritesForm::moveUpLevel() {
    const Place p = place();
    if (!enabling().moveUpLevel || !mayMove(p)) {
        return;
    }
    if (p.position > 0) {
        moveTo(p, p.menu, p.position - 1);
        return;
    }
    // Finds the menu that holds this submenu, and the submenu's index in it. Inserting at that
    // index puts the entry just before: with the submenu at 2, the entry takes 2 and the submenu
    // becomes 3. Taking the entry out of the submenu does not disturb the index, as it belongs to
    // the other menu.
    const auto [parent, at] = state_.favorites.findEntry(p.menu);
    if (parent) {
        moveTo(p, parent, at);
    }
}

void OrganizeFavoritesForm::moveDownLevel() {
    const Place p = place();
    if (!enabling().moveDownLevel || !mayMove(p)) {
        return;
    }
    if (p.position < count(p.menu) - 1) {
        // Looked at before anything is removed. Only the submenu's pointer goes on to moveTo,
        // since the removal shifts the entries and this reference would then name another one.
        FavoritesMenu::Entry& next = p.menu->entries[static_cast<std::size_t>(p.position + 1)];
        if (next.submenu()) {
            moveTo(p, next.submenu(), 0);
        } else {
            moveTo(p, p.menu, p.position + 1);
        }
        return;
    }
    const auto [parent, at] = state_.favorites.findEntry(p.menu);
    if (parent) {
        // One past the submenu's index, so the entry lands just after the submenu it leaves.
        moveTo(p, parent, at + 1);
    }
}

// The offset is 0 for above and 1 for below. With the selected entry at 2, the new menu goes to 2
// and pushes that entry to 3, or goes to 3 directly. The place is worked out before the name is
// asked for, so the tree must not change while the question is open.
void OrganizeFavoritesForm::addMenu(int offset) {
    const Place p = place();
    if (!p.menu) {
        return;
    }
    ValueInput input;
    input.title = newMenuTitle;
    input.message = newMenuMessage;
    input.label = newMenuLabel;
    std::optional<std::string> name;
    {
        const ModalDialogScope modal(state_);
        name = services_.ui.askValue(input);
    }
    // No answer and an empty name both leave the tree and the modified state alone.
    if (!name || name->empty()) {
        return;
    }
    FavoritesTree& tree = state_.favorites;
    auto submenu = tree.createMenu(*name, p.menu);
    // Taken before the move below, which leaves the local pointer empty.
    const void* added = submenu.get();
    if (tree.insertSubmenu(std::move(submenu), p.menu, p.position + offset)) {
        selected_ = added;
    }
    changed();
}

void OrganizeFavoritesForm::addMenuAbove() {
    addMenu(0);
}

void OrganizeFavoritesForm::addMenuBelow() {
    addMenu(1);
}

void OrganizeFavoritesForm::deleteSelected() {
    const Place p = place();
    if (!p.menu) {
        return;
    }
    state_.favorites.removeEntry(p.menu, p.position, true);
    const int n = count(p.menu);
    selected_ = nullptr;
    if (n > 0) {
        // The entry that moved up into the gap is selected, or the new last one. Deleting position
        // 2 of three leaves n = 2 and selects 1; deleting position 0 selects the new 0. A menu
        // left empty leaves nothing selected.
        const int next = p.position < n ? p.position : n - 1;
        selected_ = entryOf(p.menu->entries[static_cast<std::size_t>(next)]);
    }
    changed();
}

void OrganizeFavoritesForm::rename() {
    const Place p = place();
    if (!p.menu) {
        return;
    }
    // This reference is used again after the question, so the menu's entries must stay as they are
    // while it is open.
    FavoritesMenu::Entry& e = p.menu->entries[static_cast<std::size_t>(p.position)];
    ValueInput input;
    input.title = renameTitle;
    input.message = renameMessage;
    input.label = renameLabel;
    input.value = e.submenu() ? e.submenu()->name : std::string(e.item.popupText());
    input.selectAll = true;
    std::optional<std::string> name;
    {
        const ModalDialogScope modal(state_);
        name = services_.ui.askValue(input);
    }
    if (!name || name->empty()) {
        return;
    }
    if (e.submenu()) {
        e.submenu()->name = *name;
    } else {
        // The item's own button from now on: keep it selected.
        const bool wasSelected = selected_ == e.item.identity();
        // Writing the text can give the item a new identity. The old one is therefore compared
        // before this call and the new one taken over after it; otherwise the refill would drop
        // the selection.
        e.item->setPopupText(*name);
        if (wasSelected) {
            selected_ = e.item.identity();
        }
    }
    changed();
}

void OrganizeFavoritesForm::properties() {
    const Place p = place();
    if (!p.menu) {
        return;
    }
    if (p.submenu) {
        rename();
        return;
    }
    FavoritesMenu::Entry& e = p.menu->entries[static_cast<std::size_t>(p.position)];
    // The dialog edits the item's own button: keep it selected.
    const bool wasSelected = selected_ == e.item.identity();
    const LaunchButton& item = *e.item;
    if (wasSelected) {
        selected_ = e.item.identity();
    }
    // A missing hook counts as a dialog closed without changes: null, and nothing below runs.
    std::unique_ptr<LaunchButton> replacement =
        hooks_.properties ? hooks_.properties(item) : nullptr;
    if (!replacement) {
        return;
    }
    sounds_.playActionSound(buttonClickSoundName);
    // The address is noted before ownership passes to the tree.
    const void* now = replacement.get();
    if (state_.favorites.replaceItem(p.menu, p.position, std::move(replacement))) {
        selected_ = now;
    }
    changed();
}

void OrganizeFavoritesForm::fileDropped(const std::string& file) {
    if (file.empty()) {
        return;
    }
    FavoritesTree& tree = state_.favorites;
    // Checked before the item is created, so a full menu costs only the message.
    if (!tree.hasRoomFor(1)) {
        showMessage(state_, services_.ui, favoritesFullMessage(tree.itemCount(), 1));
        return;
    }
    // The selection decides the target. A selected submenu takes the item at its end, a selected
    // item at position 1 puts it at 2 of the same menu, and without a selection it goes to the end
    // of the top menu.
    const Place p = place();
    FavoritesMenu* into = nullptr; // the top menu
    int position = -1;
    if (p.menu && p.submenu) {
        into = p.menu->entries[static_cast<std::size_t>(p.position)].submenu();
    } else if (p.menu) {
        into = p.menu;
        position = p.position + 1;
    }
    tree.insertItem(LaunchButton::createFavoritesItem(services_, {}, file, 2), into, position);
    sounds_.playActionSound(popSoundName);
    selected_ = nullptr;
    changed();
}

void OrganizeFavoritesForm::save() {
    // A missing hook or a failed write keeps the modified state, so Save stays enabled and Cancel
    // still asks.
    if (hooks_.save && hooks_.save()) {
        modified_ = false;
    }
    refill();
}

bool OrganizeFavoritesForm::cancel() {
    if (!modified_) {
        return true;
    }
    // Yes saves; any other answer reads the favorites back, and a missing hook is treated like a
    // failed read.
    const MessageResult answer =
        showMessage(state_, services_.ui,
                    message(saveChangesText, saveChangesCaption, MessageButtons::YesNo,
                            MessageIcon::Exclamation));
    if (answer == MessageResult::Yes) {
        save();
    } else if (!hooks_.readBack || !hooks_.readBack()) {
        // What the dialog changed stays in the favorites, to be saved with
        // the configuration.
        state_.model.markModified();
    }
    // Reading back replaces the favorites, so the old identity must not be carried over to the new
    // entries.
    selected_ = nullptr;
    refill();
    return true;
}

std::string_view OrganizeFavoritesForm::helpText(Control control) {
    switch (control) {
    case Control::List:
        return "The Favorites menu as it will appear: the submenus end in \"-->\" and their "
               "entries are indented below them. Select the entry to move or change; dropping a "
               "file onto the dialog adds it as a new item after the selected item, or at the "
               "end of the selected submenu.";
    case Control::MoveUp:
        return "Moves the selected entry one place up within its menu.";
    case Control::MoveDown:
        return "Moves the selected entry one place down within its menu.";
    case Control::Top:
        return "Moves the selected entry to the top of its menu.";
    case Control::Bottom:
        return "Moves the selected entry to the bottom of its menu.";
    case Control::MoveUpLevel:
        return "Moves the selected entry one place up. From the top of a submenu it moves out "
               "of the submenu, just before it in the menu above.";
    case Control::MoveDownLevel:
        return "Moves the selected entry one place down. Just above a submenu it moves into "
               "that submenu as its first entry; from the bottom of a submenu it moves out, "
               "just after it in the menu above.";
    case Control::AddMenuAbove:
        return "Adds a new, empty submenu just above the selected entry, after asking for its "
               "name.";
    case Control::AddMenuBelow:
        return "Adds a new, empty submenu just below the selected entry, after asking for its "
               "name.";
    case Control::Delete:
        return "Deletes the selected entry at once; a submenu goes with everything in it.";
    case Control::Rename:
        return "Changes the text the selected entry shows in the Favorites menu.";
    case Control::Properties:
        return "Opens the Button Properties of the selected item. For a submenu, the same as "
               "Rename.";
    case Control::Save:
        return "Saves the configuration with the Favorites menu as it is now. Available once "
               "something has changed.";
    case Control::Help:
        return "Opens the help topic of this dialog.";
    // Shares the text after the switch, which also gives the function a result on every path.
    case Control::Cancel:
        break;
    }
    return "Closes the dialog. When something has changed since the last Save, you choose "
           "whether to save the changes or to go back to the Favorites menu as it is in the "
           "configuration file.";
}

} // namespace tarvo
