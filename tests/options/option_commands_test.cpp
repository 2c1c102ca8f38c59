// The option rows, through the controller.

#include "app/controller.hpp"
#include "options/default_sounds_form.hpp"
#include "options/option_commands.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_command_context.hpp"
#include "support/fake_window.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::ControllerFixture;
using test::threeCategories;

// The push-pin and the lock flip their settings without marking the
// configuration modified, and show at once.
TEST(OptionCommands, MenuBarPicturesFlipTheirSwitchesUnmarked) {
    ControllerFixture f;
    f.start(threeCategories());
    f.state().model.setModified(false);
    const std::vector<MenuBarPicture> steps = {{229, MenuPicture::PreviousCategory},
                                               {230, MenuPicture::NextCategory}};
    const auto with = [&](std::vector<MenuBarPicture> leading) {
        leading.insert(leading.end(), steps.begin(), steps.end());
        return leading;
    };
    EXPECT_EQ(f.window.pictures, with({{219, MenuPicture::PinIn}, {232, MenuPicture::Locked}}));
    f.controller.execute(command::autoHidePicture);
    f.controller.execute(command::lockPicture);
    EXPECT_FALSE(f.state().settings.AutoHide);
    EXPECT_FALSE(f.state().settings.LockWindowPosition);
    EXPECT_FALSE(f.state().model.modified());
    EXPECT_TRUE(f.controller.enabled(command::configurationSave, MenuPlace::MenuBar));
    EXPECT_EQ(f.window.pictures, with({{219, MenuPicture::PinOut}, {232, MenuPicture::Unlocked}}));
}

// The rows on a context of their own: a switch flips unmarked with the click
// and the menu bar rebuilt; the sounds dialog opens modal on the sounds.
TEST(OptionCommands, RowsActOnTheContextAlone) {
    test::Fixture f;
    test::FakeCommandContext c(f);
    const CommandRows rows = optionCommands(c);
    f.state.model.setModified(false);
    const bool before = f.state.settings.LockWindowPosition;
    test::rowOf(rows, command::lockPicture)->run();
    EXPECT_NE(f.state.settings.LockWindowPosition, before);
    EXPECT_FALSE(f.state.model.modified());
    EXPECT_EQ(c.calls, std::vector<std::string>{"rebuild menus"});

    bool modal = false;
    c.script<DefaultSoundsForm>([&](DefaultSoundsForm&) { modal = f.state.modalDialogOpen; });
    test::rowOf(rows, command::actionSounds)->run();
    EXPECT_TRUE(modal);
    EXPECT_EQ(c.calls.back(), "form sounds");
}

} // namespace
} // namespace tarvo
