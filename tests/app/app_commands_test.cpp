// The program's own rows, on a context of their own: no controller needed.

#include "app/about_form.hpp"
#include "app/app_commands.hpp"
#include "app/startup.hpp"
#include "state/commands.hpp"
#include "support/fake_command_context.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using test::FakeCommandContext;
using test::Fixture;
using test::rowOf;

class CountingHelp final : public Help {
public:
    void showContents() override { ++contents; }
    void showTopic(int) override {}
    int contents = 0;
};

TEST(AppCommands, HelpAboutSiteAndExitActOnTheContext) {
    Fixture f;
    FakeCommandContext c(f);
    CountingHelp help;
    const CommandRows rows = appCommands(c, &help);

    bool modal = false;
    c.script<AboutForm>([&](AboutForm&) { modal = f.state.modalDialogOpen; });
    rowOf(rows, command::about)->run();
    EXPECT_TRUE(modal);
    EXPECT_FALSE(f.state.modalDialogOpen);

    // The help window is the program's own: its activation does not roll up.
    rowOf(rows, command::helpTopics)->run();
    EXPECT_EQ(help.contents, 1);

    rowOf(rows, command::website)->run();
    ASSERT_EQ(f.shell.opened.size(), 1u);
    EXPECT_EQ(f.shell.opened[0].target, AboutTexts::siteAddress);

    rowOf(rows, command::exit)->run();
    EXPECT_EQ(c.calls,
              (std::vector<std::string>{"form about", "skip next activation", "close window"}));

    // Without a help window Help Topics does nothing.
    FakeCommandContext quiet(f);
    rowOf(appCommands(quiet, nullptr), command::helpTopics)->run();
    EXPECT_TRUE(quiet.calls.empty());
}

// They need nothing of the model, so they stay enabled through the start's load.
TEST(AppCommands, AllStayAvailableDuringTheLoad) {
    Fixture f;
    FakeCommandContext c(f);
    const CommandRows rows = appCommands(c, nullptr);
    for (const CommandRow& row : rows.commands) {
        EXPECT_TRUE(row.availableDuringLoad) << row.id;
        EXPECT_FALSE(row.enabled) << row.id;
    }
}

} // namespace
} // namespace tarvo
