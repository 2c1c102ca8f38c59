// tarvo-config as a user runs it: the real executable, started as a child
// process on fixture files copied into a temporary program folder.

#include "model/settings.hpp"
#include "support/controller_configurations.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"
#include "support/run_program.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tarvo::test::readFile;
using tarvo::test::TempDir;

std::string fixturePath(const std::string& name) {
    return std::string(TARVO_FIXTURES) + "/" + name;
}

// The status stays -1 when no exit code was obtained. Real exit codes lie between 0 and 255, so -1
// cannot be mistaken for an expected one.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts tarvo-config in `folder`: the program runs in its program folder, so
// relative paths in a configuration are relative to it.
ToolRun runTool(const std::string& folder, const std::string& command, const std::string& file) {
    const tarvo::test::ProgramRun run =
        tarvo::test::runProgram(TARVO_CONFIG_EXE, {command, file}, folder);
    if (!run.finished) {
        ADD_FAILURE() << "tarvo-config " << command << " " << file << " did not finish";
        return {};
    }
    return {run.status, run.out, run.err};
}

// A program folder holding what the fixtures name: a sound, an icon, a
// document, a folder, a desktop entry and a shortcut of the other desktop.
class ProgramFolder {
public:
    // These names have to exist before the tool runs, because a configuration line that names a
    // missing file loads as empty and the expected values would no longer match.
    ProgramFolder() {
        dir_.write("chime.wav", "RIFF");
        dir_.write("icons/app.ico", "icon");
        dir_.write("notes.txt", "notes");
        dir_.makeFolder("sub");
        copy("apps/picture-viewer.desktop");
        copy("apps/old-shortcut.lnk");
    }

    const std::string& path() const { return dir_.path(); }

    std::string copy(const std::string& fixture) const {
        // The fixture keeps its relative path, so "apps/old-shortcut.lnk" lands in an apps
        // subfolder. A missing source is reported by its path, and the copy is then an empty file,
        // because readFile returns an empty string for what it cannot open.
        const std::string source = fixturePath(fixture);
        EXPECT_TRUE(std::filesystem::is_regular_file(source)) << source;
        return dir_.write(fixture, readFile(source));
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        return dir_.write(name, bytes);
    }

    ToolRun run(const std::string& command, const std::string& file) const {
        return runTool(dir_.path(), command, file);
    }
    json dump(const std::string& file) const {
        // The local variable hides the method of the same name, hence the explicit this. A wrong
        // exit status is only recorded; output that is not JSON makes parse throw, which ends the
        // test.
        const ToolRun run = this->run("dump", file);
        EXPECT_EQ(run.status, 0) << run.err;
        return json::parse(run.out);
    }

private:
    TempDir dir_;
};

// An empty list gives an empty string, which is why a category without buttons appears as "Main
// []" in the expected values.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : ", ") + part;
    }
    return out;
}

// "name [popup text, ...]" per category, buttons in slot order.
std::vector<std::string> categoriesOf(const json& dump) {
    // at() throws when a key is absent, so a change in the shape of the dump fails the test
    // instead of passing as an empty list.
    std::vector<std::string> out;
    for (const json& category : dump.at("categories")) {
        std::vector<std::string> names;
        for (const json& button : category.at("buttons")) {
            names.push_back(button.at("popupText").get<std::string>());
        }
        out.push_back(category.at("name").get<std::string>() + " [" + joined(names) + "]");
    }
    return out;
}

// "item, menu (item, menu (item))".
std::string favoritesOf(const json& entries) {
    // An entry with a "menu" key carries its children in "entries", and other entries carry an
    // "item". The recursion puts each submenu in parentheses: a menu Web holding one item becomes
    // "Web (Example site)".
    std::vector<std::string> parts;
    for (const json& entry : entries) {
        if (entry.contains("menu")) {
            parts.push_back(entry.at("menu").get<std::string>() + " (" +
                            favoritesOf(entry.at("entries")) + ")");
        } else {
            parts.push_back(entry.at("item").at("popupText").get<std::string>());
        }
    }
    return joined(parts);
}

// The messages keep the order of the dump, so comparing the result with an expected list checks
// the order of the alarms as well as their survival.
std::vector<std::string> alarmsOf(const json& dump) {
    std::vector<std::string> out;
    for (const json& alarm : dump.at("alarms")) {
        out.push_back(alarm.at("message").get<std::string>());
    }
    return out;
}

// Favorites items take today's date on every load.
json withoutItemDates(json entries) {
    // The entries arrive by value, so the caller's dump keeps its dates. Without this step, two
    // dumps taken on either side of midnight would differ although the files agree.
    for (json& entry : entries) {
        if (entry.contains("menu")) {
            entry["entries"] = withoutItemDates(entry["entries"]);
        } else {
            entry["item"].erase("createdDate");
        }
    }
    return entries;
}

// What a save keeps of a load.
json savedPart(json dump) {
    // An upgrade writes version 9 whatever it read, so a version 4 file and its saved form differ
    // here by design. Both erased keys would otherwise get in the way of comparing the content.
    dump.erase("version");
    dump.erase("configurationModified");
    dump["favorites"] = withoutItemDates(dump["favorites"]);
    return dump;
}

std::string withoutTimeStamp(const std::string& file) {
    // The second line is cut together with the line end before it: in "A\r\nB\r\nC", first is 1
    // and second is 4, which leaves "A\r\nC". If there is no line end at all, first + 2 wraps
    // round to 1, which does no harm, since the check below then returns the text unchanged.
    const std::size_t first = file.find("\r\n");
    const std::size_t second = file.find("\r\n", first + 2);
    if (first == std::string::npos || second == std::string::npos) {
        return file;
    }
    return file.substr(0, first) + file.substr(second);
}

// The messages, as `check` prints them; "@" stands for the file's path.
const std::string badFile = R"(Bad Configuration File: The file\r\n\r\n@\r\n\r\n)"
                            R"(is not a valid TARVO configuration file.\r\n\r\n)";
const std::string tooManyCategories = "Too Many Categories: The maximum number of categories is 30";
// In the raw strings, \r\n is four visible characters and not a line end. The tool is expected to
// print breaks inside a message in this escaped form, so that each message takes one line.
const std::string unnamedThird = R"(Category Name Missing: Category 3 in "@" is not named\r\n\r\n)";
const std::string badKeyword = R"(Bad Keyword: Invalid keyword in "@")";
const std::string tooManyAlarms = "Too Many Alarms: The maximum number of alarms is 50";
const std::string corruptAlarms =
    "Bad Alarm Data File: The alarm data file contains corrupted data";

// Each line is a copy, so the shared message texts keep their "@". Only the first "@" is replaced,
// and the inserted path is not searched again. No messages give an empty string, which is the
// output expected of check for a file that loads without complaint.
std::string printed(const std::vector<std::string>& messages, const std::string& path) {
    std::string out;
    for (std::string line : messages) {
        if (const std::size_t at = line.find('@'); at != std::string::npos) {
            line.replace(at, 1, path);
        }
        out += line + "\n";
    }
    return out;
}

// Counting starts at 1, as in the fixture names: numbered(2, make) returns make("1") and
// make("2").
template <typename Make> std::vector<std::string> numbered(int count, Make make) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) {
        out.push_back(make(std::to_string(i)));
    }
    return out;
}

// One row describes a fixture for two suites. Load compares all the fields, and Upgrade uses only
// the fixture name. An empty message list also implies exit status 0 from check. No row sets
// modified, so every load is expected to report an unmodified configuration.
struct LoadCase {
    const char* fixture;
    int version;
    std::vector<std::string> messages;
    std::vector<std::string> categories;
    std::string favorites;
    std::vector<std::string> alarms;
    bool modified = false;
};

const std::vector<LoadCase> loadCases = {
    {"header_v9.cfg", 9, {}, {"Version 9 [Shell]"}, "", {}},
    {"header_v8.cfg", 8, {}, {"Version 8 [Shell]"}, "", {}},
    {"header_v6.cfg", 6, {}, {"Version 6 [Shell]"}, "", {}},
    {"header_v5.cfg", 5, {}, {"Version 5 [Shell]"}, "", {}},
    {"header_v4.cfg", 4, {}, {"Version 4 [Shell]"}, "", {}},
    {"lf_only.cfg",
     9,
     {},
     {"Home [Plain shell]", "Tools and Toys [Example]"},
     "Web (Example site)",
     {"Water the plants"}},
    {"crlf.cfg",
     9,
     {},
     {"Home [Plain shell]", "Tools and Toys [Example]"},
     "Web (Example site)",
     {"Water the plants"}},
    // Blocks without a storable slot, without "end" or cut off are lost; a
    // second block for a slot replaces the first.
    {"every_line_form.cfg",
     9,
     {},
     {"Main [Environment, Maximize, Maximum, Minimized, Minimize, minimum, normal, Example, "
      "/tmp, notes, Daily, Weekly, No weekday, Monthly, Last day, Unknown kind, Missing files, "
      "After a lost block, Second of two]",
      "Second Page [Second page shell]"},
     // An item whose file is missing is kept.
     "Shell, Tools (Example site, Deeper (Env item, Gone)), After the menus",
     {"Dentist at 3", "Stand-up meeting", "Rent", "Tea"}},
    // The load checks the header twice, and nothing else of the file is read.
    {"bad_header.cfg", -1, {badFile, badFile}, {"Untitled []"}, "", {}},
    {"too_many_categories.cfg",
     9,
     {tooManyCategories},
     numbered(30, [](const std::string& n) { return "Page " + n + " [Shell " + n + "]"; }),
     "",
     {}},
    // Only the category pass stops; the other sections are still read.
    {"unnamed_category.cfg",
     9,
     {unnamedThird},
     {"First [One]", "Second [Two]"},
     "",
     {"Still read"}},
    // Each category reports its own bad line; a block open at the bad line is lost.
    {"bad_keyword_category.cfg",
     9,
     {badKeyword, badKeyword},
     {"Broken [A1, A2]", "Clean [B1, B2]", "Also broken [C1]"},
     "Favorite shell",
     {}},
    {"bad_keyword_favorites.cfg",
     9,
     {badKeyword},
     {"Main [Shell]"},
     "Top item, Tools (Inner item)",
     {"Still read"}},
    // A past one-time alarm is kept, to be raised late, and takes its place
    // among the 50.
    {"too_many_alarms.cfg",
     9,
     {tooManyAlarms},
     {"Main []"},
     "",
     [] {
         // One past alarm and 49 numbered ones make exactly the 50 that the limit allows.
         std::vector<std::string> alarms{"Long gone"};
         // The loop keeps the temporary vector alive until it ends, so moving the strings out of
         // it is allowed.
         for (std::string& a : numbered(49, [](const std::string& n) { return "Alarm " + n; })) {
             alarms.push_back(std::move(a));
         }
         return alarms;
     }()},
    {"alarm_bad_kind.cfg", 9, {corruptAlarms}, {"Main []"}, "", {"First", "Second"}},
    {"alarm_not_schedule.cfg", 9, {corruptAlarms}, {"Main []"}, "", {"First", "Second"}},
    {"alarm_blank_line.cfg", 9, {corruptAlarms}, {"Main []"}, "", {"First", "Second"}},
    {"alarm_at_end.cfg", 9, {corruptAlarms}, {"Main []"}, "", {"First", "Second"}},
    {"desktop_entry.cfg", 9, {}, {"Desktop [My picture viewer, Old shortcut]"}, "", {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. Without it, failure output would show the bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.fixture;
}

// GoogleTest accepts only letters, digits and underscores in these names, so the extension goes:
// "header_v9.cfg" becomes "header_v9". The part before the dot must be unique within the table,
// since duplicate names are rejected.
std::string caseName(const ::testing::TestParamInfo<LoadCase>& info) {
    const std::string file = info.param.fixture;
    return file.substr(0, file.find('.'));
}

class Load : public ::testing::TestWithParam<LoadCase> {};

// Both commands read the same copy. A file with messages makes check exit with 1, yet dump must
// still exit with 0 and show what was kept, so a damaged file is loaded in part and not refused.
TEST_P(Load, CheckPrintsTheMessagesAndDumpShowsWhatSurvives) {
    const LoadCase& c = GetParam();
    const ProgramFolder folder;
    const std::string file = folder.copy(c.fixture);

    const ToolRun check = folder.run("check", file);
    EXPECT_EQ(check.out, printed(c.messages, file));
    EXPECT_EQ(check.status, c.messages.empty() ? 0 : 1);

    const json dump = folder.dump(file);
    EXPECT_EQ(dump.at("version"), c.version);
    EXPECT_EQ(categoriesOf(dump), c.categories);
    EXPECT_EQ(favoritesOf(dump.at("favorites")), c.favorites);
    EXPECT_EQ(alarmsOf(dump), c.alarms);
    EXPECT_EQ(dump.at("configurationModified"), c.modified);
}

// Each row becomes a test of its own, with a name ending in the fixture's, such as "/lf_only", so
// one file can be run alone with a filter.
INSTANTIATE_TEST_SUITE_P(Fixtures, Load, ::testing::ValuesIn(loadCases), caseName);

// Parameters are attached to a suite type, so a second type is needed to run the same table
// through another test.
class Upgrade : public ::testing::TestWithParam<LoadCase> {};

// Saving has to settle after one pass: the output of the first upgrade, fed back in, must produce
// the same text again. This holds for the damaged fixtures too, where the first pass writes only
// what survived.
TEST_P(Upgrade, WritesVersionNineInCrLfThatReadsBackToTheSameFile) {
    const ProgramFolder folder;
    const std::string file = folder.copy(GetParam().fixture);
    const ToolRun first = folder.run("upgrade", file);
    ASSERT_EQ(first.status, 0) << first.err;

    EXPECT_TRUE(first.out.starts_with("TARVO CONFIGURATION FILE v9.0\r\n")) << first.out;
    EXPECT_TRUE(first.out.ends_with("\r\n"));
    int bareLineEnds = 0;
    for (std::size_t i = 0; i < first.out.size(); ++i) {
        // At the last character, substr starts at the end of the text and gives an empty string,
        // so a trailing lone CR is counted. The test of i in the next line prevents reading before
        // the start of the text.
        const bool crWithoutLf = first.out[i] == '\r' && first.out.substr(i + 1, 1) != "\n";
        const bool lfWithoutCr = first.out[i] == '\n' && (i == 0 || first.out[i - 1] != '\r');
        bareLineEnds += crWithoutLf || lfWithoutCr ? 1 : 0;
    }
    EXPECT_EQ(bareLineEnds, 0);
    // The time stamp is the whole second line, from just after the first line end to the next one.
    // regex_match must cover all of it, so "03/14/2026  08:30:00" passes, with two blanks in the
    // middle, while extra text on the line would fail.
    const std::size_t stamp = first.out.find("\r\n") + 2;
    EXPECT_TRUE(std::regex_match(first.out.substr(stamp, first.out.find("\r\n", stamp) - stamp),
                                 std::regex(R"(\d\d/\d\d/\d{4}  \d\d:\d\d:\d\d)")));

    // The saved file goes into the same program folder, so its relative paths lead to the same
    // sound, icon and folder as those of the original.
    const std::string saved = folder.write("saved.cfg", first.out);
    const ToolRun second = folder.run("upgrade", saved);
    ASSERT_EQ(second.status, 0);
    // The first run may report problems in the fixture, but the file it wrote must load without a
    // word.
    EXPECT_EQ(second.err, "");
    // The two runs can fall in different seconds, so the stamp line is left out of the comparison.
    EXPECT_EQ(withoutTimeStamp(second.out), withoutTimeStamp(first.out));
    EXPECT_EQ(savedPart(folder.dump(saved)), savedPart(folder.dump(file)));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Upgrade, ::testing::ValuesIn(loadCases), caseName);

// The dump shows every setting the program keeps: each line of the SETTINGS
// section the tool writes, by its key, with the value written. Every text
// is set, ours too, since an empty one is not written.
TEST(TarvoConfig, DumpListsEverySettingTheFileHolds) {
    tarvo::AppSettings settings;
    for (const auto keys : {tarvo::settingKeys(), tarvo::ownSettingKeys()}) {
        for (const tarvo::SettingKey& k : keys) {
            if (k.form == tarvo::SettingForm::Text) {
                settings.*k.text = "set " + std::string(k.key);
            }
        }
    }
    std::string section;
    tarvo::writeSettings(settings, section, "\r\n");
    const ProgramFolder folder;
    const std::string file = folder.write("all_settings.cfg", tarvo::test::configurationHeader() +
                                                                  "SETTINGS\r\n" + section);
    const ToolRun upgrade = folder.run("upgrade", file);
    ASSERT_EQ(upgrade.status, 0) << upgrade.err;

    // key -> value, from the SETTINGS section up to the next section's name.
    std::map<std::string, std::string> written;
    const std::size_t start = upgrade.out.find("\r\nSETTINGS\r\n");
    ASSERT_NE(start, std::string::npos) << upgrade.out;
    for (std::size_t at = start + 12;;) {
        const std::size_t end = upgrade.out.find("\r\n", at);
        const std::string line = upgrade.out.substr(at, end - at);
        const std::size_t space = line.find(' ');
        if (end == std::string::npos || space == std::string::npos) {
            break;
        }
        written[line.substr(0, space)] = line.substr(space + 1);
        at = end + 2;
    }
    ASSERT_GE(written.size(), tarvo::settingKeys().size()) << upgrade.out;

    const json dumped = folder.dump(file).at("settings");
    std::map<std::string, std::string> shown;
    for (const auto& [key, value] : dumped.items()) {
        shown[key] = value.is_boolean()  ? (value.get<bool>() ? "1" : "0")
                     : value.is_string() ? value.get<std::string>()
                                         : value.dump();
    }
    EXPECT_EQ(shown, written);
}

// Paths and texts in any script reach the tool and come out as UTF-8 bytes,
// whatever the system's code page (the Windows build takes its arguments in
// UTF-16 and writes its output in binary mode).
TEST(TarvoConfig, TakesAndWritesPathsInAnyScript) {
    const ProgramFolder folder;
    const std::string bad =
        folder.write("\u00fc-folder/\u03a9mega.cfg", readFile(fixturePath("bad_header.cfg")));
    const ToolRun check = folder.run("check", bad);
    EXPECT_EQ(check.status, 1) << check.err;
    EXPECT_NE(check.out.find("\\r\\n\\r\\n" + bad + "\\r\\n"), std::string::npos) << check.out;

    const std::string good =
        folder.write("\u00fc-folder/Stra\u00dfe.cfg",
                     "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nBUTTONS\r\n"
                     "CATEGORY \u03a9 \u00fcber\r\nBUTTON 1 notes.txt\r\nend\r\n"
                     "SOUNDS\r\nLaunch Application\r\n\u00e4\u00f6.wav\r\n");
    const std::string sound = folder.write("\u00fc-folder/\u00e4\u00f6.wav", "RIFF");
    const json dump = folder.dump(good);
    EXPECT_EQ(dump.at("categories").at(0).at("name"), "\u03a9 \u00fcber");
    // The sound was found in the program folder, the file's own.
    EXPECT_EQ(dump.at("sounds").at("Launch Application"), sound);
    const ToolRun upgrade = folder.run("upgrade", good);
    ASSERT_EQ(upgrade.status, 0) << upgrade.err;
    EXPECT_NE(upgrade.out.find("\r\nCATEGORY \u03a9 \u00fcber\r\n"), std::string::npos);
    EXPECT_EQ(upgrade.out.find("\r\r\n"), std::string::npos);
}

// Status 2 is kept apart from status 1, which check uses for a file that was read but drew
// messages. Standard output must stay empty, so a script cannot take an error text for a
// configuration.
TEST(TarvoConfig, AMissingFileExitsWithTwo) {
    const ProgramFolder folder;
    for (const char* command : {"check", "upgrade", "dump"}) {
        const ToolRun run = folder.run(command, folder.path() + "/absent.cfg");
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_EQ(run.out, "") << command;
    }
}

// The folder exists, because ProgramFolder creates it, so this covers a path that is present but
// not a regular file.
TEST(TarvoConfig, AFolderIsNoConfigurationFile) {
    const ProgramFolder folder;
    EXPECT_EQ(folder.run("check", folder.path() + "/sub").status, 2);
}

TEST(TarvoConfig, RelativePathsAreRelativeToTheFileWhereverItRuns) {
    const ProgramFolder folder;
    const std::string file = folder.path() + "/relative.cfg";
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // tool opens it.
    std::ofstream(file, std::ios::binary)
        << "TARVO CONFIGURATION FILE v9.0\r\n03/14/2026  08:30:00\r\nBUTTONS\r\n"
           "CATEGORY Main\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\nSOUND chime.wav\r\n"
           "DIRECTORY sub\r\nend\r\n";
    // Starting in "/" separates the two possible bases. Resolved against the working folder,
    // chime.wav and sub would be missing and would load as empty; resolved against the
    // configuration's folder, both exist.
    const ToolRun run = runTool("/", "upgrade", file);
    EXPECT_EQ(run.status, 0);
    // The input has SOUND before DIRECTORY and the expected output has them reversed, so the match
    // shows that the lines were loaded and written anew, with the paths still relative.
    EXPECT_NE(run.out.find("DIRECTORY sub\r\nSOUND chime.wav\r\n"), std::string::npos) << run.out;
}

// A Ctrl-Z with lines after it is told, and the lines after it are read;
// one at the very end, as older editors left it, is no fault.
TEST(TarvoConfig, CheckTellsOfACtrlZBeforeTheEnd) {
    const ProgramFolder folder;
    const std::string head = "TARVO CONFIGURATION FILE v9.0\r\n03/14/2026  08:30:00\r\nBUTTONS\r\n"
                             "CATEGORY One\r\n";
    const std::string file =
        folder.write("ctrlz.cfg", head + "\x1a" + "CATEGORY Two\r\nBUTTON 1 /bin/sh\r\nend\r\n");
    const ToolRun check = folder.run("check", file);
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("Ctrl-Z in Configuration File: "), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("holds a Ctrl-Z on line 5"), std::string::npos) << check.out;
    EXPECT_EQ(categoriesOf(folder.dump(file)), (std::vector<std::string>{"One []", "Two [sh]"}));

    const std::string ended = folder.write("ended.cfg", head + "\x1a");
    EXPECT_EQ(folder.run("check", ended).status, 0);
    EXPECT_EQ(folder.run("check", ended).out, "");
}

// A value that holds a control character the reader lets through (here a
// start-of-heading byte) is not written out by upgrade either.
TEST(TarvoConfig, UpgradeRefusesAValueTheFileCannotHold) {
    const ProgramFolder folder;
    const std::string file = folder.write(
        "odd.cfg", "TARVO CONFIGURATION FILE v9.0\r\n03/14/2026  08:30:00\r\nBUTTONS\r\n"
                   "CATEGORY One\r\nBUTTON 2 /bin/sh\r\nNAME Sh\x01"
                   "ell\r\nend\r\n");
    const ToolRun run = folder.run("upgrade", file);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Save Failed: Unable to save the configuration file " + file +
                           ": the popup text of button 2 in category \"One\" holds the control "
                           "character 0x01"),
              std::string::npos)
        << run.err;
}

TEST(TarvoConfig, TheFirstLineAsReadDecidesTheVersion) {
    struct Case {
        const char* what;
        std::string text;
        int version;
    };
    // The category name tells whether the rest was read: an accepted header yields "Kept []", and
    // a refused one yields the default "Untitled []".
    const std::string rest = "03/14/2026  08:30:00\r\nBUTTONS\r\nCATEGORY Kept\r\n";
    // Upper and lower case are treated alike, but a trailing blank or an empty line in front is
    // enough for the header to be refused. The oldest header has other wording and stands for
    // version 4.
    const std::vector<Case> cases = {
        {"lower case", "tarvo configuration file v9.0\r\n" + rest, 9},
        {"oldest, lower case", "tarvo categories and buttons\r\n" + rest, 4},
        {"trailing blank", "TARVO CONFIGURATION FILE v9.0 \r\n" + rest, -1},
        {"empty first line", "\r\nTARVO CONFIGURATION FILE v9.0\r\n" + rest, -1},
        {"section name first", "BUTTONS\r\nCATEGORY Kept\r\n", -1},
        {"empty file", "", -1},
    };
    const ProgramFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case reuses one file name. Opening the stream for writing truncates the file, so
        // nothing of the previous case remains, not even for the empty file.
        const std::string file = folder.write("header.cfg", c.text);
        const bool good = c.version > 0;
        const ToolRun check = folder.run("check", file);
        EXPECT_EQ(check.out, good ? "" : printed({badFile, badFile}, file));
        EXPECT_EQ(check.status, good ? 0 : 1);
        const json dump = folder.dump(file);
        EXPECT_EQ(dump.at("version"), c.version);
        EXPECT_EQ(categoriesOf(dump), std::vector<std::string>{good ? "Kept []" : "Untitled []"});
    }
}

TEST(TarvoConfig, LineFeedAndCrLfFilesLoadAlike) {
    const ProgramFolder folder;
    const std::string lf = folder.copy("lf_only.cfg");
    const std::string crlf = folder.copy("crlf.cfg");
    std::string crlfWithoutCr = readFile(crlf);
    std::erase(crlfWithoutCr, '\r');
    // These three checks guard the fixtures themselves. If an editor or a checkout converted the
    // line ends, both files could be identical and the comparison below would prove nothing.
    ASSERT_EQ(readFile(lf), crlfWithoutCr) << "the two fixtures differ in more than line ends";
    ASSERT_EQ(readFile(lf).find('\r'), std::string::npos);
    ASSERT_NE(readFile(crlf).find("\r\n"), std::string::npos);

    EXPECT_EQ(savedPart(folder.dump(lf)), savedPart(folder.dump(crlf)));
}

// The dump is compared as a whole object, so every key must be present. The helpers below pass 0
// for the fields their kind does not use; a leftover date in a daily schedule would therefore
// fail.
json schedule(int kind, int month, int day, int year, int weekday, int dayOfMonth, int hour,
              int minute, bool am) {
    return json{{"kind", kind}, {"month", month},     {"day", day},
                {"year", year}, {"weekday", weekday}, {"dayOfMonth", dayOfMonth},
                {"hour", hour}, {"minute", minute},   {"isAm", am}};
}
// Hours are on the twelve-hour clock: oneTime(6, 15, 2036, 3, 30, false) is half past three in the
// afternoon on 15 June 2036.
json oneTime(int month, int day, int year, int hour, int minute, bool am) {
    return schedule(1, month, day, year, 0, 0, hour, minute, am);
}
json daily(int hour, int minute, bool am) {
    return schedule(2, 0, 0, 0, 0, 0, hour, minute, am);
}
// A weekday the loader does not recognise is expected as 0, so weekly(0, 9, 0, true) is still a
// weekly schedule.
json weekly(int weekday, int hour, int minute, bool am) {
    return schedule(3, 0, 0, 0, weekday, 0, hour, minute, am);
}
// Besides a day number, dayOfMonth can be -1, which the button named "Last day" is expected to
// have.
json monthly(int dayOfMonth, int hour, int minute, bool am) {
    return schedule(4, 0, 0, 0, 0, dayOfMonth, hour, minute, am);
}

// Menus become nested objects, so an item two menus deep is reached as /favorites/Tools/Deeper/Env
// item. Two entries with the same name at one level would leave only the later one.
json favoritesByName(const json& entries) {
    json out = json::object();
    for (const json& entry : entries) {
        if (entry.contains("menu")) {
            out[entry.at("menu").get<std::string>()] = favoritesByName(entry.at("entries"));
        } else {
            out[entry.at("item").at("popupText").get<std::string>()] = entry.at("item");
        }
    }
    return out;
}

// The dump for lookups by name: buttons by category and slot number as in
// the file, favorites by menu and item names, alarms by message.
json byName(const json& dump) {
    // operator[] creates the levels on the way, so a category without buttons gets no entry in the
    // view, and a lookup there is reported as missing from the dump.
    json view = json::object();
    for (const json& category : dump.at("categories")) {
        for (const json& button : category.at("buttons")) {
            // Slots in the dump count from 0 and in the file from 1, so slot 0 becomes the key
            // "1". The keys are strings, which makes these levels objects and not arrays, and a
            // gap between slots needs no filler.
            view["buttons"][category.at("name").get<std::string>()]
                [std::to_string(button.at("slot").get<int>() + 1)] = button;
        }
    }
    view["favorites"] = favoritesByName(dump.at("favorites"));
    for (const json& alarm : dump.at("alarms")) {
        // Only the schedule is kept, and the message serves as its key. Fixture alarms that are
        // looked up here therefore need different messages.
        view["alarms"][alarm.at("message").get<std::string>()] = alarm.at("schedule");
    }
    for (const char* key : {"currentCategoryIndex", "settings", "sounds", "fileDialogs"}) {
        view[key] = dump.at(key);
    }
    return view;
}

TEST(TarvoConfig, EveryLineFormLoadsAsTheFormatSays) {
    const ProgramFolder folder;
    const json view = byName(folder.dump(folder.copy("every_line_form.cfg")));

    const json download = {{"zipFile", "env-1.0.zip"},
                           {"version", "1.0"},
                           {"fileDate", "01/01/2020"},
                           {"fileSize", "1,024 KB"},
                           {"author", "A. Author"},
                           {"authorUrl", "https://example.org/author"},
                           {"downloadSite", "https://example.org/site"},
                           {"downloadUrl", "https://example.org/env-1.0.zip"},
                           {"downloadDate", "01/02/2020"},
                           {"registrationCode", "ABC-123"}};
    const auto place = [](int filterIndex, const char* folder) {
        return json{{"filterIndex", filterIndex}, {"folder", folder}};
    };
    struct Expect {
        std::string pointer;
        json value;
    };
    const std::vector<Expect> expected = {
        // Out-of-range numbers fall back, only 1 turns a switch on, ButtonSize
        // sets both sizes, an unknown key does not stop the section.
        {"/currentCategoryIndex", 1},
        {"/settings/CategoryOnEntry", "Second Page"},
        {"/settings/CatNameFormat", 4},
        {"/settings/ShowConfigName", false},
        {"/settings/ButtonWidth", 60},
        {"/settings/ButtonHeight", 60},
        {"/settings/ButtonSpacing", 1},
        {"/settings/MenuVisible", false},
        {"/settings/LayoutColType", 3},
        {"/settings/FrameX", -20},
        {"/settings/TopMost", false},
        {"/settings/ShowTimeDate", 5},
        {"/settings/ShowTimeTime", 1},
        {"/settings/FileBackupRootDir", "/tmp/backup root"},
        {"/settings/FileBackupEnabled", true},
        // One block with every button line; FAVORITE is read and has no effect.
        {"/buttons/Main/1/target", "/usr/bin/env"},
        // The Linux programs of the file are none on Windows, where the
        // extension makes a program.
        {"/buttons/Main/1/kind", tarvo::test::windows ? "document" : "exe"},
        {"/buttons/Main/1/popupText", "Environment"},
        {"/buttons/Main/1/buttonText", "Env\\nTool"},
        {"/buttons/Main/1/createdDate", "01/02/2020"},
        {"/buttons/Main/1/launchCount", 12},
        {"/buttons/Main/1/lastLaunchDate", "03/04/2026"},
        {"/buttons/Main/1/parameters", "-i  FOO=bar"},
        {"/buttons/Main/1/directory", "sub"},
        {"/buttons/Main/1/soundFile", "chime.wav"},
        {"/buttons/Main/1/iconFile", "icons/app.ico"},
        {"/buttons/Main/1/iconIndex", 2},
        {"/buttons/Main/1/openMode", 2},
        {"/buttons/Main/1/includeInBackup", false},
        {"/buttons/Main/1/schedule", oneTime(6, 15, 2036, 3, 30, false)},
        {"/buttons/Main/1/downloadInfo", download},
        // The words of OPEN, in any case.
        {"/buttons/Main/2/openMode", 2},
        {"/buttons/Main/3/openMode", 2},
        {"/buttons/Main/4/openMode", 3},
        {"/buttons/Main/5/openMode", 3},
        {"/buttons/Main/6/openMode", 3},
        {"/buttons/Main/7/openMode", 1},
        // BUTTON_URL; without NAME, a folder is named by its path and a
        // document by its file title.
        {"/buttons/Main/8/kind", "url"},
        {"/buttons/Main/8/target", "https://example.org/start page"},
        {"/buttons/Main/9/kind", "folder"},
        {"/buttons/Main/9/popupText", "/tmp"},
        {"/buttons/Main/10/kind", "document"},
        {"/buttons/Main/10/popupText", "notes"},
        // Every schedule kind; an unknown weekday is 0, an unknown kind no schedule.
        {"/buttons/Main/11/schedule", daily(7, 5, true)},
        {"/buttons/Main/12/schedule", weekly(6, 11, 45, false)},
        {"/buttons/Main/13/schedule", weekly(0, 9, 0, true)},
        {"/buttons/Main/14/schedule", monthly(15, 8, 0, true)},
        {"/buttons/Main/15/schedule", monthly(-1, 12, 0, true)},
        {"/buttons/Main/16/schedule", nullptr},
        // Files that do not exist read as empty (a program is then its own
        // icon); an empty download line makes no download record.
        {"/buttons/Main/17/directory", ""},
        {"/buttons/Main/17/soundFile", ""},
        {"/buttons/Main/17/iconFile", tarvo::test::windows ? "" : "/bin/sh"},
        {"/buttons/Main/17/iconIndex", 0},
        {"/buttons/Main/17/downloadInfo", nullptr},
        // Favorites: nested menus; TEXT, CREATED, USAGE, FAVORITE, ICON and
        // SCHEDULE are not applied to items.
        {"/favorites/Shell/openMode", 3},
        {"/favorites/Tools/Example site/kind", "url"},
        {"/favorites/Tools/Example site/target", "https://example.org/"},
        {"/favorites/Tools/Deeper/Env item/target", "/usr/bin/env"},
        {"/favorites/Tools/Deeper/Env item/parameters", "--help"},
        {"/favorites/Tools/Deeper/Env item/directory", "sub"},
        {"/favorites/Tools/Deeper/Env item/soundFile", "chime.wav"},
        {"/favorites/Tools/Deeper/Env item/includeInBackup", false},
        {"/favorites/Tools/Deeper/Env item/downloadInfo/author", "Someone"},
        {"/favorites/Tools/Deeper/Env item/buttonText", ""},
        {"/favorites/Tools/Deeper/Env item/launchCount", 0},
        {"/favorites/Tools/Deeper/Env item/iconFile", tarvo::test::windows ? "" : "/usr/bin/env"},
        {"/favorites/Tools/Deeper/Env item/iconIndex", 0},
        {"/favorites/Tools/Deeper/Env item/schedule", nullptr},
        {"/favorites/After the menus/kind", "url"},
        {"/favorites/After the menus/openMode", 2},
        {"/alarms/Dentist at 3", oneTime(2, 29, 2036, 9, 15, true)},
        {"/alarms/Stand-up meeting", weekly(2, 10, 0, true)},
        {"/alarms/Rent", monthly(-1, 12, 0, true)},
        {"/alarms/Tea", daily(4, 0, false)},
        // A bare sound file lies in the program folder; an empty line
        // silences; a missing file keeps the default.
        {"/sounds/Launch Application", tarvo::test::nativePath(folder.path() + "/chime.wav")},
        {"/sounds/Delete", ""},
        {"/sounds/Pop", tarvo::test::nativePath(folder.path() + "/Tarvo_Pop.wav")},
        // Rows by position, whatever their label; "default" in any case is no folder.
        {"/fileDialogs", json::array({place(2, "/tmp"), place(1, ""), place(3, ""), place(4, "")})},
    };
    for (const Expect& e : expected) {
        const json::json_pointer pointer(e.pointer);
        if (!view.contains(pointer)) {
            ADD_FAILURE() << e.pointer << " is not in the dump";
            continue;
        }
        EXPECT_EQ(view.at(pointer), e.value) << e.pointer;
    }
}

// This compares the complete text, so the order and spelling of the lines count, which the checks
// on the dump cannot see. The expected file is read straight from the fixture folder because the
// tool itself never opens it.
TEST(TarvoConfig, UpgradeWritesEveryLineFormAsTheWriterSpellsIt) {
    const ProgramFolder folder;
    const ToolRun run = folder.run("upgrade", folder.copy("every_line_form.cfg"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(withoutTimeStamp(run.out),
              withoutTimeStamp(readFile(fixturePath("every_line_form.saved.cfg"))));
}

// The program saves a desktop entry button as it read it, and so does the
// tool: the entry stays the target, with the name and parameters the user
// gave, and nothing of the entry is written in their place.
TEST(TarvoConfig, UpgradeWritesADesktopEntryButtonAsItWasRead) {
    if (!tarvo::desktop::entriesHere) {
        GTEST_SKIP() << tarvo::test::noDesktopEntriesHere;
    }
    const ProgramFolder folder;
    const std::string file = folder.copy("desktop_entry.cfg");
    const ToolRun run = folder.run("upgrade", file);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(withoutTimeStamp(run.out), withoutTimeStamp(readFile(file)));

    const json view = byName(folder.dump(file));
    const json& entry = view.at("buttons").at("Desktop").at("1");
    EXPECT_EQ(entry.at("target"), "apps/picture-viewer.desktop");
    EXPECT_EQ(entry.at("kind"), "exe");
    EXPECT_EQ(entry.at("popupText"), "My picture viewer");
    EXPECT_EQ(entry.at("parameters"), "--slideshow \"holiday photos\"");
    EXPECT_EQ(entry.at("directory"), "");
    EXPECT_EQ(entry.at("iconFile"), "");
    EXPECT_EQ(entry.at("openMode"), 2);
    const json& shortcut = view.at("buttons").at("Desktop").at("2");
    EXPECT_EQ(shortcut.at("target"), "apps/old-shortcut.lnk");
    EXPECT_EQ(shortcut.at("kind"), "document");
}

} // namespace
