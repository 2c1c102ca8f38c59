#pragma once

#include "model/ui.hpp"
#include "platform/clock.hpp"
#include "platform/shell.hpp"
#include "platform/sound_player.hpp"

namespace tarvo {

// The services the core works through, handed to it by the application (or
// by a test, with fakes).
struct Services {
    Shell& shell;
    const Clock& clock;
    Ui& ui;
    // No player: the program is silent.
    SoundPlayer* sounds = nullptr;
};

} // namespace tarvo
