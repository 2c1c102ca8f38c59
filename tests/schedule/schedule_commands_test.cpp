// The schedule rows on a context of their own: which list each opens, and
// what the button menu's Schedule Launch needs.

#include "schedule/schedule_commands.hpp"
#include "schedule/schedule_list_form.hpp"
#include "state/commands.hpp"
#include "support/fake_command_context.hpp"
#include "support/platform.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::rowOf;

// Members are built in declaration order, and each needs those above it: the command context takes
// the fixture, the edits take the context's sounds and the pending edit, and the rows come last,
// from the context, the minute work and the edits. Moving a member up would hand out a reference
// to something not yet built.
struct ScheduleRows {
    test::Fixture f;
    test::FakeCommandContext c{f};
    PendingEdit edit;
    ButtonEdits edits{f.state, f.services, c.sounds(), edit};
    MinuteWork work{f.state, f.clock, {}};
    CommandRows rows = scheduleCommands(c, work, edits);
};

TEST(ScheduleCommands, EachCommandOpensItsListModal) {
    ScheduleRows s;
    std::vector<ScheduleMode> opened;
    // The callback runs each time a list form is shown, so the modal flag is read while the list
    // is open and the modes pile up in opening order.
    s.c.script<ScheduleListForm>([&](ScheduleListForm& list) {
        EXPECT_TRUE(s.f.state.modalDialogOpen);
        opened.push_back(list.mode());
    });
    for (int id : {command::showSchedule, command::schedulePicture, command::alarms,
                   command::alarmsPicture}) {
        rowOf(s.rows, id)->run();
    }
    EXPECT_EQ(opened, (std::vector<ScheduleMode>{ScheduleMode::Launch, ScheduleMode::Launch,
                                                 ScheduleMode::Alarm, ScheduleMode::Alarm}));
    EXPECT_FALSE(s.f.state.modalDialogOpen);
}

TEST(ScheduleCommands, ScheduleLaunchWantsAnApplicationAndNoPendingEdit) {
    ScheduleRows s;
    if (!s.f.state.model.category(0)) {
        s.f.state.model.newCategory(0, "One");
    }
    s.f.state.model.setCurrentCategoryIndex(0);
    // Category -1 means the current one, which is why index 0 is selected first.
    s.f.state.model.placeButton(
        -1, 2, LaunchButton::create(s.f.services, "Shell", test::shellProgram, {}, 0));
    const CommandRow& row = *rowOf(s.rows, command::buttonScheduleLaunch);

    s.c.slot = 0; // empty
    EXPECT_FALSE(row.enabled(MenuPlace::WindowMenu));
    // Running the disabled row must be harmless too: no call reaches the context.
    row.run();
    EXPECT_TRUE(s.c.calls.empty());

    s.c.slot = 2;
    ASSERT_TRUE(s.f.state.model.buttonAt(-1, 2)->isExe());
    EXPECT_TRUE(row.enabled(MenuPlace::WindowMenu));
    // Slot and button stay as they were, so only the pending move can turn the row off.
    s.c.edit.mode = EditMode::Move;
    EXPECT_FALSE(row.enabled(MenuPlace::WindowMenu));
}

} // namespace
} // namespace tarvo
