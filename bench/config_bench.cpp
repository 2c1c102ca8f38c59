// Reading and writing a full configuration, each against plain file I/O of
// the same bytes. The end of the run prints how many times slower the
// program's own read and write are than the plain passes.

#include "model/app_state.hpp"
#include "model/configuration_file.hpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;

// Every run stamps and compares the same time, so the bytes never differ.
class FixedClock final : public Clock {
public:
    LocalTime now() const override { return {2026, 12, 18, 9, 30, 15}; }
};

// A read of the full configuration shows no message; any one is a fault.
class CountingUi final : public Ui {
public:
    MessageResult showMessage(const Message& message) override {
        ++shown;
        last = message.caption + ": " + message.text;
        return MessageResult::Ok;
    }
    int shown = 0;
    std::string last;
};

void require(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

// The program folder of the run, removed with everything in it at exit.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A fixed-width name keeps the file the same size from run to run.
            std::string id = std::to_string(random());
            id.insert(0, 10 - std::min<std::size_t>(id.size(), 10), '0');
            const fs::path candidate = fs::temp_directory_path() / ("tarvo-bench-" + id);
            if (fs::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string makeFile(const fs::path& file, std::string_view bytes = "tarvo") {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "cannot write " + file.string());
    return file.string();
}

std::string makeFolder(const fs::path& folder) {
    fs::create_directories(folder);
    return folder.string();
}

std::string readWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    require(static_cast<bool>(in) || in.eof(), "cannot read " + file);
    return bytes;
}

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// A schedule of each kind in turn; the one-time dates lie years ahead of
// the clock so the reader keeps them all.
template <class Schedule> void fillSchedule(Schedule& s, int n) {
    switch (n % 4) {
    case 0:
        s.kind = ScheduleKind::Daily;
        break;
    case 1:
        s.kind = ScheduleKind::Weekly;
        s.weekday = 1 + n % 7;
        break;
    case 2:
        s.kind = ScheduleKind::Monthly;
        s.dayOfMonth = n % 29 == 28 ? -1 : 1 + n % 28;
        break;
    default:
        s.kind = ScheduleKind::One_Time;
        s.month = 1 + n % 12;
        s.day = 1 + n % 28;
        s.year = 2031 + n % 5;
        break;
    }
    s.hour = 1 + n % 12;
    s.minute = n % 60;
    s.isAm = n % 2 == 0;
}

std::unique_ptr<DownloadInfo> downloadInfo(int n) {
    auto info = std::make_unique<DownloadInfo>();
    const std::string id = std::to_string(n);
    info->registrationCode = "REG-" + id + "-7F3A-22C1";
    info->zipFile = "package_" + id + ".zip";
    info->version = "3." + std::to_string(n % 10) + ".1";
    info->fileDate = "05/21/2024";
    info->fileSize = std::to_string(100000 + n * 37);
    info->author = "Author Number " + id;
    info->authorUrl = "https://example.org/authors/" + id;
    info->downloadSite = "Mirror " + std::to_string(n % 7);
    info->downloadUrl = "https://example.org/downloads/package_" + id + ".zip";
    info->downloadDate = "06/02/2024";
    return info;
}

// The files a full configuration points at, all real.
struct Resources {
    std::vector<std::string> folders;
    std::vector<std::string> sounds;
    std::vector<std::string> icons;
};

Resources makeResources(const fs::path& root) {
    Resources r;
    for (int i = 0; i < 10; ++i) {
        r.folders.push_back(makeFolder(root / "work" / ("folder_" + std::to_string(i))));
        r.sounds.push_back(makeFile(root / "sounds" / ("sound_" + std::to_string(i) + ".wav")));
        r.icons.push_back(makeFile(root / "icons" / ("icon_" + std::to_string(i) + ".ico")));
    }
    return r;
}

// Documents mostly, with some programs and folders among them.
std::string makeTarget(const fs::path& folder, int slot) {
    if (slot % 25 == 24) {
        return makeFolder(folder / ("folder_" + twoDigits(slot)));
    }
    if (slot % 10 == 9) {
        const std::string program = makeFile(folder / ("tool_" + twoDigits(slot)), "#!/bin/sh\n");
        fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
        return program;
    }
    return makeFile(folder / ("document_" + twoDigits(slot) + ".txt"));
}

void addButtons(AppState& state, const Services& services, const fs::path& root,
                const Resources& r) {
    for (int c = 0; c < MAX_CATEGORIES; ++c) {
        const std::string name = "Category " + twoDigits(c + 1) + " Projects";
        require(state.model.newCategory(c, name) != nullptr, "cannot make " + name);
        const fs::path folder = root / "targets" / ("category_" + twoDigits(c + 1));
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            const int n = c * SLOTS_PER_CATEGORY + slot;
            const std::size_t pick = static_cast<std::size_t>(n % 10);
            const std::string target = makeTarget(folder, slot);
            LaunchButton* b =
                state.model.newButtonInSlot(services, c, slot, "Button " + std::to_string(n),
                                            target, r.icons[pick], 1 + n % 9, 2 + n % 2);
            require(b != nullptr, "cannot place button " + std::to_string(n));
            b->setButtonText("a\\nb");
            b->setCreatedDate("03/14/2025");
            b->setUsage(1 + n % 50, "11/02/2026");
            b->setParameters("--open \"file " + std::to_string(n) + "\" -v");
            b->setDirectory(r.folders[pick]);
            b->setSoundFile(r.sounds[pick]);
            auto schedule = std::make_unique<LaunchSchedule>();
            fillSchedule(*schedule, n);
            b->setSchedule(std::move(schedule));
            b->setDownloadInfo(downloadInfo(n));
            // The setters drop what does not exist; a dropped field would
            // make the benchmark measure less than a full configuration.
            require(b->iconFile() == r.icons[pick] && b->directory() == r.folders[pick] &&
                        b->soundFile() == r.sounds[pick] && b->openMode() == 2 + n % 2,
                    "button " + std::to_string(n) + " lost a field");
        }
    }
}

void addAlarms(AppState& state) {
    for (int i = 0; i < AlarmTable::capacity; ++i) {
        auto alarm = std::make_unique<AlarmEntry>();
        fillSchedule(*alarm, i);
        alarm->message = "Alarm " + std::to_string(i + 1) + ": time for the weekly report";
        require(state.alarms.add(std::move(alarm)), "alarm table full");
    }
}

// 200 items: some at the top, some in submenus nested three deep.
void addFavorites(AppState& state, const Services& services, const fs::path& root,
                  const Resources& r) {
    FavoritesTree& tree = state.favorites;
    tree.reset();
    int next = 0;
    const auto addItems = [&](FavoritesMenu* menu, int count) {
        for (int i = 0; i < count; ++i, ++next) {
            const std::size_t pick = static_cast<std::size_t>(next % 10);
            const std::string target =
                makeFile(root / "favorites" / ("favorite_" + std::to_string(next) + ".txt"));
            auto item = LaunchButton::createFavoritesItem(
                services, "Favorite " + std::to_string(next), target, 1 + next % 3);
            item->setParameters("-n " + std::to_string(next));
            item->setDirectory(r.folders[pick]);
            item->setSoundFile(r.sounds[pick]);
            if (next % 3 == 0) {
                item->setDownloadInfo(downloadInfo(next));
            }
            require(tree.insertItem(std::move(item), menu), "cannot insert a favorite");
        }
    };
    const auto addMenu = [&](FavoritesMenu* parent, const std::string& name) {
        auto menu = tree.createMenu(name, parent);
        FavoritesMenu* made = menu.get();
        require(tree.insertSubmenu(std::move(menu), parent), "cannot insert " + name);
        return made;
    };
    FavoritesMenu* top = tree.root();
    addItems(top, 60);
    FavoritesMenu* tools = addMenu(top, "Tools");
    addItems(tools, 40);
    FavoritesMenu* scripts = addMenu(tools, "Scripts");
    addItems(scripts, 30);
    addItems(addMenu(scripts, "Old Scripts"), 20);
    addItems(top, 20);
    addItems(addMenu(top, "Documents"), 30);
    require(next == 200, "favorites count");
}

// Half the replacement sounds in the program folder (stored as bare names),
// half elsewhere (stored as full paths).
void changeSounds(AppState& state, const fs::path& root) {
    for (int i = 0; i < ActionSoundTable::rowCount; ++i) {
        const std::string name = "Custom_Sound_" + std::to_string(i) + ".wav";
        state.sounds.row(i).currentFile =
            makeFile(i % 2 == 0 ? root / name : root / "sounds" / "actions" / name);
    }
}

void setFileDialogs(AppState& state, const Resources& r) {
    for (int row = 0; row < FileDialogMemory::rowCount; ++row) {
        FileDialogPlace& place = state.fileDialogs.place(row);
        place.filterIndex = row + 1;
        place.folder = r.folders[static_cast<std::size_t>(row)];
    }
}

// Everything the benchmarks share: the program folder with its files, the
// configuration written there, and that configuration loaded.
struct BenchData {
    TemporaryFolder folder;
    FixedClock clock;
    NoShell shell;
    CountingUi ui;
    Services services{shell, clock, ui};
    std::string programFolder = folder.path().string();
    std::string configuration = (folder.path() / "Full.cfg").string();
    std::string bytes; // the configuration file as written
    std::unique_ptr<AppState> loaded;
    bool failed = false;

    BenchData() {
        const Resources resources = makeResources(folder.path());
        AppState built(programFolder);
        built.settings.CategoryOnEntry = "Category 05 Projects";
        addButtons(built, services, folder.path(), resources);
        addAlarms(built);
        addFavorites(built, services, folder.path(), resources);
        changeSounds(built, folder.path());
        setFileDialogs(built, resources);
        require(writeConfigurationFile(built, services, configuration), "cannot write");
        bytes = readWhole(configuration);

        // What is loaded must write back byte for byte, or the read skipped
        // part of the file.
        loaded = std::make_unique<AppState>(programFolder);
        require(loadConfiguration(*loaded, services, configuration) == 9, "header not read");
        require(ui.shown == 0, "the read showed " + ui.last);
        require(serializeConfiguration(*loaded, clock.now()) == bytes,
                "the loaded configuration does not write back the same bytes");
        require(loaded->model.totalButtonCount() == MAX_CATEGORIES * SLOTS_PER_CATEGORY,
                "buttons missing after the read");
    }

    void fail(benchmark::State& st, const std::string& why) {
        failed = true;
        st.SkipWithError(why.c_str());
    }
};

void readFull(benchmark::State& st, BenchData& ctx) {
    for (auto _ : st) {
        st.PauseTiming();
        auto fresh = std::make_unique<AppState>(ctx.programFolder);
        st.ResumeTiming();
        const int version = loadConfiguration(*fresh, ctx.services, ctx.configuration);
        benchmark::DoNotOptimize(version);
        benchmark::ClobberMemory();
        st.PauseTiming();
        // Tearing down 3000 buttons is not part of reading them.
        fresh.reset();
        st.ResumeTiming();
        if (version != 9 || ctx.ui.shown != 0) {
            ctx.fail(st, "the read failed");
            break;
        }
    }
    st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(ctx.bytes.size()));
}

void plainRead(benchmark::State& st, BenchData& ctx) {
    for (auto _ : st) {
        std::ifstream in(ctx.configuration, std::ios::binary);
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        if (size <= 0) {
            ctx.fail(st, "the plain read found no file");
            break;
        }
        std::string text(static_cast<std::size_t>(size), '\0');
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        std::vector<std::string_view> lines;
        const std::string_view all(text);
        std::size_t start = 0;
        while (start < all.size()) {
            const std::size_t newline = std::min(all.find('\n', start), all.size());
            std::size_t end = newline;
            if (end > start && all[end - 1] == '\r') {
                --end;
            }
            lines.push_back(all.substr(start, end - start));
            start = newline + 1;
        }
        benchmark::DoNotOptimize(lines.data());
        benchmark::ClobberMemory();
        if (!in || lines.empty()) {
            ctx.fail(st, "the plain read failed");
            break;
        }
    }
    st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(ctx.bytes.size()));
}

void writeFull(benchmark::State& st, BenchData& ctx) {
    const std::string out = (ctx.folder.path() / "Written.cfg").string();
    for (auto _ : st) {
        if (!writeConfigurationFile(*ctx.loaded, ctx.services, out)) {
            ctx.fail(st, "the write failed");
            break;
        }
    }
    st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(ctx.bytes.size()));
}

void plainWriteBytes(benchmark::State& st, BenchData& ctx) {
    const std::string out = (ctx.folder.path() / "Plain.cfg").string();
    for (auto _ : st) {
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file.write(ctx.bytes.data(), static_cast<std::streamsize>(ctx.bytes.size()));
        file.close();
        if (!file) {
            ctx.fail(st, "the plain write failed");
            break;
        }
    }
    st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(ctx.bytes.size()));
}

// The output the flags ask for, keeping each benchmark's real time per
// iteration for the ratios.
class RatioReporter final : public benchmark::BenchmarkReporter {
public:
    RatioReporter() : display_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return display_->ReportContext(context); }
    void Finalize() override { display_->Finalize(); }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations <= 0) {
                continue;
            }
            const double perIteration =
                run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                seconds_[name].push_back(perIteration);
            } else if (run.aggregate_name == "median") {
                // All there is with --benchmark_report_aggregates_only.
                medians_[name] = perIteration;
            }
        }
        display_->ReportRuns(runs);
    }

    // The median over the repetitions, so one disturbed repetition does not
    // move the ratio.
    std::optional<double> seconds(const std::string& name) const {
        const auto found = seconds_.find(name);
        if (found == seconds_.end() || found->second.empty()) {
            const auto median = medians_.find(name);
            return median == medians_.end() ? std::nullopt : std::optional(median->second);
        }
        std::vector<double> times = found->second;
        std::sort(times.begin(), times.end());
        const std::size_t n = times.size();
        return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    }

private:
    std::unique_ptr<benchmark::BenchmarkReporter> display_;
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, double> medians_;
};

void printRatio(const RatioReporter& reporter, const char* label, const std::string& measured,
                const std::string& baseline) {
    const std::optional<double> a = reporter.seconds(measured);
    const std::optional<double> b = reporter.seconds(baseline);
    if (!a || !b || *b <= 0) {
        std::printf("%s ratio: n/a (%s or %s did not run)\n", label, measured.c_str(),
                    baseline.c_str());
        return;
    }
    std::printf("%s ratio: %.2f  (%s %.3f ms / %s %.3f ms)\n", label, *a / *b, measured.c_str(),
                *a * 1e3, baseline.c_str(), *b * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        BenchData ctx;
        benchmark::AddCustomContext(
            "configuration",
            std::to_string(ctx.bytes.size()) + " bytes, " +
                std::to_string(std::count(ctx.bytes.begin(), ctx.bytes.end(), '\n')) + " lines");
        const auto add = [&ctx](const char* name, void (*fn)(benchmark::State&, BenchData&)) {
            benchmark::RegisterBenchmark(name, [fn, &ctx](benchmark::State& st) { fn(st, ctx); })
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        };
        add("BM_ReadConfiguration", readFull);
        add("BM_PlainReadAndSplit", plainRead);
        add("BM_WriteConfiguration", writeFull);
        add("BM_PlainWrite", plainWriteBytes);

        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        printRatio(reporter, "read", "BM_ReadConfiguration", "BM_PlainReadAndSplit");
        printRatio(reporter, "write", "BM_WriteConfiguration", "BM_PlainWrite");
        return ctx.failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo_config_bench: %s\n", e.what());
        return 1;
    }
}
