#pragma once

#include <string>

namespace tarvo {

// Plays wave files by name. Asynchronous play returns at once and replaces
// the sound playing; synchronous play returns when the sound has ended. A
// file that cannot be played plays nothing, and nothing ever plays instead.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const std::string& file, bool synchronous) = 0;
};

} // namespace tarvo
