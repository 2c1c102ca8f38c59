#pragma once

#include "platform/clock.hpp"
#include "platform/help.hpp"
#include "platform/profile.hpp"
#include "platform/shell.hpp"
#include "platform/sound_player.hpp"

namespace tarvo {

// The services of the platform the program works through.
struct PlatformServices {
    Shell& shell;
    const Clock& clock;
    Profile& profile;
    // No player: the program is silent. No help: it has no help window.
    SoundPlayer* sounds = nullptr;
    Help* help = nullptr;
};

} // namespace tarvo
