/*
 * Holds at most one sound request: ask overwrites it, and take always empties it, dropping a
 * click's sound once it is more than 300 ms old.
 */
#include "options/waiting_sound.hpp"

#include <utility>

namespace tarvo {

void WaitingSound::ask(std::string file, bool click, Clock::time_point at) {
    request_ = Request{std::move(file), click, at};
}

std::optional<std::string> WaitingSound::take(Clock::time_point now) {
    std::optional<Request> request = std::exchange(request_, std::nullopt);
    if (!request || (request->click && now - request->at > clickSoundLimit)) {
        return std::nullopt;
    }
    return std::move(request->file);
}

} // namespace tarvo
