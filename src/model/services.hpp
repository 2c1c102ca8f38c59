#pragma once

#include "model/ui.hpp"
#include "platform/clock.hpp"
#include "platform/help.hpp"
#include "platform/profile.hpp"
#include "platform/shell.hpp"
#include "platform/sound_player.hpp"

namespace tarvo {

// The services the core works through, handed to it by the application's
// root (or by a test, with fakes): the platform's and the boxes of the
// windows.
struct Services {
    Shell& shell;
    const Clock& clock;
    Ui& ui;
    // No player: the program is silent.
    SoundPlayer* sounds = nullptr;
    // What the program records between starts. The controller needs one;
    // the parts below it that do not are handed none.
    Profile* profile = nullptr;
    // No help: the program has no help window.
    Help* help = nullptr;
};

} // namespace tarvo
