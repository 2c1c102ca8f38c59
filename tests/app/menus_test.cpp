#include "app/commands.hpp"
#include "app/menus.hpp"
#include "model/launch_model.hpp"
#include "model/settings.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

std::vector<std::string> names(int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back("Config" + std::to_string(i));
    }
    return out;
}

TEST(ConfigurationsMenu, NumbersUpToNineAndChecksTheCurrentOne) {
    const auto nine = configurationsMenu(names(9), "CONFIG8", true);
    ASSERT_EQ(nine.size(), 3u + 9u);
    EXPECT_EQ(nine[0].text, "Confi&gurations");
    EXPECT_EQ(nine[0].submenu.size(), 7u);
    EXPECT_TRUE(nine[0].submenu[6].enabled); // Delete with more than one
    EXPECT_EQ(nine[1].text, "&Save Current Configuration");
    EXPECT_TRUE(nine[2].separator);
    EXPECT_EQ(nine[3].text, "&1 Config0");
    EXPECT_EQ(nine[3].id, command::firstConfiguration);
    EXPECT_EQ(nine[11].text, "&9 Config8");
    EXPECT_TRUE(nine[11].checked);
    EXPECT_FALSE(nine[3].checked);

    const auto ten = configurationsMenu(names(10), "", false);
    EXPECT_EQ(ten[3].text, "Config0");
    EXPECT_EQ(ten[12].text, "Config9");
    EXPECT_FALSE(ten[1].enabled);
    EXPECT_FALSE(ten[0].submenu[1].enabled);

    const auto one = configurationsMenu(names(1), "Config0", false);
    EXPECT_FALSE(one[0].submenu[6].enabled);
}

TEST(ConfigurationsMenu, ItemsLeadBackToTheirConfiguration) {
    const auto list = names(3);
    EXPECT_EQ(configurationForCommand(list, command::firstConfiguration + 2), "Config2");
    EXPECT_FALSE(configurationForCommand(list, command::firstConfiguration + 3).has_value());
    EXPECT_FALSE(configurationForCommand(list, command::firstConfiguration - 1).has_value());
}

TEST(OpenMenu, EnablesWhatTheDesktopOffers) {
    const auto none = openMenu(false, false);
    ASSERT_EQ(none.size(), 4u);
    EXPECT_EQ(none[0].text, "&Web Browser\tCtrl+Shift+W");
    EXPECT_FALSE(none[0].enabled);
    EXPECT_TRUE(none[1].enabled);
    EXPECT_FALSE(none[3].enabled);
    const auto both = openMenu(true, true);
    EXPECT_TRUE(both[0].enabled);
    EXPECT_TRUE(both[3].enabled);

    const auto setup = setupMenu(true);
    const auto& viewApps = setup[0].submenu[0].submenu;
    ASSERT_EQ(viewApps.size(), 3u);
    for (const MenuItem& m : viewApps) {
        EXPECT_FALSE(m.enabled) << m.text;
    }
    EXPECT_TRUE(setupMenu(false)[0].submenu[0].submenu[2].enabled);
    EXPECT_EQ(setup.back().id, command::exit);
}

TEST(HelpMenu, HoldsTheHelpCommands) {
    const auto menu = helpMenu();
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_EQ(menu[0].id, command::helpTopics);
    EXPECT_EQ(menu[2].text, "&About TARVO...");
    EXPECT_EQ(menu[4].text, "Go to Norvane Software &Website...");
}

TEST(WindowMenu, ListsTheCategoriesThenTheCopyAndSettings) {
    LaunchModel model;
    model.newCategory(0, "Work");
    model.newCategory(1, "Games");
    model.newCategory(3, "Tools"); // entry 2 is free
    model.setCurrentCategoryIndex(1);
    MenuItem copied;
    copied.text = "&Help";
    const auto menu = windowMenu(model, {copied});

    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].id, 181);
    EXPECT_EQ(menu[0].text, "Work");
    EXPECT_FALSE(menu[0].checked);
    EXPECT_EQ(menu[1].id, 182);
    EXPECT_TRUE(menu[1].checked);
    EXPECT_EQ(menu[2].id, 184);
    EXPECT_TRUE(menu[3].separator);
    EXPECT_EQ(menu[4].text, "Tarvo");
    EXPECT_EQ(menu[4].submenu, std::vector<MenuItem>{copied});
    EXPECT_EQ(menu[5].id, command::settings);
    EXPECT_EQ(menu[5].text, "Settings...");

    // Items lead back to existing categories only.
    struct Case {
        int id;
        std::optional<int> category;
    } cases[] = {{181, 0}, {184, 3}, {183, std::nullopt}, {180, std::nullopt},
                 {210, std::nullopt}, {211, std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(categoryForWindowMenuCommand(model, c.id), c.category) << c.id;
    }
    model.newCategory(29, "Last");
    EXPECT_EQ(categoryForWindowMenuCommand(model, 210), 29);
}

TEST(MenuBarPictures, PinAndLockFollowTheirSettings) {
    struct Case {
        bool showPin, showLock, autoHide, locked;
        std::vector<MenuBarPicture> pictures;
    } cases[] = {
        {true, true, true, true, {{219, MenuPicture::PinIn}, {232, MenuPicture::Locked}}},
        {true, true, false, false, {{219, MenuPicture::PinOut}, {232, MenuPicture::Unlocked}}},
        {false, true, true, false, {{232, MenuPicture::Unlocked}}},
        {true, false, false, true, {{219, MenuPicture::PinOut}}},
        {false, false, true, true, {}},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        settings.MenuShowPushpin = c.showPin;
        settings.MenuShowLock = c.showLock;
        settings.AutoHide = c.autoHide;
        settings.LockWindowPosition = c.locked;
        EXPECT_EQ(leadingMenuBarPictures(settings), c.pictures);
    }
}

} // namespace
} // namespace tarvo
