// The button menu's dialog commands, from the controller to the window.

#include "edit/button_forms.hpp"
#include "state/commands.hpp"
#include "support/fake_window.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::ControllerFixture;

// One category with a single button. The file numbers buttons from 1, so BUTTON 2 lands in slot 1,
// which the tests right-click, and slot 0 stays empty. The doubled backslash keeps a literal \n in
// the text, splitting it into the lines Run and Shell.
std::string configuration() {
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
           "BUTTONS\r\nCATEGORY One\r\nBUTTON 2 /bin/sh\r\nNAME Shell\r\nTEXT Run\\nShell\r\n"
           "CREATED 03/04/2025\r\nUSAGE 7 12/01/2026\r\nend\r\n";
}

TEST(ButtonDialogCommands, PropertiesPlaysItsSoundAndAppliesWhileModal) {
    ControllerFixture f;
    f.start(configuration());
    // Cleared after loading, so that the modified flag checked at the end can only come from the
    // dialog's apply.
    f.state().model.setModified(false);
    const std::string propertiesSound = f.dir.write("props.wav", "RIFF");
    for (int i = 0; i < ActionSoundTable::rowCount; ++i) {
        if (f.state().sounds.row(i).name == "Properties") {
            f.state().sounds.row(i).currentFile = propertiesSound;
        }
    }
    // Captured inside the callback, because the flag is down again by the time execute returns.
    bool modal = false;
    f.window.onProperties = [&](ButtonPropertiesForm& form) {
        modal = f.state().modalDialogOpen;
        EXPECT_EQ(form.fields().popupText, "Shell");
        form.setParameters("-c true");
        form.apply();
    };
    // The right click has to come first: the command carries no slot and acts on the one clicked
    // last.
    f.controller.slotRightClicked(1);
    f.controller.execute(command::buttonProperties);

    EXPECT_EQ(f.window.dialogs, std::vector<std::string>{"properties"});
    EXPECT_TRUE(modal);
    EXPECT_FALSE(f.state().modalDialogOpen);
    ASSERT_FALSE(f.player.played.empty());
    EXPECT_EQ(f.player.played.front(), propertiesSound);
    const LaunchButton* b = f.state().model.buttonAt(-1, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parameters(), "-c true");
    EXPECT_EQ(b->launchCount(), 7);
    EXPECT_TRUE(f.state().model.modified());
    EXPECT_EQ(f.state().undoLog.newest()->description, "Change Button Properties");
}

TEST(ButtonDialogCommands, TextAndUsageOpenOnTheRightClickedButton) {
    ControllerFixture f;
    f.start(configuration());
    f.window.onText = [&](ButtonTextForm& form) {
        EXPECT_TRUE(f.state().modalDialogOpen);
        form.setLine1("Go");
    };
    f.controller.slotRightClicked(1);
    f.controller.execute(command::buttonText);
    EXPECT_EQ(f.state().model.buttonAt(-1, 1)->buttonText(), "Go\\nShell");
    EXPECT_EQ(f.window.faces[1].line1, "Go"); // redrawn as typed

    // Without a new right click the command still acts on slot 1.
    f.controller.execute(command::buttonUsage);
    EXPECT_EQ(f.window.usage.created, "03/04/2025");
    EXPECT_EQ(f.window.usage.launches, "7");
    EXPECT_EQ(f.window.dialogs, (std::vector<std::string>{"text", "usage"}));

    // On an empty slot none of them opens.
    f.controller.slotRightClicked(0);
    for (int id : {command::buttonProperties, command::buttonText, command::buttonUsage}) {
        f.controller.execute(id);
    }
    // Still the two dialogs from before.
    EXPECT_EQ(f.window.dialogs.size(), 2u);
}

} // namespace
} // namespace tarvo
