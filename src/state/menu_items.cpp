#include "state/menu_items.hpp"

namespace tarvo {

std::string menuName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        shown += c;
        if (c == '&') {
            shown += '&';
        }
    }
    return shown;
}

} // namespace tarvo
