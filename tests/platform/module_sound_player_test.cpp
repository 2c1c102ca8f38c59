// The sound module, loaded off the calling thread ahead of the first sound or
// with it, through SDL's disk driver.

#include "platform/linux/module_sound_player.hpp"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// These tests play a real wave file through ModuleSoundPlayer while SDL's disk driver writes the
// output to a file that can be read back. The fixture points the driver at a folder of the test's
// own before a player exists. Each test then compares what the player reports with outside
// evidence: the libraries mapped into the process, the bytes in the output file or the text on
// stderr.
const std::string pop = std::string(TARVO_DEFAULT_SOUNDS) + "/Tarvo_Pop.wav";

// The kernel lists mapped files here, so a library loaded at run time shows up as well as a linked
// one. If the list cannot be read, the text is empty and the answer is false.
bool sdlLoaded() {
    std::ifstream maps("/proc/self/maps");
    const std::string text((std::istreambuf_iterator<char>(maps)),
                           std::istreambuf_iterator<char>());
    return text.find("libSDL2") != std::string::npos;
}

class ModuleSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart, the test name the tests within one run.
        folder_ = fs::temp_directory_path() /
                  ("tarvo_module_" + std::to_string(::getpid()) + "_" + info->name());
        fs::create_directories(folder_);
        output_ = (folder_ / "out.raw").string();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // One non-zero byte counts as sound: 00 00 00 is silent, 00 00 12 is audible. A missing or
    // empty file is silent.
    bool audible() const {
        std::ifstream in(output_, std::ios::binary);
        return std::any_of(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(),
                           [](char c) { return c != 0; });
    }

    // The device writes what it plays as it goes.
    bool becomesAudible() const {
        // 500 tries with 10 ms pauses give the device at least five seconds. Each try reads the
        // file again from its start.
        for (int i = 0; i < 500; ++i) {
            if (audible()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The first folder holds no module, so loading succeeds only if the player goes on to the
    // second entry.
    QStringList withModule() const {
        return {QString::fromStdString(folder_.string()), QStringLiteral(TARVO_SOUND_MODULE)};
    }

    fs::path folder_;
    std::string output_;
};

// One test of the whole process's life: once loaded, SDL stays.
TEST_F(ModuleSoundPlayerTest, LoadsTheModuleWithTheFirstSoundWorthPlaying) {
    // This fails if an earlier test in the same process has already loaded SDL.
    ASSERT_FALSE(sdlLoaded()) << "the program itself should not need SDL";
    ModuleSoundPlayer player(
        {QString::fromStdString(folder_.string()), QStringLiteral(TARVO_SOUND_MODULE)});
    EXPECT_FALSE(player.wasTried());
    player.play((folder_ / "missing.wav").string(), true);
    player.play({}, false);
    EXPECT_FALSE(player.wasTried());
    EXPECT_FALSE(sdlLoaded());

    player.play(pop, true);
    EXPECT_TRUE(player.isLoaded());
    EXPECT_TRUE(sdlLoaded());
    // A single look is enough after play with true; the tests that pass false have to poll.
    EXPECT_TRUE(audible());
}

// As after the first paint: the module and the device get ready with no sound.
TEST_F(ModuleSoundPlayerTest, GetsReadyAheadOfTheFirstSound) {
    ModuleSoundPlayer player(withModule());
    player.prepare();
    EXPECT_TRUE(player.wasTried());
    // The attempt is recorded at once, but its result can be relied on only after this wait.
    player.waitUntilReady();
    EXPECT_TRUE(player.isLoaded());
    EXPECT_TRUE(sdlLoaded());
    EXPECT_TRUE(fs::exists(output_)) << "the device is open";
    EXPECT_FALSE(audible());

    player.play(pop, false);
    EXPECT_TRUE(becomesAudible());
}

// The first sound starts the loading and returns; the sound plays once the
// device is open.
TEST_F(ModuleSoundPlayerTest, ASoundAskedWhileLoadingPlaysOnceReady) {
    ModuleSoundPlayer player(withModule());
    player.play(pop, false);
    EXPECT_TRUE(player.wasTried());
    player.waitUntilReady();
    EXPECT_TRUE(player.isLoaded());
    EXPECT_TRUE(becomesAudible());
}

TEST_F(ModuleSoundPlayerTest, WithoutTheModuleSoundsAreOffWithOneMessage) {
    ModuleSoundPlayer player({QString::fromStdString(folder_.string()),
                              QString::fromStdString((folder_ / "no-such-folder").string())});
    ::testing::internal::CaptureStderr();
    player.play(pop, true);
    player.play(pop, false);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(player.wasTried());
    EXPECT_FALSE(player.isLoaded());
    EXPECT_NE(said.find("sounds are off"), std::string::npos) << said;
    // First and last position agree when the message occurs once. They also agree when it is
    // absent, which the check before rules out.
    EXPECT_EQ(said.find("sounds are off"), said.rfind("sounds are off")) << said;
    EXPECT_FALSE(fs::exists(output_));
}

// A file of the module's name that is no module.
TEST_F(ModuleSoundPlayerTest, ABrokenModuleIsPassedOver) {
    const fs::path broken = folder_ / "broken";
    fs::create_directories(broken);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // player looks.
    std::ofstream(broken / ModuleSoundPlayer::moduleFileName().toStdString()) << "not a library\n";
    ModuleSoundPlayer player(
        {QString::fromStdString(broken.string()), QStringLiteral(TARVO_SOUND_MODULE)});
    ::testing::internal::CaptureStderr();
    player.play(pop, true);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(player.isLoaded()) << said;
    EXPECT_EQ(said.find("sounds are off"), std::string::npos) << said;
    EXPECT_TRUE(audible());
}

} // namespace
} // namespace tarvo
