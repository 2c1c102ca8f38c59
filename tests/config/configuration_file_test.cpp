/*
 * Checks how configurations are loaded from and saved to disk, mostly in a program folder of the
 * test's own, with a fake clock and message boxes held by a Fixture. A test feeds text through
 * load(), or builds the state by hand, then compares the returned version, the boxes in
 * f.ui.shown, the model and the saved bytes. Loads and saves share one AppState: a load leaves
 * damagedFile and the modified mark behind, and the next save acts on them.
 * currentConfigurationName has to be set before a save that is given no name. Tests that need
 * limits or mounts run in a forked child.
 */
#include "categories/favorites_commands.hpp"
#include "config/configuration_file.hpp"
#include "model/files.hpp"
#include "model/launch_button.hpp"
#include "model/view_events.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#if defined(_WIN32)
#include <windows.h>
#else
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::Fixture;

// Both lines end in CR LF, so a section can be appended directly. It is a plain pointer, so a
// literal that follows it is wrapped in std::string first: two pointers cannot be added.
constexpr const char* header = "TARVO CONFIGURATION FILE v9.0\r\n12/01/2026  08:00:00\r\n";

// Loads the text as the configuration "Test" of the fixture's program folder.
int load(Fixture& f, const std::string& text) {
    const std::string path = f.dir.write("Test.cfg", text);
    // The name matches the file, so a later writeConfiguration without a name saves over this same
    // Test.cfg. The result is the version in the first line, 9 for v9.0, or -1 when the file was
    // not accepted.
    f.state.currentConfigurationName = "Test";
    return loadConfiguration(f.state, f.services, path);
}

#if !defined(_WIN32)
// What `run` returns when run in a child process of its own (where limits
// and mounts stay), or "child failed" when the child did not end normally.
std::string inChild(const std::function<std::string()>& run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return "no pipe";
    }
    // The child works on a copy of the test's memory: what run changes in a captured fixture stays
    // unseen by the parent. Results that matter have to be in the returned string, the one thing
    // sent through the pipe. Files written on a shared disk do remain.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::string answer = run();
        const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
        // _exit ends the child at once, without unwinding or exit handlers, so it does not destroy
        // its copies of the fixtures or go on to run the remaining tests. A short write gives
        // status 1, which the parent turns into "child failed".
        _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    // The parent has to give up its own write end. While it is open, read would not report the end
    // of the data after the child is gone, and the loop below would hang.
    close(pipeEnds[1]);
    std::string answer;
    char buffer[4096];
    // The pipe is emptied before waitpid. Waiting first could block both sides: the child in
    // write, on an answer larger than the pipe holds, and the parent on the child's end.
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? answer : "child failed";
}
#endif

// Lists one level of the folder, subfolders included by name. The iterator's order is unspecified,
// so the names are sorted; the order is by byte, which puts capitals first. Expected lists are
// written that way, such as "Linked.cfg" before "real".
std::vector<std::string> fileNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the whole expected box text. The reason's wording comes from the standard library of the
// machine the test runs on, so the comparison can be exact without the tests spelling out system
// messages.
std::string saveFailedText(const std::string& path, std::errc reason) {
    return "Unable to save the configuration file " + path + ": " +
           std::make_error_code(reason).message() + ".";
}

// Cuts out the second line, the time of saving, so that two saves made at different times compare
// equal. For "H\r\nD\r\nS" first is 1 and second is 4, and the result is "H" plus "\r\nS". The
// text needs at least two CR LF pairs: without the second, substr throws.
std::string withoutTimeStamp(const std::string& file) {
    const std::size_t first = file.find("\r\n");
    const std::size_t second = file.find("\r\n", first + 2);
    return file.substr(0, first) + file.substr(second);
}

// A configuration using every line form the writer knows.
void fillEverything(Fixture& f) {
    AppState& s = f.state;
    // Real files stand behind these paths because the configuration is loaded again later, and a
    // load keeps folders, sounds and icons while they exist. Invented paths would be lost on the
    // way and the round trip would differ.
    const std::string wav = f.dir.write("sounds/beep.wav", "RIFF");
    const std::string ico = f.dir.write("icons/set.ico", "ico");
    const std::string doc = f.dir.write("docs/plan.txt", "plan");
    // Tarvo_Pop.wav is the file the action "Pop" has by default. Other_Pop.wav is a second one in
    // the program folder, so a choice that differs from the default has to be written.
    f.dir.write("Tarvo_Pop.wav", "RIFF");
    f.dir.write("Other_Pop.wav", "RIFF");

    // The reload has to open on "Second", which the round trip checks through currentCategory. The
    // negative FrameX makes a signed number pass through the file.
    s.settings.CategoryOnEntry = "Second";
    s.settings.TopMost = true;
    s.settings.FrameX = -5;
    s.settings.FileBackupRootDir = f.dir.path();
    s.model.newCategory(-1, "First");
    s.model.newCategory(-1, "Second");

    // Slots count from 0 here and from 1 in the file: slot 0 is written as BUTTON 1, slot 4 as
    // BUTTON_URL 5 and slot 99 as BUTTON 100. The last two arguments are the index in the icon
    // file and the open mode, where 2 is written as Maximized and 3 as Minimized.
    LaunchButton* b = s.model.newButtonInSlot(f.services, 0, 0, "Env", "/usr/bin/env", ico, 2, 2);
    // This is a backslash and an n, two ordinary characters, and they go into the TEXT line as
    // they are. A real line feed in a text would make the save refuse it.
    b->setButtonText("Run\\nEnv");
    b->setUsage(4, "11/30/2026");
    b->setParameters("-i FOO=bar");
    b->setDirectory(f.dir.path());
    b->setSoundFile(wav);
    b->setIncludeInBackup(false);
    DownloadInfo info;
    // Goes through the same table the keywords come from, so a field added to it is filled here
    // too. Each value carries its field's name, such as "zipFile value", so two fields swapped on
    // the way would show up in the comparison.
    for (const DownloadField& field : downloadFields) {
        info.*field.member = std::string(field.name) + " value";
    }
    b->setDownloadInfo(info);
    auto weekly = std::make_unique<LaunchSchedule>();
    weekly->kind = ScheduleKind::Weekly;
    // 2 is written as Monday. The half of the day is left at its default, so 8 and 5 are written
    // as "8 5 am".
    weekly->weekday = 2;
    weekly->hour = 8;
    weekly->minute = 5;
    b->setSchedule(std::move(weekly));

    LaunchButton* d = s.model.newButtonInSlot(f.services, 0, 99, "", doc, {}, 0, 3);
    auto once = std::make_unique<LaunchSchedule>();
    once->kind = ScheduleKind::One_Time;
    // February 29 exists in 2036, as 2036 is divisible by 4. The date also lies after the fake
    // clock's December 2026: a one-time launch that has passed is dropped by the load, and the
    // round trip would then lose this line.
    once->month = 2;
    once->day = 29;
    once->year = 2036;
    once->hour = 11;
    once->minute = 59;
    once->isAm = false;
    d->setSchedule(std::move(once));

    LaunchButton* u = s.model.newButtonInSlot(f.services, 1, 4, "Site", "x", {}, 0, 1);
    u->setUrlTarget("https://example.org/a b");
    auto monthly = std::make_unique<LaunchSchedule>();
    monthly->kind = ScheduleKind::Monthly;
    // The time is left alone, so this also pins the defaults of a new schedule: the line comes out
    // as "Monthly -1 12 0 am".
    monthly->dayOfMonth = -1;
    u->setSchedule(std::move(monthly));

    // Favorites items carry no text, icon or schedule of their own.
    s.favorites.reset();
    auto shell = LaunchButton::createFavoritesItem(f.services, "Shell", "/bin/sh", 3);
    shell->setParameters("-c true");
    shell->setDirectory(f.dir.path());
    shell->setSoundFile(wav);
    shell->setIncludeInBackup(false);
    shell->setDownloadInfo(b->downloadInfo());
    s.favorites.insertItem(std::move(shell), nullptr);
    auto sub = s.favorites.createMenu("Web", s.favorites.root());
    // The pointer is taken before sub is moved into the tree. Afterwards the tree holds the menu
    // and sub is empty, while web still serves as the parent for the entries below. A null parent,
    // as in the line that follows, stands for the top level.
    FavoritesMenu* web = sub.get();
    s.favorites.insertSubmenu(std::move(sub), nullptr);
    auto site = LaunchButton::createFavoritesItem(f.services, "Site", "x", 1);
    site->setUrlTarget("https://example.org/a b");
    s.favorites.insertItem(std::move(site), web);
    // A menu without entries has to survive as well: it is written as its MENU line directly
    // followed by END_MENU.
    auto empty = s.favorites.createMenu("Empty", web);
    s.favorites.insertSubmenu(std::move(empty), web);

    // The first alarm is daily and has no date, so its date fields are 0. The second is for
    // 12/31/2036. The two blanks in "Alarm  number" show that blanks inside a message are not
    // folded into one.
    for (int i = 0; i < 2; ++i) {
        auto alarm = std::make_unique<AlarmEntry>();
        alarm->kind = i == 0 ? ScheduleKind::Daily : ScheduleKind::One_Time;
        alarm->month = i == 0 ? 0 : 12;
        alarm->day = i == 0 ? 0 : 31;
        alarm->year = i == 0 ? 0 : 2036;
        alarm->hour = 7;
        alarm->minute = 30;
        alarm->message = "Alarm  number " + std::to_string(i + 1);
        s.alarms.add(std::move(alarm));
    }

    // Three forms of a sound line. A cleared sound becomes an empty line after "Delete", one in
    // the program folder is written by its bare name, Other_Pop.wav, and one in a subfolder is
    // named for "Add".
    s.sounds.row(s.sounds.find("Delete")).currentFile.clear();
    s.sounds.row(s.sounds.find("Pop")).currentFile = f.dir.file("Other_Pop.wav");
    s.sounds.row(s.sounds.find("Add")).currentFile = wav;

    // Places 1 and 2 are left untouched, so the file shows both forms: a number with a folder, and
    // "0 default" for Icons and PropsSound.
    s.fileDialogs.place(0) = {2, f.dir.path()};
    s.fileDialogs.place(3) = {1, "/srv/sounds"};
}

TEST(ConfigurationFile, RoundTripsEveryLineForm) {
    Fixture f;
    fillEverything(f);
    // The name is passed in, so this save does not depend on currentConfigurationName, which is
    // not set on this fixture.
    ASSERT_TRUE(writeConfiguration(f.state, f.services, "Everything"));
    const std::string first = test::readFile(f.dir.file("Everything.cfg"));

    // The lines are CR LF and the sections as the format has them.
    EXPECT_EQ(
        first.rfind("TARVO CONFIGURATION FILE v9.0\r\n12/18/2026  09:30:15\r\nSETTINGS\r\n", 0),
        0u);
    // Each piece spans several lines, so it checks their order and what stands between them as
    // well as the texts. The CREATED date is the fake clock's day, given when the button was made.
    for (const char* expected :
         {"BUTTON 1 /usr/bin/env\r\nNAME Env\r\nTEXT Run\\nEnv\r\nCREATED 12/18/2026\r\n"
          "USAGE 4 11/30/2026\r\nPARAMETERS -i FOO=bar\r\n",
          "OPEN Maximized\r\nZIP_FILE_NAME zipFile value\r\n",
          "REGISTRATION_CODE registrationCode value\r\nSCHEDULE Weekly Monday 8 5 am\r\n"
          "NO_BACKUP\r\nend\r\n",
          "OPEN Minimized\r\nSCHEDULE One_Time 2 29 2036 11 59 pm\r\nend\r\n",
          "CATEGORY Second\r\nBUTTON_URL 5 https://example.org/a b\r\nNAME Site\r\n",
          "SCHEDULE Monthly -1 12 0 am\r\n",
          "FAVORITES\r\nITEM /bin/sh\r\nNAME Shell\r\nPARAMETERS -c true\r\n",
          "MENU Web\r\nITEM_URL https://example.org/a b\r\n",
          "MENU Empty\r\nEND_MENU\r\nEND_MENU\r\nEND_MENU\r\nALARMS\r\n"
          "ALARM Alarm  number 1\r\nSCHEDULE Daily 7 30 am\r\n",
          "SOUNDS\r\nAdd\r\n", "Delete\r\n\r\n", "Pop\r\nOther_Pop.wav\r\n",
          "FILE_DIALOG_PARAMETERS\r\nButtonApp 2 ",
          "Icons 0 default\r\nPropsSound 0 default\r\n"
          "Sounds 1 /srv/sounds\r\n"}) {
        EXPECT_NE(first.find(expected), std::string::npos) << expected;
    }
    // The first button has an icon file of its own with index 2, so its target must not turn up on
    // an ICON line in that file's place.
    EXPECT_EQ(first.find("ICON 0 /usr/bin/env"), std::string::npos);
    EXPECT_NE(first.find("ICON 2 "), std::string::npos);
    // Visits every line feed and looks at the character before it. Index i - 1 exists because the
    // file begins with the header text, so the first line feed is not at 0.
    for (std::size_t i = first.find('\n'); i != std::string::npos; i = first.find('\n', i + 1)) {
        ASSERT_EQ(first[i - 1], '\r') << "bare line feed at " << i;
    }

    Fixture g;
    // What the folder holds, one by one: a copy of the folder itself onto one
    // that exists fails on some platforms' libraries.
    for (const fs::directory_entry& entry : fs::directory_iterator(files::toPath(f.dir.path()))) {
        fs::copy(entry.path(), files::toPath(g.dir.path()) / entry.path().filename(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    g.state.currentConfigurationName = "Everything";
    // The second program folder holds the same files, under another path.
    const std::string relocated = [&] {
        // The saved text holds absolute paths below the first folder. They are turned into paths
        // below the second one, so the load finds g's files and the second save can be compared
        // with this text byte for byte.
        std::string text = first;
        for (std::size_t at = text.find(f.dir.path()); at != std::string::npos;
             at = text.find(f.dir.path(), at)) {
            text.replace(at, f.dir.path().size(), g.dir.path());
        }
        return text;
    }();
    const std::string path = g.dir.write("Everything.cfg", relocated);
    // A day later than the first save. The time line therefore differs and is cut out for the
    // comparison, while the CREATED lines must keep 12/18/2026: a load that dated the buttons anew
    // would show 12/19/2026.
    g.clock.time = {2026, 12, 19, 10, 0, 0};
    EXPECT_EQ(loadConfiguration(g.state, g.services, path), 9);
    EXPECT_TRUE(g.ui.shown.empty());
    // A load that drops nothing leaves the model unmodified, since the state then says what the
    // file says.
    EXPECT_FALSE(g.state.model.modified());
    EXPECT_EQ(g.state.model.currentCategory()->name, "Second");
    ASSERT_TRUE(writeConfiguration(g.state, g.services));
    EXPECT_EQ(withoutTimeStamp(test::readFile(path)), withoutTimeStamp(relocated));
}

TEST(ConfigurationFile, ADesktopEntryButtonIsSavedAsItWasRead) {
    if (!desktop::entriesHere) {
        GTEST_SKIP() << test::noDesktopEntriesHere;
    }
    Fixture f;
    const std::string fixtures = TARVO_FIXTURES;
    // The files go under the same relative names in the program folder as the configuration uses,
    // so its relative targets lead to them.
    for (const char* name : {"apps/picture-viewer.desktop", "apps/old-shortcut.lnk"}) {
        f.dir.write(name, test::readFile(fixtures + "/" + name));
    }
    const std::string original = test::readFile(fixtures + "/desktop_entry.cfg");
    const std::string path = f.dir.write("Desktop.cfg", original);
    f.state.currentConfigurationName = "Desktop";
    // Relative targets are relative to the program folder, where the program runs.
    struct InFolder {
        // The initializer runs before the constructor's body, so this holds the folder that was
        // current before the change. The object is declared after the fixture and so is destroyed
        // first: the process has left the program folder by the time the fixture goes.
        fs::path before = fs::current_path();
        explicit InFolder(const std::string& folder) { fs::current_path(folder); }
        ~InFolder() { fs::current_path(before); }
    } inProgramFolder(f.dir.path());
    EXPECT_EQ(loadConfiguration(f.state, f.services, path), 9);
    const LaunchButton* viewer = f.state.model.buttonAt(0, 0);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isDesktopEntry());
    EXPECT_EQ(viewer->icon().kind, IconSource::Kind::DesktopEntry);
    // The second button's target is the .lnk file, which is read as an ordinary document and not
    // as a desktop entry.
    EXPECT_TRUE(f.state.model.buttonAt(0, 1)->isDocument());
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_TRUE(f.shell.opened.empty()); // nothing asked of the desktop
    EXPECT_EQ(withoutTimeStamp(test::readFile(path)), withoutTimeStamp(original));
}

// The program runs in its program folder, where relative paths point.
class RunningIn {
public:
    explicit RunningIn(const std::string& folder) { fs::current_path(folder); }
    ~RunningIn() { fs::current_path(before_); }
    // A copy would change the current folder back a second time, at whatever moment it went out of
    // scope, so there are no copies.
    RunningIn(const RunningIn&) = delete;
    RunningIn& operator=(const RunningIn&) = delete;

private:
    // Initialized before the constructor's body changes the folder; set after that, it would hold
    // the new folder and the destructor would restore nothing.
    fs::path before_ = fs::current_path();
};

// Every text the writer puts after a keyword or on a line of its own, given
// white space at its ends or quotes of its own: each reads back as it was,
// and the next save writes the same file.
TEST(ConfigurationFile, TextsKeepWhatIsAtTheirEndsThroughASave) {
    enum class Kind {
        Text,   // kept as it is
        Folder, // kept while it exists: each value is made as a folder first
        Wav,    // and these as files, the extension appended
        Ico,
    };
    // One row for each kind of text the writer handles. set puts a value into the state and takes
    // the fixture, because making buttons needs its services and folder. get reads it back from a
    // state alone, and is used both before the save and after the load. The name appears in
    // failure messages.
    struct Field {
        std::string name;
        Kind kind;
        std::function<void(Fixture&, const std::string&)> set;
        std::function<std::string(const AppState&)> get;
    };
    // These look the button up at each call. The test loads into the same state between set and
    // the last get, and a pointer kept from before the load would refer to the button that load
    // replaced.
    const auto button = [](Fixture& f) { return f.state.model.buttonAt(0, 0); };
    const auto readButton = [](const AppState& s) { return s.model.buttonAt(0, 0); };
    // Takes the last entry, because insertItem without a position appends. Items that may already
    // be in the tree do not matter this way.
    const auto item = [](const AppState& s) {
        return s.favorites.root()->entries.back().item.get();
    };
    std::vector<Field> fields = {
        {"category name", Kind::Text,
         [](Fixture& f, const std::string& v) { f.state.model.category(0)->name = v; },
         [](const AppState& s) { return s.model.category(0)->name; }},
        {"BUTTON target", Kind::Folder,
         [&](Fixture& f, const std::string& v) {
             // The /bin/sh button that the loop makes gives way to one created with the value as
             // its target, so the value passes through the same creation as in normal use.
             f.state.model.deleteButtonAt(0, 0);
             f.state.model.newButtonInSlot(f.services, 0, 0, "Named", v, {}, 0, 1);
         },
         [&](const AppState& s) { return readButton(s)->target(); }},
        {"NAME", Kind::Text, [&](Fixture& f, const std::string& v) { button(f)->setPopupText(v); },
         [&](const AppState& s) { return readButton(s)->popupText(); }},
        {"TEXT", Kind::Text, [&](Fixture& f, const std::string& v) { button(f)->setButtonText(v); },
         [&](const AppState& s) { return readButton(s)->buttonText(); }},
        {"PARAMETERS", Kind::Text,
         [&](Fixture& f, const std::string& v) { button(f)->setParameters(v); },
         [&](const AppState& s) { return readButton(s)->parameters(); }},
        {"DIRECTORY", Kind::Folder,
         [&](Fixture& f, const std::string& v) { button(f)->setDirectory(v); },
         [&](const AppState& s) { return readButton(s)->directory(); }},
        {"SOUND", Kind::Wav, [&](Fixture& f, const std::string& v) { button(f)->setSoundFile(v); },
         [&](const AppState& s) { return readButton(s)->soundFile(); }},
        {"ICON", Kind::Ico, [&](Fixture& f, const std::string& v) { button(f)->setIconFile(v); },
         [&](const AppState& s) { return readButton(s)->iconFile(); }},
        {"MENU", Kind::Text,
         [](Fixture& f, const std::string& v) {
             // The tree is emptied first and the menu goes in at position 0, which is where get
             // looks for it.
             f.state.favorites.reset();
             auto menu = f.state.favorites.createMenu(v, nullptr);
             f.state.favorites.insertSubmenu(std::move(menu), nullptr, 0);
         },
         [](const AppState& s) { return s.favorites.root()->entries[0].submenu()->name; }},
        {"ITEM target", Kind::Folder,
         [](Fixture& f, const std::string& v) {
             f.state.favorites.insertItem(
                 LaunchButton::createFavoritesItem(f.services, "Named", v, 1), nullptr);
         },
         [&](const AppState& s) { return item(s)->target(); }},
        {"ITEM NAME", Kind::Text,
         [](Fixture& f, const std::string& v) {
             f.state.favorites.insertItem(
                 LaunchButton::createFavoritesItem(f.services, v, "/bin/sh", 1), nullptr);
         },
         [&](const AppState& s) { return item(s)->popupText(); }},
        {"ALARM", Kind::Text,
         [](Fixture& f, const std::string& v) {
             auto alarm = std::make_unique<AlarmEntry>();
             alarm->kind = ScheduleKind::Daily;
             alarm->hour = 7;
             alarm->message = v;
             f.state.alarms.add(std::move(alarm));
         },
         [](const AppState& s) { return s.alarms.at(0)->message; }},
        // A sound in the program folder is written by its bare name.
        {"action sound", Kind::Wav,
         [](Fixture& f, const std::string& v) {
             // The state holds the full path while the file holds the bare name. The getter
             // therefore cuts the path after its last slash before comparing: "/p/ lead.wav" gives
             // " lead.wav".
             f.state.sounds.row(f.state.sounds.find("Add")).currentFile = f.dir.file(v);
         },
         [](const AppState& s) {
             const std::string& file = s.sounds.row(s.sounds.find("Add")).currentFile;
             return file.substr(file.rfind('/') + 1);
         }},
        {"file dialog folder", Kind::Text,
         [](Fixture& f, const std::string& v) { f.state.fileDialogs.place(2).folder = v; },
         [](const AppState& s) { return s.fileDialogs.place(2).folder; }},
    };
    // Adds a row for each download text. The table entry is captured by copy, as the functions
    // outlive the loop; button and readButton are captured by reference and live as long as fields
    // does. Each call of set replaces the whole DownloadInfo, with one member filled.
    for (const DownloadField& download : downloadFields) {
        fields.push_back({std::string(download.keyword), Kind::Text,
                          [download, &button](Fixture& f, const std::string& v) {
                              DownloadInfo info;
                              info.*download.member = v;
                              button(f)->setDownloadInfo(info);
                          },
                          [download, &readButton](const AppState& s) {
                              return (*readButton(s)->downloadInfo()).*download.member;
                          }});
    }
    // Names of files end in their extension; texts and folders may end in
    // anything. The quoted ones are texts that hold quotes of their own.
    const std::vector<std::string> starts = {" lead",       "\tlead",    "   ",
                                             "\" quoted\"", "\"\" \"\"", "\"as is\""};
    const std::vector<std::string> ends = {"trail ", "trail\t", " both\t ", "\"quoted \"",
                                           "\"a\" \"b \""};

    for (const Field& field : fields) {
        std::vector<std::string> values;
        for (const std::string& start : starts) {
            // For a sound " lead" becomes " lead.wav". A text or folder is tried with 6 + 5 = 11
            // values, a sound or icon with the 6 starts, since a name ending in a blank would no
            // longer end in its extension.
            values.push_back(field.kind == Kind::Wav   ? start + ".wav"
                             : field.kind == Kind::Ico ? start + ".ico"
                                                       : start);
        }
        if (field.kind == Kind::Text || field.kind == Kind::Folder) {
            values.insert(values.end(), ends.begin(), ends.end());
        }
        for (const std::string& value : values) {
            // Windows has no file names that begin or end in blanks or hold
            // tabs or quotes: the texts alone there.
            if (test::windows && field.kind != Kind::Text) {
                // All values of a field share its kind, so leaving the loop at the first one skips
                // the whole field.
                break;
            }
            const std::string what = field.name + " \"" + value + "\"";
            Fixture f;
            // The values are relative names, and folders and files are made under them next. The
            // current folder has to be the program folder before that, or they would be made
            // wherever the tests were started.
            const RunningIn inProgramFolder(f.dir.path());
            if (field.kind == Kind::Folder) {
                fs::create_directory(value);
            } else if (field.kind != Kind::Text) {
                f.dir.write(value, "RIFF");
            }
            f.state.currentConfigurationName = "Blanks";
            f.state.model.newCategory(-1, "Main");
            f.state.model.newButtonInSlot(f.services, 0, 0, "Shell", "/bin/sh", {}, 0, 1);
            field.set(f, value);
            // Checks the setter before anything is saved. If the value had been refused or altered
            // here, the comparison after the load would say nothing about the file.
            ASSERT_EQ(field.get(f.state), value) << what << " was not set";
            ASSERT_TRUE(writeConfiguration(f.state, f.services)) << what;
            const std::string path = f.dir.file("Blanks.cfg");
            const std::string written = test::readFile(path);

            // Loads over the state that was just saved. The returned 9 shows that the file was
            // really read, so the value compared below comes from the file.
            EXPECT_EQ(loadConfiguration(f.state, f.services, path), 9) << what;
            EXPECT_TRUE(f.ui.shown.empty()) << what;
            EXPECT_FALSE(f.state.model.modified()) << what;
            EXPECT_EQ(field.get(f.state), value) << what;
            // The second save must give the same bytes. A writer that quoted a text again at each
            // save, or a reader that left its quotes on, would show up here as a growing line.
            ASSERT_TRUE(writeConfiguration(f.state, f.services)) << what;
            EXPECT_EQ(test::readFile(path), written) << what;
        }
    }

    // What needs no quotes is written as it stands.
    Fixture f;
    f.state.currentConfigurationName = "Blanks";
    f.state.model.newCategory(-1, " Main");
    LaunchButton* b = f.state.model.newButtonInSlot(f.services, 0, 0, " lead", "/bin/sh", {}, 0, 1);
    // The quotes stand around the first word and the text ends in "x", so neither end is white
    // space and the line needs no added quotes. The category and the name begin with a blank and
    // do get them.
    b->setParameters("\"as is\" -x");
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    const std::string written = test::readFile(f.dir.file("Blanks.cfg"));
    EXPECT_NE(written.find("\r\nCATEGORY \" Main\"\r\nBUTTON 1 /bin/sh\r\nNAME \" lead\"\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\r\nPARAMETERS \"as is\" -x\r\n"), std::string::npos) << written;
}

// Lines as earlier versions wrote them, and as people edit them, read as they
// always did: the text starts after the blanks that follow the keyword and
// loses white space at its end, and quotes stay unless they enclose white
// space at an end of the text.
TEST(ConfigurationFile, TextsOfOlderFilesReadAsBefore) {
    // White space after the text goes first, then one enclosing pair of quotes is taken off if a
    // blank lies just inside it. So "trail " followed by three blanks is cut to the quoted part
    // and then becomes trail with its one blank. In "a" and "b" no blank touches the outer quotes,
    // so they stay, and a single quote mark encloses nothing.
    struct Case {
        std::string line;
        std::string name;
    } cases[] = {
        {"NAME Shell", "Shell"},
        {"NAME    many blanks before", "many blanks before"},
        {"NAME blanks and a tab after \t ", "blanks and a tab after"},
        {"NAME inner  blanks", "inner  blanks"},
        {"NAME \"quoted\"", "\"quoted\""},
        {"NAME \"a\" and \"b\"", "\"a\" and \"b\""},
        {"NAME \"\"", "\"\""},
        {"NAME \"", "\""},
        {"NAME  \" lead\"", " lead"},
        {"NAME \"trail \"   ", "trail "},
    };
    for (const Case& c : cases) {
        Fixture f;
        load(f, header + std::string("BUTTONS\r\nCATEGORY A\r\nBUTTON 1 /bin/sh\r\n") + c.line +
                    "\r\nend\r\n");
        const LaunchButton* b = f.state.model.buttonAt(0, 0);
        ASSERT_NE(b, nullptr) << c.line;
        EXPECT_EQ(b->popupText(), c.name) << c.line;
    }
}

TEST(ConfigurationFile, AcceptsTheFiveHeadersAsTheyStand) {
    // The first line is compared without regard to letter case but otherwise as a whole: one blank
    // before or after it is enough for -1, and v7.0 is not among the accepted versions. The line
    // without a number counts as version 4.
    struct Case {
        std::string firstLine;
        int version;
    } cases[] = {
        {"TARVO CONFIGURATION FILE v9.0", 9},
        {"TARVO CONFIGURATION FILE v8.0", 8},
        {"TARVO CONFIGURATION FILE v6.0", 6},
        {"TARVO CONFIGURATION FILE v5.0", 5},
        {"TARVO CATEGORIES and BUTTONS", 4},
        {"tarvo configuration file V9.0", 9},
        {"TARVO CONFIGURATION FILE v9.0 ", -1},
        {" TARVO CONFIGURATION FILE v9.0", -1},
        {"TARVO CONFIGURATION FILE v7.0", -1},
        {"BUTTONS", -1},
        {"", -1},
    };
    for (const Case& c : cases) {
        Fixture f;
        // No date line follows here, and the BUTTONS section is still found, so the load does not
        // depend on a second line of a given form. After a refusal the model holds the single
        // category "Untitled".
        const int version = load(f, c.firstLine + "\r\nBUTTONS\r\nCATEGORY Kept\r\n");
        EXPECT_EQ(version, c.version) << '"' << c.firstLine << '"';
        EXPECT_EQ(f.state.model.category(0)->name, c.version > 0 ? "Kept" : "Untitled");
    }
}

TEST(ConfigurationFile, ABadFileIsReportedTwiceWithTheStopIcon) {
    Fixture f;
    EXPECT_EQ(load(f, ""), -1);
    // An assertion and not an expectation, because the lines below index into the boxes and must
    // not run on an empty list.
    ASSERT_EQ(f.ui.shown.size(), 2u);
    const Message& m = f.ui.shown[0].message;
    EXPECT_EQ(m.text, "The file\r\n\r\n" + f.dir.file("Test.cfg") +
                          "\r\n\r\nis not a valid TARVO configuration file.\r\n\r\n");
    EXPECT_EQ(m.caption, "Bad Configuration File");
    EXPECT_EQ(m.icon, MessageIcon::Stop);
    EXPECT_EQ(m.buttons, MessageButtons::Ok);
    // The fake records whether the modal flag was set while the box was up. The flag has to be
    // cleared again afterwards, which the next line checks.
    EXPECT_TRUE(f.ui.shown[0].modalFlagSet);
    EXPECT_FALSE(f.state.modalDialogOpen);
    EXPECT_EQ(f.state.model.categoryCount(), 1);
    EXPECT_EQ(f.state.model.category(0)->name, "Untitled");
}

TEST(ConfigurationFile, AMissingFileIsNoError) {
    Fixture f;
    f.state.currentConfigurationName = "Buttons";
    // The result is -1, as for a file that was refused, so a caller cannot tell the two apart by
    // it. The difference lies in the boxes: none is shown here, and the state starts out empty and
    // unmodified.
    EXPECT_EQ(loadConfiguration(f.state, f.services, f.dir.file("Buttons.cfg")), -1);
    EXPECT_TRUE(f.ui.shown.empty());
    EXPECT_EQ(f.state.model.category(0)->name, "Untitled");
    EXPECT_FALSE(f.state.model.modified());
}

// A file that is there and cannot be read is told, not taken for a missing
// one, and nothing is ever written over it. Root reads whatever the
// permissions say, so the unreadable files are ones root cannot read either.
TEST(ConfigurationFile, AFileThatCannotBeReadIsToldAndNeverWrittenOver) {
    // make puts something unreadable at the given path, and reason is the error whose message both
    // boxes must quote. It is a std::error_code so that one field can hold system errors as well
    // as the reader's own, such as TooLarge.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::error_code reason;
    };
    std::vector<Case> cases = {
        {"a folder in its place", [](const std::string& p) { fs::create_directory(p); },
         std::make_error_code(std::errc::is_a_directory)},
        {"a sparse file of 4 GiB",
         [](const std::string& p) {
             std::ofstream(files::toPath(p)) << header;
             // 4 << 30 is 4294967296 bytes, which does not fit an int, hence the wide type. On
             // file systems with sparse files the size costs next to no room on the disk. The file
             // begins with a good header, so its size is the one reason to refuse it.
             fs::resize_file(files::toPath(p), std::uintmax_t{4} << 30);
         },
         files::ReadError::TooLarge},
    };
#if defined(_WIN32)
    // Another program has it open and shares no reading.
    std::vector<HANDLE> held;
    cases.push_back({"a file another program holds",
                     [&held](const std::string& p) {
                         std::ofstream(files::toPath(p)) << header;
                         // A share mode of 0 makes later attempts to open the file fail while this
                         // handle is open, so the handle has to stay open through the load and the
                         // save.
                         held.push_back(::CreateFileW(files::toPath(p).c_str(), GENERIC_READ, 0,
                                                      nullptr, OPEN_EXISTING, 0, nullptr));
                     },
                     std::make_error_code(std::errc::permission_denied)});
    // Closes the handles when the test ends, also when an assertion leaves it early.
    struct Closer {
        std::vector<HANDLE>& held;
        ~Closer() {
            for (HANDLE h : held) {
                ::CloseHandle(h);
            }
        }
    } closer{held};
#else
    // The loop is a link Test.cfg that points to Test.cfg. The link that leads nowhere is reported
    // although a file that is simply absent is not: its name is taken, and a save would go through
    // it. The FIFO and /dev/zero are refused for what they are, before any reading could block or
    // go on for ever.
    cases.insert(
        cases.end(),
        {
            {"a link round in a loop",
             [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
             std::make_error_code(std::errc::too_many_symbolic_link_levels)},
            {"a link that leads nowhere",
             [](const std::string& p) { fs::create_symlink("unplugged/Test.cfg", p); },
             std::make_error_code(std::errc::no_such_file_or_directory)},
            // Neither waits for a writer nor reads without end.
            {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
             files::ReadError::NotRegularFile},
            {"a link to /dev/zero",
             [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
             files::ReadError::NotRegularFile},
        });
    if (!test::runningAsRoot()) {
        cases.push_back({"no read permission",
                         [](const std::string& p) {
                             std::ofstream(p) << header;
                             fs::permissions(p, fs::perms::none);
                         },
                         std::make_error_code(std::errc::permission_denied)});
    }
#endif
    for (const Case& c : cases) {
        Fixture f;
        f.state.currentConfigurationName = "Test";
        const std::string path = f.dir.file("Test.cfg");
        c.make(path);
        // symlink_status looks at the link itself. Following it would fail for the loop and the
        // dangling link, and could not show whether a link had been replaced by a file.
        const fs::file_status before = fs::symlink_status(path);

        EXPECT_EQ(loadConfiguration(f.state, f.services, path), -1) << c.name;
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Configuration Not Read"}) << c.name;
        const test::FakeUi::Shown& told = f.ui.shown[0];
        EXPECT_EQ(told.message.text, "Unable to read the configuration file " + path + ": " +
                                         c.reason.message() +
                                         ".\r\n\r\nThe file is left as it is and is not saved "
                                         "over. The configuration starts empty.")
            << c.name;
        EXPECT_EQ(told.message.icon, MessageIcon::Stop) << c.name;
        EXPECT_TRUE(told.modalFlagSet) << c.name;
        EXPECT_EQ(f.state.model.categoryCount(), 1) << c.name;
        EXPECT_EQ(f.state.model.category(0)->name, "Untitled") << c.name;
        // This mark is what makes the next save treat the file with care: it has to keep a copy
        // first, and refuses to write if it cannot.
        EXPECT_EQ(f.state.damagedFile, path) << c.name;

        // The user's changes are not saved over it, and it stays as it was.
        f.state.model.markModified();
        EXPECT_FALSE(writeConfiguration(f.state, f.services)) << c.name;
        ASSERT_EQ(f.ui.shown.size(), 2u) << c.name;
        EXPECT_EQ(f.ui.shown[1].message.caption, "Save Failed") << c.name;
        EXPECT_EQ(f.ui.shown[1].message.text,
                  "The configuration file\r\n\r\n" + path + "\r\n\r\ncannot be read (" +
                      c.reason.message() +
                      "). It is left as it is, and the configuration has not been saved over it.")
            << c.name;
        // The changes are still unsaved, so the mark has to stay. The folder's listing below also
        // shows that neither a temporary file nor a copy was left behind.
        EXPECT_TRUE(f.state.model.modified()) << c.name;
        EXPECT_EQ(fs::symlink_status(path).type(), before.type()) << c.name;
        EXPECT_EQ(fileNames(f.dir.path()), std::vector<std::string>{"Test.cfg"}) << c.name;
    }

    // Once it reads again it is kept aside like a damaged file, then saved over.
    Fixture f;
    f.state.currentConfigurationName = "Test";
    const std::string path = f.dir.file("Test.cfg");
    fs::create_directory(path);
    loadConfiguration(f.state, f.services, path);
    // The folder gives way to a real file between load and save. The save goes by the mark set at
    // the load, so it keeps the new content as Test.cfg.damaged although that content was never
    // parsed.
    fs::remove(path);
    f.dir.write("Test.cfg", "readable again");
    f.state.model.markModified();
    EXPECT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(test::readFile(path + ".damaged"), "readable again");
    EXPECT_EQ(f.captions(),
              (std::vector<std::string>{"Configuration Not Read", "Damaged Configuration Kept"}));
}

TEST(ConfigurationFile, EachFailureKeepsWhatWasReadBeforeIt) {
    std::string manyCategories = "BUTTONS\r\n";
    // One more than the limit of 30. Each category has one button, so the button count shows that
    // all that came before the limit was read in full.
    for (int i = 1; i <= 31; ++i) {
        manyCategories += "CATEGORY C" + std::to_string(i) + "\r\nBUTTON 1 /bin/sh\r\nend\r\n";
    }
    std::string manyAlarms = "ALARMS\r\n";
    // 51 alarms against a limit of 50: the last one brings up the box and the 50 before it stay.
    for (int i = 1; i <= 51; ++i) {
        manyAlarms += "ALARM A" + std::to_string(i) + "\r\nSCHEDULE Daily 9 0 am\r\n";
    }
    // Expected boxes in order, then what is left. A bad keyword skips the rest of its category and
    // reading goes on at the next CATEGORY line: in the BOGUS case A keeps button 1, loses the
    // block with the bad line and button 3, and B adds one, so 2 categories and 2 buttons. An
    // unnamed category ends the reading of categories, so the B after it is not read. Without a
    // BUTTONS section the count is 1, the "Untitled" one.
    struct Case {
        std::string name;
        std::string body;
        std::vector<std::string> captions;
        int categories;
        int buttons;
        int alarms;
        std::size_t favorites = 0;
    } cases[] = {
        {"too many categories", manyCategories, {"Too Many Categories"}, 30, 30, 0},
        {"unnamed category",
         "BUTTONS\r\nCATEGORY A\r\nBUTTON 1 /bin/sh\r\nend\r\nCATEGORY    \r\nCATEGORY B\r\n",
         {"Category Name Missing"},
         1,
         1,
         0},
        {"bad keyword in a category",
         "BUTTONS\r\nCATEGORY A\r\nBUTTON 1 /bin/sh\r\nend\r\nBUTTON 2 /bin/sh\r\nBOGUS "
         "1\r\nend\r\n"
         "BUTTON 3 /bin/sh\r\nend\r\nCATEGORY B\r\nBUTTON 1 /bin/sh\r\nend\r\nWHAT\r\n",
         {"Bad Keyword", "Bad Keyword"},
         2,
         2,
         0},
        // A category line in any letter case and indented is one; a word that
        // only begins with the keyword is none.
        {"category lines as written",
         "BUTTONS\r\n  category A\r\nBUTTON 1 /bin/sh\r\nend\r\nCATEGORYB\r\n\tCaTeGoRy "
         "C\r\nBUTTON 1 /bin/sh\r\nBUTTON 2 /bin/sh\r\nend\r\n",
         {"Bad Keyword"},
         2,
         2,
         0},
        // Menus belong to the favorites and categories to the buttons: each is
        // a bad keyword in the other section.
        {"menu lines in a category",
         "BUTTONS\r\nCATEGORY A\r\nBUTTON 1 /bin/sh\r\nend\r\nMENU Web\r\nBUTTON 2 "
         "/bin/sh\r\nend\r\nCATEGORY B\r\nBUTTON 1 /bin/sh\r\nend\r\nEND_MENU\r\n",
         {"Bad Keyword", "Bad Keyword"},
         2,
         2,
         0},
        {"category line among favorites",
         "FAVORITES\r\nITEM /bin/sh\r\nend\r\n\r\nITEM /bin/sh\r\nend\r\nCATEGORY "
         "A\r\nITEM /bin/sh\r\nend\r\nALARMS\r\nALARM one\r\nSCHEDULE Daily 9 0 am\r\n",
         {"Bad Keyword"},
         1,
         0,
         1,
         2},
        {"too many alarms", manyAlarms, {"Too Many Alarms"}, 1, 0, 50},
        {"alarm without schedule",
         "ALARMS\r\nALARM one\r\nSCHEDULE Daily 9 0 am\r\nALARM two\r\nSCHEDULE Hourly 9 0 am\r\n",
         {"Bad Alarm Data File"},
         1,
         0,
         1},
        {"alarm at the end",
         "ALARMS\r\nALARM one\r\nSCHEDULE Daily 9 0 am\r\nALARM two\r\n",
         {"Bad Alarm Data File"},
         1,
         0,
         1},
        {"empty line among alarms",
         "ALARMS\r\n\r\nALARM one\r\nSCHEDULE Daily 9 0 am\r\n",
         {"Bad Alarm Data File"},
         1,
         0,
         0},
    };
    for (const Case& c : cases) {
        Fixture f;
        load(f, header + c.body);
        EXPECT_EQ(f.captions(), c.captions) << c.name;
        for (const auto& shown : f.ui.shown) {
            EXPECT_EQ(shown.message.icon, MessageIcon::Stop) << c.name;
            EXPECT_TRUE(shown.modalFlagSet) << c.name;
        }
        EXPECT_EQ(f.state.model.categoryCount(), c.categories) << c.name;
        EXPECT_EQ(f.state.model.totalButtonCount(), c.buttons) << c.name;
        EXPECT_EQ(f.state.alarms.count(), c.alarms) << c.name;
        // A tree without favorites may have no root, which counts as no entries.
        const FavoritesMenu* root = f.state.favorites.root();
        EXPECT_EQ(root ? root->entries.size() : 0u, c.favorites) << c.name;
    }

    Fixture f;
    // The message counts the unnamed category itself: "A" is the first, so the one without a name
    // is 2.
    load(f, header + std::string("BUTTONS\r\nCATEGORY A\r\nCATEGORY \r\n"));
    ASSERT_EQ(f.ui.shown.size(), 1u);
    EXPECT_EQ(f.ui.shown[0].message.text,
              "Category 2 in \"" + f.dir.file("Test.cfg") + "\" is not named\r\n\r\n");
    Fixture g;
    load(g, header + manyCategories);
    EXPECT_EQ(g.ui.shown[0].message.text, "The maximum number of categories is 30");
}

TEST(ConfigurationFile, ReadsBlocksAsTheFormatSays) {
    Fixture f;
    const std::string folder = f.dir.makeFolder("tools");
    // Button numbers run from 1 to 100, so BUTTON 0, BUTTON 101 and BUTTON x leave nothing behind
    // and show no box. A block counts once its end line is reached: button 1 is cut off by BUTTON
    // 2 and button 6 by the next CATEGORY, so both are lost. Of the two blocks for button 4 the
    // later one wins.
    load(f, header + std::string("BUTTONS\r\n"
                                 "CATEGORY Main\r\n"
                                 "BUTTON 1 /bin/sh\r\nNAME lost: no end\r\n"
                                 "BUTTON 2 /bin/sh\r\nNAME Shell\r\nOPEN minimum\r\nFAVORITE 3\r\n"
                                 "SCHEDULE Weekly Someday 9 0 pm\r\nend\r\n"
                                 "\r\n"
                                 "BUTTON 3 /bin/sh\r\nOPEN normal\r\nICON 0 /bin/sh\r\n"
                                 "SCHEDULE Monthly -1 12 0 am\r\nend\r\n"
                                 "BUTTON 0 /bin/sh\r\nend\r\n"
                                 "BUTTON 101 /bin/sh\r\nend\r\n"
                                 "ITEM /bin/sh\r\nend\r\n"
                                 "BUTTON 4 /bin/sh\r\nNAME first\r\nend\r\n"
                                 "BUTTON 4 /bin/sh\r\nNAME second\r\nend\r\n"
                                 "BUTTON x " +
                                 folder +
                                 "\r\nend\r\n"
                                 "BUTTON 6 /bin/sh\r\nNAME cut by the next category\r\n"
                                 "CATEGORY main\r\n"
                                 "BUTTON 9 /bin/sh\r\nend\r\n"));
    EXPECT_TRUE(f.ui.shown.empty());
    LaunchModel& m = f.state.model;
    // The second name differs from the first in letter case alone, and the block is looked up by
    // name without regard to case. "main" therefore gets the three buttons of "Main", and its own
    // BUTTON 9 adds none: 3 + 3 = 6.
    ASSERT_EQ(m.categoryCount(), 2);
    EXPECT_EQ(m.totalButtonCount(), 6); // Main's three, read again for "main"
    EXPECT_EQ(m.buttonAt(0, 0), nullptr);
    ASSERT_NE(m.buttonAt(0, 1), nullptr);
    EXPECT_EQ(m.buttonAt(0, 1)->popupText(), "Shell");
    EXPECT_EQ(m.buttonAt(0, 1)->openMode(), 3);
    ASSERT_NE(m.buttonAt(0, 1)->schedule(), nullptr);
    // "Someday" is no weekday. The schedule is still kept, with 0 as the weekday and its time as
    // read.
    EXPECT_EQ(m.buttonAt(0, 1)->schedule()->weekday, 0);
    EXPECT_FALSE(m.buttonAt(0, 1)->schedule()->isAm);
    const LaunchSchedule* monthly = m.buttonAt(0, 2)->schedule();
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(monthly->kind, ScheduleKind::Monthly);
    EXPECT_EQ(monthly->dayOfMonth, -1);
    // 12 am is midnight, hour 0 of the day, so 12 must not be taken as noon.
    EXPECT_EQ(hour24(monthly->hour, monthly->isAm), 0);
    EXPECT_EQ(m.buttonAt(0, 2)->openMode(), 1);
    EXPECT_EQ(m.buttonAt(0, 3)->popupText(), "second");
    EXPECT_EQ(m.buttonAt(0, 5), nullptr);
    EXPECT_EQ(m.buttonAt(1, 1)->popupText(), "Shell");
}

TEST(ConfigurationFile, WhatIsReadIsWhatIsWrittenBack) {
    // Dates keep no white space the written line would lose.
    Fixture f;
    // A date ends at the first white space: "01/02/2025\t x" is read as "01/02/2025", and the tab
    // and the x are dropped.
    load(f, header + std::string("BUTTONS\r\nCATEGORY A\r\nBUTTON 1 /bin/sh\r\n"
                                 "CREATED 01/02/2025\t x\r\nUSAGE 3 11/30/2026\t x\r\nend\r\n"));
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->createdDate(), "01/02/2025");
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->lastLaunchDate(), "11/30/2026");

    // Favorites nest only so deep; what lies deeper joins the deepest menu.
    std::string deep = "FAVORITES\r\n";
    // 100 menus, each inside the one before. The MENU lines past the limit make no menus, but
    // their END_MENU lines still have to be counted off. If they were not, the item "top" would
    // end up inside some menu and not at the top level.
    for (int i = 0; i < 100; ++i) {
        deep += "MENU m" + std::to_string(i) + "\r\n";
    }
    deep += "ITEM /bin/sh\r\nNAME deepest\r\nend\r\n";
    for (int i = 0; i < 100; ++i) {
        deep += "END_MENU\r\n";
    }
    deep += "ITEM /bin/sh\r\nNAME top\r\nend\r\nEND_MENU\r\n";
    Fixture g;
    load(g, header + deep);
    const FavoritesMenu* menu = g.state.favorites.root();
    ASSERT_EQ(menu->entries.size(), 2u);
    EXPECT_EQ(menu->entries[1].item->popupText(), "top");
    // The root counts as level 1, so a depth of 32 is the root with 31 menus below it, m0 to m30.
    // Each menu on the way has the next one as its first entry.
    int depth = 1;
    while (!menu->entries.empty() && menu->entries[0].isSubmenu()) {
        menu = menu->entries[0].submenu();
        ++depth;
    }
    EXPECT_EQ(depth, 32);
    EXPECT_EQ(menu->level, 32);
    // The deepest menu holds the item and nothing else, so the MENU lines past the limit left no
    // empty entries in it.
    ASSERT_EQ(menu->entries.size(), 1u);
    EXPECT_EQ(menu->entries[0].item->popupText(), "deepest");
}

// The favorites section of a written file: up to the next section.
std::string favoritesSection(const std::string& file) {
    const std::size_t begin = file.find("FAVORITES\r\n");
    if (begin == std::string::npos) {
        return {};
    }
    std::size_t end = file.size();
    for (const char* next : {"ALARMS\r\n", "SOUNDS\r\n", "FILE_DIALOG_PARAMETERS\r\n"}) {
        // A section that is absent gives npos, the largest value, and min then leaves end as it
        // is. With none of the three present the result runs to the end of the file.
        end = std::min(end, file.find(next, begin));
    }
    return file.substr(begin, end - begin);
}

// The items of the tree that keep their texts in the file's bytes.
int packedItems(const FavoritesMenu& menu) {
    int count = 0;
    for (const FavoritesMenu::Entry& e : menu.entries) {
        // Asks the entry's item itself and does not go through its arrow, which reaches for a
        // button and can turn a packed item into one. Counting that way would change what is
        // counted.
        count += e.isSubmenu() ? packedItems(*e.submenu()) : (e.item.isPacked() ? 1 : 0);
    }
    return count;
}

// A load keeps its favorites' texts in the file's bytes: what the menus and
// the writer read leaves them there, an edit after the load makes that item a
// button of its own (written as edited, the others as they were read), and
// a second load reads its own file's bytes.
TEST(ConfigurationFile, FavoritesEditedAfterTheLoadAreWrittenAsEdited) {
    Fixture f;
    // Written exactly as the writer would write it, quotes around "  Gone  " included, so the
    // saved section can be compared with this text directly. It has five items: four entries at
    // the top level, one of them the menu, and two items inside that menu.
    const std::string favorites = "FAVORITES\r\n"
                                  "ITEM_URL https://example.org/1\r\nNAME One\r\nend\r\n"
                                  "MENU Sub\r\n"
                                  "ITEM /bin/sh\r\nNAME Shell\r\nPARAMETERS -c true\r\n"
                                  "OPEN Maximized\r\nend\r\n"
                                  "ITEM_URL https://example.org/3\r\nend\r\n"
                                  "END_MENU\r\n"
                                  "ITEM /no/such/file\r\nNAME \"  Gone  \"\r\nend\r\n"
                                  "ITEM_URL https://example.org/last\r\nNAME Last\r\nend\r\n"
                                  "END_MENU\r\n";
    const std::string first = header + std::string("BUTTONS\r\nCATEGORY Main\r\n") + favorites;
    load(f, first);
    FavoritesTree& tree = f.state.favorites;
    FavoritesMenu* root = tree.root();
    ASSERT_EQ(root->entries.size(), 4u);
    EXPECT_EQ(packedItems(*root), 5);

    const std::vector<MenuItem> menu = favoritesMenuItems(tree);
    ASSERT_EQ(menu.size(), 4u);
    EXPECT_EQ(menu[1].submenu[0].text, "Shell");
    // The quotes are gone and the blanks are kept. The entry is greyed because its file does not
    // exist; a web address has no file to look for and is not greyed.
    EXPECT_EQ(menu[2].text, "  Gone  ");
    EXPECT_TRUE(menu[2].greyed);
    EXPECT_FALSE(menu[3].greyed);
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    const std::string path = f.dir.file("Test.cfg");
    EXPECT_EQ(favoritesSection(test::readFile(path)), favorites);
    EXPECT_EQ(packedItems(*root), 5) << "the menu and the writer made no buttons";

    FavoritesMenu* sub = root->entries[1].submenu();
    // Changing an item through its arrow makes it a button of its own. The second entry of the
    // submenu is changed before its first is removed; after the removal it would be at index 0.
    root->entries[2].item->setPopupText("Renamed");
    sub->entries[1].item->setUrlTarget("https://example.org/three");
    tree.removeEntry(sub, 0, true);
    // Looking an item up by its command number hands out a button, so this item is unpacked
    // without being changed, and has to be written just as it was read.
    LaunchButton* last = tree.findItemByCommand(root->entries[3].item.favoritesItemNumber());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->target(), "https://example.org/last");
    tree.insertItem(LaunchButton::createFavoritesItem(f.services, "New", "/bin/sh", 1), sub, 0);
    // Of the five packed items Shell was removed and Gone, the third address and Last became
    // buttons. "New" was a button from the start, so "One" is the one left.
    EXPECT_EQ(packedItems(*root), 1);
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(favoritesSection(test::readFile(path)),
              "FAVORITES\r\n"
              "ITEM_URL https://example.org/1\r\nNAME One\r\nend\r\n"
              "MENU Sub\r\n"
              "ITEM /bin/sh\r\nNAME New\r\nend\r\n"
              "ITEM_URL https://example.org/three\r\nend\r\n"
              "END_MENU\r\n"
              "ITEM /no/such/file\r\nNAME Renamed\r\nend\r\n"
              "ITEM_URL https://example.org/last\r\nNAME Last\r\nend\r\n"
              "END_MENU\r\n");

    // Another file, then the first again: each load's items read its own.
    const std::string other = header + std::string("FAVORITES\r\nITEM_URL https://example.org/b\r\n"
                                                   "NAME B\r\nend\r\nEND_MENU\r\n");
    // Each load replaces the menus, so from here on tree.root() is asked anew and the earlier root
    // and sub are not used.
    load(f, other);
    ASSERT_EQ(tree.root()->entries.size(), 1u);
    EXPECT_EQ(tree.root()->entries[0].item.popupText(), "B");
    EXPECT_EQ(packedItems(*tree.root()), 1);
    load(f, first);
    EXPECT_EQ(packedItems(*tree.root()), 5);
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(favoritesSection(test::readFile(path)), favorites);
}

// Of a file that is mostly buttons the tree keeps the favorites' lines alone,
// and its items find their texts there.
TEST(ConfigurationFile, OfAFileMostlyButtonsOnlyTheFavoritesAreKept) {
    Fixture f;
    std::string buttons = "BUTTONS\r\nCATEGORY Main\r\n";
    // A hundred buttons make the favorites a small part of the file, which is what decides whether
    // the tree keeps their lines alone or the whole file.
    for (int slot = 1; slot <= 100; ++slot) {
        buttons += "BUTTON " + std::to_string(slot) + " /bin/sh\r\nNAME Button number " +
                   std::to_string(slot) + " of the main category\r\nend\r\n";
    }
    const std::string favorites = "FAVORITES\r\n"
                                  "ITEM /bin/sh\r\nNAME Shell\r\nPARAMETERS -c true\r\nend\r\n"
                                  "ITEM_URL https://example.org/\r\nNAME \"Site \"\r\nend\r\n"
                                  "END_MENU\r\n";
    load(f, header + buttons + favorites + "SOUNDS\r\nAdd\r\n\r\n");
    const FavoritesTree& tree = f.state.favorites;
    // The kept bytes start after the line "FAVORITES\r\n", which is 11 bytes long, and reach
    // through the closing END_MENU.
    EXPECT_EQ(tree.keptByteCount(), favorites.size() - std::string("FAVORITES\r\n").size());
    EXPECT_EQ(packedItems(*tree.root()), 2);
    // With the dot the text is found in the kept bytes; with the arrow, two lines below, it is
    // read from a button. Both have to find the right place although the file's beginning was not
    // kept.
    EXPECT_EQ(tree.root()->entries[0].item.target(), "/bin/sh");
    EXPECT_EQ(tree.root()->entries[1].item.popupText(), "Site ");
    EXPECT_EQ(tree.root()->entries[0].item->parameters(), "-c true");
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(favoritesSection(test::readFile(f.dir.file("Test.cfg"))), favorites);

    // A file of favorites is kept whole.
    load(f, header + favorites);
    // Here the favorites make up nearly all of the file, so its header lines stay in the kept
    // bytes too.
    EXPECT_EQ(f.state.favorites.keptByteCount(), std::string(header).size() + favorites.size());
}

// A passed one-time launch goes with the load; a passed one-time alarm stays
// to be raised late.
TEST(ConfigurationFile, DropsPastOneTimeLaunchesAndKeepsPastOneTimeAlarms) {
    Fixture f;
    // It is 2:00:30 pm. A launch set for 2:00 pm has passed, although its minute is still running,
    // and is dropped; one set for 2:01 pm is still to come and stays.
    f.clock.time = {2026, 6, 15, 14, 0, 30};
    load(f,
         header + std::string("BUTTONS\r\nCATEGORY A\r\n"
                              "BUTTON 1 /bin/sh\r\nSCHEDULE One_Time 6 15 2026 2 0 pm\r\nend\r\n"
                              "BUTTON 2 /bin/sh\r\nSCHEDULE One_Time 6 15 2026 2 1 pm\r\nend\r\n"
                              "ALARMS\r\nALARM yesterday\r\nSCHEDULE One_Time 6 14 2026 3 0 pm\r\n"
                              "ALARM tomorrow\r\nSCHEDULE One_Time 6 16 2026 3 0 pm\r\n"));
    EXPECT_EQ(f.state.model.buttonAt(0, 0)->schedule(), nullptr);
    EXPECT_NE(f.state.model.buttonAt(0, 1)->schedule(), nullptr);
    ASSERT_EQ(f.state.alarms.count(), 2);
    EXPECT_EQ(f.state.alarms.at(0)->message, "yesterday");
    EXPECT_EQ(f.state.alarms.at(0)->day, 14);
    EXPECT_EQ(f.state.alarms.at(1)->message, "tomorrow");
    // Dropping a launch makes the state differ from the file, so the load leaves it modified.
    EXPECT_TRUE(f.state.pastEntriesDropped);
    EXPECT_TRUE(f.state.model.modified());

    // Nothing but a kept alarm: nothing was dropped.
    load(f, header + std::string("ALARMS\r\nALARM gone by\r\n"
                                 "SCHEDULE One_Time 6 15 2026 2 0 pm\r\n"));
    ASSERT_EQ(f.state.alarms.count(), 1);
    EXPECT_FALSE(f.state.pastEntriesDropped);
    EXPECT_FALSE(f.state.model.modified());
}

TEST(ConfigurationFile, ReadsFavoritesSoundsAndDialogPlaces) {
    Fixture f;
    const std::string tone = f.dir.write("tone.wav", "RIFF");
    f.dir.write("Tarvo_Pop.wav", "RIFF");
    // TEXT, ICON and SCHEDULE lines in an item's block are read past. One of the three END_MENU
    // lines closes "Sites"; the surplus ones do no harm, and the item that follows them still
    // joins the top level, as its fourth entry.
    load(f, header +
                std::string("FAVORITES\r\n"
                            "ITEM /bin/sh\r\nNAME Shell\r\nTEXT ignored\r\nICON 1 /x.ico\r\n"
                            "SCHEDULE Daily 1 0 am\r\nOPEN Maximize\r\nend\r\n"
                            "ITEM /no/such/file\r\nNAME gone\r\nend\r\n"
                            "MENU Sites\r\nITEM_URL http://gone.example/\r\nNAME Web\r\nend\r\n"
                            "END_MENU\r\nEND_MENU\r\nEND_MENU\r\n"
                            "ITEM C:\r\nNAME Drive\r\nend\r\n"
                            "SOUNDS\r\nNo Such Action\r\ntone.wav\r\nAdd\r\ntone.wav\r\n"
                            "Delete\r\n\r\nPop\r\n/no/such.wav\r\n\r\nHigh Beep\r\ntone.wav\r\n"
                            "FILE_DIALOG_PARAMETERS\r\nButtonApp 2 /srv/apps\r\nIcons 3 DEFAULT\r\n"
                            "PropsSound x /a b\r\nAnything 2 Default\r\n"));
    EXPECT_TRUE(f.ui.shown.empty());
    const FavoritesMenu* root = f.state.favorites.root();
    ASSERT_NE(root, nullptr);
    // The item whose file is missing is kept (the menu shows it greyed).
    ASSERT_EQ(root->entries.size(), 4u);
    const LaunchButton& shell = *root->entries[0].item;
    EXPECT_EQ(shell.popupText(), "Shell");
    EXPECT_EQ(shell.buttonText(), "");
    EXPECT_EQ(shell.schedule(), nullptr);
    EXPECT_EQ(shell.openMode(), 2);
    // The first item of the tree has the number 34000, by which its menu command finds it again.
    EXPECT_EQ(shell.favoritesItemNumber(), 34000);
    EXPECT_EQ(root->entries[1].item->popupText(), "gone");
    EXPECT_EQ(root->entries[1].item->target(), "/no/such/file");
    ASSERT_TRUE(root->entries[2].isSubmenu());
    EXPECT_EQ(root->entries[2].submenu()->name, "Sites");
    EXPECT_TRUE(root->entries[2].submenu()->entries[0].item->isUrl());
    EXPECT_EQ(root->entries[3].item->popupText(), "Drive");

    const ActionSoundTable& sounds = f.state.sounds;
    EXPECT_EQ(sounds.row(sounds.find("Add")).currentFile, tone);
    EXPECT_EQ(sounds.row(sounds.find("Delete")).currentFile, "");
    // The file named for "Pop" does not exist, so the action keeps its default sound. An empty
    // line given for "Delete" means silence, and an action name that is not known is passed over
    // together with its file line.
    EXPECT_EQ(sounds.row(sounds.find("Pop")).currentFile, f.dir.file("Tarvo_Pop.wav"));
    // The empty line ended the section.
    EXPECT_EQ(sounds.row(sounds.find("High Beep")).currentFile, f.dir.file("Tarvo_Beep_High.wav"));

    // The lines are taken in order and not by name: "Anything" fills the fourth place. "default"
    // in any letter case gives an empty folder, a number that cannot be read gives 0, and a folder
    // may hold blanks.
    const FileDialogMemory& d = f.state.fileDialogs;
    EXPECT_EQ(d.place(0), (FileDialogPlace{2, "/srv/apps"}));
    EXPECT_EQ(d.place(1), (FileDialogPlace{3, ""}));
    EXPECT_EQ(d.place(2), (FileDialogPlace{0, "/a b"}));
    EXPECT_EQ(d.place(3), (FileDialogPlace{2, ""}));
}

TEST(ConfigurationFile, LineFeedAndCrLfFilesReadAlike) {
    const std::string lf = "TARVO CONFIGURATION FILE v8.0\n01/01/2020  00:00:00\nSETTINGS\n"
                           "ButtonWidth 70\nCategoryOnEntry Two\nBUTTONS\nCATEGORY One\n"
                           "BUTTON 3 /bin/sh\nNAME Shell\nend\nCATEGORY Two\n";
    std::string crlf;
    // The second text is made from the first, so the two differ in their line ends and in nothing
    // else.
    for (char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    Fixture a;
    Fixture b;
    EXPECT_EQ(load(a, lf), 8);
    EXPECT_EQ(load(b, crlf), 8);
    for (Fixture* f : {&a, &b}) {
        EXPECT_EQ(f->state.settings.ButtonWidth, 70);
        EXPECT_EQ(f->state.model.currentCategoryIndex(), 1);
        EXPECT_EQ(f->state.model.buttonAt(0, 2)->popupText(), "Shell");
    }
    // Beyond the few values checked above, the whole states must come out the same when they are
    // written.
    EXPECT_EQ(withoutTimeStamp(serializeConfiguration(a.state, a.clock.now())),
              withoutTimeStamp(serializeConfiguration(b.state, b.clock.now())));
}

// What a load made of each button, as far as the files it names decide:
// its kind, name, icon file, sound and working folder.
std::string filesAsRead(const AppState& state) {
    std::string out;
    for (int c = 0; c < state.model.categoryCount(); ++c) {
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            if (const LaunchButton* b = state.model.buttonAt(c, slot)) {
                // One line for each filled slot, with blanks around the kind and brackets around
                // the texts, so an empty text is still seen. The kind is searched for with its
                // blanks, such as " exe ", to keep it from matching inside a path.
                out += std::to_string(c) + "/" + std::to_string(slot) + " " + b->kind() + " [" +
                       b->popupText() + "] [" + b->iconFile() + "] [" + b->soundFile() + "] [" +
                       b->directory() + "]\n";
            }
        }
    }
    return out;
}

// The files of the categories not shown first are asked about on other
// threads; what the load makes of them is what asking in turn makes, for
// every kind of thing a path may lead to.
TEST(ConfigurationFile, AskingAheadOnThreadsReadsTheFilesAsAskingInTurn) {
    Fixture f;
    const std::string folder = f.dir.makeFolder("tools");
    const std::string program = f.dir.write(test::programName("tools/run"), "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    const std::string document = f.dir.write("notes.txt", "notes");
    const std::string entry = f.dir.write("app.desktop", "[Desktop Entry]\nType=Application\n");
    const std::string icon = f.dir.write("pictures.ico", "");
    const std::string sound = f.dir.write("ding.wav", "");
    const std::string missing = f.dir.file("gone");
    // The four link paths are listed even where links cannot be made; there they are further cases
    // of a path that leads to nothing.
    const std::string toProgram = f.dir.file("run-link");
    const std::string toFolder = f.dir.file("tools-link");
    const std::string dangling = f.dir.file("dangling-link");
    const std::string toSound = f.dir.file("ding-link.wav");
    if (test::symbolicLinksWork) {
        fs::create_symlink(program, toProgram);
        fs::create_symlink(folder, toFolder);
        fs::create_symlink(missing, dangling);
        fs::create_symlink(sound, toSound);
    }
    const std::vector<std::string> targets = {folder,  program,   document,    entry,
                                              missing, toProgram, toFolder,    dangling,
                                              "/",     "C:",      f.dir.path()};
    const std::vector<std::string> icons = {"", icon, f.dir.file("none.ico"), program};
    const std::vector<std::string> sounds = {"", sound, toSound, f.dir.file("none.wav"), document};
    const std::vector<std::string> folders = {"", folder, toFolder, missing, dangling};

    std::string text = std::string(header) + "SETTINGS\r\nCategoryOnEntry C3\r\nBUTTONS\r\n";
    int n = 0;
    for (int category = 1; category <= 6; ++category) {
        text += "CATEGORY C" + std::to_string(category) + "\r\n";
        // The category shown first names few of the files: the others are
        // known from asking ahead.
        for (int slot = 1; slot <= (category == 3 ? 2 : 12); ++slot, ++n) {
            const auto pick = [n](const std::vector<std::string>& from, int by) {
                // Walks each list at its own pace. n / 7 shifts the choice every seven buttons so
                // other combinations meet, and the sounds depend on it: 5 sounds in steps of 5
                // would stay at index 0. For n = 8 the target index is (8 + 1) % 11 = 9, the icon
                // index (24 + 1) % 4 = 1 and the sound index (40 + 1) % 5 = 1.
                return from[static_cast<std::size_t>(n * by + n / 7) % from.size()];
            };
            text += "BUTTON " + std::to_string(slot) + " " + pick(targets, 1) + "\r\n";
            // Every fifth slot gets a NAME line. The others go without one, so what the load makes
            // of a missing name is compared as well.
            if (slot % 5 == 0) {
                text += "NAME Named " + std::to_string(n) + "\r\n";
            }
            text += "ICON 0 " + pick(icons, 3) + "\r\nSOUND " + pick(sounds, 5) + "\r\nDIRECTORY " +
                    pick(folders, 2) + "\r\nend\r\n";
        }
    }
    // Goes into the last category, C6, whose slots 1 to 12 are taken.
    text += "BUTTON_URL 13 https://example.org/\r\nend\r\nFAVORITES\r\nMENU Tools\r\n";
    for (const std::string& target : targets) {
        text +=
            "ITEM " + target + "\r\nSOUND " + sound + "\r\nDIRECTORY " + toFolder + "\r\nend\r\n";
    }
    text += "END_MENU\r\nSOUNDS\r\n";
    const std::string path = f.dir.write("Test.cfg", text);

    // The reference: 0 threads, so each file is asked about when its line is read. Later runs are
    // compared with what this one found and with what it would write.
    AppState inTurn(f.dir.path());
    ASSERT_EQ(loadConfiguration(inTurn, f.services, path, true, 0), 9);
    ASSERT_EQ(inTurn.model.categoryCount(), 6);
    const std::string buttons = filesAsRead(inTurn);
    const std::string written = serializeConfiguration(inTurn, f.clock.now());
    // The cases are there: each kind, and the items of missing targets kept.
    for (const char* kind : {" folder ", " exe ", " document ", " drive "}) {
        // Guards the comparison below: if the text had stopped yielding these kinds, all runs
        // could agree on too little.
        EXPECT_NE(buttons.find(kind), std::string::npos) << kind;
    }
    // An item keeps the path of the link it was given, not the path the link leads to, and is kept
    // even when the link leads nowhere.
    EXPECT_NE(written.find("ITEM " + toProgram), std::string::npos);
    EXPECT_NE(written.find("ITEM " + dangling), std::string::npos);

    // The first category takes a while to show, as a paint does: by then
    // the threads have asked about everything.
    struct SlowShow final : ViewEvents {
        void showCurrentCategory() override {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    } slowShow;
    // From a single helper to 16, more than there are categories. The result must not depend on
    // how many threads there are or which one comes first.
    for (unsigned threads : {1U, 2U, 4U, 16U}) {
        AppState ahead(f.dir.path());
        // Has to be set before the load, as the first category is shown while the load is still
        // running.
        ahead.model.setViewEvents(&slowShow);
        EXPECT_EQ(loadConfiguration(ahead, f.services, path, true, threads), 9);
        ahead.model.setViewEvents(nullptr);
        EXPECT_EQ(filesAsRead(ahead), buttons) << threads << " threads";
        EXPECT_EQ(serializeConfiguration(ahead, f.clock.now()), written) << threads << " threads";
    }
    EXPECT_TRUE(f.ui.shown.empty());
}

TEST(ConfigurationFile, WithoutSettingsEverySettingIsDefault) {
    Fixture f;
    // Starts from values that are not the defaults. On a fresh state a load that left the settings
    // alone would pass unnoticed.
    f.state.settings.ButtonWidth = 99;
    f.state.settings.CategoryOnEntry = "Nowhere";
    load(f, header + std::string("BUTTONS\r\nCATEGORY Only\r\n"));
    EXPECT_EQ(f.state.settings, AppSettings{});
    EXPECT_EQ(f.state.model.currentCategoryIndex(), 0);
}

TEST(ConfigurationFile, SavingIsRefusedWhileBusy) {
    Fixture f;
    f.state.currentConfigurationName = "Busy";
    f.state.model.newCategory(-1, "A");
    f.state.model.setModified(true);
    // Sets one flag at a time, so each has to stop the save by itself. A refused save writes no
    // file and leaves the modified mark, both checked after the loop.
    for (bool AppState::*flag : {&AppState::loadingConfiguration, &AppState::savingConfiguration,
                                 &AppState::closingMainWindow}) {
        f.state.*flag = true;
        EXPECT_FALSE(writeConfiguration(f.state, f.services));
        f.state.*flag = false;
    }
    EXPECT_FALSE(fs::exists(f.dir.file("Busy.cfg")));
    EXPECT_TRUE(f.state.model.modified());

    f.state.settings.AutoHide = false;
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_FALSE(f.state.model.modified());
    // A successful save copies AutoHide into savedAutoHide, so that field says what the file
    // holds.
    EXPECT_FALSE(f.state.savedAutoHide);

    // A folder that cannot hold the file: the save fails and says so.
    f.state.programFolder = f.dir.file("no/such/folder");
    f.state.model.setModified(true);
    EXPECT_FALSE(writeConfiguration(f.state, f.services));
    EXPECT_TRUE(f.state.model.modified());
}

// Each failed save says which file and why, and leaves the old file and the
// configuration's modified mark.
TEST(ConfigurationFile, AFailedSaveSaysWhichFileAndWhy) {
    // Each row stops the save for a different reason. 300 letters and ".cfg" make a name of 304
    // characters, more than the 255 that common file systems take for one name.
    struct Case {
        const char* name;
        std::string file;   // in the program folder
        std::string folder; // made there first, when not empty
        std::errc reason;
    } cases[] = {
        {"a folder in the way", "Test.cfg", "Test.cfg", std::errc::is_a_directory},
        {"a name the file system refuses", std::string(300, 'n') + ".cfg", "",
         std::errc::filename_too_long},
        {"a folder that is gone", "gone/Test.cfg", "", std::errc::no_such_file_or_directory},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.state.model.newCategory(-1, "A");
        f.state.model.setModified(true);
        if (!c.folder.empty()) {
            f.dir.makeFolder(c.folder);
        }
        const std::string path = f.dir.file(c.file);
        // Takes the path as given, which lets a row use a name or a folder that no configuration
        // name would lead to.
        EXPECT_FALSE(writeConfigurationFile(f.state, f.services, path)) << c.name;
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Failed"}) << c.name;
        EXPECT_EQ(f.ui.shown[0].message.text, saveFailedText(path, c.reason)) << c.name;
        EXPECT_EQ(f.ui.shown[0].message.icon, MessageIcon::Stop) << c.name;
        EXPECT_TRUE(f.ui.shown[0].modalFlagSet) << c.name;
        EXPECT_TRUE(f.state.model.modified()) << c.name;
        // Has to be reset after a failure as well. A flag left on would make every later save be
        // refused as busy.
        EXPECT_FALSE(f.state.savingConfiguration) << c.name;
        EXPECT_EQ(fs::is_directory(f.dir.file("Test.cfg")), !c.folder.empty()) << c.name;
    }
}

// A configuration that is a link to a file elsewhere is saved there, and
// the link stays.
TEST(ConfigurationFile, ALinkedConfigurationIsSavedThroughItsLink) {
    if (!test::symbolicLinksWork) {
        GTEST_SKIP() << test::noLinksHere;
    }
    Fixture f;
    const std::string real =
        f.dir.write("real/Linked.cfg",
                    header + std::string("BUTTONS\r\nCATEGORY Old\r\nBUTTON 1 /bin/sh\r\nend\r\n"));
    const std::string path = f.dir.file("Linked.cfg");
    // The target is relative, so it is resolved from the folder the link lies in.
    fs::create_symlink("real/Linked.cfg", path);
    f.state.currentConfigurationName = "Linked";
    loadConfiguration(f.state, f.services, path);
    ASSERT_EQ(f.state.model.categoryCount(), 1);
    f.state.model.newCategory(-1, "New");
    f.state.model.setModified(true);

    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_TRUE(f.ui.shown.empty());
    // Putting the new file in the place of path itself would replace the link by an ordinary file
    // and leave the linked one old. The listings below show that both folders hold what they held
    // before and no temporary file.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), "real/Linked.cfg");
    EXPECT_EQ(fileNames(f.dir.path()), (std::vector<std::string>{"Linked.cfg", "real"}));
    EXPECT_EQ(fileNames(f.dir.file("real")), std::vector<std::string>{"Linked.cfg"});
    EXPECT_NE(test::readFile(real).find("CATEGORY New"), std::string::npos);

    // A second state reads through the link, and finds the old category and the new one.
    Fixture again;
    again.state.currentConfigurationName = "Linked";
    loadConfiguration(again.state, again.services, path);
    EXPECT_EQ(again.state.model.categoryCount(), 2);
}

TEST(ConfigurationFile, AValueTheFileCannotHoldIsNeverWritten) {
    // The format is one value to a line, so a line feed inside a value would start a line of its
    // own: the first row's popup text would read back as a button 9. owner, field and character
    // are the parts of the message. Where an owner's name holds such a character itself, it is
    // shown as an escape like \x1A. "Sec\r\nond" is reported for the carriage return, which comes
    // first.
    struct Case {
        const char* owner;
        const char* field;
        const char* character;
        std::function<void(AppState&)> spoil;
    } cases[] = {
        {"button 1 in category \"First\"", "popup text", "a line feed",
         [](AppState& s) { s.model.buttonAt(0, 0)->setPopupText("Inj\nBUTTON 9 /usr/bin/id"); }},
        {"button 1 in category \"First\"", "button text", "a carriage return",
         [](AppState& s) { s.model.buttonAt(0, 0)->setButtonText("Run\r"); }},
        {"button 1 in category \"First\"", "parameters", "a Ctrl-Z",
         [](AppState& s) { s.model.buttonAt(0, 0)->setParameters("-i\x1a FOO=bar"); }},
        {"button 100 in category \"First\"", "target", "a Ctrl-Z",
         [](AppState& s) { s.model.buttonAt(0, 99)->setTarget("/tmp/ctrl\x1az.txt"); }},
        {"category 2", "name", "a line feed",
         [](AppState& s) { s.model.category(1)->name = "Sec\nond"; }},
        {"alarm 2", "message", "the control character 0x01",
         [](AppState& s) { s.alarms.at(1)->message = "Wake\x01up"; }},
        {"favorites menu \"Web\\x1A\"", "name", "a Ctrl-Z",
         [](AppState& s) { s.favorites.root()->entries[1].submenu()->name = "Web\x1a"; }},
        {"favorites item \"Shell\\x0A\"", "popup text", "a line feed",
         [](AppState& s) { s.favorites.root()->entries[0].item->setPopupText("Shell\n"); }},
        {"the file box \"ButtonApp\"", "folder", "a line feed",
         [](AppState& s) { s.fileDialogs.place(0).folder = "/srv/a\nBUTTON 9 /usr/bin/id"; }},
        {"the settings", "CategoryOnEntry", "a carriage return",
         [](AppState& s) { s.settings.CategoryOnEntry = "Sec\r\nond"; }},
    };
    for (const Case& c : cases) {
        Fixture f;
        fillEverything(f);
        f.state.currentConfigurationName = "Test";
        // This save has to succeed. It makes the old file, and it shows that the spoiled value is
        // what stops the next one.
        ASSERT_TRUE(writeConfiguration(f.state, f.services)) << c.owner;
        const std::string path = f.dir.file("Test.cfg");
        const std::string old = test::readFile(path);

        c.spoil(f.state);
        // Several rows write a field directly, which does not mark the model by itself.
        f.state.model.markModified();
        EXPECT_FALSE(writeConfiguration(f.state, f.services)) << c.owner;
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Save Failed"}) << c.owner;
        const Message& told = f.ui.shown[0].message;
        EXPECT_EQ(told.icon, MessageIcon::Stop) << c.owner;
        EXPECT_EQ(told.text, "Unable to save the configuration file " + path + ": the " + c.field +
                                 " of " + c.owner + " holds " + c.character +
                                 ", which a configuration file cannot hold. The file is left "
                                 "as it was; change the " +
                                 c.field + " and save again.")
            << c.owner;
        EXPECT_EQ(test::readFile(path), old) << c.owner;
        EXPECT_EQ(fileNames(f.dir.path()),
                  (std::vector<std::string>{"Other_Pop.wav", "Tarvo_Pop.wav", "Test.cfg", "docs",
                                            "icons", "sounds"}))
            << c.owner;
        EXPECT_TRUE(f.state.model.modified()) << c.owner;
        EXPECT_FALSE(f.state.savingConfiguration) << c.owner;
        // The same refusal reaches callers in two ways: the form with an UnwritableValue returns
        // nothing usable, and the form without one throws.
        UnwritableValue refused;
        EXPECT_FALSE(serializeConfiguration(f.state, f.clock.now(), refused)) << c.owner;
        EXPECT_THROW(serializeConfiguration(f.state, f.clock.now()), std::invalid_argument)
            << c.owner;
    }
}

// A tab is a character like any other in a value, and reads back as it was.
TEST(ConfigurationFile, ATabInAValueIsWrittenAndReadBack) {
    Fixture f;
    f.state.model.newCategory(-1, "Tab\there");
    LaunchButton* b = f.state.model.newButtonInSlot(f.services, 0, 0, "a\tb", "/bin/sh", {}, 0, 1);
    // Tabs at both ends count as white space there, so this text needs the writer's quotes. The
    // tabs in the middle of the two names do not.
    b->setParameters("\t-c true\t");
    f.state.currentConfigurationName = "Test";
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    Fixture g;
    g.state.currentConfigurationName = "Test";
    EXPECT_EQ(loadConfiguration(g.state, g.services, f.dir.file("Test.cfg")), 9);
    EXPECT_EQ(g.state.model.category(0)->name, "Tab\there");
    EXPECT_EQ(g.state.model.buttonAt(0, 0)->popupText(), "a\tb");
    EXPECT_EQ(g.state.model.buttonAt(0, 0)->parameters(), "\t-c true\t");
    EXPECT_TRUE(g.ui.shown.empty());
}

// Earlier versions took a Ctrl-Z for the end of the file. One at the very
// end, as editors of the time put there, ends it silently; one with lines
// after it is told, and the lines after it are read.
TEST(ConfigurationFile, ACtrlZBeforeTheEndIsToldAndReadPast) {
    // The literals are split after \x1a because the letters that follow, e and B, are hexadecimal
    // digits and would be taken into the escape. The first Ctrl-Z stands in the sixth line:
    // header, date, BUTTONS, CATEGORY, BUTTON, NAME.
    const std::string lines = std::string(header) +
                              "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 /bin/sh\r\nNAME Sh\x1a"
                              "ell\r\n"
                              "end\r\nCATEGORY Two\r\n\x1a"
                              "BUTTON 2 /bin/true\r\nend\r\nALARMS\r\nALARM Wake\r\n"
                              "SCHEDULE Daily 7 0 am\r\n";
    {
        Fixture f;
        EXPECT_EQ(load(f, lines), 9);
        // One box for the two of them, and it names the line of the first.
        ASSERT_EQ(f.captions(), std::vector<std::string>{"Ctrl-Z in Configuration File"});
        EXPECT_EQ(f.ui.shown[0].message.text,
                  "The configuration file\r\n\r\n" + f.dir.file("Test.cfg") +
                      "\r\n\r\nholds a Ctrl-Z on line 6, which earlier versions took for the end "
                      "of the file. It has been left out, and the rest of the file read.");
        // The character is taken out and the two halves join: "Sh" and "ell" give "Shell". The one
        // before BUTTON 2 goes the same way, so that line is still recognised.
        EXPECT_EQ(f.state.model.buttonAt(0, 0)->popupText(), "Shell");
        ASSERT_EQ(f.state.model.categoryCount(), 2);
        ASSERT_TRUE(f.state.model.buttonAt(1, 1));
        EXPECT_EQ(f.state.model.buttonAt(1, 1)->target(), "/bin/true");
        EXPECT_EQ(f.state.alarms.count(), 1);
        // Told, so the file as it was is kept before the first save over it.
        EXPECT_EQ(f.state.damagedFile, f.dir.file("Test.cfg"));
    }
    // One or more of them with nothing but white space around and after count as the end of the
    // file. No box is shown and nothing is marked for keeping, so the next save makes no copy.
    for (const std::string end : {"\x1a", "\x1a\x1a\x1a", "\x1a\r\n", "\r\n\x1a\x1a \t\r\n"}) {
        Fixture f;
        EXPECT_EQ(load(f, std::string(header) +
                              "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 /bin/sh\r\n"
                              "end\r\n" +
                              end),
                  9);
        EXPECT_TRUE(f.ui.shown.empty());
        EXPECT_TRUE(f.state.damagedFile.empty());
        EXPECT_EQ(f.state.model.buttonAt(0, 0)->target(), "/bin/sh");
    }
}

// A configuration far larger than the room the save has.
void fillBig(Fixture& f) {
    f.state.currentConfigurationName = "Big";
    f.state.model.newCategory(-1, "Many");
    // 100 buttons with 200 characters of parameters each make more than 20000 bytes. That is above
    // both the 4096-byte limit and the 16 KiB disk of the tests that use it.
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        LaunchButton* b =
            f.state.model.newButtonInSlot(f.services, 0, slot, "", "/bin/sh", {}, 0, 1);
        b->setParameters(std::string(200, 'p'));
    }
}

// Saves over an old Big.cfg of the program folder and tells what came of
// it: the result, the boxes, the modified mark, the old file, the folder.
std::string saveOverOld(Fixture& f, const std::function<void(const std::string&)>& before = {}) {
    // Works in the state's program folder and not in the fixture's, as one test points the state
    // at a disk of its own.
    const std::string folder = f.state.programFolder;
    const std::string path = folder + "/Big.cfg";
    const std::string old = "TARVO CONFIGURATION FILE v9.0\r\nold\r\n";
    // Binary mode keeps the CR LF pairs as they are on Windows, so the comparison further down is
    // byte for byte.
    std::ofstream(path, std::ios::binary) << old;
    // Runs when the old file exists and the save has not begun, the moment at which a test can
    // take hold of the file.
    if (before) {
        before(path);
    }
    f.state.model.setModified(true);
    // All findings go into one string, because the caller may be a child process that can hand
    // back nothing else.
    std::string result = writeConfiguration(f.state, f.services) ? "written" : "refused";
    for (const test::FakeUi::Shown& s : f.ui.shown) {
        result += "|" + s.message.caption + "|" + s.message.text;
    }
    result += f.state.model.modified() ? "|modified" : "|unmodified";
    result += test::readFile(path) == old ? "|old file kept" : "|old file changed";
    for (const std::string& name : fileNames(folder)) {
        result += "|" + name;
    }
    return result;
}

std::string failedOnFullDisk(const std::string& path, std::errc reason) {
    return "refused|Save Failed|" + saveFailedText(path, reason) +
           "|modified|old file kept|Big.cfg";
}

TEST(ConfigurationFile, AWriteThatFailsHalfWayLeavesTheOldFile) {
    Fixture f;
    fillBig(f);
#if defined(_WIN32)
    // No file-size limit there: another program holds the file open and
    // shares no deletion, so the new file is written and cannot take its place.
    HANDLE held = INVALID_HANDLE_VALUE;
    const std::string result = saveOverOld(f, [&held](const std::string& path) {
        // Reading is shared and deletion is not. The save can still read the old file, but cannot
        // put the new one in its place while this handle is open.
        held = ::CreateFileW(files::toPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    });
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ::CloseHandle(held);
    EXPECT_EQ(result, failedOnFullDisk(f.dir.file("Big.cfg"), std::errc::permission_denied));
#else
    // The child may write no more than 4 KiB, far less than the file.
    const std::string result = inChild([&] {
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with an error instead, and that error is what the save has to
        // report.
        std::signal(SIGXFSZ, SIG_IGN);
        // Both the soft and the hard limit are lowered, and an ordinary process cannot raise the
        // hard one again, so this must not happen in the process that runs the other tests. The
        // short old file still fits below it.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        return saveOverOld(f);
    });
    EXPECT_EQ(result, failedOnFullDisk(f.dir.file("Big.cfg"), std::errc::file_too_large));
#endif
}

TEST(ConfigurationFile, AFullDiskIsTold) {
    Fixture f;
    fillBig(f);
    const std::string disk = f.dir.makeFolder("disk");
    f.state.programFolder = disk;
#if defined(_WIN32)
    GTEST_SKIP() << "no small disk can be mounted here (Windows has no mount namespaces)";
#else
    // A small disk of its own, in a mount namespace that ends with the child.
    const std::string result = inChild([&]() -> std::string {
        // The child gets its own view of the mounts, then makes it private all the way down so
        // that the new mount does not spread back, and puts a 16 KiB memory disk on the folder.
        // Each step needs rights the test may not have, and a failure of one leads to a skip, not
        // a failed test.
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tarvo-test", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
            return "no mount";
        }
        return saveOverOld(f);
    });
    if (result == "no mount") {
        GTEST_SKIP() << "no small disk can be mounted here";
    }
    // The disk was empty when it was mounted, so the listing holds Big.cfg alone, as in the test
    // with the file-size limit.
    EXPECT_EQ(result, failedOnFullDisk(disk + "/Big.cfg", std::errc::no_space_on_device));
#endif
}

TEST(ConfigurationFile, ADamagedFileIsKeptBeforeItIsOverwritten) {
    Fixture f;
    // "ODD" is no keyword, so button 2 after it is not loaded. A save over this file without a
    // copy would lose that button for good.
    const std::string damaged =
        header + std::string("BUTTONS\r\nCATEGORY A\r\nBUTTON 1 /bin/sh\r\nend\r\nODD\r\n"
                             "BUTTON 2 /bin/sh\r\nend\r\n");
    load(f, damaged);
    ASSERT_EQ(f.captions(), std::vector<std::string>{"Bad Keyword"});
    const std::string path = f.dir.file("Test.cfg");
    // Copies kept before are kept still, and a link that leads nowhere takes
    // its name too: the copy goes to the first free name.
    f.dir.write("Test.cfg.damaged", "an older copy");
    if (test::symbolicLinksWork) {
        fs::create_symlink("nowhere", path + ".damaged.1");
    } else {
        f.dir.write("Test.cfg.damaged.1", "another copy");
    }

    f.state.model.markModified();
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(test::readFile(path + ".damaged.2"), damaged);
    EXPECT_EQ(test::readFile(path + ".damaged"), "an older copy");
    // The link must still be a link: a copy written through it would have created a file at
    // "nowhere".
    EXPECT_EQ(fs::is_symlink(path + ".damaged.1"), test::symbolicLinksWork);
    ASSERT_EQ(f.ui.shown.size(), 2u);
    const Message& told = f.ui.shown[1].message;
    EXPECT_EQ(told.caption, "Damaged Configuration Kept");
    EXPECT_EQ(told.text, "The configuration file\r\n\r\n" + path +
                             "\r\n\r\ncould not be read completely. Before it is saved, the "
                             "file as it was has been kept as\r\n\r\n" +
                             path + ".damaged.2");
    EXPECT_TRUE(f.ui.shown[1].modalFlagSet);

    // Told once; later saves write over the file as usual.
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(f.ui.shown.size(), 2u);
    EXPECT_EQ(test::readFile(path + ".damaged.2"), damaged);
    // The first save ended the matter for this file, so a later one makes no further copy.
    EXPECT_FALSE(fs::exists(path + ".damaged.3"));

    // Damaged again: the next copy takes the next free name.
    f.dir.write("Test.cfg", damaged + "AGAIN\r\n");
    // A new load that meets a bad keyword marks the file again. The names up to .damaged.2 are
    // taken, so this copy becomes .damaged.3, with the added line in it.
    loadConfiguration(f.state, f.services, path);
    f.state.model.markModified();
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(test::readFile(path + ".damaged.3"), damaged + "AGAIN\r\n");
    EXPECT_EQ(test::readFile(path + ".damaged.2"), damaged);

    // A clean load keeps nothing aside.
    Fixture g;
    load(g, header + std::string("BUTTONS\r\nCATEGORY A\r\n"));
    ASSERT_TRUE(writeConfiguration(g.state, g.services));
    EXPECT_FALSE(fs::exists(g.dir.file("Test.cfg.damaged")));
}

// The longest name a configuration may have still holds every file the
// program makes of it, up to the temporary file of its last damaged copy;
// with every copy's name taken, the save is refused and the file kept.
TEST(ConfigurationFile, TheLongestNameHoldsItsLastDamagedCopy) {
    Fixture f;
    const std::string name(maxConfigurationNameLength, 'L');
    const std::string damaged = header + std::string("BUTTONS\r\nCATEGORY A\r\nODD\r\n");
    const std::string path = f.dir.write(name + ".cfg", damaged);
    f.dir.write(name + ".cfg.damaged", "copy");
    // Together with ".damaged" this takes every name but the one with the number maxDamagedCopies,
    // so the save has a single name left to use.
    for (int n = 1; n < maxDamagedCopies; ++n) {
        f.dir.write(name + ".cfg.damaged." + std::to_string(n), "copy");
    }
    const std::string last = path + ".damaged." + std::to_string(maxDamagedCopies);
    // 255 is the longest single name that common file systems take. The ending of the temporary
    // file is 14 characters long, so the last copy's name itself may have 241. A longer ending or
    // a higher number of copies calls for a smaller maxConfigurationNameLength.
    EXPECT_EQ(fs::path(last).filename().string().size() + std::string(".saving-XXXXXX").size(),
              255u);

    f.state.currentConfigurationName = name;
    loadConfiguration(f.state, f.services, path);
    f.state.model.markModified();
    ASSERT_TRUE(writeConfiguration(f.state, f.services));
    EXPECT_EQ(test::readFile(last), damaged);
    // The first round succeeds: the copy took the last free name and the file was then written
    // anew.
    EXPECT_NE(test::readFile(path), damaged);

    // The same damage again, with no name left over. The boxes of the first round are cleared
    // first, so the list below holds those of this round alone.
    f.dir.write(name + ".cfg", damaged);
    f.ui.shown.clear();
    loadConfiguration(f.state, f.services, path);
    f.state.model.markModified();
    EXPECT_FALSE(writeConfiguration(f.state, f.services));
    ASSERT_EQ(f.captions(), (std::vector<std::string>{"Bad Keyword", "Save Failed"}));
    EXPECT_EQ(f.ui.shown[1].message.text,
              "The configuration file\r\n\r\n" + path +
                  "\r\n\r\ncould not be read completely, and a copy of it could not be kept "
                  "as\r\n\r\n" +
                  last + "\r\n\r\n(File exists). The configuration has not been saved.");
    EXPECT_EQ(test::readFile(path), damaged);
    EXPECT_TRUE(f.state.model.modified());
}

TEST(ConfigurationFile, PathsOfTheCompanionFiles) {
    Fixture f;
    f.state.currentConfigurationName = "Work";
    EXPECT_EQ(configurationPath(f.state, ConfigurationKind::Configuration), f.dir.file("Work.cfg"));
    // A name passed in stands in for the current one; without it "Work" is used. The kind adds its
    // own ending before ".cfg".
    EXPECT_EQ(configurationPath(f.state, ConfigurationKind::Recent, "Home"),
              f.dir.file("Home_Recent.cfg"));
    EXPECT_EQ(configurationPath(f.state, ConfigurationKind::Backup), f.dir.file("Work_Backup.cfg"));
    EXPECT_EQ(configurationPath(f.state, ConfigurationKind::Saved), f.dir.file("Work_Saved.cfg"));
    EXPECT_FALSE(configurationExists(f.state, ConfigurationKind::Configuration));
    f.dir.write("Work.cfg", "x");
    // The answer is about the file being there, not about what it holds: "x" is no valid
    // configuration.
    EXPECT_TRUE(configurationExists(f.state, ConfigurationKind::Configuration));
}

} // namespace
} // namespace tarvo
