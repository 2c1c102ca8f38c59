// The controller between the watch on the configuration file and the
// configuration code: which file is watched, and when a change is taken.
#include "app/controller.hpp"
#include "model/files.hpp"
#include "state/commands.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

std::string oneCategory(const std::string& name) {
    return test::configurationHeader() + "BUTTONS\r\nCATEGORY " + name +
           "\r\nBUTTON 1 /bin/sh\r\nNAME " + name + "\r\nTEXT " + name + "\r\nend\r\n";
}

TEST(ConfigurationWatch, TheWatchFollowsTheConfigurationInUse) {
    test::ControllerFixture f;
    std::vector<std::string> watched;
    f.dir.write("Other.cfg", oneCategory("Other"));
    f.dir.write("Buttons.cfg", test::threeCategories());
    f.controller.begin();
    f.controller.windowsMade();
    f.controller.firstDisplay();
    f.controller.watchConfigurationFile(
        [&watched](const std::string& file) { watched.push_back(file); });
    ASSERT_EQ(watched, std::vector<std::string>{f.dir.file("Buttons.cfg")});

    // During the start's load a change waits for its end.
    ASSERT_FALSE(files::replaceAtomically(f.dir.file("Buttons.cfg"), oneCategory("Theirs")));
    ASSERT_TRUE(f.controller.loading());
    EXPECT_FALSE(f.controller.configurationFileChanged());
    EXPECT_EQ(f.state().model.category(0)->name, "One");
    f.finishStart();
    EXPECT_TRUE(f.controller.configurationFileChanged());
    EXPECT_EQ(f.state().model.category(0)->name, "Theirs");
    EXPECT_EQ(f.window.faces.at(0).line1, "Theirs");

    // A switch and a rename move it; the file it watched last is the one in use.
    f.ui.files.push_back(f.dir.file("Other.cfg"));
    f.controller.execute(command::configurationLoad);
    ASSERT_EQ(f.state().currentConfigurationName, "Other");
    EXPECT_EQ(watched.back(), f.dir.file("Other.cfg"));
    f.ui.values.push_back("Renamed");
    f.controller.execute(command::configurationRename);
    ASSERT_EQ(f.state().currentConfigurationName, "Renamed");
    EXPECT_EQ(watched.back(), f.dir.file("Renamed.cfg"));
    EXPECT_EQ(f.controller.configurationFile(), f.dir.file("Renamed.cfg"));
    EXPECT_TRUE(f.ui.shown.empty());
}

} // namespace
} // namespace tarvo
