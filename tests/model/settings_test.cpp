/*
 * Checks how settings go from text lines to AppSettings and back. A line is matched to a key in
 * one table, its value is checked against that key's range, and writeSettings turns the fields
 * into lines again. Rules that span several fields, for layout, docking and button size, are
 * separate functions with tests of their own.
 */
#include "model/settings.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace tarvo {
namespace {

// Applies the layout rule once all lines are in, because it compares two settings that may come in
// either order.
AppSettings read(std::initializer_list<std::string_view> lines) {
    AppSettings s;
    for (std::string_view line : lines) {
        readSettingLine(s, line);
    }
    applyLayoutRule(s);
    return s;
}

// The first 45 keys have fixed places. The address check shows that ownSettingKeys gives a view of
// the table's tail, not a second list. The set catches a key entered twice.
TEST(Settings, FortyFiveKeysInWritingOrderThenOurs) {
    const auto keys = settingKeys();
    const auto ours = ownSettingKeys();
    ASSERT_EQ(keys.size(), 45u + ours.size());
    EXPECT_EQ(keys.front().key, "ActiveOptionsPropPage");
    EXPECT_EQ(keys[22].key, "LayoutColType");
    EXPECT_EQ(keys[44].key, "FileBackupEnabled");
    ASSERT_FALSE(ours.empty());
    EXPECT_EQ(ours.front().key, "GlobalToggleKey");
    EXPECT_EQ(&ours.back(), &keys.back());
    std::set<std::string_view> unique;
    for (const SettingKey& k : keys) {
        unique.insert(k.key);
    }
    EXPECT_EQ(unique.size(), keys.size());
}

// A value out of range is replaced by a fixed one, not cut to the nearest limit: ButtonWidth 120
// gives 42, while 100 is kept. The line still counts as read, since its key is known. Keys match
// without regard to case, as frameX shows.
TEST(Settings, ReadsValuesWithTheirRanges) {
    struct Case {
        std::string_view line;
        int AppSettings::*member;
        int expected;
    } numbers[] = {
        {"ButtonWidth 120", &AppSettings::ButtonWidth, 42},
        {"ButtonWidth 100", &AppSettings::ButtonWidth, 100},
        {"ButtonHeight 31", &AppSettings::ButtonHeight, 42},
        {"ButtonSpacing 0", &AppSettings::ButtonSpacing, 1},
        {"CatNameFormat 7", &AppSettings::CatNameFormat, 4},
        {"ShowTimeDate 5", &AppSettings::ShowTimeDate, 5},
        {"ShowTimeTime 4", &AppSettings::ShowTimeTime, 1},
        {"SpecialWindowLayout 0", &AppSettings::SpecialWindowLayout, 0},
        {"LayoutColType 9", &AppSettings::LayoutColType, 1},
        {"NRowsConstant 31", &AppSettings::NRowsConstant, 0},
        {"frameX -250", &AppSettings::FrameX, -250},
        {"TextOnButtons 9", &AppSettings::TextOnButtons, 9},
        {"ButtonWidth abc", &AppSettings::ButtonWidth, 42},
    };
    for (const Case& c : numbers) {
        AppSettings s;
        EXPECT_TRUE(readSettingLine(s, c.line));
        EXPECT_EQ(s.*c.member, c.expected) << c.line;
    }

    // Only the value 1 switches on; 2 or a missing value means off.
    struct Switch {
        std::string_view line;
        bool expected;
    } switches[] = {{"TopMost 1", true},
                    {"TopMost 2", false},
                    {"TopMost 0", false},
                    {"TopMost", false},
                    {"TOPMOST 1", true}};
    for (const Switch& c : switches) {
        AppSettings s;
        readSettingLine(s, c.line);
        EXPECT_EQ(s.TopMost, c.expected) << c.line;
    }
}

TEST(Settings, ButtonSizeSetsBothAndUnknownKeysAreSkipped) {
    // The last ButtonSize line is malformed and sets both sides to 42 instead of leaving the
    // earlier 50. Text values lose the spaces around them but keep those inside.
    const AppSettings s = read({"ButtonSize 50", "NoSuchKey 3", "ButtonSpacing 7",
                                "CategoryOnEntry   My  Tools  ", "ButtonSize 200x"});
    EXPECT_EQ(s.ButtonWidth, 42);
    EXPECT_EQ(s.ButtonHeight, 42);
    EXPECT_EQ(s.ButtonSpacing, 7);
    EXPECT_EQ(s.CategoryOnEntry, "My  Tools");

    AppSettings t;
    EXPECT_FALSE(readSettingLine(t, "NoSuchKey 3"));
    readSettingLine(t, "ButtonSize 60");
    EXPECT_EQ(t.ButtonWidth, 60);
    EXPECT_EQ(t.ButtonHeight, 60);
}

// Row type 1 together with column type 1 would fix neither dimension, so the column type becomes
// 3. With row type 2 the column type may stay 1.
TEST(Settings, LayoutRuleFixesOneDimension) {
    EXPECT_EQ(read({"LayoutRowType 1", "LayoutColType 1"}).LayoutColType, 3);
    EXPECT_EQ(read({"LayoutRowType 2", "LayoutColType 1"}).LayoutColType, 1);
}

TEST(Settings, WritesEveryKeyOnceAndReadsItBack) {
    AppSettings s;
    s.CategoryOnEntry = "Games";
    s.FrameX = -12;
    s.TopMost = true;
    s.AutoHide = false;
    s.FileBackupRootDir = "/srv/backup dir";
    std::string out;
    writeSettings(s, out, "\r\n");
    EXPECT_NE(out.find("CategoryOnEntry Games\r\n"), std::string::npos);
    EXPECT_NE(out.find("FrameX -12\r\nFrameY 0\r\n"), std::string::npos);
    EXPECT_NE(out.find("TopMost 1\r\n"), std::string::npos);

    AppSettings back;
    // Differs from a fresh object on purpose of the check below: the line read must replace this
    // value with the one in s.
    back.CatNameFormat = 1;
    std::size_t start = 0;
    int lines = 0;
    // Relies on a line end after the last line too, so that start lands exactly on out.size().
    while (start < out.size()) {
        const std::size_t end = out.find("\r\n", start);
        readSettingLine(back, std::string_view(out).substr(start, end - start));
        start = end + 2;
        ++lines;
    }
    EXPECT_EQ(lines, 45);
    // The table has more than 45 keys, so some were not written; equality shows that those fields
    // match a fresh AppSettings.
    EXPECT_EQ(back, s);

    std::string defaults;
    writeSettings(AppSettings{}, defaults, "\n");
    EXPECT_EQ(defaults.find("CategoryOnEntry"), std::string::npos); // empty texts are not written
}

TEST(Settings, LayoutDialogAndDockingRules) {
    AppSettings s;
    // A count is stored only where its type is 2, and the other becomes 0: first the 4 rows are
    // kept, then the 9 columns.
    storeButtonLayout(s, 2, 4, 3, 9);
    EXPECT_EQ(s.NRowsConstant, 4);
    EXPECT_EQ(s.NColsConstant, 0);
    storeButtonLayout(s, 1, 4, 2, 9);
    EXPECT_EQ(s.NRowsConstant, 0);
    EXPECT_EQ(s.NColsConstant, 9);

    s.CenterWindowVertically = true;
    s.CenterWindowHorizontally = true;
    // Docking stretches the window along its edge and drops centring across it. Bottom therefore
    // sets the full width and clears vertical centring, but leaves the horizontal one, which
    // docking left then clears.
    chooseDockingSide(s, DockingSide::Bottom);
    EXPECT_EQ(s.SpecialWindowLayout, 3);
    EXPECT_TRUE(s.WindowWidthToScreen);
    EXPECT_FALSE(s.WindowHeightToScreen);
    EXPECT_FALSE(s.CenterWindowVertically);
    EXPECT_TRUE(s.CenterWindowHorizontally);

    chooseDockingSide(s, DockingSide::Left);
    EXPECT_EQ(s.SpecialWindowLayout, 2);
    EXPECT_TRUE(s.WindowHeightToScreen);
    EXPECT_FALSE(s.WindowWidthToScreen);
    EXPECT_FALSE(s.CenterWindowHorizontally);

    EXPECT_EQ(defaultButtonSize(0), (ButtonSize{42, 42, 1}));
    EXPECT_EQ(defaultButtonSize(1), (ButtonSize{54, 54, 1}));
    EXPECT_EQ(defaultButtonSize(2), (ButtonSize{54, 64, 1}));
}

} // namespace
} // namespace tarvo
