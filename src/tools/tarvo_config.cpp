// tarvo-config: checks, upgrades and shows configuration files with the
// program's own reader and writer.

#include "config/configuration_file.hpp"
#include "model/path.hpp"
#include "platform/system_clock.hpp"
#include "tools/config_dump.hpp"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* usage = "usage: tarvo-config check|upgrade|dump FILE\n"
                              "  check    show each message loading FILE would show\n"
                              "  upgrade  write FILE as Tarvo would save it, to standard output\n"
                              "  dump     show the loaded configuration as JSON\n";

// Collects the messages a load shows instead of showing them.
class CollectingUi final : public tarvo::Ui {
public:
    tarvo::MessageResult showMessage(const tarvo::Message& message) override {
        messages.push_back(message);
        return tarvo::MessageResult::Ok;
    }
    std::vector<tarvo::Message> messages;
};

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

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << usage;
        return 2;
    }
    const std::string command = argv[1];
    if (command != "check" && command != "upgrade" && command != "dump") {
        std::cerr << usage;
        return 2;
    }
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(argv[2], ec);
    if (ec || !std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "tarvo-config: " << argv[2] << ": no such file\n";
        return 2;
    }

    // The program folder of a configuration is the folder that holds it, and
    // the program runs in it: relative paths in the file are relative to it.
    const std::string path = file.string();
    const std::string folder(tarvo::path::parentFolder(path));
    std::filesystem::current_path(folder, ec);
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
