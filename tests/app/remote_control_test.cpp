/*
 * Tests the way from a start's command line to the running program. parseCommandLine turns
 * arguments into a RemoteRequest, encodeRequest and decodeRequest carry that request as one line
 * of text, and the controller's remoteRequest acts on it. The parsing and encoding tests run over
 * tables of plain values. The controller tests send requests to a started controller and read what
 * the fake window and the fake ui recorded. The last test follows the global toggle key from the
 * configuration text to the window's key grab.
 */
#include "app/remote_control.hpp"
#include "support/controller_configurations.hpp"
#include "support/fake_window.hpp"

#include <array>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

using Action = RemoteRequest::Action;
using Outcome = CommandLine::Outcome;

// The flag tells whether an option takes a value, and so who owns the argument after it. As
// platform takes one, --platform followed by --hide leaves the program no action of its own and
// the result is Show. After reverse the next argument is still the program's.
constexpr std::array<ToolkitOption, 3> toolkit{{
    {"platform", true},
    {"session", true},
    {"reverse", false},
}};

TEST(RemoteControl, ReadsTheCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        Outcome outcome;
        Action action;
        std::string text;
    };
    // An empty text is fine for a search but not for a category, so the same empty argument gives
    // Run for one and Bad for the other. Help wins over an action given before it, while two
    // actions together are Bad. The text in the last row fills maxRequestBytes by itself, which
    // leaves no room for the words that precede it on the socket.
    const std::vector<Case> cases = {
        {{}, Outcome::Run, Action::Show, ""},
        {{"--show"}, Outcome::Run, Action::Show, ""},
        {{"--hide"}, Outcome::Run, Action::Hide, ""},
        {{"--toggle"}, Outcome::Run, Action::Toggle, ""},
        {{"--search"}, Outcome::Run, Action::Search, ""},
        {{"--search", "note pad"}, Outcome::Run, Action::Search, "note pad"},
        {{"--search=-x"}, Outcome::Run, Action::Search, "-x"},
        {{"--search", ""}, Outcome::Run, Action::Search, ""},
        {{"--category", "Games"}, Outcome::Run, Action::Category, "Games"},
        {{"--category=My Games"}, Outcome::Run, Action::Category, "My Games"},
        // A name may begin with a dash; it is the option's value all the same.
        {{"--category", "--help"}, Outcome::Run, Action::Category, "--help"},
        // The toolkit's own options, with their values, are the toolkit's.
        {{"-platform", "xcb", "--toggle", "--session=abc", "-reverse"},
         Outcome::Run,
         Action::Toggle,
         ""},
        {{"--platform", "--hide"}, Outcome::Run, Action::Show, ""},
        {{"--help"}, Outcome::Help, Action::Show, ""},
        {{"-h"}, Outcome::Help, Action::Show, ""},
        {{"--hide", "--help"}, Outcome::Help, Action::Show, ""},
        {{"--bogus"}, Outcome::Bad, Action::Show, ""},
        {{"-x"}, Outcome::Bad, Action::Show, ""},
        {{"Buttons.cfg"}, Outcome::Bad, Action::Show, ""},
        {{"--show", "--hide"}, Outcome::Bad, Action::Show, ""},
        {{"--hide=now"}, Outcome::Bad, Action::Show, ""},
        {{"--category"}, Outcome::Bad, Action::Show, ""},
        {{"--category="}, Outcome::Bad, Action::Show, ""},
        {{"--category", ""}, Outcome::Bad, Action::Show, ""},
        {{"--search", "a", "b"}, Outcome::Bad, Action::Show, ""},
        {{"--search", std::string(maxRequestBytes, 'a')}, Outcome::Bad, Action::Show, ""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) {
            // The brackets keep an empty argument visible in a failure's trace, where --search
            // with an empty text reads [--search] [].
            shown += " [" + argument + "]";
        }
        SCOPED_TRACE(shown);
        const CommandLine line = parseCommandLine(c.arguments, toolkit);
        EXPECT_EQ(line.outcome, c.outcome);
        // The action and text in the Help and Bad rows are only fillers, so the request is
        // compared for Run alone.
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(line.request, (RemoteRequest{c.action, c.text}));
        }
        // Comparing the two conditions checks both directions: Bad must give a problem text, and
        // Run and Help must leave it empty.
        EXPECT_EQ(line.outcome == Outcome::Bad, !line.problem.empty()) << line.problem;
    }
}

TEST(RemoteControl, StartsHiddenOnlyForHideAndToggle) {
    EXPECT_TRUE(startsHidden({Action::Hide, ""}));
    // Toggle goes with Hide here, so a first start with a toggle begins out of sight.
    EXPECT_TRUE(startsHidden({Action::Toggle, ""}));
    EXPECT_FALSE(startsHidden({Action::Show, ""}));
    EXPECT_FALSE(startsHidden({Action::Search, "x"}));
    EXPECT_FALSE(startsHidden({Action::Category, "Games"}));
}

TEST(RemoteControl, RequestsGoOverTheSocketWhole) {
    // Each pair is checked both ways, so whatever is encoded must decode to the same request. The
    // percent sign is escaped too, 50% becoming 50%25, because the decoder would take a bare one
    // for the start of an escape.
    const std::vector<std::pair<RemoteRequest, std::string>> cases = {
        {{Action::Show, ""}, "TARVO/1 SHOW"},
        {{Action::Hide, ""}, "TARVO/1 HIDE"},
        {{Action::Toggle, ""}, "TARVO/1 TOGGLE"},
        {{Action::Search, ""}, "TARVO/1 SEARCH "},
        {{Action::Search, "a b"}, "TARVO/1 SEARCH a b"},
        {{Action::Category, "Games"}, "TARVO/1 CATEGORY Games"},
        // A line end, a percent sign and bytes beyond ASCII cannot break the line.
        {{Action::Search, "50%\nx\r\xe9\x7f"}, "TARVO/1 SEARCH 50%25%0Ax%0D%E9%7F"},
    };
    for (const auto& [request, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(encodeRequest(request), line);
        EXPECT_EQ(decodeRequest(line), request);
    }
    // Earlier versions' knock asks for the window.
    EXPECT_EQ(decodeRequest("activate"), (RemoteRequest{Action::Show, ""}));
    // The decoder accepts a little more than the encoder writes: the space after SEARCH may be
    // missing, and hex digits may be in either case, so %6a%6B reads as jk.
    EXPECT_EQ(decodeRequest("TARVO/1 SEARCH"), (RemoteRequest{Action::Search, ""}));
    EXPECT_EQ(decodeRequest("TARVO/1 CATEGORY %6a%6B"), (RemoteRequest{Action::Category, "jk"}));
}

TEST(RemoteControl, RefusesWhatItCannotReadWhole) {
    // Words, spaces and version must match exactly, a category needs a name, and an escape needs
    // two hex digits. Control characters and bytes beyond ASCII count only when escaped. The row
    // with the zero byte gives its length, 18, because the string would otherwise end at that
    // byte. The last row is 15 bytes over the limit, the length of its prefix.
    const std::vector<std::string> refused = {
        "",
        "TARVO/1",
        "TARVO/1 ",
        "TARVO/2 SHOW",
        "tarvo/1 SHOW",
        "TARVO/1  SHOW",
        "TARVO/1 show",
        "TARVO/1 QUIT",
        "TARVO/1 SHOW ",
        "TARVO/1 HIDE now",
        "TARVO/1 CATEGORY",
        "TARVO/1 CATEGORY ",
        "TARVO/1 CATEGORY 100%",
        "TARVO/1 CATEGORY %4",
        "TARVO/1 CATEGORY %G1",
        "TARVO/1 CATEGORY a\tb",
        "TARVO/1 CATEGORY a\rb",
        "TARVO/1 SEARCH \xe9",
        std::string("TARVO/1 SEARCH a\0b", 18),
        "activate ",
        "TARVO/1 SEARCH " + std::string(maxRequestBytes, 'a'),
    };
    for (const std::string& line : refused) {
        SCOPED_TRACE(line);
        EXPECT_EQ(decodeRequest(line), std::nullopt);
    }
}

// The running program does what a later start asked.
struct Running : test::ControllerFixture {
    // Starting the controller here must leave no entry in window.shownAs or ui.shown, since the
    // tests compare those lists whole.
    Running() { start(test::threeCategories()); }
};

TEST(RemoteControl, TheRunningProgramShowsHidesAndToggles) {
    Running f;
    f.controller.remoteRequest({Action::Hide, ""});
    f.controller.remoteRequest({Action::Show, ""});
    f.controller.remoteRequest({Action::Toggle, ""});
    f.controller.remoteRequest({Action::Search, "sh"});
    // Show reaches the window as "front", and a search carries its text along.
    EXPECT_EQ(f.window.shownAs, (std::vector<std::string>{"hide", "front", "toggle", "search sh"}));
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(RemoteControl, ACategoryIsShownByItsNameInAnyCase) {
    Running f;
    f.player.played.clear();
    f.controller.remoteRequest({Action::Category, "tHREE"});
    // Indexes count from 0, so 2 is the third category. The caption checked below has the
    // configuration's spelling, Three, not the request's tHREE.
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 2);
    EXPECT_EQ(f.window.shownAs, std::vector<std::string>{"front"});
    EXPECT_FALSE(f.window.captions.empty());
    EXPECT_NE(f.window.captions.back().find("Three"), std::string::npos);
    EXPECT_TRUE(f.ui.shown.empty());

    // An unknown name is told, and the category stays.
    f.controller.remoteRequest({Action::Category, "Four"});
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 2);
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, unknownCategoryCaption);
    EXPECT_EQ(f.ui.shown[0].message.text, "There is no category named \"Four\".");
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
}

TEST(RemoteControl, WithADialogOpenTheDialogComesToTheFront) {
    Running f;
    // Setting the flag is enough to stand for an open dialog; none is really shown.
    f.state().modalDialogOpen = true;
    f.controller.remoteRequest({Action::Show, ""});
    EXPECT_TRUE(f.ui.shown.empty());
    f.controller.remoteRequest({Action::Category, "Two"});
    f.controller.remoteRequest({Action::Hide, ""});
    EXPECT_EQ(f.state().model.currentCategoryIndex(), 0);
    // Each of the three requests, even Hide, only brings the dialog forward. Show is thereby
    // fulfilled and gives no message, while Category and Hide each add one saying that the request
    // waits.
    EXPECT_EQ(f.window.shownAs, (std::vector<std::string>{"front", "front", "front"}));
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.text, requestWaitsText);
}

TEST(RemoteControl, TheToggleKeyIsTakenAsTheSettingNamesIt) {
    // The plain fixture is used because Running would start the controller before the grab answer
    // and the settings are in place.
    test::ControllerFixture f;
    f.window.grabAnswer = KeyGrab::HeldByAnother;
    // The header is cut from threeCategories so that it stands only once, ahead of the SETTINGS
    // section.
    f.start(test::configurationHeader() + "SETTINGS\r\nGlobalToggleKey alt+ctrl+t\r\n" +
            test::threeCategories().substr(test::configurationHeader().size()));
    // The key is passed on in one fixed spelling, whatever order and case the setting uses:
    // alt+ctrl+t becomes Ctrl+Alt+T.
    EXPECT_EQ(f.window.keysGrabbed, std::vector<std::string>{"Ctrl+Alt+T"});
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.caption, toggleKeyCaption);
    EXPECT_NE(f.ui.shown[0].message.text.find("Ctrl+Alt+T"), std::string::npos);

    // Unchanged, it is not taken again; a text that names no key is told;
    // none gives the key back.
    f.controller.applyToggleKey();
    f.state().settings.GlobalToggleKey = "T";
    f.controller.applyToggleKey();
    f.state().settings.GlobalToggleKey.clear();
    f.controller.applyToggleKey();
    // Three calls add only two entries. The first finds the same key and does nothing, though the
    // grab had failed; "T" and the cleared setting each pass an empty key.
    EXPECT_EQ(f.window.keysGrabbed, (std::vector<std::string>{"Ctrl+Alt+T", "", ""}));
    ASSERT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(f.ui.shown[1].message.text, invalidToggleKeyMessage("T").text);
}

} // namespace
} // namespace tarvo
