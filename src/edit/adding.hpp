#pragma once

#include "app/app_state.hpp"
#include "model/services.hpp"

#include <string>

namespace tarvo {

// A file dropped on the main window, on `slot` of the grid (-1: outside the
// buttons). Adding buttons fills this in; until then a drop changes nothing.
void addDroppedFile(AppState& state, const Services& services, const std::string& path, int slot);

} // namespace tarvo
