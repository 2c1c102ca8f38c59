#include "platform/linux/sdl_sound_player.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <array>
#include <cstdio>
#include <cstring>

namespace tarvo {

namespace {

constexpr int channel = 0;
constexpr int bufferFrames = 512; // small, so a click sounds with the click
constexpr int pollMilliseconds = 5;

// SDL_mixer decodes more than wave files; only a wave file may play, so a
// renamed file of another kind stays silent as it would elsewhere.
bool looksLikeWave(const std::string& file) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) {
        return false;
    }
    std::array<char, 12> header{};
    const std::size_t read = std::fread(header.data(), 1, header.size(), in);
    std::fclose(in);
    return read == header.size() && std::memcmp(header.data(), "RIFF", 4) == 0 &&
           std::memcmp(header.data() + 8, "WAVE", 4) == 0;
}

} // namespace

SdlSoundPlayer::SdlSoundPlayer() = default;

bool SdlSoundPlayer::isOpen() {
    if (tried_) {
        return open_;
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
        if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, bufferFrames) == 0) {
            open_ = true;
            Uint16 format = 0;
            int channels = 0;
            Mix_QuerySpec(&frequency_, &format, &channels);
            break;
        }
    }
    return open_;
}

void SdlSoundPlayer::prepare() {
    isOpen();
}

SdlSoundPlayer::~SdlSoundPlayer() {
    stop();
    if (open_) {
        Mix_CloseAudio();
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlSoundPlayer::stop() {
    if (chunk_ != nullptr) {
        Mix_HaltChannel(channel);
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
}

bool SdlSoundPlayer::isPlaying() const {
    return open_ && Mix_Playing(-1) > 0;
}

void SdlSoundPlayer::play(const std::string& file, bool synchronous) {
    // A file that cannot play opens no device.
    if (!looksLikeWave(file) || !isOpen()) {
        return;
    }
    Mix_Chunk* next = Mix_LoadWAV(file.c_str());
    if (next == nullptr) {
        return;
    }
    stop();
    chunk_ = next;
    if (Mix_PlayChannel(channel, chunk_, 0) < 0) {
        stop();
        return;
    }
    if (synchronous) {
        while (Mix_Playing(channel) > 0) {
            SDL_Delay(pollMilliseconds);
        }
        stop();
    }
}

} // namespace tarvo
