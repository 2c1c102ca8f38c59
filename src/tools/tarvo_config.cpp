// tarvo-config: checks, upgrades and shows configuration files with the
// program's own reader and writer.

#include "config/configuration_file.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "platform/system_clock.hpp"
#include "tools/config_dump.hpp"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

constexpr const char* usage = "usage: tarvo-config check|upgrade|dump FILE\n"
                              "  check    show each message loading FILE would show\n"
                              "  upgrade  write FILE as Tarvo would save it, to standard output\n"
                              "  dump     show the loaded configuration as JSON\n";

// Collects the messages a load shows instead of showing them.
class CollectingUi final : public tarvo::Ui {
public:
    // Answering Ok at once lets a load run to its end without a user, with the messages kept in
    // the order they came.
    tarvo::MessageResult showMessage(const tarvo::Message& message) override {
        messages.push_back(message);
        return tarvo::MessageResult::Ok;
    }
    std::vector<tarvo::Message> messages;
};

// Keeps each message text on one output line: a CR LF pair comes out as the four characters \r\n.
// Backslashes already in the text pass unchanged.
std::string escapeLineBreaks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

void printMessages(const std::vector<tarvo::Message>& messages, std::ostream& out) {
    for (const tarvo::Message& m : messages) {
        out << m.caption << ": " << escapeLineBreaks(m.text) << '\n';
    }
}

// The arguments are UTF-8 text, as the core's paths are.
int run(const std::vector<std::string>& arguments) {
    if (arguments.size() != 3) {
        std::cerr << usage;
        return 2;
    }
    const std::string& command = arguments[1];
    if (command != "check" && command != "upgrade" && command != "dump") {
        std::cerr << usage;
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path file =
        std::filesystem::absolute(tarvo::files::toPath(arguments[2]), ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "tarvo-config: " << arguments[2] << ": no such file\n";
        return 2;
    }

    // The program folder of a configuration is the folder that holds it, and
    // the program runs in it: relative paths in the file are relative to it.
    const std::string path = tarvo::files::pathText(file);
    const std::string folder(tarvo::path::parentFolder(path));
    std::filesystem::current_path(tarvo::files::toPath(folder), ec);
    if (ec) {
        std::cerr << "tarvo-config: " << folder << ": " << ec.message() << '\n';
        return 2;
    }
    tarvo::AppState state{folder};
    state.currentConfigurationName = std::string(tarvo::path::fileTitle(path));
    tarvo::NoShell shell;
    tarvo::SystemClock clock;
    CollectingUi ui;
    const tarvo::Services services{shell, clock, ui};
    const int version = tarvo::loadConfiguration(state, services, path);

    if (command == "check") {
        printMessages(ui.messages, std::cout);
        return ui.messages.empty() ? 0 : 1;
    }
    printMessages(ui.messages, std::cerr);
    if (command == "upgrade") {
        tarvo::UnwritableValue refused;
        const std::optional<std::string> bytes =
            tarvo::serializeConfiguration(state, clock.now(), refused);
        if (!bytes) {
            printMessages({tarvo::unwritableValueMessage(path, refused)}, std::cerr);
            return 1;
        }
        std::fwrite(bytes->data(), 1, bytes->size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::cout << tarvo::dumpConfiguration(state, version)
                     .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
    return 0;
}

} // namespace

#if defined(_WIN32)
// The arguments as the system has them, in UTF-16, whatever the code page;
// the output in binary mode, so that it is byte for byte what the Linux tool
// writes (a text-mode stream would make every line feed a CR LF, and
// `upgrade`'s CR LF a CR CR LF).
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const int length =
            ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, argument.data(), length, nullptr, nullptr);
        argument.resize(argument.size() - 1);
        arguments.push_back(std::move(argument));
    }
    return run(arguments);
}
#else
int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv, argv + argc));
}
#endif
