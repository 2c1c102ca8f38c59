/*
 * Checks that undo restores a configuration exactly after button and category edits, and that the
 * undo log records what the dialog shows. The helpers at the top stand in for the commands and
 * dialogs: each opens one change in the log and then edits the model, so one undo takes back one
 * helper call. Most tests then compare the serialized text, the row of slot letters or the
 * category names with those from before the edit. Recording depends on shared state: the log must
 * have been restarted once, no load may be running and no undo form may be alive, so edits have to
 * come before a form is built or after it is destroyed.
 */
#include "edit/slot_operations.hpp"
#include "edit/undo.hpp"
#include "edit_fixture.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace tarvo {
namespace {

using test::EditFixture;

// The category changes as the category commands record them.
namespace categories {

// Adds a category at the first free index and shows it; with no free index nothing is changed or
// recorded.
void create(EditFixture& f, const std::string& name) {
    const int index = f.state.model.firstFreeCategoryIndex();
    if (index < 0) {
        return;
    }
    f.state.model.newCategory(index, name);
    // Begun before the new category is made current, so the record holds the category shown until
    // now and undo can return to it.
    beginChange(f.state, change::createCategory, index, 0, false);
    f.state.model.setCurrentCategoryIndex(index);
}

// Renames the current category, which must exist. The old name goes into the record, because the
// undo and the dialog both need it after the model has lost it.
void rename(EditFixture& f, const std::string& name) {
    ButtonCategory* current = f.state.model.currentCategory();
    // No record comes back while recording is off; the rename itself still goes ahead.
    if (UndoRecord* record = beginChange(f.state, change::renameCategory, -1, 0, false)) {
        record->savedText = current->name;
    }
    // The start-up setting refers to a category by name, so it has to follow the rename. This must
    // run before the name is overwritten below, or the comparison would no longer see the old one.
    if (equalsNoCase(f.state.settings.CategoryOnEntry, current->name)) {
        f.state.settings.CategoryOnEntry = name;
    }
    current->name = name;
}

// Deletes a category with its buttons as one change. The last remaining category is refused, so
// the model keeps at least one, which the random test relies on when it takes a remainder by the
// count.
void remove(EditFixture& f, int index) {
    if (f.state.model.categoryCount() < 2 || !f.state.model.category(index)) {
        return;
    }
    if (UndoRecord* record = beginChange(f.state, change::deleteCategory, index, 0, false)) {
        record->savedText = f.state.model.category(index)->name;
    }
    // The buttons go one at a time while their category still exists, after the change was begun,
    // so that they belong to it and undo can put them back in their slots.
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        removeButton(f.state, index, slot);
    }
    f.state.model.deleteCategory(index);
    // Closes the hole the deletion leaves: with index 1 deleted from One, Two, Three, Four,
    // "Three" is then found at index 1.
    f.state.model.compactCategories();
}

// Sorts by name without regard to ASCII case. For beta, Alpha, gamma the order becomes 1, 0, 2,
// meaning that position 0 receives the category from old index 1, and so on.
void sort(EditFixture& f) {
    LaunchModel& model = f.state.model;
    const int n = model.categoryCount();
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        order[static_cast<std::size_t>(i)] = i;
    }
    // Stable, so categories whose names differ only in case, or not at all, keep their relative
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return toLowerAscii(model.category(a)->name) < toLowerAscii(model.category(b)->name);
    });
    // For a sort the category argument carries the number of categories, not an index.
    beginChange(f.state, change::sortCategories, n, -1, false);
    // The pointers are collected before the first swap, because the old indexes in the order stop
    // being valid once categories start to move.
    std::vector<ButtonCategory*> sorted;
    for (int old : order) {
        sorted.push_back(model.category(old));
    }
    for (int p = 0; p < n; ++p) {
        // Looked up afresh each time, since an earlier swap may have moved this category.
        // Positions below p are already final, so the swap never disturbs them.
        const int at = model.categoryIndexOf(sorted[static_cast<std::size_t>(p)]);
        if (at != p) {
            model.swapCategories(p, at);
        }
        // A step is recorded for each position, also where nothing was swapped, so the steps
        // together give the full list of old indexes.
        recordStep(f.state, UndoStepKind::SortCategories, order[static_cast<std::size_t>(p)], -1,
                   false);
    }
}

// Up from line s to s - 1, or down from s to s + 1.
void move(EditFixture& f, int s, bool up) {
    const int other = up ? s - 1 : s + 1;
    if (!f.state.model.category(s) || !f.state.model.category(other) || other < 0) {
        return;
    }
    // The two category indexes travel in the step's category and slot arguments, lower one first:
    // moving 2 up and moving 1 down both record 1 and 2. Swapping the same pair again restores the
    // order.
    beginChangeWithStep(f.state, up ? change::moveCategoryUp : change::moveCategoryDown,
                        UndoStepKind::SwitchCategories, std::min(s, other), std::max(s, other),
                        false);
    f.state.model.swapCategories(s, other);
}

} // namespace categories

// A schedule made for a button, as the schedule dialog records it.
void createSchedule(EditFixture& f, int slot) {
    // An index of -1 stands for the current category, here and in the calls that record changes. A
    // missing button or one that already has a schedule leaves the log untouched.
    LaunchButton* button = f.state.model.buttonAt(-1, slot);
    if (!button || button->schedule()) {
        return;
    }
    beginChange(f.state, change::createButtonSchedule, -1, slot, true);
    auto schedule = std::make_unique<LaunchSchedule>();
    schedule->kind = ScheduleKind::Monthly;
    schedule->dayOfMonth = -1;
    button->setSchedule(std::move(schedule));
}

// The properties dialog's Apply and the icon dialog: the button replaced by
// its edited duplicate.
void changeButton(EditFixture& f, std::string_view description, int slot) {
    const LaunchButton* button = f.state.model.buttonAt(-1, slot);
    if (!button) {
        return;
    }
    // Begun before the replacement, so the record takes the name and icon of the old button. The
    // caller's description tells the two dialogs apart in the log.
    beginChange(f.state, description, -1, slot, true);
    auto edited = button->duplicate();
    edited->setParameters("--changed");
    edited->setIconFile(f.otherIcon);
    replaceButton(f.state, -1, slot, std::move(edited));
}

// Runs a whole two-click edit: the first click picks the source slot, the second the target. With
// toCategory given, the category is switched in between, as a user would do it; -1 stays in the
// current one.
void twoClick(EditFixture& f, EditMode mode, int from, int to, int toCategory = -1) {
    f.edits.startEdit(mode, from);
    if (toCategory >= 0) {
        f.state.model.setCurrentCategoryIndex(toCategory);
    }
    // The change is recorded at this click and not at the first, so its record holds the target
    // category as the one shown. That is why undoing a copy into category 2 leaves category 2 on
    // view.
    f.edits.buttonClick(to);
    f.edits.cancelPending(); // a refused click leaves it pending
}

// Buttons of every kind of history in categories One and Two; Three is empty.
void loadSample(EditFixture& f) {
    f.fill(0, 0, "ABC.EF..IJ");
    // The last slot, 99, is taken and 97 is empty, so shifts near the end of the category have one
    // gap to work with.
    f.fill(0, 95, "VW.YZ");
    f.fill(1, 0, ".bcd");
    f.state.settings.CategoryOnEntry = "Two";
    // Empties the log, so the sample itself cannot be undone and an emptied log means the sample
    // is back.
    f.state.undoLog.restart();
}

// One row of the table below: the name for failure messages, the edit to run and the category
// expected after undo. That is 0 unless the edit switches category between its two clicks.
struct Operation {
    const char* what;
    std::function<void(EditFixture&)> run;
    // The category the change began in, shown again after undo.
    int shown = 0;
};

// Each edit taken back by the newest undo leaves the configuration as it
// was, byte for byte, and shows the category shown before.
TEST(UndoNewest, TakesEachEditBackExactly) {
    using F = EditFixture;
    // The slot numbers refer to the sample's layout, and each row must really change something
    // there. For example, slot 3 is the gap between C and E, slot 1 holds the scheduled B, and
    // slot 30 is empty with nothing around it.
    const Operation operations[] = {
        {"Delete", [](F& f) { f.edits.deleteButton(4); }},
        {"Shift Right", [](F& f) { f.edits.shiftRight(0); }},
        {"Shift Right at the end", [](F& f) { f.edits.shiftRight(95); }},
        {"Shift Left", [](F& f) { f.edits.shiftLeft(5); }},
        {"Shift Left at slot 99", [](F& f) { f.edits.shiftLeft(99); }},
        {"Remove Gap", [](F& f) { f.edits.removeGap(3); }},
        {"Launch Maximized", [](F& f) { f.edits.toggleLaunchMaximized(1); }},
        {"Cancel Scheduled Launch", [](F& f) { f.edits.cancelScheduledLaunch(1); }},
        {"Copy", [](F& f) { twoClick(f, EditMode::Copy, 1, 3); }},
        {"Copy into another category", [](F& f) { twoClick(f, EditMode::Copy, 1, 0, 2); }, 2},
        {"Copy Icon", [](F& f) { twoClick(f, EditMode::CopyIcon, 1, 0); }},
        {"Move into its run", [](F& f) { twoClick(f, EditMode::Move, 9, 8); }},
        {"Move down onto a run", [](F& f) { twoClick(f, EditMode::Move, 9, 0); }},
        {"Move up onto a run", [](F& f) { twoClick(f, EditMode::Move, 0, 4); }},
        {"Move onto an empty slot", [](F& f) { twoClick(f, EditMode::Move, 2, 30); }},
        {"Move into another category", [](F& f) { twoClick(f, EditMode::Move, 5, 2, 1); }, 1},
        {"Create Button Schedule", [](F& f) { createSchedule(f, 2); }},
        {"Change Button Properties",
         [](F& f) { changeButton(f, change::changeButtonProperties, 2); }},
        {"Set Button Icon", [](F& f) { changeButton(f, change::setButtonIcon, 0); }},
        {"Create Category", [](F& f) { categories::create(f, "Four"); }},
        {"Rename Category", [](F& f) { categories::rename(f, "Renamed"); }},
        {"Delete Category", [](F& f) { categories::remove(f, 0); }},
        {"Delete Category after the current", [](F& f) { categories::remove(f, 1); }},
        {"Sort Categories", [](F& f) { categories::sort(f); }},
        {"Move Category Up", [](F& f) { categories::move(f, 2, true); }},
        {"Move Category Down", [](F& f) { categories::move(f, 0, false); }},
    };
    for (const Operation& op : operations) {
        // A new fixture for each row, so no row depends on the one before it. Questions the edits
        // ask are answered with Yes.
        EditFixture f;
        f.ui.answer = MessageResult::Yes;
        loadSample(f);
        const std::string before = f.text();
        op.run(f);
        // However many buttons an edit touches, it has to land in the log as a single change, or
        // one undo would not take it all back.
        ASSERT_EQ(f.state.undoLog.size(), 1) << op.what;
        EXPECT_NE(f.text(), before) << op.what;
        // Cleared so that the check further down shows the undo itself marking the configuration
        // as modified.
        f.state.model.setModified(false);
        EXPECT_TRUE(undoNewest(f.state, f.ui)) << op.what;
        EXPECT_EQ(f.text(), before) << op.what;
        EXPECT_EQ(f.state.model.currentCategoryIndex(), op.shown) << op.what;
        EXPECT_TRUE(f.state.model.modified()) << op.what;
        EXPECT_TRUE(f.state.undoLog.empty()) << op.what;
    }
}

// The result of undoNewest tells the dialog whether to close: false while changes remain, true
// once the log is empty. Only the undo that empties the log brings up a message.
TEST(UndoNewest, TheLastChangeUndoneSaysSoAndClosesTheDialog) {
    EditFixture f;
    loadSample(f);
    f.edits.shiftRight(0);
    f.edits.toggleLaunchMaximized(1);
    const int shown = f.events.categoriesShown;
    EXPECT_FALSE(undoNewest(f.state, f.ui));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_GT(f.events.categoriesShown, shown);
    EXPECT_TRUE(undoNewest(f.state, f.ui));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& m = f.ui.shown[0].message;
    EXPECT_EQ(m.text, "All changes made during this session have been undone.");
    EXPECT_EQ(m.caption, "No More Changes to Undo");
    EXPECT_EQ(m.icon, MessageIcon::Information);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);

    // The dialog's form hears of each undo before any message, with the
    // log as it is by then.
    f.edits.toggleLaunchMaximized(1);
    // The second toggle does not cancel the first in the log; both count, so two undos follow.
    f.edits.toggleLaunchMaximized(1);
    UndoChangesForm form(f.state, f.ui);
    std::vector<std::pair<std::string, std::size_t>> heard;
    // Notes the caption and the number of messages shown so far. One message is left over from
    // above, so a count of 1 at the last undo proves that the callback ran before the second
    // message appeared.
    form.undone = [&] { heard.emplace_back(form.shown().caption, f.ui.shown.size()); };
    EXPECT_FALSE(form.undo());
    EXPECT_TRUE(form.undo());
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::size_t>>{
                         {" Undo Changes (1 change remains)", 1},
                         {" Undo Changes (no changes remain)", 1}}));
    EXPECT_EQ(f.ui.shown.size(), 2u);
}

// Copying a button, then moving another onto an occupied run, then undoing
// twice gives the slots of before, the copied-to slot empty again.
TEST(UndoNewest, ACopyAndAMoveOntoARunComeBackInTurn) {
    EditFixture f;
    loadSample(f);
    const std::string before = f.row(0, 0, 12);
    twoClick(f, EditMode::Copy, 0, 12);
    const std::string afterCopy = f.row(0, 0, 12);
    twoClick(f, EditMode::Move, 8, 1);
    EXPECT_EQ(f.row(0, 0, 12), "AIBCEF...J..A");
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.row(0, 0, 12), afterCopy);
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.row(0, 0, 12), before);
    EXPECT_EQ(f.row(0, 12, 12), ".");
}

// Deletes a category that lies before the current one, so both the deletion and the undo have to
// shift the current index: "Three" is current at 2, then at 1, then at 2 again.
TEST(UndoNewest, ADeletedCategoryComesBackAtItsPlaceWithItsButtons) {
    EditFixture f;
    f.fill(1, 4, "x.y.z");
    categories::create(f, "Four");
    f.state.undoLog.restart();
    f.state.model.setCurrentCategoryIndex(2);
    categories::remove(f, 1);
    EXPECT_EQ(f.state.model.categoryCount(), 3);
    EXPECT_EQ(f.state.model.category(1)->name, "Three");
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 1);

    undoNewest(f.state, f.ui);
    const LaunchModel& model = f.state.model;
    ASSERT_EQ(model.categoryCount(), 4);
    const char* names[] = {"One", "Two", "Three", "Four"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(model.category(i)->name, names[i]);
    }
    EXPECT_EQ(f.row(1, 4, 8), "x.y.z");
    EXPECT_EQ(model.buttonCount(1), 3);
    EXPECT_EQ(model.currentCategoryIndex(), 2);
    EXPECT_EQ(model.category(2)->name, "Three");
}

// The current category is followed by identity through the sort: "beta" moves from index 0 to 1
// and stays current, and undo takes it back to 0.
TEST(UndoNewest, ASortComesBackWithTheCurrentCategoryAtItsOldIndex) {
    EditFixture f;
    f.state.model.category(0)->name = "beta";
    f.state.model.category(1)->name = "Alpha";
    f.state.model.category(2)->name = "gamma";
    f.state.model.setCurrentCategoryIndex(0);
    categories::sort(f);
    EXPECT_EQ(f.state.model.category(0)->name, "Alpha");
    EXPECT_EQ(f.state.model.category(1)->name, "beta");
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 1);
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.state.model.category(0)->name, "beta");
    EXPECT_EQ(f.state.model.category(1)->name, "Alpha");
    EXPECT_EQ(f.state.model.category(2)->name, "gamma");
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 0);
}

TEST(UndoNewest, ARenamedStartUpCategoryGetsItsNameButTheSettingKeepsTheNewOne) {
    EditFixture f;
    // Lower case on purpose: it must still match the category "One" for the rename to carry the
    // setting along.
    f.state.settings.CategoryOnEntry = "one";
    categories::rename(f, "First");
    EXPECT_EQ(f.state.settings.CategoryOnEntry, "First");
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.state.model.category(0)->name, "One");
    EXPECT_EQ(f.state.settings.CategoryOnEntry, "First");
}

// The two changes are undone newest first, so the cancelled schedule returns to B before the
// created one leaves A. Restoring a schedule must also rebuild the menus.
TEST(UndoNewest, SchedulesComeAndGo) {
    EditFixture f;
    f.fill(0, 0, "AB"); // B has a schedule
    createSchedule(f, 0);
    ASSERT_TRUE(f.state.model.buttonAt(0, 0)->schedule());
    f.edits.cancelScheduledLaunch(1);
    ASSERT_FALSE(f.state.model.buttonAt(0, 1)->schedule());
    const int menus = f.events.menusRebuilt;
    undoNewest(f.state, f.ui);
    ASSERT_TRUE(f.state.model.buttonAt(0, 1)->schedule());
    EXPECT_EQ(f.state.model.buttonAt(0, 1)->schedule()->kind, ScheduleKind::Weekly);
    EXPECT_GT(f.events.menusRebuilt, menus);
    undoNewest(f.state, f.ui);
    EXPECT_FALSE(f.state.model.buttonAt(0, 0)->schedule());
}

TEST(UndoAll, AsksFirstAndTakesEverythingBack) {
    EditFixture f;
    loadSample(f);
    const std::string before = f.text();
    // The order goes from One, Two, Three to Two, One, Three, and the sort then makes it One,
    // Three, Two. Undo All only gets back to the start if it undoes these newest first.
    categories::move(f, 1, true);
    f.state.model.setCurrentCategoryIndex(2);
    categories::sort(f);
    // Found by name because the indexes have changed; the shift acts on the current category and
    // needs the one with the sample's buttons.
    f.state.model.setCurrentCategoryIndex(f.state.model.findCategoryByName("One"));
    f.edits.shiftRight(0);

    // Answering No must leave all three changes in the log.
    f.ui.answers = {MessageResult::No};
    EXPECT_FALSE(undoAll(f.state, f.ui));
    EXPECT_EQ(f.state.undoLog.size(), 3);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    const Message& question = f.ui.shown[0].message;
    EXPECT_EQ(question.text, "Are you sure that you want to undo all changes?");
    EXPECT_EQ(question.caption, "Undo All Changes?");
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::Exclamation);

    EXPECT_TRUE(undoAll(f.state, f.ui));
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_EQ(f.text(), before);
    // The category shown when the first change began.
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 0);
    // The second call adds just one box, so a completed Undo All does not also show the message
    // that ends single undos.
    EXPECT_EQ(f.ui.shown.size(), 2u);
}

// Long runs of random edits, each taken back by Undo All: the configuration
// is the one loaded, byte for byte.
TEST(UndoAll, AnyRunOfEditsComesBackToTheLoadedConfiguration) {
    using F = EditFixture;
    using Pick = std::function<void(F&, std::mt19937&)>;
    // Any slot of a category, 0 to 99, while the narrower pick stays within 0 to 13, where most of
    // the sample's buttons lie, so that more of the random edits find a button.
    const auto slot = [](std::mt19937& r) { return static_cast<int>(r() % 100); };
    const auto low = [](std::mt19937& r) { return static_cast<int>(r() % 14); };
    // Each entry draws its own arguments. Many draws hit an empty slot or an impossible move and
    // are refused, which must leave both the configuration and the log as they were. The last
    // entry only switches category, so changes begin in different ones.
    const std::vector<Pick> edits = {
        [&](F& f, std::mt19937& r) { f.edits.deleteButton(low(r)); },
        [&](F& f, std::mt19937& r) { f.edits.shiftRight(low(r)); },
        [&](F& f, std::mt19937& r) { f.edits.shiftLeft(slot(r)); },
        [&](F& f, std::mt19937& r) { f.edits.removeGap(low(r)); },
        [&](F& f, std::mt19937& r) { f.edits.toggleLaunchMaximized(low(r)); },
        [&](F& f, std::mt19937& r) { f.edits.cancelScheduledLaunch(low(r)); },
        [&](F& f, std::mt19937& r) { twoClick(f, EditMode::Copy, low(r), slot(r)); },
        [&](F& f, std::mt19937& r) { twoClick(f, EditMode::CopyIcon, low(r), low(r)); },
        [&](F& f, std::mt19937& r) { twoClick(f, EditMode::Move, low(r), low(r)); },
        [&](F& f, std::mt19937& r) { twoClick(f, EditMode::Move, slot(r), slot(r)); },
        [&](F& f, std::mt19937& r) {
            // Never zero, since the last category cannot be deleted, so the remainder is defined.
            const int count = f.state.model.categoryCount();
            twoClick(f, EditMode::Move, low(r), low(r), static_cast<int>(r() % count));
        },
        [&](F& f, std::mt19937& r) { createSchedule(f, low(r)); },
        [&](F& f, std::mt19937& r) { changeButton(f, change::changeButtonProperties, low(r)); },
        [&](F& f, std::mt19937& r) { categories::create(f, "New " + std::to_string(r() % 1000)); },
        [&](F& f, std::mt19937& r) { categories::rename(f, "Name " + std::to_string(r() % 9)); },
        [&](F& f, std::mt19937& r) {
            categories::remove(f, static_cast<int>(r() % f.state.model.categoryCount()));
        },
        [&](F& f, std::mt19937&) { categories::sort(f); },
        [&](F& f, std::mt19937& r) {
            categories::move(f, static_cast<int>(r() % f.state.model.categoryCount()),
                             r() % 2 == 0);
        },
        [&](F& f, std::mt19937& r) {
            f.state.model.setCurrentCategoryIndex(
                static_cast<int>(r() % f.state.model.categoryCount()));
        },
    };
    // Each run ends where it began, so the runs follow one another on one
    // configuration.
    EditFixture f;
    // Answers the questions of the edits and also the one Undo All asks; with No the runs would
    // never be taken back.
    f.ui.answer = MessageResult::Yes;
    loadSample(f);
    // A renamed start-up category takes the setting along, and undo leaves
    // the setting as it is (see above): no start-up category here.
    f.state.settings.CategoryOnEntry.clear();
    const std::string loaded = f.text();
    int changes = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // The seed decides the run, so the number printed with a failure is enough to repeat it in
        // the same build.
        std::mt19937 random(seed);
        f.state.model.setCurrentCategoryIndex(0);
        // Between 10 and 59 edits in a run.
        const int steps = 10 + static_cast<int>(random() % 50);
        for (int k = 0; k < steps; ++k) {
            edits[random() % edits.size()](f, random);
        }
        // The category shown when the first change began is shown again.
        const int shown = f.state.undoLog.empty()
                              ? f.state.model.currentCategoryIndex()
                              : f.state.undoLog.records().front().currentCategory;
        changes += f.state.undoLog.size();
        undoAll(f.state, f.ui);
        ASSERT_EQ(f.text(), loaded) << "seed " << seed;
        ASSERT_EQ(f.state.model.currentCategoryIndex(), shown) << "seed " << seed;
    }
    // The runs did edit: most of them are taken, some refused.
    EXPECT_GT(changes, 3000);
}

TEST(UndoRecording, IsOffUntilTheFirstLoadWhileLoadingAndWhileTheDialogIsOpen) {
    // The plain fixture, because the editing one restarts the log in its constructor and so would
    // already be recording.
    test::Fixture f;
    f.state.model.newCategory(0, "One");
    // Tries to begin a change and returns the log's size; a size that has not grown means that
    // recording was off.
    const auto records = [&] {
        beginChange(f.state, change::removeGaps, -1, -1, false);
        return f.state.undoLog.size();
    };
    EXPECT_EQ(records(), 0) << "before the first load";
    f.state.undoLog.restart();
    EXPECT_EQ(records(), 1);
    f.state.loadingConfiguration = true;
    EXPECT_EQ(records(), 1) << "while loading";
    f.state.loadingConfiguration = false;
    {
        // Recording is off for as long as this object lives, so the enclosing block is what ends
        // it before the next check.
        UndoChangesForm dialog(f.state, f.ui);
        EXPECT_EQ(records(), 1) << "while the dialog is open";
    }
    EXPECT_EQ(records(), 2) << "after the dialog closed";
    f.state.undoLog.restart();
    EXPECT_TRUE(f.state.undoLog.empty());
}

TEST(BeginChange, KeepsTheButtonsNameAndIconAndTheCurrentCategory) {
    EditFixture f;
    f.fill(1, 3, "B");
    f.state.model.setCurrentCategoryIndex(1);
    // The -1 is resolved when the change begins: the record holds category 1 itself and does not
    // depend on which category is current later.
    const UndoRecord* record = beginChange(f.state, change::deleteButton, -1, 3, true);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->category, 1);
    EXPECT_EQ(record->currentCategory, 1);
    EXPECT_EQ(record->savedText, "B");
    ASSERT_TRUE(record->buttonIcon);
    EXPECT_EQ(*record->buttonIcon, f.state.model.buttonAt(1, 3)->icon());

    // With no slot there is no button to describe, so name and icon stay empty although they were
    // asked for.
    record = beginChange(f.state, change::removeGaps, 0, -1, true);
    EXPECT_EQ(record->savedText, "");
    EXPECT_FALSE(record->buttonIcon);

    // The combined call of the add operations; a step with a button to keep
    // finds none in an empty slot.
    record = beginChangeWithStep(f.state, change::addButtonViaDragAndDrop, UndoStepKind::AddButton,
                                 -1, 3, true);
    ASSERT_EQ(record->steps.size(), 1u);
    EXPECT_EQ(record->steps[0].kind, UndoStepKind::AddButton);
    EXPECT_EQ(record->steps[0].category, 1);
    // Slot 3 still holds B, because beginning a change only records it and deletes nothing; the
    // added-button step keeps no copy even so.
    EXPECT_FALSE(record->steps[0].savedButton);
    // Slot 50 is empty, so the step has no button to keep and is dropped instead of being stored
    // without one.
    recordStep(f.state, UndoStepKind::DeleteButton, -1, 50, true);
    EXPECT_EQ(record->steps.size(), 1u);
    EXPECT_EQ(stepKindName(UndoStepKind::DeleteButtonSchedule), "Delete Button Schedule");
    EXPECT_EQ(stepKindName(UndoStepKind::SwitchCategories), "Switch Categories");
}

TEST(UndoChangesForm, ShowsTheNewestChange) {
    EditFixture f;
    f.fill(0, 0, "A.B");
    f.state.model.buttonAt(0, 2)->setPopupText("Bee");
    // The temporary form is gone at the end of this statement, so the edits below are recorded
    // again.
    const UndoChangesForm::Shown none = UndoChangesForm(f.state, f.ui).shown();
    EXPECT_EQ(none.caption, " Undo Changes (no changes remain)");
    EXPECT_EQ(none.description, "");
    EXPECT_EQ(none.icon.builtIn, BuiltInIcon::Blank);

    // The cases build on one another and must run in this order: the log grows by one with each,
    // and the rename applies to "Four" because creating it made it current. The button number is
    // the slot plus one, so slot 2 shows as 3.
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* caption;
        const char* description;
        const char* category;
        const char* number;
        const char* text;
    } cases[] = {
        {"a button change", [&] { f.edits.toggleLaunchMaximized(2); },
         " Undo Changes (1 change remains)", "Set Open Mode", "One", "3", "Bee"},
        {"no particular slot", [&] { f.edits.removeGap(1); }, " Undo Changes (2 changes remain)",
         "Remove Gaps", "", "", ""},
        {"a created category", [&] { categories::create(f, "Four"); },
         " Undo Changes (3 changes remain)", "Create Category", "Four", "", ""},
        {"a renamed category", [&] { categories::rename(f, "Vier"); },
         " Undo Changes (4 changes remain)", "Rename Category", "Four", "", ""},
        {"a deleted category", [&] { categories::remove(f, 1); },
         " Undo Changes (5 changes remain)", "Delete Category", "Two", "", ""},
    };
    for (const Case& c : cases) {
        c.edit();
        // Built after the edit and destroyed at the end of each pass; a form kept across passes
        // would stop the next edit from being recorded.
        const UndoChangesForm form(f.state, f.ui);
        const UndoChangesForm::Shown shown = form.shown();
        EXPECT_EQ(shown.caption, c.caption) << c.what;
        EXPECT_EQ(shown.description, c.description) << c.what;
        EXPECT_EQ(shown.category, c.category) << c.what;
        EXPECT_EQ(shown.buttonNumber, c.number) << c.what;
        EXPECT_EQ(shown.buttonText, c.text) << c.what;
    }
    // The button change shows the icon the button had.
    UndoChangesForm form(f.state, f.ui);
    // Takes back the four later changes, which also returns "Bee" to slot 2, where the icon is
    // compared next.
    while (form.shown().description != "Set Open Mode") {
        form.undo();
    }
    EXPECT_EQ(form.shown().icon, f.state.model.buttonAt(0, 2)->icon());
    EXPECT_TRUE(form.undo());
    EXPECT_EQ(form.shown().caption, " Undo Changes (no changes remain)");
}

TEST(UndoChangesForm, OpensWithChangesAndNoEditPending) {
    EditFixture f;
    f.fill(0, 0, "AB");
    EXPECT_FALSE(UndoChangesForm::available(f.state, f.edit));
    f.edits.shiftRight(0);
    EXPECT_TRUE(UndoChangesForm::available(f.state, f.edit));
    // The shift has moved A to slot 1, so there is a button to pick up. The log still holds its
    // change; the pending move alone makes the dialog unavailable.
    f.edits.startEdit(EditMode::Move, 1);
    EXPECT_FALSE(UndoChangesForm::available(f.state, f.edit));
}

} // namespace
} // namespace tarvo
