#include "edit/adding.hpp"

namespace tarvo {

void addDroppedFile(AppState&, const Services&, const std::string&, int) {}

} // namespace tarvo
