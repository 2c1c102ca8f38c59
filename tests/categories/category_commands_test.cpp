/*
 * Exercises creating, renaming, deleting and sorting categories through the same commands the user
 * reaches, with scripted prompts and message boxes. A test queues its answers in ui, calls one
 * command, and then reads the outcome from the model, the messages, the sounds and the undo log. A
 * command that is cancelled or refused must leave the model, its modified flag and the log as they
 * were. A successful create, rename, delete or sort that is checked for undo is then taken back,
 * to show that its record holds enough to restore the earlier state.
 */
#include "categories/category_commands.hpp"
#include "edit/edit_fixture.hpp"
#include "model/text.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::EditFixture;

// Categories One, Two, Three (One current, recording on) and the commands.
struct CategoryFixture : EditFixture {
    CategoryCommands commands{state, ui, sounds};

    // Joins the names in model order, so a single comparison checks the number of categories,
    // their names and their order.
    std::string names() const {
        std::string out;
        for (int i = 0; i < state.model.categoryCount(); ++i) {
            out += (i ? "," : "") + state.model.category(i)->name;
        }
        return out;
    }
    std::string current() const { return state.model.currentCategory()->name; }
    // Flattens each message box to "caption: text", in the order shown, so that a whole exchange
    // can be compared at once.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& shown : ui.shown) {
            out.push_back(shown.message.caption + ": " + shown.message.text);
        }
        return out;
    }
    // Replaces the fixture's categories; -1 appends, so the list order becomes the index order.
    // The modified flag is cleared last, because otherwise this setup could pass for a change made
    // by the command under test.
    void setNames(std::initializer_list<const char*> list) {
        state.model.clear();
        for (const char* name : list) {
            state.model.newCategory(-1, name);
        }
        state.model.setModified(false);
    }
    void undo() { undoNewest(state, ui); }
};

// The message quotes the name as it was typed, "one", and not as the category spells it, "One".
const std::string existsOne =
    "Category Name Already Exists: The specified category name -- \"one\" -- already exists -- "
    "choose another name";

// Cancel and an empty name both end the command quietly. A name already in use brings a message
// and then the prompt again, until a usable name or Cancel arrives.
TEST(CreateCategory, AsksForANewNameAndMakesItCurrent) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;
        bool created;
        std::string names;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"Cancel", {std::nullopt}, false, "One,Two,Three", {}},
        {"an empty name", {""}, false, "One,Two,Three", {}},
        {"a new name", {"Four"}, true, "One,Two,Three,Four", {}},
        {"a name only differing in case, then a new one",
         {"one", "Four"},
         true,
         "One,Two,Three,Four",
         {existsOne}},
        {"a name only differing in case, then Cancel",
         {"one", std::nullopt},
         false,
         "One,Two,Three",
         {existsOne}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CategoryFixture f;
        // One queued value serves one prompt, and nullopt stands for Cancel. The number of prompts
        // must therefore equal the number of answers: "one" followed by "Four" means exactly two.
        f.ui.values.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(f.commands.create(), c.created);
        EXPECT_EQ(f.names(), c.names);
        EXPECT_EQ(f.messages(), c.messages);
        ASSERT_EQ(f.ui.valueInputs.size(), c.answers.size());
        const ValueInput& first = f.ui.valueInputs.front();
        EXPECT_EQ(first.title, "Create a New Category");
        EXPECT_EQ(first.message, "Please enter the name of the new category");
        EXPECT_EQ(first.label, "Category Name");
        EXPECT_EQ(first.okText, "Create");
        // The input comes back empty after a refused name.
        EXPECT_EQ(f.ui.valueInputs.back().value, "");
        EXPECT_EQ(f.state.model.modified(), c.created);
        EXPECT_EQ(f.playedNames(),
                  c.created ? std::vector<std::string>{"Add"} : std::vector<std::string>{});
        if (c.created) {
            EXPECT_EQ(f.current(), "Four");
            EXPECT_GT(f.events.categoriesShown, 0);
            EXPECT_GT(f.events.menusRebuilt, 0);
            ASSERT_EQ(f.state.undoLog.size(), 1);
            EXPECT_EQ(f.state.undoLog.newest()->description, "Create Category");
            // Indexes start at 0, so the category added after One, Two and Three is 3.
            EXPECT_EQ(f.state.undoLog.newest()->category, 3);
            // Undo removes the new category and also makes the earlier current one current again.
            f.undo();
            EXPECT_EQ(f.names(), "One,Two,Three");
            EXPECT_EQ(f.current(), "One");
        } else {
            EXPECT_TRUE(f.state.undoLog.empty());
        }
    }
}

TEST(CreateCategory, RefusesAThirtyFirst) {
    CategoryFixture f;
    // Adds categories until the model itself refuses with null. Naming each one after the count,
    // C3, C4 and so on, keeps the names distinct, so the limit is what ends the loop.
    while (f.state.model.newCategory(-1, formatText("C%d", f.state.model.categoryCount()))) {
    }
    ASSERT_EQ(f.state.model.categoryCount(), 30);
    EXPECT_FALSE(f.commands.canCreate());
    // This answer is queued but must stay unused: the limit is checked before the prompt, so the
    // user never types a name in vain.
    f.ui.values = {"More"};
    EXPECT_FALSE(f.commands.create());
    EXPECT_TRUE(f.ui.valueInputs.empty());
    EXPECT_EQ(f.messages(), std::vector<std::string>{"All Categories are Used: There are already "
                                                     "30 categories, which is the maximum "
                                                     "number allowed."});
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop);
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
}

// The exact old name ends the command without a message, but "games" for "Games" is refused as a
// duplicate, since the comparison ignores case and does not leave out the category being renamed.
TEST(RenameCategory, RefusesACaseChangeAndFollowsTheStartupCategory) {
    struct Case {
        const char* what;
        std::vector<std::optional<std::string>> answers;
        std::string names;
        std::vector<std::string> messages;
    };
    const std::string existsGames = "Category Name Already Exists: The specified category name -- "
                                    "\"games\" -- already exists -- choose another name";
    const std::vector<Case> cases = {
        {"Cancel", {std::nullopt}, "Games,Two", {}},
        {"an empty name", {""}, "Games,Two", {}},
        {"the unchanged name", {"Games"}, "Games,Two", {}},
        {"a change of case alone", {"games", std::nullopt}, "Games,Two", {existsGames}},
        {"another category's name, then a new one",
         {"two", "Play"},
         "Play,Two",
         {"Category Name Already Exists: The specified category name -- \"two\" -- already "
          "exists -- choose another name"}},
        {"a new name", {"Play"}, "Play,Two", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CategoryFixture f;
        f.setNames({"Games", "Two"});
        // Spelled differently from the category on purpose: the setting is matched regardless of
        // case, and a rename to "Play" must carry it along.
        f.state.settings.CategoryOnEntry = "GAMES";
        f.ui.values.assign(c.answers.begin(), c.answers.end());
        // Derived from the expected names, so a case states its outcome only once.
        const bool renamed = c.names != "Games,Two";
        EXPECT_EQ(f.commands.rename(), renamed);
        EXPECT_EQ(f.names(), c.names);
        EXPECT_EQ(f.messages(), c.messages);
        const ValueInput& first = f.ui.valueInputs.front();
        EXPECT_EQ(first.title, "Change the Category Name");
        EXPECT_EQ(first.message, "Please enter a new name for the category");
        EXPECT_EQ(first.label, "Category Name");
        EXPECT_EQ(first.value, "Games");
        EXPECT_TRUE(first.selectAll);
        EXPECT_EQ(first.okText, "Rename");
        // The first prompt is filled with the old name, but a repeated one comes back empty. Cases
        // with a single prompt compare two empty strings here and pass.
        EXPECT_EQ(f.ui.valueInputs.size() > 1 ? f.ui.valueInputs[1].value : "", "");
        EXPECT_EQ(f.state.model.modified(), renamed);
        EXPECT_EQ(f.state.settings.CategoryOnEntry, renamed ? "Play" : "GAMES");
        if (renamed) {
            EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Shift Left"});
            EXPECT_GT(f.events.captionsRefreshed, 0);
            ASSERT_EQ(f.state.undoLog.size(), 1);
            EXPECT_EQ(f.state.undoLog.newest()->description, "Rename Category");
            EXPECT_EQ(f.state.undoLog.newest()->savedText, "Games");
            f.undo();
            EXPECT_EQ(f.names(), "Games,Two");
        } else {
            EXPECT_TRUE(f.state.undoLog.empty());
        }
    }
}

// The startup setting changes only when it names the renamed category. Here "One" becomes "First"
// while the setting names "Two".
TEST(RenameCategory, LeavesAnotherStartupCategoryAlone) {
    CategoryFixture f;
    f.state.settings.CategoryOnEntry = "Two";
    f.ui.values = {"First"};
    EXPECT_TRUE(f.commands.rename());
    EXPECT_EQ(f.names(), "First,Two,Three");
    EXPECT_EQ(f.state.settings.CategoryOnEntry, "Two");
}

// The question mentions the buttons only if there are some, and uses the singular for one.
// Deleting a category before the current one must shift the current index, and deleting the
// current one itself makes the first category current.
TEST(DeleteCategory, AsksNamingTheButtonsAndClosesTheGap) {
    struct Case {
        const char* what;
        int index;
        int current;
        int buttons;
        MessageResult answer;
        std::string names;
        std::string current_after;
        std::string question;
    };
    const std::string ask = "Are you sure that you want to delete category ";
    const std::vector<Case> cases = {
        {"an empty category, No", 1, 0, 0, MessageResult::No, "One,Two,Three,Four", "One",
         ask + "\"Two\" ?"},
        {"category 2 of 4 while 4 is current", 1, 3, 1, MessageResult::Yes, "One,Three,Four",
         "Four", ask + "\"Two\" ?\r\n\r\nIt contains 1 button!"},
        {"the current category", 2, 2, 3, MessageResult::Yes, "One,Two,Four", "One",
         ask + "\"Three\" ?\r\n\r\nIt contains 3 buttons!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CategoryFixture f;
        f.setNames({"One", "Two", "Three", "Four"});
        // Takes as many letters as the case has buttons, placed from position 10 on: 1 gives "A",
        // 3 gives "ABC" and 0 places nothing.
        f.fill(c.index, 10, std::string("ABC").substr(0, static_cast<std::size_t>(c.buttons)));
        f.state.model.setCurrentCategoryIndex(c.current);
        f.ui.answers = {c.answer};
        const bool yes = c.answer == MessageResult::Yes;
        EXPECT_EQ(f.commands.confirmDeleteCategory(c.index), yes);
        EXPECT_EQ(f.names(), c.names);
        // Compared by name, because the index moves: with Two gone, Four stays current but drops
        // from index 3 to 2.
        EXPECT_EQ(f.current(), c.current_after);
        ASSERT_EQ(f.ui.shown.size(), 1u);
        EXPECT_EQ(f.ui.shown[0].message.text, c.question);
        EXPECT_EQ(f.ui.shown[0].message.caption, "Delete Category?");
        EXPECT_EQ(f.ui.shown[0].message.buttons, MessageButtons::YesNo);
        EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Exclamation);
        EXPECT_EQ(f.state.model.modified(), yes);
        if (!yes) {
            EXPECT_TRUE(f.state.undoLog.empty());
            continue;
        }
        EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Delete"});
        ASSERT_EQ(f.state.undoLog.size(), 1);
        const UndoRecord& record = *f.state.undoLog.newest();
        EXPECT_EQ(record.description, "Delete Category");
        EXPECT_EQ(record.savedText, c.index == 1 ? "Two" : "Three");
        // The record holds one step for each button that went with the category, so undo can put
        // them back.
        EXPECT_EQ(record.steps.size(), static_cast<std::size_t>(c.buttons));
        f.undo();
        EXPECT_EQ(f.names(), "One,Two,Three,Four");
        // Reads positions 10 to 12 and pads with dots for empty places, so one button must come
        // back as "A.." and three as "ABC".
        EXPECT_EQ(f.row(c.index, 10, 12),
                  std::string("ABC").substr(0, static_cast<std::size_t>(c.buttons)) +
                      std::string(static_cast<std::size_t>(3 - c.buttons), '.'));
    }
}

// The last category is refused with a message instead of the question, even though it holds
// buttons, and those buttons stay in place.
TEST(DeleteCategory, RefusesTheOnlyCategory) {
    CategoryFixture f;
    f.setNames({"Solo"});
    f.fill(0, 0, "AB");
    EXPECT_FALSE(f.commands.canDelete());
    EXPECT_FALSE(f.commands.confirmDeleteCategory(0));
    EXPECT_EQ(f.names(), "Solo");
    EXPECT_EQ(f.row(0, 0, 1), "AB");
    EXPECT_EQ(f.messages(), std::vector<std::string>{"Can't Delete Category: Unable to delete the "
                                                     "category \"Solo\"\r\n\r\nIt is the only "
                                                     "remaining category!"});
    EXPECT_TRUE(f.state.undoLog.empty());
}

// Sorting moves whole categories. "beta" goes from index 0 to 1, its button goes with it, and it
// stays the current category at its new index.
TEST(SortCategories, OrdersRegardlessOfCaseAndUndoes) {
    CategoryFixture f;
    f.setNames({"beta", "Alpha", "gamma"});
    f.fill(0, 0, "B");
    f.state.model.setCurrentCategoryIndex(0);
    EXPECT_FALSE(CategoryCommands::isSorted(f.state.model));
    f.ui.answers = {MessageResult::Yes};
    EXPECT_TRUE(f.commands.sortCategories(true));
    EXPECT_EQ(f.names(), "Alpha,beta,gamma");
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 1);
    EXPECT_EQ(f.current(), "beta");
    EXPECT_EQ(f.row(1, 0, 0), "B");
    EXPECT_TRUE(CategoryCommands::isSorted(f.state.model));
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Copy (2nd click)"});
    ASSERT_EQ(f.messages(),
              std::vector<std::string>{"Sort the Categories?: Are you sure that you want to "
                                       "alphabetically sort the category names?"});
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Question);
    ASSERT_EQ(f.state.undoLog.size(), 1);
    EXPECT_EQ(f.state.undoLog.newest()->description, "Sort Categories");
    // Three categories have indexes 0 to 2, so the 3 stored here is none of the sorted ones.
    EXPECT_EQ(f.state.undoLog.newest()->category, 3);

    // Undo brings back the order, the current index and the button's place together.
    f.undo();
    EXPECT_EQ(f.names(), "beta,Alpha,gamma");
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 0);
    EXPECT_EQ(f.row(0, 0, 0), "B");
}

TEST(SortCategories, DeclinedOrAlreadyInOrder) {
    CategoryFixture f;
    f.setNames({"b", "a"});
    f.ui.answers = {MessageResult::No};
    EXPECT_FALSE(f.commands.sortCategories(true));
    EXPECT_EQ(f.names(), "b,a");
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_TRUE(f.playedNames().empty());

    // Without the question; equal names keep their order.
    f.setNames({"a", "B", "b", "c"});
    EXPECT_TRUE(CategoryCommands::isSorted(f.state.model));
    // With false the sort runs without asking, and it returns true even if the order was right
    // already. "B" and "b" compare as equal, so swapping them would be a mistake.
    EXPECT_TRUE(f.commands.sortCategories(false));
    EXPECT_EQ(f.names(), "a,B,b,c");
    // The one message is still the question declined above.
    EXPECT_EQ(f.ui.shown.size(), 1u);

    f.setNames({"only"});
    EXPECT_TRUE(f.commands.sortCategories(false));
    EXPECT_EQ(f.names(), "only");
}

} // namespace
} // namespace tarvo
