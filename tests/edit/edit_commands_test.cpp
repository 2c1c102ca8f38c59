// The edit rows, through the controller: the button menu and the empty-slot
// menu on the right-clicked slot, and the undo commands.

#include "app/controller.hpp"
#include "edit/undo.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::ControllerFixture;
using test::threeCategories;

// The button menu's and the empty-slot menu's items, enabled by the
// right-clicked slot.
TEST(EditCommands, EnablesTheContextMenusByTheRightClickedSlot) {
    ControllerFixture f;
    f.start(threeCategories());
    AppState& state = f.state();
    // A button that shows the default icon, and one with a schedule.
    state.model.placeButton(0, 8, std::make_unique<LaunchButton>());
    state.model.buttonAt(0, 2)->setSchedule(std::make_unique<LaunchSchedule>());
    state.model.buttonAt(0, 2)->setOpenMode(2);

    struct Case {
        int slot;
        int id;
        bool enabled;
    };
    const auto check = [&](const char* what, std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            f.controller.slotRightClicked(c.slot);
            EXPECT_EQ(f.controller.enabled(c.id, MenuPlace::MenuBar), c.enabled)
                << what << ": slot " << c.slot << ", command " << c.id;
        }
    };
    check("a program", {{0, command::buttonDelete, true},
                        {0, command::buttonCopy, true},
                        {0, command::buttonMove, true},
                        {0, command::buttonCopyIcon, true},
                        {0, command::buttonIconInfo, true},
                        {0, command::buttonShiftRight, true},
                        {0, command::buttonShiftLeft, false},
                        {2, command::buttonShiftLeft, true},
                        {0, command::buttonPopupText, true},
                        {0, command::buttonText, true},
                        {0, command::buttonChangeIcon, true},
                        {0, command::buttonDownloadData, true},
                        {0, command::buttonScheduleLaunch, true},
                        {0, command::buttonAddToFavorites, true},
                        {0, command::findFileOrFolder, true},
                        {0, command::buttonUsage, true},
                        {0, command::slotRemoveGap, false},
                        {0, command::slotAddFolder, false}});
    check("an empty button", {{8, command::buttonCopyIcon, false},
                              {8, command::buttonIconInfo, false},
                              {8, command::buttonChangeIcon, false},
                              {8, command::buttonDownloadData, false},
                              {8, command::buttonScheduleLaunch, false}});
    check("empty slots", {{1, command::buttonDelete, false},
                          {1, command::buttonProperties, false},
                          {1, command::slotAddApplication, true},
                          {1, command::slotAddInternetAddress, true},
                          {1, command::slotRemoveGap, true},
                          {9, command::slotRemoveGap, false},
                          {-1, command::slotAddApplication, false}});

    state.settings.DisplayPopupText = false;
    state.settings.TextOnButtons = 0;
    check("without popup texts and button text",
          {{0, command::buttonPopupText, false}, {0, command::buttonText, false}});

    const auto scheduleText = [&] {
        for (const MenuItem& item : f.controller.slotMenu()) {
            if (item.id == command::buttonScheduleLaunch) {
                return item.text;
            }
        }
        return std::string();
    };
    f.controller.slotRightClicked(2);
    EXPECT_EQ(f.controller.checked(command::buttonLaunchMaximized), true);
    EXPECT_EQ(scheduleText(), "Cancel &Scheduled Launch");
    f.controller.slotRightClicked(0);
    EXPECT_EQ(f.controller.checked(command::buttonLaunchMaximized), false);
    EXPECT_EQ(scheduleText(), "&Schedule Launch...");
    f.controller.slotRightClicked(1);
    EXPECT_EQ(f.controller.slotMenu(), emptySlotMenu());
    f.controller.slotRightClicked(-1);
    EXPECT_TRUE(f.controller.slotMenu().empty());

    // While an edit is pending the menus do not open; their rows are off.
    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonMove);
    EXPECT_FALSE(f.controller.enabled(command::buttonDelete, MenuPlace::MenuBar));
}

// The button commands act on the right-clicked slot; the grid re-fits
// when the last button moves, and the focus goes where the edit sends it.
TEST(EditCommands, ButtonCommandsActOnTheContextSlot) {
    ControllerFixture f;
    f.start(threeCategories());
    AppState& state = f.state();
    const int layouts = f.window.layouts;
    f.controller.slotRightClicked(5);
    f.controller.execute(command::buttonShiftRight);
    EXPECT_TRUE(state.model.isSlotEmpty(0, 5));
    EXPECT_FALSE(state.model.isSlotEmpty(0, 6));
    EXPECT_EQ(f.window.layouts, layouts + 1);
    EXPECT_EQ(f.window.lastGrid.slotsInUse, 7);
    EXPECT_EQ(f.window.focused, std::vector<int>{99});

    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonLaunchMaximized);
    EXPECT_EQ(state.model.buttonAt(0, 0)->openMode(), 2);
    EXPECT_EQ(f.window.layouts, layouts + 1) << "the last button did not move";

    f.controller.slotRightClicked(1);
    f.controller.execute(command::slotRemoveGap);
    EXPECT_EQ(state.model.buttonAt(0, 1)->popupText(), "Other");
    EXPECT_EQ(f.window.lastGrid.slotsInUse, 6);

    f.ui.answers = {MessageResult::Yes};
    f.controller.slotRightClicked(1);
    f.controller.execute(command::buttonDelete);
    EXPECT_TRUE(state.model.isSlotEmpty(0, 1));

    f.controller.slotRightClicked(0);
    f.controller.execute(command::findFileOrFolder);
    EXPECT_EQ(f.shell.shown, std::vector<std::string>{test::shellProgram});
    EXPECT_EQ(state.undoLog.size(), 4);
}

// Undo Changes: offered with changes to undo and no edit pending; the
// dialog runs with recording off and the modal flag set, and its undos
// bring the grid and caption back.
TEST(EditCommands, UndoChangesOpensItsDialogOverTheLog) {
    ControllerFixture f;
    f.start(threeCategories());
    AppState& state = f.state();
    EXPECT_FALSE(f.controller.enabled(command::undoChanges, MenuPlace::MenuBar));
    f.controller.execute(command::undoChanges);
    EXPECT_TRUE(f.window.dialogs.empty());

    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonMove);
    EXPECT_FALSE(f.controller.enabled(command::undoChanges, MenuPlace::MenuBar));
    f.controller.slotClicked(4);
    EXPECT_TRUE(f.controller.enabled(command::undoChanges, MenuPlace::MenuBar));
    f.controller.slotRightClicked(2);
    f.controller.execute(command::buttonShiftRight);
    ASSERT_EQ(state.undoLog.size(), 2);
    EXPECT_TRUE(f.window.faces[3].occupied);

    std::vector<UndoChangesForm::Shown> shown;
    bool recordingWhileOpen = true;
    bool modalWhileOpen = false;
    f.window.script<UndoChangesForm>([&](UndoChangesForm& form) {
        recordingWhileOpen = undoRecording(state);
        modalWhileOpen = state.modalDialogOpen;
        shown.push_back(form.shown());
        EXPECT_FALSE(form.undo());
        shown.push_back(form.shown());
    });
    f.controller.execute(command::undoChanges);
    EXPECT_EQ(f.window.dialogs, std::vector<std::string>{"undo changes"});
    EXPECT_FALSE(recordingWhileOpen);
    EXPECT_TRUE(modalWhileOpen);
    EXPECT_FALSE(state.modalDialogOpen);
    EXPECT_TRUE(undoRecording(state));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, " Undo Changes (2 changes remain)");
    EXPECT_EQ(shown[0].description, "Shift Buttons Right");
    EXPECT_EQ(shown[0].buttonNumber, "3");
    EXPECT_EQ(shown[0].buttonText, "Other");
    EXPECT_EQ(shown[1].caption, " Undo Changes (1 change remains)");
    EXPECT_EQ(shown[1].description, "Move Button");
    // The shift is taken back and shown.
    EXPECT_TRUE(f.window.faces[2].occupied);
    EXPECT_FALSE(f.window.faces[3].occupied);
    EXPECT_EQ(state.undoLog.size(), 1);

    // The last undo says so and closes the dialog; the command is off then.
    f.window.script<UndoChangesForm>([&](UndoChangesForm& form) { EXPECT_TRUE(form.undo()); });
    f.controller.execute(command::undoChanges);
    ASSERT_FALSE(f.ui.shown.empty());
    EXPECT_EQ(f.ui.shown.back().message.caption, "No More Changes to Undo");
    EXPECT_TRUE(f.window.faces[0].occupied);
    EXPECT_EQ(f.window.faces[0].line1, "Run");
    EXPECT_FALSE(f.window.faces[4].occupied);
    EXPECT_FALSE(f.controller.enabled(command::undoChanges, MenuPlace::MenuBar));
}

// Ctrl+Z takes back the newest change as the dialog's Undo does, without
// the dialog, and is enabled as Undo Changes is.
TEST(EditCommands, UndoLastChangeTakesBackTheNewestChange) {
    ControllerFixture f;
    f.start(threeCategories());
    AppState& state = f.state();
    const auto on = [&](int id) { return f.controller.enabled(id, MenuPlace::MenuBar); };
    EXPECT_FALSE(on(command::undoLastChange)) << "nothing to undo";
    f.controller.execute(command::undoLastChange);
    EXPECT_TRUE(f.ui.shown.empty());

    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonMove);
    EXPECT_FALSE(on(command::undoLastChange)) << "an edit pending";
    f.controller.slotClicked(4);
    f.controller.slotRightClicked(2);
    f.controller.execute(command::buttonShiftRight);
    ASSERT_EQ(state.undoLog.size(), 2);
    EXPECT_TRUE(on(command::undoLastChange));
    EXPECT_TRUE(f.window.faces[3].occupied);

    // The shift goes, the move stays; no dialog, no box while a change is left.
    state.model.setModified(false);
    f.controller.execute(command::undoLastChange);
    EXPECT_TRUE(f.window.dialogs.empty());
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(state.undoLog.size(), 1);
    EXPECT_EQ(state.undoLog.newest()->description, "Move Button");
    EXPECT_TRUE(f.window.faces[2].occupied);
    EXPECT_FALSE(f.window.faces[3].occupied);
    EXPECT_TRUE(state.model.modified());
    EXPECT_TRUE(undoRecording(state));

    // The last one says so, as the dialog's does; then the key is off.
    f.controller.execute(command::undoLastChange);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown.back().message.caption, "No More Changes to Undo");
    EXPECT_TRUE(f.window.faces[0].occupied);
    EXPECT_FALSE(f.window.faces[4].occupied);
    EXPECT_FALSE(on(command::undoLastChange));
    EXPECT_FALSE(on(command::undoChanges));
}

} // namespace
} // namespace tarvo
