// The Categories menu's rows, through the controller: their enabling, the
// lists of categories, the refusals a greyed key says and the dialogs.

#include "app/controller.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::ControllerFixture;
using test::threeCategories;

// The Categories menu's rows: a pending edit disables all but the start-up
// category; Delete and Organize need two categories, Create a free entry.
TEST(CategoryRows, EnablesTheCategoryCommands) {
    ControllerFixture f;
    f.start(threeCategories());
    LaunchModel& model = f.state().model;
    const std::vector<int> ids = {command::categoryCreate, command::categoryRename,
                                  command::categoryDelete, command::categoryOrganize,
                                  command::categoryStartup};
    const auto enabled = [&] {
        std::string out;
        for (int id : ids) {
            out += f.controller.enabled(id, MenuPlace::MenuBar) ? '1' : '0';
        }
        return out;
    };
    EXPECT_EQ(enabled(), "11111") << "three categories";
    f.controller.setPendingEdit({EditMode::Move, 1, model.buttonAt(0, 1), 0});
    EXPECT_EQ(enabled(), "00001") << "an edit pending";
    f.controller.setPendingEdit({});
    while (model.newCategory(-1, "More")) {
    }
    EXPECT_EQ(enabled(), "01111") << "thirty categories";
    model.clear();
    model.newCategory(0, "Only");
    EXPECT_EQ(enabled(), "11001") << "one category";
}

TEST(CategoryRows, TheCategoriesMenuListsAndShowsTheCategories) {
    ControllerFixture f;
    f.dir.write("Tarvo_Beep_High.wav", "RIFF");
    f.start(threeCategories());
    const std::vector<MenuItem> items = f.controller.listItems(MenuList::Categories);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].text, "Three");
    EXPECT_EQ(f.controller.checked(items[0].id), true);
    EXPECT_EQ(f.controller.checked(items[2].id), false);
    const int shown = f.window.categoriesShown;
    f.player.played.clear();
    f.controller.execute(items[2].id);
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 2);
    EXPECT_GT(f.window.categoriesShown, shown);
    EXPECT_EQ(f.player.played, std::vector<std::string>{f.dir.file("Tarvo_Beep_High.wav")});
    EXPECT_EQ(f.controller.checked(items[2].id), true);

    // The commands reach the category table.
    f.ui.values = {"Four"};
    f.controller.execute(command::categoryCreate);
    EXPECT_EQ(f.state().model.currentCategory()->name, "Four");
    EXPECT_EQ(f.controller.listItems(MenuList::Categories).size(), 4u);
    f.ui.answers = {MessageResult::Yes};
    f.controller.execute(command::categoryDelete);
    EXPECT_EQ(f.state().model.categoryCount(), 3);
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 0);
}

// A greyed category command whose rules name a refusal says it when its key
// is pressed; greyed for a pending edit, or with no refusal of its own, the
// key does nothing.
TEST(CategoryRows, AGreyedCategoryKeySaysWhyItRefuses) {
    ControllerFixture f;
    f.start(threeCategories());
    LaunchModel& model = f.state().model;
    while (model.newCategory(-1, "More")) {
    }
    ASSERT_EQ(model.categoryCount(), MAX_CATEGORIES);
    ASSERT_FALSE(f.controller.enabled(command::categoryCreate, MenuPlace::MenuBar));
    f.controller.execute(command::categoryCreate);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "All Categories are Used");
    EXPECT_EQ(f.ui.shown[0].message.text,
              "There are already 30 categories, which is the maximum number allowed.");
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop);
    EXPECT_TRUE(f.ui.valueInputs.empty());
    EXPECT_EQ(model.categoryCount(), MAX_CATEGORIES);

    f.controller.setPendingEdit({EditMode::Move, 1, model.buttonAt(0, 1), 0});
    f.controller.execute(command::categoryCreate);
    EXPECT_EQ(f.ui.shown.size(), 1u) << "greyed for the edit";
    f.controller.setPendingEdit({});

    model.clear();
    model.newCategory(0, "Only");
    ASSERT_FALSE(f.controller.enabled(command::categoryDelete, MenuPlace::MenuBar));
    f.controller.execute(command::categoryDelete);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.caption, "Can't Delete Category");
    EXPECT_EQ(f.ui.shown[1].message.text,
              "Unable to delete the category \"Only\"\r\n\r\nIt is the only remaining category!");
    EXPECT_EQ(model.categoryCount(), 1);
    // Organize has no refusal to say.
    f.controller.execute(command::categoryOrganize);
    EXPECT_EQ(f.ui.shown.size(), 2u);
    EXPECT_TRUE(f.window.dialogs.empty());
}

// The category dialogs open modal; the menu bar is rebuilt when its Home
// button's category changed, and after Organize whatever was done in it.
TEST(CategoryRows, TheCategoryDialogsRebuildTheMenuBarWhenTheyChangedIt) {
    ControllerFixture f;
    f.start(threeCategories());
    AppState& state = f.state();
    bool modalWhileOpen = false;

    f.window.pictures.clear();
    f.window.script<StartupCategoryForm>([&](StartupCategoryForm& form) {
        modalWhileOpen = state.modalDialogOpen;
        form.cancel();
    });
    f.controller.execute(command::categoryStartup);
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(state.modalDialogOpen);
    EXPECT_TRUE(f.window.pictures.empty());

    f.window.script<StartupCategoryForm>([&](StartupCategoryForm& form) {
        form.select(1);
        EXPECT_TRUE(form.accept());
    });
    f.controller.execute(command::categoryStartup);
    EXPECT_EQ(state.settings.CategoryOnEntry, "Two");
    EXPECT_FALSE(f.window.pictures.empty());

    // Organize down to one category: no more steps to the others.
    modalWhileOpen = false;
    f.window.pictures.clear();
    f.window.script<OrganizeCategoriesForm>([&](OrganizeCategoriesForm& form) {
        modalWhileOpen = state.modalDialogOpen;
        f.ui.answers = {MessageResult::Yes, MessageResult::Yes};
        form.select(0);
        form.deleteSelected();
        form.select(0);
        form.deleteSelected();
    });
    f.controller.execute(command::categoryOrganize);
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(state.modalDialogOpen);
    EXPECT_EQ(state.model.categoryCount(), 1);
    EXPECT_EQ(f.window.pictures, (std::vector<MenuBarPicture>{{219, MenuPicture::PinIn},
                                                              {232, MenuPicture::Locked},
                                                              {234, MenuPicture::Home}}));
    EXPECT_EQ(f.window.dialogs, (std::vector<std::string>{"startup category", "startup category",
                                                          "organize categories"}));
}

} // namespace
} // namespace tarvo
