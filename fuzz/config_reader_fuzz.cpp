// Feeds arbitrary bytes to the configuration reader, then checks that the
// file the writer makes of whatever was read reads back to the very same file,
// without a single complaint, unless the writer refused a value that holds a
// control character the file gave it. Any difference is a reader/writer disagreement
// that would change a user's configuration on the next save.

#include "config/configuration_file.hpp"
#include "config/configuration_text.hpp"
#include "model/services.hpp"
#include "model/text.hpp"
#include "model/ui.hpp"
#include "platform/clock.hpp"
#include "platform/shell.hpp"
#include "state/app_state.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

// A fixed time, so that creation dates and dropped past schedules are the same
// in both loads.
class FixedClock final : public tarvo::Clock {
public:
    tarvo::LocalTime now() const override { return {2026, 12, 18, 9, 30, 15}; }
};

class CountingUi final : public tarvo::Ui {
public:
    tarvo::MessageResult showMessage(const tarvo::Message&) override {
        ++shown;
        return tarvo::MessageResult::Ok;
    }
    long shown = 0;
};

// The program folder of every load, made once. Bare sound file names are
// looked up there: it holds one of the default sounds and one of the user's
// own, so both ways of writing a sound row are reached. Its documents have
// names that begin and end with blanks, which the default names of buttons
// then carry, for relative targets such as "./ lead.txt".
class ProgramFolder {
public:
    ProgramFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvo-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
        for (const char* name : {"Tarvo_Pop.wav", "mine.wav", " lead.txt", "trail .txt"}) {
            std::FILE* file = std::fopen((path + "/" + name).c_str(), "wb");
            if (!file) {
                std::perror(name);
                std::abort();
            }
            std::fclose(file);
        }
    }
    ~ProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    std::string path;
};

const std::string& programFolder() {
    static const ProgramFolder folder;
    return folder.path;
}

// Runs the load in the program folder, as the program runs, so relative paths
// name its files. libFuzzer writes its files with the directory it had.
class InProgramFolder {
public:
    InProgramFolder() {
        if (started() < 0 || chdir(programFolder().c_str()) != 0) {
            std::perror("chdir");
            std::abort();
        }
    }
    ~InProgramFolder() { back(); }
    InProgramFolder(const InProgramFolder&) = delete;
    InProgramFolder& operator=(const InProgramFolder&) = delete;

    static void back() {
        if (fchdir(started()) != 0) {
            std::perror("fchdir");
            std::abort();
        }
    }

private:
    // The directory the fuzzer started in, taken before the first load.
    static int started() {
        static const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return folder;
    }
};

struct Load {
    // Nothing when the writer refused a value that holds a character the
    // file cannot hold (`refused`).
    std::optional<std::string> written;
    tarvo::UnwritableValue refused;
    int version = -1;
    long messages = 0;
    bool modified = false;
};

Load loadAndWrite(std::string bytes) {
    const InProgramFolder inProgramFolder;
    FixedClock clock;
    tarvo::NoShell shell;
    CountingUi ui;
    const tarvo::Services services{shell, clock, ui};
    tarvo::AppState state(programFolder());

    Load result;
    result.version = tarvo::loadConfiguration(state, services, "fuzz.cfg",
                                              tarvo::ConfigurationText(std::move(bytes)));
    result.messages = ui.shown;
    result.modified = state.model.modified();
    result.written = tarvo::serializeConfiguration(state, clock.now(), result.refused);
    return result;
}

// Prints where the two files part, with some context.
void showDifference(std::string_view first, std::string_view second) {
    std::size_t at = 0;
    while (at < first.size() && at < second.size() && first[at] == second[at]) {
        ++at;
    }
    const std::size_t lineStart = at == 0 ? std::string_view::npos : first.rfind('\n', at - 1);
    const std::size_t from = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::fprintf(stderr, "first difference at byte %zu\n--- first write, from there:\n%.*s\n", at,
                 static_cast<int>(std::min<std::size_t>(first.size() - from, 400)),
                 first.data() + from);
    std::fprintf(stderr, "--- second write, from there:\n%.*s\n",
                 static_cast<int>(std::min<std::size_t>(second.size() - from, 400)),
                 second.data() + from);
}

// Stops the run so that libFuzzer keeps the input. abort() skips the static
// destructors, so the program folder is removed here.
[[noreturn]] void stop() {
    InProgramFolder::back();
    std::error_code ignored;
    std::filesystem::remove_all(programFolder(), ignored);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Load first = loadAndWrite(std::string(bytes));
    if (!first.written) {
        // Only a character the file held can be in what was read from it.
        if (!tarvo::isUnstorableCharacter(first.refused.character) ||
            bytes.find(first.refused.character) == std::string_view::npos) {
            std::fprintf(stderr, "\n*** the save was refused for the %s of %s\n",
                         first.refused.field.c_str(), first.refused.owner.c_str());
            stop();
        }
        return 0;
    }
    const Load second = loadAndWrite(*first.written);

    if (second.written != first.written) {
        std::fprintf(stderr, "\n*** the written file does not read back to itself\n");
        showDifference(*first.written, second.written.value_or("(refused)"));
        stop();
    }
    if (second.version != 9) {
        std::fprintf(stderr, "\n*** the written file reads as version %d\n", second.version);
        stop();
    }
    if (second.messages != 0) {
        std::fprintf(stderr, "\n*** reading the written file showed %ld messages\n",
                     second.messages);
        stop();
    }
    if (second.modified) {
        std::fprintf(stderr, "\n*** reading the written file left the configuration modified\n");
        stop();
    }
    return 0;
}
