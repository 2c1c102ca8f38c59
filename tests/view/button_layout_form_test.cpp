/*
 * Drives the button layout form without a window. The form copies the layout settings when it is
 * built, the steps and rule setters change that copy, and apply or useDefaults writes it back and
 * asks for a new layout. Sounds and layout requests reach the fixture through two callbacks, where
 * the tests read them.
 */
#include "support/fakes.hpp"
#include "view/button_layout_form.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

// Both callbacks capture this, so the fixture has to outlive each form it makes.
struct FormFixture : test::Fixture {
    std::vector<std::string> sounds;
    int layouts = 0;
    ButtonLayoutForm form() {
        return ButtonLayoutForm(
            state, ui, [this](std::string_view s) { sounds.emplace_back(s); },
            [this] { ++layouts; });
    }
};

TEST(ButtonLayoutForm, OpensOnTheSettingsAndKeepsOneCountFixed) {
    FormFixture f;
    f.state.settings.LayoutRowType = 1;
    f.state.settings.LayoutColType = 3;
    f.state.settings.NColsConstant = 0;
    ButtonLayoutForm form = f.form();
    EXPECT_EQ(form.rowRule(), 1);
    EXPECT_EQ(form.columnRule(), 3);
    EXPECT_EQ(form.columns(), 1); // 0 shows as 1
    EXPECT_EQ(form.enabling(), (ButtonLayoutForm::Enabling{true, false, false, false}));
    form.setColumnRule(2);
    EXPECT_EQ(form.enabling(), (ButtonLayoutForm::Enabling{true, false, false, true}));
    form.setRowRule(2);
    form.setColumnRule(1);
    EXPECT_EQ(form.enabling(), (ButtonLayoutForm::Enabling{false, true, true, false}));
}

TEST(ButtonLayoutForm, SpinsStayWithinTheirRange) {
    FormFixture f;
    ButtonLayoutForm form = f.form();
    EXPECT_FALSE(form.stepRows(-1));
    EXPECT_TRUE(form.stepRows(1));
    EXPECT_TRUE(form.stepRows(-1));
    // A stored 0 shows as 1, so 29 steps up reach the limit of 30 and the next one is refused.
    for (int i = 0; i < 29; ++i) {
        form.stepColumns(1);
    }
    EXPECT_EQ(form.columns(), 30);
    EXPECT_FALSE(form.stepColumns(1));
    EXPECT_EQ(f.sounds[0], "Remove Gaps");
    EXPECT_EQ(f.sounds[1], "High Beep");
    EXPECT_EQ(f.sounds[2], "Low Beep");
    EXPECT_EQ(f.sounds.back(), "Remove Gaps");
}

TEST(ButtonLayoutForm, AppliesAndUsesTheDefaults) {
    FormFixture f;
    f.state.settings.SpecialWindowLayout = 3;
    ButtonLayoutForm form = f.form();
    form.setRowRule(2);
    // The shown row count starts at 1, so four steps store 5.
    form.stepRows(4);
    form.setColumnRule(3);
    form.apply();
    EXPECT_EQ(f.state.settings.LayoutRowType, 2);
    EXPECT_EQ(f.state.settings.NRowsConstant, 5);
    // The form shows 1 column, yet the stored 0 survives because column rule 3 does not use the
    // constant.
    EXPECT_EQ(f.state.settings.NColsConstant, 0);
    EXPECT_EQ(f.state.settings.SpecialWindowLayout, 0);
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.layouts, 1);

    f.ui.answers = {MessageResult::No};
    form.useDefaults();
    EXPECT_EQ(f.captions(), std::vector<std::string>{"Use Default Button Layout?"});
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop);
    EXPECT_EQ(f.state.settings.LayoutRowType, 2); // No: the current choices are applied
    f.ui.answers = {MessageResult::Yes};
    form.useDefaults();
    EXPECT_EQ(f.state.settings.LayoutRowType, 1);
    EXPECT_EQ(f.state.settings.LayoutColType, 3);
    EXPECT_EQ(f.state.settings.NRowsConstant, 0);
    // One request came from apply and one from each useDefaults, since answering No applies too.
    EXPECT_EQ(f.layouts, 3);
}

} // namespace
} // namespace tarvo
