/*
 * Keeps the favorites as a tree of menus whose items can stay packed in a pointer and 64 bits,
 * their texts left in the bytes of the loaded file. `FavoritesItem::read` packs a button if its
 * texts can be found again there, and `get` turns it back into a button for good. The tree holds
 * those bytes through `keepBytes`, and they must last as long as packed items point into them.
 * Menus own their entries, while `menuList_` only lists the live menus for searches and counts.
 * Inserting and destroying entries also manages the command numbers, 34000 to 34499.
 */
#include "state/favorites_menu.hpp"

#include "model/text.hpp"

#include <array>
#include <climits>
#include <cstring>
#include <functional>
#include <optional>

namespace tarvo {

namespace {
// Takes the file, the number of items held and the limit twice, in that order.
constexpr const char* overfullLoadText =
    "The Favorites menu in \"%s\" holds %d items, more than the %d it can offer.\r\n\r\n"
    "The items after the first %d are shown greyed out and cannot be chosen. All of them are "
    "kept in the configuration; use Organize Favorites to delete the items you no longer "
    "need.";
} // namespace

namespace {

// The text that begins at `p`, found as the reader found it: the rest of its
// line, white space at its end dropped, and the closing quote of a quoted one.
// The bytes end in a NUL, so the search for the line's end stops there too.
std::string_view textAt(const char* p) {
    // `p` must not be the first byte of its buffer, because the byte before it tells a quoted text
    // from a plain one. For "a.exe" in quotes, with `p` at the a, the line still ends in the
    // closing quote, which is then dropped.
    std::string_view line = trimRight(std::string_view(p, std::strcspn(p, "\n")));
    if (p[-1] == '"' && !line.empty() && line.back() == '"') {
        line.remove_suffix(1);
    }
    return line;
}

// Whether `kept`, a text of the button, is `line`, and can be found again
// from where that begins.
bool foundAgain(std::string_view kept, std::string_view line) {
    if (line.data() == nullptr || kept != line) {
        return false;
    }
    // A packed item stores where a text begins but not its length, so reading from there must give
    // the same end. An unquoted text that ends in a space fails, as `textAt` trims it.
    const std::string_view again = textAt(line.data());
    return again.data() == line.data() && again.size() == line.size();
}

} // namespace

// The texts besides the target and the name, where they begin from the
// target, and the one flag the compact bits have no room for.
struct FavoritesItem::Extra {
    // Offset 0 would be the target itself, so a missing text needs a value of its own; `read`
    // refuses it as a real offset.
    static constexpr std::int32_t none = INT32_MIN;
    const char* target = nullptr;
    std::int32_t parameters = none;
    std::int32_t directory = none;
    std::int32_t sound = none;
    bool hasDownload = false;
    bool includeInBackup = true;
    std::array<std::int32_t, downloadFields.size()> download{};

    std::string_view text(std::int32_t from) const {
        return from == none ? std::string_view{} : textAt(target + from);
    }
};

// The source is left empty so that it frees nothing later. Without the self check, `release` would
// destroy the very content to be kept.
FavoritesItem& FavoritesItem::operator=(FavoritesItem&& other) noexcept {
    if (this != &other) {
        release();
        p_ = other.p_;
        bits_ = other.bits_;
        other.p_ = nullptr;
        other.bits_ = 0;
    }
    return *this;
}

FavoritesItem& FavoritesItem::operator=(std::unique_ptr<LaunchButton> button) {
    release();
    adopt(button.release());
    return *this;
}

// What `p_` points to, and whether it is owned, depends on the form. A bare item points straight
// into the kept bytes, so nothing is deleted for it.
void FavoritesItem::release() {
    if (!p_) {
        return;
    }
    if (form() == Form::Button) {
        delete button();
    } else if (form() == Form::Extra) {
        delete static_cast<Extra*>(p_);
    } else if (form() == Form::Menu) {
        delete submenu();
    }
    p_ = nullptr;
    bits_ = 0;
}

// A null submenu gives an empty item.
FavoritesItem FavoritesItem::holding(std::unique_ptr<FavoritesMenu> submenu) {
    FavoritesItem entry;
    if (submenu) {
        entry.p_ = submenu.release();
        entry.bits_ = static_cast<std::uint64_t>(Form::Menu);
    }
    return entry;
}

// Each early return hands back the item still holding its button, so a button that cannot be
// packed is kept whole. The caller must keep the bytes behind `lines` alive for the packed result.
FavoritesItem FavoritesItem::read(std::unique_ptr<LaunchButton> button, const Lines& lines) {
    FavoritesItem item(std::move(button));
    if (!item) {
        return item;
    }
    const std::optional<LaunchButton::PlainParts> parts = item.button()->plainParts();
    if (!parts || lines.target.empty() || !foundAgain(parts->target, lines.target)) {
        return item;
    }
    const char* target = lines.target.data();
    // Where a text of the button begins from the target; false when it is
    // not its line's.
    const auto offset = [target](std::string_view kept, std::string_view line, std::int64_t& from) {
        // An empty text is recorded as missing and its line is not looked at.
        if (kept.empty()) {
            from = Extra::none;
            return true;
        }
        if (!foundAgain(kept, line)) {
            return false;
        }
        // Offsets are signed, since a text may stand before the target in the file.
        from = line.data() - target;
        return from > INT32_MIN && from <= INT32_MAX;
    };
    std::int64_t name = 0;
    if (!offset(parts->popupText, lines.name, name)) {
        return item;
    }
    // The name's offset is stored in two's complement in `nameBits` bits, so half of the range is
    // for negative values.
    constexpr std::int64_t nameLimit = std::int64_t{1} << (nameBits - 1);
    if (name == Extra::none) {
        name = 0; // no name: the name and the target never begin at one place
    } else if (name == 0 || name <= -nameLimit || name >= nameLimit) {
        return item;
    }
    const int number = parts->favoritesItemNumber;
    std::uint64_t numberCode = 0;
    // Numbers are stored from 1 up, leaving 0 for none: 34000 becomes 1 and 34499 becomes 500.
    if (number != 0) {
        if (number < command::firstFavorite ||
            number - command::firstFavorite + 1 >= (1 << numberBits)) {
            return item;
        }
        numberCode = static_cast<std::uint64_t>(number - command::firstFavorite + 1);
    }
    // A value too wide for its field would be cut by the mask in `put` and come back changed, so
    // such a button stays as it is.
    if (parts->kind >= (1U << kindBits) || parts->openMode < 0 ||
        parts->openMode >= (1 << openBits) ||
        parts->createdDate >= (std::uint64_t{1} << dateBits)) {
        return item;
    }

    // Made only for a button with something beyond the common fields; the others need no
    // allocation at all.
    std::unique_ptr<Extra> extra;
    if (!parts->parameters.empty() || !parts->directory.empty() || !parts->soundFile.empty() ||
        parts->hasDownload || !parts->includeInBackup) {
        extra = std::make_unique<Extra>();
        extra->target = target;
        std::int64_t at = 0;
        const auto take = [&](std::string_view kept, std::string_view line, std::int32_t& into) {
            if (!offset(kept, line, at)) {
                return false;
            }
            into = static_cast<std::int32_t>(at);
            return true;
        };
        if (!take(parts->parameters, lines.parameters, extra->parameters) ||
            !take(parts->directory, lines.directory, extra->directory) ||
            !take(parts->soundFile, lines.sound, extra->sound)) {
            return item;
        }
        extra->hasDownload = parts->hasDownload;
        extra->includeInBackup = parts->includeInBackup;
        // The array starts as zeroes, which would read as the target's own text.
        extra->download.fill(Extra::none);
        if (parts->hasDownload) {
            for (std::size_t i = 0; i < downloadFields.size(); ++i) {
                if (!take(parts->download[i], lines.download[i], extra->download[i])) {
                    return item;
                }
            }
        }
    }
    const Form form = extra ? Form::Extra : Form::Bare;
    int shift = formBits;
    std::uint64_t bits = static_cast<std::uint64_t>(form);
    // Appends a field above those already placed. The mask also cuts the sign bits of a negative
    // name offset, which would otherwise spill over.
    const auto put = [&](std::uint64_t value, int width) {
        bits |= (value & ((std::uint64_t{1} << width) - 1)) << shift;
        shift += width;
    };
    // The readers work out their shifts from this same order, so a change here must be made in
    // `unpack`, `favoritesItemNumber`, `setFavoritesItemNumber`, `isUrl` and `popupText` too. The
    // name is read from the top of the 64 bits, so the widths must add up to 64.
    put(parts->kind, kindBits);
    put(static_cast<std::uint64_t>(parts->openMode), openBits);
    put(numberCode, numberBits);
    put(parts->createdDate, dateBits);
    put(parts->iconFromShell ? 1 : 0, shellBits);
    put(static_cast<std::uint64_t>(name), nameBits);
    // The button is deleted only now, when nothing more is read from `parts` and no check can
    // fail.
    item.release();
    item.p_ = extra ? static_cast<void*>(extra.release()) : const_cast<char*>(target);
    item.bits_ = bits;
    return item;
}

// Points a packed item at a copy of its bytes. An item whose target lies outside the copied range
// is left alone.
void FavoritesItem::moveTexts(const char* from, std::size_t length, const char* to) {
    if (!isPacked()) {
        return;
    }
    const char* target = targetStart();
    if (target < from || target >= from + length) {
        return;
    }
    const char* moved = to + (target - from);
    // The other texts are offsets from the target, so moving that one pointer moves them all,
    // provided the copy holds them too.
    if (form() == Form::Extra) {
        static_cast<Extra*>(p_)->target = moved;
    } else {
        p_ = const_cast<char*>(moved);
    }
}

const char* FavoritesItem::targetStart() const {
    return form() == Form::Extra ? static_cast<const Extra*>(p_)->target
                                 : static_cast<const char*>(p_);
}

// Builds a new button and leaves the item packed; `get` is what swaps one for the other.
std::unique_ptr<LaunchButton> FavoritesItem::unpack() const {
    LaunchButton::PlainParts parts;
    parts.target = target();
    parts.popupText = popupText();
    constexpr int kindAt = formBits, openAt = kindAt + kindBits,
                  dateAt = openAt + openBits + numberBits;
    parts.kind = static_cast<std::uint8_t>(field(kindAt, kindBits));
    parts.openMode = static_cast<int>(field(openAt, openBits));
    parts.createdDate = static_cast<std::uint32_t>(field(dateAt, dateBits));
    parts.iconFromShell = field(dateAt + dateBits, shellBits) != 0;
    parts.favoritesItemNumber = favoritesItemNumber();
    if (form() == Form::Extra) {
        const Extra& extra = *static_cast<const Extra*>(p_);
        parts.parameters = extra.text(extra.parameters);
        parts.directory = extra.text(extra.directory);
        parts.soundFile = extra.text(extra.sound);
        parts.hasDownload = extra.hasDownload;
        parts.includeInBackup = extra.includeInBackup;
        for (std::size_t i = 0; i < downloadFields.size(); ++i) {
            parts.download[i] = extra.text(extra.download[i]);
        }
    }
    return LaunchButton::fromPlainParts(parts);
}

// Gives null for a submenu. A packed item is changed for good, even through a const item, so code
// that only needs a text or the number should use the readers below, which leave it packed.
LaunchButton* FavoritesItem::get() const {
    if (form() == Form::Menu) {
        return nullptr;
    }
    if (p_ && form() != Form::Button) {
        // The button must be made before `release`, which frees the `Extra` that `unpack` reads.
        LaunchButton* made = unpack().release();
        const_cast<FavoritesItem*>(this)->release();
        p_ = made;
        // Zero bits stand for the button form.
        bits_ = 0;
    }
    return button();
}

std::string_view FavoritesItem::popupText() const {
    if (!*this) {
        return {};
    }
    if (form() == Form::Button) {
        return p_ ? std::string_view(button()->popupText()) : std::string_view{};
    }
    const std::int64_t limit = std::int64_t{1} << (nameBits - 1);
    std::int64_t name = static_cast<std::int64_t>(field(64 - nameBits, nameBits));
    // Restores the sign: -5 was stored as 2 to the power `nameBits` less 5, and subtracting twice
    // the limit gives -5 again.
    if (name >= limit) {
        name -= 2 * limit;
    }
    return name == 0 ? std::string_view{} : textAt(targetStart() + name);
}

std::string_view FavoritesItem::target() const {
    if (!*this) {
        return {};
    }
    if (form() == Form::Button) {
        return p_ ? std::string_view(button()->target()) : std::string_view{};
    }
    return textAt(targetStart());
}

bool FavoritesItem::isUrl() const {
    if (!*this) {
        return false;
    }
    if (form() == Form::Button) {
        return p_ && button()->isUrl();
    }
    return LaunchButton::isUrlKind(static_cast<std::uint8_t>(field(formBits, kindBits)));
}

int FavoritesItem::favoritesItemNumber() const {
    if (!*this) {
        return 0;
    }
    if (form() == Form::Button) {
        return p_ ? button()->favoritesItemNumber() : 0;
    }
    const auto code = static_cast<int>(field(formBits + kindBits + openBits, numberBits));
    // The reverse of the code made in `read`: 1 gives 34000, and 0 means no number.
    return code == 0 ? 0 : command::firstFavorite + code - 1;
}

void FavoritesItem::setFavoritesItemNumber(int number) {
    if (!*this) {
        return;
    }
    if (form() == Form::Button) {
        button()->setFavoritesItemNumber(number);
        return;
    }
    std::uint64_t code = 0;
    if (number != 0) {
        // A number the field cannot hold turns the item into a button, which stores it as it is.
        if (number < command::firstFavorite ||
            number - command::firstFavorite + 1 >= (1 << numberBits)) {
            get()->setFavoritesItemNumber(number);
            return;
        }
        code = static_cast<std::uint64_t>(number - command::firstFavorite + 1);
    }
    const int at = formBits + kindBits + openBits;
    // Clears the old code first and leaves the other fields untouched.
    const std::uint64_t mask = ((std::uint64_t{1} << numberBits) - 1) << at;
    bits_ = (bits_ & ~mask) | (code << at);
}

Message favoritesOverfullLoadMessage(const std::string& file, int held) {
    return message(
        formatText(overfullLoadText, file.c_str(), held, maxFavoritesItems, maxFavoritesItems),
        favoritesFullCaption, MessageButtons::Ok, MessageIcon::Exclamation);
}

// A menu without a parent is at level 1. Inserting it later sets its parent but not its level,
// which `shiftLevel` adjusts.
FavoritesMenu::FavoritesMenu(std::string name, FavoritesMenu* parent)
    : name(std::move(name)), parent(parent), level(parent ? parent->level + 1 : 1) {}

FavoritesMenu::~FavoritesMenu() {
    // The slot is emptied, not erased, because the other menus keep their indexes into the list. A
    // menu taken out of the tree may outlive `clear`, so the slot is checked to be still its own.
    if (registry_ && listIndex_ < registry_->size() && (*registry_)[listIndex_] == this) {
        (*registry_)[listIndex_] = nullptr;
    }
}

void FavoritesTree::reset() {
    clear();
    root_ = createMenu({}, nullptr);
}

void FavoritesTree::clear() {
    // The menus go before the bytes that their packed items point into.
    root_.reset();
    menuList_.clear();
    keptBytes_.clear();
    nextCommand_ = command::firstFavorite;
    unnumbered_ = false;
    allNumbersInUse_ = false;
}

std::unique_ptr<FavoritesMenu> FavoritesTree::createMenu(std::string name, FavoritesMenu* parent) {
    auto menu = std::make_unique<FavoritesMenu>(std::move(name), parent);
    // The menu keeps a pointer to this tree's list for its destructor, so the list must outlive
    // it.
    menu->registry_ = &menuList_;
    menu->listIndex_ = menuList_.size();
    menuList_.push_back(menu.get());
    return menu;
}

// Moves the entry in and empties the caller's one. On false the entry stays with the caller, as
// the checks come before anything is moved or numbered.
bool FavoritesTree::insertEntry(FavoritesMenu::Entry& entry, FavoritesMenu* menu, int position) {
    if (!entry.isSubmenu() && !entry.item) {
        return false;
    }
    if (!root_) {
        reset();
    }
    FavoritesMenu* into = menu ? menu : root_.get();
    const int count = static_cast<int>(into->entries.size());
    // Both -1 and the current count append.
    if (position < -1 || position > count) {
        return false;
    }
    // An entry that holds a submenu tests false as an item. The items inside the submenu keep the
    // numbers they have.
    if (entry.item) {
        numberItem(entry.item);
    } else {
        entry.submenu()->parent = into;
    }
    const auto where = position == -1 ? into->entries.end() : into->entries.begin() + position;
    into->entries.insert(where, std::move(entry));
    entry = {};
    return true;
}

bool FavoritesTree::insertItem(FavoritesItem item, FavoritesMenu* menu, int position) {
    // The entry is local, so an item that is refused is destroyed on return; the same goes for a
    // refused submenu below.
    FavoritesMenu::Entry entry{nullptr, std::move(item)};
    return insertEntry(entry, menu, position);
}

bool FavoritesTree::insertSubmenu(std::unique_ptr<FavoritesMenu> submenu, FavoritesMenu* menu,
                                  int position) {
    FavoritesMenu::Entry entry{std::move(submenu), nullptr};
    return insertEntry(entry, menu, position);
}

// Searches by address, not by content. A null address finds nothing, so empty entries are never
// matched.
std::pair<FavoritesMenu*, int> FavoritesTree::findEntry(const void* wanted) const {
    for (FavoritesMenu* menu : menuList_) {
        if (!menu) {
            continue;
        }
        for (std::size_t i = 0; i < menu->entries.size(); ++i) {
            const FavoritesMenu::Entry& e = menu->entries[i];
            if (wanted && e.item.identity() == wanted) {
                return {menu, static_cast<int>(i)};
            }
        }
    }
    return {nullptr, -1};
}

// Without `destroy` the caller gets the entry and owns it, and the other items keep their numbers.
// With it the result is empty.
FavoritesMenu::Entry FavoritesTree::removeEntry(FavoritesMenu* menu, int position, bool destroy) {
    if (!menu || position < 0 || position >= static_cast<int>(menu->entries.size())) {
        return {};
    }
    FavoritesMenu::Entry removed = std::move(menu->entries[static_cast<std::size_t>(position)]);
    menu->entries.erase(menu->entries.begin() + position);
    // The entry may have freed a number, so the next insertion that runs out may renumber again.
    allNumbersInUse_ = false;
    if (destroy) {
        removed = {};
        // With 501 items one has no number; once an entry is destroyed, the 500 left can all have
        // one.
        if (unnumbered_) {
            renumberAll();
        }
    }
    return removed;
}

// The old button is deleted, so pointers to it end here. A refused new one is deleted as well.
bool FavoritesTree::replaceItem(FavoritesMenu* menu, int position,
                                std::unique_ptr<LaunchButton> item) {
    if (!menu || !item || position < 0 || position >= static_cast<int>(menu->entries.size())) {
        return false;
    }
    FavoritesItem& old = menu->entries[static_cast<std::size_t>(position)].item;
    // Also turns away a position that holds a submenu.
    if (!old) {
        return false;
    }
    // The menu command that led to the old item now leads to the new one. The number must be read
    // before the assignment frees the old item.
    item->setFavoritesItemNumber(old.favoritesItemNumber());
    old = std::move(item);
    return true;
}

// Goes through the live menus rather than down from the root, so items in a menu that is not
// inserted count too.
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

// Moves a menu and all those below it by the same number of levels, to keep their distances when
// the menu changes its depth.
void FavoritesTree::shiftLevel(FavoritesMenu* menu, int delta) {
    if (!menu) {
        return;
    }
    menu->level += delta;
    for (FavoritesMenu::Entry& e : menu->entries) {
        if (e.isSubmenu()) {
            shiftLevel(e.submenu(), delta);
        }
    }
}

LaunchButton* FavoritesTree::findItemByCommand(int command) const {
    // Also keeps 0 from matching the items that have no number.
    if (command < command::firstFavorite || command >= command::endFavorites) {
        return nullptr;
    }
    for (FavoritesMenu* menu : menuList_) {
        if (!menu) {
            continue;
        }
        for (const FavoritesMenu::Entry& e : menu->entries) {
            if (e.item && e.item.favoritesItemNumber() == command) {
                // The comparison leaves items packed; only the one found is turned into a button.
                return e.item.get();
            }
        }
    }
    return nullptr;
}

void FavoritesTree::keepBytes(std::shared_ptr<const std::string> bytes) {
    if (bytes) {
        keptBytes_.push_back(std::move(bytes));
    }
}

// Cuts the bytes added last down to the part still needed, so it must follow their `keepBytes`.
// The part must hold the texts of the packed items that point into it, and at least one byte
// before each.
void FavoritesTree::keepOnly(std::size_t begin, std::size_t length) {
    if (keptBytes_.empty() || begin > keptBytes_.back()->size()) {
        return;
    }
    const std::string& bytes = *keptBytes_.back();
    // A length past the end is cut to what is there. The copy ends in a NUL, which `textAt` needs
    // to stop at.
    auto part = std::make_shared<const std::string>(bytes, begin, length);
    const char* from = bytes.data() + begin;
    for (FavoritesMenu* menu : menuList_) {
        if (menu) {
            for (FavoritesMenu::Entry& e : menu->entries) {
                e.item.moveTexts(from, part->size(), part->data());
            }
        }
    }
    // Comes after the items are moved, as this may free the bytes they pointed into.
    keptBytes_.back() = std::move(part);
}

std::size_t FavoritesTree::keptByteCount() const {
    std::size_t count = 0;
    for (const std::shared_ptr<const std::string>& bytes : keptBytes_) {
        count += bytes->size();
    }
    return count;
}

// Numbers an item not yet in the tree, so renumbering passes it by. If the numbers have run out
// but the tree holds 499 items, those get 34000 to 34498 and this one 34499. If it holds 500, this
// one gets 0.
void FavoritesTree::numberItem(FavoritesItem& item) {
    if (nextCommand_ >= command::endFavorites && !allNumbersInUse_) {
        // The numbers must stay below the next menu's range: hand them out
        // again from the start, in menu order.
        renumberAll();
    }
    if (nextCommand_ < command::endFavorites) {
        item.setFavoritesItemNumber(nextCommand_++);
    } else {
        item.setFavoritesItemNumber(0);
        // Remembered so that `removeEntry` renumbers when an entry is destroyed.
        unnumbered_ = true;
    }
}

// Numbers the items from the root down, each submenu at its place among the entries. Command
// numbers held from before may then mean other items.
void FavoritesTree::renumberAll() {
    nextCommand_ = command::firstFavorite;
    unnumbered_ = false;
    std::function<void(FavoritesMenu&)> visit = [&](FavoritesMenu& menu) {
        for (FavoritesMenu::Entry& e : menu.entries) {
            if (e.isSubmenu()) {
                visit(*e.submenu());
            } else if (e.item) {
                // The first 500 items get numbers and the rest get 0, so those left without one
                // are the last in menu order.
                const bool fits = nextCommand_ < command::endFavorites;
                e.item.setFavoritesItemNumber(fits ? nextCommand_++ : 0);
                unnumbered_ = unnumbered_ || !fits;
            }
        }
    };
    if (root_) {
        visit(*root_);
    }
    // True with exactly 500 items as well, though none is unnumbered then. It spares later
    // insertions a renumbering that could free nothing.
    allNumbersInUse_ = nextCommand_ >= command::endFavorites;
}

} // namespace tarvo
