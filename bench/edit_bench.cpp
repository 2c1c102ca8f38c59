// The edits whose cost grows with the configuration: taking back 1,000
// recorded edits of the full configuration at once, and Remove Gap and
// Shift Right moving 99 buttons of a full category.

#include "config/configuration_file.hpp"
#include "edit/button_edits.hpp"
#include "edit/undo.hpp"
#include "full_configuration.hpp"
#include "state/app_state.hpp"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace tarvo;
using tarvo::bench::buildFullConfiguration;
using tarvo::bench::FixedClock;
using tarvo::bench::require;
using tarvo::bench::TemporaryFolder;

// Says Yes to every question: the deletions and Undo All go ahead.
class YesUi final : public Ui {
public:
    MessageResult showMessage(const Message&) override { return MessageResult::Yes; }
};

// The view as the core sees it: every redraw is a call.
class CountingView final : public ViewEvents {
public:
    void redrawSlot(int) override { ++redraws; }
    void showCurrentCategory() override { ++redisplays; }
    std::int64_t redraws = 0;
    std::int64_t redisplays = 0;
};

// Members are built in the order declared: the state needs the folder's path, and the edits need
// the state, services, sounds and pending edit. The folder comes first so that it is removed last,
// after everything built on it is gone.
struct BenchData {
    TemporaryFolder folder{"tarvo-edit-bench-"};
    FixedClock clock;
    NoShell shell;
    YesUi ui;
    Services services{shell, clock, ui};
    AppState state{folder.path().string()};
    CountingView view;
    ActionSounds sounds{state, nullptr};
    PendingEdit edit;
    ButtonEdits edits{state, services, sounds, edit};
    bool failed = false;

    // The view is attached only after the build, so its counts start with the edits. Restarting
    // the log then lets the first recording count from nothing.
    BenchData() {
        buildFullConfiguration(state, services, folder.path());
        state.model.setViewEvents(&view);
        state.undoLog.restart();
    }
    // The view is declared after the state and so destroyed before it; detaching it here keeps the
    // model from holding a pointer to a dead view.
    ~BenchData() { state.model.setViewEvents(nullptr); }

    // Skipping marks just the one benchmark; the flag outlives it and becomes the program's exit
    // status.
    void fail(benchmark::State& st, const std::string& why) {
        failed = true;
        st.SkipWithError(why.c_str());
    }
};

// The same 1,000 edits each time (the configuration is the same each time):
// deletions make the gaps that the shifts, moves and copies then use.
void recordEdits(BenchData& ctx, int count) {
    // The seed is fixed and the generator's sequence is set by the standard, so each call draws
    // the same numbers.
    std::mt19937 random(2026);
    // Gives 0 to n - 1, so n must be positive. With pick(8) below, two of the eight values delete,
    // about a quarter of the attempts.
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    LaunchModel& model = ctx.state.model;
    // Counts the records in the log, not the attempts: an edit that records nothing just costs
    // another round.
    while (ctx.state.undoLog.size() < count) {
        model.setCurrentCategoryIndex(pick(MAX_CATEGORIES));
        const int slot = pick(SLOTS_PER_CATEGORY);
        switch (pick(8)) {
        case 0:
        case 1:
            ctx.edits.deleteButton(slot);
            break;
        case 2:
            ctx.edits.toggleLaunchMaximized(slot);
            break;
        case 3:
            ctx.edits.shiftRight(slot);
            break;
        case 4:
            ctx.edits.shiftLeft(slot);
            break;
        case 5:
            ctx.edits.removeGap(slot);
            break;
        case 6:
        case 7: {
            // The source slot belongs to the category current now; the switch below then lets the
            // click land in another one.
            ctx.edits.startEdit(pick(2) == 0 ? EditMode::Move : EditMode::Copy, slot);
            model.setCurrentCategoryIndex(pick(MAX_CATEGORIES));
            ctx.edits.buttonClick(pick(SLOTS_PER_CATEGORY));
            // Ends whatever is still pending, so the next round's edit starts clean.
            ctx.edits.cancelPending();
            break;
        }
        }
    }
}

// One record can hold many steps, so the number of edits alone does not tell how much there is to
// take back.
std::int64_t stepCount(const AppState& state) {
    std::int64_t steps = 0;
    for (const UndoRecord& record : state.undoLog.records()) {
        steps += static_cast<std::int64_t>(record.steps.size());
    }
    return steps;
}

void undoAllOfThousandEdits(benchmark::State& st, BenchData& ctx) {
    constexpr int edits = 1000;
    // The clock is fixed, so the time stamp cannot make this text differ from the one compared
    // after the loop.
    const std::string before = serializeConfiguration(ctx.state, ctx.clock.now());
    std::int64_t steps = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // Each pass must start from the same configuration and an empty log, which the Undo All of
        // the pass before provides.
        recordEdits(ctx, edits);
        steps = stepCount(ctx.state);
        st.ResumeTiming();
        undoAll(ctx.state, ctx.ui);
        benchmark::ClobberMemory();
        if (!ctx.state.undoLog.empty()) {
            ctx.fail(st, "Undo All left changes");
            break;
        }
    }
    // Compared once, outside the loop, so that writing the configuration out is never timed.
    if (serializeConfiguration(ctx.state, ctx.clock.now()) != before) {
        ctx.fail(st, "Undo All did not give the configuration back");
    }
    st.counters["steps"] = static_cast<double>(steps);
}

// A full category with its first slot emptied: Remove Gap moves the 99
// buttons after it down one.
void removeGapOnFullCategory(benchmark::State& st, BenchData& ctx) {
    LaunchModel& model = ctx.state.model;
    model.setCurrentCategoryIndex(7);
    // The category -1 stands for the current one, set just above. The copy is taken before the
    // loop because each pass deletes the button in slot 0.
    const std::unique_ptr<LaunchButton> spare = model.buttonAt(-1, 0)->duplicate();
    for (auto _ : st) {
        st.PauseTiming();
        model.deleteButtonAt(-1, 0);
        // Keeps the log from growing with the number of passes, which would make later ones differ
        // from the first.
        ctx.state.undoLog.restart();
        st.ResumeTiming();
        const bool done = ctx.edits.removeGap(0);
        st.PauseTiming();
        // The buttons of slots 1 to 99 are now in 0 to 98, so slot 99 is free and the copy fills
        // the category for the next pass. After 100 passes every button in it is such a copy.
        model.placeButton(-1, 99, spare->duplicate());
        st.ResumeTiming();
        // Had the gap stayed at slot 0, the category could hold 99 buttons at most.
        if (!done || model.buttonCount(-1) != SLOTS_PER_CATEGORY) {
            ctx.fail(st, "Remove Gap moved nothing");
            break;
        }
    }
    // Drops the last pass's record, which recordEdits would otherwise count towards its 1,000.
    ctx.state.undoLog.restart();
}

// A full category with its last slot emptied: Shift Right on slot 0 moves
// the 99 buttons up one.
void shiftRightOnFullCategory(benchmark::State& st, BenchData& ctx) {
    LaunchModel& model = ctx.state.model;
    // Not category 7, whose buttons the Remove Gap passes replace with copies of one.
    model.setCurrentCategoryIndex(8);
    const std::unique_ptr<LaunchButton> spare = model.buttonAt(-1, 99)->duplicate();
    for (auto _ : st) {
        st.PauseTiming();
        model.deleteButtonAt(-1, 99);
        ctx.state.undoLog.restart();
        st.ResumeTiming();
        const bool done = ctx.edits.shiftRight(0);
        st.PauseTiming();
        // The mirror of Remove Gap: slots 0 to 98 have moved to 1 to 99, so the free slot is the
        // first.
        model.placeButton(-1, 0, spare->duplicate());
        st.ResumeTiming();
        if (!done || model.buttonCount(-1) != SLOTS_PER_CATEGORY) {
            ctx.fail(st, "Shift Right moved nothing");
            break;
        }
    }
    ctx.state.undoLog.restart();
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        BenchData ctx;
        // The shifts move 99 buttons only when their categories start full.
        require(ctx.state.model.totalButtonCount() == MAX_CATEGORIES * SLOTS_PER_CATEGORY,
                "the full configuration is not full");
        // The registered function keeps a reference to ctx, so ctx must live until the benchmarks
        // have run; fn is copied.
        const auto add = [&ctx](const char* name, void (*fn)(benchmark::State&, BenchData&)) {
            benchmark::RegisterBenchmark(name, [fn, &ctx](benchmark::State& st) { fn(st, ctx); })
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        };
        add("BM_UndoAllOfThousandEdits", undoAllOfThousandEdits);
        add("BM_RemoveGapOnFullCategory", removeGapOnFullCategory);
        add("BM_ShiftRightOnFullCategory", shiftRightOnFullCategory);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return ctx.failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo_edit_bench: %s\n", e.what());
        return 1;
    }
}
