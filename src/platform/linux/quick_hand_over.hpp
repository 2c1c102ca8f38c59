#pragma once

// A later start's request handed to the running program before anything of
// the toolkit is loaded: plain POSIX calls, the same socket, the same line
// and the same trust rules as SingleInstance. Where it cannot tell the
// socket's place as SingleInstance would (names it would change, a folder it
// would not use), it says so, and the start goes on the long way.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The socket SingleInstance(key) listens on in `runtimeFolder` (the user's
// runtime folder, as the environment names it); none when the key or the
// folder is one SingleInstance would name differently.
std::optional<std::string> quickSocketPath(std::string_view key, std::string_view runtimeFolder);

enum class QuickAnswer {
    Taken,
    Refused,
    // Nothing was sent: no program listens, or the folder, the socket or
    // the process behind it is not the user's own.
    NotThere,
    // The line went out but no answer came back in time.
    Unanswered,
};

// Sends `line` and its line end on the connected socket `fd` and reads the
// answer's first line (without its end), waiting up to timeoutMs for it;
// none when the line did not go out or no whole line came back.
std::optional<std::string> exchangeLine(int fd, std::string_view line, int timeoutMs);

// Hands `line` (without its line end) to the program listening on
// `socketPath`, waiting for its answer up to timeoutMs; no retry.
QuickAnswer quickHandOver(const std::string& socketPath, std::string_view line, int timeoutMs);

} // namespace tarvo
