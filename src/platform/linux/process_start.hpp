#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// What starting a detached process met: nothing (started), or the step that
// failed with its errno.
struct ProcessStart {
    enum class Step { Started, Folder, Program, System };
    Step step = Step::Started;
    int error = 0;

    bool started() const { return step == Step::Started; }
};

// Starts `program` (a path, made absolute against our own folder) with these
// arguments as a process of its own session, detached: it is no child of
// ours, so nothing is left to reap. The strings go to the kernel as the bytes
// they are, never through a command interpreter; the child starts in
// `directory` (our own folder when empty) without our folder changing, with
// none of our descriptors beyond the standard three, default signal
// dispositions and no blocked signals. The answer comes after the exec, so a
// program that cannot run is told as such.
ProcessStart startDetachedProcess(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& directory);

// Runs a short helper tool as our child, its arguments as bytes, and
// returns what it wrote to its standard output (its input and error output
// are /dev/null); nothing when it cannot start, fails or takes longer than
// `timeoutMs` (then it is killed).
std::optional<std::string> runForOutput(const std::string& program,
                                        const std::vector<std::string>& arguments, int timeoutMs);

} // namespace tarvo
