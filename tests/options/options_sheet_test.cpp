// The settings sheet's rules, on a context of their own: what each page
// stores, what it asks of the window, what it plays and when it is greyed.

#include "app/controller.hpp"
#include "app/menus.hpp"
#include "model/key_chord.hpp"
#include "options/options_help.hpp"
#include "options/options_sheet.hpp"
#include "state/commands.hpp"
#include "state/sounds.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_command_context.hpp"
#include "support/fake_window.hpp"
#include "support/platform.hpp"
#include "view/button_layout_form.hpp"

#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using Button = WindowPlacementPage::Button;
using Calls = std::vector<std::string>;

// A sheet over a fixture whose sounds each have a file of their own, so
// what played names the sound; the hooks record into the context's calls.
struct SheetFixture {
    // Members are initialised in the order they are declared, so f and player must stand before c,
    // which is built from both.
    test::Fixture f;
    test::RecordingPlayer player;
    test::FakeCommandContext c{f, &player};
    std::map<std::string, std::string> soundOfFile;
    // Stands for the startup link: the page reads it through startupLinkExists, and the create and
    // delete hooks change it.
    bool linkThere = false;
    // The answer to the question that goes with making or removing the link. With false, both
    // hooks leave linkThere as it was before.
    bool answerYes = true;
    bool grabbable = true;

    // Gives each sound row a file of its own and the model one current category. The modified flag
    // is cleared last, so that a later modified() tells of the sheet and not of this setup.
    SheetFixture() {
        for (int row = 0; row < ActionSoundTable::rowCount; ++row) {
            ActionSound& sound = f.state.sounds.row(row);
            sound.currentFile = f.dir.write("sound" + std::to_string(row) + ".wav", "RIFF");
            // The row number in the file name keeps the paths apart, so a path leads back to
            // exactly one sound name.
            soundOfFile[sound.currentFile] = sound.name;
        }
        f.state.model.newCategory(-1, "First");
        f.state.model.setCurrentCategoryIndex(0);
        f.state.model.setModified(false);
    }

    // The hooks hold a pointer to this fixture, so it must outlive the form they are given to and
    // must not be moved while that form is in use.
    OptionsHooks hooks() {
        const auto record = [this](std::string what) {
            // The text is captured by value, since the parameter is gone by the time the hook is
            // called.
            return [this, what] { c.calls.push_back(what); };
        };
        OptionsHooks h;
        h.placeWindow = record("place window");
        h.showMenuBar = record("show menu bar");
        h.rebuildMenuCaptions = record("menu captions");
        h.rebuildMenuPictures = record("menu pictures");
        h.applyTopMost = record("top most");
        h.applyInvisibleMode = record("invisible mode");
        h.refreshCaption = record("caption");
        // Spells the three choices out in the order weekday, date, time, so that "1/5/0" shows
        // which argument arrived where.
        h.dateTimePreview = [](int w, int d, int t) {
            return std::to_string(w) + "/" + std::to_string(d) + "/" + std::to_string(t);
        };
        h.startupLinkExists = [this] { return linkThere; };
        h.createStartupLink = [this] {
            c.calls.emplace_back("create link");
            // A Yes makes the link; a No leaves it missing, as it was when the box was ticked.
            linkThere = answerYes;
        };
        h.deleteStartupLink = [this] {
            c.calls.emplace_back("delete link");
            // The reverse of creating: a Yes removes the link, a No leaves it there.
            linkThere = !answerYes;
        };
        h.toggleKeyGrabbable = [this] { return grabbable; };
        h.applyToggleKey = record("toggle key");
        return h;
    }
    // A sheet opened now, with the calls and sounds of its opening cleared.
    std::unique_ptr<OptionsForm> open() {
        auto form = std::make_unique<OptionsForm>(c, hooks());
        c.calls.clear();
        player.played.clear();
        return form;
    }
    std::vector<std::string> played() const {
        std::vector<std::string> names;
        // at() throws for a file the constructor did not write, so a sound from elsewhere fails
        // the test instead of passing unnamed.
        for (const std::string& file : player.played) {
            names.push_back(soundOfFile.at(file));
        }
        return names;
    }
    // Refers to the live settings, so a test sees what a page stores at once and can change a key
    // underneath an open sheet.
    AppSettings& settings() { return f.state.settings; }
    bool modified() const { return f.state.model.modified(); }
};

TEST(OptionsSheet, EightPagesInOrder) {
    EXPECT_EQ(OptionsForm::title, " Tarvo Settings");
    EXPECT_EQ(OptionsForm::tabTexts[OptionsForm::WindowPlacement], "Window Placement");
    EXPECT_EQ(OptionsForm::tabTexts[OptionsForm::Sounds], "Sounds");
    EXPECT_EQ(OptionsForm::tabTexts[OptionsForm::CategoryNameFormat], "Cat. Name Format");
    EXPECT_EQ(OptionsForm::tabTexts[OptionsForm::Miscellaneous], "Miscellaneous");
}

// The sheet opens where it was closed, whether by OK or Cancel, without
// marking the configuration; a stored page out of range opens the first.
TEST(OptionsSheet, ReopensOnThePageItClosedOn) {
    SheetFixture s;
    EXPECT_EQ(s.open()->startPage(), OptionsForm::WindowPlacement);

    // The script has to be set before the sheet is shown: it runs while showOptionsSheet is at
    // work, and stands for the user's clicks.
    s.c.script<OptionsForm>([](OptionsForm& form) {
        form.setActivePage(OptionsForm::Sounds);
        form.ok();
    });
    showOptionsSheet(s.c, s.hooks());
    EXPECT_EQ(s.settings().ActiveOptionsPropPage, OptionsForm::Sounds);
    EXPECT_FALSE(s.modified());
    EXPECT_EQ(s.open()->activePage(), OptionsForm::Sounds);

    // The window's close box is Cancel: the page is kept all the same.
    s.c.script<OptionsForm>(
        [](OptionsForm& form) { form.setActivePage(OptionsForm::DateAndTime); });
    showOptionsSheet(s.c, s.hooks());
    EXPECT_EQ(s.settings().ActiveOptionsPropPage, OptionsForm::DateAndTime);

    // -1 and 8 lie just outside the eight pages on either side and 40 lies far beyond. An index
    // past the end goes to the first page, not to the nearest one.
    for (const int stored : {-1, 8, 40}) {
        s.settings().ActiveOptionsPropPage = stored;
        EXPECT_EQ(s.open()->activePage(), OptionsForm::WindowPlacement) << stored;
    }
}

TEST(OptionsSheet, OpensModal) {
    SheetFixture s;
    bool modal = false;
    s.c.script<OptionsForm>([&](OptionsForm& form) {
        // The flag has to be read inside the script, because it is false again once
        // showOptionsSheet has returned.
        modal = s.f.state.modalDialogOpen;
        form.cancel();
    });
    showOptionsSheet(s.c, s.hooks());
    EXPECT_TRUE(modal);
    EXPECT_FALSE(s.f.state.modalDialogOpen);
    // Opening and cancelling leave just the form's own entry: no hook is called for pages that
    // were not changed.
    EXPECT_EQ(s.c.calls, Calls{"form options"});
}

// A change enables Apply and waits for it; Cancel drops it; Apply and OK
// write it; a page without changes leaves its keys alone.
TEST(OptionsSheet, ApplyOkAndCancelByThePagesModifiedFlags) {
    SheetFixture s;
    // Keeping the starting value and working with its opposite makes the test independent of the
    // setting's default.
    const bool sound = s.settings().Sound;
    {
        auto form = s.open();
        EXPECT_FALSE(form->applyEnabled());
        form->sounds().setActionSounds(!sound);
        EXPECT_TRUE(form->applyEnabled());
        EXPECT_TRUE(form->pageModified(OptionsForm::Sounds));
        EXPECT_FALSE(form->pageModified(OptionsForm::WindowOptions));
        // The setter touches the page's copy; the setting stays as it was until the sheet is
        // applied.
        EXPECT_EQ(s.settings().Sound, sound);
        form->cancel();
        EXPECT_EQ(s.settings().Sound, sound);
        EXPECT_FALSE(s.modified());
    }
    {
        auto form = s.open();
        form->sounds().setActionSounds(!sound);
        // Changed elsewhere while the sheet is up: the page without changes
        // does not write back the copy it took at open.
        s.settings().TopMost = !s.settings().TopMost;
        const bool topMost = s.settings().TopMost;
        form->apply();
        EXPECT_EQ(s.settings().Sound, !sound);
        EXPECT_EQ(s.settings().TopMost, topMost);
        EXPECT_TRUE(s.modified());
        // Applying clears the pages' modified flags, so Apply is disabled again until the next
        // change.
        EXPECT_FALSE(form->applyEnabled());
        // Action sounds are a setting the window does not show, so applying them asks nothing of
        // it.
        EXPECT_TRUE(s.c.calls.empty());
    }
    {
        // The blocks share one fixture and the one before left the configuration modified, so the
        // flag is cleared to make the check after OK mean something.
        s.f.state.model.setModified(false);
        auto form = s.open();
        form->sounds().setChimes(!s.settings().PlayChimes);
        // The expected value is worked out before ok(), while the setting still has its old value;
        // afterwards the same expression would give the opposite.
        const bool chimes = !s.settings().PlayChimes;
        form->ok();
        EXPECT_TRUE(form->closed());
        EXPECT_EQ(s.settings().PlayChimes, chimes);
        EXPECT_TRUE(s.modified());
    }
    {
        // A box changed and changed back is applied, and changes nothing.
        s.f.state.model.setModified(false);
        auto form = s.open();
        form->sounds().setActionSounds(!s.settings().Sound);
        form->sounds().setActionSounds(s.settings().Sound);
        form->ok();
        EXPECT_FALSE(s.modified());
    }
}

TEST(OptionsSheet, PlacementEnablingByDockingSide) {
    struct Case {
        int side;
        WindowPlacementPage::Enabling enabling;
    };
    // The flags are, in order, horizontal centring, vertical centring, full width and full height.
    // Side 0 is undocked and allows both centrings; 1 (top) and 3 (bottom) allow the two
    // horizontal ones; 2 (left) and 4 (right) the two vertical ones.
    const Case cases[] = {
        {0, {true, true, false, false}}, {1, {true, false, true, false}},
        {2, {false, true, false, true}}, {3, {true, false, true, false}},
        {4, {false, true, false, true}},
    };
    SheetFixture s;
    auto form = s.open();
    for (const Case& k : cases) {
        // The side is changed under the open sheet: enabling() works from the current setting and
        // not from a copy taken at opening, so one form serves all the cases.
        s.settings().SpecialWindowLayout = k.side;
        EXPECT_EQ(form->placement().enabling(), k.enabling) << k.side;
    }
}

// A docking button acts at once: the side and its sizes stored, the menu
// bar shown along an edge or hidden at a side, the window placed, the
// category shown again; the menu bar's "Hide" box follows, so Apply has
// nothing left to do with the bar.
TEST(OptionsSheet, DockingButtonsActAtOnce) {
    struct Case {
        Button button;
        int side;
        bool hide;
    };
    const Case cases[] = {{Button::Top, 1, false},
                          {Button::Left, 2, true},
                          {Button::Bottom, 3, false},
                          {Button::Right, 4, true}};
    for (const Case& k : cases) {
        SheetFixture s;
        s.settings().SpecialWindowLayout = 0;
        // Both centrings start switched on, so the press has to clear the one that does not fit
        // the side as well as keep the other.
        s.settings().CenterWindowHorizontally = true;
        s.settings().CenterWindowVertically = true;
        // The bar starts in the state opposite to the one the side asks for, so that "show menu
        // bar" must be called. For Top, hide is false: the bar starts hidden and ends visible.
        s.settings().MenuVisible = k.hide;
        auto form = s.open();
        form->placement().press(k.button);
        // Top and bottom run across the screen. Bottom is side 3, so full width and horizontal
        // centring end true, full height and vertical centring false.
        const bool across = k.side == 1 || k.side == 3;
        EXPECT_EQ(s.settings().SpecialWindowLayout, k.side);
        EXPECT_EQ(s.settings().WindowWidthToScreen, across);
        EXPECT_EQ(s.settings().WindowHeightToScreen, !across);
        EXPECT_EQ(s.settings().CenterWindowHorizontally, across);
        EXPECT_EQ(s.settings().CenterWindowVertically, !across);
        EXPECT_TRUE(s.modified());
        EXPECT_EQ(s.settings().MenuVisible, !k.hide);
        // Comparing the whole list fixes the order too: the bar first, then the window, then the
        // category.
        EXPECT_EQ(s.c.calls, (Calls{"show menu bar", "place window", "show category -1"}));
        EXPECT_EQ(form->menuBar().boxes().hide, k.hide);
        form->ok();
        EXPECT_EQ(s.settings().MenuVisible, !k.hide);
        // Still the three calls of the press. Had the "Hide" box kept its old value, OK would have
        // switched the bar back.
        EXPECT_EQ(s.c.calls.size(), 3U);
    }
    // A bar already as the side has it is left alone.
    for (const Case& k : cases) {
        SheetFixture s;
        // Here the bar already is as the side wants it, so the press places the window and shows
        // the category without a call for the bar.
        s.settings().MenuVisible = !k.hide;
        auto form = s.open();
        form->placement().press(k.button);
        EXPECT_EQ(s.c.calls, (Calls{"place window", "show category -1"}));
        EXPECT_EQ(form->menuBar().boxes().hide, k.hide);
    }
    // "&Left" greys the horizontal centring and full width.
    SheetFixture s;
    auto form = s.open();
    form->placement().press(Button::Left);
    EXPECT_EQ(form->placement().enabling(),
              (WindowPlacementPage::Enabling{.centerHorizontally = false,
                                             .centerVertically = true,
                                             .widthToScreen = false,
                                             .heightToScreen = true}));
}

TEST(OptionsSheet, CentringAndFullSizeButtonsActAtOnce) {
    struct Case {
        Button button;
        // Pointers to members let one loop press a different button and check a different setting
        // for each case.
        bool AppSettings::*key;
    };
    const Case cases[] = {{Button::CenterHorizontally, &AppSettings::CenterWindowHorizontally},
                          {Button::CenterVertically, &AppSettings::CenterWindowVertically},
                          {Button::WidthToScreen, &AppSettings::WindowWidthToScreen},
                          {Button::HeightToScreen, &AppSettings::WindowHeightToScreen}};
    for (const Case& k : cases) {
        SheetFixture s;
        // With side 0 enabling() greys the two full-size buttons, yet press() acts on them all the
        // same: it does not consult enabling(), and greying is left to whoever draws the page.
        s.settings().SpecialWindowLayout = 0;
        // The key starts false, so it is the press that has to turn it on.
        s.settings().*k.key = false;
        auto form = s.open();
        form->placement().press(k.button);
        EXPECT_TRUE(s.settings().*k.key);
        EXPECT_EQ(s.settings().SpecialWindowLayout, 0);
        EXPECT_TRUE(s.modified());
        EXPECT_EQ(s.c.calls, (Calls{"place window", "show category -1"}));
    }
}

// The lock goes through its own switch; "&Customize..." opens the layout
// dialog, modal.
TEST(OptionsSheet, LockAndCustomize) {
    SheetFixture s;
    auto form = s.open();
    form->placement().setLockPosition(!s.settings().LockWindowPosition);
    form->apply();
    // The page hands the lock to the command of the menu bar picture and shows the category
    // afterwards. What is checked is the recorded command and not the setting.
    EXPECT_EQ(s.c.calls,
              (Calls{"run " + std::to_string(command::lockPicture), "show category -1"}));

    bool modal = false;
    s.c.script<ButtonLayoutForm>([&](ButtonLayoutForm&) { modal = s.f.state.modalDialogOpen; });
    // Drops the calls of the apply above, so that the first entry is the one customize() makes.
    s.c.calls.clear();
    form->placement().customize();
    EXPECT_TRUE(modal);
    EXPECT_EQ(s.c.calls.front(), "form layout");
}

TEST(OptionsSheet, WindowOptionsApplyEachChangedBox) {
    struct Case {
        void (WindowOptionsPage::*set)(bool);
        bool AppSettings::*key;
        Calls calls;
        // Whether applying the box marks the configuration modified. Auto-hide does not, since it
        // goes through the push-pin's command, which flips its switch unmarked.
        bool marks;
    };
    // An empty list means the key is stored and nothing is asked of the window, as for the caption
    // bar on auto-hide.
    const Case cases[] = {
        {&WindowOptionsPage::setAutoHide,
         &AppSettings::AutoHide,
         {"run " + std::to_string(command::autoHidePicture)},
         false},
        {&WindowOptionsPage::setCaptionBarOnAutoHide,
         &AppSettings::AutoHideShowCaptionBar,
         {},
         true},
        {&WindowOptionsPage::setInvisibleOnAutoHide,
         &AppSettings::InvisibleOnAutoHide,
         {"invisible mode"},
         true},
        {&WindowOptionsPage::setKeepOnTop, &AppSettings::TopMost, {"top most"}, true},
    };
    for (const Case& k : cases) {
        SheetFixture s;
        const bool before = s.settings().*k.key;
        auto form = s.open();
        (form->windowOptions().*k.set)(!before);
        form->apply();
        EXPECT_EQ(s.c.calls, k.calls);
        EXPECT_EQ(s.modified(), k.marks);
        // For auto-hide the recorded command stands in for the check of the key; the other boxes
        // write their keys themselves.
        if (k.marks) {
            EXPECT_EQ(s.settings().*k.key, !before);
        }
    }
}

// Each box reaches its key; the picture buttons are rebuilt only when a
// picture's box changed, the captions only for short captions.
TEST(OptionsSheet, MenuBarRebuildsOnlyWhatChanged) {
    using Boxes = MenuBarPage::Boxes;
    struct Case {
        bool Boxes::*box;
        bool AppSettings::*key;
        Calls calls;
    };
    const Case cases[] = {
        {&Boxes::shortCaptions, &AppSettings::ShortMenuCaptions, {"menu captions"}},
        {&Boxes::colourGraphics, &AppSettings::MenuColorBitmaps, {"menu pictures"}},
        {&Boxes::pushpin, &AppSettings::MenuShowPushpin, {"menu pictures"}},
        {&Boxes::lock, &AppSettings::MenuShowLock, {"menu pictures"}},
        {&Boxes::home, &AppSettings::MenuShowHome, {"menu pictures"}},
        {&Boxes::aDrive, &AppSettings::MenuShowADrive, {"menu pictures"}},
        {&Boxes::screenSaver, &AppSettings::MenuShowScreenSaver, {"menu pictures"}},
        {&Boxes::categoryUpDown, &AppSettings::MenuShowCategoryUpDown, {"menu pictures"}},
    };
    for (const Case& k : cases) {
        SheetFixture s;
        // The desktop needs a screen saver here, because without one the change to that box is
        // dropped and its case would fail.
        s.f.shell.screenSaver = true;
        const bool before = s.settings().*k.key;
        auto form = s.open();
        // setBoxes() takes the whole set at once, so the current boxes are read first and one is
        // changed. Starting from an empty set would change the others along with it.
        Boxes boxes = form->menuBar().boxes();
        boxes.*k.box = !before;
        form->menuBar().setBoxes(boxes);
        form->apply();
        EXPECT_EQ(s.settings().*k.key, !before);
        EXPECT_EQ(s.c.calls, k.calls);
        EXPECT_TRUE(s.modified());
    }
    // Three boxes of different kinds changed together give one call each, in the order bar,
    // captions, pictures.
    SheetFixture s;
    auto form = s.open();
    Boxes boxes = form->menuBar().boxes();
    boxes.hide = !boxes.hide;
    boxes.shortCaptions = !boxes.shortCaptions;
    boxes.lock = !boxes.lock;
    form->menuBar().setBoxes(boxes);
    form->apply();
    // The box says "Hide" and the key says visible, so each is the opposite of the other.
    EXPECT_EQ(s.settings().MenuVisible, !boxes.hide);
    EXPECT_EQ(s.c.calls, (Calls{"show menu bar", "menu captions", "menu pictures"}));
}

// Without a screen saver to start, the box is greyed and its key kept.
TEST(OptionsSheet, ScreenSaverBoxFollowsTheDesktop) {
    SheetFixture s;
    s.f.shell.screenSaver = true;
    auto form = s.open();
    EXPECT_TRUE(form->menuBar().screenSaverEnabled());
    // The screen saver goes away while the sheet is open, and the open page has to notice.
    s.f.shell.screenSaver = false;
    const bool before = s.settings().MenuShowScreenSaver;
    MenuBarPage::Boxes boxes = form->menuBar().boxes();
    // Asks for the opposite of the stored value. It is refused: after the apply the box shows the
    // stored value again and the configuration stays unmodified.
    boxes.screenSaver = !before;
    form->menuBar().setBoxes(boxes);
    form->apply();
    EXPECT_FALSE(form->menuBar().screenSaverEnabled());
    EXPECT_EQ(s.settings().MenuShowScreenSaver, before);
    EXPECT_EQ(form->menuBar().boxes().screenSaver, before);
    EXPECT_TRUE(s.c.calls.empty());
    EXPECT_FALSE(s.modified());
    // A sheet opened afterwards finds the box greyed as well.
    EXPECT_FALSE(s.open()->menuBar().screenSaverEnabled());
}

// Without the two rebuild hooks the whole menu bar is rebuilt.
TEST(OptionsSheet, MenuBarWithoutHooksRebuildsTheMenus) {
    SheetFixture s;
    // The hooks are left empty, so applying a picture box falls back on the context's own "rebuild
    // menus" in place of the "menu pictures" hook.
    OptionsForm form(s.c, {});
    MenuBarPage::Boxes boxes = form.menuBar().boxes();
    boxes.lock = !boxes.lock;
    form.menuBar().setBoxes(boxes);
    form.apply();
    EXPECT_EQ(s.c.calls, Calls{"rebuild menus"});
}

// Sounds switched on get the player ready for the first one.
TEST(OptionsSheet, ActionSoundsOnPreparesThePlayer) {
    SheetFixture s;
    // Both kinds of sound start off, so that each switching on below is a real change.
    s.settings().Sound = false;
    s.settings().PlayChimes = false;
    auto form = s.open();
    form->sounds().setActionSounds(true);
    form->apply();
    EXPECT_TRUE(s.settings().Sound);
    EXPECT_EQ(s.player.prepared, 1);
    form->sounds().setActionSounds(false);
    form->apply();
    form->sounds().setChimes(true);
    form->apply();
    // One preparation for each switching on, the action sounds first and the chimes now. If
    // switching off prepared the player as well, the count would be 3.
    EXPECT_EQ(s.player.prepared, 2);
}

TEST(OptionsSheet, SetSoundsOpensTheDefaultSounds) {
    SheetFixture s;
    auto form = s.open();
    form->sounds().setSounds();
    // The page opens no dialog of its own: the button runs the same command as the menu, and that
    // command brings up the sounds form.
    EXPECT_EQ(s.c.calls, Calls{"run " + std::to_string(command::actionSounds)});
}

// A step outside a spin's range is refused with "Remove Gaps"; a step
// inside beeps, and the new size is applied at once.
TEST(OptionsSheet, ButtonSpinsStepWithinTheirRanges) {
    struct Case {
        // Returns whether the step was taken.
        bool (ButtonPropertiesPage::*step)(int);
        int AppSettings::*key;
        int start;
        int delta;
        bool taken;
    };
    // The starts sit on the edges of the ranges: width 32 to 100, height up to 100, spacing 1 to
    // 20. From 99 a step of 1 reaches the limit and is taken; from 100 the same step is refused.
    const Case cases[] = {
        {&ButtonPropertiesPage::stepWidth, &AppSettings::ButtonWidth, 100, 1, false},
        {&ButtonPropertiesPage::stepWidth, &AppSettings::ButtonWidth, 32, -1, false},
        {&ButtonPropertiesPage::stepWidth, &AppSettings::ButtonWidth, 99, 1, true},
        {&ButtonPropertiesPage::stepHeight, &AppSettings::ButtonHeight, 100, 1, false},
        {&ButtonPropertiesPage::stepHeight, &AppSettings::ButtonHeight, 33, -1, true},
        {&ButtonPropertiesPage::stepSpacing, &AppSettings::ButtonSpacing, 20, 1, false},
        {&ButtonPropertiesPage::stepSpacing, &AppSettings::ButtonSpacing, 1, -1, false},
        {&ButtonPropertiesPage::stepSpacing, &AppSettings::ButtonSpacing, 1, 1, true},
    };
    for (const Case& k : cases) {
        SheetFixture s;
        s.settings().*k.key = k.start;
        auto form = s.open();
        EXPECT_EQ((form->buttons().*k.step)(k.delta), k.taken);
        // A refused step leaves the key where it was instead of clamping or wrapping it.
        const int now = k.taken ? k.start + k.delta : k.start;
        EXPECT_EQ(s.settings().*k.key, now);
        if (k.taken) {
            // The beep tells the direction, low for down and high for up, and the click of the
            // applied size comes after it.
            EXPECT_EQ(s.played(), (std::vector<std::string>{k.delta < 0 ? "Low Beep" : "High Beep",
                                                            "Generic Button Click"}));
            EXPECT_EQ(s.c.calls, Calls{"layout grid"});
            EXPECT_TRUE(s.modified());
        } else {
            EXPECT_EQ(s.played(), std::vector<std::string>{"Remove Gaps"});
            EXPECT_TRUE(s.c.calls.empty());
            EXPECT_FALSE(s.modified());
        }
        // A taken step is already stored and a refused one changed nothing, so neither leaves
        // anything for Apply.
        EXPECT_FALSE(form->applyEnabled());
    }
}

// "Use Defaults" sizes the buttons for the selected lines of text.
TEST(OptionsSheet, UseDefaultsByTextLines) {
    struct Case {
        int lines;
        int width;
        int height;
    };
    // No text gives square buttons of 42. One line gives 54 by 54, and a second line adds 10 to
    // the height alone.
    const Case cases[] = {{0, 42, 42}, {1, 54, 54}, {2, 54, 64}};
    for (const Case& k : cases) {
        SheetFixture s;
        s.settings().TextOnButtons = k.lines;
        // 80, 90 and 7 are no default in any case, so each of the three keys has to be written for
        // the checks to hold.
        s.settings().ButtonWidth = 80;
        s.settings().ButtonHeight = 90;
        s.settings().ButtonSpacing = 7;
        auto form = s.open();
        form->buttons().useDefaults();
        EXPECT_EQ(form->buttons().width(), k.width);
        EXPECT_EQ(s.settings().ButtonWidth, k.width);
        EXPECT_EQ(s.settings().ButtonHeight, k.height);
        EXPECT_EQ(s.settings().ButtonSpacing, 1);
        // Three keys change, but the grid is laid out once.
        EXPECT_EQ(s.c.calls, Calls{"layout grid"});
        EXPECT_TRUE(s.modified());
    }
}

// New lines of text redraw every face; the popup box only relays.
TEST(OptionsSheet, TextLinesRedrawTheCategory) {
    SheetFixture s;
    s.settings().TextOnButtons = 2;
    auto form = s.open();
    form->buttons().setTextLines(1);
    // The defaults go by the lines chosen just before, without an Apply in between: one line gives
    // a height of 54, where the two lines stored at the start would have given 64.
    form->buttons().useDefaults();
    EXPECT_EQ(s.settings().TextOnButtons, 1);
    EXPECT_EQ(s.settings().ButtonWidth, 54);
    EXPECT_EQ(s.settings().ButtonHeight, 54);
    EXPECT_EQ(s.settings().ButtonSpacing, 1);
    EXPECT_EQ(s.c.calls, (Calls{"show category -1", "layout grid"}));
    s.c.calls.clear();
    // The popup box is stored at once too, but the button faces do not change with it, so the grid
    // is laid out without showing the category again.
    form->buttons().setPopupText(!s.settings().DisplayPopupText);
    EXPECT_EQ(s.settings().DisplayPopupText, form->buttons().popupText());
    EXPECT_EQ(s.c.calls, Calls{"layout grid"});
}

// Every choice fills the preview; Apply refreshes the caption only when the
// choices differ from the last applied.
TEST(OptionsSheet, DateAndTimePreviewAndApply) {
    SheetFixture s;
    // Equal starting values make the preview "1/1/1", so a later difference comes from the choice
    // just made.
    s.settings().ShowTimeWeekday = 1;
    s.settings().ShowTimeDate = 1;
    s.settings().ShowTimeTime = 1;
    auto form = s.open();
    EXPECT_EQ(form->dateAndTime().preview(), "1/1/1");
    form->dateAndTime().setDate(5);
    form->dateAndTime().setTime(0);
    // The preview follows the page's choices before anything is stored; the weekday was not
    // touched and stays 1.
    EXPECT_EQ(form->dateAndTime().preview(), "1/5/0");
    EXPECT_TRUE(form->applyEnabled());
    form->apply();
    EXPECT_EQ(s.settings().ShowTimeDate, 5);
    EXPECT_EQ(s.settings().ShowTimeTime, 0);
    EXPECT_EQ(s.c.calls, Calls{"caption"});
    EXPECT_EQ(s.played(), std::vector<std::string>{"Generic Button Click"});
    EXPECT_TRUE(s.modified());

    s.f.state.model.setModified(false);
    s.c.calls.clear();
    // The date goes to 2 and back to 5, the value last applied. The page was touched, but its
    // choices are the same, so the caption is left alone and the configuration unmarked.
    form->dateAndTime().setDate(2);
    form->dateAndTime().setDate(5);
    form->apply();
    EXPECT_TRUE(s.c.calls.empty());
    EXPECT_FALSE(s.modified());

    // 9 is no date choice: it is ignored and the page keeps 5.
    form->dateAndTime().setDate(9);
    EXPECT_EQ(form->dateAndTime().choice().date, 5);
}

TEST(OptionsSheet, CategoryNameFormatApply) {
    SheetFixture s;
    s.settings().CatNameFormat = 4;
    auto form = s.open();
    form->categoryNameFormat().setFormat(2);
    form->categoryNameFormat().setShowConfigurationName(!s.settings().ShowConfigName);
    // Taken before the apply, while the setting still holds its old value.
    const bool configName = !s.settings().ShowConfigName;
    form->apply();
    EXPECT_EQ(s.settings().CatNameFormat, 2);
    EXPECT_EQ(s.settings().ShowConfigName, configName);
    // Two settings changed, but the caption is refreshed once for both.
    EXPECT_EQ(s.c.calls, Calls{"caption"});
    EXPECT_EQ(s.played(), std::vector<std::string>{"Generic Button Click"});
    EXPECT_TRUE(s.modified());

    s.c.calls.clear();
    // Format 7 and back to 2, the one applied above, so there is nothing to refresh.
    form->categoryNameFormat().setFormat(7);
    form->categoryNameFormat().setFormat(2);
    form->apply();
    EXPECT_TRUE(s.c.calls.empty());
}

// The box says whether the link is there, after every apply too: a No to
// its question leaves the box cleared again.
TEST(OptionsSheet, StartWithSessionFollowsTheLink) {
    struct Case {
        bool there;
        bool yes;
        Calls calls;
        bool after;
    };
    // The call shows that the question was put, the last column how it ended. With a link there
    // and a No, "delete link" is recorded, linkThere stays true and the box is ticked again.
    const Case cases[] = {
        {false, true, {"create link"}, true},
        {false, false, {"create link"}, false},
        {true, true, {"delete link"}, false},
        {true, false, {"delete link"}, true},
    };
    for (const Case& k : cases) {
        SheetFixture s;
        s.linkThere = k.there;
        s.answerYes = k.yes;
        auto form = s.open();
        EXPECT_EQ(form->miscellaneous().startWithSession(), k.there);
        form->miscellaneous().setStartWithSession(!k.there);
        form->apply();
        EXPECT_EQ(s.c.calls, k.calls);
        EXPECT_EQ(form->miscellaneous().startWithSession(), k.after);
        // The link lives outside the configuration, so making or removing it does not mark the
        // configuration modified.
        EXPECT_FALSE(s.modified());
    }
    // Ticked and cleared again before Apply: nothing to do.
    SheetFixture s;
    auto form = s.open();
    form->miscellaneous().setStartWithSession(true);
    form->miscellaneous().setStartWithSession(false);
    form->apply();
    EXPECT_TRUE(s.c.calls.empty());
}

// The toggle key: the box off stores no key, a key is kept as the rule
// writes it, a typing key alone is refused with a box, and Apply stores and
// takes the key only when it changed.
TEST(OptionsSheet, TheToggleKeyByItsBoxAndKey) {
    struct Case {
        std::string_view name;
        std::string setting;
        bool on;
        // No value means that no key was pressed at all, while an empty text is a key cleared by
        // hand.
        std::optional<std::string> pressed;
        bool refused;
        std::string stored;
    };
    // A key is stored in one spelling: "alt+ctrl+k" becomes "Ctrl+Alt+K". The same chord pressed
    // again keeps the old spelling and counts as no change, and a stored text that is no key stays
    // until another is pressed.
    const Case cases[] = {
        {"a chord kept", "", true, "alt+ctrl+k", false, "Ctrl+Alt+K"},
        {"a key editor's name", "", true, "Meta+PgUp", false, "Super+PageUp"},
        {"a function key alone", "Ctrl+Alt+T", true, "F9", false, "F9"},
        {"box off: no key", "Ctrl+Alt+T", false, std::nullopt, false, ""},
        {"box on, no key pressed", "", true, std::nullopt, false, ""},
        {"cleared", "F9", true, "", false, ""},
        {"a letter alone", "Ctrl+Alt+T", true, "Q", true, "Ctrl+Alt+T"},
        {"Shift and a letter", "", true, "Shift+Q", true, ""},
        {"the same key again", "alt+ctrl+t", true, "Ctrl+Alt+T", false, "alt+ctrl+t"},
        {"a text no key", "Ctrl+Hyper", true, std::nullopt, false, "Ctrl+Hyper"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name));
        SheetFixture s;
        s.settings().GlobalToggleKey = k.setting;
        auto form = s.open();
        MiscellaneousPage& page = form->miscellaneous();
        // The box goes by whether a text is stored, even one that is no key, such as "Ctrl+Hyper".
        EXPECT_EQ(page.toggleKeyOn(), !k.setting.empty());
        EXPECT_TRUE(page.toggleKeyEnabled());
        EXPECT_TRUE(page.toggleKeyNote().empty());
        page.setToggleKeyOn(k.on);
        if (k.pressed) {
            EXPECT_EQ(page.setToggleKey(*k.pressed), !k.refused);
        }
        // The page counts as modified once it has been touched, even if the values end up the
        // same; whether there is anything to store is decided at the apply.
        EXPECT_TRUE(form->pageModified(OptionsForm::Miscellaneous));
        // An assertion and not an expectation, because the checks below read the first entry.
        ASSERT_EQ(s.f.ui.shown.size(), k.refused ? 1U : 0U);
        if (k.refused) {
            EXPECT_EQ(s.f.ui.shown[0].message.caption, toggleKeyCaption);
            // rfind from position 0 finds a match at the very start or not at all, so this asks
            // that the message begins with the key as it was pressed, for instance "Q" in quotes.
            EXPECT_EQ(s.f.ui.shown[0].message.text.rfind("\"" + *k.pressed + "\" cannot", 0), 0U)
                << s.f.ui.shown[0].message.text;
        }
        form->apply();
        // The texts are compared as written, so "alt+ctrl+t" kept as it is means no change, no
        // "toggle key" call and no modified mark.
        const bool changed = k.stored != k.setting;
        EXPECT_EQ(s.settings().GlobalToggleKey, k.stored);
        EXPECT_EQ(s.modified(), changed);
        EXPECT_EQ(s.c.calls, changed ? Calls{"toggle key"} : Calls{});
        EXPECT_FALSE(form->pageModified(OptionsForm::Miscellaneous));
        // A box ticked without a key ends cleared after the apply, because no key was stored.
        EXPECT_EQ(page.toggleKeyOn(), !k.stored.empty());
    }
}

// Where the session cannot take a key from every program, the page greys
// the toggle key with a note that points to the desktop's own binding.
TEST(OptionsSheet, TheToggleKeyIsGreyedWithoutAGrab) {
    SheetFixture s;
    s.grabbable = false;
    auto form = s.open();
    EXPECT_FALSE(form->miscellaneous().toggleKeyEnabled());
    EXPECT_NE(form->miscellaneous().toggleKeyNote().find("tarvo-start --toggle"),
              std::string_view::npos);
    // Without the toggleKeyGrabbable hook the page takes it that no key can be grabbed, and greys
    // the toggle key.
    OptionsHooks none;
    OptionsForm bare(s.c, none);
    EXPECT_FALSE(bare.miscellaneous().toggleKeyEnabled());
    bare.cancel();
}

// Through the controller, the page's key is taken from the window at once,
// and a key another program holds is named in a box.
TEST(OptionsSheet, TheToggleKeyIsTakenOnApply) {
    test::ControllerFixture f;
    f.start(test::threeCategories());
    f.state().model.setModified(false);
    // The window refuses the grab. The key is stored all the same: the user gets a message and the
    // setting keeps "Ctrl+Alt+K".
    f.window.grabAnswer = KeyGrab::HeldByAnother;
    bool enabled = false;
    f.window.script<OptionsForm>([&](OptionsForm& form) {
        enabled = form.miscellaneous().toggleKeyEnabled();
        form.miscellaneous().setToggleKeyOn(true);
        form.miscellaneous().setToggleKey("Ctrl+Alt+K");
        form.apply();
        EXPECT_EQ(f.window.keysGrabbed.back(), "Ctrl+Alt+K");
        // A failed assertion here leaves the script and not the test, so the form would then close
        // without ok().
        ASSERT_EQ(f.ui.shown.size(), 1U);
        EXPECT_EQ(f.ui.shown[0].message.caption, toggleKeyCaption);
        EXPECT_NE(f.ui.shown[0].message.text.find("another program holds it"), std::string::npos);
        form.ok();
    });
    f.controller.execute(command::settings);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(f.state().settings.GlobalToggleKey, "Ctrl+Alt+K");
    EXPECT_TRUE(f.state().model.modified());
    // Still one box after OK: the apply left the page unmodified, so the key is not tried a second
    // time.
    EXPECT_EQ(f.ui.shown.size(), 1U);

    // The next sheet asks the window again, so the toggle key is greyed although a key is now
    // stored.
    f.window.grabPossible = false;
    f.window.script<OptionsForm>([&](OptionsForm& form) {
        enabled = form.miscellaneous().toggleKeyEnabled();
        form.cancel();
    });
    f.controller.execute(command::settings);
    EXPECT_FALSE(enabled);
}

// Through the controller: each page's change reaches the window at once.
TEST(OptionsSheet, ChangesTakeEffectThroughTheController) {
    test::ControllerFixture f;
    f.start(test::threeCategories());
    f.state().model.setModified(false);
    // One line of text is what makes "Use Defaults" give 54 by 54 below.
    f.state().settings.TextOnButtons = 1;
    // The bar starts visible so that docking at the left has something to hide.
    f.state().settings.MenuVisible = true;
    // Starting up has already placed, laid out and captioned the window, so the later checks
    // compare with these counts and not with zero.
    const int placed = f.window.windowSettingsApplied;
    const int layouts = f.window.layouts;
    const std::size_t captions = f.window.captions.size();
    std::string preview;
    f.window.script<OptionsForm>([&](OptionsForm& form) {
        form.placement().press(Button::Left);
        form.buttons().useDefaults();
        form.dateAndTime().setDate(6);
        form.dateAndTime().setWeekday(0);
        form.dateAndTime().setTime(2);
        preview = form.dateAndTime().preview();
        // The page active at OK is the one stored, so it is chosen last, after the changes on the
        // other pages.
        form.setActivePage(OptionsForm::ButtonProperties);
        form.ok();
    });
    f.controller.execute(command::settings);
    const AppSettings& s = f.state().settings;
    EXPECT_EQ(f.window.dialogs.back(), "options");
    EXPECT_EQ(s.SpecialWindowLayout, 2);
    EXPECT_GT(f.window.windowSettingsApplied, placed);
    // Compared with a filled optional, so a bar that was never switched fails as surely as one
    // left visible.
    EXPECT_EQ(f.window.menuBarVisible, std::optional<bool>(false));
    EXPECT_FALSE(s.MenuVisible);
    EXPECT_EQ(s.ButtonWidth, 54);
    EXPECT_EQ(s.ButtonHeight, 54);
    EXPECT_GT(f.window.layouts, layouts);
    EXPECT_EQ(f.window.lastGrid.settings.ButtonHeight, 54);
    // The preview must contain a time with its colon, so the real formatting is at work and not an
    // empty text that any caption would contain.
    EXPECT_NE(preview.find(":"), std::string::npos) << preview;
    ASSERT_GT(f.window.captions.size(), captions);
    EXPECT_NE(f.window.captions.back().find(preview), std::string::npos)
        << f.window.captions.back();
    EXPECT_EQ(s.ActiveOptionsPropPage, OptionsForm::ButtonProperties);
    EXPECT_TRUE(f.state().model.modified());
}

// Setup > "Se&ttings..." (Ctrl+S) and the window menu's "Settings..." open
// the sheet, modal, and no other dialog.
TEST(OptionsSheet, TheSettingsItemsOpenTheSheet) {
    test::ControllerFixture f;
    f.start(test::threeCategories());
    // Searches the whole menu tree and returns a copy of the item, since the menus passed in are
    // temporaries that end with the call. A text that is not found gives an empty item.
    const auto find = [](const std::vector<MenuItem>& items, std::string_view text) {
        std::vector<const std::vector<MenuItem>*> pending = {&items};
        while (!pending.empty()) {
            const std::vector<MenuItem>* level = pending.back();
            // The level is taken off before its submenus go on, because push_back may move the
            // vector's storage; the pointer itself was copied out first.
            pending.pop_back();
            for (const MenuItem& item : *level) {
                if (item.text == text) {
                    return item;
                }
                pending.push_back(&item.submenu);
            }
        }
        return MenuItem{};
    };
    const MenuItem setup = find(mainMenu(), "Se&ttings...");
    const MenuItem window = find(windowMenu(), "Settings...");
    EXPECT_EQ(setup.shortcut, "Ctrl+S");
    for (const MenuItem& item : {setup, window}) {
        bool modal = false;
        // Set anew for each item, because it writes to the modal flag of this pass.
        f.window.script<OptionsForm>([&](OptionsForm& form) {
            modal = f.state().modalDialogOpen;
            form.cancel();
        });
        const std::size_t before = f.window.dialogs.size();
        ASSERT_TRUE(f.controller.enabled(item.id, MenuPlace::MenuBar)) << item.text;
        f.controller.execute(item.id);
        // Exactly one dialog more, so an item that opened a second one would fail as well.
        ASSERT_EQ(f.window.dialogs.size(), before + 1) << item.text;
        EXPECT_EQ(f.window.dialogs.back(), "options");
        EXPECT_TRUE(modal);
        EXPECT_FALSE(f.state().modalDialogOpen);
    }
}

// The Miscellaneous page's box makes and removes the log-in entry through
// the controller's own link, asking first each time.
TEST(OptionsSheet, TheStartBoxMakesAndRemovesTheLogInEntry) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << "the log-in entry is the Linux desktop's autostart entry; on Windows a "
                        "shell link in the Startup folder takes its place, with the Win32 services";
    }
    test::ControllerFixture f;
    f.start(test::threeCategories());
    // The program folder and the start-up folder both lie under the fixture's directory, so the
    // test does not touch the user's own log-in entries.
    f.shell.programFolder = f.dir.makeFolder("bin");
    const std::string script = f.dir.write("bin/tarvo-start", "#!/bin/sh\n");
    // Replaces the file's permissions with read, write and execute for its owner, so that the
    // script counts as a program that can be started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    f.shell.folderPaths[SpecialFolder::StartUp] = f.dir.file("autostart");
    const std::string entry = f.dir.file("autostart/Tarvo 9.desktop");
    // The order matters: the second pass removes the entry that the first one made.
    for (const bool wanted : {true, false}) {
        // Filled again in each pass, as making the entry and removing it each ask a question.
        f.ui.answers = {MessageResult::Yes};
        bool shown = !wanted;
        f.window.script<OptionsForm>([&](OptionsForm& form) {
            shown = form.miscellaneous().startWithSession();
            form.miscellaneous().setStartWithSession(wanted);
            form.ok();
        });
        f.controller.execute(command::settings);
        // The box shows the entry as it was before the change: cleared in the first pass, ticked
        // in the second.
        EXPECT_EQ(shown, !wanted);
        EXPECT_EQ(std::filesystem::exists(entry), wanted);
    }
}

// Every page explains each of its controls, found by the text it shows.
TEST(OptionsSheet, EveryPageHasItsControlsHelp) {
    for (int page = 0; page < OptionsForm::pageCount; ++page) {
        // A new set for each page: a label may come back on another page but not twice on the same
        // one, since the lookup goes by page and label.
        std::set<std::string_view> labels;
        ASSERT_FALSE(optionsPageHelp(page).empty()) << page;
        for (const ControlHelp& help : optionsPageHelp(page)) {
            // insert() reports false in second when the label is already in the set.
            EXPECT_TRUE(labels.insert(help.label).second) << help.label;
            EXPECT_GT(help.text.size(), 20U) << help.label;
            EXPECT_EQ(optionsHelpText(page, help.label), help.text);
        }
    }
    for (std::string_view label : {MiscellaneousPage::startBox, MiscellaneousPage::toggleBox,
                                   MiscellaneousPage::keyLabel, MiscellaneousPage::clearButton}) {
        EXPECT_FALSE(optionsHelpText(OptionsForm::Miscellaneous, label).empty()) << label;
    }
    EXPECT_FALSE(optionsHelpText(OptionsForm::ButtonProperties, "Use &Defaults").empty());
    // The label exists on the button page alone. Asked for on another page it gives an empty text
    // and not the help of its own page.
    EXPECT_TRUE(optionsHelpText(OptionsForm::Sounds, "Use &Defaults").empty());
    // The two indexes just outside the pages give an empty list, so a caller need not check the
    // range first.
    EXPECT_TRUE(optionsPageHelp(OptionsForm::pageCount).empty());
    EXPECT_TRUE(optionsPageHelp(-1).empty());
}

} // namespace
} // namespace tarvo
