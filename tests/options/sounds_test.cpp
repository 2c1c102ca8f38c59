/*
 * Checks which sound is played for an action, a launch or a chime, and the form that gives each
 * action its file. The fixtures write small files to a test folder and put the rules over a player
 * that only notes requests, so a test changes settings or rows, asks for a sound and reads the
 * notes. The form works on the same state and rules, so what it changes can also be heard through
 * them. Sounds kept waiting are checked against made-up times, and the default wave files by their
 * bytes.
 */
#include "options/default_sounds_form.hpp"
#include "options/waiting_sound.hpp"
#include "state/sounds.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tarvo {
namespace {

// Notes requests in the order they come and makes no sound. The list is emptied by nothing here,
// so a test that asks several times clears it between the steps.
class RecordingPlayer final : public SoundPlayer {
public:
    // Equality compares all three values. As click is false unless given, an expected value
    // written with two values also demands that the sound came through play and not through
    // playClick.
    struct Played {
        std::string file;
        bool synchronous;
        bool click = false;
        friend bool operator==(const Played&, const Played&) = default;
    };
    void play(const std::string& file, bool synchronous) override {
        played.push_back({file, synchronous});
    }
    void playClick(const std::string& file, bool synchronous) override {
        played.push_back({file, synchronous, true});
    }
    void prepare() override { ++prepared; }
    std::vector<Played> played;
    int prepared = 0;
};

// A program folder holding every default sound, a category with room for
// buttons, and the rules over a recording player.
struct SoundsFixture : test::Fixture {
    RecordingPlayer player;
    // Declared after the player it points to, so it is built later and destroyed earlier than the
    // player.
    ActionSounds sounds{state, &player};

    // Four bytes are enough for a sound file here: the rules need it to be present, and the
    // recording player never opens it. The modified flag is cleared last, so that a test finding
    // it set knows its own step did that.
    SoundsFixture() {
        for (const ActionSoundDefault& d : actionSoundDefaults) {
            dir.write(std::string(d.fileName), "RIFF");
        }
        state.model.newCategory(-1, "Sounds");
        state.model.setCurrentCategoryIndex(0);
        state.model.setModified(false);
    }
    std::string rowFile(std::string_view name) const {
        return state.sounds.row(state.sounds.find(name)).currentFile;
    }
    // Gives a row a file of its own, so what played tells which row it was.
    std::string ownFile(std::string_view name) {
        // Five letters keep the slash of names such as "Chime (1/4 hr.)" out of the path. The row
        // number then keeps names with the same start apart: the three chimes all become "Chime",
        // each followed by its own number.
        const std::string file = dir.write(std::string(name).substr(0, 5) +
                                               std::to_string(state.sounds.find(name)) + ".wav",
                                           "RIFF");
        state.sounds.row(state.sounds.find(name)).currentFile = file;
        return file;
    }
    // Writes the target into the test folder first, so the button points to a file that exists.
    // The placed button is returned for further settings, such as a sound of its own.
    LaunchButton* addButton(int slot, const std::string& target) {
        return state.model.placeButton(
            -1, slot, LaunchButton::create(services, "b", dir.write(target, "x"), "", 0));
    }
};

// The alarm plays under all four combinations of the two settings, the quarter chime when either
// is on, and "Delete" only with Sound on. Names match in any letter case, but a near miss such as
// "Chimes" finds no row and stays silent.
TEST(ActionSounds, GatesByNameAndSettings) {
    struct Case {
        bool sound;
        bool chimes;
        const char* name;
        bool plays;
        // Not passed to the call: it only says that the sound must arrive as a plain one and not
        // as a click.
        bool forced;
    };
    const Case cases[] = {
        {true, true, "Alarm Clock", true, true},
        {true, false, "alarm clock", true, true},
        {false, true, "Alarm Clock", true, true},
        {false, false, "ALARM CLOCK", true, true},
        {true, true, "Chime (1/4 hr.)", true, true},
        {true, false, "Chime (1/4 hr.)", true, true},
        {false, true, "CHIME (1/4 hr.)", true, true},
        {false, false, "Chime (1/4 hr.)", false, false},
        {true, true, "Delete", true, false},
        {true, false, "delete", true, false},
        {false, true, "Delete", false, false},
        {false, false, "Delete", false, false},
        {true, true, "No Such Action", false, false},
        {false, true, "Chimes", false, false},
    };
    for (const Case& c : cases) {
        SoundsFixture f;
        f.state.settings.Sound = c.sound;
        f.state.settings.PlayChimes = c.chimes;
        // The second argument asks for playing without waiting, and the player is told the
        // reverse: true here arrives as synchronous false.
        f.sounds.playActionSound(c.name, true);
        const std::string context = std::string(c.name) + " sound " + std::to_string(c.sound) +
                                    " chimes " + std::to_string(c.chimes);
        if (!c.plays) {
            EXPECT_TRUE(f.player.played.empty()) << context;
            continue;
        }
        ASSERT_EQ(f.player.played.size(), 1U) << context;
        EXPECT_EQ(f.player.played[0].file, f.rowFile(c.name)) << context;
        EXPECT_FALSE(f.player.played[0].synchronous) << context;
        // What marks a time is no click: heard late, it is still worth hearing.
        EXPECT_EQ(f.player.played[0].click, !c.forced) << context;
    }
}

// Force overrides the Sound setting but not the need for a file: with Sound off the present file
// plays when forced, while an empty or missing name stays silent even when forced with Sound on.
TEST(ActionSounds, PlaysSoundFilesOnlyWhenAllowedAndPresent) {
    SoundsFixture f;
    const std::string present = f.dir.write("present.wav", "RIFF");
    const std::string missing = f.dir.file("missing.wav");
    struct Case {
        bool sound;
        std::string file;
        bool force;
        bool asynchronous;
        bool plays;
    };
    const Case cases[] = {
        {true, present, false, true, true},   {true, present, false, false, true},
        {false, present, false, true, false}, {false, present, true, false, true},
        {true, "", true, true, false},        {true, missing, true, true, false},
    };
    for (const Case& c : cases) {
        f.player.played.clear();
        f.state.settings.Sound = c.sound;
        f.sounds.playSoundFile(c.file, c.force, c.asynchronous);
        if (c.plays) {
            // Stops the test when nothing was played, since reading element 0 of an empty list
            // would be undefined.
            ASSERT_EQ(f.player.played.size(), 1U) << c.file;
            EXPECT_EQ(f.player.played[0], (RecordingPlayer::Played{c.file, !c.asynchronous}));
        } else {
            EXPECT_TRUE(f.player.played.empty()) << c.file << " force " << c.force;
        }
    }
}

TEST(ActionSounds, SilentRowAndNoPlayerPlayNothing) {
    SoundsFixture f;
    f.state.sounds.row(f.state.sounds.find("Delete")).currentFile.clear();
    f.sounds.playActionSound("Delete");
    EXPECT_TRUE(f.player.played.empty());

    // Without a player the calls must simply return. There is nothing to compare afterwards, so
    // getting past them is the whole check.
    ActionSounds silent(f.state, nullptr);
    silent.playActionSound("Alarm Clock");
    silent.playLaunchSound(-1, 0);
    SUCCEED();
}

TEST(ActionSounds, SynchronousRequestsReachThePlayer) {
    SoundsFixture f;
    f.sounds.playActionSound("Shift Right", false);
    ASSERT_EQ(f.player.played.size(), 1U);
    EXPECT_TRUE(f.player.played[0].synchronous);
}

// A button's own sound wins while its file exists; otherwise the target chooses between the
// program row and the document row. Both rows get files of their own so that the played name tells
// which was chosen.
TEST(ActionSounds, LaunchSoundIsTheButtonsOwnOrTheRowForItsTarget) {
    SoundsFixture f;
    const std::string appRow = f.ownFile(launchAppSoundName);
    const std::string docRow = f.ownFile(openDocumentSoundName);
    const std::string own = f.dir.write("own.wav", "RIFF");
    f.addButton(0, "tool.EXE");
    f.addButton(1, "notes.txt");
    f.addButton(2, "other.exe")->setSoundFile(own);
    f.addButton(3, "gone.exe")->setSoundFile(f.dir.write("gone.wav", "RIFF"));
    // Removed only after the button was given it, so slot 3 names a sound that is gone and must
    // fall back to the program row.
    std::filesystem::remove(f.dir.file("gone.wav"));

    const std::pair<int, std::string> cases[] = {{0, appRow}, {1, docRow}, {2, own}, {3, appRow}};
    for (const auto& [slot, expected] : cases) {
        f.player.played.clear();
        f.sounds.playLaunchSound(-1, slot);
        ASSERT_EQ(f.player.played.size(), 1U) << slot;
        EXPECT_EQ(f.player.played[0], (RecordingPlayer::Played{expected, false, true})) << slot;
    }

    // Chimes being on does not let launch sounds through: with Sound off even slot 2, which has
    // its own file, is silent.
    f.player.played.clear();
    f.state.settings.Sound = false;
    f.state.settings.PlayChimes = true;
    for (int slot = 0; slot < 4; ++slot) {
        f.sounds.playLaunchSound(0, slot);
    }
    f.sounds.playLaunchSound(0, 50); // an empty slot
    EXPECT_TRUE(f.player.played.empty());
}

// The launch row by the button's kind, not by its target's extension.
TEST(ActionSounds, LaunchSoundFollowsTheButtonsKind) {
    SoundsFixture f;
    const std::string appRow = f.ownFile(launchAppSoundName);
    const std::string docRow = f.ownFile(openDocumentSoundName);
    const struct Case {
        const char* what;
        // A function rather than a ready path, because each target has to be made in the fixture's
        // folder; it runs when its case is reached.
        std::function<std::string(test::TempDir&)> target;
        // Refers to one of the two strings above, which outlive the table. The desktop entry's
        // conditional also picks one of those strings itself, so no temporary is left dangling.
        const std::string& row;
    } cases[] = {
        {"a program",
         [](test::TempDir& dir) {
             const std::string program = dir.write(test::programName("bin/htop"), "#!/bin/sh\n");
             // Gives the owner the right to run the file as well as to read and write it, so that
             // it is a program by its permissions too.
             std::filesystem::permissions(program, std::filesystem::perms::owner_all);
             return program;
         },
         appRow},
        {"a desktop entry",
         [](test::TempDir& dir) {
             return dir.write("apps/xterm.desktop",
                              "[Desktop Entry]\nType=Application\nExec=xterm\n");
         },
         desktop::entriesHere ? appRow : docRow},
        {"an .exe", [](test::TempDir& dir) { return dir.write("tool.exe", "MZ"); }, appRow},
        {"a document", [](test::TempDir& dir) { return dir.write("notes.txt", "x"); }, docRow},
        {"a folder", [](test::TempDir& dir) { return dir.makeFolder("Documents"); }, docRow},
        {"an address", [](test::TempDir&) { return std::string(); }, docRow},
    };
    int slot = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = c.target(f.dir);
        LaunchButton* button = f.state.model.placeButton(
            -1, slot, LaunchButton::create(f.services, "b", target.empty() ? "x" : target, "", 0));
        ASSERT_TRUE(button);
        // An empty path marks the address case: the button is created with the target "x" and only
        // then given its address.
        if (target.empty()) {
            button->setUrlTarget("https://example.org/");
        }
        f.player.played.clear();
        // The slot moves on after the call, so each kind is placed and launched in a slot of its
        // own, from 10 to 15.
        f.sounds.playLaunchSound(-1, slot++);
        ASSERT_EQ(f.player.played.size(), 1U);
        EXPECT_EQ(f.player.played[0].file, c.row);
    }
}

// The comparison keeps the order of the defaults table, so moving the alarm or a chime within that
// table changes the expected list as well. Letter case does not matter: "ALARM CLOCK" is still
// recognised as the alarm.
TEST(ActionSounds, ClickSoundsAreAllButTheAlarmAndTheChimes) {
    std::vector<std::string_view> notClicks;
    for (const ActionSoundDefault& d : actionSoundDefaults) {
        if (!isClickSound(d.name)) {
            notClicks.push_back(d.name);
        }
    }
    EXPECT_EQ(notClicks, (std::vector<std::string_view>{"Alarm Clock", "Chime (1/4 hr.)",
                                                        "Chime (1/2 hr.)", "Chime (1 hr.)"}));
    EXPECT_FALSE(isClickSound("ALARM CLOCK"));
    EXPECT_TRUE(isClickSound("Generic Button Click"));

    // The file a user picked to hear is played as asked, however late.
    SoundsFixture f;
    const std::string picked = f.dir.write("picked.wav", "RIFF");
    f.sounds.playSoundFile(picked, false);
    ASSERT_EQ(f.player.played.size(), 1U);
    EXPECT_FALSE(f.player.played[0].click);
}

// Either setting is enough to prepare the player, once, and preparing plays nothing. With both off
// it is left alone, although an alarm can still be played then.
TEST(ActionSounds, ThePlayerGetsReadyOnlyWhileSoundsMayPlay) {
    struct Case {
        bool sound;
        bool chimes;
        bool prepared;
    };
    for (const Case c : {Case{true, false, true}, Case{false, true, true}, Case{true, true, true},
                         Case{false, false, false}}) {
        SoundsFixture f;
        f.state.settings.Sound = c.sound;
        f.state.settings.PlayChimes = c.chimes;
        f.sounds.prepare();
        EXPECT_EQ(f.player.prepared, c.prepared ? 1 : 0) << c.sound << c.chimes;
        EXPECT_TRUE(f.player.played.empty());
    }
    SoundsFixture f;
    ActionSounds silent(f.state, nullptr);
    silent.prepare();
}

TEST(WaitingSound, TheLastRequestPlaysUnlessItIsAClickHeardTooLate) {
    using namespace std::chrono_literals;
    // A fixed moment, with every other time counted from it, so the result never depends on how
    // fast the test runs.
    const WaitingSound::Clock::time_point asked{10s};
    struct Case {
        bool click;
        std::chrono::milliseconds waited;
        bool plays;
    };
    // A click may wait up to and including 300 ms; at 301 ms it is dropped. Other sounds have no
    // such limit, as the hour's wait shows.
    const Case cases[] = {
        {true, 0ms, true}, {true, 299ms, true},  {true, 300ms, true}, {true, 301ms, false},
        {true, 5s, false}, {false, 301ms, true}, {false, 1h, true},
    };
    for (const Case& c : cases) {
        WaitingSound waiting;
        // Asked a second earlier and not a click, so it has no time limit of its own. It must
        // still not come back when the later request has replaced it and then proves too late.
        waiting.ask("first.wav", false, asked - 1s);
        waiting.ask("last.wav", c.click, asked);
        const std::optional<std::string> due = waiting.take(asked + c.waited);
        const std::string context =
            "click " + std::to_string(c.click) + " after " + std::to_string(c.waited.count());
        if (c.plays) {
            EXPECT_EQ(due, std::optional<std::string>("last.wav")) << context;
        } else {
            // The sound it replaced would have been cut by it: it stays silent too.
            EXPECT_EQ(due, std::nullopt) << context;
        }
        // Taking empties the place whether the sound was handed out or dropped, so a second take
        // at the same moment finds nothing.
        EXPECT_EQ(waiting.take(asked + c.waited), std::nullopt) << "played once: " << context;
    }
    EXPECT_EQ(WaitingSound().take(asked), std::nullopt);
}

// Minute 0 uses the hour's row, 30 the half hour's, and 15 and 45 share the quarter's. Minutes
// beside them, such as 14 and 59, are silent. Sound is off at first to show that chimes do not
// depend on it.
TEST(ActionSounds, ChimesByMinuteOnlyWithChimesOn) {
    SoundsFixture f;
    const std::string hour = f.ownFile("Chime (1 hr.)");
    const std::string half = f.ownFile("Chime (1/2 hr.)");
    const std::string quarter = f.ownFile("Chime (1/4 hr.)");
    const std::pair<int, std::string> cases[] = {
        {0, hour}, {15, quarter}, {30, half}, {45, quarter}, {1, ""}, {59, ""}, {14, ""}};
    f.state.settings.Sound = false;
    f.state.settings.PlayChimes = true;
    for (const auto& [minute, expected] : cases) {
        f.player.played.clear();
        f.sounds.playChime(minute);
        if (expected.empty()) {
            EXPECT_TRUE(f.player.played.empty()) << minute;
        } else {
            ASSERT_EQ(f.player.played.size(), 1U) << minute;
            EXPECT_EQ(f.player.played[0], (RecordingPlayer::Played{expected, false})) << minute;
        }
    }
    // Here only the chime setting counts: Sound alone does not let minute 0 chime, although a
    // chime row asked for by name does play with these settings.
    f.player.played.clear();
    f.state.settings.Sound = true;
    f.state.settings.PlayChimes = false;
    f.sounds.playChime(0);
    EXPECT_TRUE(f.player.played.empty());
}

// The form is built after the state, rules and user interface of its base, which it is given. The
// folder is where its file box starts when nothing better is known.
struct FormFixture : SoundsFixture {
    DefaultSoundsForm form{state, sounds, ui, "/usr/share/applications"};
};

TEST(DefaultSoundsForm, StartsOnTheNamedRowOrNone) {
    FormFixture f;
    EXPECT_EQ(f.form.start(""), -1);
    EXPECT_EQ(f.form.enabling(), DefaultSoundsForm::Enabling{});
    EXPECT_EQ(f.form.shownFile(), "");
    EXPECT_EQ(f.form.start("no such action"), -1);
    // The name is found in any letter case and its row number returned. "Delete" is row 5, and the
    // tests below use that number directly.
    EXPECT_EQ(f.form.start("DELETE"), 5);
    EXPECT_EQ(f.form.shownFile(), f.dir.file("Tarvo_Delete.wav"));
}

// Play needs a file that exists, remove needs only a name, and use default needs the default file
// to exist and differ from the current one. So a missing file can be removed but not played.
TEST(DefaultSoundsForm, EnablesButtonsByTheRowsFiles) {
    FormFixture f;
    const std::string other = f.dir.write("other.wav", "RIFF");
    const std::string deleted = f.dir.file("Tarvo_Delete.wav");
    struct Case {
        std::string current;
        bool removeDefault;
        DefaultSoundsForm::Enabling expected; // browse, play, remove, use default
    };
    std::string upperDefault = deleted;
    // Only the last three letters change, giving "Tarvo_Delete.WAV". It still counts as the
    // default, so use default stays off even where the file system tells the two names apart.
    upperDefault.replace(upperDefault.size() - 3, 3, "WAV");
    const Case cases[] = {
        {deleted, false, {true, true, true, false}},
        // Found all the same where names ignore letter case.
        {upperDefault, false, {true, test::namesIgnoreCase, true, false}},
        {other, false, {true, true, true, true}},
        {f.dir.file("missing.wav"), false, {true, false, true, true}},
        {"", false, {true, false, false, true}},
        {"", true, {true, false, false, false}},
        {other, true, {true, true, true, false}},
    };
    f.form.start("Delete");
    for (const Case& c : cases) {
        if (c.removeDefault) {
            std::filesystem::remove(deleted);
        }
        // Set behind the form's back, without a new start: the form must look at the row each time
        // it is asked.
        f.state.sounds.row(5).currentFile = c.current;
        EXPECT_EQ(f.form.enabling(), c.expected) << c.current << " " << c.removeDefault;
    }
}

TEST(DefaultSoundsForm, RemoveAndUseDefaultSetTheFileAndMarkModified) {
    FormFixture f;
    f.form.start("Delete");
    f.form.remove();
    EXPECT_EQ(f.state.sounds.row(5).currentFile, "");
    EXPECT_EQ(f.form.shownFile(), "");
    EXPECT_TRUE(f.state.model.modified());
    f.sounds.playActionSound("Delete");
    EXPECT_TRUE(f.player.played.empty());

    // Cleared between the steps, so the second check proves that restoring the default marks the
    // change by itself.
    f.state.model.setModified(false);
    f.form.useDefault();
    EXPECT_EQ(f.state.sounds.row(5).currentFile, f.state.sounds.row(5).defaultFile);
    EXPECT_TRUE(f.state.model.modified());
}

// The alarm's action sound ignores the Sound setting, but the form's play button obeys it, even on
// the alarm's row.
TEST(DefaultSoundsForm, PlayIsNotForced) {
    FormFixture f;
    f.form.start("Alarm Clock");
    f.state.settings.Sound = false;
    f.form.play();
    EXPECT_TRUE(f.player.played.empty());
    f.state.settings.Sound = true;
    f.form.play();
    ASSERT_EQ(f.player.played.size(), 1U);
    EXPECT_EQ(f.player.played[0], (RecordingPlayer::Played{f.rowFile("Alarm Clock"), false}));
}

TEST(DefaultSoundsForm, BrowseBoxStartsInTheBestKnownFolder) {
    FormFixture f;
    f.form.start("Pop");
    FileBox box = f.form.browseBox();
    EXPECT_EQ(box.title, "Select the Sound File for \"Pop\"");
    EXPECT_EQ(box.filter, "Sound Files (*.wav)|*.wav|");
    EXPECT_EQ(box.defaultExtension, "wav");
    EXPECT_EQ(box.kind, FileBox::Kind::Open);
    EXPECT_TRUE(box.fileMustExist);
    EXPECT_TRUE(box.pathMustExist);
    EXPECT_EQ(box.startFolder, f.dir.path());

    // With the row's file removed the box falls back to the folder given to the form, until a
    // remembered sounds folder takes its place.
    f.form.remove();
    EXPECT_EQ(f.form.browseBox().startFolder, "/usr/share/applications");
    f.state.fileDialogs.rememberFolder(FileDialogRow::Sounds, "/home/u/sounds");
    EXPECT_EQ(f.form.browseBox().startFolder, "/home/u/sounds");
}

TEST(DefaultSoundsForm, BrowseAssignsTheChosenFileAndRemembersItsFolder) {
    FormFixture f;
    const std::string chosen = f.dir.write("mine/bell.wav", "RIFF");
    f.form.start("Add");
    // The answers to two boxes in turn: the first is cancelled, the second returns the chosen
    // file.
    f.ui.files = {std::nullopt, chosen};

    // A cancelled box leaves the row and the modified flag as they were, but the sound for opening
    // a file box has already been played.
    EXPECT_FALSE(f.form.browse());
    EXPECT_FALSE(f.state.model.modified());
    EXPECT_EQ(f.rowFile("Add"), f.dir.file("Tarvo_Add.wav"));
    ASSERT_EQ(f.player.played.size(), 1U);
    EXPECT_EQ(f.player.played[0].file, f.rowFile("Open File Selection Box"));

    EXPECT_TRUE(f.form.browse());
    EXPECT_EQ(f.rowFile("Add"), chosen);
    EXPECT_EQ(f.form.shownFile(), chosen);
    EXPECT_TRUE(f.state.model.modified());
    EXPECT_EQ(f.state.fileDialogs.rememberedFolder(FileDialogRow::Sounds, ""), f.dir.file("mine"));
    ASSERT_EQ(f.ui.fileBoxes.size(), 2U);
    EXPECT_EQ(f.ui.fileBoxes[1].title, "Select the Sound File for \"Add\"");
    EXPECT_TRUE(f.ui.boxesModal[1]);
}

// The committed default sounds: one for every row, each a short 16-bit mono wave.
TEST(DefaultSounds, EveryRowHasAShortMonoWave) {
    for (const ActionSoundDefault& d : actionSoundDefaults) {
        const std::string file = std::string(TARVO_DEFAULT_SOUNDS) + "/" + std::string(d.fileName);
        const std::string bytes = test::readFile(file);
        // The usual wave header takes 44 bytes. Checking the size first keeps the fixed positions
        // read below within the file.
        ASSERT_GE(bytes.size(), 44U) << file;
        EXPECT_EQ(bytes.substr(0, 4), "RIFF") << file;
        EXPECT_EQ(bytes.substr(8, 4), "WAVE") << file;
        // Reads two bytes, low one first, as wave files store numbers: 0x10 then 0x00 gives 16.
        // The step through an unsigned byte keeps values from 0x80 up from turning negative where
        // char is signed.
        const auto u16 = [&](std::size_t at) {
            return static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at])) |
                   static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at + 1])) << 8U;
        };
        EXPECT_EQ(u16(22), 1U) << file;  // channels
        EXPECT_EQ(u16(34), 16U) << file; // bits per sample
        // Two bytes a sample at 22050 samples a second make 44100 bytes a second, so a file of
        // 44144 bytes lasts exactly one second after its header.
        const double seconds = static_cast<double>(bytes.size() - 44) / (2 * 22050);
        EXPECT_GE(seconds, 0.09) << file;
        EXPECT_LE(seconds, 2.0) << file;
    }
}

} // namespace
} // namespace tarvo
