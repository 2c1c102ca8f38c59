// The tutorial's steps and the quick help: the form's rules, its rows, and
// both through the controller as the menus and the first start reach them.

#include "app/menus.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_command_context.hpp"
#include "support/fake_window.hpp"
#include "tutorial/quick_help.hpp"
#include "tutorial/tutorial_commands.hpp"
#include "tutorial/tutorial_form.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::ControllerFixture;
using test::FakeCommandContext;
using test::Fixture;
using test::rowOf;

// The steps walked forward and back: the title, the enabling of Previous
// and Next, and the lesson each shows; Next on the last step and Previous
// on the first change nothing.
TEST(TutorialForm, StepsTitlesAndEnablingAlongTheWalk) {
    Fixture f;
    TutorialForm form(f.state);
    form.open();
    struct Step {
        int step;
        const char* title;
        bool previous;
        bool next;
        const char* lesson;
    };
    const std::vector<Step> expected = {
        {1, " TARVO Tutorial -- Step 1 of 19", false, true,
         "Create a Button to Launch an Application"},
        {2, " TARVO Tutorial -- Step 2 of 19", true, true, "Go Ahead -- Use that Button!"},
        {8, " TARVO Tutorial -- Step 8 of 19", true, true,
         "Create Buttons from the Installed Applications"},
        {11, " TARVO Tutorial -- Step 11 of 19", true, true, "Move a Button"},
        {17, " TARVO Tutorial -- Step 17 of 19", true, true,
         "Put a Button in the \"Favorites\" Menu"},
        {18, " TARVO Tutorial -- Step 18 of 19", true, true, "How to Use the Tray Icon"},
        {19, " TARVO Tutorial -- Step 19 of 19", true, false,
         "There's More that You Can Do with TARVO"},
    };
    const auto check = [&](const Step& s, const char* way) {
        EXPECT_EQ(form.step(), s.step) << way;
        EXPECT_EQ(form.title(), s.title) << way;
        EXPECT_EQ(form.previousEnabled(), s.previous) << way << " " << s.step;
        EXPECT_EQ(form.nextEnabled(), s.next) << way << " " << s.step;
        EXPECT_EQ(form.lesson().title, s.lesson) << way << " " << s.step;
        EXPECT_EQ(&form.lesson(), &TutorialForm::lessons()[static_cast<std::size_t>(s.step - 1)]);
    };
    auto want = expected.begin();
    for (int step = 1;; form.next(), ++step) {
        if (want != expected.end() && want->step == step) {
            check(*want++, "forward");
        }
        if (step == TutorialForm::steps) {
            break;
        }
    }
    form.next();
    check(expected.back(), "Next on the last step");
    for (int step = TutorialForm::steps; step > 1; --step) {
        form.previous();
    }
    check(expected.front(), "back");
    form.previous();
    check(expected.front(), "Previous on the first step");

    // Opened again, it starts from the first step.
    form.next();
    form.next();
    form.close();
    form.open();
    check(expected.front(), "opened again");
}

// Every lesson has its title and its text, and the commands the texts name
// in quotes are the program's own, as its menus spell them (without the
// accelerator marks); the other quoted words are what the boxes and the
// file selection show.
TEST(TutorialForm, TheLessonsNameTheProgramsOwnCommands) {
    std::set<std::string> menuTexts;
    const auto collect = [&menuTexts](const std::vector<MenuItem>& items, auto& self) -> void {
        for (const MenuItem& item : items) {
            std::string text = item.text;
            std::erase(text, '&');
            menuTexts.insert(text);
            self(item.submenu, self);
        }
    };
    for (const auto& menu :
         {mainMenu(), trayMenu(), windowMenu(), buttonMenu(nullptr), emptySlotMenu()}) {
        collect(menu, collect);
    }
    const std::set<std::string> notCommands = {"Select Files for Buttons",
                                               ".desktop",
                                               "Open",
                                               "Next",
                                               "Applications and All Files",
                                               "All Files (*.*)",
                                               "Yes",
                                               "Create",
                                               "OK",
                                               "Cancel",
                                               "Favorites"};
    std::set<std::string> named;
    for (const TutorialLesson& lesson : TutorialForm::lessons()) {
        EXPECT_FALSE(lesson.title.empty());
        ASSERT_FALSE(lesson.action.empty()) << lesson.title;
        const std::string text(lesson.action);
        for (std::size_t open = text.find('"'); open != std::string::npos;) {
            const std::size_t close = text.find('"', open + 1);
            ASSERT_NE(close, std::string::npos) << lesson.title;
            const std::string quoted = text.substr(open + 1, close - open - 1);
            if (!notCommands.contains(quoted)) {
                EXPECT_TRUE(menuTexts.contains(quoted)) << lesson.title << ": " << quoted;
                named.insert(quoted);
            }
            open = text.find('"', close + 1);
        }
    }
    // The lessons' commands, among them the ones the tests above would
    // miss were the lessons to stop quoting them.
    for (const char* command :
         {"Add Folder...", "Add Internet Address...", "Delete", "Move", "Copy", "Popup Text",
          "Create...", "Add to Favorites", "Windows Folder...", "Help Topics...", "Exit"}) {
        EXPECT_TRUE(named.contains(command)) << command;
    }
}

// Open holds auto-hide off without touching the setting (a save meanwhile
// keeps the user's), close lets it go again, and a hold someone else had
// stays.
TEST(TutorialForm, OpenHoldsAutoHideAndCloseLetsItGo) {
    Fixture f;
    for (bool autoHide : {true, false}) {
        f.state.settings.AutoHide = autoHide;
        {
            TutorialForm form(f.state);
            form.open();
            EXPECT_TRUE(form.isOpen());
            EXPECT_TRUE(f.state.autoHideHeld);
            EXPECT_EQ(f.state.settings.AutoHide, autoHide);
            form.close();
            EXPECT_FALSE(form.isOpen());
            EXPECT_FALSE(f.state.autoHideHeld);
            EXPECT_EQ(f.state.settings.AutoHide, autoHide);
            form.open();
        }
        // Gone while open, it leaves nothing held.
        EXPECT_FALSE(f.state.autoHideHeld);
    }
    f.state.autoHideHeld = true;
    {
        TutorialForm form(f.state);
        form.open();
        form.close();
    }
    EXPECT_TRUE(f.state.autoHideHeld);
}

// The Tutorial row opens the one tutorial, brings the main window back from
// its strip and greys itself until the tutorial closes; run while open it
// shows the window again where the user was.
TEST(TutorialCommands, TheTutorialOpensOnceAndGreysItsCommandMeanwhile) {
    Fixture f;
    FakeCommandContext c(f);
    int shownMain = 0;
    const CommandRows rows = tutorialCommands(c, [&shownMain] { ++shownMain; });
    const CommandRow* row = rowOf(rows, command::tutorial);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->availableDuringLoad);
    TutorialForm* shown = nullptr;
    c.script<TutorialForm>([&](TutorialForm& form) { shown = &form; });
    for (MenuPlace place : {MenuPlace::MenuBar, MenuPlace::WindowMenu, MenuPlace::Tray}) {
        EXPECT_TRUE(row->enabled(place));
    }

    row->run();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isOpen());
    EXPECT_EQ(shown->step(), 1);
    EXPECT_EQ(shownMain, 1);
    EXPECT_TRUE(f.state.autoHideHeld);
    // Modeless: nothing is modal once the window is shown.
    EXPECT_FALSE(f.state.modalDialogOpen);
    for (MenuPlace place : {MenuPlace::MenuBar, MenuPlace::WindowMenu, MenuPlace::Tray}) {
        EXPECT_FALSE(row->enabled(place));
    }

    shown->next();
    TutorialForm* first = shown;
    row->run();
    EXPECT_EQ(shown, first);
    EXPECT_EQ(shown->step(), 2);
    EXPECT_EQ(shownMain, 1);

    shown->close();
    EXPECT_TRUE(row->enabled(MenuPlace::MenuBar));
    EXPECT_FALSE(f.state.autoHideHeld);
    EXPECT_EQ(c.calls, (std::vector<std::string>{"form tutorial", "form tutorial"}));
}

// Each Quick Help item shows its note, an information box with OK, through
// the controller, with the modal flag set while it is up.
TEST(TutorialCommands, TheQuickHelpNotesThroughTheController) {
    ControllerFixture f;
    f.start(test::threeCategories());
    struct Case {
        int id;
        std::string_view caption;
        std::string_view begins;
        std::string_view ends;
    } cases[] = {
        {command::quickHelpConfigurations, "TARVO CONFIGURATIONS",
         "A \"configuration\" is a set of data ", "\"Configurations\" menu."},
        {command::quickHelpButtons, "BRIEF INSTRUCTIONS for CREATING BUTTONS", "Drag-and-Drop\r\n",
         "for that button."},
        {command::quickHelpCategories, "HOW to DISPLAY and CHANGE CATEGORIES",
         "TARVO's buttons are grouped into \"categories\".", "in the menu bar."},
        {command::quickHelpTrayIcon, "HOW to USE the TRAY ICON",
         "The TARVO icon appears in the \"tray\"", "exiting the program."},
    };
    for (const Case& c : cases) {
        f.ui.shown.clear();
        f.controller.execute(c.id);
        ASSERT_EQ(f.ui.shown.size(), 1u) << c.id;
        const Message& box = f.ui.shown[0].message;
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_TRUE(box.text.starts_with(c.begins)) << box.text;
        EXPECT_TRUE(box.text.ends_with(c.ends)) << box.text;
        EXPECT_EQ(box.icon, MessageIcon::Information);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    }
    // One paragraph for each way of making buttons, headed by its menu path.
    const std::string buttons(quickHelp::buttonsText);
    for (const char* heading :
         {"Drag-and-Drop\r\n", "Setup->Buttons->View Apps In->Start Menu Folder\r\n",
          "Setup->Buttons->View Apps In->Start Menu/Programs Folder\r\n",
          "Setup->Buttons->View Apps In->Windows Folder\r\n",
          "Setup->Buttons->Add Application or Document\r\n", "Setup->Buttons->Add Folder\r\n",
          "Setup->Buttons->Add Internet Address...\r\n"}) {
        EXPECT_NE(buttons.find(heading), std::string::npos) << heading;
    }
    EXPECT_TRUE(f.window.dialogs.empty());
}

// Through the controller: the tutorial's window comes up beside the main
// one, which does not roll up while it is open (but still comes back when
// activated) and rolls up again once it has closed; the command is greyed
// meanwhile, in the menu bar and in its copies, and its key does nothing.
TEST(TutorialCommands, AutoHideWaitsWhileTheTutorialIsOpen) {
    ControllerFixture f;
    f.start(test::threeCategories());
    AppState& state = f.state();
    ASSERT_TRUE(state.settings.AutoHide);
    TutorialForm* tutorial = nullptr;
    f.window.script<TutorialForm>([&](TutorialForm& form) { tutorial = &form; });
    const auto after = [&](bool active) {
        f.window.rolls.clear();
        f.controller.activationChanged(active, true);
        return f.window.rolls;
    };
    using Rolls = std::vector<std::string>;
    EXPECT_EQ(after(false), Rolls{"up"});

    // Chosen from the tray's menu while rolled up, it brings the window back.
    f.window.rolls.clear();
    f.controller.execute(command::tutorial);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(f.window.dialogs, std::vector<std::string>{"tutorial"});
    EXPECT_EQ(f.window.rolls, Rolls{"restore"});
    EXPECT_EQ(after(false), Rolls{});
    EXPECT_EQ(after(true), Rolls{"restore"});
    for (MenuPlace place : {MenuPlace::MenuBar, MenuPlace::WindowMenu, MenuPlace::Tray}) {
        EXPECT_FALSE(f.controller.enabled(command::tutorial, place));
    }
    f.controller.execute(command::tutorial);
    EXPECT_EQ(f.window.dialogs.size(), 1u);

    // A save meanwhile keeps the user's switch.
    state.model.markModified();
    f.controller.execute(command::configurationSave);
    EXPECT_NE(test::readFile(f.dir.file("Buttons.cfg")).find("\r\nAutoHide 1\r\n"),
              std::string::npos);
    EXPECT_TRUE(state.settings.AutoHide);

    tutorial->close();
    EXPECT_TRUE(f.controller.enabled(command::tutorial, MenuPlace::MenuBar));
    EXPECT_EQ(after(false), Rolls{"up"});
}

// A first start: Yes to "Use TARVO Tutorial?" opens the tutorial at its
// first step; No opens nothing.
TEST(TutorialCommands, TheFirstUseQuestionsYesOpensTheTutorial) {
    for (MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
        ControllerFixture f;
        f.profile.ints["TarvoFirstUse"] = 1;
        f.ui.answer = answer;
        int step = 0;
        f.window.script<TutorialForm>([&](TutorialForm& form) { step = form.step(); });
        f.start(test::threeCategories());
        ASSERT_FALSE(f.ui.shown.empty());
        EXPECT_EQ(f.ui.shown.back().message.caption, "Use TARVO Tutorial?");
        if (answer == MessageResult::Yes) {
            EXPECT_EQ(f.window.dialogs, std::vector<std::string>{"tutorial"});
            EXPECT_EQ(step, 1);
            EXPECT_TRUE(f.state().autoHideHeld);
            EXPECT_FALSE(f.controller.enabled(command::tutorial, MenuPlace::MenuBar));
        } else {
            EXPECT_TRUE(f.window.dialogs.empty());
            EXPECT_FALSE(f.state().autoHideHeld);
        }
    }
}

} // namespace
} // namespace tarvo
