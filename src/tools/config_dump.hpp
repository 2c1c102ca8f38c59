#pragma once

#include "state/app_state.hpp"

#include <nlohmann/json.hpp>

namespace tarvo {

// The loaded configuration as one JSON object, for users and tests to look
// inside a load.
nlohmann::ordered_json dumpConfiguration(const AppState& state, int version);

} // namespace tarvo
