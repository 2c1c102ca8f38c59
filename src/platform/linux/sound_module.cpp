// The sound module: the SDL player in a library of its own, loaded by the
// program with the first sound, so SDL and SDL_mixer cost a run that plays
// nothing neither time nor memory.

#include "platform/linux/sdl_sound_player.hpp"

extern "C" __attribute__((visibility("default"))) tarvo::SoundPlayer* tarvo_make_sound_player() {
    return new tarvo::SdlSoundPlayer;
}
