#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tarvo {

// The sound asked for while the player is still getting ready. Each request
// replaces the one before, as a sound playing is cut by the next one. Once
// the player is ready the last request plays, unless it answers a click and
// is older than clickSoundLimit by then: heard that late, it would answer
// nothing the user did.
class WaitingSound {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds clickSoundLimit{300};

    void ask(std::string file, bool click, Clock::time_point at);
    // The file to play now that the player is ready, if any; nothing waits after.
    std::optional<std::string> take(Clock::time_point now);

private:
    struct Request {
        std::string file;
        bool click = false;
        Clock::time_point at;
    };
    std::optional<Request> request_;
};

} // namespace tarvo
