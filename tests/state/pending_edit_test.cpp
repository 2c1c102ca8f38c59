/*
 * Checks what a cancel clears and reports, what a click does next, and which source slot the shown
 * category sees. Each edit is written out as mode, source slot, source button and the source's
 * category. `mail` only lends its pointer as the source.
 */
#include "state/pending_edit.hpp"
#include "support/fakes.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(PendingEdit, CancelClearsTheEditAndNamesTheSlotToEnable) {
    test::Fixture f;
    auto mail = LaunchButton::create(f.services, "Mail", "/usr/bin/env", {}, 0);
    struct Case {
        PendingEdit edit;
        // No value means that nothing was pending, while -1 means that an edit was cancelled but
        // no shown slot belongs to it.
        std::optional<int> result;
    } cases[] = {
        {{}, std::nullopt},                           // nothing pending: the key is not used
        {{EditMode::Move, -1, nullptr, -1}, -1},      // armed, no source yet
        {{EditMode::Copy, 7, mail.get(), 2}, 7},      // source shown in this category
        {{EditMode::CopyIcon, 7, mail.get(), 4}, -1}, // source in another category
    };
    // Taken by reference because cancelEdit clears the edit in place, which the checks after the
    // call read.
    for (Case& c : cases) {
        EXPECT_EQ(cancelEdit(c.edit, 2), c.result);
        EXPECT_EQ(c.edit.mode, EditMode::None);
        EXPECT_EQ(c.edit.source, nullptr);
        EXPECT_EQ(c.edit.sourceSlot, -1);
    }
}

TEST(PendingEdit, AClickLaunchesChoosesTheSourceOrCompletes) {
    test::Fixture f;
    auto mail = LaunchButton::create(f.services, "Mail", "/usr/bin/env", {}, 0);
    EXPECT_EQ(clickStep({}), ClickStep::Launch);
    for (EditMode mode : {EditMode::Move, EditMode::Copy, EditMode::CopyIcon}) {
        EXPECT_EQ(clickStep({mode, -1, nullptr, -1}), ClickStep::ChooseSource);
        EXPECT_EQ(clickStep({mode, 3, mail.get(), 0}), ClickStep::Complete);
    }
}

// With the source in slot 3 of category 1, the slot reads 3 while category 1 is shown and -1 while
// 0 is. The source pointer stays in both.
TEST(PendingEdit, ASourceInAnotherCategoryIsNoSlotOfTheShownOne) {
    test::Fixture f;
    auto mail = LaunchButton::create(f.services, "Mail", "/usr/bin/env", {}, 0);
    const PendingEdit edit{EditMode::Move, 3, mail.get(), 1};
    EXPECT_EQ(editAsShown(edit, 1).sourceSlot, 3);
    EXPECT_EQ(editAsShown(edit, 0).sourceSlot, -1);
    EXPECT_EQ(editAsShown(edit, 0).source, mail.get());
}

} // namespace
} // namespace tarvo
