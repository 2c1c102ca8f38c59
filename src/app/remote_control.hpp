#pragma once

// The program's command line, and what a later start hands to the running
// program over the one-instance socket: one line of text, versioned, that
// the running program reads back by the same rules. What it cannot read
// whole is refused and does nothing.

#include "model/ui.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// What a start asks of the running program.
struct RemoteRequest {
    enum class Action { Show, Hide, Toggle, Search, Category };
    Action action = Action::Show;
    // Search: the text to search for (may be empty); Category: its name.
    std::string text;

    friend bool operator==(const RemoteRequest&, const RemoteRequest&) = default;
};

// An option of the windowing toolkit's own (such as "platform" or
// "session"), left to it: its name without dashes, and whether the next
// argument is its value.
struct ToolkitOption {
    std::string_view name;
    bool takesValue = false;
};

struct CommandLine {
    enum class Outcome { Run, Help, Bad };
    Outcome outcome = Outcome::Run;
    // Run: what the start asks; a plain start asks the running program to
    // show itself.
    RemoteRequest request;
    // Bad: what was wrong, one line for standard error before the usage.
    std::string problem;
};

// The arguments after the program's name. The toolkit's own options are
// skipped with their values, as the toolkit takes them itself.
CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             std::span<const ToolkitOption> toolkit = {});

// What --help prints, and a bad option prints to standard error.
extern const std::string_view usageText;

// A command line that needs no program (--help, a bad option): prints what
// it asks for and gives the exit code; none for a start.
std::optional<int> answerWithoutProgram(const CommandLine& commandLine);

// A program started for the request, none running, begins hidden in the
// tray: asked to hide, or to toggle a window that was not there.
bool startsHidden(const RemoteRequest& request);

// The request as the socket carries it: one line, without its line end.
// The text's bytes outside printable ASCII, and '%', are written %XX.
std::string encodeRequest(const RemoteRequest& request);
// The request a line (without its line end) carries; none when the line is
// of another version, names no request, or is damaged in any way. The line
// "activate" of earlier versions asks the program to show itself.
std::optional<RemoteRequest> decodeRequest(std::string_view line);
// The longest line, line end included, a reader takes.
inline constexpr std::size_t maxRequestBytes = 4096;
// The answers of the running program: taken, or refused.
inline constexpr std::string_view requestTaken = "ok";
inline constexpr std::string_view requestRefused = "refused";

// The boxes of the running program about a request.
inline constexpr std::string_view unknownCategoryCaption = "Unknown Category";
inline constexpr std::string_view unknownCategoryText = "There is no category named \"%s\".";
Message unknownCategoryMessage(std::string_view name);
inline constexpr std::string_view requestWaitsCaption = "Dialog Open";
inline constexpr std::string_view requestWaitsText =
    "TARVO has a dialog open. Close it, then ask again.";
Message requestWaitsMessage();

// What a start that could not hand its request over prints to standard error.
inline constexpr std::string_view requestNotTakenText =
    "tarvo: the running Tarvo did not take the request\n";
// What a start prints when the program's own module (beside its binary)
// cannot be loaded: the module's path, and why.
inline constexpr std::string_view programNotLoadedText =
    "tarvo: the program's part %s cannot be loaded: %s\n";

} // namespace tarvo
