/*
 * Checks that remembered icon answers for a theme survive a round trip through text and are
 * refused once they may be stale or damaged. Answers are written to text together with the theme's
 * name and its folder stamps; reading back either only parses that text or also compares it with a
 * theme and fresh stamps. The fixture builds a small theme on disk, so that real file times can
 * change under it.
 */
#include "view/theme_answers.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

struct ThemeFolders : ::testing::Test {
    fs::path root = fs::temp_directory_path() /
                    ("tarvo-theme-answers-" +
                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::create_directories(root / "icons" / "Tiles");
        std::ofstream(root / "icons" / "Tiles" / "index.theme") << "[Icon Theme]\n";
    }
    void TearDown() override { fs::remove_all(root); }
    std::vector<std::string> folders() const { return {(root / "icons").string()}; }
};

TEST_F(ThemeFolders, AnswersHoldWhileTheThemeStaysAsItWas) {
    ThemeAnswers kept;
    kept.theme = "Tiles";
    kept.stamps = themeStamps(folders(), "Tiles");
    // An empty path is an answer too and has to come back as an entry, as does a path with a space
    // in it.
    kept.answers = {{"application-x-executable", ""}, {"folder", "/cache/a b/folder.png"}};
    const std::string text = writeThemeAnswers(kept);

    const auto read = validThemeAnswers(text, "Tiles", themeStamps(folders(), "Tiles"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->answers, kept.answers);
    // Another theme chosen, or this one changed, and the answers are gone.
    EXPECT_FALSE(validThemeAnswers(text, "Other", themeStamps(folders(), "Other")));
    const fs::path index = root / "icons" / "Tiles" / "index.theme";
    // The time is moved by hand, since a rewrite this soon after SetUp could leave the same time.
    fs::last_write_time(index, fs::last_write_time(index) + std::chrono::seconds(5));
    EXPECT_FALSE(validThemeAnswers(text, "Tiles", themeStamps(folders(), "Tiles")));
    // So does a fallback theme installed since.
    const auto before = themeStamps(folders(), "Tiles");
    fs::create_directories(root / "icons" / "hicolor");
    // Stamps are compared directly here: the text is already stale from the changed index, so
    // refusing it again would prove nothing about hicolor.
    EXPECT_NE(themeStamps(folders(), "Tiles"), before);
}

TEST(ThemeAnswersFile, DamagedTextIsNoAnswers) {
    ThemeAnswers kept;
    kept.theme = "Tiles";
    kept.stamps = {{"/usr/share/icons", 12}};
    kept.answers = {{"folder", "/cache/folder.png"}};
    const std::string text = writeThemeAnswers(kept);
    // Without this, a reader that refused everything would pass all the cases below.
    ASSERT_TRUE(readThemeAnswers(text));
    // The binary case gives its length, 4, because its leading NUL would otherwise make it a
    // second empty text.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"cut short", text.substr(0, text.size() - 3)},
        {"another format", "tarvo theme answers 2\n" + text.substr(text.find('\n') + 1)},
        {"a stamp that is no number", "tarvo theme answers 1\ntheme\tTiles\nstamp\t1x\t/a\n"},
        {"an unknown line", text + "something\n"},
        {"no theme", "tarvo theme answers 1\nanswer\tfolder\t/a\n"},
        {"binary", std::string("\0\x01\xff\n", 4)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(readThemeAnswers(c.text)) << c.what;
    }
}

TEST(ThemeAnswersFile, NamesTheFileCannotHoldAreLeftOut) {
    ThemeAnswers kept;
    kept.theme = "Tiles";
    // The newline would split the folder entry over two lines, so only that entry is dropped and
    // printer still comes back.
    kept.answers = {{"folder", "/a\nb.png"}, {"printer", "/p.png"}};
    const auto read = readThemeAnswers(writeThemeAnswers(kept));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->answers, (std::map<std::string, std::string>{{"printer", "/p.png"}}));
}

} // namespace
} // namespace tarvo
