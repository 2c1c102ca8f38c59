/*
 * Checks, as tables of inputs and expected results, which popup text a slot shows and where a
 * button's lines of text are placed. The popup rows build real buttons over the fixture's services
 * and pass them in with a slot number and a pending edit, while the band rows need just a height,
 * a mode and two strings. A row that fails names itself in the output, so a further rule can go in
 * as a further row.
 */
#include "support/fakes.hpp"
#include "support/platform.hpp"
#include "view/button_face.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(PopupText, FollowsTheSlotAndThePendingEdit) {
    test::Fixture f;
    auto notepad = LaunchButton::create(f.services, "Notepad", test::shellProgram, {}, 0);
    auto mail = LaunchButton::create(f.services, "Mail", test::shellProgram, {}, 0);
    auto unnamed = LaunchButton::create(f.services, "", f.dir.file("missing.txt"), {}, 0);
    // The shell icon rows below mean nothing unless this button takes its icon from the shell, so
    // the test stops here if a plain text file no longer does.
    auto shellIcon = LaunchButton::create(f.services, "Doc", f.dir.write("a.txt", "x"), {}, 0);
    ASSERT_TRUE(shellIcon->iconFromShell());

    // An edit that has just started has slot -1 and no button, so its text speaks of the button
    // passed in. The others have picked Mail in slot 3 and speak of Mail.
    const PendingEdit none;
    const PendingEdit moveStart{EditMode::Move, -1, nullptr};
    const PendingEdit moving{EditMode::Move, 3, mail.get()};
    const PendingEdit copyStart{EditMode::Copy, -1, nullptr};
    const PendingEdit copying{EditMode::Copy, 3, mail.get()};
    const PendingEdit iconStart{EditMode::CopyIcon, -1, nullptr};
    const PendingEdit iconCopying{EditMode::CopyIcon, 3, mail.get()};
    struct Case {
        const LaunchButton* button;
        int slot;
        const PendingEdit& edit;
        std::string text;
    } cases[] = {
        {nullptr, 0, none, "Press to Create a Button Here"},
        {nullptr, 0, moveStart, ""},
        {nullptr, 0, moving, "Move \"Mail\" Here"},
        {nullptr, 0, copyStart, ""},
        {nullptr, 0, copying, "Copy \"Mail\" Here"},
        {nullptr, 0, iconCopying, ""},
        {notepad.get(), 0, none, "Notepad"},
        {unnamed.get(), 0, none, "Open this File"},
        {notepad.get(), 0, moveStart, "Move \"Notepad\" Here"},
        {mail.get(), 3, moving, "This Button Will be Moved"},
        {notepad.get(), 0, moving, "Move \"Mail\" Here"},
        {unnamed.get(), 0, copyStart, "Copy this Button"},
        {mail.get(), 3, copying, "This Button Will be Copied"},
        {notepad.get(), 0, copying, ""},
        {notepad.get(), 0, iconStart, "Copy the Icon of \"Notepad\" Here"},
        {shellIcon.get(), 0, iconStart, ""},
        {mail.get(), 3, iconCopying, "This Button's Icon Will be Copied"},
        {notepad.get(), 0, iconCopying, "Copy the Icon of \"Mail\" Here"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(popupTextFor(c.button, c.slot, c.edit), c.text) << c.text;
    }
    // A popup text of one blank counts as no name, and the target then picks the words: a program
    // here, a file in the "unnamed" row above.
    auto program = LaunchButton::create(f.services, " ", test::shellProgram, {}, 0);
    EXPECT_EQ(popupTextFor(program.get(), 0, none), "Launch this Application");
}

// A band is a top, a bottom and a text. The two-line rows fit halving the space from 38 to the
// height less 4: at 64 that is 38 to 60, cut at 49, and at 44 each line gets 1. With an empty
// second line the first has one band to 62, but an empty first line leaves the second in the lower
// half.
TEST(ButtonText, LinesGoInTheirBands) {
    struct Case {
        int height;
        int mode;
        const char* line1;
        const char* line2;
        std::vector<TextBand> bands;
    } cases[] = {
        {64, 1, "Word", "Pad", {{38, 62, "Word"}}},
        {64, 2, "WordPad", "", {{38, 62, "WordPad"}}},
        {64, 2, "Word", "Pad", {{38, 49, "Word"}, {49, 60, "Pad"}}},
        {64, 2, "", "Pad", {{49, 60, "Pad"}}},
        {43, 2, "Word", "Pad", {}},
        {44, 2, "Word", "Pad", {{38, 39, "Word"}, {39, 40, "Pad"}}},
        {64, 0, "Word", "Pad", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textBands(c.height, c.mode, c.line1, c.line2), c.bands)
            << c.height << "/" << c.mode;
    }
}

} // namespace
} // namespace tarvo
