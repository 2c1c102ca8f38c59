/*
 * Checks the window caption for a fixed Monday evening: how the date and time parts are formatted,
 * how the configuration and category names are joined to them, and what replaces them during
 * loading and edits. The fixture starts with two categories, the second one current. Tests change
 * its state in place and ask for the caption again, so later lines build on earlier settings.
 */
#include "app/caption.hpp"
#include "support/fakes.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

const LocalTime june3{2002, 6, 3, 21, 5, 0}; // a Monday evening

struct CaptionFixture : test::Fixture {
    CaptionFixture() {
        state.currentConfigurationName = "Buttons";
        state.model.newCategory(-1, "Work");
        state.model.newCategory(-1, "Games");
        state.model.setCurrentCategoryIndex(1);
    }
    // captionText may return no value; the marker makes that visible in a comparison.
    std::string caption(CaptionInputs in = {june3, 0, {}, false}) {
        return captionText(state, in).value_or("<unchanged>");
    }
};

TEST(Caption, DateAndTimeFollowTheirSettings) {
    AppSettings s;
    EXPECT_EQ(dateTimeFormat(s), "%A, %B %d, %Y  %I:%M %p");
    struct Case {
        int weekday;
        int date;
        int time;
        const char* text;
    } cases[] = {
        {-1, -1, -1, "Monday, June 03, 2002  09:05 PM"},
        {2, 2, 2, "Mon, Jun 03, 2002  21:05"},
        {0, 3, 0, "June 03  "},
        {0, 4, 1, "Jun 03  09:05 PM"},
        {1, 5, 0, "Monday, 06/03/02  "},
        {0, 6, 2, "06/03  21:05"},
        {1, 0, 0, "Monday  "},
        {0, 0, 0, "  "},
        {5, 0, 3, "  "}, // values without a format show nothing
    };
    // -1 takes the part from the settings, so the first case matches the default format. The two
    // blanks before the time stay even when both parts are empty.
    for (const Case& c : cases) {
        EXPECT_EQ(dateTimeText(s, june3, c.weekday, c.date, c.time), c.text) << c.text;
    }
    // Half past midnight is 12 AM and noon is 12 PM; %% gives one percent sign.
    EXPECT_EQ(formatTime(LocalTime{2026, 12, 18, 0, 30, 0}, "%I:%M %p %a"), "12:30 AM Fri");
    EXPECT_EQ(formatTime(LocalTime{2026, 12, 18, 12, 0, 0}, "%I %p %%"), "12 PM %");
}

TEST(Caption, NamesTheConfigurationAndCategory) {
    CaptionFixture f;
    EXPECT_EQ(f.caption(), " TARVO       Buttons: Games       Monday, June 03, 2002  09:05 PM");

    f.state.settings.ShowTimeWeekday = 0;
    f.state.settings.ShowTimeDate = 0;
    f.state.settings.ShowTimeTime = 0;
    struct Case {
        int format;
        const char* text;
    } cases[] = {
        {1, " TARVO       Buttons: Category = Games"},
        {2, " TARVO       Buttons: Category 2 = Games"},
        {3, " TARVO       Buttons: Category = Games (2/2)"},
        {4, " TARVO       Buttons: Games"},
        {5, " TARVO       Buttons: 2: Games"},
        {6, " TARVO       Buttons: Games (2/2)"},
    };
    for (const Case& c : cases) {
        f.state.settings.CatNameFormat = c.format;
        EXPECT_EQ(f.caption(), c.text) << c.format;
    }
    f.state.settings.ShowConfigName = false;
    f.state.settings.CatNameFormat = 1;
    EXPECT_EQ(f.caption(), " TARVO       Category = Games");
    f.state.settings.ShowConfigName = true;
    f.state.settings.ShowCategoryName = false;
    // Without the category name the leading blank goes and one stays after the configuration name.
    EXPECT_EQ(f.caption(), "TARVO       Buttons ");
}

TEST(Caption, LoadingEditsAndTheSpecialFile) {
    CaptionFixture f;
    EXPECT_EQ(f.caption({june3, 0, {}, true}), " Monday, June 03, 2002  09:05 PM");
    f.state.settings.ShowTimeWeekday = f.state.settings.ShowTimeDate =
        f.state.settings.ShowTimeTime = 0;
    EXPECT_EQ(f.caption({june3, 0, {}, true}), "   ");

    EXPECT_EQ(f.caption({june3, 0, PendingEdit{EditMode::Copy, -1, nullptr}, false}),
              "(Games) Click the Button to Copy");
    LaunchButton source;
    EXPECT_EQ(f.caption({june3, 0, PendingEdit{EditMode::Move, 2, &source}, false}),
              "(Games) Click Where You Want the Button Moved (ESC to Cancel)");

    for (int i = 0; i < 3; ++i) {
        f.state.model.newCategory(-1, "More");
    }
    f.state.loadingConfiguration = true;
    // The fixture's two categories and the three added make five: index 2 reads as 3 / 5, while
    // index 4, the last, drops the count.
    EXPECT_EQ(f.caption({june3, 2, {}, false}), "TARVO     Loading  3 / 5 ...");
    EXPECT_EQ(f.caption({june3, 4, {}, false}), "TARVO     Loading...");
    f.state.loadingConfiguration = false;

    // A cleared name makes captionText return no value.
    f.state.model.category(-1)->name.clear();
    EXPECT_EQ(f.caption(), "<unchanged>");
}

} // namespace
} // namespace tarvo
