#include "app/commands.hpp"
#include "app/menus.hpp"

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

} // namespace
} // namespace tarvo
