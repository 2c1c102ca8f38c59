// Writes the full configuration the benchmarks use into a program folder,
// with every file it points at, for timing the whole program on it.
//
//   tarvo_bench_config <program folder> [file name, Full.cfg when left out]

#include "config/configuration_file.hpp"
#include "full_configuration.hpp"
#include "platform/shell.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

// Writing the configuration asks nothing; any message is a fault.
class FailingUi final : public tarvo::Ui {
public:
    tarvo::MessageResult showMessage(const tarvo::Message& message) override {
        std::fprintf(stderr, "tarvo_bench_config: %s: %s\n", message.caption.c_str(),
                     message.text.c_str());
        failed = true;
        return tarvo::MessageResult::Ok;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tarvo_bench_config <program folder> [file name]\n");
        return 2;
    }
    try {
        namespace fs = std::filesystem;
        const fs::path folder = fs::absolute(argv[1]);
        fs::create_directories(folder);
        const std::string file = (folder / (argc == 3 ? argv[2] : "Full.cfg")).string();

        tarvo::bench::FixedClock clock;
        tarvo::NoShell shell;
        FailingUi ui;
        const tarvo::Services services{shell, clock, ui};
        tarvo::AppState state(folder.string());
        tarvo::bench::buildFullConfiguration(state, services, folder);
        if (!tarvo::writeConfigurationFile(state, services, file) || ui.failed) {
            std::fprintf(stderr, "tarvo_bench_config: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo_bench_config: %s\n", e.what());
        return 1;
    }
}
