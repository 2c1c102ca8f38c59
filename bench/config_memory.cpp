// The memory a load takes for a very large favorites list. A configuration of
// about 58 MB, nearly all of it favorites (file items whose files exist, and
// Internet addresses), is made in a temporary program folder and loaded once
// in a forked child, which reports its peak resident size before and after the
// load. Prints the file size, the peak and their ratio, and the size of a
// button and of a favorites entry. An item read from the file keeps its
// texts in the file's bytes, so the file counts once: the load peaks at most
// at 2 x the file and holds at most 1.5 x after it.
//
//   tarvo_config_memory [megabytes of the file, 58 when left out]

#include "bench_support.hpp"
#include "config/configuration_file.hpp"
#include "model/launch_button.hpp"
#include "platform/shell.hpp"
#include "state/app_state.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;
using tarvo::bench::FixedClock;
using tarvo::bench::require;
using tarvo::bench::TemporaryFolder;

void touch(const std::string& file) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    require(f != nullptr, "cannot make " + file);
    std::fclose(f);
}

struct Made {
    std::uintmax_t bytes = 0;
    long items = 0;
};

// The two kinds of list: items with every field a favorite carries (a third of
// them files that exist, the rest Internet addresses), and bare addresses with
// a name, where the loaded items themselves outweigh the text they come from.
enum class Shape { Full, Bare };

// Writes the file line by line, so the program holds no copy of it when the
// child is forked.
Made writeLargeFavorites(const fs::path& root, const std::string& file, std::uintmax_t wantedBytes,
                         Shape shape) {
    const std::string folders = (root / "work").string();
    const std::string sounds = (root / "sounds").string();
    fs::create_directories(folders);
    fs::create_directories(sounds);
    for (int i = 0; i < 10; ++i) {
        fs::create_directories(folders + "/folder_" + std::to_string(i));
        touch(sounds + "/sound_" + std::to_string(i) + ".wav");
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    require(static_cast<bool>(out), "cannot write " + file);
    std::uintmax_t written = 0;
    const auto line = [&](const std::string& text) {
        out << text << "\r\n";
        written += text.size() + 2;
    };
    line("TARVO CONFIGURATION FILE v9.0");
    line("12/18/2026  09:30:15");
    line("SETTINGS");
    line("CategoryOnEntry Main");
    line("BUTTONS");
    line("CATEGORY Main");
    line("FAVORITES");

    Made made;
    int depth = 0;
    for (long n = 0; written < wantedBytes; ++n) {
        // A submenu every 500 items, three deep at most.
        if (n % 500 == 0) {
            if (depth == 3) {
                line("END_MENU");
                line("END_MENU");
                depth -= 2;
            }
            line("MENU Group " + std::to_string(n / 500));
            ++depth;
        }
        const std::string id = std::to_string(n);
        ++made.items;
        if (shape == Shape::Bare) {
            line("ITEM_URL https://example.org/" + id);
            line("NAME Site " + id);
            line("end");
            continue;
        }
        const std::string pick = std::to_string(n % 10);
        if (n % 3 == 0) {
            // A file item: its file must exist, or the load drops it.
            const std::string folder = (root / "items" / std::to_string(n / 3000)).string();
            if (n % 3000 == 0) {
                fs::create_directories(folder);
            }
            const std::string target = folder + "/favorite_" + id + ".txt";
            touch(target);
            line("ITEM " + target);
        } else {
            line("ITEM_URL https://example.org/bookmarks/" + id + "/index.html?from=favorites");
        }
        line("NAME Favorite " + id + ": notes on the quarterly plan");
        line("PARAMETERS --open \"favorite " + id + "\" -v");
        line("DIRECTORY " + folders + "/folder_" + pick);
        line("SOUND " + sounds + "/sound_" + pick + ".wav");
        if (n % 4 == 1) {
            line("OPEN Maximized");
        }
        if (n % 3 == 1) {
            line("ZIP_FILE_NAME package_" + id + ".zip");
            line("ZIP_FILE_VERSION 3." + pick + ".1");
            line("ZIP_FILE_DATE 05/21/2024");
            line("ZIP_FILE_SIZE " + std::to_string(100000 + n * 37));
            line("AUTHOR Author Number " + id);
            line("AUTHOR_URL https://example.org/authors/" + id);
            line("SHAREWARE_SITE Mirror " + pick);
            line("DOWNLOAD_URL https://example.org/downloads/package_" + id + ".zip");
            line("DOWNLOAD_DATE 06/02/2024");
            line("REGISTRATION_CODE REG-" + id + "-7F3A-22C1");
        }
        line("end");
    }
    for (; depth >= 0; --depth) {
        line("END_MENU");
    }
    line("FILE_DIALOG_PARAMETERS");
    line("ButtonApp 0 default");
    line("Icons 0 default");
    line("PropsSound 0 default");
    line("Sounds 0 default");
    out.close();
    require(static_cast<bool>(out), "cannot write " + file);
    made.bytes = fs::file_size(file);
    return made;
}

long countItems(const FavoritesMenu& menu) {
    long count = 0;
    for (const FavoritesMenu::Entry& e : menu.entries) {
        count += e.submenu() ? countItems(*e.submenu()) : 1;
    }
    return count;
}

struct Measured {
    long baselineKiB = 0; // the child's peak before the load
    long peakKiB = 0;     // and after it
    long heldKiB = 0;     // resident after the load: the loaded configuration
    long items = 0;
    int messages = 0;
    double seconds = 0;
};

// The load's messages, but for the note that a list this long is more than
// the Favorites menu offers: that one is due.
class LoadUi final : public Ui {
public:
    MessageResult showMessage(const Message& message) override {
        if (message.caption != "Favorites Menu is Full") {
            ++shown;
            last = message.caption + ": " + message.text;
        }
        return MessageResult::Ok;
    }
    int shown = 0;
    std::string last;
};

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One load in a child of its own, so that nothing this program did before
// counts towards its peak.
Measured loadInChild(const std::string& programFolder, const std::string& file) {
    int channel[2];
    require(pipe(channel) == 0, "cannot make a pipe");
    const pid_t child = fork();
    require(child >= 0, "cannot fork");
    if (child == 0) {
        close(channel[0]);
        Measured m;
        m.baselineKiB = peakKiB();
        FixedClock clock;
        NoShell shell;
        LoadUi ui;
        const Services services{shell, clock, ui};
        AppState state(programFolder);
        const auto start = std::chrono::steady_clock::now();
        loadConfiguration(state, services, file);
        m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        m.peakKiB = peakKiB();
        m.heldKiB = residentKiB();
        m.items = state.favorites.root() ? countItems(*state.favorites.root()) : 0;
        m.messages = ui.shown;
        if (ui.shown > 0) {
            std::fprintf(stderr, "tarvo_config_memory: the load showed %s\n", ui.last.c_str());
        }
        const bool sent = write(channel[1], &m, sizeof m) == static_cast<ssize_t>(sizeof m);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Measured m;
    const ssize_t got = read(channel[0], &m, sizeof m);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    require(got == static_cast<ssize_t>(sizeof m) && WIFEXITED(status) && WEXITSTATUS(status) == 0,
            "the loading child failed");
    return m;
}

void measure(const char* label, Shape shape, double megabytes) {
    TemporaryFolder folder{"tarvo-memory-"};
    const std::string file = (folder.path() / "Large.cfg").string();
    const Made made = writeLargeFavorites(
        folder.path(), file, static_cast<std::uintmax_t>(megabytes * 1024 * 1024), shape);
    const Measured m = loadInChild(folder.path().string(), file);
    require(m.messages == 0, "the load showed messages");
    require(m.items == made.items, "the load kept " + std::to_string(m.items) + " of " +
                                       std::to_string(made.items) + " favorites");

    const double fileMiB = static_cast<double>(made.bytes) / (1024.0 * 1024.0);
    const double loadMiB = static_cast<double>(m.peakKiB - m.baselineKiB) / 1024.0;
    const double heldMiB = static_cast<double>(m.heldKiB - m.baselineKiB) / 1024.0;
    std::printf("%s\n", label);
    std::printf("  file:            %.1f MiB, %ld favorites, loaded in %.2f s\n", fileMiB,
                made.items, m.seconds);
    std::printf("  peak of the load: %.1f MiB, %.2f x the file (at most 2)\n", loadMiB,
                loadMiB / fileMiB);
    std::printf(
        "  held after it:    %.1f MiB, %.2f x the file (the loaded favorites; at most 1.5)\n",
        heldMiB, heldMiB / fileMiB);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const double megabytes = argc > 1 ? std::atof(argv[1]) : 58.0;
        require(argc <= 2 && megabytes > 0, "usage: tarvo_config_memory [megabytes]");
        std::printf("a launch button: %zu bytes besides its texts; a favorites entry: %zu\n",
                    sizeof(LaunchButton), sizeof(FavoritesMenu::Entry));
        measure("favorites with every field", Shape::Full, megabytes);
        measure("bare Internet addresses", Shape::Bare, megabytes);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo_config_memory: %s\n", e.what());
        return 1;
    }
}
