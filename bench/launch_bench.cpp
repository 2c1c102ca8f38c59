// From a button press to the child process running, against starting the
// same program directly: what the launch rules and the shell service add.

#include "platform/linux/linux_shell.hpp"
#include "platform/system_clock.hpp"
#include "state/app_state.hpp"
#include "view/launching.hpp"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Every message gets Ok at once, so a press never waits for an answer. A message alone does not
// fail the benchmark; only the result of pressCheck does.
class QuietUi final : public tarvo::Ui {
public:
    tarvo::MessageResult showMessage(const tarvo::Message&) override {
        return tarvo::MessageResult::Ok;
    }
};

// A tiny program that ends at once: the cost measured is starting it.
constexpr const char* program = "/bin/true";

void pressButton(benchmark::State& st) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    tarvo::AppState state(folder);
    tarvo::LinuxShell shell;
    tarvo::SystemClock clock;
    QuietUi ui;
    const tarvo::Services services{shell, clock, ui};
    state.model.newCategory(-1, "Bench");
    tarvo::LaunchButton* button =
        state.model.newButtonInSlot(services, 0, 0, "True", program, {}, 0, 1);
    // The same parameter text as in startDetachedAlone; changing it in one place only would make
    // the ratio compare two different launches.
    button->setParameters("--one \"two words\"");
    tarvo::ActionSounds sounds(state, nullptr);
    tarvo::Launcher launcher(state, services, sounds);
    for (auto _ : st) {
        if (!launcher.pressCheck(0)) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            st.SkipWithError("the press did not launch");
            break;
        }
    }
}

void startDetachedAlone(benchmark::State& st) {
    const QString target = QString::fromLocal8Bit(program);
    // Split once, before the timed loop, into two arguments: --one and the quoted pair of words as
    // a single one.
    const QStringList arguments = QProcess::splitCommand(QStringLiteral("--one \"two words\""));
    const QString directory = QStringLiteral("/bin");
    for (auto _ : st) {
        if (!QProcess::startDetached(target, arguments, directory)) {
            st.SkipWithError("startDetached failed");
            break;
        }
    }
}

// Keeps each benchmark's real time per iteration for the ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as the mean and deviation;
            // of these only the median may reach the map.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            // A later report under the same name replaces the earlier one. Aggregates come after
            // the single repetitions, so the median is what stays.
            times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::RegisterBenchmark("BM_PressToChildRunning", pressButton)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StartDetachedAlone", startDetachedAlone)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto press = reporter.times.find("BM_PressToChildRunning");
    const auto alone = reporter.times.find("BM_StartDetachedAlone");
    // A benchmark filter can leave either name out of the map, and the direct time is the divisor,
    // so the ratio is printed only when both are there and it is above zero. A press of 600 us
    // against 500 us prints 1.20.
    if (press != reporter.times.end() && alone != reporter.times.end() && alone->second > 0) {
        std::printf("launch ratio: %.2f  (press %.1f us / startDetached %.1f us)\n",
                    press->second / alone->second, press->second, alone->second);
    }
    return 0;
}
