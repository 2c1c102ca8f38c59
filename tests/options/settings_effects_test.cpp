// What an applied change of the settings sheet does to the window, through
// the controller on the fake services: each reaches the window by the
// operation that owns it, at once, and marks the configuration modified.

#include "app/controller.hpp"
#include "options/options_sheet.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

struct Sheet : test::ControllerFixture {
    Sheet() {
        start(test::threeCategories());
        state().model.setModified(false);
    }
    // Opens the sheet, plays `user` in it and presses OK.
    void change(const std::function<void(OptionsForm&)>& user) {
        window.script<OptionsForm>([user](OptionsForm& form) {
            user(form);
            form.ok();
        });
        controller.execute(command::settings);
    }
    bool modified() { return state().model.modified(); }
    bool showsPicture(int id) const {
        return std::any_of(window.pictures.begin(), window.pictures.end(),
                           [id](const MenuBarPicture& p) { return p.id == id; });
    }
    bool showsPopup(const std::string& title) const {
        return std::any_of(window.popups.begin(), window.popups.end(),
                           [&](const MenuBarPopup& p) { return p.title == title; });
    }
};

// Keep on Top goes to the window by itself, on and off again: placing the
// window anew would move it.
TEST(SettingsEffects, KeepOnTopIsTheWindowsAboveStateAlone) {
    Sheet s;
    s.state().settings.TopMost = false;
    const int placed = s.window.windowSettingsApplied;
    for (const bool on : {true, false}) {
        s.state().model.setModified(false);
        s.window.topMost.clear();
        s.change([on](OptionsForm& form) { form.windowOptions().setKeepOnTop(on); });
        EXPECT_EQ(s.state().settings.TopMost, on);
        EXPECT_EQ(s.window.topMost, std::vector<bool>{on});
        EXPECT_EQ(s.window.windowSettingsApplied, placed);
        EXPECT_TRUE(s.modified());
    }
}

// Invisible mode reaches a window rolled up now (the sheet can be opened
// from the tray's menu while it is): hidden or shown at once.
TEST(SettingsEffects, InvisibleModeReachesTheRolledUpWindowAtOnce) {
    Sheet s;
    const bool before = s.state().settings.InvisibleOnAutoHide;
    s.change([before](OptionsForm& form) { form.windowOptions().setInvisibleOnAutoHide(!before); });
    EXPECT_EQ(s.state().settings.InvisibleOnAutoHide, !before);
    EXPECT_EQ(s.window.rolls, std::vector<std::string>{"settings"});
    EXPECT_TRUE(s.modified());
}

// Each page's change as the window shows it, and the configuration marked.
TEST(SettingsEffects, EachPageChangesWhatTheWindowShows) {
    struct Case {
        const char* what;
        std::function<void(AppSettings&)> before;
        std::function<void(OptionsForm&)> user;
        std::function<bool(const Sheet&)> shown;
    };
    const auto boxes = [](OptionsForm& form, const std::function<void(MenuBarPage::Boxes&)>& f) {
        MenuBarPage::Boxes b = form.menuBar().boxes();
        f(b);
        form.menuBar().setBoxes(b);
    };
    const Case cases[] = {
        {"menu bar hidden", [](AppSettings& s) { s.MenuVisible = true; },
         [&](OptionsForm& form) { boxes(form, [](auto& b) { b.hide = true; }); },
         [](const Sheet& s) {
             return s.window.menuBarVisible == false && !s.window.lastGrid.settings.MenuVisible;
         }},
        {"short captions", [](AppSettings& s) { s.ShortMenuCaptions = false; },
         [&](OptionsForm& form) { boxes(form, [](auto& b) { b.shortCaptions = true; }); },
         [](const Sheet& s) {
             return s.showsPopup("Confi&gs") && !s.showsPopup("Confi&gurations");
         }},
        {"grey pictures", [](AppSettings& s) { s.MenuColorBitmaps = true; },
         [&](OptionsForm& form) { boxes(form, [](auto& b) { b.colourGraphics = false; }); },
         [](const Sheet& s) { return !s.window.colourPictures; }},
        {"push-pin gone",
         [](AppSettings& s) {
             s.MenuShowPushpin = true;
             s.MenuShowLock = true;
         },
         [&](OptionsForm& form) { boxes(form, [](auto& b) { b.pushpin = false; }); },
         [](const Sheet& s) {
             return !s.showsPicture(command::autoHidePicture) &&
                    s.showsPicture(command::lockPicture);
         }},
        {"wider buttons", [](AppSettings& s) { s.ButtonWidth = 44; },
         [](OptionsForm& form) { form.buttons().stepWidth(1); },
         [](const Sheet& s) { return s.window.lastGrid.settings.ButtonWidth == 45; }},
        {"two lines of text", [](AppSettings& s) { s.TextOnButtons = 0; },
         [](OptionsForm& form) { form.buttons().setTextLines(2); },
         [](const Sheet& s) { return s.window.lastGrid.settings.TextOnButtons == 2; }},
        {"caption format",
         [](AppSettings& s) {
             s.CatNameFormat = 4;
             s.ShowConfigName = false;
             s.ShowTimeWeekday = s.ShowTimeDate = s.ShowTimeTime = 0;
         },
         [](OptionsForm& form) { form.categoryNameFormat().setFormat(1); },
         [](const Sheet& s) {
             return !s.window.captions.empty() &&
                    s.window.captions.back() == " TARVO       Category = One";
         }},
    };
    for (const Case& k : cases) {
        Sheet s;
        k.before(s.state().settings);
        // The window shows the settings as they are before the change.
        s.controller.showCategory(-1);
        s.controller.setMenuBarVisible(false, true);
        s.state().model.setModified(false);
        s.change(k.user);
        EXPECT_TRUE(k.shown(s)) << k.what;
        EXPECT_TRUE(s.modified()) << k.what;
    }
}

// The sound switches take effect on the next sound: an action's, a chime's.
TEST(SettingsEffects, SoundsAndChimesOnAndOff) {
    Sheet s;
    for (int row = 0; row < ActionSoundTable::rowCount; ++row) {
        s.state().sounds.row(row).currentFile =
            s.dir.write("sound" + std::to_string(row) + ".wav", "RIFF");
    }
    const auto soundsAfter = [&s](const std::function<void()>& action) {
        s.player.played.clear();
        action();
        return s.player.played.size();
    };
    const auto nextCategory = [&s] { s.controller.navigationKey(NavigationKey::Down); };
    const auto quarterPast = [&s] {
        s.clock.time.minute = s.clock.time.minute == 15 ? 45 : 15;
        s.controller.clockTicked();
    };
    s.state().settings.Sound = true;
    s.state().settings.PlayChimes = false;
    ASSERT_GT(soundsAfter(nextCategory), 0U);
    EXPECT_EQ(soundsAfter(quarterPast), 0U);

    s.change([](OptionsForm& form) {
        form.sounds().setActionSounds(false);
        form.sounds().setChimes(true);
    });
    EXPECT_TRUE(s.modified());
    EXPECT_EQ(soundsAfter(nextCategory), 0U);
    EXPECT_GT(soundsAfter(quarterPast), 0U);

    s.change([](OptionsForm& form) {
        form.sounds().setActionSounds(true);
        form.sounds().setChimes(false);
    });
    EXPECT_GT(soundsAfter(nextCategory), 0U);
    EXPECT_EQ(soundsAfter(quarterPast), 0U);
}

} // namespace
} // namespace tarvo
