/*
 * Drives the two-click button edits (copy, copy icon, move) and the single-call edits of a slot
 * through a fixture that records sounds, messages, focus and redraws. startEdit puts the mode and
 * the source into the shared edit state; the following buttonClick takes its target from the
 * category shown at that moment, then changes the model and logs an undo record, or refuses. Slots
 * are written as strings: fill places one character per slot from a starting slot, row reads an
 * inclusive range back, and a dot is an empty slot. Answers to questions must be queued before the
 * call that asks.
 */
#include "edit/button_edits.hpp"
#include "edit_fixture.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::EditFixture;
using Names = std::vector<std::string>;

// Call it only after a message has been shown, since there is no last element in an empty list.
// The reference points into the fixture's list, so read it before another message is added.
const Message& lastMessage(const EditFixture& f) {
    return f.ui.shown.back().message;
}

TEST(ButtonClick, TheFirstClickChoosesTheSourceWithTheModesSound) {
    struct Case {
        EditMode mode;
        const char* sound;
    } cases[] = {{EditMode::Copy, "Copy (1st click)"},
                 {EditMode::CopyIcon, "Copy Icon (1st click)"},
                 {EditMode::Move, "Move (1st click)"}};
    for (const Case& c : cases) {
        // A fresh fixture for each mode keeps the event counts and the played sounds from adding
        // up across cases.
        EditFixture f;
        f.fill(0, 0, "AB.D");
        f.edits.startEdit(c.mode, 1);
        EXPECT_EQ(f.edit.mode, c.mode);
        EXPECT_EQ(f.edit.sourceSlot, 1);
        EXPECT_EQ(f.edit.sourceCategory, 0);
        EXPECT_EQ(f.edit.source, f.state.model.buttonAt(0, 1));
        EXPECT_EQ(f.playedNames(), Names{c.sound});
        EXPECT_EQ(f.focused, std::vector<int>{2}) << "the first empty button";
        // Every tip and the source's face change; the caption and menus too.
        EXPECT_EQ(f.events.categoriesShown, 1);
        EXPECT_EQ(f.events.menusRebuilt, 1);
        EXPECT_EQ(f.events.captionsRefreshed, 1);
        // Choosing a source changes no button, so there is nothing to undo until the second click.
        EXPECT_TRUE(f.state.undoLog.empty());
    }
}

// With no empty slot to offer, the focus goes to slot 0, unless that is the source itself; then it
// goes to slot 1.
TEST(ButtonClick, InAFullCategoryTheFocusGoesToTheFirstButtonOrTheSecond) {
    EditFixture f;
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        f.put(0, slot, "a");
    }
    f.edits.startEdit(EditMode::Move, 0);
    // Ends the first edit, so that the second startEdit begins with nothing pending.
    f.edits.cancelPending();
    f.edits.startEdit(EditMode::Move, 40);
    EXPECT_EQ(f.focused, (std::vector<int>{1, 0}));
}

TEST(ButtonClick, CopyMakesANewButtonOnAnEmptySlotOnly) {
    EditFixture f;
    f.fill(0, 0, "AB");
    f.edits.startEdit(EditMode::Copy, 1);
    // Slot 0 holds A, so the copy is refused, but the source stays chosen and the user can simply
    // click again.
    f.edits.buttonClick(0);
    EXPECT_EQ(lastMessage(f).text, "Please select a button that is empty");
    EXPECT_EQ(lastMessage(f).caption, "Select an Empty Button");
    EXPECT_EQ(lastMessage(f).icon, MessageIcon::Stop);
    EXPECT_TRUE(f.ui.shown.back().modalFlagSet);
    EXPECT_TRUE(f.edit.sourceChosen()) << "still pending";

    // Into another category: the copy is a new button, without the schedule.
    f.state.model.setCurrentCategoryIndex(1);
    // The target is slot 5 of category 1, now current, while the source is still found in category
    // 0, where startEdit recorded it.
    f.edits.buttonClick(5);
    const LaunchButton* copy = f.state.model.buttonAt(1, 5);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->popupText(), "B");
    // The creation date and the launch count start afresh instead of being taken from B.
    EXPECT_EQ(copy->createdDate(), "12/18/2026");
    EXPECT_EQ(copy->launchCount(), 0);
    EXPECT_FALSE(copy->schedule());
    EXPECT_TRUE(f.state.model.buttonAt(0, 1)->schedule()) << "the source keeps its own";
    EXPECT_FALSE(f.edit.active());
    EXPECT_EQ(f.playedNames(), (Names{"Copy (1st click)", "Copy (2nd click)"}));
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_FALSE(f.ui.waitCursor);

    ASSERT_EQ(f.state.undoLog.size(), 1);
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Copy Button");
    // The record itself names the source, category 0 slot 1, and the category on display; its
    // single step names the place of the new button, category 1 slot 5.
    EXPECT_EQ(record.category, 0);
    EXPECT_EQ(record.slot, 1);
    EXPECT_EQ(record.currentCategory, 1);
    ASSERT_EQ(record.steps.size(), 1u);
    EXPECT_EQ(record.steps[0].kind, UndoStepKind::CopyButton);
    EXPECT_EQ(record.steps[0].category, 1);
    EXPECT_EQ(record.steps[0].slot, 5);
}

TEST(ButtonClick, CopyIconGoesOntoAButtonOnly) {
    EditFixture f;
    f.fill(0, 0, "AB"); // B has an icon file
    f.edits.startEdit(EditMode::CopyIcon, 1);
    // The reverse of Copy: here an empty target is refused, because there is no button to receive
    // the icon. The edit stays pending again.
    f.edits.buttonClick(7);
    EXPECT_EQ(lastMessage(f).text, "Please select a button that contains an icon");
    EXPECT_EQ(lastMessage(f).caption, "Select an Occupied Button");
    EXPECT_TRUE(f.edit.sourceChosen());
    f.edits.buttonClick(0);
    const LaunchButton* a = f.state.model.buttonAt(0, 0);
    EXPECT_EQ(a->iconFile(), f.icon);
    EXPECT_EQ(a->popupText(), "A");
    EXPECT_EQ(a->launchCount(), 3) << "the button keeps its history";
    EXPECT_EQ(f.playedNames(), (Names{"Copy Icon (1st click)", "Copy Icon (2nd click)"}));
    EXPECT_FALSE(f.edit.active());
    EXPECT_EQ(f.state.undoLog.newest()->description, "Copy Button Icon");
    // The saved text names the button the icon came from, not A, which was changed.
    EXPECT_EQ(f.state.undoLog.newest()->savedText, "B");
}

TEST(ButtonClick, MoveCompletesOrIsRefusedForWantOfRoom) {
    EditFixture f;
    f.fill(0, 0, "AB.D");
    f.edits.startEdit(EditMode::Move, 0);
    f.edits.buttonClick(3);
    // A leaves slot 0 empty and takes slot 3, pushing D on to slot 4. The gap at slot 2 is not
    // used, as room is made only after the target.
    EXPECT_EQ(f.row(0, 0, 4), ".B.AD");
    EXPECT_FALSE(f.edit.active());
    EXPECT_EQ(f.playedNames(), (Names{"Move (1st click)", "Move (2nd click)"}));
    EXPECT_EQ(f.state.undoLog.newest()->description, "Move Button");
    EXPECT_EQ(f.state.undoLog.newest()->savedText, "A");

    // Onto slot 98 of another category: no room after it, empty or not.
    f.edits.startEdit(EditMode::Move, 1);
    f.state.model.setCurrentCategoryIndex(1);
    f.edits.buttonClick(98);
    EXPECT_EQ(lastMessage(f).text, "Unable to perform the button move operation.");
    EXPECT_EQ(lastMessage(f).caption, "Can't Move Button");
    EXPECT_EQ(lastMessage(f).icon, MessageIcon::Stop);
    // Unlike the refusals of Copy and Copy Icon, which leave the source chosen, this one ends the
    // edit.
    EXPECT_FALSE(f.edit.active()) << "the refusal cancels";
    EXPECT_EQ(f.row(0, 0, 4), ".B.AD");
    // The one record is that of the first move; the refused one adds none.
    EXPECT_EQ(f.state.undoLog.size(), 1);
}

TEST(ButtonClick, AButtonDroppedOnItsOwnSlotChangesNothing) {
    EditFixture f;
    f.fill(0, 0, "AB");
    // Reset after filling, so that the last check shows whether the drop itself marked the model.
    f.state.model.setModified(false);
    f.edits.startEdit(EditMode::Move, 1);
    // The edit counts as finished, yet no undo record is written for a move that leads nowhere.
    f.edits.buttonClick(1);
    EXPECT_EQ(f.row(0, 0, 1), "AB");
    EXPECT_FALSE(f.edit.active());
    EXPECT_TRUE(f.state.undoLog.empty());
    EXPECT_FALSE(f.state.model.modified());
}

TEST(ButtonClick, WithoutAnArmedEditOrASourceLeftNothingHappens) {
    EditFixture f;
    f.fill(0, 0, "AB");
    // No edit is armed, so the click is ignored without a sound, even though slot 0 holds a
    // button.
    f.edits.buttonClick(0);
    EXPECT_TRUE(f.player.played.empty());
    f.edits.startEdit(EditMode::Copy, 5); // an empty slot is no source
    EXPECT_FALSE(f.edit.active());

    // A source that is no longer in its slot ends the edit.
    f.edits.startEdit(EditMode::Copy, 1);
    // Deleted directly in the model, behind the back of the pending edit. The next click has to
    // look for the source again rather than rely on what was stored at the first click.
    f.state.model.deleteButtonAt(0, 1);
    f.edits.buttonClick(4);
    EXPECT_FALSE(f.edit.active());
    EXPECT_TRUE(f.state.model.isSlotEmpty(0, 4));
}

TEST(CancelPending, EndsTheEditAndRedisplays) {
    EditFixture f;
    f.fill(0, 0, "A");
    // The result tells whether an edit was pending; if none was, nothing is redisplayed.
    EXPECT_FALSE(f.edits.cancelPending());
    EXPECT_EQ(f.events.categoriesShown, 0);
    f.edits.startEdit(EditMode::Move, 0);
    EXPECT_TRUE(f.edits.cancelPending());
    EXPECT_FALSE(f.edit.active());
    // One redisplay from startEdit and one from the cancel.
    EXPECT_EQ(f.events.categoriesShown, 2);
    EXPECT_EQ(f.events.captionsRefreshed, 2);
}

TEST(DeleteButton, AsksByNameOrNumber) {
    EditFixture f;
    f.fill(0, 0, "A");
    // A target that is gone gives no name to derive.
    f.state.model.placeButton(0, 11, LaunchButton::create(f.services, "", "/gone/tool", {}, 0));
    ASSERT_EQ(f.state.model.buttonAt(0, 11)->popupText(), "");

    // Used up in order, one per question. The last Yes stands ready for the final call, so its
    // false result cannot come from a No.
    f.ui.answers = {MessageResult::No, MessageResult::Yes, MessageResult::Yes};
    EXPECT_FALSE(f.edits.deleteButton(0));
    EXPECT_EQ(f.ui.shown[0].message.text, "Are you sure that you want to delete button \"A\" ?");
    EXPECT_EQ(f.ui.shown[0].message.caption, "Confirm Button Deletion");
    EXPECT_EQ(f.ui.shown[0].message.buttons, MessageButtons::YesNo);
    EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Question);
    EXPECT_FALSE(f.state.model.isSlotEmpty(0, 0));
    EXPECT_TRUE(f.state.undoLog.empty());

    EXPECT_TRUE(f.edits.deleteButton(11));
    // Without a popup text the question falls back on the number, counted from 1: slot 11 is
    // button 12.
    EXPECT_EQ(f.ui.shown[1].message.text, "Are you sure that you want to delete button 12 ?");
    EXPECT_TRUE(f.state.model.isSlotEmpty(0, 11));
    EXPECT_EQ(f.playedNames(), Names{"Delete"});
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Delete Button");
    ASSERT_EQ(record.steps.size(), 1u);
    EXPECT_EQ(record.steps[0].kind, UndoStepKind::DeleteButton);
    EXPECT_FALSE(f.edits.deleteButton(11)) << "an empty slot";
}

TEST(Shift, MovesTheRunThroughTheNearestGap) {
    struct Case {
        const char* what;
        bool right;
        int first; // where `before` starts
        const char* before;
        int slot;
        const char* after;
        const char* description;
        // Slot expected in the undo record: the slot itself for a right shift, but one lower for a
        // left shift, where its button has landed. Slot 3 gives 2 and slot 99 gives 98.
        int changeSlot;
        const char* sound;
    } cases[] = {
        {"right", true, 0, "ABC.E", 1, "A.BCE", "Shift Buttons Right", 1, "Shift Right"},
        {"right at the end", true, 95, "ABC.E", 96, "A.BCE", "Shift Buttons Right", 96,
         "Shift Right"},
        {"left", false, 0, "A.CDE", 3, "ACD.E", "Shift Buttons Left", 2, "Shift Left"},
        {"left from slot 99", false, 95, "AB.DE", 99, "ABDE.", "Shift Buttons Left", 98,
         "Shift Left"},
    };
    for (const Case& c : cases) {
        EditFixture f;
        f.fill(0, c.first, c.before);
        EXPECT_TRUE(c.right ? f.edits.shiftRight(c.slot) : f.edits.shiftLeft(c.slot)) << c.what;
        EXPECT_EQ(f.row(0, c.first, c.first + 4), c.after) << c.what;
        ASSERT_EQ(f.state.undoLog.size(), 1) << c.what;
        EXPECT_EQ(f.state.undoLog.newest()->description, c.description) << c.what;
        EXPECT_EQ(f.state.undoLog.newest()->slot, c.changeSlot) << c.what;
        EXPECT_EQ(f.playedNames(), Names{c.sound}) << c.what;
        // The shift's sound plays to its end before the user goes on.
        EXPECT_EQ(f.player.synchronous, std::vector<bool>{true}) << c.what;
        // The focus goes to slot 99 in each case, whichever slot was shifted.
        EXPECT_EQ(f.focused, std::vector<int>{99}) << c.what;
    }
    // Without a gap on that side there is nothing to shift into.
    EditFixture f;
    f.fill(0, 0, "AB");
    // The only slot to the left of B is slot 0, and A fills it.
    EXPECT_FALSE(f.edits.shiftLeft(1));
    // Slot 5 is empty, so there is no button to start a shift from.
    EXPECT_FALSE(f.edits.shiftRight(5));
    EXPECT_TRUE(f.state.undoLog.empty());
}

TEST(RemoveGap, MovesEveryButtonAfterTheGapDownOne) {
    EditFixture f;
    f.fill(0, 0, "ABC..F.HI");
    EXPECT_TRUE(f.edits.removeGap(3));
    // The gaps further up move down with the buttons.
    EXPECT_EQ(f.row(0, 0, 9), "ABC.F.HI..");
    EXPECT_EQ(f.playedNames(), Names{"Remove Gaps"});
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Remove Gaps");
    // The change concerns the row as a whole, so the record is not marked as a button change and
    // carries -1 in place of a slot.
    EXPECT_FALSE(record.isButtonChange);
    EXPECT_EQ(record.slot, -1);

    // Refused calls leave the log at its single record.
    EXPECT_FALSE(f.edits.removeGap(9)) << "after the last button";
    EXPECT_FALSE(f.edits.removeGap(0)) << "on a button";
    EXPECT_EQ(f.state.undoLog.size(), 1);
}

// Remove Gap on slot 3 with 4, 6 and 7 occupied and 5 empty leaves 3, 5
// and 6 occupied and 4 empty.
TEST(RemoveGap, TheGapAboveTravelsDown) {
    EditFixture f;
    f.fill(0, 4, "A.BC");
    f.edits.removeGap(3);
    EXPECT_EQ(f.row(0, 3, 7), "A.BC.");
}

TEST(PopupText, AsksForTheNewNameAndKeepsAnAddressAnAddress) {
    EditFixture f;
    f.fill(0, 0, "A");
    // One value for each of the next three calls: a new name, an empty text and a cancelled
    // dialog. The last two both return false and leave Shell in place.
    f.ui.values = {std::string("Shell"), std::string(), std::nullopt};
    EXPECT_TRUE(f.edits.editPopupText(0));
    ASSERT_EQ(f.ui.valueInputs.size(), 1u);
    const ValueInput& input = f.ui.valueInputs[0];
    EXPECT_EQ(input.title, "Button Popup Text");
    EXPECT_EQ(input.message, "Please enter the new popup text for the button");
    EXPECT_EQ(input.label, "Popup Text");
    EXPECT_EQ(input.value, "A");
    EXPECT_TRUE(input.selectAll);
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->popupText(), "Shell");
    EXPECT_TRUE(f.state.model.modified());
    // Only the renamed slot is redrawn.
    EXPECT_EQ(f.events.redrawn, std::vector<int>{0});
    EXPECT_TRUE(f.state.undoLog.empty()) << "no undo for a popup text";

    EXPECT_FALSE(f.edits.editPopupText(0)) << "empty text";
    EXPECT_FALSE(f.edits.editPopupText(0)) << "Cancel";
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->popupText(), "Shell");

    // Turns the same button into an address, to show that renaming replaces the popup text and
    // leaves the target's kind alone.
    f.state.model.buttonAt(0, 0)->setUrlTarget("https://example.org/");
    f.ui.values = {std::string("Example")};
    f.edits.editPopupText(0);
    EXPECT_TRUE(f.state.model.buttonAt(0, 0)->isUrl());
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->popupText(), "Example");
}

// A minimized button becomes maximized, then normal; the button stays the
// user's (its history is kept) and the change undoes to the old mode.
TEST(LaunchMaximized, TogglesTheOpenMode) {
    EditFixture f;
    f.fill(0, 0, "ABC"); // C is minimized
    // A copy, not a pointer: the toggle deletes the button and adds a changed one, so the old
    // values have to be kept apart for the comparison.
    const LaunchButton before = *f.state.model.buttonAt(0, 2);
    ASSERT_EQ(before.openMode(), 3);
    f.edits.toggleLaunchMaximized(2);
    EXPECT_EQ(f.state.model.buttonAt(0, 2)->openMode(), 2);
    f.edits.toggleLaunchMaximized(2);
    // Looked up again for the same reason, after the second toggle has replaced the button.
    const LaunchButton* after = f.state.model.buttonAt(0, 2);
    EXPECT_EQ(after->openMode(), 1);
    EXPECT_EQ(after->createdDate(), before.createdDate());
    EXPECT_EQ(after->launchCount(), before.launchCount());
    EXPECT_TRUE(after->hasDownloadInfo());
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Set Open Mode");
    // Delete and add together form one record, so a single undo reverses both.
    ASSERT_EQ(record.steps.size(), 2u);
    EXPECT_EQ(record.steps[0].kind, UndoStepKind::DeleteButton);
    EXPECT_EQ(record.steps[1].kind, UndoStepKind::AddButton);
    // Takes back only the second toggle, from 1 to 2; the minimized mode 3 would need another
    // undo.
    undoNewest(f.state, f.ui);
    EXPECT_EQ(f.state.model.buttonAt(0, 2)->openMode(), 2);
}

TEST(ShowIconInfo, NamesTheIconFileAndIndex) {
    EditFixture f;
    f.fill(0, 0, "AB");
    // Slot 1 is B, whose icon file is the fixture's, so the expected path can be built from it.
    f.edits.showIconInfo(1);
    EXPECT_EQ(lastMessage(f).text, "Icon File:\r\n\r\n" + f.icon + "\r\n\r\nIcon Index = 1");
    EXPECT_EQ(lastMessage(f).caption, "Button Icon Information");
    EXPECT_EQ(lastMessage(f).icon, MessageIcon::Information);
}

TEST(CancelScheduledLaunch, DropsTheScheduleAndKeepsItForUndo) {
    EditFixture f;
    f.fill(0, 0, "AB");
    EXPECT_FALSE(f.edits.cancelScheduledLaunch(0)) << "no schedule";
    EXPECT_TRUE(f.edits.cancelScheduledLaunch(1));
    EXPECT_FALSE(f.state.model.buttonAt(0, 1)->schedule());
    // Exactly one rebuild: the refused call on slot 0 causes none.
    EXPECT_EQ(f.events.menusRebuilt, 1);
    EXPECT_TRUE(f.state.model.modified());
    const UndoRecord& record = *f.state.undoLog.newest();
    EXPECT_EQ(record.description, "Delete Button Schedule");
    ASSERT_EQ(record.steps.size(), 1u);
    EXPECT_EQ(record.steps[0].kind, UndoStepKind::DeleteButtonSchedule);
    // The step holds the button as it was before the cancel, schedule included, which is what an
    // undo needs to bring it back.
    ASSERT_TRUE(record.steps[0].savedButton);
    EXPECT_TRUE(record.steps[0].savedButton->schedule());
}

} // namespace
} // namespace tarvo
