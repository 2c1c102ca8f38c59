// The sound module: the SDL player in a library of its own, loaded by the
// program on a thread of its own once its window is painted (while sounds are
// on) or with the first sound, so SDL costs the start nothing and
// a run with sounds off that plays nothing neither time nor memory.

#include "platform/linux/sdl_sound_player.hpp"

#include <SDL.h>

extern "C" __attribute__((visibility("default"))) tarvo::SoundPlayer* tarvo_make_sound_player() {
    return new tarvo::SdlSoundPlayer;
}

// For a thread of the program's that used the player and now ends: SDL keeps
// data for each thread that calls it, and frees that of its own threads only.
extern "C" __attribute__((visibility("default"))) void tarvo_sound_thread_ends() {
    SDL_TLSCleanup();
}
