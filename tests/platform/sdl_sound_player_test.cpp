#include "platform/linux/sdl_sound_player.hpp"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

const std::string soundsFolder = TARVO_DEFAULT_SOUNDS;

// Each test gets its own folder and its own disk-driver output file; SDL
// reads both variables when the player opens the device.
class SdlSoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("tarvo_sdl_" + std::to_string(::getpid()) + "_" + info->name());
        fs::create_directories(folder_);
        output_ = (folder_ / "out.raw").string();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The samples the device was given, 16-bit stereo, as the player opens the device.
    std::vector<std::int16_t> samples() const {
        std::ifstream in(output_, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
        std::vector<std::int16_t> out(bytes.size() / 2);
        std::copy_n(bytes.data(), out.size() * 2, reinterpret_cast<char*>(out.data()));
        return out;
    }
    static std::size_t audible(const std::vector<std::int16_t>& s) {
        return static_cast<std::size_t>(
            std::count_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; }));
    }
    // Stereo frames from the first to the last audible sample.
    static std::size_t audibleFrames(const std::vector<std::int16_t>& s) {
        const auto first = std::find_if(s.begin(), s.end(), [](std::int16_t v) { return v != 0; });
        if (first == s.end()) {
            return 0;
        }
        const auto last =
            std::find_if(s.rbegin(), s.rend(), [](std::int16_t v) { return v != 0; }).base();
        return static_cast<std::size_t>(last - first) / 2;
    }
    static double seconds(const std::string& wave) {
        return static_cast<double>(fs::file_size(wave) - 44) / (2 * 22050);
    }

    fs::path folder_;
    std::string output_;
};

TEST_F(SdlSoundPlayerTest, SynchronousPlayWritesTheWholeSoundBeforeReturning) {
    const std::string wave = soundsFolder + "/Tarvo_Quarter_Hour_Chime.wav";
    int frequency = 0;
    {
        SdlSoundPlayer player;
        ASSERT_TRUE(player.isOpen());
        frequency = player.frequency();
        player.play(wave, true);
        EXPECT_FALSE(player.isPlaying());
    }
    const std::vector<std::int16_t> out = samples();
    const double expected = seconds(wave) * frequency;
    // The decay ends in samples that round to zero, so not quite all of it.
    EXPECT_GT(static_cast<double>(audibleFrames(out)), 0.8 * expected);
    EXPECT_LT(static_cast<double>(audibleFrames(out)), 1.1 * expected);
}

TEST_F(SdlSoundPlayerTest, AsynchronousPlayReturnsAtOnceAndIsReplacedByTheNext) {
    {
        SdlSoundPlayer player;
        ASSERT_TRUE(player.isOpen());
        // The alarm lasts over a second, far longer than starting it takes.
        player.play(soundsFolder + "/Tarvo_Alarm.wav", false);
        EXPECT_TRUE(player.isPlaying());
        player.play(soundsFolder + "/Tarvo_Pop.wav", false);
        EXPECT_TRUE(player.isPlaying());
        // When the short pop has ended nothing plays: the alarm was stopped.
        player.play(soundsFolder + "/Tarvo_Button_Click.wav", true);
        EXPECT_FALSE(player.isPlaying());
    }
    EXPECT_GT(audible(samples()), 0U);
}

TEST_F(SdlSoundPlayerTest, MissingOrNonWaveFilesPlayNothing) {
    const std::string text = (folder_ / "notes.wav").string();
    std::ofstream(text) << "not a sound at all, only text in a file named like one\n";
    const std::string riffText = (folder_ / "fake.wav").string();
    // A wave header over nothing the decoder can use.
    const std::string header("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24);
    std::ofstream(riffText, std::ios::binary).write(header.data(), 24);
    // Neither waits for a writer, nor is read without end or whole.
    const std::string fifo = (folder_ / "pipe.wav").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = (folder_ / "zero.wav").string();
    fs::create_symlink("/dev/zero", zero);
    const std::string huge = (folder_ / "huge.wav").string();
    fs::copy_file(soundsFolder + "/Tarvo_Pop.wav", huge);
    fs::resize_file(huge, std::uintmax_t{4} << 30);
    {
        SdlSoundPlayer player;
        ASSERT_TRUE(player.isOpen());
        for (const std::string& file : {(folder_ / "missing.wav").string(), text, riffText,
                                        std::string(), folder_.string(), fifo, zero, huge}) {
            player.play(file, false);
            EXPECT_FALSE(player.isPlaying()) << file;
            player.play(file, true);
            EXPECT_FALSE(player.isPlaying()) << file;
        }
    }
    EXPECT_EQ(audible(samples()), 0U);
}

// The disk driver makes its output file when the device opens.
TEST_F(SdlSoundPlayerTest, TheDeviceOpensWithTheFirstSoundThatCanPlay) {
    {
        SdlSoundPlayer player;
        EXPECT_FALSE(player.isPlaying());
    }
    EXPECT_FALSE(fs::exists(output_)) << "opened without a sound";
    {
        SdlSoundPlayer player;
        player.play((folder_ / "missing.wav").string(), true);
        EXPECT_FALSE(fs::exists(output_)) << "opened for a file that cannot play";
        player.play(soundsFolder + "/Tarvo_Pop.wav", true);
        EXPECT_TRUE(fs::exists(output_));
        EXPECT_GT(player.frequency(), 0);
    }
    EXPECT_GT(audible(samples()), 0U);
}

// The program ends on SIGTERM and SIGINT by its own handlers; the player
// leaves them to it.
TEST_F(SdlSoundPlayerTest, PlayingTakesOverNoSignal) {
    for (const int number : {SIGTERM, SIGINT}) {
        ASSERT_EQ(std::signal(number, SIG_DFL), SIG_DFL) << number;
    }
    {
        SdlSoundPlayer player;
        ASSERT_TRUE(player.isOpen());
        player.play(soundsFolder + "/Tarvo_Pop.wav", true);
        for (const int number : {SIGTERM, SIGINT}) {
            struct sigaction current {};
            ASSERT_EQ(::sigaction(number, nullptr, &current), 0);
            EXPECT_EQ(current.sa_handler, SIG_DFL) << number;
        }
    }
}

TEST_F(SdlSoundPlayerTest, ADeviceThatWillNotOpenIsSilent) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSoundPlayer player;
    EXPECT_FALSE(player.isOpen());
    player.play(soundsFolder + "/Tarvo_Pop.wav", true);
    player.play(soundsFolder + "/Tarvo_Pop.wav", false);
    EXPECT_FALSE(player.isPlaying());
}

} // namespace
} // namespace tarvo
