#include "platform/linux/desktop_entry.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::desktop {
namespace {

namespace fs = std::filesystem;

using Words = std::vector<std::string>;

struct ExecCase {
    const char* exec;
    std::optional<Words> words;
};

TEST(DesktopEntryExec, SplitsQuotesEscapesAndDropsFieldCodes) {
    const ExecCase cases[] = {
        {"prog %f", Words{"prog"}},
        {"prog %f %F %u %U %d %D %n %N %i %c %k %v %m -x", Words{"prog", "-x"}},
        {"prog --file=%u", Words{"prog", "--file="}},
        {"prog 100%% %%u", Words{"prog", "100%", "%u"}},
        {"\"/opt/my app/run\" \"two words\" plain", Words{"/opt/my app/run", "two words", "plain"}},
        {R"(prog "say \"hi\"" "\`cmd\`" "\$HOME" "back\\slash")",
         Words{"prog", "say \"hi\"", "`cmd`", "$HOME", "back\\slash"}},
        {R"(prog "keep \q")", Words{"prog", "keep \\q"}},
        {"prog  a\tb  ", Words{"prog", "a", "b"}},
        {"prog ab\"c d\"e", Words{"prog", "abc de"}},
        {"prog \"\" \"%f\"", Words{"prog"}},
        {"", Words{}},
        {"prog \"open", std::nullopt},
    };
    for (const ExecCase& c : cases) {
        EXPECT_EQ(splitExec(c.exec), c.words) << c.exec;
    }
}

TEST(DesktopEntryExec, JoinQuotesOnlyWhatNeedsIt) {
    const std::pair<Words, std::string> cases[] = {
        {{}, ""},
        {{"-a", "b"}, "-a b"},
        {{"two words"}, "\"two words\""},
        {{"say \"hi\""}, "\"say \"\"\"hi\"\"\"\""},
        {{"", "x", ""}, "x"},
        {{"caf\xc3\xa9"}, "\"caf\xc3\xa9\""},
    };
    for (const auto& [words, joined] : cases) {
        EXPECT_EQ(joinArguments(words), joined) << joined;
    }
}

class DesktopEntryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tarvo_desktop_entry_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "a");
        fs::create_directories(root_ / "b/tool");
        write(root_ / "a/plain", false);
        write(root_ / "b/plain", true);
        write(root_ / "b/tarvo-tool", true);
    }
    void TearDown() override { fs::remove_all(root_); }

    static void write(const fs::path& file, bool executable) {
        std::ofstream(file) << "#!/bin/sh\n";
        fs::permissions(file, executable ? fs::perms::owner_all
                                         : fs::perms::owner_read | fs::perms::owner_write);
    }
    std::string folder(const char* name) const { return (root_ / name).string(); }

    fs::path root_;
};

TEST_F(DesktopEntryFiles, FindsTheFirstExecutableOnThePathList) {
    const std::string a = folder("a");
    const std::string b = folder("b");
    const struct {
        std::string program;
        std::string pathList;
        std::optional<std::string> found;
    } cases[] = {
        {"plain", a + ":" + b, b + "/plain"}, // not executable in a
        {"plain", b + "/:" + a, b + "/plain"},
        {"tool", b, std::nullopt}, // a folder
        {"plain", ":" + a, std::nullopt},
        {"missing", a + ":" + b, std::nullopt},
        {"", b, std::nullopt},
        {b + "/plain", "", b + "/plain"},
        {a + "/plain", b, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findOnPath(c.program, c.pathList), c.found) << c.program << " in " << c.pathList;
    }
}

TEST_F(DesktopEntryFiles, ResolvesApplicationEntries) {
    const std::string bin = folder("b");
    const std::string tool = bin + "/tarvo-tool";
    struct Expected {
        std::string name, target, arguments, directory, icon;
    };
    const struct {
        std::string text;
        std::optional<Expected> link;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nName[de]=Bearbeiter\nName=Editor\n"
         "Exec=tarvo-tool --new %U\nPath=/tmp/work\nIcon=accessories-text-editor\n",
         Expected{"Editor", tool, "--new", "/tmp/work", "accessories-text-editor"}},
        {"[Desktop Entry]\r\n# a comment\r\nName = Spaced\r\nExec = tarvo-tool\r\n"
         "Icon=/usr/share/pixmaps/x.png\r\n",
         Expected{"Spaced", tool, "", "", "/usr/share/pixmaps/x.png"}},
        {"[Desktop Entry]\nExec=tarvo-tool \"two words\" \"say \\\\\"hi\\\\\"\" a\\sb plain\n",
         Expected{"", tool, R"("two words" "say """hi"""" a b plain)", "", ""}},
        {"[Desktop Entry]\nExec=tarvo-tool 100%% %f\n", Expected{"", tool, "100%", "", ""}},
        {"[Desktop Entry]\nExec=tarvo-no-such-program -x\n",
         Expected{"", "tarvo-no-such-program", "-x", "", ""}},
        {"[Desktop Entry]\nExec=/opt/x/run\n", Expected{"", "/opt/x/run", "", "", ""}},
        {"[Desktop Entry]\nName=Gone\nHidden=true\nExec=tarvo-tool\n",
         Expected{"Gone", tool, "", "", ""}},
        {"[Other]\nExec=other\n[Desktop Entry]\nName=Main\nExec=tarvo-tool\nName=Second\n"
         "[Desktop Action new]\nExec=other --new\nPath=/elsewhere\n",
         Expected{"Main", tool, "", "", ""}},
        {"[Desktop Entry]\nName=No command\n", std::nullopt},
        {"[Desktop Entry]\nExec=\n", std::nullopt},
        {"[Desktop Entry]\nExec=%f\n", std::nullopt},
        {"[Desktop Entry]\nExec=tarvo-tool \"open\n", std::nullopt},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org/\nExec=tarvo-tool\n", std::nullopt},
        {"[Desktop Entry]\nType=Directory\nExec=tarvo-tool\n", std::nullopt},
        {"[Other]\nExec=tarvo-tool\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<ResolvedLink> link = resolveEntry(c.text, folder("a") + ":" + bin);
        ASSERT_EQ(link.has_value(), c.link.has_value()) << c.text;
        if (!link) {
            continue;
        }
        EXPECT_EQ(link->displayName, c.link->name) << c.text;
        EXPECT_EQ(link->target, c.link->target) << c.text;
        EXPECT_EQ(link->arguments, c.link->arguments) << c.text;
        EXPECT_EQ(link->workingDirectory, c.link->directory) << c.text;
        EXPECT_EQ(link->iconFile, c.link->icon) << c.text;
        EXPECT_EQ(link->iconIndex, 0) << c.text;
        EXPECT_EQ(link->showCommand, ShowCommand::Normal) << c.text;
    }
}

TEST(DesktopEntryParse, ReadsLinkAddressAndHiddenFlag) {
    const DesktopEntry entry = parseDesktopEntry(
        "[Desktop Entry]\nType=Link\nURL=https://example.org/a\\sb\nHidden=true\n");
    EXPECT_EQ(entry.type, "Link");
    EXPECT_EQ(entry.url, "https://example.org/a b");
    EXPECT_TRUE(entry.hidden);
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nHidden=false\n").hidden);
}

} // namespace
} // namespace tarvo::desktop
