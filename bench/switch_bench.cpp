// What a user waits for once the program shows: switching to another
// configuration (the full one, 30 x 100 buttons, and a copy of it), and
// switching category, the first time (when the sound module is loaded and
// the audio device opened for the category sound) against a later time. The
// real program over the Linux services, with real wave files for every
// action sound.
//
// A switch is timed from the command to the end of the last paint it causes,
// the load (if any) finished; the events after the command are processed as
// the main loop would, until nothing has been painted for 30 ms (not
// counted). Every run is a fresh process, since a first switch happens once
// in a process; the parent runs RUNS of them (10 unless set) and prints the
// medians and the spread.
//
//   tarvo_switch_bench                 QT_QPA_PLATFORM offscreen unless set

#include "app/ui/tarvo_app.hpp"
#include "bench_support.hpp"
#include "config/configuration_file.hpp"
#include "full_configuration.hpp"
#include "platform/linux/linux_services.hpp"
#include "platform/linux/x11_window.hpp"
#include "state/commands.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QSettings>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tarvo::bench::require;

constexpr int laterCategorySwitches = 10;
constexpr int configurationSwitches = 6;

// Counts paint events of every widget, and the time the last one seen began.
class PaintWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            ++paints;
        }
        return false;
    }
    long paints = 0;
};

struct Timing {
    double ms = 0;
    long paints = 0;
};

// Runs the main loop's work after `action` until the load is over and
// nothing has been painted for 30 ms; the time is up to the end of the last
// event processing that painted (or the load's end, if later).
template <typename Action>
Timing timeSwitch(tarvo::CTarvoApp& app, PaintWatch& watch, Action action) {
    const long paintsBefore = watch.paints;
    QElapsedTimer clock;
    clock.start();
    action();
    qint64 end = clock.nsecsElapsed();
    qint64 quietSince = end;
    while (true) {
        const long seen = watch.paints;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 now = clock.nsecsElapsed();
        if (app.state().loadingConfiguration || watch.paints != seen) {
            end = now;
            quietSince = now;
        } else if (now - quietSince > 30'000'000) {
            break;
        }
    }
    return {static_cast<double>(end) / 1e6, watch.paints - paintsBefore};
}

void writeReal(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "cannot write " + file);
}

// The program folder: the full configuration as Full.cfg and a copy as
// Second.cfg, every action sound a real wave file, and a profile of a user
// who has started the program before, under `profileHome`.
void prepare(const fs::path& folder, const fs::path& profileHome) {
    tarvo::bench::FixedClock clock;
    tarvo::NoShell shell;
    tarvo::bench::CountingUi ui;
    const tarvo::Services services{shell, clock, ui};
    tarvo::AppState state(folder.string());
    tarvo::bench::buildFullConfiguration(state, services, folder);

    std::ifstream wave(TARVO_SOUND_FILE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(wave)),
                            std::istreambuf_iterator<char>());
    require(bytes.size() > 44, "cannot read " + std::string(TARVO_SOUND_FILE));
    for (int row = 0; row < tarvo::ActionSoundTable::rowCount; ++row) {
        const std::string& file = state.sounds.row(row).currentFile;
        writeReal(fs::path(file).is_absolute() ? file : (folder / file).string(), bytes);
    }
    for (const char* name : {"Full.cfg", "Second.cfg"}) {
        require(tarvo::writeConfigurationFile(state, services, (folder / name).string()),
                std::string("cannot write ") + name);
    }
    require(ui.shown == 0, "writing showed " + ui.last);

    QSettings profile(
        QString::fromStdString((profileHome / "Norvane Software/Tarvo/9.0/Tarvo.ini").string()),
        QSettings::IniFormat);
    profile.setValue(QStringLiteral("Settings/TarvoFirstUse"), 0);
    profile.setValue(QStringLiteral("Settings/TarvoLastConfig"), QStringLiteral("Full"));
    profile.setValue(QStringLiteral("Settings/TarvoPath"), QString::fromStdString(folder.string()));
    profile.sync();
    require(profile.status() == QSettings::NoError, "cannot write the profile");
}

// One process: the start, a first category switch, later ones, then
// configuration switches; prints one line of figures.
int runOnce(int argc, char** argv, const std::string& folder) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    QApplication::setOrganizationName(QStringLiteral("Norvane Software"));
    PaintWatch watch;
    application.installEventFilter(&watch);

    const std::unique_ptr<tarvo::LinuxServices> desktop = tarvo::makeLinuxServices(false);
    tarvo::CTarvoApp app(folder, [&desktop](tarvo::Ui& ui) { return desktop->services(ui); });
    app.setWindowManager(tarvo::x11::windowManagerCalls());
    app.ui().setUnattended();
    timeSwitch(app, watch, [&app] { app.start(); });
    require(app.state().model.totalButtonCount() ==
                tarvo::MAX_CATEGORIES * tarvo::SLOTS_PER_CATEGORY,
            "the full configuration did not load");
    require(app.state().settings.Sound, "sounds are off");

    tarvo::AppController& controller = app.controller();
    const auto step = [&controller] { controller.execute(tarvo::command::nextCategoryPicture); };
    const Timing first = timeSwitch(app, watch, step);
    std::vector<Timing> later;
    for (int i = 0; i < laterCategorySwitches; ++i) {
        later.push_back(timeSwitch(app, watch, step));
    }

    // The category sound was played: the sound module is in the process.
    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)),
                             std::istreambuf_iterator<char>());
    require(mapped.find("tarvo-sound") != std::string::npos,
            "the category switches loaded no sound module");

    // The configurations menu lists them by name: Full, then Second.
    std::vector<Timing> switches;
    for (int i = 0; i < configurationSwitches; ++i) {
        const bool toSecond = i % 2 == 0;
        switches.push_back(timeSwitch(app, watch, [&controller, toSecond] {
            controller.execute(tarvo::command::firstConfiguration + (toSecond ? 1 : 0));
        }));
        require(app.state().currentConfigurationName == (toSecond ? "Second" : "Full"),
                "the switch did not load " + std::string(toSecond ? "Second" : "Full"));
        require(app.state().model.totalButtonCount() ==
                    tarvo::MAX_CATEGORIES * tarvo::SLOTS_PER_CATEGORY,
                "the switch lost buttons");
    }

    std::printf("first %.3f %ld\n", first.ms, first.paints);
    for (const Timing& t : later) {
        std::printf("later %.3f %ld\n", t.ms, t.paints);
    }
    for (const Timing& t : switches) {
        std::printf("configuration %.3f %ld\n", t.ms, t.paints);
    }
    std::fflush(nullptr);
    // Tearing down is not part of any switch.
    std::_Exit(0);
}

struct Spread {
    double median = 0, q1 = 0, q3 = 0, min = 0, max = 0;
};

Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&v](double q) {
        const double pos = q * static_cast<double>(v.size() - 1);
        const auto lo = static_cast<std::size_t>(pos);
        const std::size_t hi = std::min(lo + 1, v.size() - 1);
        return v[lo] + (v[hi] - v[lo]) * (pos - static_cast<double>(lo));
    };
    return {at(0.5), at(0.25), at(0.75), v.front(), v.back()};
}

void printRow(const char* name, const std::vector<double>& ms, const std::vector<double>& paints) {
    const Spread s = spreadOf(ms);
    std::printf("  %-26s%8.2f%8.2f%8.2f%8.2f%8.2f%9.0f\n", name, s.median, s.q1, s.q3, s.min, s.max,
                spreadOf(paints).median);
}

int runAll(const char* self) {
    const int runs = std::max(1, std::atoi(qgetenv("RUNS").isEmpty() ? "10" : qgetenv("RUNS")));
    tarvo::bench::TemporaryFolder work("tarvo-switch-");
    const fs::path folder = work.path() / "program";
    const fs::path profileHome = work.path() / "config";
    const fs::path runtime = work.path() / "run";
    fs::create_directories(folder);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    prepare(folder, profileHome);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(profileHome.string()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    if (!env.contains(QStringLiteral("SDL_AUDIODRIVER"))) {
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    }
    // A window's update is painted at once rather than after Qt's 5 ms idle
    // wait, the same for every switch.
    env.insert(QStringLiteral("QT_QPA_UPDATE_IDLE_TIME"), QStringLiteral("0"));

    std::vector<double> first, later, configuration, laterFirst;
    std::vector<double> firstPaints, laterPaints, configurationPaints;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(QString::fromStdString(folder.string()));
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QString::fromLocal8Bit(self),
                    {QStringLiteral("--once"), QString::fromStdString(folder.string())});
        const bool finished = child.waitForFinished(120'000);
        require(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                "a run failed: " + (finished ? "exit code " + std::to_string(child.exitCode())
                                             : child.errorString().toStdString()));
        std::istringstream lines(child.readAllStandardOutput().toStdString());
        std::string kind;
        double ms = 0;
        double paints = 0;
        std::vector<double> laterHere;
        while (lines >> kind >> ms >> paints) {
            if (kind == "first") {
                first.push_back(ms);
                firstPaints.push_back(paints);
            } else if (kind == "later") {
                later.push_back(ms);
                laterHere.push_back(ms);
                laterPaints.push_back(paints);
            } else if (kind == "configuration") {
                configuration.push_back(ms);
                configurationPaints.push_back(paints);
            }
        }
        require(!first.empty() && !laterHere.empty() && !configuration.empty(),
                "a run printed no figures");
        laterFirst.push_back(first.back() / spreadOf(laterHere).median);
    }

    std::printf("\nswitches (ms) over %d processes, %s\n", runs,
                qPrintable(env.value(QStringLiteral("QT_QPA_PLATFORM"))));
    std::printf("  %-26s%8s%8s%8s%8s%8s%9s\n", "", "median", "q1", "q3", "min", "max", "paints");
    printRow("first category switch", first, firstPaints);
    printRow("later category switch", later, laterPaints);
    printRow("configuration switch", configuration, configurationPaints);
    const Spread ratio = spreadOf(laterFirst);
    std::printf("  first / later category switch, per process: median %.2f (%.2f-%.2f)   "
                "target <= 2: %s\n",
                ratio.median, ratio.min, ratio.max, ratio.median <= 2.0 ? "met" : "MISSED");
    const double median = spreadOf(configuration).median;
    std::printf("  configuration switch %.1f ms   target < 25 ms: %s\n", median,
                median < 25.0 ? "met" : "MISSED");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--once") {
            return runOnce(argc, argv, argv[2]);
        }
        return runAll(fs::read_symlink("/proc/self/exe").c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo_switch_bench: %s\n", e.what());
        return 1;
    }
}
