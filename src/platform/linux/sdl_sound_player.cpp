#include "platform/linux/sdl_sound_player.hpp"

#include "model/files.hpp"

#include <SDL.h>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

namespace {

constexpr int bufferFrames = 512; // small, so a click sounds with the click
constexpr int pollMilliseconds = 5;

// Only a wave file may play: a renamed file of another kind stays silent,
// and so does what is not a regular file or is larger than any sound.
std::optional<std::string> waveFile(const std::string& file) {
    std::optional<std::string> bytes = files::readAll(file, files::soundFileLimit);
    if (!bytes || bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 ||
        bytes->compare(8, 4, "WAVE") != 0) {
        return std::nullopt;
    }
    return bytes;
}

// What the device is asked to play: 16-bit stereo at `frequency`.
SDL_AudioSpec deviceFormat(int frequency) {
    SDL_AudioSpec format{};
    format.freq = frequency;
    format.format = AUDIO_S16SYS;
    format.channels = 2;
    format.samples = bufferFrames;
    return format;
}

// The wave file's samples in the device's format; empty when they cannot be
// read or converted.
std::vector<Uint8> samplesFor(const std::string& file, const SDL_AudioSpec& device) {
    SDL_AudioSpec wave{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (source == nullptr || SDL_LoadWAV_RW(source, 1, &wave, &data, &length) == nullptr) {
        return {};
    }
    std::vector<Uint8> samples;
    SDL_AudioCVT convert{};
    const int needed = SDL_BuildAudioCVT(&convert, wave.format, wave.channels, wave.freq,
                                         device.format, device.channels, device.freq);
    if (needed == 0) {
        samples.assign(data, data + length);
    } else if (needed > 0 && convert.len_mult > 0) {
        samples.resize(static_cast<std::size_t>(length) *
                       static_cast<std::size_t>(convert.len_mult));
        std::memcpy(samples.data(), data, length);
        convert.buf = samples.data();
        convert.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&convert) == 0) {
            samples.resize(static_cast<std::size_t>(convert.len_cvt));
        } else {
            samples.clear();
        }
    }
    SDL_FreeWAV(data);
    return samples;
}

} // namespace

SdlSoundPlayer::SdlSoundPlayer() = default;

bool SdlSoundPlayer::isOpen() {
    if (tried_) {
        return device_ != 0;
    }
    tried_ = true;
    // The program handles the ending signals itself; SDL's own handlers
    // would swallow them.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    sdlStarted_ = true;
    for (const int frequency : {44100, 22050}) {
        const SDL_AudioSpec wanted = deviceFormat(frequency);
        SDL_AudioSpec obtained{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        if (device_ != 0) {
            frequency_ = obtained.freq;
            bufferFramesOpen_ = obtained.samples;
            SDL_PauseAudioDevice(device_, 0);
            break;
        }
    }
    return device_ != 0;
}

void SdlSoundPlayer::prepare() {
    isOpen();
}

SdlSoundPlayer::~SdlSoundPlayer() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlSoundPlayer::isPlaying() const {
    return device_ != 0 && SDL_GetQueuedAudioSize(device_) > 0;
}

void SdlSoundPlayer::play(const std::string& file, bool synchronous) {
    // A file that cannot play opens no device.
    const std::optional<std::string> wave = waveFile(file);
    if (!wave || !isOpen()) {
        return;
    }
    const std::vector<Uint8> samples = samplesFor(*wave, deviceFormat(frequency_));
    if (samples.empty()) {
        return;
    }
    // Each sound replaces the one before it.
    SDL_ClearQueuedAudio(device_);
    if (SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size())) != 0) {
        return;
    }
    if (synchronous) {
        while (SDL_GetQueuedAudioSize(device_) > 0) {
            SDL_Delay(pollMilliseconds);
        }
        // The device's last buffer is still sounding.
        if (frequency_ > 0) {
            SDL_Delay(static_cast<Uint32>(1000 * bufferFramesOpen_ / frequency_ + 1));
        }
    }
}

} // namespace tarvo
