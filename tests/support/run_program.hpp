#pragma once

// Runs a program as a child process in a folder and collects what it wrote:
// fork and exec on POSIX, CreateProcessW on Windows (which has no fork).

#include <string>
#include <vector>

namespace tarvo::test {

struct ProgramRun {
    bool finished = false; // started and ended by itself
    int status = -1;       // its exit status
    std::string out;
    std::string err;
};

// `program` with the arguments (UTF-8), in `folder`, with standard output
// and error each in a file of their own.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder);

} // namespace tarvo::test
