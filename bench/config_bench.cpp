// Reading and writing a full configuration, each against plain file I/O of
// the same bytes. The end of the run prints how many times slower the
// program's own read and write are than the plain passes, and the read
// (reading the file and applying it to a fresh state) against its floor:
// reading and splitting the file and asking, one after another, the status
// of each distinct file the read asked about.

#include "config/configuration_file.hpp"
#include "full_configuration.hpp"
#include "state/app_state.hpp"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

// Which files the read asks the status of: the program's file-status calls
// from this executable and from the standard library land here on their way
// to the system while a recording runs. Outside a recording they cost one
// flag test, for the read and its floor alike.
namespace statusCalls {
std::atomic<bool> recording{false};
std::mutex guard;
std::vector<std::string> distinct;
std::unordered_set<std::string> known;
std::size_t calls = 0;

void note(const char* path) {
    if (!recording.load(std::memory_order_relaxed)) {
        return;
    }
    const std::lock_guard<std::mutex> lock(guard);
    ++calls;
    if (known.insert(path).second) {
        distinct.emplace_back(path);
    }
}
} // namespace statusCalls

extern "C" {
int stat(const char* __restrict path, struct stat* __restrict buf) noexcept {
    statusCalls::note(path);
    return ::fstatat(AT_FDCWD, path, buf, 0);
}
int lstat(const char* __restrict path, struct stat* __restrict buf) noexcept {
    statusCalls::note(path);
    return ::fstatat(AT_FDCWD, path, buf, AT_SYMLINK_NOFOLLOW);
}
int stat64(const char* __restrict path, struct stat64* __restrict buf) noexcept {
    statusCalls::note(path);
    return ::fstatat64(AT_FDCWD, path, buf, 0);
}
int lstat64(const char* __restrict path, struct stat64* __restrict buf) noexcept {
    statusCalls::note(path);
    return ::fstatat64(AT_FDCWD, path, buf, AT_SYMLINK_NOFOLLOW);
}
}

namespace {

namespace fs = std::filesystem;
using namespace tarvo;
using tarvo::bench::buildFullConfiguration;
using tarvo::bench::CountingUi;
using tarvo::bench::FixedClock;
using tarvo::bench::require;
using tarvo::bench::TemporaryFolder;

std::string readWhole(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    require(static_cast<bool>(in) || in.eof(), "cannot read " + file);
    return bytes;
}

// Everything the benchmarks share: the program folder with its files, the
// configuration written there, and that configuration loaded.
struct BenchData {
    TemporaryFolder folder{"tarvo-bench-"};
    FixedClock clock;
    NoShell shell;
    CountingUi ui;
    Services services{shell, clock, ui};
    std::string programFolder = folder.path().string();
    std::string configuration = (folder.path() / "Full.cfg").string();
    std::string bytes; // the configuration file as written
    std::unique_ptr<AppState> loaded;
    // The distinct files the read asked the status of, in the order asked,
    // and how many status calls it made in all.
    std::vector<std::string> statusPaths;
    std::size_t statusCallCount = 0;
    bool failed = false;

    BenchData() {
        AppState built(programFolder);
        buildFullConfiguration(built, services, folder.path());
        require(writeConfigurationFile(built, services, configuration), "cannot write");
        bytes = readWhole(configuration);

        // What is loaded must write back byte for byte, or the read skipped
        // part of the file.
        loaded = std::make_unique<AppState>(programFolder);
        statusCalls::recording = true;
        const int version = loadConfiguration(*loaded, services, configuration);
        statusCalls::recording = false;
        require(version == 9, "header not read");
        statusPaths = statusCalls::distinct;
        statusCallCount = statusCalls::calls;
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

// Reads the whole file and splits it into lines; false when it could not.
bool readAndSplit(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0) {
        return false;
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
    return static_cast<bool>(in) && !lines.empty();
}

void plainRead(benchmark::State& st, BenchData& ctx) {
    for (auto _ : st) {
        if (!readAndSplit(ctx.configuration)) {
            ctx.fail(st, "the plain read failed");
            break;
        }
    }
    st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(ctx.bytes.size()));
}

// The floor of the read: the plain read, then the status of every distinct
// file the read asked about, one after another, as the read's answers need.
void plainReadAndStatus(benchmark::State& st, BenchData& ctx) {
    for (auto _ : st) {
        if (!readAndSplit(ctx.configuration)) {
            ctx.fail(st, "the plain read failed");
            break;
        }
        int found = 0;
        for (const std::string& path : ctx.statusPaths) {
            struct stat status;
            found += ::stat(path.c_str(), &status) == 0 ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
    st.counters["status_calls"] = static_cast<double>(ctx.statusPaths.size());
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
        benchmark::AddCustomContext("file status calls of a read",
                                    std::to_string(ctx.statusCallCount) + " (" +
                                        std::to_string(ctx.statusPaths.size()) + " distinct)");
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
        add("BM_PlainReadSplitAndStatus", plainReadAndStatus);
        add("BM_WriteConfiguration", writeFull);
        add("BM_PlainWrite", plainWriteBytes);

        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        printRatio(reporter, "read", "BM_ReadConfiguration", "BM_PlainReadAndSplit");
        printRatio(reporter, "read and apply vs its floor (target <= 1.5)", "BM_ReadConfiguration",
                   "BM_PlainReadSplitAndStatus");
        printRatio(reporter, "write", "BM_WriteConfiguration", "BM_PlainWrite");
        return ctx.failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo_config_bench: %s\n", e.what());
        return 1;
    }
}
