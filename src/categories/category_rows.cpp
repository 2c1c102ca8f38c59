/*
 * Builds the table that ties command numbers to the category and favorites actions. Single
 * commands carry a run function and, where needed, an enabling rule; ranges cover lists whose
 * command numbers are looked up in the model or the favorites when chosen. The rows hold lambdas
 * that read the state at the time they are called, so one table stays valid as categories come and
 * go. The context and the command objects are captured by reference and must outlive the returned
 * rows.
 */
#include "categories/category_rows.hpp"

#include "categories/organize_categories_form.hpp"
#include "categories/organize_favorites_form.hpp"
#include "categories/startup_category_form.hpp"
#include "edit/button_forms.hpp"
#include "state/commands.hpp"

#include <optional>
#include <string>
#include <utility>

namespace tarvo {

// Adding the count keeps the left side of the remainder from going negative. With 5 categories,
// stepping back from 0 gives (0 - 1 + 5) % 5 = 4, and stepping on from 4 gives 10 % 5 = 0. The
// count is the divisor, so the table must hold at least one category.
void stepCategory(CommandContext& c, int step) {
    const int count = c.state().model.categoryCount();
    const int next = (c.state().model.currentCategoryIndex() + step + count) % count;
    c.showCategory(next);
    c.sounds().playActionSound(changeCategorySoundName);
}

CommandRows categoryRows(CommandContext& c, CategoryCommands& categories,
                         FavoritesCommands& favorites, Launcher& launcher,
                         std::function<bool()> save) {
    // Short names for the captures. Capturing a reference by reference binds the object behind it,
    // so the lambdas remain usable after this function has returned.
    CategoryCommands& k = categories;
    FavoritesCommands& f = favorites;
    Launcher& l = launcher;
    auto noEdit = [&c](MenuPlace) { return c.noEditPending(); };
    // For commands that make no sense on a single category: deleting the last one, or putting one
    // in order.
    auto several = [&c](MenuPlace) {
        return c.noEditPending() && c.state().model.categoryCount() >= 2;
    };
    CommandRows rows;
    rows.commands = {
        // The menu bar's Home picture: the start-up category, else the first.
        {.id = command::homePicture,
         .run =
             [&c] {
                 c.sounds().playActionSound(changeCategorySoundName);
                 const AppState& s = c.state();
                 const int index = s.settings.CategoryOnEntry.empty()
                                       ? -1
                                       : s.model.findCategoryByName(s.settings.CategoryOnEntry);
                 // An empty setting gives -1, and an index without a category fails the second
                 // test; both lead to category 0.
                 c.showCategory(index >= 0 && s.model.category(index) ? index : 0);
             }},
        {.id = command::previousCategoryPicture, .run = [&c] { stepCategory(c, -1); }},
        {.id = command::nextCategoryPicture, .run = [&c] { stepCategory(c, 1); }},

        // The Categories menu.
        // Greyed for want of room, Create says so; Delete, on the only category.
        {.id = command::categoryCreate,
         .run = [&k] { k.create(); },
         .enabled =
             [&c](MenuPlace) {
                 // The enabling rule asks for a free place as well, while refusesAloud asks just
                 // for no pending edit. The two differ exactly when the table is full and nothing
                 // is being edited.
                 return c.noEditPending() && c.state().model.firstFreeCategoryIndex() >= 0;
             },
         .refusesAloud = noEdit},
        {.id = command::categoryRename, .run = [&k] { k.rename(); }, .enabled = noEdit},
        {.id = command::categoryDelete,
         .run = [&c, &k] { k.confirmDeleteCategory(c.state().model.currentCategoryIndex()); },
         .enabled = several,
         .refusesAloud = noEdit},
        {.id = command::categoryOrganize,
         .run =
             [&c, &k] {
                 OrganizeCategoriesForm form(c.state(), c.sounds(), k);
                 c.showForm(form);
                 // Rebuilt whatever was done in the dialog, since moving, sorting or deleting
                 // there changes the category list the menus show.
                 c.rebuildMenus();
             },
         .enabled = several},
        {.id = command::categoryStartup,
         .run =
             [&c] {
                 StartupCategoryForm form(c.state(), c.services().ui, c.sounds());
                 // A copy, not a reference, because the form may change the setting while it is
                 // shown. Equal names afterwards mean the menus can stay as they are.
                 const std::string before = c.state().settings.CategoryOnEntry;
                 c.showForm(form);
                 // The Home button of the menu bar goes to the start-up category.
                 if (c.state().settings.CategoryOnEntry != before) {
                     c.rebuildMenus();
                 }
             }},

        // The favorites.
        {.id = command::organizeFavorites,
         .run =
             [&c, &f, &l, save] {
                 // The hooks let the form save, read back and edit items without knowing the
                 // objects behind them. The save function is captured by value, as the parameter
                 // ends with this function.
                 OrganizeFavoritesForm::Hooks hooks;
                 hooks.save = save;
                 hooks.readBack = [&f] { return f.readBack(); };
                 // Opens the properties form on the item and hands back what the form yields. If
                 // the shell names no system applications folder, the program's own folder is
                 // passed instead.
                 hooks.properties = [&c, &l](const LaunchButton& item) {
                     ButtonPropertiesForm form(
                         c.state(), c.services(), c.sounds(), l, item, true,
                         c.services()
                             .shell.specialFolder(SpecialFolder::SystemApplications)
                             .value_or(c.state().programFolder));
                     c.showForm(form);
                     return form.takeNewItem();
                 };
                 OrganizeFavoritesForm form(c.state(), c.services(), c.sounds(), std::move(hooks));
                 c.showForm(form);
             },
         .enabled = [&c](MenuPlace) { return c.state().favorites.exists(); }},
        {.id = command::addCurrentCategoryToFavorites,
         .run = [&f] { f.addCurrentCategory(); },
         .enabled = [&f](MenuPlace) { return f.canAddCurrentCategory(); }},
        {.id = command::buttonAddToFavorites,
         .run =
             [&c, &f] {
                 // There may be no button in the context; then nothing is added.
                 if (const LaunchButton* b = c.contextButton()) {
                     f.addButton(*b);
                 }
             },
         .enabled =
             [&c](MenuPlace) {
                 return c.menuButton() != nullptr && c.state().model.buttonCount(-1) > 0;
             }},
    };
    // An empty index gives false, so a command number without a category never counts as the
    // current one.
    auto isCurrent = [&c](std::optional<int> index) {
        return index && *index == c.state().model.currentCategoryIndex();
    };
    rows.ranges = {
        // The favorites: every number of the range is enabled.
        {command::firstFavorite, command::endFavorites,
         [&c, &l](int id) {
             // A number in the range that belongs to no item is ignored.
             if (LaunchButton* item = c.state().favorites.findItemByCommand(id)) {
                 l.launchItem(*item, LaunchOrigin::Click);
             }
         },
         [](int) { return false; }},
        {command::firstWindowMenuCategory, command::endWindowMenuCategories,
         [&c](int id) {
             // The number is resolved when the command is chosen, and one without a category
             // changes nothing and makes no sound.
             if (const std::optional<int> category =
                     categoryForWindowMenuCommand(c.state().model, id)) {
                 c.sounds().playActionSound(changeCategorySoundName);
                 c.showCategory(*category);
             }
         },
         [&c, isCurrent](int id) {
             return isCurrent(categoryForWindowMenuCommand(c.state().model, id));
         }},
        {command::firstCategory, command::endCategories,
         [&c](int id) {
             // Same handling as the range above, with the other numbering of the categories.
             if (const std::optional<int> category = categoryForCommand(c.state().model, id)) {
                 c.showCategory(*category);
                 c.sounds().playActionSound(changeCategorySoundName);
             }
         },
         [&c, isCurrent](int id) { return isCurrent(categoryForCommand(c.state().model, id)); }},
    };
    return rows;
}

} // namespace tarvo
