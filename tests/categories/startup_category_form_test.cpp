/*
 * Checks the form that picks the category shown at start, from the line it preselects out of
 * CategoryOnEntry to what OK and Cancel leave behind. The second test runs several forms in turn
 * over one fixture, so the setting and the modified flag carry over from one form to the next.
 */
#include "categories/startup_category_form.hpp"
#include "edit/edit_fixture.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::EditFixture;

TEST(StartupCategoryForm, SelectsTheStartupCategoryOnOpening) {
    struct Case {
        const char* startup;
        int line;
    } cases[] = {{"", 0}, {"two", 1}, {"Three", 2}, {"Gone", -1}};
    for (const Case& c : cases) {
        EditFixture f;
        f.state.settings.CategoryOnEntry = c.startup;
        const StartupCategoryForm form(f.state, f.ui, f.sounds);
        EXPECT_EQ(form.names(), (std::vector<std::string>{"One", "Two", "Three"}));
        EXPECT_EQ(form.initialLine(), c.line) << c.startup;
        // The preselected line does not count as a choice, which is why accept without a select
        // returns false below.
        EXPECT_EQ(form.chosen(), "");
    }
}

TEST(StartupCategoryForm, OkSetsTheChosenNameAndCancelOnlyMarksModified) {
    EditFixture f;
    f.state.settings.CategoryOnEntry = "One";
    {
        StartupCategoryForm form(f.state, f.ui, f.sounds);
        form.select(2);
        form.select(1);
        EXPECT_TRUE(form.accept());
    }
    EXPECT_EQ(f.state.settings.CategoryOnEntry, "Two");
    EXPECT_EQ(f.playedNames(), std::vector<std::string>{"Generic Button Click"});
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.text,
              "The category \"Two\" will be displayed whenever Tarvo is started.");
    EXPECT_EQ(f.ui.shown[0].message.caption, "Initial Category on Start-Up");
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(f.state.model.modified());

    // OK without a change of selection sets nothing; so does Cancel.
    f.state.model.setModified(false);
    {
        StartupCategoryForm form(f.state, f.ui, f.sounds);
        EXPECT_FALSE(form.accept());
    }
    // The flag is set even though accept returned false. It is cleared before each form so that
    // the check sees that form's own effect.
    EXPECT_TRUE(f.state.model.modified());
    f.state.model.setModified(false);
    {
        StartupCategoryForm form(f.state, f.ui, f.sounds);
        form.select(0);
        form.cancel();
    }
    EXPECT_EQ(f.state.settings.CategoryOnEntry, "Two");
    EXPECT_TRUE(f.state.model.modified());
    // Still the one message of the first OK, so neither later form announced anything.
    EXPECT_EQ(f.ui.shown.size(), 1u);
}

} // namespace
} // namespace tarvo
