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
    // The sound that answers a click: a player still getting ready drops it
    // once it would come too late to go with the click (see WaitingSound).
    virtual void playClick(const std::string& file, bool synchronous) { play(file, synchronous); }
    // Gets ready for the first sound ahead of it, where that takes a while;
    // returns at once.
    virtual void prepare() {}
};

} // namespace tarvo
