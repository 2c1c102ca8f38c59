#include "app/commands.hpp"
#include "app/controller.hpp"
#include "support/fake_window.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::ControllerFixture;

std::string header() {
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n";
}

// Three categories; "One" holds buttons in slots 1, 3 and 6.
std::string threeCategories() {
    return header() + "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nTEXT "
                      "Run\\nShell\r\nend\r\n"
                      "BUTTON 3 /bin/sh\r\nNAME Other\r\nend\r\nBUTTON 6 /bin/sh\r\nend\r\n"
                      "CATEGORY Two\r\nCATEGORY Three\r\n";
}

void collectIds(const std::vector<MenuItem>& items, std::vector<int>& ids) {
    for (const MenuItem& item : items) {
        if (item.id != 0) {
            ids.push_back(item.id);
        }
        collectIds(item.submenu, ids);
    }
}

TEST(Controller, EveryCommandOfTheMenusHasItsRow) {
    ControllerFixture f;
    f.start(threeCategories());
    std::vector<int> ids;
    for (const auto& menu : {mainMenu(), windowMenu(), trayMenu()}) {
        collectIds(menu, ids);
    }
    for (MenuList list : {MenuList::Configurations, MenuList::WindowCategories}) {
        collectIds(f.controller.listItems(list), ids);
    }
    ids.push_back(command::autoHidePicture);
    ids.push_back(command::lockPicture);
    EXPECT_GT(ids.size(), 25u);
    for (int id : ids) {
        EXPECT_TRUE(f.controller.knows(id)) << id;
    }
    EXPECT_FALSE(f.controller.knows(12345));
    EXPECT_FALSE(f.controller.enabled(12345, MenuPlace::MenuBar));
}

// The enabling and check marks of the commands, for a few states each.
TEST(Controller, EnablesAndChecksCommandsByTheState) {
    ControllerFixture f;
    f.dir.write("Work.cfg", header());
    f.dir.write("Dummy.htm", "<html></html>");
    f.start(threeCategories());
    AppState& state = f.state();
    state.model.setModified(false);

    const auto on = [&](int id) { return f.controller.enabled(id, MenuPlace::MenuBar); };
    struct Case {
        const char* state;
        int id;
        bool enabled;
    };
    const auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(on(c.id), c.enabled) << c.state << ": " << c.id;
        }
    };
    check({{"unchanged", command::configurationSave, false},
           {"two configurations", command::configurationDelete, true},
           {"no browser", command::webBrowser, false},
           {"no screen saver", command::startScreenSaver, false},
           {"no edit", command::viewStartMenuFolder, true},
           {"no edit", command::viewWindowsFolder, true},
           {"always", command::exit, true},
           {"an existing category", command::firstWindowMenuCategory + 2, true},
           {"a listed configuration", command::firstConfiguration + 1, true}});

    state.model.markModified();
    f.shell.programs[f.dir.file("Dummy.htm")] = "/usr/bin/browser";
    const LaunchButton* source = state.model.buttonAt(0, 0);
    f.controller.setPendingEdit({EditMode::Move, 0, source, 0});
    check({{"modified", command::configurationSave, true},
           {"a browser", command::webBrowser, true},
           {"edit pending", command::viewStartMenuFolder, false},
           {"edit pending", command::viewProgramsFolder, false},
           {"edit pending", command::viewWindowsFolder, false},
           {"edit pending", command::settings, true}});

    // A window switch changed since the last save enables Save too.
    state.model.setModified(false);
    state.settings.AutoHide = !state.savedAutoHide;
    EXPECT_TRUE(on(command::configurationSave));

    // The check marks: the current category and configuration only.
    f.controller.showCategory(1);
    EXPECT_EQ(f.controller.checked(command::firstWindowMenuCategory + 1), true);
    EXPECT_EQ(f.controller.checked(command::firstWindowMenuCategory), false);
    const std::vector<MenuItem> configurations = f.controller.listItems(MenuList::Configurations);
    ASSERT_EQ(configurations.size(), 2u);
    EXPECT_EQ(configurations[0].text, "&1 Buttons");
    EXPECT_EQ(f.controller.checked(configurations[0].id), true);
    EXPECT_EQ(f.controller.checked(configurations[1].id), false);
    EXPECT_EQ(f.controller.checked(command::exit), std::nullopt);
}

TEST(Controller, ADisabledCommandDoesNothing) {
    ControllerFixture f;
    f.start(threeCategories());
    ASSERT_FALSE(f.controller.enabled(command::configurationDelete, MenuPlace::MenuBar));
    f.controller.execute(command::configurationDelete);
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.ui.fileBoxes.empty());
    f.controller.execute(12345);
    f.controller.execute(command::exit);
    EXPECT_TRUE(f.window.closed);
}

// Loading shows its progress, category by category; then the caption of
// the category shown. Nothing is pushed twice, and a tick that changes
// nothing pushes nothing.
TEST(Controller, TheCaptionIsWorkedOutOncePerChange) {
    ControllerFixture f;
    f.start(threeCategories());
    EXPECT_EQ(f.window.captions,
              (std::vector<std::string>{
                  "TARVO     Loading  2 / 3 ...", "TARVO     Loading...",
                  " TARVO       Buttons: One       Friday, December 18, 2026  09:30 AM"}));
    f.window.captions.clear();
    f.controller.clockTicked();
    EXPECT_TRUE(f.window.captions.empty());
    f.clock.time.minute = 31;
    f.controller.clockTicked();
    EXPECT_EQ(f.window.captions,
              std::vector<std::string>{
                  " TARVO       Buttons: One       Friday, December 18, 2026  09:31 AM"});
    f.window.captions.clear();
    f.controller.navigationKey(NavigationKey::Down);
    EXPECT_EQ(f.window.captions,
              std::vector<std::string>{
                  " TARVO       Buttons: Two       Friday, December 18, 2026  09:31 AM"});
}

TEST(Controller, KeysStepThroughTheCategoriesRoundTheEnds) {
    ControllerFixture f;
    f.dir.write("Tarvo_Beep_High.wav", "RIFF");
    f.start(threeCategories());
    const LaunchModel& model = f.state().model;
    struct Case {
        NavigationKey key;
        int category;
    } cases[] = {{NavigationKey::Up, 2},     {NavigationKey::Down, 0}, {NavigationKey::PageDown, 1},
                 {NavigationKey::PageUp, 0}, {NavigationKey::Home, 0}, {NavigationKey::Escape, 0}};
    for (const Case& c : cases) {
        f.controller.navigationKey(c.key);
        EXPECT_EQ(model.currentCategoryIndex(), c.category);
    }
    EXPECT_EQ(f.player.played.size(), 4u);
    EXPECT_EQ(f.player.played.front(), f.dir.file("Tarvo_Beep_High.wav"));

    ControllerFixture single;
    single.start(header() + "BUTTONS\r\nCATEGORY Only\r\n");
    const int shown = single.window.categoriesShown;
    single.controller.navigationKey(NavigationKey::Down);
    EXPECT_EQ(single.window.categoriesShown, shown);
}

// The faces pushed for the category shown: icons, text, tips, and the
// source of a pending edit disabled in its own category only.
TEST(Controller, FacesFollowTheCategoryAndThePendingEdit) {
    ControllerFixture f;
    f.start(threeCategories());
    ASSERT_EQ(f.window.faces.size(), 100u);
    EXPECT_TRUE(f.window.faces[0].occupied);
    EXPECT_EQ(f.window.faces[0].line1, "Run");
    EXPECT_EQ(f.window.faces[0].line2, "Shell");
    EXPECT_EQ(f.window.faces[0].tip, "Shell");
    EXPECT_FALSE(f.window.faces[1].occupied);
    EXPECT_EQ(f.window.faces[1].tip, "Press to Create a Button Here");
    EXPECT_EQ(f.window.lastGrid.slotsInUse, 6);

    const LaunchButton* source = f.state().model.buttonAt(0, 2);
    f.controller.setPendingEdit({EditMode::Copy, 2, source, 0});
    EXPECT_FALSE(f.window.faces[2].enabled);
    EXPECT_EQ(f.window.faces[1].tip, "Copy \"Other\" Here");
    EXPECT_EQ(f.window.captions.back(),
              "(One) Click Where You Want the Button Copied (ESC to Cancel)");
    f.controller.showCategory(1);
    EXPECT_TRUE(f.window.faces[2].enabled);
    f.controller.showCategory(0);
    EXPECT_FALSE(f.window.faces[2].enabled);

    // Esc ends the edit: the source is enabled again and the caption comes back.
    f.controller.navigationKey(NavigationKey::Escape);
    EXPECT_FALSE(f.controller.pendingEdit().active());
    EXPECT_TRUE(f.window.faces[2].enabled);
    EXPECT_EQ(f.window.faces[1].tip, "Press to Create a Button Here");
    EXPECT_EQ(f.window.captions.back(),
              " TARVO       Buttons: One       Friday, December 18, 2026  09:30 AM");

    // Without popup texts there are no tips.
    f.state().settings.DisplayPopupText = false;
    f.controller.showCategory(-1);
    EXPECT_EQ(f.window.faces[0].tip, "");
}

// A click launches; a right click only names the slot the button commands
// act on (while no edit is pending).
TEST(Controller, ClicksLaunchAndRightClicksNameTheContextSlot) {
    ControllerFixture f;
    f.start(threeCategories());
    f.controller.slotRightClicked(2);
    EXPECT_EQ(f.controller.contextSlot(), 2);
    EXPECT_TRUE(f.shell.opened.empty());
    f.controller.slotClicked(2);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, "/bin/sh");
    f.controller.slotRightClicked(-1);
    EXPECT_EQ(f.controller.contextSlot(), -1);
}

// The push-pin and the lock flip their settings without marking the
// configuration modified, and show at once.
TEST(Controller, MenuBarPicturesFlipTheirSwitchesUnmarked) {
    ControllerFixture f;
    f.start(threeCategories());
    f.state().model.setModified(false);
    EXPECT_EQ(f.window.pictures,
              (std::vector<MenuBarPicture>{{219, MenuPicture::PinIn}, {232, MenuPicture::Locked}}));
    f.controller.execute(command::autoHidePicture);
    f.controller.execute(command::lockPicture);
    EXPECT_FALSE(f.state().settings.AutoHide);
    EXPECT_FALSE(f.state().settings.LockWindowPosition);
    EXPECT_FALSE(f.state().model.modified());
    EXPECT_TRUE(f.controller.enabled(command::configurationSave, MenuPlace::MenuBar));
    EXPECT_EQ(f.window.pictures, (std::vector<MenuBarPicture>{{219, MenuPicture::PinOut},
                                                              {232, MenuPicture::Unlocked}}));
}

// Auto-hide: losing the focus rolls the window up, coming back restores
// it; the program's own boxes and help windows, a hidden window and the
// switch turned off leave it as it is.
TEST(Controller, ActivationChangesRollTheWindowUpAndBack) {
    ControllerFixture f;
    f.start(threeCategories());
    AppState& state = f.state();
    const auto after = [&](bool active, bool visible) {
        f.window.rolls.clear();
        f.controller.activationChanged(active, visible);
        return f.window.rolls;
    };
    using Rolls = std::vector<std::string>;
    EXPECT_EQ(after(false, true), Rolls{"up"});
    EXPECT_EQ(after(true, true), Rolls{"restore"});
    EXPECT_EQ(after(false, false), Rolls{});

    state.modalDialogOpen = true;
    EXPECT_EQ(after(false, true), Rolls{});
    state.modalDialogOpen = false;

    // The mark of a help call is used by the next change only, and a box
    // open meanwhile leaves it for the change after the box.
    f.controller.skipNextActivation();
    state.modalDialogOpen = true;
    EXPECT_EQ(after(false, true), Rolls{});
    state.modalDialogOpen = false;
    EXPECT_EQ(after(false, true), Rolls{});
    EXPECT_EQ(after(false, true), Rolls{"up"});

    state.settings.AutoHide = false;
    EXPECT_EQ(after(false, true), Rolls{});
    EXPECT_EQ(after(true, true), Rolls{});
}

TEST(Controller, MenuCommandsReachTheirDialogsAndLists) {
    ControllerFixture f;
    f.dir.write("Work.cfg", header() + "BUTTONS\r\nCATEGORY Elsewhere\r\n");
    f.start(threeCategories());
    for (int id : {command::about, command::actionSounds, command::settings}) {
        f.controller.execute(id);
        EXPECT_FALSE(f.state().modalDialogOpen);
    }
    EXPECT_EQ(f.window.dialogs, (std::vector<std::string>{"about", "sounds", "layout"}));

    // The window menu's categories and the configurations list switch.
    f.controller.execute(command::firstWindowMenuCategory + 2);
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 2);
    f.controller.execute(command::firstConfiguration + 1);
    EXPECT_EQ(f.state().currentConfigurationName, "Work");
    EXPECT_EQ(f.state().model.category(0)->name, "Elsewhere");
}

} // namespace
} // namespace tarvo
