/*
 * Checks the operations that remove, copy, replace, shift and move buttons, both by the slots they
 * leave behind and by the undo steps they record. A test fills the fixture's categories from
 * strings in which a letter is a button and a dot an empty slot, runs an operation on the state,
 * and reads the slots back as such a string. Where the steps matter, the operation runs inside
 * recorded(), which opens a change first so that they have a record to go into. A move shows up
 * there as its parts: a delete, the copy and delete pairs of a shift, and an add.
 */
#include "edit/slot_operations.hpp"
#include "edit_fixture.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::EditFixture;

// Reduces a record to the order of its step kinds, so that a whole sequence can be compared at
// once.
std::vector<UndoStepKind> stepKinds(const UndoRecord& record) {
    std::vector<UndoStepKind> kinds;
    for (const UndoStep& step : record.steps) {
        kinds.push_back(step.kind);
    }
    return kinds;
}

// Runs `operation` inside a change and returns the change's steps.
template <class Operation> UndoRecord recorded(EditFixture& f, Operation operation) {
    // Category -1 stands for the current category and slot -1 for no particular slot. The change
    // has to be open before the operation runs, because steps are added to the newest record.
    beginChange(f.state, "Test", -1, -1, false);
    operation();
    // Taking the record off the log keeps this change out of later checks. Recording must be on,
    // as the result is dereferenced directly.
    return *f.state.undoLog.takeNewest();
}

TEST(RemoveButton, EmptiesTheSlotAndKeepsTheButtonInItsStep) {
    EditFixture f;
    f.fill(0, 0, "AB");
    f.fill(1, 0, "C");
    const UndoRecord record = recorded(f, [&] {
        removeButton(f.state, 0, 1);
        removeButton(f.state, 0, 5); // empty: nothing at all
        removeButton(f.state, 1, 0);
    });
    EXPECT_EQ(f.row(0, 0, 2), "A..");
    EXPECT_EQ(f.row(1, 0, 0), ".");
    // Three calls but two steps, as the call on empty slot 5 left none. Asserted, because the
    // lines below index into the steps.
    ASSERT_EQ(record.steps.size(), 2u);
    EXPECT_EQ(record.steps[0].kind, UndoStepKind::DeleteButton);
    EXPECT_EQ(record.steps[0].slot, 1);
    ASSERT_TRUE(record.steps[0].savedButton);
    EXPECT_EQ(record.steps[0].savedButton->popupText(), "B");
    EXPECT_EQ(record.steps[0].savedButton->launchCount(), 4);
    ASSERT_TRUE(record.steps[0].savedButton->schedule());
    EXPECT_EQ(record.steps[1].category, 1);
    // Only the slot of the category shown is redrawn.
    EXPECT_EQ(f.events.redrawn, std::vector<int>{1});
}

// A moved button is the user's button still; only the user's Copy makes a
// new one.
TEST(PlaceCopy, KeepsTheButtonAsItIsAndTheUsersCopyStartsAfresh) {
    EditFixture f;
    f.fill(0, 0, ".B");
    const LaunchButton& b = *f.state.model.buttonAt(0, 1);

    // The destination pair comes first (category 2, slot 7), then the source pair (category 0,
    // slot 1). placeNewCopy() takes them in the same order.
    const LaunchButton* kept = placeCopy(f.state, 2, 7, 0, 1);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->createdDate(), b.createdDate());
    EXPECT_EQ(kept->launchCount(), b.launchCount());
    EXPECT_EQ(kept->lastLaunchDate(), b.lastLaunchDate());
    EXPECT_TRUE(kept->schedule());

    const LaunchButton* fresh = placeNewCopy(f.state, f.clock, 0, 0, 0, 1);
    ASSERT_TRUE(fresh);
    // The creation date comes from the clock passed in. What the user set up, such as the texts,
    // open mode and icon file, is carried over from the source.
    EXPECT_EQ(fresh->createdDate(), "12/18/2026");
    EXPECT_EQ(fresh->launchCount(), 0);
    EXPECT_EQ(fresh->lastLaunchDate(), "");
    EXPECT_FALSE(fresh->schedule());
    EXPECT_EQ(fresh->popupText(), "B");
    EXPECT_EQ(fresh->buttonText(), b.buttonText());
    EXPECT_EQ(fresh->openMode(), b.openMode());
    EXPECT_EQ(fresh->iconFile(), b.iconFile());

    // Onto a button or from nothing: refused.
    EXPECT_FALSE(placeCopy(f.state, 0, 0, 0, 1));
    EXPECT_FALSE(placeCopy(f.state, 0, 5, 0, 4));
    EXPECT_EQ(f.state.model.buttonAt(0, 0), fresh);
}

TEST(CopyIconTo, TheDestinationTakesTheIconAndKeepsEverythingElse) {
    EditFixture f;
    f.fill(0, 0, "AB"); // A has no icon file, B has one
    // Kept as a string, and the button fetched again after the call, because copyIconTo() puts a
    // new button in the slot: its steps are a delete and an add.
    const std::string createdBefore = f.state.model.buttonAt(0, 0)->createdDate();
    const UndoRecord record = recorded(f, [&] { EXPECT_TRUE(copyIconTo(f.state, 0, 0, 0, 1)); });
    const LaunchButton* a = f.state.model.buttonAt(0, 0);
    EXPECT_EQ(a->popupText(), "A");
    EXPECT_EQ(a->iconFile(), f.icon);
    EXPECT_EQ(a->iconIndex(), 1);
    EXPECT_EQ(a->icon().kind, IconSource::Kind::File);
    EXPECT_EQ(a->createdDate(), createdBefore);
    EXPECT_EQ(stepKinds(record),
              (std::vector<UndoStepKind>{UndoStepKind::DeleteButton, UndoStepKind::AddButton}));
    // Slot 2 has no button to take an icon from, and slot 3 has none to give it to.
    EXPECT_FALSE(copyIconTo(f.state, 0, 0, 0, 2));
    EXPECT_FALSE(copyIconTo(f.state, 0, 3, 0, 1));
}

// One shift and its outcome. `start` and `count` are slots of the category, not positions in
// `before`.
struct ShiftCase {
    const char* what;
    int first; // the slot `before` starts at
    const char* before;
    int start;
    int count;
    bool done;
    const char* after;
};

// The slot at start + count has to exist and be empty. Start 96 with count 3 moves into slot 99,
// while start 97 would need slot 100 and is refused. A run without buttons succeeds and changes
// nothing.
TEST(ShiftGroup, RightMovesTheRunUpIntoTheEmptySlotAfterIt) {
    const ShiftCase cases[] = {
        {"a run", 0, "ABC.D", 0, 3, true, ".ABCD"},
        {"a gap inside travels", 0, "A.C.D", 0, 3, true, ".A.CD"},
        {"an empty run", 0, "...", 0, 2, true, "..."},
        {"ending at 98, into 99", 96, "ABC.", 96, 3, true, ".ABC"},
        {"ending at 99", 97, "ABC", 97, 3, false, "ABC"},
        {"before slot 0", 0, "AB.", -1, 2, false, "AB."},
        {"the slot after the run taken", 0, "ABC", 0, 2, false, "ABC"},
    };
    for (const ShiftCase& c : cases) {
        EditFixture f;
        f.fill(0, c.first, c.before);
        // The last slot that `before` covers: "ABC." from slot 96 has four characters, so 96 + 4 -
        // 1 = 99.
        const int last = c.first + static_cast<int>(std::string(c.before).size()) - 1;
        EXPECT_EQ(shiftGroupRight(f.state, 0, c.start, c.count), c.done) << c.what;
        EXPECT_EQ(f.row(0, c.first, last), c.after) << c.what;
    }
}

// Here the slot at start - 1 has to exist and be empty, and the run itself must end by slot 99:
// start 98 with count 3 would reach slot 100.
TEST(ShiftGroup, LeftMovesTheRunDownIntoTheEmptySlotBeforeIt) {
    const ShiftCase cases[] = {
        {"a run", 0, ".ABC", 1, 3, true, "ABC."},
        {"a gap inside travels", 0, ".A.C", 1, 3, true, "A.C."},
        {"ending at 99", 96, ".ABC", 97, 3, true, "ABC."},
        {"from slot 0", 0, "AB", 0, 2, false, "AB"},
        {"past slot 99", 97, ".AB", 98, 3, false, ".AB"},
        {"the slot before the run taken", 0, "ABC", 1, 2, false, "ABC"},
    };
    for (const ShiftCase& c : cases) {
        EditFixture f;
        f.fill(0, c.first, c.before);
        const int last = c.first + static_cast<int>(std::string(c.before).size()) - 1;
        EXPECT_EQ(shiftGroupLeft(f.state, 0, c.start, c.count), c.done) << c.what;
        EXPECT_EQ(f.row(0, c.first, last), c.after) << c.what;
    }
}

// The highest button goes first, so that each one lands in an empty slot: C from 2 to 3, then A
// from 0 to 1. The gap records nothing, which leaves four steps for a run of three slots.
TEST(ShiftGroup, RecordsACopyAndADeletePerButton) {
    EditFixture f;
    f.fill(0, 0, "A.C.");
    const UndoRecord record = recorded(f, [&] { shiftGroupRight(f.state, 0, 0, 3); });
    using K = UndoStepKind;
    EXPECT_EQ(stepKinds(record),
              (std::vector<K>{K::CopyButton, K::DeleteButton, K::CopyButton, K::DeleteButton}));
    EXPECT_EQ(record.steps[0].slot, 3);
    EXPECT_EQ(record.steps[1].slot, 2);
}

struct MoveCase {
    const char* what;
    const char* before; // slots 0 on of category 0
    int from;
    int to;
    const char* after;
};

// The button leaves its slot before the run at the target shifts up, so the slot it frees can take
// the end of that run. For "AB.DE" from 4 to 0, E is lifted out, A and B go to 1 and 2, and D
// stays because the gap at 2 ended the run: "EABD.".
TEST(MoveButton, WithinACategory) {
    const MoveCase cases[] = {
        // Into the run it came from: inserted, the buttons up to its old
        // place move up one, those above stay.
        {"down into its own run", "..CDEFGHIJ.", 7, 2, "..HCDEFGIJ."},
        {"up onto a run", "..C..FG.", 2, 5, ".....CFG"},
        {"down onto a run that ends before it", "AB.DE", 4, 0, "EABD."},
        {"onto an empty slot", "A...", 0, 2, "..A."},
        {"onto its own slot", "AB", 1, 1, "AB"},
        {"to the next slot of its run", "ABC.", 0, 1, ".ABC"},
    };
    for (const MoveCase& c : cases) {
        EditFixture f;
        f.fill(0, 0, c.before);
        EXPECT_TRUE(moveButton(f.state, 0, c.from, 0, c.to)) << c.what;
        EXPECT_EQ(f.row(0, 0, static_cast<int>(std::string(c.before).size()) - 1), c.after)
            << c.what;
    }
}

TEST(MoveButton, TheButtonKeepsItsHistoryAndTheInsertEndsWithAnAdd) {
    EditFixture f;
    f.fill(0, 0, "ABCD.");
    // A copy by value, because the move takes the original out of its slot.
    const LaunchButton before = *f.state.model.buttonAt(0, 3);
    const UndoRecord record = recorded(f, [&] { moveButton(f.state, 0, 3, 0, 1); });
    EXPECT_EQ(f.row(0, 0, 4), "ADBC.");
    const LaunchButton* moved = f.state.model.buttonAt(0, 1);
    EXPECT_EQ(moved->createdDate(), before.createdDate());
    EXPECT_EQ(moved->launchCount(), before.launchCount());
    EXPECT_EQ(moved->lastLaunchDate(), before.lastLaunchDate());
    using K = UndoStepKind;
    // D is deleted from slot 3, C goes to 3, B goes to 2, and D is added at slot 1.
    EXPECT_EQ(stepKinds(record), (std::vector<K>{K::DeleteButton, K::CopyButton, K::DeleteButton,
                                                 K::CopyButton, K::DeleteButton, K::AddButton}));
}

TEST(MoveButton, AFullCategoryMovesWithinItsRun) {
    EditFixture f;
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        f.put(0, slot, slot == 99 ? "Z" : "a");
    }
    // Lifting Z out frees slot 99, so the other 99 buttons can each move up one.
    EXPECT_TRUE(moveButton(f.state, 0, 99, 0, 0));
    EXPECT_EQ(f.row(0, 0, 1), "Za");
    EXPECT_EQ(f.state.model.buttonCount(0), 100);
    // Upwards there is nowhere to shift the run to.
    EXPECT_FALSE(moveButton(f.state, 0, 0, 0, 50));
    EXPECT_EQ(f.row(0, 0, 1), "Za");
}

TEST(MoveButton, IntoAnotherCategory) {
    EditFixture f;
    f.fill(0, 0, "AB");
    f.fill(1, 0, "XY.");
    // The source pair comes first here, unlike in placeCopy(): category 0, slot 1 goes to category
    // 1, slot 0, and X and Y shift up to make room.
    EXPECT_TRUE(moveButton(f.state, 0, 1, 1, 0));
    EXPECT_EQ(f.row(0, 0, 1), "A.");
    EXPECT_EQ(f.row(1, 0, 2), "BXY");
    // A run to slot 99 leaves no room; nothing moves.
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        f.put(2, slot, "z");
    }
    EXPECT_FALSE(moveButton(f.state, 0, 0, 2, 10));
    EXPECT_EQ(f.row(0, 0, 0), "A");
    EXPECT_FALSE(moveButton(f.state, 0, 5, 1, 3)); // no source
}

// The answers follow one rule for another category or an upward move: some slot above the target
// and below 99 must be empty. Slot 99 does not count, so 98 is refused as a target even when both
// are empty, and 97 passes thanks to 98. Moves downwards or onto the same slot have room here.
TEST(MoveButton, TheRoomATwoClickMoveAsksFor) {
    EditFixture f;
    for (int slot = 51; slot <= 98; ++slot) {
        f.put(1, slot, "r");
    }
    f.put(0, 10, "s");
    struct Case {
        const char* what;
        int fromCategory, from, toCategory, to;
        bool room;
    } cases[] = {
        {"another category, slot 98", 0, 10, 2, 98, false},
        {"another category, slot 99", 0, 10, 2, 99, false},
        {"another category, slot 97", 0, 10, 2, 97, true},
        {"slot 50 with 51-98 taken, 99 empty", 0, 10, 1, 50, false},
        {"slot 49 of the same", 0, 10, 1, 49, true},
        {"downwards in its category", 0, 10, 0, 2, true},
        {"its own slot", 0, 10, 0, 10, true},
        {"upwards in its category", 0, 10, 0, 98, false},
        {"upwards with room", 0, 10, 0, 40, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveHasRoom(f.state.model, c.fromCategory, c.from, c.toCategory, c.to), c.room)
            << c.what;
    }
    f.put(1, 99, "t");
    EXPECT_FALSE(moveHasRoom(f.state.model, 0, 10, 1, 50)) << "whatever slot 99 holds";
}

TEST(ReplaceButton, RecordsTheOldButtonThenTheNewOne) {
    EditFixture f;
    f.fill(0, 0, "A");
    auto replacement = f.state.model.buttonAt(0, 0)->duplicate();
    replacement->setOpenMode(3);
    const UndoRecord record =
        recorded(f, [&] { EXPECT_TRUE(replaceButton(f.state, 0, 0, std::move(replacement))); });
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->openMode(), 3);
    ASSERT_EQ(record.steps.size(), 2u);
    // The delete step holds the old button, still with open mode 1. The add step holds none, as
    // the new button stands in the slot.
    EXPECT_EQ(record.steps[0].savedButton->openMode(), 1);
    EXPECT_FALSE(record.steps[1].savedButton);
    // An empty slot has nothing to replace, so the call is refused.
    EXPECT_FALSE(replaceButton(f.state, 0, 4, f.state.model.buttonAt(0, 0)->duplicate()));
}

} // namespace
} // namespace tarvo
