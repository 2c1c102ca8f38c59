#pragma once

// The full configuration the benchmarks work on: 30 categories of 100
// buttons with every field set, 50 alarms, 200 favorites in nested menus,
// every action sound changed and every file dialog remembered.

#include "bench_support.hpp"
#include "model/services.hpp"
#include "state/app_state.hpp"

#include <filesystem>

namespace tarvo::bench {

// Makes the files the configuration points at under `root` (the program
// folder, which must exist) and fills `state` with the configuration.
// Throws std::runtime_error when a file cannot be made or a field is lost.
void buildFullConfiguration(AppState& state, const Services& services,
                            const std::filesystem::path& root);

} // namespace tarvo::bench
