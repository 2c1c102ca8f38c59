// What the launch probe program wrote of its start (its arguments, its
// folder), a line each, once it has written it.

#pragma once

#include "support/fakes.hpp"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tarvo::test {

// Waits up to 10 s for the probe's file; its lines, or none.
inline std::vector<std::string> waitForProbe(const std::string& file) {
    for (int attempt = 0; attempt < 200 && !std::filesystem::exists(file); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<std::string> lines;
    std::istringstream in(readFile(file));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace tarvo::test
