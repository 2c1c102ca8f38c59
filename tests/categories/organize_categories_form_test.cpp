/*
 * Drives the category organizer through its form object and checks the lines, selection, enabled
 * buttons, sounds and model after each step. The form takes its list from the model when it is
 * made, so the undo check builds a second form to see the restored order. Deleting and sorting ask
 * first, and the tests queue the answers in the fake ui before the call.
 */
#include "categories/organize_categories_form.hpp"
#include "edit/edit_fixture.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Categories One, Two, Three, Four in the dialog.
struct OrganizeFixture : test::EditFixture {
    // Runs after the members are built, Four included, so modified() starts false and a later true
    // comes from the form's work.
    OrganizeFixture() { state.model.setModified(false); }
    // Before the form, which lists the categories when it is made.
    bool fourth = state.model.newCategory(-1, "Four") != nullptr;
    // Members are built in the order declared, so commands must stay above the form that takes it.
    CategoryCommands commands{state, ui, sounds};
    OrganizeCategoriesForm form{state, sounds, commands};

    std::string lines() const {
        std::string out;
        for (const std::string& line : form.lines()) {
            out += (out.empty() ? "" : ",") + line;
        }
        return out;
    }
    // Move Up, Move Down, Delete, Sort as 1 or 0.
    std::string enabling() const {
        // Starting from a std::string makes each + append; two chars would be added as numbers.
        return std::string(1, form.canMoveUp() ? '1' : '0') + (form.canMoveDown() ? '1' : '0') +
               (form.canDelete() ? '1' : '0') + (form.canSort() ? '1' : '0');
    }
};

TEST(OrganizeCategoriesForm, EnablesItsButtonsByTheSelection) {
    OrganizeFixture f;
    EXPECT_EQ(f.lines(), "One,Two,Three,Four");
    // Line -1 is no selection and 4 is past the last line, 3; both leave only Sort, which needs no
    // selection.
    const struct {
        int line;
        const char* enabling;
    } cases[] = {{-1, "0001"}, {0, "0111"}, {2, "1111"}, {3, "1011"}, {4, "0001"}};
    for (const auto& c : cases) {
        f.form.select(c.line);
        EXPECT_EQ(f.enabling(), c.enabling) << c.line;
    }
}

TEST(OrganizeCategoriesForm, MovesWithTwoSoundsAtTheEndsAndUndoes) {
    struct Case {
        const char* what;
        int line;
        bool up;
        std::string lines;
        int selected;
        std::vector<std::string> sounds;
        const char* change;
    };
    const std::vector<Case> cases = {
        {"the second line up",
         1,
         true,
         "Two,One,Three,Four",
         -1,
         {"Copy Icon (1st click)", "Remove Gaps"},
         "Move Category Up"},
        {"the third line up",
         2,
         true,
         "One,Three,Two,Four",
         1,
         {"Copy Icon (1st click)"},
         "Move Category Up"},
        {"the first line down",
         0,
         false,
         "Two,One,Three,Four",
         1,
         {"Copy Icon (2nd click)"},
         "Move Category Down"},
        {"the third line down",
         2,
         false,
         "One,Two,Four,Three",
         -1,
         {"Copy Icon (2nd click)", "Remove Gaps"},
         "Move Category Down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrganizeFixture f;
        f.form.select(c.line);
        c.up ? f.form.moveUp() : f.form.moveDown();
        EXPECT_EQ(f.lines(), c.lines);
        EXPECT_EQ(f.form.selected(), c.selected);
        EXPECT_EQ(f.playedNames(), c.sounds);
        // The move's own sound plays to its end, whatever follows it.
        std::vector<bool> toItsEnd(c.sounds.size(), false);
        // With two sounds the expected flags are true, false.
        toItsEnd.front() = true;
        EXPECT_EQ(f.player.synchronous, toItsEnd);
        EXPECT_TRUE(f.state.model.modified());
        // The category shown stays shown wherever it went.
        EXPECT_EQ(f.state.model.currentCategory()->name, "One");
        ASSERT_EQ(f.state.undoLog.size(), 1);
        EXPECT_EQ(f.state.undoLog.newest()->description, c.change);
        undoNewest(f.state, f.ui);
        f.form.select(-1);
        EXPECT_EQ(OrganizeCategoriesForm(f.state, f.sounds, f.commands).lines(),
                  (std::vector<std::string>{"One", "Two", "Three", "Four"}));
    }
}

TEST(OrganizeCategoriesForm, DeletesTheSelectedLineAndSelectsTheNextOne) {
    OrganizeFixture f;
    f.ui.answers = {MessageResult::Yes, MessageResult::Yes};
    f.form.select(3);
    f.form.deleteSelected();
    EXPECT_EQ(f.lines(), "One,Two,Three");
    EXPECT_EQ(f.form.selected(), 2);
    // Three moves up into the deleted line's place, so the index stays 1.
    f.form.select(1);
    f.form.deleteSelected();
    EXPECT_EQ(f.lines(), "One,Three");
    EXPECT_EQ(f.form.selected(), 1);
    // Two sounds for each deletion.
    EXPECT_EQ(f.playedNames(), (std::vector<std::string>{"Delete", "Delete", "Delete", "Delete"}));

    // No keeps the line.
    f.ui.answers = {MessageResult::No};
    // Three is still selected from the deletion before, so the question is about it.
    f.form.deleteSelected();
    EXPECT_EQ(f.lines(), "One,Three");
}

TEST(OrganizeCategoriesForm, SortMarksModifiedEvenWhenDeclined) {
    OrganizeFixture f;
    f.ui.answers = {MessageResult::No};
    f.form.sort();
    EXPECT_EQ(f.lines(), "One,Two,Three,Four");
    EXPECT_TRUE(f.state.model.modified());
    // Sort stays on offer while the lines are out of order and goes once they are alphabetical.
    EXPECT_TRUE(f.form.canSort());
    f.ui.answers = {MessageResult::Yes};
    f.form.sort();
    EXPECT_EQ(f.lines(), "Four,One,Three,Two");
    EXPECT_FALSE(f.form.canSort());
}

} // namespace
} // namespace tarvo
