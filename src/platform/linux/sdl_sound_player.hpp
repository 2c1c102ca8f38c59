#pragma once

#include "platform/sound_player.hpp"

#include <string>

struct Mix_Chunk;

namespace tarvo {

// Wave files through SDL_mixer on one channel, so each sound replaces the one
// before it. The device is opened once, by prepare() or else with the first
// sound, so a run that plays nothing neither opens nor closes it; a device
// that will not open leaves the program silent.
class SdlSoundPlayer final : public SoundPlayer {
public:
    SdlSoundPlayer();
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play(const std::string& file, bool synchronous) override;
    // Opens the device now.
    void prepare() override;

    // Whether the device is open, opening it the first time it is asked, as
    // the first sound does.
    bool isOpen();
    // Frames per second of the open device; 0 when closed.
    int frequency() const { return frequency_; }
    // Whether a sound is still sounding on any channel.
    bool isPlaying() const;

private:
    void stop();

    bool tried_ = false;
    bool sdlStarted_ = false;
    bool open_ = false;
    int frequency_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

} // namespace tarvo
