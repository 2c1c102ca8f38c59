// Find by typing over the full configuration (30 x 100 buttons): the list
// the field shows after one keystroke. Target: under 2 ms a keystroke.
//
// "b" matches every button ("Button n"), the worst case for the ranking;
// "button 2" a few hundred; "category_07" only targets, inside a path;
// "zq" nothing, the cost of the scan alone. The typed texts grow a letter
// at a time, as the field asks again at each keystroke.

#include "full_configuration.hpp"
#include "state/app_state.hpp"
#include "view/button_search.hpp"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace tarvo;
using tarvo::bench::buildFullConfiguration;
using tarvo::bench::FixedClock;
using tarvo::bench::TemporaryFolder;

struct SearchData {
    TemporaryFolder folder{"tarvo-search-bench-"};
    FixedClock clock;
    NoShell shell;
    bench::CountingUi ui;
    Services services{shell, clock, ui};
    AppState state{folder.path().string()};
    SearchData() { buildFullConfiguration(state, services, folder.path()); }
};

SearchData& data() {
    static SearchData shared;
    return shared;
}

void keystrokes(benchmark::State& st, const std::string& typed) {
    SearchData& d = data();
    std::size_t rows = 0;
    std::size_t length = 1;
    for (auto _ : st) {
        const std::vector<FoundButton> found = foundButtons(d.state.model, typed.substr(0, length));
        rows = found.size();
        benchmark::DoNotOptimize(found.data());
        length = length == typed.size() ? 1 : length + 1;
    }
    st.counters["rows"] = static_cast<double>(rows);
}

} // namespace

int main(int argc, char** argv) {
    for (const char* typed : {"b", "button 2", "category_07", "zq"}) {
        benchmark::RegisterBenchmark((std::string("BM_FindByTyping/") + typed).c_str(),
                                     [typed](benchmark::State& st) { keystrokes(st, typed); })
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
