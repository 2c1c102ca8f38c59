/*
 * Creates, renames, deletes and sorts categories in the model, asking the user through the ui
 * service. Each command checks and asks first, then starts an undo change, plays its sound, alters
 * the model and ends in changed(), which marks the model modified and refreshes the view. A
 * command that is refused or cancelled returns false before the model is altered.
 */
#include "categories/category_commands.hpp"

#include "edit/slot_operations.hpp"
#include "edit/undo.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <locale>
#include <vector>

namespace tarvo {

namespace {
// Keys for playActionSound(), not texts to show; those for renaming and sorting do not match the
// names of their commands.
constexpr std::string_view addSound = "Add";
constexpr std::string_view renameSound = "Shift Left";
constexpr std::string_view deleteSound = "Delete";
constexpr std::string_view sortSound = "Copy (2nd click)";

// The user's collation, as a sorted list would order the names; the
// classic one when the environment names a locale the system lacks.
const std::collate<char>& userCollation() {
    // Made once, at the first call. It has to stay alive because the returned facet is a reference
    // into it.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::collate<char>>(locale);
}

// The table's indices in sorted order; equal names keep their order.
std::vector<int> sortedOrder(const LaunchModel& model) {
    const int n = model.categoryCount();
    std::vector<int> order(static_cast<std::size_t>(n));
    std::vector<std::string> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        order[static_cast<std::size_t>(i)] = i;
        // Lowered once per name rather than in each comparison, so that ASCII letter case does not
        // affect the order. "beta", "Alpha", "alpha" gives 1, 2, 0.
        keys[static_cast<std::size_t>(i)] = toLowerAscii(model.category(i)->name);
    }
    const std::collate<char>& collation = userCollation();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const std::string& ka = keys[static_cast<std::size_t>(a)];
        const std::string& kb = keys[static_cast<std::size_t>(b)];
        return collation.compare(ka.data(), ka.data() + ka.size(), kb.data(),
                                 kb.data() + kb.size()) < 0;
    });
    return order;
}
} // namespace

bool CategoryCommands::canCreate() const {
    return state_.model.firstFreeCategoryIndex() >= 0;
}

bool CategoryCommands::canDelete() const {
    return state_.model.categoryCount() >= 2;
}

// Asks until the name is free or the user gives up. An empty result stands for cancelled, left
// empty or unchanged, so callers need a single test.
std::string CategoryCommands::askNewName(ValueInput input, std::string_view except) {
    for (;;) {
        std::optional<std::string> name;
        {
            // The scope covers the question only and has ended before the message below is shown.
            const ModalDialogScope modal(state_);
            name = ui_.askValue(input);
        }
        // The comparison with `except` must precede the lookup, which would find the category
        // being renamed under its own name.
        if (!name || name->empty() || *name == except) {
            return {};
        }
        if (state_.model.findCategoryByName(*name) < 0) {
            return *name;
        }
        showMessage(state_, ui_,
                    message(formatText(std::string(existsText).c_str(), name->c_str()),
                            existsCaption, MessageButtons::Ok, MessageIcon::Stop));
        input.value.clear();
    }
}

// Without a view attached the model is still marked as modified.
void CategoryCommands::changed() {
    state_.model.markModified();
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->showCurrentCategory();
        events->rebuildMenus();
    }
}

bool CategoryCommands::create() {
    // The free index is looked up before asking, so the user does not type a name that has no
    // place to go.
    const int index = state_.model.firstFreeCategoryIndex();
    if (index < 0) {
        showMessage(state_, ui_,
                    message(formatText(std::string(allUsedText).c_str(), MAX_CATEGORIES),
                            allUsedCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    ValueInput input;
    input.title = createTitle;
    input.message = createMessage;
    input.label = nameLabel;
    input.okText = createOk;
    const std::string name = askNewName(std::move(input), {});
    // The undo change starts only after the model has accepted the category, so a refusal leaves
    // no record behind.
    if (name.empty() || !state_.model.newCategory(index, name)) {
        return false;
    }
    beginChange(state_, change::createCategory, index, 0, false);
    sounds_.playActionSound(addSound);
    state_.model.setCurrentCategoryIndex(index);
    changed();
    return true;
}

bool CategoryCommands::rename() {
    ButtonCategory* current = state_.model.currentCategory();
    if (!current) {
        return false;
    }
    ValueInput input;
    input.title = renameTitle;
    input.message = renameMessage;
    input.label = nameLabel;
    input.value = current->name;
    input.selectAll = true;
    input.okText = renameOk;
    // A copy, since the category's own name is overwritten below while the undo record and the
    // start-up setting still need the old one.
    const std::string oldName = current->name;
    const std::string name = askNewName(std::move(input), oldName);
    if (name.empty()) {
        return false;
    }
    // beginChange() may give no record; the rename then goes ahead without the saved text.
    if (UndoRecord* record = beginChange(state_, change::renameCategory, -1, 0, false)) {
        record->savedText = oldName;
    }
    // The start-up category is kept by name, so it follows the rename.
    if (equalsNoCase(state_.settings.CategoryOnEntry, oldName)) {
        state_.settings.CategoryOnEntry = name;
    }
    current->name = name;
    sounds_.playActionSound(renameSound);
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->refreshCaption();
    }
    changed();
    return true;
}

bool CategoryCommands::confirmDeleteCategory(int index) {
    const ButtonCategory* category = state_.model.category(index);
    if (!category) {
        return false;
    }
    // Copied because the undo record needs the name after the message boxes have run.
    const std::string name = category->name;
    if (state_.model.categoryCount() < 2) {
        showMessage(state_, ui_,
                    message(formatText(std::string(onlyOneText).c_str(), name.c_str()),
                            onlyOneCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    std::string question = formatText(std::string(deleteText).c_str(), name.c_str());
    // An empty category adds nothing to the question; one button and several have separate
    // wordings.
    const int buttons = state_.model.buttonCount(index);
    if (buttons == 1) {
        question += oneButtonText;
    } else if (buttons > 1) {
        question += formatText(std::string(buttonsText).c_str(), buttons);
    }
    if (showMessage(state_, ui_,
                    message(question, deleteCaption, MessageButtons::YesNo,
                            MessageIcon::Exclamation)) != MessageResult::Yes) {
        return false;
    }
    sounds_.playActionSound(deleteSound);
    if (UndoRecord* record = beginChange(state_, change::deleteCategory, index, 0, false)) {
        record->savedText = name;
    }
    // Each slot is emptied through removeButton() while the category still exists; the category
    // itself goes afterwards.
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        removeButton(state_, index, slot);
    }
    state_.model.deleteCategory(index);
    // sortedOrder() reads indices 0 to count - 1 without a null check, so a deletion must leave no
    // gap in the table.
    state_.model.compactCategories();
    changed();
    return true;
}

// Sorted means that the sorting order is 0, 1, 2 and so on. As the sort is stable, equal names
// side by side do not count as out of order.
bool CategoryCommands::isSorted(const LaunchModel& model) {
    const std::vector<int> order = sortedOrder(model);
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (order[p] != static_cast<int>(p)) {
            return false;
        }
    }
    return true;
}

bool CategoryCommands::sortCategories(bool confirm) {
    if (confirm && showMessage(state_, ui_,
                               message(sortText, sortCaption, MessageButtons::YesNo,
                                       MessageIcon::Question)) != MessageResult::Yes) {
        return false;
    }
    sounds_.playActionSound(sortSound);
    LaunchModel& model = state_.model;
    const int n = model.categoryCount();
    // Nothing to reorder counts as success, but starts no undo change and leaves the model
    // unmarked.
    if (n < 2) {
        return true;
    }
    const std::vector<int> order = sortedOrder(model);
    // Held by pointer because the swaps below make the indices in `order` out of date.
    std::vector<const ButtonCategory*> sorted;
    sorted.reserve(order.size());
    for (const int old : order) {
        sorted.push_back(model.category(old));
    }
    beginChange(state_, change::sortCategories, n, -1, false);
    // Each swap keeps the current index on the category that was current.
    for (int p = 0; p < n; ++p) {
        // For B, A1, A2 the order is 1, 2, 0: the first swap gives A1, B, A2, the second A1, A2,
        // B, and the third place is then already right.
        const int at = model.categoryIndexOf(sorted[static_cast<std::size_t>(p)]);
        if (at != p) {
            model.swapCategories(p, at);
        }
        // Recorded for each place, swapped or not, with the index the category had before the
        // sort, so the n steps together describe the whole reordering.
        recordStep(state_, UndoStepKind::SortCategories, order[static_cast<std::size_t>(p)], -1,
                   false);
    }
    changed();
    return true;
}

} // namespace tarvo
