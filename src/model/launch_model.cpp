/*
 * Keeps the launch buttons in a fixed table of categories and answers lookups by index, name,
 * popup text or address. Most index arguments go through category(), which turns -1 into the
 * current category and gives null for an entry that is empty or out of range, so callers test one
 * pointer. The table owns the categories and they own their buttons; the raw pointers handed out
 * last until that entry or slot is reset or replaced. deleteCategory leaves a gap, which
 * compactCategories then closes while it repairs current_.
 */
#include "model/launch_model.hpp"

#include "model/text.hpp"

namespace tarvo {

namespace {
bool validSlot(int slot) {
    return slot >= 0 && slot < SLOTS_PER_CATEGORY;
}
} // namespace

// Here -1 asks for the first free entry, not the current category. A full table makes that search
// return -1 too, which the range check turns into null. An index already in use is accepted, and
// its old category is destroyed with its buttons. An empty name is numbered from 1, so index 3
// becomes "Category 4".
ButtonCategory* LaunchModel::newCategory(int tableIndex, std::string_view name) {
    const int index = tableIndex == -1 ? firstFreeCategoryIndex() : tableIndex;
    if (index < 0 || index >= MAX_CATEGORIES) {
        return nullptr;
    }
    std::string categoryName(name);
    if (categoryName.empty()) {
        categoryName = formatText("Category %d", index + 1);
    }
    table_[static_cast<std::size_t>(index)] = std::make_unique<ButtonCategory>(categoryName);
    markModified();
    return table_[static_cast<std::size_t>(index)].get();
}

// Does not move current_: after the shown category is deleted, currentCategory() is null until the
// table or current_ changes.
void LaunchModel::deleteCategory(int index) {
    ButtonCategory* doomed = category(index);
    if (!doomed) {
        return;
    }
    const bool shown = doomed == currentCategory();
    // A slot is emptied before its redraw is requested, so the view finds no button there.
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        if (doomed->slots[static_cast<std::size_t>(slot)]) {
            doomed->slots[static_cast<std::size_t>(slot)].reset();
            if (shown && events_) {
                events_->redrawSlot(slot);
            }
        }
    }
    // The index may still be -1, so it is resolved again; category() has already shown the result
    // to be in range.
    table_[static_cast<std::size_t>(resolve(index))].reset();
    markModified();
}

// Unlike deleteCategory, this neither marks the model modified nor calls the view.
void LaunchModel::clear() {
    for (auto& entry : table_) {
        entry.reset();
    }
    current_ = 0;
}

ButtonCategory* LaunchModel::category(int index) const {
    const int i = resolve(index);
    if (i < 0 || i >= MAX_CATEGORIES) {
        return nullptr;
    }
    return table_[static_cast<std::size_t>(i)].get();
}

// Compares addresses. Without the null test, a null argument would match the first empty entry;
// compactCategories relies on getting -1 for it.
int LaunchModel::categoryIndexOf(const ButtonCategory* wanted) const {
    for (int i = 0; i < MAX_CATEGORIES; ++i) {
        if (wanted && table_[static_cast<std::size_t>(i)].get() == wanted) {
            return i;
        }
    }
    return -1;
}

int LaunchModel::findCategoryByName(std::string_view name) const {
    for (int i = 0; i < MAX_CATEGORIES; ++i) {
        const auto& entry = table_[static_cast<std::size_t>(i)];
        if (entry && equalsNoCase(entry->name, name)) {
            return i;
        }
    }
    return -1;
}

int LaunchModel::categoryCount() const {
    int count = 0;
    for (const auto& entry : table_) {
        count += entry ? 1 : 0;
    }
    return count;
}

int LaunchModel::firstFreeCategoryIndex() const {
    for (int i = 0; i < MAX_CATEGORIES; ++i) {
        if (!table_[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

int LaunchModel::buttonCount(int categoryIndex) const {
    const ButtonCategory* c = category(categoryIndex);
    int count = 0;
    if (c) {
        for (const auto& slot : c->slots) {
            count += slot ? 1 : 0;
        }
    }
    return count;
}

int LaunchModel::totalButtonCount() const {
    int count = 0;
    for (int i = 0; i < MAX_CATEGORIES; ++i) {
        count += buttonCount(i);
    }
    return count;
}

// -1 stands both for a category without buttons and for a missing one.
int LaunchModel::lastUsedSlot(int categoryIndex) const {
    const ButtonCategory* c = category(categoryIndex);
    if (c) {
        for (int slot = SLOTS_PER_CATEGORY - 1; slot >= 0; --slot) {
            if (c->slots[static_cast<std::size_t>(slot)]) {
                return slot;
            }
        }
    }
    return -1;
}

// Tests the start slot first and stops at the end of the page without wrapping: from 98 forward it
// looks at 98 and 99, then gives -1.
int LaunchModel::findEmptySlot(int categoryIndex, int start, bool forward) const {
    const ButtonCategory* c = category(categoryIndex);
    if (!c) {
        return -1;
    }
    for (int slot = start; validSlot(slot); slot += forward ? 1 : -1) {
        if (!c->slots[static_cast<std::size_t>(slot)]) {
            return slot;
        }
    }
    return -1;
}

// Also true for a missing category or a slot outside 0-99, so true does not promise that
// placeButton will succeed.
bool LaunchModel::isSlotEmpty(int categoryIndex, int slot) const {
    return buttonAt(categoryIndex, slot) == nullptr;
}

LaunchButton* LaunchModel::buttonAt(int categoryIndex, int slot) const {
    const ButtonCategory* c = category(categoryIndex);
    if (!c || !validSlot(slot)) {
        return nullptr;
    }
    return c->slots[static_cast<std::size_t>(slot)].get();
}

void LaunchModel::deleteButtonAt(int categoryIndex, int slot) {
    ButtonCategory* c = category(categoryIndex);
    if (c && validSlot(slot) && c->slots[static_cast<std::size_t>(slot)]) {
        c->slots[static_cast<std::size_t>(slot)].reset();
        markModified();
    }
}

// Takes ownership even when it fails: a rejected button is destroyed on return. With slot -1 and a
// full page, findEmptySlot gives -1 again, which validSlot rejects.
LaunchButton* LaunchModel::placeButton(int categoryIndex, int slot,
                                       std::unique_ptr<LaunchButton> button) {
    ButtonCategory* c = category(categoryIndex);
    const int target = slot == -1 ? findEmptySlot(categoryIndex, 0, true) : slot;
    if (!c || !validSlot(target) || !button) {
        return nullptr;
    }
    c->slots[static_cast<std::size_t>(target)] = std::move(button);
    markModified();
    return c->slots[static_cast<std::size_t>(target)].get();
}

LaunchButton* LaunchModel::newButtonInSlot(const Services& services, int categoryIndex, int slot,
                                           std::string_view popupText, std::string_view target,
                                           std::string_view iconFile, int iconIndex, int openMode) {
    return placeButton(
        categoryIndex, slot,
        LaunchButton::create(services, popupText, target, iconFile, iconIndex, openMode));
}

// The copy is complete before placeButton replaces anything, so the source may itself be the
// button in the target slot.
LaunchButton* LaunchModel::copyButtonTo(const LaunchButton& source, const Clock& clock,
                                        int categoryIndex, int slot, bool withSchedule) {
    return placeButton(categoryIndex, slot, source.freshCopy(clock, withSchedule));
}

int LaunchModel::findButtonByPopupText(int categoryIndex, std::string_view text) const {
    const ButtonCategory* c = category(categoryIndex);
    if (c) {
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            const auto& button = c->slots[static_cast<std::size_t>(slot)];
            if (button && button->hasPopupText(text)) {
                return slot;
            }
        }
    }
    return -1;
}

std::optional<ButtonLocation> LaunchModel::findButtonAnywhere(std::string_view text) const {
    for (int i = 0; i < MAX_CATEGORIES; ++i) {
        if (table_[static_cast<std::size_t>(i)]) {
            const int slot = findButtonByPopupText(i, text);
            if (slot >= 0) {
                return ButtonLocation{i, slot};
            }
        }
    }
    return std::nullopt;
}

// The null test in the loop condition matters because empty slots hold null and would otherwise
// match.
std::optional<ButtonLocation> LaunchModel::locateButton(const LaunchButton* button) const {
    for (int i = 0; button && i < MAX_CATEGORIES; ++i) {
        const auto& c = table_[static_cast<std::size_t>(i)];
        for (int slot = 0; c && slot < SLOTS_PER_CATEGORY; ++slot) {
            if (c->slots[static_cast<std::size_t>(slot)].get() == button) {
                return ButtonLocation{i, slot};
            }
        }
    }
    return std::nullopt;
}

// Moves the used entries to the front in their existing order. With entries 0, 2 and 5 in use and
// 5 shown, they become 0, 1 and 2, and current_ becomes 2.
void LaunchModel::compactCategories() {
    const ButtonCategory* shown = currentCategory();
    int next = 0;
    for (auto& entry : table_) {
        if (entry) {
            // next never passes the entry being read, so nothing unread is overwritten. When both
            // are the same entry, unique_ptr's self-move keeps the category.
            table_[static_cast<std::size_t>(next++)] = std::move(entry);
        }
    }
    // Moving the owners leaves the category objects in place, so the address taken earlier still
    // identifies the shown one. If it was deleted, the first entry becomes current.
    const int index = categoryIndexOf(shown);
    current_ = index >= 0 ? index : 0;
    markModified();
    redisplay();
}

// Negative indices are refused although category() accepts -1, because the swap indexes the table
// directly. current_ follows the shown category to its new entry.
void LaunchModel::swapCategories(int i, int j) {
    ButtonCategory* a = category(i);
    ButtonCategory* b = category(j);
    if (!a || !b || i < 0 || j < 0) {
        return;
    }
    std::swap(table_[static_cast<std::size_t>(i)], table_[static_cast<std::size_t>(j)]);
    if (current_ == i) {
        current_ = j;
    } else if (current_ == j) {
        current_ = i;
    }
    markModified();
    redisplay();
}

void LaunchModel::redisplay() {
    if (events_) {
        events_->showCurrentCategory();
        events_->rebuildMenus();
    }
}

} // namespace tarvo
