// Tarvo's binary: a small program that hands a later start's request to the
// running Tarvo at once, or loads the program itself (tarvo-program.so beside
// it, src/main.cpp) and runs it. A request handed over this way loads no
// toolkit and opens no display: a key bound to `tarvo --toggle` shows the
// window as fast as the running program can paint it.

#include "app/remote_control.hpp"
#include "platform/linux/quick_hand_over.hpp"
#include "qt/toolkit_options.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// As long as SingleInstance waits for the running program's answer.
constexpr int answerTimeoutMs = 3000;

// The folder of this binary, through any links to it.
std::string ownFolder() {
    char path[PATH_MAX];
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0) {
        return ".";
    }
    const std::string whole(path, static_cast<std::size_t>(size));
    const std::size_t slash = whole.rfind('/');
    return slash == std::string::npos ? "." : whole.substr(0, std::max<std::size_t>(slash, 1));
}

int runProgram(int argc, char** argv) {
    const std::string module = ownFolder() + "/tarvo-program.so";
    void* program = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Main = int (*)(int, char**);
    Main run = program ? reinterpret_cast<Main>(::dlsym(program, "tarvoProgramMain")) : nullptr;
    if (!run) {
        const char* why = ::dlerror();
        std::fprintf(stderr, std::string(tarvo::programNotLoadedText).c_str(), module.c_str(),
                     why ? why : "no program in it");
        return 1;
    }
    return run(argc, argv);
}

} // namespace

int main(int argc, char** argv) {
    const tarvo::CommandLine commandLine = tarvo::parseCommandLine(
        std::vector<std::string>(argv + std::min(argc, 1), argv + argc), tarvo::qtOptions);
    if (const std::optional<int> code = tarvo::answerWithoutProgram(commandLine)) {
        return *code;
    }
    // The user's name as the program takes it: $USER, else the name of the
    // home folder. A start with names the quick way cannot place (see
    // quickSocketPath) goes the program's way.
    const char* user = std::getenv("USER");
    const char* home = std::getenv("HOME");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string name = user ? user : "";
    if (name.empty() && home) {
        const std::string_view folder(home);
        name = folder.substr(folder.rfind('/') + 1);
    }
    if (name.empty() || name == "." || name == ".." || !runtime) {
        return runProgram(argc, argv);
    }
    const std::optional<std::string> socket = tarvo::quickSocketPath("tarvo-" + name, runtime);
    if (!socket) {
        return runProgram(argc, argv);
    }
    // A start without options knocks as earlier versions did (see main.cpp).
    const std::string knock = argc > 1 ? tarvo::encodeRequest(commandLine.request) : "activate";
    switch (tarvo::quickHandOver(*socket, knock, answerTimeoutMs)) {
    case tarvo::QuickAnswer::Taken:
        return 0;
    case tarvo::QuickAnswer::Refused:
    case tarvo::QuickAnswer::Unanswered:
        // The running program has the line: starting another would ask twice.
        std::fwrite(tarvo::requestNotTakenText.data(), 1, tarvo::requestNotTakenText.size(),
                    stderr);
        return 1;
    case tarvo::QuickAnswer::NotThere:
        break;
    }
    return runProgram(argc, argv);
}
