#include "app/app_commands.hpp"
#include "app/configuration_commands.hpp"
#include "app/controller.hpp"
#include "app/start_load.hpp"
#include "backup/file_backup_form.hpp"
#include "categories/category_rows.hpp"
#include "edit/edit_commands.hpp"
#include "edit/undo.hpp"
#include "options/option_commands.hpp"
#include "options/options_sheet.hpp"
#include "schedule/schedule_commands.hpp"
#include "schedule/schedule_list_form.hpp"
#include "starter/starter_commands.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_command_context.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"
#include "tutorial/tutorial_commands.hpp"
#include "view/launch_commands.hpp"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using test::ControllerFixture;

std::string header() {
    return test::configurationHeader();
}

using test::threeCategories;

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
    for (const auto& menu :
         {mainMenu(), windowMenu(), trayMenu(), buttonMenu(nullptr), emptySlotMenu()}) {
        collectIds(menu, ids);
    }
    for (MenuList list :
         {MenuList::Configurations, MenuList::Categories, MenuList::WindowCategories}) {
        collectIds(f.controller.listItems(list), ids);
    }
    for (int id : {command::autoHidePicture, command::lockPicture, command::homePicture,
                   command::removableMediumPicture, command::alarmsPicture,
                   command::schedulePicture, command::screenSaverPicture,
                   command::previousCategoryPicture, command::nextCategoryPicture}) {
        ids.push_back(id);
    }
    EXPECT_GT(ids.size(), 25u);
    for (int id : ids) {
        EXPECT_TRUE(f.controller.knows(id)) << id;
    }
    EXPECT_FALSE(f.controller.knows(12345));
    EXPECT_FALSE(f.controller.enabled(12345, MenuPlace::MenuBar));
}

// The features' rows, joined, name each command once: a second row for an
// identifier would never run.
TEST(Controller, EveryFeatureRowHasAnIdentifierOfItsOwn) {
    ControllerFixture f;
    test::Fixture g;
    test::FakeCommandContext c(g);
    AppController& a = f.controller;
    CommandRows rows = appCommands(c, nullptr);
    rows += configurationCommands(c, a.configurations());
    rows += launchCommands(c, a.launcher());
    rows += optionsSheetCommands(c, {});
    rows += optionCommands(c);
    rows += editCommands(c, a.edits(), a.adding(), a.launcher());
    rows += categoryRows(c, a.categories(), a.favorites(), a.launcher(), [] { return true; });
    rows += scheduleCommands(c, a.minuteWork(), a.edits());
    rows += starterCommands(c);
    rows += tutorialCommands(c, [] {});
    std::vector<int> ids;
    for (const CommandRow& row : rows.commands) {
        EXPECT_TRUE(row.run) << row.id;
        ids.push_back(row.id);
    }
    EXPECT_GT(ids.size(), 75u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    for (int id : ids) {
        EXPECT_TRUE(a.knows(id)) << id;
    }
    EXPECT_EQ(rows.ranges.size(), 4u);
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
           {"no edit", command::emailUtility, true},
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
           {"edit pending", command::emailUtility, false},
           {"edit pending", command::settings, true}});
    // Its key launches nothing then, and says nothing.
    const std::size_t opened = f.shell.opened.size();
    const std::size_t shown = f.ui.shown.size();
    f.controller.execute(command::emailUtility);
    EXPECT_EQ(f.shell.opened.size(), opened);
    EXPECT_EQ(f.ui.shown.size(), shown);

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
                  "TARVO     Loading  2 / 3 ...",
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

// A load lays out and paints the grid once, for the category it shows; the
// other categories it reads change only the caption. So does a switch to
// another configuration.
TEST(Controller, ALoadShowsAndPaintsTheGridOnce) {
    ControllerFixture f;
    f.dir.write("Other.cfg", header() +
                                 "BUTTONS\r\nCATEGORY A\r\nCATEGORY B\r\nBUTTON 2 /bin/sh\r\n"
                                 "end\r\nCATEGORY C\r\nCATEGORY D\r\n"
                                 "SETTINGS\r\nCategoryOnEntry B\r\n");
    f.start(threeCategories());
    EXPECT_EQ(f.window.categoriesShown, 1);
    EXPECT_EQ(f.window.paints, 1);
    ASSERT_EQ(f.window.faces.size(), std::size_t{SLOTS_PER_CATEGORY});
    EXPECT_EQ(f.window.faces[0].line1, "Run");

    f.window.categoriesShown = 0;
    f.window.paints = 0;
    f.window.captions.clear();
    f.controller.execute(command::firstConfiguration + 1);
    ASSERT_EQ(f.state().currentConfigurationName, "Other");
    EXPECT_EQ(f.window.categoriesShown, 1);
    EXPECT_EQ(f.window.paints, 1);
    EXPECT_FALSE(f.window.faces[0].occupied);
    EXPECT_TRUE(f.window.faces[1].occupied);
    // The switch's load reads the other categories within the one event:
    // no count of them is pushed, only the caption as the grid is shown
    // and the one at the end.
    EXPECT_EQ(f.window.captions,
              (std::vector<std::string>{
                  "TARVO     Loading  2 / 4 ...",
                  " TARVO       Other: B       Friday, December 18, 2026  09:30 AM"}));
}

// Every way to another configuration shows every slot of its first
// category: a new one its empty grid, a load and a switch their buttons.
TEST(Controller, CreateLoadAndSwitchShowEverySlotOfTheirCategory) {
    ControllerFixture f;
    f.dir.write("Other.cfg", header() + "BUTTONS\r\nCATEGORY A\r\nBUTTON 5 /bin/sh\r\nend\r\n");
    f.start(threeCategories());
    const auto occupied = [&f] {
        std::vector<int> slots;
        for (std::size_t slot = 0; slot < f.window.faces.size(); ++slot) {
            if (f.window.faces[slot].occupied) {
                slots.push_back(static_cast<int>(slot));
            }
        }
        return slots;
    };
    ASSERT_EQ(occupied(), (std::vector<int>{0, 2, 5}));

    // Create "Work", with the current settings and without the starter set.
    f.ui.files.push_back(f.dir.file("Work.cfg"));
    f.ui.answers = {MessageResult::Yes, MessageResult::No};
    f.window.categoriesShown = 0;
    f.controller.execute(command::configurationCreate);
    ASSERT_EQ(f.state().currentConfigurationName, "Work");
    EXPECT_EQ(f.window.categoriesShown, 1);
    ASSERT_EQ(f.window.faces.size(), std::size_t{SLOTS_PER_CATEGORY});
    EXPECT_EQ(occupied(), std::vector<int>{});

    // Configurations > Load... of Other, then the switch back to Buttons.
    f.ui.files.push_back(f.dir.file("Other.cfg"));
    f.controller.execute(command::configurationLoad);
    ASSERT_EQ(f.state().currentConfigurationName, "Other");
    EXPECT_EQ(f.window.categoriesShown, 2);
    EXPECT_EQ(occupied(), std::vector<int>{4});
    f.controller.execute(command::firstConfiguration);
    ASSERT_EQ(f.state().currentConfigurationName, "Buttons");
    EXPECT_EQ(f.window.categoriesShown, 3);
    EXPECT_EQ(occupied(), (std::vector<int>{0, 2, 5}));
}

// Three categories, the start-up one the second, with a favorite and an
// alarm at 9:31.
std::string startedOnTwo() {
    return header() + "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 /bin/sh\r\nend\r\n"
                      "CATEGORY Two\r\nBUTTON 1 /bin/sh\r\nTEXT Twos\r\nend\r\n"
                      "CATEGORY Three\r\nBUTTON 2 /bin/sh\r\nend\r\nBUTTON 3 /bin/sh\r\nend\r\n"
                      "FAVORITES\r\nITEM /bin/sh\r\nNAME Fav\r\nend\r\n"
                      "ALARMS\r\nALARM Tea\r\nSCHEDULE Daily 9 31 am\r\n"
                      "SETTINGS\r\nCategoryOnEntry Two\r\n";
}

void beginStart(ControllerFixture& f, const std::string& configuration) {
    f.dir.write("Buttons.cfg", configuration);
    f.controller.begin();
    f.controller.windowsMade();
    f.controller.firstDisplay();
}

// The windows are told once that the start has settled: after the last
// category, the favorites and the alarms are read and the caption names the
// category shown, and after the boxes that follow the load.
TEST(Controller, TheStartSettlesOnceAfterTheLoadAndItsBoxes) {
    ControllerFixture f;
    // A first use, asked about the tutorial at the load's end.
    f.profile.ints.erase("TarvoFirstUse");
    std::vector<std::string> seen;
    f.window.onSettled = [&] {
        seen.push_back(f.controller.loading() ? "loading" : "loaded");
        seen.push_back(f.state().favorites.hasEntries() ? "favorites" : "no favorites");
        seen.push_back(std::to_string(f.state().alarms.count()) + " alarm");
        seen.push_back(f.window.captions.back());
        seen.push_back(std::to_string(f.ui.shown.size()) + " asked");
    };
    beginStart(f, startedOnTwo());
    while (f.window.runPosted()) {
        EXPECT_EQ(f.window.settled, f.controller.loading() ? 0 : 1);
    }
    EXPECT_EQ(f.window.settled, 1);
    ASSERT_EQ(seen.size(), 5U);
    EXPECT_EQ(seen[0], "loaded");
    EXPECT_EQ(seen[1], "favorites");
    EXPECT_EQ(seen[2], "1 alarm");
    EXPECT_EQ(seen[3].find("Loading"), std::string::npos) << seen[3];
    EXPECT_EQ(seen[4], std::to_string(f.ui.shown.size()) + " asked");
    EXPECT_FALSE(f.ui.shown.empty());
    // A later load (a switch) is no start.
    f.controller.execute(command::configurationCreate);
    EXPECT_EQ(f.window.settled, 1);
}

// The start shows its start-up category at once and reads the rest from the
// event loop, a category at a time; until the end the commands that need
// the whole model are disabled, the favorites greyed and the sounds not yet
// made ready.
TEST(Controller, TheStartShowsItsCategoryFirstAndReadsTheRestFromTheEventLoop) {
    ControllerFixture f;
    beginStart(f, startedOnTwo());
    const AppState& state = f.state();
    ASSERT_TRUE(f.controller.loading());
    EXPECT_EQ(state.model.currentCategoryIndex(), 1);
    EXPECT_EQ(f.window.categoriesShown, 1);
    EXPECT_EQ(f.window.faces[0].line1, "Twos");
    EXPECT_EQ(state.model.totalButtonCount(), 1);
    EXPECT_FALSE(state.favorites.hasEntries());
    EXPECT_EQ(state.alarms.count(), 0);
    EXPECT_EQ(f.window.captions.back(), "TARVO     Loading  2 / 3 ...");
    f.controller.firstPainted();
    EXPECT_EQ(f.player.prepared, 0);
    const int wholeModel[] = {command::configurationSaveAs, command::configurationCreate,
                              command::organizeFavorites,   command::categoryOrganize,
                              command::categoryCreate,      command::alarms,
                              command::addApplication,      command::autoHidePicture};
    const int free[] = {command::exit, command::helpTopics, command::about};
    const auto enabled = [&f](int id) { return f.controller.enabled(id, MenuPlace::MenuBar); };
    for (int id : wholeModel) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    for (int id : free) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    EXPECT_FALSE(f.controller.popupEnabled("&Favorites", MenuPlace::MenuBar));
    EXPECT_FALSE(f.controller.popupEnabled("Favorites", MenuPlace::WindowMenu));
    EXPECT_TRUE(f.controller.popupEnabled("&Setup", MenuPlace::MenuBar));
    ASSERT_EQ(f.window.popups.size(), mainMenuTitles.size());
    EXPECT_FALSE(f.window.popups[4].enabled);

    // A turn of the loop reads several categories: these two, and the rest
    // of the file with them, in one turn.
    ASSERT_EQ(f.window.continuations, 1);
    EXPECT_TRUE(f.controller.loading());
    f.window.captions.clear();
    ASSERT_TRUE(f.window.runPosted());
    EXPECT_EQ(state.model.totalButtonCount(), 4);
    EXPECT_FALSE(f.controller.loading());
    EXPECT_EQ(f.player.prepared, 1);
    EXPECT_EQ(f.window.continuations, 1);
    // The caption reaches the window once, the category's, right as the
    // load ends; no count of categories read pushed on the way.
    EXPECT_EQ(f.window.captions,
              std::vector<std::string>{
                  " TARVO       Buttons: Two       Friday, December 18, 2026  09:30 AM"});
    EXPECT_TRUE(state.favorites.hasEntries());
    EXPECT_EQ(state.alarms.count(), 1);
    for (int id : wholeModel) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    EXPECT_TRUE(f.window.popups[4].enabled);
    EXPECT_FALSE(state.model.modified());
    // Shown and painted once, at the start.
    EXPECT_EQ(f.window.categoriesShown, 1);
    EXPECT_EQ(f.window.paints, 1);
    EXPECT_EQ(f.window.captions.back(),
              " TARVO       Buttons: Two       Friday, December 18, 2026  09:30 AM");

    // A grid first painted after the load makes the sounds ready at once.
    ControllerFixture later;
    later.start(startedOnTwo());
    EXPECT_EQ(later.player.prepared, 0);
    later.controller.firstPainted();
    EXPECT_EQ(later.player.prepared, 1);
}

// A long file takes a few turns, each of several categories; the caption
// counts the categories read once a turn, as the window can show it.
TEST(Controller, TheStartReadsSeveralCategoriesATurn) {
    ControllerFixture f;
    const int categories = 2 * StartLoad::categoriesPerTurn + 3;
    std::string text = header() + "BUTTONS\r\n";
    for (int c = 0; c < categories; ++c) {
        text += "CATEGORY C" + std::to_string(c) + "\r\nBUTTON 1 /bin/sh\r\nend\r\n";
    }
    beginStart(f, text);
    EXPECT_EQ(f.window.captions, (std::vector<std::string>{"TARVO     Loading  2 / " +
                                                           std::to_string(categories) + " ..."}));
    f.window.captions.clear();
    std::vector<int> buttons;
    while (f.controller.loading()) {
        ASSERT_TRUE(f.window.runPosted());
        buttons.push_back(f.state().model.totalButtonCount());
    }
    const int perTurn = StartLoad::categoriesPerTurn;
    EXPECT_EQ(buttons, (std::vector<int>{1 + perTurn, 1 + 2 * perTurn, categories}));
    EXPECT_EQ(f.window.captions,
              (std::vector<std::string>{
                  "TARVO     Loading  " + std::to_string(2 + perTurn) + " / " +
                      std::to_string(categories) + " ...",
                  "TARVO     Loading  " + std::to_string(2 + 2 * perTurn) + " / " +
                      std::to_string(categories) + " ...",
                  " TARVO       Buttons: C0       Friday, December 18, 2026  09:30 AM"}));
}

// What the user does while the start's load goes on waits for its end: the
// load is finished first, so a launch, a key, a command, the clock and a
// close all meet the whole model, and what they change stays changed.
TEST(Controller, WhatComesDuringTheStartsLoadFinishesItFirst) {
    {
        ControllerFixture f;
        beginStart(f, startedOnTwo());
        f.controller.slotClicked(0);
        EXPECT_FALSE(f.controller.loading());
        ASSERT_EQ(f.shell.opened.size(), 1u);
        EXPECT_EQ(f.state().model.buttonAt(1, 0)->launchCount(), 1);
        EXPECT_TRUE(f.state().model.modified());
        // The close saves the whole configuration, the launch counted.
        f.controller.execute(command::exit);
        EXPECT_TRUE(f.window.closed);
        ASSERT_TRUE(f.controller.closing());
        const std::string saved = test::readFile(f.dir.file("Buttons.cfg"));
        for (const char* part : {"CATEGORY One", "CATEGORY Three", "BUTTON 3 /bin/sh", "USAGE 1",
                                 "ITEM /bin/sh", "ALARM Tea"}) {
            EXPECT_NE(saved.find(part), std::string::npos) << part;
        }
    }
    {
        ControllerFixture f;
        beginStart(f, startedOnTwo());
        f.controller.navigationKey(NavigationKey::Down);
        EXPECT_FALSE(f.controller.loading());
        EXPECT_EQ(f.state().model.currentCategoryIndex(), 2);
        EXPECT_TRUE(f.window.faces[1].occupied);
    }
    {
        ControllerFixture f;
        beginStart(f, startedOnTwo());
        int listed = -1;
        f.window.script<OrganizeFavoritesForm>([&listed](OrganizeFavoritesForm& form) {
            listed = static_cast<int>(form.lines().size());
        });
        f.controller.execute(command::organizeFavorites);
        EXPECT_EQ(listed, 1);
    }
    {
        ControllerFixture f;
        beginStart(f, startedOnTwo());
        f.clock.time.minute = 31;
        f.controller.clockTicked();
        EXPECT_FALSE(f.controller.loading());
        EXPECT_EQ(f.window.alarmsRaised, std::vector<std::string>{"Tea"});
    }
    {
        // Closed before the load ends, nothing changed: nothing to save, and
        // the file is left whole.
        ControllerFixture f;
        beginStart(f, startedOnTwo());
        ASSERT_TRUE(f.controller.closing());
        EXPECT_FALSE(f.controller.loading());
        EXPECT_EQ(test::readFile(f.dir.file("Buttons.cfg")), startedOnTwo());
    }
}

// Asked to end from outside, the program closes as Exit closes it, from
// the event loop, once nothing is under way: not in the midst of the
// start's load, nor inside a dialog an event opened, and without anyone
// having to look again and again whether it is free yet.
TEST(Controller, AnEndAskedForFromOutsideWaitsUntilNothingIsUnderWay) {
    {
        // Idle: on the next turn of the loop, not within the request.
        ControllerFixture f;
        f.start(startedOnTwo());
        int ended = 0;
        f.controller.endWhenFree([&ended] { ++ended; });
        EXPECT_FALSE(f.window.closed);
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(f.window.runPosted());
        EXPECT_TRUE(f.window.closed);
        EXPECT_EQ(ended, 1);
        EXPECT_FALSE(f.window.runPosted());
    }
    {
        // During the start's load: its steps go on, and the end follows its end.
        ControllerFixture f;
        beginStart(f, startedOnTwo());
        int ended = 0;
        f.controller.endWhenFree([&ended] { ++ended; });
        while (f.controller.loading()) {
            EXPECT_FALSE(f.window.closed);
            ASSERT_TRUE(f.window.runPosted());
        }
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(f.window.runPosted());
        EXPECT_TRUE(f.window.closed);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(test::readFile(f.dir.file("Buttons.cfg")), startedOnTwo());
    }
    {
        // Inside a dialog: once the command that opened it is over.
        ControllerFixture f;
        f.start(startedOnTwo());
        int ended = 0;
        bool closedInside = true;
        f.window.script<OrganizeFavoritesForm>([&](OrganizeFavoritesForm&) {
            f.controller.endWhenFree([&ended] { ++ended; });
            EXPECT_FALSE(f.window.runPosted());
            closedInside = f.window.closed;
        });
        f.controller.execute(command::organizeFavorites);
        EXPECT_FALSE(closedInside);
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(f.window.runPosted());
        EXPECT_TRUE(f.window.closed);
        EXPECT_EQ(ended, 1);
    }
}

// The main window reports its placement; the controller applies the
// placement rules and keeps the settings. The window placing itself by
// them changes nothing; the user's move and size are changes, except a
// locked window's move, which goes back.
TEST(Controller, TheWindowsPlacementIsKeptByThePlacementRules) {
    ControllerFixture f;
    f.start(threeCategories());
    AppSettings& s = f.state().settings;
    s.LockWindowPosition = false;
    s.WindowWidthToScreen = true;
    s.CenterWindowHorizontally = true;

    f.controller.windowDocked(3, 40);
    EXPECT_EQ(s.SpecialWindowLayout, 3);
    EXPECT_EQ(s.FrameX, 40);
    EXPECT_EQ(s.LayoutColType, 3);
    PlacementFound found;
    found.frameW = 1200;
    f.controller.windowPlacementFound(found);
    EXPECT_EQ(s.FrameW, 1200);
    EXPECT_FALSE(f.state().model.modified());

    MoveResult moved = f.controller.windowMovedByUser({70, 500, 600, 200});
    EXPECT_TRUE(moved.redock);
    EXPECT_FALSE(moved.moveBack.has_value());
    EXPECT_EQ(s.FrameX, 70);
    EXPECT_FALSE(s.CenterWindowHorizontally);
    EXPECT_TRUE(f.state().model.modified());

    f.state().model.setModified(false);
    f.controller.windowSizedByUser(900, 120);
    EXPECT_FALSE(s.WindowWidthToScreen);
    EXPECT_EQ(s.FrameW, 900);
    EXPECT_TRUE(f.state().model.modified());

    f.state().model.setModified(false);
    s.LockWindowPosition = true;
    moved = f.controller.windowMovedByUser({300, 400, 600, 200});
    EXPECT_EQ(moved.moveBack, (WindowRect{70, s.FrameY, 600, 200}));
    EXPECT_EQ(s.FrameX, 70);
    EXPECT_FALSE(f.state().model.modified());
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
    single.ui.answers = {MessageResult::No}; // no starter categories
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
    EXPECT_EQ(f.shell.opened[0].target, test::shellProgram);
    f.controller.slotRightClicked(-1);
    EXPECT_EQ(f.controller.contextSlot(), -1);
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
    EXPECT_EQ(f.window.dialogs, (std::vector<std::string>{"about", "sounds", "options"}));

    // The window menu's categories and the configurations list switch.
    f.controller.execute(command::firstWindowMenuCategory + 2);
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 2);
    f.controller.execute(command::firstConfiguration + 1);
    EXPECT_EQ(f.state().currentConfigurationName, "Work");
    EXPECT_EQ(f.state().model.category(0)->name, "Elsewhere");
}

// A file dropped on the rolled-up window with backups on opens the backup
// dialog on it, to close when done; with backups off it does nothing.
TEST(Controller, ADropOnTheRolledUpWindowBacksTheFileUp) {
    for (const bool enabled : {true, false}) {
        ControllerFixture f;
        f.start(threeCategories());
        f.state().settings.FileBackupEnabled = enabled;
        const std::string file = f.dir.write("notes.txt", "x");
        std::vector<std::pair<std::string, bool>> opened;
        f.window.script<FileBackupForm>([&](FileBackupForm& form) {
            opened.emplace_back(form.startPath(), form.closeWhenDone());
        });
        f.controller.fileDropped(file, -1, true);
        using Opened = std::vector<std::pair<std::string, bool>>;
        const Opened expected = enabled ? Opened{{file, true}} : Opened{};
        EXPECT_EQ(opened, expected) << enabled;
        EXPECT_EQ(f.state().model.buttonCount(-1), 3) << enabled;
    }
}

// The Move command on a right-clicked button, then a click elsewhere: the
// button moves, the grid and caption follow, the change can be undone.
TEST(Controller, TwoClicksMoveAButton) {
    ControllerFixture f;
    f.start(threeCategories());
    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonMove);
    EXPECT_TRUE(f.controller.pendingEdit().sourceChosen());
    EXPECT_FALSE(f.window.faces[0].enabled);
    EXPECT_EQ(f.window.captions.back(),
              "(One) Click Where You Want the Button Moved (ESC to Cancel)");
    EXPECT_EQ(f.window.focused, std::vector<int>{1});

    f.controller.slotClicked(3);
    const LaunchModel& model = f.state().model;
    EXPECT_TRUE(model.isSlotEmpty(0, 0));
    ASSERT_FALSE(model.isSlotEmpty(0, 3));
    EXPECT_EQ(model.buttonAt(0, 3)->popupText(), "Shell");
    EXPECT_FALSE(f.controller.pendingEdit().active());
    EXPECT_FALSE(f.window.faces[0].occupied);
    EXPECT_TRUE(f.window.faces[3].occupied);
    EXPECT_EQ(f.window.faces[3].line1, "Run");
    EXPECT_EQ(f.window.captions.back(),
              " TARVO       Buttons: One       Friday, December 18, 2026  09:30 AM");
    EXPECT_TRUE(f.shell.opened.empty()) << "an edit's click never launches";
    ASSERT_EQ(f.state().undoLog.size(), 1);
    EXPECT_EQ(f.state().undoLog.newest()->description, "Move Button");
}

// While an edit is pending, releasing the right button over a slot is the
// edit's click.
TEST(Controller, ARightClickWhilePendingCompletesTheEdit) {
    ControllerFixture f;
    f.start(threeCategories());
    f.controller.slotRightClicked(2);
    f.controller.execute(command::buttonCopy);
    f.controller.slotRightClicked(7);
    EXPECT_EQ(f.controller.contextSlot(), 7);
    EXPECT_FALSE(f.controller.pendingEdit().active());
    ASSERT_FALSE(f.state().model.isSlotEmpty(0, 7));
    EXPECT_EQ(f.state().model.buttonAt(0, 7)->popupText(), "Other");
    EXPECT_TRUE(f.window.faces[7].occupied);
    EXPECT_EQ(f.state().undoLog.newest()->description, "Copy Button");
}

TEST(Controller, EscCancelsAPendingEditAndTheNextClickLaunches) {
    ControllerFixture f;
    f.start(threeCategories());
    f.controller.slotRightClicked(2);
    f.controller.execute(command::buttonMove);
    f.controller.navigationKey(NavigationKey::Escape);
    EXPECT_FALSE(f.controller.pendingEdit().active());
    EXPECT_TRUE(f.window.faces[2].enabled);
    EXPECT_TRUE(f.state().undoLog.empty());
    f.controller.slotClicked(2);
    EXPECT_EQ(f.shell.opened.size(), 1u);
}

// A load ends a pending edit: the buttons it named are gone. The undo log
// starts afresh with each configuration.
TEST(Controller, ALoadEndsThePendingEditAndEmptiesTheUndoLog) {
    ControllerFixture f;
    f.dir.write("Work.cfg", header() + "BUTTONS\r\nCATEGORY Elsewhere\r\n");
    f.start(threeCategories());
    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonShiftRight);
    EXPECT_EQ(f.state().undoLog.size(), 1);
    f.controller.slotRightClicked(1);
    f.controller.execute(command::buttonMove);
    ASSERT_TRUE(f.controller.pendingEdit().active());
    f.controller.execute(command::firstConfiguration + 1);
    EXPECT_EQ(f.state().currentConfigurationName, "Work");
    EXPECT_FALSE(f.controller.pendingEdit().active());
    EXPECT_TRUE(f.state().undoLog.empty());
    EXPECT_TRUE(undoRecording(f.state()));
}

// A right-button release opens the slot's menu, made for that slot each
// time; while an edit is pending it is the edit's click and no menu opens.
TEST(Controller, ARightClickShowsTheMenuOfItsSlot) {
    ControllerFixture f;
    f.start(threeCategories());
    f.state().model.buttonAt(0, 2)->setSchedule(std::make_unique<LaunchSchedule>());
    f.controller.slotRightClicked(0);
    f.controller.slotRightClicked(2);
    f.controller.slotRightClicked(1);
    f.controller.slotRightClicked(-1);
    ASSERT_EQ(f.window.slotMenus.size(), 3u) << "no menu over no button";
    EXPECT_EQ(f.window.slotMenus[0], buttonMenu(f.state().model.buttonAt(0, 0)));
    EXPECT_NE(f.window.slotMenus[1], f.window.slotMenus[0]) << "the scheduled button's texts";
    EXPECT_EQ(f.window.slotMenus[1], buttonMenu(f.state().model.buttonAt(0, 2)));
    EXPECT_EQ(f.window.slotMenus[2], emptySlotMenu());

    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonMove);
    f.controller.slotRightClicked(7);
    EXPECT_EQ(f.window.slotMenus.size(), 4u);
    EXPECT_FALSE(f.state().model.isSlotEmpty(0, 7));
}

// Fills the current category's empty slots until it holds `count` buttons.
void fillTo(LaunchModel& model, int count) {
    for (int slot = 0; slot < SLOTS_PER_CATEGORY && model.buttonCount(-1) < count; ++slot) {
        if (model.isSlotEmpty(-1, slot)) {
            model.placeButton(-1, slot, std::make_unique<LaunchButton>());
        }
    }
}

// The Setup, Configurations and Help rows, state by state, in the menu bar
// and in the window and tray menus' copy, which has rules of its own for
// the configuration commands.
TEST(Controller, EnablesTheMenuBarAndItsCopyByTheState) {
    ControllerFixture f;
    f.dir.write("Work.cfg", header() + "BUTTONS\r\nCATEGORY Elsewhere\r\n");
    f.start(threeCategories());
    AppState& state = f.state();
    state.model.setModified(false);

    struct Row {
        int id;
        bool bar;
        bool copy;
    };
    const auto check = [&](const char* what, std::initializer_list<Row> rows) {
        for (const Row& r : rows) {
            EXPECT_EQ(f.controller.enabled(r.id, MenuPlace::MenuBar), r.bar)
                << what << ", menu bar: " << r.id;
            for (MenuPlace copy : {MenuPlace::WindowMenu, MenuPlace::Tray}) {
                EXPECT_EQ(f.controller.enabled(r.id, copy), r.copy) << what << ", copy: " << r.id;
            }
        }
    };
    using namespace command;
    check("at rest", {{addMyComputer, true, true},
                      {addStartUpFolder, true, true},
                      {addAllSpecialButtons, true, true},
                      {setIcons, true, true},
                      {consolidateIcons, true, true},
                      {showSchedule, false, false},
                      {enableScheduledLaunches, false, false},
                      {alarms, true, true},
                      {quickHelpConfigurations, true, true},
                      {quickHelpTrayIcon, true, true},
                      {tutorial, true, true},
                      {configurationCreate, true, true},
                      {configurationSaveAs, true, true},
                      {configurationBackup, true, true},
                      {configurationRename, true, true},
                      {configurationLoad, true, true},
                      {configurationDelete, true, true},
                      {configurationSave, false, false},
                      {homePicture, true, true},
                      {nextCategoryPicture, true, true}});
    EXPECT_EQ(f.controller.checked(enableScheduledLaunches), true);

    // The window switches count for the bar's Save only.
    state.settings.AutoHide = !state.savedAutoHide;
    check("a window switch changed", {{configurationSave, true, false}});
    state.settings.AutoHide = state.savedAutoHide;
    state.model.markModified();
    check("modified", {{configurationSave, true, true}});

    state.model.buttonAt(0, 2)->setSchedule(std::make_unique<LaunchSchedule>());
    check("a button with a schedule",
          {{showSchedule, true, true}, {enableScheduledLaunches, true, true}});

    f.controller.setPendingEdit({EditMode::Move, 0, state.model.buttonAt(0, 0), 0});
    check("an edit pending", {{addMyComputer, false, false},
                              {addPrinters, false, false},
                              {addAllSpecialButtons, true, true},
                              {setIcons, false, false},
                              {consolidateIcons, true, true},
                              {showSchedule, false, false},
                              {enableScheduledLaunches, false, false},
                              {alarms, false, false},
                              {quickHelpButtons, true, true},
                              {tutorial, true, true},
                              {configurationCreate, true, false},
                              {configurationSaveAs, true, false},
                              {configurationBackup, true, false},
                              {configurationRename, true, false},
                              {configurationLoad, true, false},
                              {configurationDelete, true, false},
                              {configurationSave, true, true}});
    f.controller.setPendingEdit({});

    std::filesystem::remove(f.dir.file("Work.cfg"));
    check("one configuration", {{configurationLoad, true, false},
                                {configurationDelete, false, false},
                                {configurationCreate, true, true}});

    fillTo(state.model, 92);
    check("92 buttons", {{addAllSpecialButtons, true, true}});
    fillTo(state.model, 93);
    check("93 buttons", {{addAllSpecialButtons, false, false}, {addMyComputer, true, true}});
    fillTo(state.model, 100);
    check("a full category", {{addMyComputer, false, false}, {addWindowsFolder, false, false}});
    f.controller.showCategory(1);
    check("an empty category", {{setIcons, false, false}, {addAllSpecialButtons, true, true}});
}

// The schedule and alarm lists open from the Setup menu and the pictures;
// Enable Scheduled Launches flips its switch as a change.
TEST(Controller, TheScheduleAndAlarmListsOpenFromTheSetupMenuAndThePictures) {
    ControllerFixture f;
    f.start(threeCategories());
    f.state().model.buttonAt(0, 0)->setSchedule(std::make_unique<LaunchSchedule>());
    f.state().alarms.add(std::make_unique<AlarmEntry>());
    using namespace command;
    const struct {
        int id;
        ScheduleMode mode;
    } lists[] = {{showSchedule, ScheduleMode::Launch},
                 {schedulePicture, ScheduleMode::Launch},
                 {alarms, ScheduleMode::Alarm},
                 {alarmsPicture, ScheduleMode::Alarm}};
    for (const auto& list : lists) {
        std::optional<ScheduleMode> opened;
        f.window.script<ScheduleListForm>([&](ScheduleListForm& form) { opened = form.mode(); });
        f.controller.execute(list.id);
        EXPECT_EQ(opened, list.mode) << list.id;
    }

    f.state().model.setModified(false);
    f.ui.shown.clear();
    f.controller.execute(enableScheduledLaunches);
    EXPECT_FALSE(f.state().settings.EnableScheduledLaunches);
    EXPECT_EQ(f.controller.checked(enableScheduledLaunches), false);
    EXPECT_TRUE(f.state().model.modified());
    EXPECT_TRUE(f.ui.shown.empty());
    f.controller.execute(enableScheduledLaunches);
    EXPECT_TRUE(f.state().settings.EnableScheduledLaunches);
}

// The pictures after Help follow what they show: the start-up category,
// a medium, the alarms (due soon in colour), the schedules, the screen
// saver and the number of categories; the bar is given them only when
// they changed, and the minute's tick brings the alarm picture up to date.
TEST(Controller, TheMenuBarPicturesFollowTheState) {
    ControllerFixture f;
    f.start(header() + "SETTINGS\r\nMenuShowPushpin 0\r\nMenuShowLock 0\r\n"
                       "BUTTONS\r\nCATEGORY Only\r\nBUTTON 1 /bin/sh\r\nend\r\n");
    AppState& state = f.state();
    using P = MenuPicture;
    const auto shown = [&] {
        std::vector<P> out;
        for (const MenuBarPicture& p : f.window.pictures) {
            out.push_back(p.picture);
        }
        return out;
    };
    EXPECT_EQ(shown(), std::vector<P>{});
    const int pushes = f.window.picturePushes;
    f.controller.clockTicked();
    f.controller.execute(command::about);
    EXPECT_EQ(f.window.picturePushes, pushes) << "nothing changed";

    f.shell.medium = "/media/me/STICK";
    f.shell.screenSaver = true;
    f.controller.clockTicked();
    EXPECT_EQ(shown(), (std::vector<P>{P::RemovableMedium, P::ScreenSaver}));

    f.ui.values = {"Two"};
    f.controller.execute(command::categoryCreate);
    EXPECT_EQ(shown(), (std::vector<P>{P::RemovableMedium, P::ScreenSaver, P::PreviousCategory,
                                       P::NextCategory}));

    // An alarm at 9:40 and a schedule; the clock stands at 9:30.
    auto alarm = std::make_unique<AlarmEntry>();
    alarm->hour = 9;
    alarm->minute = 40;
    state.alarms.add(std::move(alarm));
    f.state().model.buttonAt(0, 0)->setSchedule(std::make_unique<LaunchSchedule>());
    state.settings.CategoryOnEntry = "Two";
    state.settings.MenuShowScreenSaver = false;
    state.settings.MenuShowADrive = false;
    f.controller.clockTicked();
    EXPECT_EQ(shown(), (std::vector<P>{P::Home, P::Alarms, P::Schedule, P::PreviousCategory,
                                       P::NextCategory}));
    EXPECT_FALSE(f.window.colourPictures);

    // Five minutes before it, the due-soon picture in colour only.
    f.clock.time.minute = 35;
    f.controller.clockTicked();
    EXPECT_EQ(shown()[1], P::Alarms);
    state.settings.MenuColorBitmaps = true;
    f.controller.clockTicked();
    EXPECT_EQ(shown()[1], P::AlarmDueSoon);
    EXPECT_TRUE(f.window.colourPictures);
    f.clock.time.minute = 41;
    f.controller.clockTicked();
    EXPECT_EQ(shown()[1], P::Alarms);
}

// The pictures' commands: the category steps wrap round, Home shows the
// start-up category (the first when it is unset or unknown), the screen
// saver starts, the medium opens (or says it is gone), with their sounds.
TEST(Controller, TheMenuBarPicturesCommandsAct) {
    ControllerFixture f;
    f.dir.write("Tarvo_Beep_High.wav", "RIFF");
    f.start(threeCategories());
    const LaunchModel& model = f.state().model;
    f.player.played.clear();
    struct Case {
        int id;
        int category;
    } steps[] = {{command::previousCategoryPicture, 2},
                 {command::previousCategoryPicture, 1},
                 {command::nextCategoryPicture, 2},
                 {command::nextCategoryPicture, 0}};
    for (const Case& c : steps) {
        f.controller.execute(c.id);
        EXPECT_EQ(model.currentCategoryIndex(), c.category) << c.id;
    }
    EXPECT_EQ(f.player.played.size(), 4u);
    EXPECT_EQ(f.player.played.front(), f.dir.file("Tarvo_Beep_High.wav"));

    struct Home {
        const char* startup;
        int from;
        int category;
    } homes[] = {{"three", 0, 2}, {"", 2, 0}, {"Gone", 1, 0}};
    for (const Home& h : homes) {
        f.state().settings.CategoryOnEntry = h.startup;
        f.controller.showCategory(h.from);
        f.player.played.clear();
        f.controller.execute(command::homePicture);
        EXPECT_EQ(model.currentCategoryIndex(), h.category) << h.startup;
        EXPECT_EQ(f.player.played.size(), 1u);
    }

    f.shell.screenSaver = true;
    f.controller.execute(command::screenSaverPicture);
    EXPECT_EQ(f.shell.screenSaversStarted, 1);
    EXPECT_TRUE(f.ui.shown.empty());
    // Gone since the picture was shown: the failed start is told.
    f.shell.screenSaver = false;
    f.controller.execute(command::screenSaverPicture);
    EXPECT_EQ(f.shell.screenSaversStarted, 2);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Screen Saver");
    f.ui.shown.clear();

    f.shell.medium = "/media/me/STICK";
    f.controller.execute(command::removableMediumPicture);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, "/media/me/STICK");
    EXPECT_EQ(f.shell.opened[0].intent, test::FakeShell::Intent::Document);
    EXPECT_TRUE(f.ui.shown.empty());
    f.shell.answer = OpenResult::PathNotFound;
    f.controller.execute(command::removableMediumPicture);
    ASSERT_EQ(f.ui.shown.size(), 1u) << "a failed open is told";
    f.shell.medium.reset();
    f.controller.execute(command::removableMediumPicture);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.caption, "No Removable Medium");
    EXPECT_EQ(f.shell.opened.size(), 2u);
}

// The menu bar's titles follow ShortMenuCaptions, also from a configuration
// loaded; an edit greys Setup, the configurations, Open and the favorites
// in the bar while it shows, in the window menu's copy while it is hidden.
// The window says when its menu bar has room for the long titles or not;
// the titles follow, and a roll-up strip touched brings the window back.
TEST(Controller, TheMenuBarTitlesFollowTheRoomAndTheStripRestores) {
    ControllerFixture f;
    f.start(threeCategories());
    const auto titles = [&f] {
        std::string out;
        for (const MenuBarPopup& popup : f.window.popups) {
            out += popup.title + " ";
        }
        return out;
    };
    EXPECT_EQ(titles(), "&Setup Confi&gurations &Categories &Open &Favorites &Help ");
    f.controller.menuBarRoomChanged(false);
    EXPECT_EQ(titles(), "&Setup Confi&gs &Cats &Open &Favs &Help ");
    f.controller.menuBarRoomChanged(true);
    EXPECT_EQ(titles(), "&Setup Confi&gurations &Categories &Open &Favorites &Help ");

    // Not while a dialog of the program's own is up.
    f.state().modalDialogOpen = true;
    f.controller.rolledUpStripTouched();
    EXPECT_TRUE(f.window.rolls.empty());
    f.state().modalDialogOpen = false;
    f.controller.rolledUpStripTouched();
    EXPECT_EQ(f.window.rolls, std::vector<std::string>{"restore"});
}

TEST(Controller, TheMenuBarTitlesAndTheGreyingDuringAnEdit) {
    ControllerFixture f;
    f.dir.write("Short.cfg", header() + "SETTINGS\r\nShortMenuCaptions 1\r\nMenuShowPushpin 0\r\n"
                                        "MenuShowLock 0\r\nBUTTONS\r\nCATEGORY Elsewhere\r\n"
                                        "BUTTON 1 /bin/sh\r\nend\r\n");
    f.start(threeCategories());
    const auto bar = [&] {
        std::string out;
        for (const MenuBarPopup& popup : f.window.popups) {
            out += popup.title + (popup.enabled ? " " : "- ");
        }
        return out;
    };
    EXPECT_EQ(bar(), "&Setup Confi&gurations &Categories &Open &Favorites &Help ");
    f.controller.execute(command::firstConfiguration + 1);
    ASSERT_EQ(f.state().currentConfigurationName, "Short");
    EXPECT_EQ(bar(), "&Setup Confi&gs &Cats &Open &Favs &Help ");
    EXPECT_EQ(f.window.menuBarVisible, true);

    // Without the push-pin and the lock, the end of the edit enables Setup again.
    f.controller.slotRightClicked(0);
    f.controller.execute(command::buttonMove);
    EXPECT_EQ(bar(), "&Setup- Confi&gs- &Cats &Open- &Favs- &Help ");
    EXPECT_TRUE(f.controller.popupEnabled("&Setup", MenuPlace::WindowMenu));
    f.controller.slotClicked(4);
    EXPECT_FALSE(f.controller.pendingEdit().active());
    EXPECT_EQ(bar(), "&Setup Confi&gs &Cats &Open &Favs &Help ");

    // With the menu bar hidden the copy is greyed instead.
    f.state().model.setModified(false);
    const int layouts = f.window.layouts;
    f.controller.setMenuBarVisible(true, true);
    EXPECT_EQ(f.window.menuBarVisible, false);
    EXPECT_FALSE(f.state().settings.MenuVisible);
    EXPECT_EQ(f.window.layouts, layouts + 1);
    f.controller.slotRightClicked(4);
    f.controller.execute(command::buttonCopy);
    EXPECT_EQ(bar(), "&Setup Confi&gs &Cats &Open &Favs &Help ");
    for (const char* title : {"&Setup", "Confi&gurations", "&Open"}) {
        EXPECT_FALSE(f.controller.popupEnabled(title, MenuPlace::WindowMenu)) << title;
        EXPECT_FALSE(f.controller.popupEnabled(title, MenuPlace::Tray)) << title;
    }
    EXPECT_TRUE(f.controller.popupEnabled("&Help", MenuPlace::WindowMenu));
    f.controller.navigationKey(NavigationKey::Escape);
    EXPECT_TRUE(f.controller.popupEnabled("&Setup", MenuPlace::WindowMenu));

    // The copy's configuration list works with the bar hidden.
    f.controller.setMenuBarVisible(true, false);
    f.controller.setMenuBarVisible(true, false);
    EXPECT_FALSE(f.state().settings.MenuVisible);
    f.controller.execute(command::firstConfiguration);
    EXPECT_EQ(f.state().currentConfigurationName, "Buttons");
}

// The clock's tick does the minute's work through the program: a scheduled
// launch sounds and counts as a click does and says when it fails; an
// alarm sounds with action sounds off and shows through the window with the
// modal flag up; a one-time alarm that went off is saved away at once.
TEST(Controller, TheClockTickLaunchesAndRaisesThroughTheProgram) {
    ControllerFixture f;
    const std::string launchSound = f.dir.write("Tarvo_Launch_App.wav", "RIFF");
    const std::string alarmSound = f.dir.write("Tarvo_Alarm.wav", "RIFF");
    f.start(header() + "BUTTONS\r\nCATEGORY One\r\n"
                       "BUTTON 1 /bin/sh\r\nNAME Shell\r\nSCHEDULE Daily 9 31 am\r\nend\r\n"
                       "BUTTON 2 /bin/false\r\nNAME Fails\r\n"
                       "SCHEDULE One_Time 12 18 2026 9 32 am\r\nend\r\n"
                       "ALARMS\r\nALARM Coffee\r\nSCHEDULE One_Time 12 18 2026 9 32 am\r\n");
    AppState& state = f.state();
    f.clock.time = {2026, 12, 18, 9, 31, 0};
    f.controller.clockTicked();
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, "/bin/sh");
    EXPECT_EQ(f.player.played, std::vector<std::string>{launchSound});
    EXPECT_EQ(state.model.buttonAt(0, 0)->launchCount(), 1);
    EXPECT_TRUE(f.window.alarmsRaised.empty());

    f.shell.answer = OpenResult::FileNotFound;
    state.settings.Sound = false;
    f.player.played.clear();
    bool modalWhileShown = false;
    f.window.onAlarm = [&](const std::string&) { modalWhileShown = state.modalDialogOpen; };
    f.clock.time = {2026, 12, 18, 9, 32, 0};
    f.controller.clockTicked();
    ASSERT_EQ(f.shell.opened.size(), 2u);
    EXPECT_EQ(f.shell.opened[1].target, "/bin/false");
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Scheduled Launch Failed");
    EXPECT_EQ(state.model.buttonAt(0, 1)->launchCount(), 0);
    EXPECT_EQ(state.model.buttonAt(0, 1)->schedule(), nullptr);
    EXPECT_EQ(f.window.alarmsRaised, std::vector<std::string>{"Coffee"});
    EXPECT_TRUE(modalWhileShown);
    EXPECT_FALSE(state.modalDialogOpen);
    EXPECT_EQ(f.player.played, std::vector<std::string>{alarmSound});
    // Saved at once: the alarm and the used-up launch are gone from the file.
    EXPECT_FALSE(state.model.modified());
    const std::string saved = test::readFile(f.dir.file("Buttons.cfg"));
    EXPECT_EQ(saved.find("Coffee"), std::string::npos);
    EXPECT_EQ(saved.find("One_Time"), std::string::npos);
    EXPECT_NE(saved.find("SCHEDULE Daily 9 31 am"), std::string::npos);
}

// A one-time alarm whose time passed while the program was not running is
// raised as the configuration loads, saying when it was due, then removed
// and saved; a recurring alarm missed meanwhile is not caught up.
TEST(Controller, AnAlarmMissedWhileNotRunningIsRaisedAfterTheLoad) {
    ControllerFixture f;
    f.start(header() + "ALARMS\r\nALARM Dentist\r\nSCHEDULE One_Time 12 17 2026 4 30 pm\r\n"
                       "ALARM Daily\r\nSCHEDULE Daily 9 0 am\r\n");
    EXPECT_EQ(
        f.window.alarmsRaised,
        std::vector<std::string>{"Dentist\r\n\r\nThis alarm was due at 4:30 PM on 12/17/2026."});
    ASSERT_EQ(f.state().alarms.count(), 1);
    EXPECT_EQ(f.state().alarms.at(0)->message, "Daily");
    const std::string saved = test::readFile(f.dir.file("Buttons.cfg"));
    EXPECT_EQ(saved.find("Dentist"), std::string::npos);
    EXPECT_NE(saved.find("ALARM Daily"), std::string::npos);
}

} // namespace
} // namespace tarvo

namespace tarvo {
namespace {

// Find by typing through the program: a button found in another category
// launches as a click on it would (its sound, its usage), or is shown in
// its category with the focus on it; the field opens only with no edit
// pending.
TEST(Controller, AButtonFoundByTypingLaunchesAsAClickOrIsShown) {
    ControllerFixture f;
    const std::string launchSound = f.dir.write("Tarvo_Launch_App.wav", "RIFF");
    f.start(header() +
            "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nend\r\n"
            "CATEGORY Two\r\nBUTTON 4 /bin/true\r\nNAME Truth\r\nend\r\n"
            "BUTTON 5 " +
            f.dir.file("gone") + "\r\nNAME Gone\r\nend\r\n");
    AppState& state = f.state();
    EXPECT_TRUE(f.controller.searchAllowed());
    const std::vector<FoundButton> found = f.controller.findButtons("tru");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].where, (ButtonLocation{1, 3}));
    EXPECT_EQ(found[0].name, "Truth");
    EXPECT_EQ(found[0].category, "Two");

    f.controller.launchFound(found[0].where);
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, "/bin/true");
    EXPECT_EQ(f.player.played, std::vector<std::string>{launchSound});
    EXPECT_EQ(state.model.buttonAt(1, 3)->launchCount(), 1);
    EXPECT_TRUE(state.model.modified());
    EXPECT_EQ(state.model.currentCategoryIndex(), 0);

    // A target that is gone says so, as a click does, and starts nothing.
    f.controller.launchFound({1, 4});
    EXPECT_EQ(f.shell.opened.size(), 1u);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, "Bad Button");

    f.controller.showFound({1, 3});
    EXPECT_EQ(state.model.currentCategoryIndex(), 1);
    EXPECT_EQ(f.window.focused, std::vector<int>{3});

    f.controller.slotRightClicked(3);
    f.controller.execute(command::buttonMove);
    EXPECT_FALSE(f.controller.searchAllowed());
    f.controller.navigationKey(NavigationKey::Escape);
    EXPECT_TRUE(f.controller.searchAllowed());
}

} // namespace
} // namespace tarvo
