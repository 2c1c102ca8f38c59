#pragma once

#include "platform/sound_player.hpp"

#include <string>

namespace tarvo {

// Wave files through SDL's audio queue, converted to the device's format;
// each sound replaces the one before it. The device is opened once, by prepare() or else with the
// first sound, so a run that plays nothing neither opens nor closes it; a device that will not open
// leaves the program silent.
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
    // Whether a sound is still waiting for the device.
    bool isPlaying() const;

private:
    bool tried_ = false;
    bool sdlStarted_ = false;
    // SDL_AudioDeviceID; 0 while closed.
    unsigned device_ = 0;
    int frequency_ = 0;
    int bufferFramesOpen_ = 0;
};

} // namespace tarvo
