/*
 * Drives LaunchModel and FileDialogMemory through their public calls and checks what they store.
 * The model tests fill a table of categories with numbered button slots, then delete, move or swap
 * entries and check that the current category follows its entry. Passing -1 to newCategory asks
 * for the first free entry, while in deleteCategory and the slot queries it means the current
 * category. Within a test, later checks rest on the state that earlier calls left behind.
 */
#include "model/file_dialog_memory.hpp"
#include "model/launch_model.hpp"
#include "state/app_state.hpp"
#include "support/fakes.hpp"

#include <functional>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::Fixture;

// Keeps slot numbers in call order, repeats included, so a slot redrawn twice shows up as an extra
// entry.
class RecordingView final : public ViewEvents {
public:
    void redrawSlot(int slot) override { redrawn.push_back(slot); }
    void showCurrentCategory() override { ++shown; }
    void rebuildMenus() override { ++menus; }
    std::vector<int> redrawn;
    int shown = 0;
    int menus = 0;
};

// An empty name is replaced by one built from the index plus one, so entry 4 becomes "Category 5".
// With only entry 4 taken, -1 picks entry 0. Once the table is full, newCategory returns null and
// leaves the count alone.
TEST(LaunchModel, NamesAndFillsTheCategoryTable) {
    LaunchModel model;
    ASSERT_NE(model.newCategory(4, ""), nullptr);
    EXPECT_EQ(model.category(4)->name, "Category 5");
    EXPECT_EQ(model.newCategory(-1, "First")->name, "First");
    EXPECT_EQ(model.findCategoryByName("FIRST"), 0);
    EXPECT_EQ(model.findCategoryByName("none"), -1);
    for (int i = model.categoryCount(); i < MAX_CATEGORIES; ++i) {
        ASSERT_NE(model.newCategory(-1, "c"), nullptr);
    }
    EXPECT_EQ(model.firstFreeCategoryIndex(), -1);
    EXPECT_EQ(model.newCategory(-1, "one too many"), nullptr);
    EXPECT_EQ(model.categoryCount(), MAX_CATEGORIES);
}

TEST(LaunchModel, CompactingKeepsOrderAndTheCurrentCategory) {
    LaunchModel model;
    RecordingView view;
    model.setViewEvents(&view);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        model.newCategory(-1, name);
    }
    model.setCurrentCategoryIndex(3);
    model.deleteCategory(2);
    // Deleting C left a hole at 2. Closing it moves D from 3 to 2 and E from 4 to 3; the current
    // index has to move with D, or it would point at E.
    model.compactCategories();
    ASSERT_EQ(model.categoryCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(model.category(i)->name, std::string(1, "ABDE"[i]));
    }
    EXPECT_EQ(model.currentCategory()->name, "D");
    EXPECT_EQ(model.currentCategoryIndex(), 2);
    EXPECT_EQ(view.shown, 1);
    EXPECT_EQ(view.menus, 1);

    // Here -1 deletes D, the current category. The index has no entry left to follow, so it falls
    // back to 0.
    model.deleteCategory(-1);
    model.compactCategories();
    EXPECT_EQ(model.currentCategoryIndex(), 0);
    EXPECT_EQ(model.currentCategory()->name, "A");
}

TEST(LaunchModel, SwappingFollowsTheCurrentCategory) {
    LaunchModel model;
    for (const char* name : {"A", "B", "C"}) {
        model.newCategory(-1, name);
    }
    model.setCurrentCategoryIndex(0);
    model.swapCategories(0, 2);
    EXPECT_EQ(model.category(0)->name, "C");
    EXPECT_EQ(model.currentCategoryIndex(), 2);
    EXPECT_EQ(model.currentCategory()->name, "A");
    model.swapCategories(1, 5); // an empty entry: nothing happens
    EXPECT_EQ(model.category(1)->name, "B");
}

TEST(LaunchModel, FindsSlotsAndButtons) {
    Fixture f;
    LaunchModel& model = f.state.model;
    RecordingView view;
    model.setViewEvents(&view);
    model.newCategory(-1, "Main");
    model.newCategory(-1, "Second");
    for (int slot : {0, 1, 5}) {
        model.newButtonInSlot(f.services, 0, slot, "B" + std::to_string(slot), "/usr/bin/env", {},
                              0, 1);
    }
    // Slot -1 leaves the choice to the model, which takes slot 0 of the still empty category 1.
    model.newButtonInSlot(f.services, 1, -1, "Deep", "/usr/bin/env", {}, 0, 1);

    EXPECT_EQ(model.buttonCount(-1), 3);
    EXPECT_EQ(model.totalButtonCount(), 4);
    EXPECT_EQ(model.lastUsedSlot(0), 5);
    EXPECT_EQ(model.lastUsedSlot(1), 0);
    // Slots 0, 1 and 5 are taken: searching up from 0 gives 2, down from 5 gives 4, and down from
    // 1 finds nothing, hence -1.
    EXPECT_EQ(model.findEmptySlot(0, 0, true), 2);
    EXPECT_EQ(model.findEmptySlot(0, 5, false), 4);
    EXPECT_EQ(model.findEmptySlot(0, 1, false), -1);
    EXPECT_TRUE(model.isSlotEmpty(-1, 2));
    EXPECT_FALSE(model.isSlotEmpty(0, 5));
    EXPECT_EQ(model.buttonAt(0, 100), nullptr);
    EXPECT_EQ(model.findButtonByPopupText(0, "b5"), 5);
    EXPECT_EQ(model.findButtonAnywhere("deep"), (ButtonLocation{1, 0}));
    EXPECT_FALSE(model.findButtonAnywhere("nobody").has_value());
    EXPECT_EQ(model.locateButton(model.buttonAt(0, 1)), (ButtonLocation{0, 1}));

    const LaunchButton* copy = model.copyButtonTo(*model.buttonAt(0, 5), f.clock, 1, 7);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(model.buttonAt(1, 7), copy);

    model.buttonAt(0, 5)->setCreatedDate("01/01/2001");
    f.clock.time = {2027, 3, 4, 5, 6, 7};
    stampCreatedToday(f.state, f.clock, -1, 5);
    EXPECT_EQ(model.buttonAt(0, 5)->createdDate(), "03/04/2027");
    EXPECT_TRUE(model.modified());

    model.deleteButtonAt(0, 1);
    EXPECT_TRUE(model.isSlotEmpty(0, 1));

    model.deleteCategory(0); // the current one: its cells are redrawn empty
    // The list covers the whole test, so adding, copying, stamping and deleting single buttons
    // asked for no redraw. Slot 1 is absent because it was emptied before the category went.
    EXPECT_EQ(view.redrawn, (std::vector<int>{0, 5}));
}

TEST(LaunchModel, ItsChangesMarkItModifiedUnlessTheyAreUnmarked) {
    test::Fixture f;
    LaunchModel& model = f.state.model;
    // Clears the flag first, so each result speaks for its own edit only. The model itself carries
    // over, so the order of the edits matters: the copy needs the button made just before it.
    const auto change = [&](const std::function<void()>& edit) {
        model.setModified(false);
        edit();
        return model.modified();
    };
    EXPECT_TRUE(change([&] { model.newCategory(0, "A"); }));
    EXPECT_TRUE(change([&] { model.newCategory(1, "B"); }));
    EXPECT_TRUE(change([&] { model.newButtonInSlot(f.services, 0, 3, "x", "/bin/sh", {}, 0, 1); }));
    EXPECT_TRUE(change([&] { model.copyButtonTo(*model.buttonAt(0, 3), f.clock, 1, 0); }));
    EXPECT_TRUE(change([&] { model.deleteButtonAt(0, 3); }));
    EXPECT_TRUE(change([&] { model.swapCategories(0, 1); }));
    // Leaves entry 0 empty and entry 1 in use, which gives the compaction that follows a gap to
    // close.
    EXPECT_TRUE(change([&] { model.deleteCategory(0); }));
    EXPECT_TRUE(change([&] { model.compactCategories(); }));
    EXPECT_TRUE(change([&] { model.markModified(); }));
    // Looking and switching the category shown change nothing.
    EXPECT_FALSE(change([&] { model.setCurrentCategoryIndex(0); }));
    EXPECT_FALSE(change([&] { model.deleteButtonAt(0, 50); }));

    // Unmarked scopes nest: the end of the inner one must not switch marking back on while the
    // outer one lives, so even an explicit markModified has no effect here.
    EXPECT_FALSE(change([&] {
        const LaunchModel::Unmarked outer(model);
        {
            const LaunchModel::Unmarked inner(model);
            model.newCategory(2, "C");
        }
        model.markModified();
    }));
    EXPECT_TRUE(change([&] { model.deleteCategory(2); })) << "the switch ends with its scope";
}

TEST(FileDialogMemory, RemembersFoldersAndFilters) {
    FileDialogMemory memory;
    EXPECT_EQ(memory.rememberedFolder(FileDialogRow::Icons, "/fallback"), "/fallback");
    EXPECT_TRUE(memory.rememberFolder(FileDialogRow::Icons, "/home/u/Icons"));
    // The result tells whether the memory changed. Folders are compared without regard to case, so
    // this call returns false and the first spelling stays.
    EXPECT_FALSE(memory.rememberFolder(FileDialogRow::Icons, "/HOME/U/ICONS"));
    EXPECT_EQ(memory.rememberedFolder(FileDialogRow::Icons, "/fallback"), "/home/u/Icons");

    EXPECT_EQ(memory.rememberedFilterIndex(FileDialogRow::Sounds, 3), 1);
    EXPECT_TRUE(memory.rememberFilterIndex(FileDialogRow::Sounds, 5));
    EXPECT_FALSE(memory.rememberFilterIndex(FileDialogRow::Sounds, 5));
    // The limit applies on reading only: the stored 5 is given as 3 when there are three filters,
    // and as 5 again when there are eight.
    EXPECT_EQ(memory.rememberedFilterIndex(FileDialogRow::Sounds, 3), 3);
    EXPECT_EQ(memory.rememberedFilterIndex(FileDialogRow::Sounds, 8), 5);
}

} // namespace
} // namespace tarvo
